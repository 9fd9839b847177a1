/*
 * Tests of the dispersion-curve page, driven by calling its control and menu callbacks directly
 * and by calling DispCurvPlot, then reading back the graph model, the two list controls, the rings
 * and the pair records. The DispersionProject fixture builds measurements, pairs, array curves and
 * a global curve; Pair(n) reads the n-th pair record in the order the test added it. The tests
 * cover drawing and colours per curve type, the colour cycle, moving pairs between the included
 * and excluded lists, restyling through the colour and marker rings, labels with brackets, the
 * cursor read-out, autoscaling, the axis dialog, empty lists and the menu.
 */
#include "analysis/panels/dispcurv_panel.h"

#include <cmath>

#include "analysis/panels/rep_curve_data.h"
#include "project/records/display_settings.h"
#include "analysis/rep/curve_view.h"
#include "project/resource/dispcurv.h"
#include "project/resource/dsp_mscale.h"
#include "project/resource/hmsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/resource/dispcurv.h"
#include "project/resource/dsp_mscale.h"
#include "project/resource/hmsetup.h"
#include "project/resource/mainmenu.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/model.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::analysis {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

class DispCurvPage : public zv::test::DispersionProject {
 protected:
  // Handles are looked up on each call, so they stay valid across fixture set-ups.
  int Page() const { return zv::project::PanelHandle(zv::project::kSlotDISPCURV); }
  int Dialog() const { return zv::project::PanelHandle(zv::project::kSlotDSP_MSCALE); }
  // Reads the graph control's model, so plots, axes and refresh state can be checked without
  // drawing anything.
  const ui::GraphModel& Graph() const { return ui::InspectCtrl(Page(), DISPCURV_GRAPH)->graph; }
  std::vector<std::string> Labels(int list) const {
    std::vector<std::string> out;
    for (const auto& [label, value] : zv::test::ListItems(Page(), list)) out.push_back(label);
    return out;
  }
  // Starts at -99 so a ring that GetCtrlVal did not fill cannot pass for a real value such as 0 or
  // 1.
  int Ring(int control) const {
    int v = -99;
    ui::GetCtrlVal(Page(), control, v);
    return v;
  }
  // Runs the control's callback at once with the given event, bypassing the event queue, and
  // returns the callback's own status (0 or -1 in these tests).
  int Call(int control, int event) { return ui::CallCtrlCallback(Page(), control, event); }
  void Select(int list, int index) { ui::SetCtrlIndex(Page(), list, index); }
  // Colours in the graph's plot order, so each expected list below is in drawing order as well.
  std::vector<int> PlotColors() const {
    std::vector<int> out;
    for (const ui::PlotModel& p : Graph().plots) out.push_back(p.color);
    return out;
  }

  /// Two included pairs with points and array curves, one excluded pair, a global curve.
  void TwoPairsAndCurves() {
    const int key = AddMeasurement("mA", {2.0, 4.0, 8.0});
    AddPair(key, 0, 1);
    AddPair(key, 1, 2, 10.0, 80.0);
    // The trailing 0 adds this pair as excluded; its label mA[1:3] is the only entry the excluded
    // list shows.
    AddPair(key, 0, 2, 5.0, 20.0, 0);
    AddGlobal();
    AddArray(key, 0, 1);
    AddArray(key, 1, 2);
    AddArray(key, 0, 2);  // its pair is excluded: never drawn
  }
};

