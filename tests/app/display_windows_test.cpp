/*
 * Tests how user events on the display windows of the measurement page, the analysis page and the
 * waveform panel turn into redraws, marker read-outs, masking fields and the manual-scale panel.
 * The fixture starts the shell, adds two signal measurements, makes "signals" current and sets up
 * both windows of both pages for it. Each test then either writes control values directly, which
 * runs no callback, or posts user events and pumps the queue with Run so the callbacks fire. The
 * tests check the result through control read-backs, the inspected graph models (plots, cursors,
 * plot handles) and the shared MeasDispInfoA/B records. A change in a graph's list of plot handles
 * is taken as proof that the graph was redrawn.
 */
#include "app/display_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/records/masking_info.h"
#include "app/display_controls.h"
#include "app/display_engine.h"
#include "app/meas_setup_panel.h"
#include "project/resource/pulse.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "fileio/project_commands.h"
#include "modeling/panels/pulse_panel.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "tests/app/display_fixture.h"
#include "tests/util/ui_readback.h"
#include "tests/app/shell_fixture.h"
#include "tests/util/test_util.h"

namespace zv::app {
namespace {

using namespace zv::res;

using zv::test::CtrlInt;
// Returns the selected list index of a ring. The -99 comes back only if GetCtrlIndex leaves the
// output untouched, so a failed read cannot pass for index 0.
int Index(int panel, int control) {
  int index = -99;
  zv::ui::GetCtrlIndex(panel, control, index);
  return index;
}
// Reads a numeric control the same way: -99.0 survives only if GetCtrlVal does not write the
// value.
double Number(int panel, int control) {
  double value = -99.0;
  zv::ui::GetCtrlVal(panel, control, value);
  return value;
}
using zv::test::CtrlText;
// The returned reference points into the inspected control's model rather than a copy, so a redraw
// after this call shows through it.
const zv::ui::GraphModel& GraphOf(int panel, int graph) {
  return zv::ui::InspectCtrl(panel, graph)->graph;
}
// Counts the plots of one kind. For example, a graph holding two mask rectangles and one curve
// gives 2 for Rectangle.
int Count(const zv::ui::GraphModel& g, zv::ui::PlotKind kind) {
  int n = 0;
  for (const auto& p : g.plots) n += p.kind == kind ? 1 : 0;
  return n;
}
// Returns the first curve or nullptr. Tests use it both to ask "is anything drawn" and to read the
// drawn x/y data.
const zv::ui::PlotModel* Curve(const zv::ui::GraphModel& g) {
  for (const auto& p : g.plots)
    if (p.kind == zv::ui::PlotKind::Curve) return &p;
  return nullptr;
}
// The handles of a graph's plots: every drawing gives new ones.
std::vector<int> Handles(int panel, int graph) {
  std::vector<int> handles;
  for (const auto& p : GraphOf(panel, graph).plots) handles.push_back(p.handle);
  return handles;
}

// Two measurements of known signals, "signals" in both windows of both pages.
class DisplayWindows : public StartedShell {
 protected:
  // measID is set before UpdateMeasSetup so that both windows are set up for "signals". "second"
  // is added after it, so the ID rings list it after "signals".
  void SetUp() override {
    StartedShell::SetUp();
    sasw = project::PanelHandle(project::kSlotSASW);
    meas = project::PanelHandle(project::kSlotMEASPANEL);
    key = test::AddSignalMeasurement(project::ProjID, "signals");
    test::AddSignalMeasurement(project::ProjID, "second");
    project::measID = "signals";
    UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
  }

  // Posted events only queue up. Their callbacks run when this processes the queue, so every
  // PostUser* call is followed by Run before the checks.
  void Run() { zv::ui::ProcessSystemEvents(); }

  // Appends a masking record for measurement maskKey, channel pair (chA, chB), band fi..ff Hz and
  // a jump count, with the last two fields zero. The order of appends matters, because on
  // overlapping masks the earlier one wins.
  void AddMask(int maskKey, int chA, int chB, double fi, double ff, int jumps) {
    auto mask = std::make_unique<zv::project::MaskingInfo>();
    *mask = zv::project::MaskingInfo{maskKey, chA, chB, fi, ff, jumps, 0, 0};
    zv::lists::ListInsertItem(project::DataBase->MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  }

  // Looks up the records of the "signals" key and returns its hardware setup by reference, so a
  // test can change fields such as nChannels in place.
  project::HWSetup& Hw() {
    project::KeyRecords r;
    std::string p, m;
    project::GetInfoFromKey(key, p, m, r);
    return *r.hw;
  }

  // Panel handle of the analysis page, whose graphs the analysis-page plotting fills.
  int sasw = 0;
  // Panel handle of the measurement page.
  int meas = 0;
  // Key of the "signals" measurement. key + 1 is used as another measurement in the masking tests.
  int key = 0;
};

// Window B's channel ring still lists four channels, but the hardware now has three. Picking the
// fourth makes the redraw fail, and the ring must return to the channel it was on.
TEST_F(DisplayWindows, AFailedRedrawPutsTheChannelRingBackToTheChannelClickedFrom) {
  zv::ui::SetCtrlVal(sasw, SASW_DISPBCHNL, 2);  // channel 3
  Hw().nChannels = 3;                           // the ring still offers channel 4
  // Index 3 is the fourth channel, which the hardware setup no longer has.
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPBCHNL, 3), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlInt(sasw, SASW_DISPBCHNL), 2);
  // A click on window B's ring makes B the active window (TRACE_ONOFF 1), even when the redraw
  // fails.
  EXPECT_EQ(CtrlInt(sasw, SASW_TRACE_ONOFF), 1);
  // Window A's selection stands when only window B fails.
  zv::ui::SetCtrlVal(sasw, SASW_DISPBCHNL, 3);
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPATYPE, project::kPowerSpectrum), zv::ui::kOk);
  Run();
  // Window B's ring still points past the channels, so B fails again, but A's new type is kept.
  EXPECT_EQ(CtrlInt(sasw, SASW_DISPATYPE), project::kPowerSpectrum);
}

