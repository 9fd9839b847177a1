#pragma once
// Settings of the analysis views that live for the program run and are not saved: the axis
// settings of the dispersion-curve graph (the EXD/THD graph uses the same layout), the colour
// scale of the Gabor intensity plot and the tomography view's settings. Colours are RGB integers
// 0xRRGGBB. Axis quantities: 0 phase velocity, 1 frequency, 2 wavelength; limits are kept per
// quantity, whichever axis shows it.

#include <array>
#include <string>
#include <memory>
#include <vector>

namespace zv::project {

/// Quantities of the dispersion-curve axes.
enum DispAxisQuantity { kAxisPhaseVelocity = 0, kAxisFrequency = 1, kAxisWavelength = 2 };

struct DispAxisSettings {
  int XType = 0;    ///< x-axis quantity
  int YType = 0;    ///< y-axis quantity
  int XLinLog = 0;  ///< 0 linear, 1 logarithmic
  int YLinLog = 0;
  int XAutoScale = 0;  ///< 1 limits from the data, 0 from XMin/XMax
  int YAutoScale = 0;
  std::array<double, 3> XMin{};  ///< per quantity
  std::array<double, 3> YMin{};
  std::array<double, 3> XMax{};
  std::array<double, 3> YMax{};
};

/// The start values of both axis-settings records: wavelength over phase velocity, x
/// logarithmic, y linear, both autoscaled, limits 0.
void SetDispAxisDefaults(DispAxisSettings& settings);

/// Why the limits of quantity xq on the x axis and yq on the y axis are refused, or "": the
/// checks of AxisLimitsProblem (entry_limits.h) for each axis, manual unless autoscaled and
/// logarithmic by its LinLog. Every axis dialog of the dispersion curves judges with it.
std::string DispAxisLimitsProblem(const DispAxisSettings& settings, int xq, int yq);

/// The axis settings of the dispersion-curve graph; null before start-up and after shut-down.
extern std::unique_ptr<DispAxisSettings> DispCurvDisplay;

/// One entry of a four-entry colour map: values from `value` up take `color`.
struct ColorLevel {
  double value = 0.0;
  int color = 0;
};

/// The colour scale of the Gabor intensity plot.
struct GaborColorScaleSet {
  std::array<ColorLevel, 4> colorMap{};  ///< rebuilt from the pair's threshold before each drawing
  int LOCOLOR = 0;
  int INTCOLOR1 = 0;
  int INTCOLOR2 = 0;
  int HICOLOR = 0;
  double defaultThreshold = 0.0;  ///< threshold when the pair has no record; given to new pairs
  int colorBarPlot = 0;           ///< plot handle of the colour bar; 0 none
};

/// Black, blue, red and yellow, threshold 75.0, no colour bar (the Default button's values).
void SetGaborColorDefaults(GaborColorScaleSet& scale);

extern GaborColorScaleSet GaborColorScale;

/// The tomography view's settings and grid.
struct TMGConfigSet {
  double PosMin = 0.0;  ///< position range
  double PosMax = 0.0;
  int NX = 0;          ///< grid intervals along x; 0 becomes 20
  double WlMin = 0.0;  ///< wavelength range
  double WlMax = 0.0;
  int NY = 0;           ///< grid intervals along y; 0 becomes 10
  double VelMin = 0.0;  ///< velocity range of the colour map
  double VelMax = 0.0;
  double VelInt1 = 0.0;
  double VelInt2 = 0.0;
  int LOCOLOR = 0;
  int INT1COLOR = 0;
  int INT2COLOR = 0;
  int HICOLOR = 0;
  std::array<ColorLevel, 4> TMGColorMap{};
  int TMGImagePlot = 0;  ///< plot handles of the image and the colour bar; 0 none
  int TMGScalePlot = 0;
  std::vector<double> TMGGridX;  ///< NX + 1 positions
  std::vector<double> TMGGridY;  ///< NY + 1 wavelengths
  std::vector<double> TMGGridZ;  ///< (NY + 1) rows of NX + 1 velocities
  /// The samples the grid was kriged from: positions, then wavelengths, then velocities.
  std::vector<double> TMGGridSamples;
};

/// Black, blue, red and yellow for the four map colours and no plots.
void SetTMGDefaultColors(TMGConfigSet& config);

extern TMGConfigSet TMGConfig;

}  // namespace zv::project