// Gray is taken from index 12 of the colour table; the last included curve's ring index is 12 for
// types 3 and 4 and 1 otherwise.
TEST_F(DispCurvPage, EachCurveTypeDrawsItsCurvesInItsColours) {
  TwoPairsAndCurves();
  const int red = project::CurveColorTable[0], green = project::CurveColorTable[1],
            blue = project::CurveColorTable[2], gray = project::CurveColorTable[12];
  const struct {
    int type;
    std::vector<int> colors;
  } cases[] = {
      {0, {red, green}},
      {1, {blue}},
      {2, {red, green}},
      {3, {gray, gray, blue}},
      {4, {gray, gray, red, green}},
  };
  // The type ring is set first and its commit callback redraws, so each case sees only the plots
  // of its own type; both lists stay the same for every type.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ui::SetCtrlVal(Page(), DISPCURV_DISPCURVTYPE, c.type);
    EXPECT_EQ(Call(DISPCURV_DISPCURVTYPE, ui::kEventCommit), 0);
    EXPECT_EQ(PlotColors(), c.colors);
    for (const ui::PlotModel& p : Graph().plots) {
      EXPECT_EQ(p.style, ui::PlotStyle::Scatter);
      EXPECT_EQ(p.pointStyle, ui::PointStyle::SolidCircle);
    }
    EXPECT_EQ(Ring(DISPCURV_COLOR), c.type >= 3 ? 12 : 1) << "the last included curve's drawn colour";
    EXPECT_EQ(Labels(DISPCURV_LIST_INCLUDED), (std::vector<std::string>{"mA[1:2]", "mA[2:3]"}));
    EXPECT_EQ(Labels(DISPCURV_LIST_EXCLUDED), (std::vector<std::string>{"mA[1:3]"}));
  }
  EXPECT_TRUE(Graph().refreshEnabled);
  EXPECT_EQ(Graph().xAxis.name, "Wavelength (m)");
  EXPECT_EQ(Graph().yAxis.name, "Phase Velocity (m/s)");
}

// Twenty-six receivers give pairs 0-1 through 0-25. The colours run 0..19 and then restart at 1,
// not 0, so pair 21 takes 1 and pair 25 takes 5. The plot of colour 19 is drawn transparent.
TEST_F(DispCurvPage, TwentyFiveNewPairsTakeTheColourCycleInOneRedraw) {
  const int key = AddMeasurement("mA", std::vector<double>(26, 1.0));
  for (int b = 1; b <= 25; ++b) AddPair(key, 0, b, 5.0, 6.0);
  ASSERT_EQ(DispCurvPlot(1), 0);
  std::vector<int> colors;
  for (int p = 1; p <= 25; ++p) colors.push_back(Pair(p).Color);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  for (int i = 1; i <= 5; ++i) expected.push_back(i);
  EXPECT_EQ(colors, expected);
  ASSERT_EQ(Graph().plots.size(), 25u);
  EXPECT_EQ(Graph().plots[19].color, ui::kTransparent);
}

// Pair colours 18 and 19 reduce modulo 18 to 0 and 1, so their array curves use table entries 0
// and 1. The pair without points starts with -1, and the redraw gives it colour 0, so its array
// curve is drawn in entry 0 too.
TEST_F(DispCurvPage, ArrayCurvesTakeTheirPairsColourModuloEighteenAndAColourlessPairGetsOne) {
  const int key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
  AddPair(key, 0, 1).Color = 18;
  AddPair(key, 1, 2).Color = 19;
  project::PMeasInfo& pointless = AddPair(key, 2, 3, 1.0, 0.0);  // included, no points, no colour
  ASSERT_EQ(pointless.Color, -1);
  // Each array curve's Key is set to the measurement's key so it matches its pair.
  for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}}) AddArray(key, a, b).Key = key;
  ui::SetCtrlVal(Page(), DISPCURV_DISPCURVTYPE, 2);
  ASSERT_EQ(DispCurvPlot(1), 0);
  EXPECT_EQ(pointless.Color, 0) << "the next colour of the cycle";
  EXPECT_EQ(PlotColors(), (std::vector<int>{project::CurveColorTable[0], project::CurveColorTable[1],
                                            project::CurveColorTable[0]}));
  EXPECT_EQ(Labels(DISPCURV_LIST_INCLUDED).size(), 2u) << "a pair without points is not listed";
}