// The fallback is the type last drawn successfully, not whatever the ring showed before the click.
TEST_F(DisplayWindows, TheTypeRingOfWindowBFallsBackToItsLastSuccessfulType) {
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPBTYPE, project::kPowerSpectrum), zv::ui::kOk);
  Run();
  ASSERT_EQ(CtrlInt(sasw, SASW_DISPBTYPE), project::kPowerSpectrum);
  // The ring now shows Coherence, yet after the refused Gabor choice it returns to PowerSpectrum,
  // the last type actually drawn.
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kCoherence);  // not by the user: no redraw
  // The pair has no record, so no Gabor map: refused with the reason.
  popups.ExpectMessage("have no Gabor maps");
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPBTYPE, project::kGaborSpectrum), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlInt(sasw, SASW_DISPBTYPE), project::kPowerSpectrum);
}

// Index 1 is "signals" and index 2 is "second". Choosing "second" in B's ring must change the
// current measurement and the hardware page's ID without moving A's ring.
TEST_F(DisplayWindows, WindowBsIDRingMakesItsMeasurementCurrentAndLeavesWindowA) {
  // The rings list "measID" (the start-up measurement), "signals" and "second".
  ASSERT_EQ(Index(sasw, SASW_DISPAID), 1);
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPBID, 2), zv::ui::kOk);
  Run();
  EXPECT_EQ(project::measID, "second");
  EXPECT_EQ(CtrlText(project::PanelHandle(project::kSlotHMSETUP), HMSETUP_MEASID), "second");
  EXPECT_EQ(Index(sasw, SASW_DISPBID), 2);
  EXPECT_EQ(Index(sasw, SASW_DISPAID), 1);
  // The measurement page's window-B ring follows, because the change goes through the shared
  // current measurement.
  EXPECT_EQ(Index(meas, MEASPANEL_DISPBID), 2);  // the measurement page follows
  EXPECT_EQ(CtrlInt(sasw, SASW_TRACE_ONOFF), 1);
}

// After a second "signals" is added, A's ring holds four entries: the start-up ID, "signals",
// "second" and the duplicate at index 3. Choosing index 3 resolves by label to the first match,
// index 1.
TEST_F(DisplayWindows, ADuplicateLabelIsSelectedAtItsFirstOccurrence) {
  test::AddSignalMeasurement(project::ProjID, "signals");  // a second measurement under the same IDs
  UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
  int count = 0;
  zv::ui::GetNumListItems(sasw, SASW_DISPAID, count);
  ASSERT_EQ(count, 4);
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_DISPAID, 3), zv::ui::kOk);
  Run();
  EXPECT_EQ(Index(sasw, SASW_DISPAID), 1);
  EXPECT_EQ(project::measID, "signals");
}

// With both windows selected (TRACE_ONOFF 2), the shared controls show window B's settings. Here
// the unit ring shows 5, B's value rather than A's 2, and neither record's Active flag is
// rewritten.
TEST_F(DisplayWindows, BothWindowsShowWindowBsSettingsAndKeepTheirActiveFlags) {
  project::MeasDispInfoA->VoltUnit = 2;
  project::MeasDispInfoB->VoltUnit = 5;
  project::MeasDispInfoA->Active = 0;
  project::MeasDispInfoB->Active = 1;
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_TRACE_ONOFF, 2), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlInt(sasw, SASW_VOLT_UNIT), 5);
  EXPECT_EQ(project::MeasDispInfoA->Active, 0);
  EXPECT_EQ(project::MeasDispInfoB->Active, 1);
}

