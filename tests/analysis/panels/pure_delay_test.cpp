// A pure delay through the whole pair analysis: cross powers G_A = 1 and
// G_B(i) = exp(-j 2 pi i m / N) make H a pure delay of tau = m dt, so every quantity has an exact
// answer: the impulse response is 1 at sample m, each unwrapped phase is 360 f tau, and each
// dispersion point has V = d / tau and lambda = d / (f tau). Delays keep df tau < 1/6, below
// which the 300-degree rule unwraps exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/panels/dispersion_commands.h"
#include "analysis/panels/pair_analysis.h"
#include "project/resource/meassetup.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

// H and the impulse response come through one division and one FFT of 2L points.
constexpr double kSpectrumTol = 1e-12;
// Phases: atan2 of values accurate to ~1e-15, times 180/pi, plus whole cycles.
constexpr double kPhaseTolDeg = 1e-9;
// Points: lambda = 360 d / phi with phi accurate to ~1e-13 relative.
constexpr double kPointRelTol = 1e-12;

struct DelayCase {
  const char* name;
  double d;      // receiver spacing
  double dS;     // source to receiver A
  int m;         // delay in samples
  double wf;     // wavelength filter
  int maskFrom;  // masked lines maskFrom..maskTo, -1 none
  int maskTo;
};

class PureDelay : public PairAnalysisProgram {};

TEST_F(PureDelay, EveryQuantityOfThePairAndItsPointsIsExact) {
  // L = 256, dt = 1/1024 s: N = 512, df = 2 Hz. The delays lie inside both windows of the
  // geotechnical site category for their spacing.
  const DelayCase cases[] = {
      {"d 5, no mask, WF 0", 5.0, 8.0, 20, 0.0, -1, -1},
      {"d 10, no mask, WF 0.5", 10.0, 20.0, 40, 0.5, -1, -1},
      {"d 2, no mask, WF 2", 2.0, 3.0, 12, 2.0, -1, -1},
      {"d 5, mask over 30..45, WF 0", 5.0, 8.0, 20, 0.0, 30, 45},
      {"d 10, mask over 2..9, WF 1", 10.0, 20.0, 40, 1.0, 2, 9},
  };
  const int lines = 256;
  const double dt = 1.0 / 1024.0;
  const double df = 2.0;
  int caseNo = 0;
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "pure" + std::to_string(++caseNo);
    const int key = AddMeasurement({id, 2, lines, dt, {c.dS, c.dS + c.d}, 0.0});
    SetPureDelay(key, 0, 1, c.m);
    const double tau = c.m * dt;
    const double truePhase = 360.0 * c.maskTo * df * tau;
    if (c.maskFrom >= 0) {
      // The true cycle count at the mask's last line.
      const int jumps =
          static_cast<int>(std::lround((truePhase + std::remainder(-truePhase, 360.0)) / 360.0));
      zv::lists::ListInsertItem(zv::project::DataBase->MaskingInfoList,
                                std::make_unique<project::MaskingInfo>(project::MaskingInfo{
                                    key, 0, 1, c.maskFrom * df, c.maskTo * df, jumps, 0, 0}),
                                zv::lists::kEndOfList);
    }
    ShowPairInWindowA(id, 0, 1);
    project::PMeasInfo* r = nullptr;
    ASSERT_EQ(SetupPMeasDataNode("ProjID", id, 0, 1, r), 0);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < lines; ++i) {
      const double angle = -2.0 * M_PI * i * df * tau;
      ASSERT_NEAR(r->TransRe[static_cast<std::size_t>(i)], std::cos(angle), kSpectrumTol) << i;
      ASSERT_NEAR(r->TransIm[static_cast<std::size_t>(i)], std::sin(angle), kSpectrumTol) << i;
    }
    for (int k = 0; k < 2 * lines; ++k)
      ASSERT_NEAR(r->IrRe[static_cast<std::size_t>(k)], k == c.m ? 1.0 : 0.0, kSpectrumTol) << k;
    for (int i = 0; i < lines; ++i) {
      const bool masked = i >= c.maskFrom && i <= c.maskTo;
      const double expected = 360.0 * i * df * tau;
      ASSERT_NEAR(r->PhaseBackbone[static_cast<std::size_t>(i)], expected, kPhaseTolDeg) << i;
      if (masked) continue;
      ASSERT_NEAR(r->PhaseOriginal[static_cast<std::size_t>(i)], expected, kPhaseTolDeg) << i;
      ASSERT_NEAR(r->PhaseEnhanced[static_cast<std::size_t>(i)], expected, kPhaseTolDeg) << i;
    }
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP),
                       zv::res::MEASSETUP_HYX_WLENFILTER, c.wf);
    for (int option : {0, 1, 2}) {
      SCOPED_TRACE(option);
      zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPCURV_OPTION, option);
      ASSERT_EQ(CalcButtonDispersion({"ProjID", id, zv::res::SASW_DISPLAY_A, 0, 1}), 0);
      EXPECT_EQ(r->PhaseOption, option);
      std::vector<int> expectedLines;
      for (int i = 1; i < lines; ++i) {
        const double lambda = c.d / (i * df * tau);
        if ((i < c.maskFrom || i > c.maskTo) && lambda * c.wf <= c.dS) expectedLines.push_back(i);
      }
      ASSERT_EQ(r->NumDispPoints, static_cast<int>(expectedLines.size()));
      EXPECT_EQ(r->Included, 1);
      for (std::size_t p = 0; p < expectedLines.size(); ++p) {
        const double f = expectedLines[p] * df;
        ASSERT_DOUBLE_EQ(r->DispFreq[p], f);
        ASSERT_NEAR(r->DispVel[p], c.d / tau, kPointRelTol * c.d / tau) << f;
        ASSERT_NEAR(r->DispWavelength[p], c.d / (f * tau), kPointRelTol * c.d / (f * tau)) << f;
      }
    }
  }
}

}  // namespace
}  // namespace zv::analysis