TEST_F(DispCurvPage, IncludeExcludeColourAndMarkerWorkOnTheSelectedLabel) {
  TwoPairsAndCurves();
  // The label reads mA, so 2 is the key that TwoPairsAndCurves got for mA; this fourth pair
  // repeats mA's 0-1 label.
  const int key = 2;
  AddPair(key, 0, 1).Included = 1;  // same label as the first pair: acts on the first
  ASSERT_EQ(DispCurvPlot(1), 0);
  EXPECT_EQ(Labels(DISPCURV_LIST_INCLUDED), (std::vector<std::string>{"mA[1:2]", "mA[2:3]", "mA[1:2]"}));

  // Index 2 is the fourth pair's row, yet the change lands on Pair(1), the first record carrying
  // the label, and Pair(4) keeps its colour.
  Select(DISPCURV_LIST_INCLUDED, 2);  // the duplicate: the first record of the label changes
  ui::SetCtrlVal(Page(), DISPCURV_COLOR, 7);
  EXPECT_EQ(Call(DISPCURV_COLOR, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(1).Color, 7);
  EXPECT_NE(Pair(4).Color, 7);
  ui::SetCtrlVal(Page(), DISPCURV_MARKER, 3);
  EXPECT_EQ(Call(DISPCURV_MARKER, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(1).Marker, 3);

  // A double-click on mA[2:3] excludes pair 2, and it joins the end of the excluded list after
  // mA[1:3].
  Select(DISPCURV_LIST_INCLUDED, 1);
  EXPECT_EQ(Call(DISPCURV_LIST_INCLUDED, ui::kEventLeftDoubleClick), 0);
  EXPECT_EQ(Pair(2).Included, 0);
  EXPECT_EQ(Labels(DISPCURV_LIST_EXCLUDED), (std::vector<std::string>{"mA[1:3]", "mA[2:3]"}));
  // A value change in the excluded list loads that pair's style into the rings, as the marker
  // check shows for pair 3.
  Select(DISPCURV_LIST_EXCLUDED, 0);
  EXPECT_EQ(Call(DISPCURV_LIST_EXCLUDED, ui::kEventValueChanged), 0);
  EXPECT_EQ(Ring(DISPCURV_MARKER), Pair(3).Marker);
  EXPECT_EQ(Call(DISPCURV_INCLUDE_BUTTON, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(3).Included, 1);
  EXPECT_EQ(Labels(DISPCURV_LIST_INCLUDED).back(), "mA[1:3]");
  // Moving pairs between the lists does not redraw: the three plots are still those of pairs 1, 2
  // and 4.
  EXPECT_EQ(Graph().plots.size(), 3u) << "no redraw until asked";
  EXPECT_EQ(Call(DISPCURV_REDRAW_DISPCURV, ui::kEventCommit), 0);
  EXPECT_EQ(Graph().plots.size(), 3u);  // pairs 1, 3 and 4 now

  // With both lists empty there is no selected label, so every list, button and ring callback
  // returns -1.
  ui::ClearListCtrl(Page(), DISPCURV_LIST_INCLUDED);
  ui::ClearListCtrl(Page(), DISPCURV_LIST_EXCLUDED);
  for (int control : {DISPCURV_INCLUDE_BUTTON, DISPCURV_EXCLUDE_BUTTON, DISPCURV_COLOR, DISPCURV_MARKER})
    EXPECT_EQ(Call(control, ui::kEventCommit), -1) << control;
  EXPECT_EQ(Call(DISPCURV_LIST_INCLUDED, ui::kEventValueChanged), -1);
  EXPECT_EQ(Call(DISPCURV_LIST_EXCLUDED, ui::kEventLeftClick), -1);
}

// The rings act on whichever pair was last clicked, even in the excluded list, until the next
// redraw moves them back to the last included curve.
TEST_F(DispCurvPage, TheColourAndMarkerRingsRestyleThePairTheyShowInEitherList) {
  TwoPairsAndCurves();
  ASSERT_EQ(DispCurvPlot(1), 0);
  // Exclude mA[1:2]; the included list then selects mA[2:3].
  Select(DISPCURV_LIST_INCLUDED, 0);
  ASSERT_EQ(Call(DISPCURV_LIST_INCLUDED, ui::kEventValueChanged), 0);
  ASSERT_EQ(Call(DISPCURV_EXCLUDE_BUTTON, ui::kEventCommit), 0);
  ASSERT_EQ(Labels(DISPCURV_LIST_EXCLUDED), (std::vector<std::string>{"mA[1:3]", "mA[1:2]"}));
  const int otherColor = Pair(2).Color;
  const int otherMarker = Pair(2).Marker;
  // Clicked in the excluded list, its style shows on the rings and the rings change it.
  Select(DISPCURV_LIST_EXCLUDED, 1);
  ASSERT_EQ(Call(DISPCURV_LIST_EXCLUDED, ui::kEventLeftClick), 0);
  EXPECT_EQ(Ring(DISPCURV_COLOR), Pair(1).Color);
  ui::SetCtrlVal(Page(), DISPCURV_COLOR, 9);
  EXPECT_EQ(Call(DISPCURV_COLOR, ui::kEventCommit), 0);
  ui::SetCtrlVal(Page(), DISPCURV_MARKER, 5);
  EXPECT_EQ(Call(DISPCURV_MARKER, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(1).Color, 9);
  EXPECT_EQ(Pair(1).Marker, 5);
  EXPECT_EQ(Pair(2).Color, otherColor) << "the included list's selection is left alone";
  EXPECT_EQ(Pair(2).Marker, otherMarker);
  // After a redraw the rings show the last included curve, and restyle it.
  ASSERT_EQ(DispCurvPlot(1), 0);
  ui::SetCtrlVal(Page(), DISPCURV_COLOR, 3);
  EXPECT_EQ(Call(DISPCURV_COLOR, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(2).Color, 3);
  EXPECT_EQ(Pair(1).Color, 9);
}

// Three included pairs with array curves and a global curve; the redraw leaves the third pair
// highlighted and shown on the rings.
TEST_F(DispCurvPage, AfterAMoveBetweenTheListsTheRingsShowAndRestyleTheHighlightedPair) {
  const int key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
  for (int c = 0; c < 3; ++c) {
    AddPair(key, c, c + 1);
    AddArray(key, c, c + 1);
  }
  AddGlobal();
  ASSERT_EQ(DispCurvPlot(1), 0);
  const auto ringsShow = [this](int pair) {
    EXPECT_EQ(Ring(DISPCURV_COLOR), Pair(pair).Color) << "pair " << pair;
    EXPECT_EQ(Ring(DISPCURV_MARKER), Pair(pair).Marker) << "pair " << pair;
  };
  // The last pair, which the redraw highlights, coloured 4 and excluded: the included list then
  // highlights the pair before it, and the rings show that one.
  ui::SetCtrlVal(Page(), DISPCURV_COLOR, 4);
  ASSERT_EQ(Call(DISPCURV_COLOR, ui::kEventCommit), 0);
  ASSERT_EQ(Pair(3).Color, 4);
  ASSERT_EQ(Call(DISPCURV_EXCLUDE_BUTTON, ui::kEventCommit), 0);
  ASSERT_EQ(Labels(DISPCURV_LIST_INCLUDED), (std::vector<std::string>{"mA[1:2]", "mA[2:3]"}));
  ringsShow(2);
  // Included again, the excluded list left empty: the rings show the pair the included list
  // highlights, still the second, and restyle it.
  ASSERT_EQ(Call(DISPCURV_INCLUDE_BUTTON, ui::kEventCommit), 0);
  ASSERT_EQ(Labels(DISPCURV_LIST_INCLUDED), (std::vector<std::string>{"mA[1:2]", "mA[2:3]", "mA[3:4]"}));
  int highlighted = -1;
  ui::GetCtrlIndex(Page(), DISPCURV_LIST_INCLUDED, highlighted);
  ASSERT_EQ(highlighted, 1);
  ringsShow(2);
  ui::SetCtrlVal(Page(), DISPCURV_COLOR, 6);
  ASSERT_EQ(Call(DISPCURV_COLOR, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(2).Color, 6);
  EXPECT_EQ(Pair(3).Color, 4);
}

// Each label is the ID followed by "[1:2]", so the lookup must split at the last bracketed suffix,
// not at the first "[" or "]". Each ID goes through a full round trip: excluded, restyled from the
// excluded list, then included again.
TEST_F(DispCurvPage, AMeasurementIdWithBracketsIsExcludedIncludedAndRestyled) {
  const std::vector<std::string> ids = {"a[b", "x[1:2]", "]c[", "m[[2:3]]"};
  for (const std::string& id : ids) AddPair(AddMeasurement(id, {2.0, 4.0}), 0, 1);
  ASSERT_EQ(DispCurvPlot(1), 0);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string label = ids[k] + "[1:2]";
    SCOPED_TRACE(label);
    zv::project::PMeasInfo& pair = Pair(static_cast<int>(k) + 1);
    int index = -1;
    ASSERT_EQ(ui::GetIndexFromLabel(Page(), DISPCURV_LIST_INCLUDED, index, label), ui::kOk);
    Select(DISPCURV_LIST_INCLUDED, index);
    EXPECT_EQ(Call(DISPCURV_LIST_INCLUDED, ui::kEventLeftDoubleClick), 0);
    EXPECT_EQ(pair.Included, 0);
    ASSERT_EQ(ui::GetIndexFromLabel(Page(), DISPCURV_LIST_EXCLUDED, index, label), ui::kOk);
    Select(DISPCURV_LIST_EXCLUDED, index);
    ASSERT_EQ(Call(DISPCURV_LIST_EXCLUDED, ui::kEventLeftClick), 0);
    ui::SetCtrlVal(Page(), DISPCURV_MARKER, 7);
    EXPECT_EQ(Call(DISPCURV_MARKER, ui::kEventCommit), 0);
    EXPECT_EQ(pair.Marker, 7);
    EXPECT_EQ(Call(DISPCURV_INCLUDE_BUTTON, ui::kEventCommit), 0);
    EXPECT_EQ(pair.Included, 1);
    EXPECT_EQ(ui::GetIndexFromLabel(Page(), DISPCURV_LIST_INCLUDED, index, label), ui::kOk);
  }
}

// The confirm is answered 1 and the prompt returns "a[b", so the rename goes ahead and the list
// shows the new ID before the exclude.
TEST_F(DispCurvPage, AMeasurementRenamedWithBracketsIsListedUnderItsNewIdAndExcludedByIt) {
  AddPair(AddMeasurement("m1", {2.0, 4.0}), 0, 1);
  ASSERT_EQ(DispCurvPlot(1), 0);
  const int hmsetup = zv::project::PanelHandle(zv::project::kSlotHMSETUP);
  ui::SetCtrlVal(hmsetup, HMSETUP_PROJID, "ProjID");
  ui::SetCtrlVal(hmsetup, HMSETUP_MEASID, "m1");
  popups.ExpectConfirm(1, "rename the measurement ID of [m1]").ExpectPrompt("a[b", "new measurement ID");
  ASSERT_EQ(ui::CallCtrlCallback(hmsetup, HMSETUP_MEASUPDATE, ui::kEventCommit), 0);
  ASSERT_EQ(Labels(DISPCURV_LIST_INCLUDED), std::vector<std::string>{"a[b[1:2]"});
  Select(DISPCURV_LIST_INCLUDED, 0);
  EXPECT_EQ(Call(DISPCURV_EXCLUDE_BUTTON, ui::kEventCommit), 0);
  EXPECT_EQ(Pair(1).Included, 0);
  EXPECT_EQ(Labels(DISPCURV_LIST_EXCLUDED), std::vector<std::string>{"a[b[1:2]"});
}

// At x = 1.0 the x value keeps two decimals and y = 0.5 keeps four. At x = 0.001, both values
// switch to exponent form with four decimals, including the zero y.
TEST_F(DispCurvPage, TheCursorReadOutFormatsByMagnitude) {
  TwoPairsAndCurves();
  ASSERT_EQ(DispCurvPlot(1), 0);
  const struct {
    double x, y;
    const char* text;
  } cases[] = {{1.0, 0.5, "(1.00,0.5000)"}, {0.001, 0.0, "(1.0000e-03,0.0000e+00)"}};
  for (const auto& c : cases) {
    ui::SetGraphCursor(Page(), DISPCURV_GRAPH, 1, c.x, c.y);
    EXPECT_EQ(Call(DISPCURV_GRAPH, ui::kEventCommit), 0);
    std::string text;
    ui::GetCtrlVal(Page(), DISPCURV_COORD, text);
    EXPECT_EQ(text, c.text);
  }
}

// Entry 0 is 0 and entry 1 is NaN. A log axis cannot start at 0, so the x minimum is the smallest
// wavelength from entry 2 on. The plot drops only the NaN point, giving one point fewer than the
// array. The velocity axis starts at 0 and reaches at least 1.2 times the site's velocity at 10
// Hz.
TEST_F(DispCurvPage, AutoscaleStartsALinearAxisAtZeroAndALogAxisWithAZeroAtTheSecondSmallestValue) {
  const int key = AddMeasurement("mA", {2.0, 4.0});
  project::PMeasInfo& pair = AddPair(key, 0, 1, 5.0, 10.0);
  pair.DispWavelength[0] = 0.0;
  pair.DispWavelength[1] = std::nan("");  // neither drawn nor scaled
  ASSERT_EQ(DispCurvPlot(1), 0);
  // Searching only from entry 2 skips the zero and the NaN, so `smallest` is the second smallest
  // value the page should pick.
  double smallest = 1e9, second = 1e9;
  for (std::size_t j = 2; j < pair.DispWavelength.size(); ++j)
    smallest = std::min(smallest, pair.DispWavelength[j]);
  second = smallest;
  EXPECT_EQ(Graph().xAxis.map, ui::MapMode::Log);
  EXPECT_EQ(Graph().xAxis.scaling, ui::ScaleMode::Manual);
  EXPECT_EQ(Graph().xAxis.min, second);
  EXPECT_EQ(project::DispCurvDisplay->XMin[project::kAxisWavelength], second);
  EXPECT_EQ(Graph().yAxis.scaling, ui::ScaleMode::Manual);
  EXPECT_EQ(Graph().yAxis.min, 0.0);
  EXPECT_GE(Graph().yAxis.max, 1.2 * zv::test::SiteVelocity(10.0));
  EXPECT_EQ(Graph().plots[0].x.size(), pair.DispWavelength.size() - 1);
}

// Limits are stored for each y quantity. The velocity range 100..500 is set first. Frequency is
// then given 1..90. Switching back to velocity while the "new" fields still hold 1..90 leaves the
// frequency maximum at 90, and the dialog's current-maximum field shows "90".
TEST_F(DispCurvPage, TheAxisDialogKeepsLimitsPerQuantityAndCancelChangesNothing) {
  TwoPairsAndCurves();
  ui::CallMenuCallback(ui::InspectPanel(zv::project::PanelHandle(zv::project::kSlotPANEL))->menuBar,
                       MAINMENU_DISPERSION_AXISATTRIB);
  EXPECT_EQ(ui::GetActivePanel(), Dialog());
  // Manual velocity limits on y.
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YAUTOSCALE, 0);
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMIN_NEW, 100.0);
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMAX_NEW, 500.0);
  EXPECT_EQ(ui::CallCtrlCallback(Dialog(), DSP_MSCALE_OK, ui::kEventCommit), 0);
  EXPECT_EQ(Graph().yAxis.scaling, ui::ScaleMode::Manual);
  EXPECT_EQ(Graph().yAxis.min, 100.0);
  EXPECT_EQ(Graph().yAxis.max, 500.0);
  // Frequency on y with its own limits, then back to velocity: 100..500 again.
  ShowDispAxisDialog();
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_YDISPLAY_TYPE, 1);
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMIN_NEW, 1.0);
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMAX_NEW, 90.0);
  ui::CallCtrlCallback(Dialog(), DSP_MSCALE_OK, ui::kEventCommit);
  EXPECT_EQ(Graph().yAxis.name, "Frequency (Hz)");
  EXPECT_EQ(Graph().yAxis.max, 90.0);
  ShowDispAxisDialog();
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_YDISPLAY_TYPE, 0);
  ui::CallCtrlCallback(Dialog(), DSP_MSCALE_OK, ui::kEventCommit);  // "new" fields still 1..90
  EXPECT_EQ(project::DispCurvDisplay->YMax[project::kAxisFrequency], 90.0);
  ShowDispAxisDialog();
  std::string current;
  ui::GetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMAX, current);
  EXPECT_EQ(current, "90");
  // Cancel: nothing changes.
  const project::DispAxisSettings before = *project::DispCurvDisplay;
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_YMAX_NEW, 7.0);
  ui::SetCtrlVal(Dialog(), DSP_MSCALE_DSP_XLINEARLOG, 0);
  EXPECT_EQ(ui::CallCtrlCallback(Dialog(), DSP_MSCALE_CANCEL, ui::kEventCommit), 0);
  EXPECT_EQ(project::DispCurvDisplay->YMax, before.YMax);
  // XLinLog stays 1 although the dialog's linear/log switch was set to 0 before the cancel.
  EXPECT_EQ(project::DispCurvDisplay->XLinLog, 1);
  int visible = 1;
  ui::GetPanelAttribute(Dialog(), ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
}