// In both-windows mode one unit choice goes into both records and redraws both graphs, so both
// y-unit labels show the new unit.
TEST_F(DisplayWindows, UnitChangeForBothWindowsRedrawsBothAndMarkersOffEmptiesTheReadouts) {
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 2);
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kLinearSpectrumAmp);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kPowerSpectrum);
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_VOLT_UNIT, 3), zv::ui::kOk);
  Run();
  EXPECT_EQ(project::MeasDispInfoA->VoltUnit, 3);
  EXPECT_EQ(project::MeasDispInfoB->VoltUnit, 3);
  EXPECT_NE(CtrlText(sasw, SASW_DISPA_YUNIT).find("Vpk2"), std::string::npos);
  EXPECT_NE(CtrlText(sasw, SASW_DISPB_YUNIT).find("Vpk2"), std::string::npos);

  // Window B alone, with stale "old" text in every read-out, so the emptying is visible.
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 1);
  for (int c : {SASW_DISPAMARKER1COORD, SASW_DISPBMARKER1COORD, SASW_DISPBMARKER2COORD, SASW_DISPBDELTAX})
    zv::ui::SetCtrlVal(sasw, c, "old");
  project::MeasDispInfoB->Markers = 2;
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, SASW_MARKERS_ONOFF, 0), zv::ui::kOk);
  Run();
  EXPECT_EQ(project::MeasDispInfoB->Markers, 0);
  for (int c : {SASW_DISPBMARKER1COORD, SASW_DISPBMARKER2COORD, SASW_DISPBDELTAX})
    EXPECT_EQ(CtrlText(sasw, c), "");
  // The redraw leaves no read-out of markers a window does not show: window A has none.
  EXPECT_EQ(project::MeasDispInfoA->Markers, 0);
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER1COORD), "");
  // Switching markers off also removes the cursors from B's graph.
  EXPECT_EQ(GraphOf(sasw, SASW_DISPLAY_B).cursors.size(), 0u);
}

// Each ring shows the nearest value it offers when the record holds more than the ring can list.
TEST_F(DisplayWindows, RingsShowWhatTheyCanOfRecordsThatDisagree) {
  // Two markers show as "Single Marker" on the measurement page, which offers no more.
  project::MeasDispInfoA->Markers = 2;
  zv::ui::SetCtrlVal(meas, MEASPANEL_TRACE_ONOFF, 0);
  TraceIDSetup(meas);
  // The measurement page's marker ring stops at 1 (single marker), while the analysis page's ring
  // can show the record's 2.
  EXPECT_EQ(CtrlInt(meas, MEASPANEL_MARKERS_ONOFF), 1);
  TraceIDSetup(sasw);
  EXPECT_EQ(CtrlInt(sasw, SASW_MARKERS_ONOFF), 2);
  // A one-channel measurement's channel rings select its only channel.
  Hw().nChannels = 1;
  UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
  for (auto [panel, ring] : {std::pair{sasw, SASW_DISPACHNL}, std::pair{sasw, SASW_DISPBCHNL},
                             std::pair{meas, MEASPANEL_DISPBCHNL}}) {
    EXPECT_EQ(CtrlInt(panel, ring), 0);
    EXPECT_EQ(Index(panel, ring), 0);
  }
}

// The mask covers 0..200 Hz for pair (0, 1), so any click that could be mapped to a frequency
// would hit it. The read-outs and fields stay empty only because the graph has no curve, or later
// no plot width.
TEST_F(DisplayWindows, GraphsWithoutACurveOrWidthGiveEmptyReadoutsAndPickNothing) {
  AddMask(key, 0, 1, 0.0, 200.0, 1);
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kFreqRespPhase);
  project::MeasDispInfoA->Markers = 1;
  DoPlotting(project::kAnalysisPage);
  // Deleting every plot (-1) leaves the graph without a curve for the cursor move to snap to.
  zv::ui::DeleteGraphPlot(sasw, SASW_DISPLAY_A, -1);
  zv::ui::SetCtrlVal(sasw, SASW_DISPAMARKER1COORD, "old");
  ASSERT_EQ(zv::ui::PostUserCursorMove(sasw, SASW_DISPLAY_A, 1, 3.0, 0.0), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER1COORD), "");
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER2COORD), "");

  // With zero plot-area width, a right-click pixel cannot be mapped to a frequency. The masking
  // field stays 0 and the marker count is left at 1.
  ASSERT_EQ(zv::ui::SetCtrlAttribute(sasw, SASW_DISPLAY_A, zv::ui::Attr::PlotAreaWidth, 0), zv::ui::kOk);
  ASSERT_EQ(zv::ui::PostUserRightClick(sasw, SASW_DISPLAY_A, 10, 5), zv::ui::kOk);
  Run();
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQFINAL), 0.0);
  EXPECT_EQ(project::MeasDispInfoA->Markers, 1);
}

