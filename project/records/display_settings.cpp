/*
 * Defines the unsaved view settings, fills them with their default values and checks the
 * dispersion-curve axis limits for the axis dialogs.
 */
#include "project/records/display_settings.h"

#include "project/entry_limits.h"

namespace zv::project {

std::unique_ptr<DispAxisSettings> DispCurvDisplay;
GaborColorScaleSet GaborColorScale;
TMGConfigSet TMGConfig;

namespace {
constexpr int kBlack = 0x000000;
constexpr int kBlue = 0x0000FF;
constexpr int kRed = 0xFF0000;
constexpr int kYellow = 0xFFFF00;
}  // namespace

void SetDispAxisDefaults(DispAxisSettings& settings) {
  // Resetting to a fresh record first zeroes all six limit arrays, so the defaults never carry
  // limits over from an earlier use.
  settings = DispAxisSettings{};
  settings.XType = kAxisWavelength;
  settings.YType = kAxisPhaseVelocity;
  settings.XLinLog = 1;
  settings.YLinLog = 0;
  settings.XAutoScale = 1;
  settings.YAutoScale = 1;
}

void SetGaborColorDefaults(GaborColorScaleSet& scale) {
  scale.LOCOLOR = kBlack;
  scale.INTCOLOR1 = kBlue;
  scale.INTCOLOR2 = kRed;
  scale.HICOLOR = kYellow;
  scale.defaultThreshold = 75.0;
  scale.colorBarPlot = 0;
}

void SetTMGDefaultColors(TMGConfigSet& config) {
  config.LOCOLOR = kBlack;
  config.INT1COLOR = kBlue;
  config.INT2COLOR = kRed;
  config.HICOLOR = kYellow;
  config.TMGImagePlot = 0;
  config.TMGScalePlot = 0;
}

std::string DispAxisLimitsProblem(const DispAxisSettings& s, int xq, int yq) {
  const auto x = static_cast<std::size_t>(xq);
  const auto y = static_cast<std::size_t>(yq);
  // xq and yq index the per-quantity limits directly, so they must be 0, 1 or 2; the [] of
  // std::array does no bounds check. The manual check applies when AutoScale is not 1, and the
  // logarithmic check when LinLog is 1.
  std::string problem =
      zv::project::AxisLimitsProblem("X", s.XMin[x], s.XMax[x], s.XAutoScale != 1, s.XLinLog == 1);
  // Y is checked only after X passed, so the message names the first axis that fails, X before Y.
  if (problem.empty())
    problem = zv::project::AxisLimitsProblem("Y", s.YMin[y], s.YMax[y], s.YAutoScale != 1, s.YLinLog == 1);
  return problem;
}

}  // namespace zv::project