// The settings ask for a log wavelength axis from 0 and a velocity range of 300..200, which the
// graph cannot show. Both axes fall back to autoscale, while the stored limits stay as they were.
TEST_F(DispCurvPage, ManualLimitsTheGraphCannotShowLeaveTheAxisAutoscaledAndAreKept) {
  TwoPairsAndCurves();
  project::DispCurvDisplay->XAutoScale = 0;  // logarithmic wavelength axis from 0: cannot be shown
  project::DispCurvDisplay->XMin[project::kAxisWavelength] = 0.0;
  project::DispCurvDisplay->XMax[project::kAxisWavelength] = 50.0;
  project::DispCurvDisplay->YAutoScale = 0;  // min >= max
  project::DispCurvDisplay->YMin[project::kAxisPhaseVelocity] = 300.0;
  project::DispCurvDisplay->YMax[project::kAxisPhaseVelocity] = 200.0;
  ASSERT_EQ(DispCurvPlot(1), 0);
  EXPECT_EQ(Graph().xAxis.scaling, ui::ScaleMode::AutoScale);
  EXPECT_EQ(Graph().yAxis.scaling, ui::ScaleMode::AutoScale);
  EXPECT_EQ(project::DispCurvDisplay->XMin[project::kAxisWavelength], 0.0);
  EXPECT_EQ(project::DispCurvDisplay->YMin[project::kAxisPhaseVelocity], 300.0);
}