TEST(MarkerReadouts, FormatsByMagnitudeAndDifferencesBySignedValue) {
  struct Case {
    double v;
    const char* value;
    const char* difference;
  };
  const Case cases[] = {
      {123.456, "123.46", "123.46"},       {0.5, "0.5000", "0.5000"},
      {-0.5, "-0.5000", "-5.0000e-01"},    {-2.0, "-2.00", "-2.0000e+00"},
      {0.0, "0.0000e+00", "0.0000e+00"},   {-10.0, "-10.00", "-1.0000e+01"},
      {0.001, "1.0000e-03", "1.0000e-03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMarkerValue(c.v), c.value) << c.v;
    EXPECT_EQ(FormatMarkerDifference(c.v), c.difference) << c.v;
  }
}

TEST_F(DisplayWindows, MarkerMovesWriteTheReadoutsAndTheMaskingFields) {
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kLinearSpectrumAmp);
  zv::ui::SetCtrlVal(sasw, SASW_DISPACHNL, 2);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kLinearSpectrumAmp);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBCHNL, 2);
  project::MeasDispInfoA->Markers = 2;
  project::MeasDispInfoB->Markers = 1;
  // Window A gets two markers and B gets one. The drawing itself places A's cursors and writes
  // their read-outs.
  DoPlotting(project::kAnalysisPage);
  const zv::ui::PlotModel* curve = Curve(GraphOf(sasw, SASW_DISPLAY_A));
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(GraphOf(sasw, SASW_DISPLAY_A).cursors.size(), 2u);
  const double x1 = GraphOf(sasw, SASW_DISPLAY_A).cursors[0].x;
  // The drawing writes the read-outs of the markers where it placed them.
  const int i1 = GraphOf(sasw, SASW_DISPLAY_A).cursors[0].index;
  // The expected text is built from the curve point under cursor 0, so it does not depend on where
  // the drawing placed the marker.
  const std::string marker1 = project::Printf("(X1, Y1)=%g,%g", curve->x[i1], curve->y[i1]);
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER1COORD), marker1);

  // Marker 2 of window A snaps onto line 8 and fills the final frequency.
  ASSERT_EQ(zv::ui::PostUserCursorMove(sasw, SASW_DISPLAY_A, 2, curve->x[8], curve->y[8]), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER2COORD), "(X2, Y2)=16.00,1.41");
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQFINAL), 16.0);
  // The delta is 16 minus marker 1's x, formatted as a signed difference.
  EXPECT_EQ(CtrlText(sasw, SASW_DISPADELTAX), "X2-X1=" + FormatMarkerDifference(16.0 - x1));
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER1COORD), marker1) << "marker 1's read-out stays";
  EXPECT_EQ(GraphOf(sasw, SASW_DISPLAY_A).cursors[1].index, 8);

  // Marker 1 of window A: "%lg" and the initial frequency; marker 2 follows as it stands.
  ASSERT_EQ(zv::ui::PostUserCursorMove(sasw, SASW_DISPLAY_A, 1, curve->x[2], curve->y[2]), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlText(sasw, SASW_DISPAMARKER1COORD), project::Printf("(X1, Y1)=4,%g", curve->y[2]));
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQINIT), 4.0);
  // 16 - 4 = 12, printed as "12.00" by the difference format.
  EXPECT_EQ(CtrlText(sasw, SASW_DISPADELTAX), "X2-X1=12.00");

  // Window B in single-marker mode: value formats, and marker 2 and the difference emptied.
  zv::ui::SetCtrlVal(sasw, SASW_DISPBMARKER2COORD, "old");
  zv::ui::SetCtrlVal(sasw, SASW_DISPBDELTAX, "old");
  const zv::ui::PlotModel* curveB = Curve(GraphOf(sasw, SASW_DISPLAY_B));
  ASSERT_EQ(zv::ui::PostUserCursorMove(sasw, SASW_DISPLAY_B, 1, curveB->x[8], curveB->y[8]), zv::ui::kOk);
  Run();
  // Moving B's marker makes window B the active one.
  EXPECT_EQ(CtrlInt(sasw, SASW_TRACE_ONOFF), 1);
  EXPECT_EQ(CtrlText(sasw, SASW_DISPBMARKER1COORD), "(X1, Y1)=16.00,1.41");
  EXPECT_EQ(CtrlText(sasw, SASW_DISPBMARKER2COORD), "");
  EXPECT_EQ(CtrlText(sasw, SASW_DISPBDELTAX), "");
}

