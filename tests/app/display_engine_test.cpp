/*
 * Tests DoPlotting_Sub, which draws one display quantity of a stored measurement into a window
 * graph, against the closed-form spectra of the fixture's known signals. It also tests the range
 * helpers ScalezArray and GetMinMaxString. The DisplayEngine fixture adds the measurement
 * "signals", makes it current and shows it in both windows. Draw then plots into window A of a
 * page and reads back the curve, the axis limits and names, and the range and unit read-outs.
 * Failing draws are checked both for the -1 result and for the previous graph staying as it was.
 */
#include "app/display_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/display_controls.h"
#include "analysis/pair/display_quantities.h"
#include "app/display_range.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "platform/ui/graph.h"
#include "tests/app/display_fixture.h"
#include "tests/util/ui_readback.h"
#include "tests/app/shell_fixture.h"

namespace zv::app {
namespace {

constexpr double kTol = 1e-9;
constexpr int kLines = 64;
// kN matches the 128 time samples that the fixture builds for its default 64 lines.
constexpr int kN = 128;

// std::remainder maps angles into -180..180, so a phase difference that wraps still compares near
// zero. For example, 350 becomes -10.
double Wrap(double degrees) {
  return std::remainder(degrees, 360.0);
}

// x and y stay empty when the graph holds no curve plot.
struct Drawn {
  int result = -1;
  std::vector<double> x;
  std::vector<double> y;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::string readXMin, readXMax, readYMin, readYMax, readYUnit, xName, yName;
};

using zv::test::CtrlText;

// The measurement "signals" in both windows of both pages.
class DisplayEngine : public StartedShell {
 protected:
  void SetUp() override {
    StartedShell::SetUp();
    // The measurement is added after the shell has set up the database, so the key exists before
    // measID names it and UpdateMeasSetup shows it in both windows.
    key = test::AddSignalMeasurement(project::ProjID, "signals", signals);
    project::measID = "signals";
    UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
  }

  Drawn Draw(int page, int type, int ref, int ch, const std::string& id = "signals") {
    const PageCtrls& c = PageControlsOf(page);
    const int panel = PanelOfPage(page);
    Drawn d;
    // Always draws into window A's graph with window A's display info and trace work arrays. The
    // page chooses the panel and its control set.
    d.result =
        DoPlotting_Sub(panel, page, project::ProjID, id, ref, ch, type, c.a.graph, *project::MeasDispInfoA,
                       project::WorkArrays.TraceXA, project::WorkArrays.TraceYA);
    const zv::ui::ControlModel* graph = zv::ui::InspectCtrl(panel, c.a.graph);
    // The last curve plot is the one read back. Intensity plots are skipped, so a drawn Gabor map
    // leaves x and y empty.
    for (const zv::ui::PlotModel& p : graph->graph.plots)
      if (p.kind == zv::ui::PlotKind::Curve) {
        d.x = p.x;
        d.y = p.y;
      }
    d.xmin = graph->graph.xAxis.min;
    d.xmax = graph->graph.xAxis.max;
    d.ymin = graph->graph.yAxis.min;
    d.ymax = graph->graph.yAxis.max;
    d.xName = graph->graph.xAxis.name;
    d.yName = graph->graph.yAxis.name;
    d.readXMin = CtrlText(panel, c.a.xMin);
    // The x maximum is read from the control that shows it with its unit, such as "445.312 msec".
    d.readXMax = CtrlText(panel, c.a.xMaxUnit);
    d.readYMin = CtrlText(panel, c.a.yMin);
    d.readYMax = CtrlText(panel, c.a.yMax);
    d.readYUnit = CtrlText(panel, c.a.yUnit);
    return d;
  }

  // |X_0| at line i, from the stored linear spectrum.
  double X0(int i) const {
    project::KeyRecords r;
    std::string p, m;
    // Looks up the raw record on each call, so it reads the spectrum as currently stored.
    project::GetInfoFromKey(key, p, m, r);
    return std::hypot(r.raw->LinSpecRe[i], r.raw->LinSpecIm[i]);
  }