// With pairs present but none included, DispCurvPlot returns -1 and leaves the graph and lists as
// drawn. Only when the pair list and the global list are both freed does it return 0 and clear the
// page.
TEST_F(DispCurvPage, AnEmptyPairListClearsThePageAndNoIncludedPointLeavesIt) {
  TwoPairsAndCurves();
  ASSERT_EQ(DispCurvPlot(1), 0);
  for (int p = 1; p <= 3; ++p) Pair(p).Included = 0;
  EXPECT_EQ(DispCurvPlot(1), -1);
  EXPECT_EQ(Graph().plots.size(), 2u) << "left as it was";
  EXPECT_EQ(Labels(DISPCURV_LIST_INCLUDED).size(), 2u);
  EXPECT_TRUE(Graph().refreshEnabled);

  zv::project::FreePMeasInfoList();
  zv::project::FreeDispList(Db().GDispList.get());
  EXPECT_EQ(DispCurvPlot(1), 0);
  EXPECT_TRUE(Graph().plots.empty());
  EXPECT_TRUE(Labels(DISPCURV_LIST_INCLUDED).empty());
  EXPECT_TRUE(Labels(DISPCURV_LIST_EXCLUDED).empty());
}

// The menu item moves the main panel to tab 2 and adds the page's name to the analysis panel's
// title. The analysis panel stays visible.
TEST_F(DispCurvPage, TheDispersionMenuShowsThePageAndTitlesIt) {
  TwoPairsAndCurves();
  const int bar = ui::InspectPanel(zv::project::PanelHandle(zv::project::kSlotPANEL))->menuBar;
  ui::CallMenuCallback(bar, MAINMENU_DISPERSION_DISPCURV_MODE);
  int visible = 0;
  ui::GetPanelAttribute(Page(), ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  ui::GetActiveTabPage(zv::project::PanelHandle(zv::project::kSlotPANEL), PANEL_KiroqPANEL, visible);
  EXPECT_EQ(visible, 2);
  ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotSASW), ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1) << "the analysis page keeps its tab";
  std::string title;
  ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotSASW), ui::Attr::Title, title);
  EXPECT_EQ(title, "Roravav 4.1 - ProjID [Dispersion Curve]");
  EXPECT_EQ(Graph().plots.size(), 2u);
  // Index -1 deletes all plots, so the two plots after the redraw item must come from a fresh
  // draw.
  ui::DeleteGraphPlot(Page(), DISPCURV_GRAPH, -1);
  ui::CallMenuCallback(bar, MAINMENU_DISPERSION_REDRAW);
  EXPECT_EQ(Graph().plots.size(), 2u);
}

}  // namespace
}  // namespace zv::analysis