// A pair record with a 64-line layout, 0..100 Hz and 0..0.5 s lets window A draw a Gabor map on
// the measurement page. There is no mask for the pair, so the plot also shows the masking message.
TEST_F(DisplayWindows, TheGaborReadoutMapsTheMarkerOverTheDivisions) {
  auto pair = std::make_unique<zv::project::PMeasInfo>();
  zv::project::SetupPairMeasArrays(*pair, 64);
  pair->Key = key;
  pair->ChA = 0;
  pair->ChB = 1;
  pair->GaborConfig.FINALFREQ = 100.0;
  pair->GaborConfig.FINALTIME = 0.5;
  // The raw pointer is taken before the move, so the test can still change the record's
  // configuration once the list owns it.
  zv::project::PMeasInfo* record = pair.get();
  zv::lists::ListInsertItem(project::DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  zv::ui::SetCtrlVal(meas, MEASPANEL_DISPATYPE, project::kGaborSpectrum);
  zv::ui::SetCtrlVal(meas, MEASPANEL_DISPACHNL, 1);
  project::MeasDispInfoA->Markers = 1;
  popups.ExpectMessage(kGaborNeedsMaskingText);
  DoPlotting(project::kMeasurementPage);
  const zv::ui::PlotModel* curve = Curve(GraphOf(meas, MEASPANEL_DISPLAY_A));
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(zv::ui::PostUserCursorMove(meas, MEASPANEL_DISPLAY_A, 1, curve->x[10], 0.0), zv::ui::kOk);
  Run();
  // cx = 10 dt = 0.0390625 over 50 divisions of 0..100 Hz; cy = 0 over 0..0.5 s.
  EXPECT_EQ(CtrlText(meas, MEASPANEL_DISPAMARKER1COORD), "(X1, Y1)=0.0781,0.0000e+00");
  // With one division and with 51, the marker move writes no read-out, so the "kept" text written
  // just before it stays.
  for (int divisions : {1, 51}) {
    record->GaborConfig.FREQDIV = divisions;
    zv::ui::SetCtrlVal(meas, MEASPANEL_DISPAMARKER1COORD, "kept");
    ASSERT_EQ(zv::ui::PostUserCursorMove(meas, MEASPANEL_DISPLAY_A, 1, curve->x[12], 0.0), zv::ui::kOk);
    Run();
    EXPECT_EQ(CtrlText(meas, MEASPANEL_DISPAMARKER1COORD), "kept") << divisions;
  }
}

// Of the four masks, only the two for measurement key and pair (0, 1) match window A's selection.
// The pair (0, 2) mask, the other measurement's mask and the measurement page must all stay
// without bands.
TEST_F(DisplayWindows, MaskBandsAreDrawnForTheDrawnWindowsPairOnTheAnalysisPageOnly) {
  AddMask(key, 0, 1, 10.0, 20.0, 1);
  AddMask(key, 0, 1, 40.0, 60.0, 2);
  AddMask(key, 0, 2, 30.0, 35.0, 1);    // another pair
  AddMask(key + 1, 0, 1, 5.0, 8.0, 1);  // another measurement
  for (int page : {project::kMeasurementPage, project::kAnalysisPage}) {
    const int panel = PanelOfPage(page);
    const PageCtrls& c = PageControlsOf(page);
    zv::ui::SetCtrlVal(panel, c.a.typeRing, project::kFreqRespPhase);
    zv::ui::SetCtrlVal(panel, c.a.channelRing, 1);
    zv::ui::SetCtrlVal(panel, c.b.typeRing, project::kFreqRespPhase);
    zv::ui::SetCtrlVal(panel, c.b.channelRing, 3);
  }
  DoPlotting(project::kMeasurementPage);
  DoPlotting(project::kAnalysisPage);
  EXPECT_EQ(Count(GraphOf(meas, MEASPANEL_DISPLAY_A), zv::ui::PlotKind::Rectangle), 0);
  const zv::ui::GraphModel& a = GraphOf(sasw, SASW_DISPLAY_A);
  ASSERT_EQ(Count(a, zv::ui::PlotKind::Rectangle), 2);
  // The band is the first plot, so it is drawn before and under the curve. Its y range 180..-180
  // covers the whole phase axis.
  const zv::ui::PlotModel& band = a.plots[0];  // under the curve
  EXPECT_EQ(band.kind, zv::ui::PlotKind::Rectangle);
  EXPECT_EQ(band.x, (std::vector<double>{10.0, 20.0}));
  EXPECT_EQ(band.y, (std::vector<double>{180.0, -180.0}));
  EXPECT_EQ(band.color, zv::ui::kColorCyan);
  EXPECT_EQ(band.fillColor, zv::ui::kColorCyan);
  EXPECT_EQ(Count(GraphOf(sasw, SASW_DISPLAY_B), zv::ui::PlotKind::Rectangle), 0);  // pair (0, 3)
  // An inactive window gets no bands.
  project::MeasDispInfoA->Active = 0;
  zv::ui::DeleteGraphPlot(sasw, SASW_DISPLAY_A, -1);
  // DoPlotMasking is called directly on the cleared graph to test the Active check alone.
  DoPlotMasking(sasw, SASW_DISPLAY_A);
  EXPECT_EQ(Count(GraphOf(sasw, SASW_DISPLAY_A), zv::ui::PlotKind::Rectangle), 0);
}

// The frequency axis runs 0..128 Hz, so a click at pixel width*f/128 lands on f Hz.
TEST_F(DisplayWindows, ARightClickOnAMaskFillsTheFieldsAndFramesItWithTwoMarkers) {
  AddMask(key, 0, 1, 20.0, 40.0, 3);
  AddMask(key, 0, 1, 30.0, 60.0, 4);  // overlaps: the earlier one wins
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kFreqRespPhase);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kFreqRespPhase);
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 0);
  DoPlotting(project::kAnalysisPage);
  ASSERT_EQ(project::MeasDispInfoA->XMin[1], 0.0);
  ASSERT_EQ(project::MeasDispInfoA->XMax[1], 128.0);
  const int width = GraphOf(sasw, SASW_DISPLAY_A).plotAreaWidth;

  // Outside every mask: only the IDs change.
  project::measID = "elsewhere";
  // A click at 100 Hz lies outside both masks. The current measurement is reset to the window's
  // "signals", while the fields and markers stay untouched.
  ASSERT_EQ(zv::ui::PostUserRightClick(sasw, SASW_DISPLAY_A, width * 100 / 128, 5), zv::ui::kOk);
  Run();
  EXPECT_EQ(project::measID, "signals");
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQINIT), 0.0);
  EXPECT_EQ(project::MeasDispInfoA->Markers, 0);

  // On the final frequency of the first mask (inclusive), also inside the second.
  ASSERT_EQ(zv::ui::PostUserRightClick(sasw, SASW_DISPLAY_A, width * 40 / 128, 5), zv::ui::kOk);
  Run();
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQINIT), 20.0);
  EXPECT_EQ(Number(sasw, SASW_MASKING_FREQFINAL), 40.0);
  EXPECT_EQ(CtrlInt(sasw, SASW_MASKING_JUMPNO), 3);
  // The mask is framed with two markers, and both the record and the analysis page's ring switch
  // to two markers.
  EXPECT_EQ(project::MeasDispInfoA->Markers, 2);
  EXPECT_EQ(CtrlInt(sasw, SASW_MARKERS_ONOFF), 2);
  const zv::ui::GraphModel& a = GraphOf(sasw, SASW_DISPLAY_A);
  ASSERT_EQ(a.cursors.size(), 2u);
  EXPECT_EQ(a.cursors[0].index, 10);  // 20 Hz at 2 Hz a line
  EXPECT_EQ(a.cursors[1].index, 20);

  // A right click on window B first makes it the active window.
  ASSERT_EQ(zv::ui::PostUserRightClick(sasw, SASW_DISPLAY_B, width * 50 / 128, 5), zv::ui::kOk);
  Run();
  EXPECT_EQ(CtrlInt(sasw, SASW_TRACE_ONOFF), 1);
  EXPECT_EQ(CtrlInt(sasw, SASW_MASKING_JUMPNO), 4);  // 50 Hz lies in the second mask only
  EXPECT_EQ(project::MeasDispInfoB->Markers, 2);
  // 30 Hz and 60 Hz at 2 Hz a line give indices 15 and 30.
  EXPECT_EQ(GraphOf(sasw, SASW_DISPLAY_B).cursors[0].index, 15);
  EXPECT_EQ(GraphOf(sasw, SASW_DISPLAY_B).cursors[1].index, 30);
}