  test::SignalSet signals;
  int key = 0;
};

TEST_F(DisplayEngine, EveryQuantityOfTheKnownSignalsIsDrawnWithItsAxesAndUnits) {
  // With the default deltaF of 2: dt = 1 / (128 x 2) = 1/256 s.
  const double dt = 1.0 / (kN * signals.deltaF);
  const double a = signals.amplitude;
  for (int page : {project::kMeasurementPage, project::kAnalysisPage}) {
    SCOPED_TRACE(page);
    // Time trace from -P dt, P = round(0.1 x 127) = 13.
    Drawn d = Draw(page, project::kTimeTrace, 0, 2);
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.x.size(), static_cast<std::size_t>(kN));
    EXPECT_NEAR(d.x[0], -13 * dt, kTol);
    EXPECT_NEAR(d.x[13], 0.0, kTol);
    // y[3] is sample 3 of the sine plus dc. The trigger offset moves only the x axis.
    EXPECT_NEAR(d.y[3], a * std::sin(2 * M_PI * 8 * 3 / kN) + signals.dc, kTol);
    // -13 x 1/256 s = -50.78125 ms, shown to six significant digits.
    EXPECT_EQ(d.readXMin, "-50.7812");  // milliseconds
    // The last point is (127 - 13) x 1/256 s = 445.3125 ms.
    EXPECT_EQ(d.readXMax, "445.312 msec");
    EXPECT_EQ(d.xName, "Time (msec)");
    EXPECT_EQ(d.readYUnit, "V");

    // Linear spectrum: |X| = A / sqrt(2) at the sine's line, phase -90 degrees.
    d = Draw(page, project::kLinearSpectrumPhase, 0, 2);
    ASSERT_EQ(d.y.size(), static_cast<std::size_t>(kLines));
    // A sine's DFT at its own line is negative imaginary, which gives -90 degrees.
    EXPECT_NEAR(d.y[8], -90.0, 1e-6);
    // An all-zero spectrum draws phase 0 at every line rather than an undefined angle.
    EXPECT_EQ(Draw(page, project::kLinearSpectrumPhase, 0, 3).y,
              std::vector<double>(kLines, 0.0));  // zero spectrum
    d = Draw(page, project::kLinearSpectrumPhase, 0, 2);
    // Phase axes are fixed at -180..180 whatever the data.
    EXPECT_EQ(d.ymin, -180.0);
    EXPECT_EQ(d.ymax, 180.0);
    EXPECT_EQ(d.readYUnit, "deg");
    d = Draw(page, project::kLinearSpectrumAmp, 0, 2);
    EXPECT_NEAR(d.y[8], a / std::sqrt(2.0), kTol);
    EXPECT_NEAR(d.x[8], 8 * signals.deltaF, kTol);
    EXPECT_EQ(d.ymin, 0.0);
    // The range starts at point 9 (seeded by point 0), so the DC line sets it: 0.354 V.
    EXPECT_EQ(d.readYUnit, "mVrms");
    // The 0.354 V maximum reads in millivolts as 354 and is rounded up to 400.
    EXPECT_EQ(d.readYMax, "400");
    // The last of the 64 lines is 63 x 2 = 126 Hz.
    EXPECT_EQ(d.readXMax, "126 Hz");
    EXPECT_EQ(d.yName, "Linear Spectrum (Amp) (mVrms)");

    // Power spectrum: sqrt(A_ch).
    d = Draw(page, project::kPowerSpectrum, 0, 2);
    // The square root of the auto power equals the linear-spectrum magnitude at the sine's line.
    EXPECT_NEAR(d.y[8], a / std::sqrt(2.0), kTol);

    // Pair (0, 1): channel 1 is channel 0 delayed by tau samples and scaled by g.
    const auto delayPhase = [&](int i) { return Wrap(-360.0 * (i * signals.deltaF) * signals.delay * dt); };
    d = Draw(page, project::kCrossPowerPhase, 0, 1);
    // Pair quantities hold kLines + 1 points, one more than the single-channel spectra.
    ASSERT_EQ(d.y.size(), static_cast<std::size_t>(kLines + 1));
    for (int i : {1, 7, 20, 50}) EXPECT_NEAR(Wrap(d.y[i] - delayPhase(i)), 0.0, 1e-6) << i;
    d = Draw(page, project::kCrossPowerAmp, 0, 1);
    // |X_1 conj X_0| = g |X_0|^2, and its square root is sqrt(g) |X_0|.
    for (int i : {1, 7, 20, 50}) EXPECT_NEAR(d.y[i], std::sqrt(signals.gain) * X0(i), 1e-9) << i;
    d = Draw(page, project::kCoherence, 0, 1);
    // A noiseless scaled and delayed copy is fully coherent at every line.
    for (int i : {0, 7, 63}) EXPECT_NEAR(d.y[i], 1.0, 1e-9) << i;
    // The range is 0..1 (read-outs); the axis leaves a division beyond each end, off the frame.
    EXPECT_EQ(d.readYMin, "0");
    EXPECT_EQ(d.readYMax, "1");
    EXPECT_DOUBLE_EQ(d.ymin, -0.1);
    EXPECT_DOUBLE_EQ(d.ymax, 1.1);
    d = Draw(page, project::kCoherence, 0, 3);
    // Coherence with the zero channel draws 0 rather than 0/0.
    for (double v : d.y) EXPECT_EQ(v, 0.0);
    d = Draw(page, project::kFreqRespPhase, 0, 1);
    for (int i : {1, 7, 20, 50}) EXPECT_NEAR(Wrap(d.y[i] - delayPhase(i)), 0.0, 1e-6) << i;
    d = Draw(page, project::kFreqRespAmp, 0, 1);
    // The analysis page draws the pair record, whose lines end at L - 1.
    for (int i : {1, 7, page == project::kMeasurementPage ? kLines : kLines - 1})
      EXPECT_NEAR(d.y[i], signals.gain, 1e-12) << i;
    EXPECT_EQ(d.ymin, 0.0);
    EXPECT_NEAR(d.ymax, 0.6, 1e-12);  // nice maximum of 0.5
    // A ratio of volts has no unit, so the read-out is empty.
    EXPECT_EQ(d.readYUnit, "");

    // Impulse response: a peak of g at tau.
    d = Draw(page, project::kImpulseResponse, 0, 1);
    // The impulse response covers half the time record: 128 / 2 = 64 points.
    ASSERT_EQ(d.y.size(), static_cast<std::size_t>(kN / 2));
    EXPECT_NEAR(d.y[signals.delay], signals.gain, 1e-12);
    EXPECT_NEAR(d.x[signals.delay], signals.delay * dt, kTol);
    EXPECT_NEAR(d.y[0], 0.0, 1e-12);
  }
}

TEST_F(DisplayEngine, UnitsAndScalingsFollowTheConversionTable) {
  const double rms = signals.amplitude / std::sqrt(2.0);
  struct Case {
    int unit;
    int scaling;
    double expected;
    const char* unitText;
  };
  const double df = signals.deltaF;
  // With A = 2 and deltaF = 2: rms = 1.414, Vrms2 = 2, Vrms2/Hz = 1 and dBm = 10 log10(2 / 50 x
  // 1000) = 16.02.
  const Case cases[] = {
      {0, 0, rms, "Vrms"},
      {1, 0, signals.amplitude, "Vpk"},
      {2, 0, rms * rms, "Vrms2"},
      {3, 0, 2 * rms * rms, "Vpk2"},
      {4, 0, rms / std::sqrt(df), "Vrms/sqrt(Hz)"},
      {5, 0, signals.amplitude / std::sqrt(df), "Vpk/sqrt(Hz)"},
      {6, 0, rms * rms / df, "Vrms2/Hz"},
      {7, 0, 2 * rms * rms / df, "Vpk2/Hz"},
      {0, 1, 20 * std::log10(rms), "Vrms dB"},
      {2, 1, 10 * std::log10(rms * rms), "Vrms2 dB"},
      {0, 2, 10 * std::log10(rms * rms / 50 * 1000), "Vrms dBm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitText);
    // The test writes window A's display info directly, and the next Draw reads it.
    project::MeasDispInfoA->VoltUnit = c.unit;
    project::MeasDispInfoA->LogLinear = c.scaling;
    const Drawn d = Draw(project::kAnalysisPage, project::kLinearSpectrumAmp, 0, 2);
    EXPECT_NEAR(d.y[8], c.expected, 1e-9);
    const std::string unit = d.readYUnit;
    // A linear unit may gain a one-character prefix, such as mVrms. dB units must match exactly.
    const bool prefixed = unit.size() == std::string(c.unitText).size() + 1 && unit.substr(1) == c.unitText;
    EXPECT_TRUE(unit == c.unitText || (c.scaling == 0 && prefixed)) << unit;
    EXPECT_TRUE(std::isfinite(d.ymax));
    // Levels in dB lie below 0: the axis keeps the range of the converted curve.
    EXPECT_LT(std::stod(d.readYMin), std::stod(d.readYMax));
    // Linear scalings must start the axis at 0, while dB scalings may start anywhere.
    EXPECT_EQ(d.ymin * (c.scaling == 0 ? 1.0 : 0.0), 0.0);
  }
  // A ratio in dB: 20 log10 g, the unit "dB".
  project::MeasDispInfoA->LogLinear = 1;
  const Drawn d = Draw(project::kAnalysisPage, project::kFreqRespAmp, 0, 1);
  // 20 log10 0.5 = -6.02 dB at every line.
  EXPECT_NEAR(d.y[5], 20 * std::log10(signals.gain), 1e-9);
  EXPECT_EQ(d.readYUnit, "dB");
  EXPECT_LT(d.ymin, d.y[5]);
  EXPECT_GT(d.ymax, d.y[5]);
}

TEST_F(DisplayEngine, ImportedSpectraDrawTheLinesOfTheirBandAlone) {
  test::SignalSet imported;
  // With deltaF 1, line i lies at i Hz, so x values equal line numbers.
  imported.deltaF = 1.0;
  const int importedKey = test::AddSignalMeasurement(project::ProjID, "imported", imported);
  project::KeyRecords r;
  std::string p, m;
  project::GetInfoFromKey(importedKey, p, m, r);
  r.hw->freqSpan = -1.0;
  r.hw->freqStart = 3.0;
  r.hw->freqEnd = 32.0;
  const Drawn d = Draw(project::kAnalysisPage, project::kFreqRespAmp, 0, 1, "imported");
  ASSERT_EQ(d.result, 0);
  ASSERT_EQ(d.y.size(), 30u);       // lines 3..32: no point below the band
  EXPECT_EQ(r.hw->freqStart, 3.0);  // the imported band stays
  EXPECT_EQ(d.x[0], 3.0);
  EXPECT_EQ(d.x[1], 4.0);
  EXPECT_EQ(d.x.back(), 32.0);
  EXPECT_NEAR(d.y[0], imported.gain, 1e-12);
}

TEST_F(DisplayEngine, GaborSpectrumNeedsAPairRecordAndShowsAZeroTraceOnTheMeasurementPage) {
  // Without a pair record for channels 0 and 1, the Gabor spectrum fails.
  EXPECT_EQ(Draw(project::kMeasurementPage, project::kGaborSpectrum, 0, 1).result, -1);
  auto pair = std::make_unique<zv::project::PMeasInfo>();
  // The pair record is sized for kLines and tied to the fixture's key and channels 0 and 1. The
  // list takes ownership, and the raw pointer is used below to change its map and divisions.
  zv::project::SetupPairMeasArrays(*pair, kLines);
  pair->Key = key;
  pair->ChA = 0;
  pair->ChB = 1;
  zv::project::PMeasInfo* record = pair.get();
  zv::lists::ListInsertItem(project::DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);

  // The measurement page shows this message together with the zero trace, and the fixture expects
  // it.
  popups.ExpectMessage(kGaborNeedsMaskingText);
  const Drawn d = Draw(project::kMeasurementPage, project::kGaborSpectrum, 0, 1);
  EXPECT_EQ(d.result, 0);
  ASSERT_EQ(d.y.size(), static_cast<std::size_t>(kLines));
  for (double v : d.y) EXPECT_EQ(v, 0.0);
  // The analysis page draws the map as an intensity plot once the record holds one (a record
  // without a computed map draws nothing); bad divisions fail on either page.
  EXPECT_EQ(Draw(project::kAnalysisPage, project::kGaborSpectrum, 0, 1).result, -1);
  // One nonzero cell is enough for the map to count as computed.
  record->GaborMap[0][3][4] = 1.0;
  EXPECT_EQ(Draw(project::kAnalysisPage, project::kGaborSpectrum, 0, 1).result, 0);
  const auto& plots =
      zv::ui::InspectCtrl(PanelOfPage(project::kAnalysisPage), PageControlsOf(project::kAnalysisPage).a.graph)
          ->graph.plots;
  ASSERT_EQ(plots.size(), 1u);
  EXPECT_EQ(plots[0].kind, zv::ui::PlotKind::Intensity);
  // Both 1 and 51 time divisions fail. Values in between are not checked here.
  for (int divisions : {1, 51}) {
    record->GaborConfig.TIMEDIV = divisions;
    EXPECT_EQ(Draw(project::kMeasurementPage, project::kGaborSpectrum, 0, 1).result, -1) << divisions;
  }
}

// Each case spoils one field and expects -1 with the curve and y read-out of the last good draw.
// It then restores the set-up so that the cases do not compound.
TEST_F(DisplayEngine, BadInputsFailWithTheGraphUntouched) {
  ASSERT_EQ(Draw(project::kAnalysisPage, project::kLinearSpectrumAmp, 0, 2).result, 0);
  const Drawn before = Draw(project::kAnalysisPage, project::kLinearSpectrumAmp, 0, 2);
  project::KeyRecords r;
  std::string p, m;
  project::GetInfoFromKey(key, p, m, r);
  project::HWSetup& hw = *r.hw;
  const project::HWSetup saved = hw;
  struct Case {
    const char* name;
    void (*spoil)(project::HWSetup&);
    int type;
    int ch;
  };
  const Case cases[] = {
      {"channel at the channel count", [](project::HWSetup&) {}, project::kLinearSpectrumAmp, 4},
      {"negative channel", [](project::HWSetup&) {}, project::kCoherence, -1},
      {"no lines", [](project::HWSetup& h) { h.nLines = 0; }, project::kTimeTrace, 0},
      {"df 0", [](project::HWSetup& h) { h.deltaF = 0.0; }, project::kPowerSpectrum, 0},
      {"df NaN", [](project::HWSetup& h) { h.deltaF = std::nan(""); }, project::kCrossPowerAmp, 1},
      {"more lines than the arrays hold", [](project::HWSetup& h) { h.nLines = 200; },
       project::kLinearSpectrumAmp, 0},
      {"more channels than the arrays hold", [](project::HWSetup& h) { h.nChannels = 5; },
       project::kLinearSpectrumAmp, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(hw);
    const Drawn d = Draw(project::kAnalysisPage, c.type, 0, c.ch);
    EXPECT_EQ(d.result, -1);
    EXPECT_EQ(d.y, before.y);
    EXPECT_EQ(d.readYMax, before.readYMax);
    hw = saved;
  }
  // A measurement ID with no record fails as well.
  EXPECT_EQ(Draw(project::kAnalysisPage, project::kLinearSpectrumAmp, 0, 2, "unknown").result, -1);

  // freqEnd of imported spectra beyond the rows: the band is clamped to the lines an import
  // fills (0..kLines - 1), every value finite.
  hw.freqSpan = -1.0;
  hw.freqEnd = 1e9;
  // The cross-power amplitude draws here with kLines points, not the usual kLines + 1.
  const Drawn d = Draw(project::kAnalysisPage, project::kCrossPowerAmp, 0, 1);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.y.size(), static_cast<std::size_t>(kLines));
  for (double v : {d.xmin, d.xmax, d.ymin, d.ymax}) EXPECT_TRUE(std::isfinite(v));
}

// The largest value becomes 100, and anything that scales below the floor is raised to it. An
// all-missing array and a flat array both end at the floor.
TEST(ScalezArray, ScalesToHundredAndRaisesToTheFloor) {
  double z[4] = {-100000.0, 0.0, 10.0, 20.0};
  analysis::ScalezArray(z, 2, 2, 75.0);
  EXPECT_EQ(std::vector<double>(z, z + 4), (std::vector<double>{75.0, 75.0, 75.0, 100.0}));
  double missing[3] = {-100000.0, -200000.0, -100000.0};
  analysis::ScalezArray(missing, 3, 1, 75.0);
  EXPECT_EQ(std::vector<double>(missing, missing + 3), (std::vector<double>{75.0, 75.0, 75.0}));
  double flat[2] = {4.0, 4.0};
  analysis::ScalezArray(flat, 1, 2, 10.0);
  EXPECT_EQ(std::vector<double>(flat, flat + 2), (std::vector<double>{10.0, 10.0}));
}

// The range rule on one curve of a window record.
TEST(GetMinMaxString, RangeCases) {
  struct Case {
    const char* name;
    int axis;
    int category;
    int autoScale;
    std::vector<double> data;
    double storedMin, storedMax;
    double expectMin, expectMax;
  };
  // There are more than ten points, so point 0 seeds the range and points 1 to 8 are skipped. The
  // range 0.2..1.5 then rounds out to 0..2.
  std::vector<double> seeded(20, 0.5);
  seeded[0] = 1.5;
  seeded[3] = 9.0;  // before point 9: ignored
  seeded[9] = 0.2;
  seeded[12] = 0.8;
  const Case cases[] = {
      {"autoscaled x is not rounded", 0, 0, 1, {-0.102, 0.0, 0.921}, 0, 0, -0.102, 0.921},
      {"manual x with equal stored limits rounds the data ends",
       0,
       0,
       0,
       {-0.10234, 0.0, 0.92149},
       3,
       3,
       -0.102,
       0.921},
      {"manual x keeps the stored limits", 0, 1, 0, {0, 1, 2}, 5, 50, 5, 50},
      {"the first point seeds y when n > 10", 1, 0, 1, seeded, 0, 0, 0.0, 2.0},
      {"stored y limits 5 and 5 fall back to automatic", 1, 0, 0, {0.2, 1.5}, 5, 5, 0.0, 2.0},
      {"manual y keeps the stored limits", 1, 0, 0, {0.2, 1.5}, -3, 7, -3, 7},
      {"zero data round outward", 1, 0, 1, {0.0, 0.0, 0.0}, 0, 0, -1.0, 0.0},
      {"a range flat after rounding is widened by one each way",
       1,
       1,
       0,
       {0.2, 1.5},
       1.0001,
       1.0002,
       0.0,
       2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project::MeasDispInfo info;
    project::SetMeasDispInfoDefaults(info);
    (c.axis == 0 ? info.AutoScaleX : info.AutoScaleY) = c.autoScale;
    auto& mins = c.axis == 0 ? info.XMin : info.YMin;
    auto& maxs = c.axis == 0 ? info.XMax : info.YMax;
    mins[c.category] = c.storedMin;
    maxs[c.category] = c.storedMax;
    // The other category's limits are set to 11 and 12 to check that only c.category is written.
    const int other = 1 - c.category;
    mins[other] = 11.0;
    maxs[other] = 12.0;
    std::vector<double> row = c.data;
    std::vector<double> spare(row.size(), 7.0);
    std::vector<double> work(row.size());
    std::string unit;
    double factor = 0.0, min = 0.0, max = 0.0;
    // Only the first of the three curves is enabled ({1, 0, 0}). The spare rows of 7 would widen
    // the range if they were read.
    GetMinMaxString(c.axis, c.category, kNoConversion, 0, {row.data(), spare.data(), spare.data()}, {1, 0, 0},
                    static_cast<int>(row.size()), info, {work.data(), work.data(), work.data()}, unit, factor,
                    min, max);
    EXPECT_NEAR(min, c.expectMin, 1e-12);
    EXPECT_NEAR(max, c.expectMax, 1e-12);
    EXPECT_EQ(mins[c.category], min);
    EXPECT_EQ(maxs[c.category], max);
    EXPECT_EQ(row, c.data);        // the curve keeps its values
    EXPECT_EQ(mins[other], 11.0);  // the other category is kept
    EXPECT_EQ(maxs[other], 12.0);
  }
}

}  // namespace
}  // namespace zv::app