// Both windows are active, with A on a time trace and B on coherence. XMin[1] is set to 7 so that
// any write to the frequency limits would show.
TEST_F(DisplayWindows, ManualScaleStoresTheLimitsUnderTheActiveWindowsCategory) {
  const int scale = project::PanelHandle(project::kSlotMSCALEPNL);
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 2);
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kTimeTrace);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kCoherence);
  project::MeasDispInfoA->XMin[1] = 7.0;
  const double entered[4] = {-0.01, 0.2, -2.0, 2.0};
  const int numbers[4] = {MSCALEPNL_AXISRANGE_XMIN, MSCALEPNL_AXISRANGE_XMAX, MSCALEPNL_AXISRANGE_YMIN,
                          MSCALEPNL_AXISRANGE_YMAX};
  for (int i = 0; i < 4; ++i) zv::ui::SetCtrlVal(scale, numbers[i], entered[i]);
  zv::ui::DisplayPanel(scale);
  // Cancel hides the panel and stores nothing, so B's YMin[0] stays at its initial 0.
  ASSERT_EQ(zv::ui::PostUserClick(scale, MSCALEPNL_CANCEL), zv::ui::kOk);
  Run();
  EXPECT_FALSE(zv::ui::InspectPanel(scale)->visible);
  EXPECT_EQ(project::MeasDispInfoB->YMin[0], 0.0);

  project::MeasDispInfoA->AutoScaleY = 0;
  project::MeasDispInfoB->AutoScaleY = 0;
  zv::ui::DisplayPanel(scale);
  // With y autoscale off in both records, OK writes the entered y limits into slot 0 of both
  // records.
  ASSERT_EQ(zv::ui::PostUserClick(scale, MSCALEPNL_OK), zv::ui::kOk);
  Run();
  EXPECT_FALSE(zv::ui::InspectPanel(scale)->visible);
  for (project::MeasDispInfo* info : {project::MeasDispInfoA.get(), project::MeasDispInfoB.get()}) {
    EXPECT_EQ(info->YMin[0], -2.0);
    EXPECT_EQ(info->YMax[0], 2.0);
  }
  EXPECT_EQ(project::MeasDispInfoA->XMin[1], 7.0);  // the frequency limits stay
  // Window A redrew under its manual y limits.
  EXPECT_EQ(CtrlText(sasw, SASW_DISPA_YMIN), "-2");
}

TEST_F(DisplayWindows, TheScaleButtonOpensTheManualScalePanelOnlyWhenAnAxisIsManual) {
  const int scale = project::PanelHandle(project::kSlotMSCALEPNL);
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 0);
  zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kPowerSpectrum);
  project::MeasDispInfoA->Markers = 1;
  // With both axes on autoscale the button opens no panel. It rescales and clears A's markers.
  ASSERT_EQ(zv::ui::PostUserClick(sasw, SASW_AUTOSCALEBTN), zv::ui::kOk);
  Run();
  EXPECT_FALSE(zv::ui::InspectPanel(scale)->visible);
  EXPECT_EQ(project::MeasDispInfoA->Markers, 0);
  const double shownMax = project::MeasDispInfoA->XMax[1];

  zv::ui::SetCtrlVal(sasw, SASW_AUTOSCALE_X, 0);
  ASSERT_EQ(zv::ui::PostUserClick(sasw, SASW_AUTOSCALEBTN), zv::ui::kOk);
  Run();
  EXPECT_TRUE(zv::ui::InspectPanel(scale)->visible);
  EXPECT_EQ(project::MeasDispInfoA->AutoScaleX, 0);
  // The panel opens prefilled with the x maximum currently shown, both as a number and as "%g"
  // text.
  EXPECT_EQ(Number(scale, MSCALEPNL_AXISRANGE_XMAX), shownMax);
  EXPECT_EQ(CtrlText(scale, MSCALEPNL_XAXIS_MAX), project::Printf("%g", shownMax));
}

TEST_F(DisplayWindows, OpeningAProjectFromTheMenuAndFromTheCommandLineRedrawsBothPages) {
  zv::test::TempDir dir;
  const std::string path = (dir / "signals.zv").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, "File Save As");
  // Saves the current project to the temp file through the Save As callback, giving both open
  // paths a real file.
  zv::fileio::SaveAsRawDataCallback(meas, MEASPANEL_SAVEAS, zv::ui::kEventCommit, nullptr, 0, 0);
  auto clear = [&] {
    for (int panel : {sasw, meas})
      for (int graph :
           {PageControlsOf(PageOfPanel(panel)).a.graph, PageControlsOf(PageOfPanel(panel)).b.graph})
        zv::ui::DeleteGraphPlot(panel, graph, -1);
  };
  auto drawn = [&] {
    return Curve(GraphOf(sasw, SASW_DISPLAY_A)) && Curve(GraphOf(sasw, SASW_DISPLAY_B)) &&
           Curve(GraphOf(meas, MEASPANEL_DISPLAY_A)) && Curve(GraphOf(meas, MEASPANEL_DISPLAY_B));
  };
  // All four page graphs are emptied first, so drawn() can only pass if the open redrew them.
  clear();
  int menuBar = 0;
  zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), menuBar);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path);
  ASSERT_EQ(zv::ui::PostUserMenu(menuBar, MAINMENU_FILE_OPEN), zv::ui::kOk);
  Run();
  EXPECT_TRUE(drawn());

  clear();
  char program[] = "zelvora4p1";
  std::string file = path;
  // argv must hold writable char arrays and end with a null pointer, as main's argv does, so the
  // strings are copied into a char array and a std::string.
  char* argv[] = {program, file.data(), nullptr};
  EXPECT_EQ(HandleCommandLine(2, argv), CommandLineOutcome::GoOn);
  EXPECT_TRUE(drawn());
}

// The six graphs of the three panels with display windows, by panel and graph.
std::vector<std::pair<int, int>> AllGraphs() {
  std::vector<std::pair<int, int>> graphs;
  for (int page : {project::kMeasurementPage, project::kAnalysisPage, project::kWaveformPage})
    for (int graph : {PageControlsOf(page).a.graph, PageControlsOf(page).b.graph})
      graphs.emplace_back(PanelOfPage(page), graph);
  return graphs;
}
// Takes one handle list per graph, in the order given. Comparing two snapshots shows exactly which
// graphs were redrawn in between.
std::vector<std::vector<int>> Pictures(const std::vector<std::pair<int, int>>& graphs) {
  std::vector<std::vector<int>> pictures;
  for (auto [panel, graph] : graphs) pictures.push_back(Handles(panel, graph));
  return pictures;
}

TEST_F(DisplayWindows, TheWaveformPanelsWindowsRedrawOnThatPanelAndLeaveBothPagesAsTheyWere) {
  const int pulse = project::PanelHandle(project::kSlotPULSE);
  DoPlotting(project::kMeasurementPage);
  DoPlotting(project::kAnalysisPage);
  int menuBar = 0;
  zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), menuBar);
  ASSERT_EQ(zv::ui::PostUserMenu(menuBar, MAINMENU_WAVEFORM_PARAMETERS), zv::ui::kOk);
  Run();
  // The menu set the windows up for the current measurement and drew them.
  int channels = 0;
  zv::ui::GetNumListItems(pulse, PULSE_DISPBCHNL, channels);
  // Four channel entries come from the four-channel signal measurement set up by the fixture.
  EXPECT_EQ(channels, 4);
  ASSERT_NE(Curve(GraphOf(pulse, PULSE_DISPLAY_A)), nullptr);
  ASSERT_NE(Curve(GraphOf(pulse, PULSE_DISPLAY_B)), nullptr);
  const std::vector<std::pair<int, int>> pages = {{meas, MEASPANEL_DISPLAY_A},
                                                  {meas, MEASPANEL_DISPLAY_B},
                                                  {sasw, SASW_DISPLAY_A},
                                                  {sasw, SASW_DISPLAY_B}};
  const std::vector<std::vector<int>> pagesBefore = Pictures(pages);
  const int pairRecords = zv::lists::ListNumItems(project::DataBase->PMeasInfoList);

  struct Case {
    const char* what;
    int control;
    int index;
    int graph;
    int expected;  ///< the ring's value afterwards
  };
  // The cases run in order and build on each other. The Gabor case expects FreqRespPhase only
  // because the "type B" case just before it left that type drawn.
  const Case cases[] = {
      {"type A", PULSE_DISPATYPE, project::kPowerSpectrum, PULSE_DISPLAY_A, project::kPowerSpectrum},
      {"channel B", PULSE_DISPBCHNL, 2, PULSE_DISPLAY_B, 2},
      {"reference channel A", PULSE_DISPA_REFCHNL, 1, PULSE_DISPLAY_A, 1},
      {"reference channel B", PULSE_DISPB_REFCHNL, 1, PULSE_DISPLAY_B, 1},
      {"type B", PULSE_DISPBTYPE, project::kFreqRespPhase, PULSE_DISPLAY_B, project::kFreqRespPhase},
      {"channel A", PULSE_DISPACHNL, 3, PULSE_DISPLAY_A, 3},
      // Without a pair record the map cannot be drawn: the ring goes back.
      {"type B Gabor", PULSE_DISPBTYPE, project::kGaborSpectrum, PULSE_DISPLAY_B, project::kFreqRespPhase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> before = Handles(pulse, c.graph);
    ASSERT_EQ(zv::ui::PostUserIndex(pulse, c.control, c.index), zv::ui::kOk);
    Run();
    EXPECT_EQ(CtrlInt(pulse, c.control), c.expected);
    // New handles are required only for accepted selections. A refused choice may leave the graph
    // as it was.
    if (c.expected == c.index) {
      EXPECT_NE(Handles(pulse, c.graph), before);
    }
    // Every change on the waveform panel must leave the four page graphs with exactly their
    // earlier handles.
    EXPECT_EQ(Pictures(pages), pagesBefore);
  }
  // The panel draws what the measurement page would for the same selection: one curve of the
  // averaged spectra, no pair record made.
  EXPECT_EQ(zv::lists::ListNumItems(project::DataBase->PMeasInfoList), pairRecords);
  // The measurement page's B window is given the selection the waveform panel's B window ended on:
  // phase, channel 2, reference 1.
  zv::ui::SetCtrlVal(meas, MEASPANEL_DISPBTYPE, project::kFreqRespPhase);
  zv::ui::SetCtrlVal(meas, MEASPANEL_DISPBCHNL, 2);
  zv::ui::SetCtrlVal(meas, MEASPANEL_DISPB_REFCHNL, 1);
  DoPlotting(project::kMeasurementPage);
  const zv::ui::GraphModel& waveformB = GraphOf(pulse, PULSE_DISPLAY_B);
  ASSERT_EQ(Count(waveformB, zv::ui::PlotKind::Curve), 1);
  EXPECT_EQ(Curve(waveformB)->y, Curve(GraphOf(meas, MEASPANEL_DISPLAY_B))->y);
  EXPECT_EQ(waveformB.yAxis.name, "Freq Resp (Phase) (deg)");
}

TEST_F(DisplayWindows, TheOfferedRedrawCallbacksRedrawThePageOfTheirPanelOnCommitOnly) {
  zv::model::Pulse_WaveformMenuCallback(0, 0, nullptr, 0);  // sets the waveform panel's windows up
  DoPlotting(project::kMeasurementPage);
  DoPlotting(project::kAnalysisPage);
  using Callback = int (*)(int, int, int, void*, int, int);
  // Both callbacks take the standard control-callback arguments. Their own control argument is
  // passed as 0 here.
  const std::pair<const char*, Callback> callbacks[] = {{"DisplayBChnlCallback", &DisplayBChnlCallback},
                                                        {"RedrawGraphCallback", &RedrawGraphCallback}};
  const std::vector<std::pair<int, int>> graphs = AllGraphs();
  for (auto [name, callback] : callbacks) {
    for (int page : {project::kMeasurementPage, project::kAnalysisPage, project::kWaveformPage}) {
      SCOPED_TRACE(project::Printf("%s on page %d", name, page));
      const int panel = PanelOfPage(page);
      const std::vector<std::vector<int>> before = Pictures(graphs);
      // A left click is not a commit: it must return 0 and redraw nothing on any panel.
      EXPECT_EQ(callback(panel, 0, zv::ui::kEventLeftClick, nullptr, 0, 0), 0);
      EXPECT_EQ(Pictures(graphs), before);
      EXPECT_EQ(callback(panel, 0, zv::ui::kEventCommit, nullptr, 0, 0), 0);
      const std::vector<std::vector<int>> after = Pictures(graphs);
      for (std::size_t g = 0; g < graphs.size(); ++g) {
        EXPECT_FALSE(after[g].empty()) << g;
        // After a commit, a graph has new handles exactly when it lies on the callback's panel.
        // The graphs of the other pages keep theirs.
        EXPECT_EQ(after[g] != before[g], graphs[g].first == panel) << g;
      }
      // The redraw leaves window B's graph with refreshing switched back on.
      EXPECT_TRUE(GraphOf(panel, PageControlsOf(page).b.graph).refreshEnabled);
    }
  }
}

TEST_F(DisplayWindows, TheOfferedScaleCallbackOpensTheManualScalePanelOnCommit) {
  const int scale = project::PanelHandle(project::kSlotMSCALEPNL);
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 1);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, project::kImpulseResponse);
  project::MeasDispInfoB->XMax[0] = 0.25;
  EXPECT_EQ(AdjustScaleCallback(sasw, 0, zv::ui::kEventLeftClick, nullptr, 0, 0), 0);
  EXPECT_FALSE(zv::ui::InspectPanel(scale)->visible);
  // Only the commit opens the panel, prefilled from active window B's record.
  EXPECT_EQ(AdjustScaleCallback(sasw, 0, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_TRUE(zv::ui::InspectPanel(scale)->visible);
  EXPECT_EQ(Number(scale, MSCALEPNL_AXISRANGE_XMAX), 0.25);  // window B's time-axis limit
}

}  // namespace
}  // namespace zv::app
