/*
 * Exercises the graph control on the fixture's panel through the public plotting calls: plot
 * handles and deletion, argument checks, cursors that attach to or snap onto plot points, axis
 * scaling, and change reports while refresh is suspended. Curve adds a line plot through PlotXY,
 * and Plots reads the control's stored PlotModel list through InspectCtrl, so each test compares
 * returned handles and codes with the model in drawing order. Cursor tests use cursors 1 and 2 of
 * MAIN_GRAPH.
 */
#include "platform/ui/changes.h"
#include "tests/platform/ui/ui_fixture.h"

#include <set>

namespace zv::ui::testing {
namespace {

using GraphTest = UiTest;

// Returns the live plot list by reference, so each call sees every earlier plot call; index i is
// the i-th plot still present, in drawing order.
const std::vector<PlotModel>& Plots(int panel) {
  return InspectCtrl(panel, MAIN_GRAPH)->graph.plots;
}

// The point count comes from x.size(), so y must hold at least as many values; every style
// argument is fixed, and only the colour varies. Returns what PlotXY returns, which is a handle on
// success.
int Curve(int panel, const std::vector<double>& x, const std::vector<double>& y, int color = kColorBlue) {
  return PlotXY(panel, MAIN_GRAPH, x.data(), y.data(), static_cast<int>(x.size()), PlotStyle::ThinLine,
                PointStyle::NoPoint, LineStyle::Solid, 1, color);
}

// The five plots land at indexes 0 to 4 in call order, so [1] is the rectangle b and [2] the
// intensity plot c.
TEST_F(GraphTest, PlotsGetDistinctHandlesAndMinusOneDeletesThemAll) {
  const int a = Curve(panel, {0, 1, 2}, {5, 6, 7});
  const int b = PlotRectangle(panel, MAIN_GRAPH, 10.0, 180.0, 20.0, -180.0, kColorCyan, kColorCyan);
  const double z[6] = {0, 1, 2, 3, 4, 5};
  const ColorMapEntry map[2] = {{100.0, kColorRed}, {0.0, kColorBlack}};
  // z holds 3 * 2 = 6 values, matching the two size arguments.
  const int c = PlotIntensity(panel, MAIN_GRAPH, z, 3, 2, map, 2, kColorYellow, true, true);
  const int d = PlotPoint(panel, MAIN_GRAPH, 1.0, 1.0, PointStyle::SolidCircle, kColorGreen);
  const int e = PlotText(panel, MAIN_GRAPH, 0.0, 0.0, "label", kColorBlack);
  for (int h : {a, b, c, d, e}) EXPECT_GT(h, 0);
  EXPECT_EQ(std::set<int>({a, b, c, d, e}).size(), 5u);
  ASSERT_EQ(Plots(panel).size(), 5u);
  EXPECT_EQ(Plots(panel)[2].colorMap.front().value, 0.0) << "colour map kept in ascending order";
  EXPECT_EQ(Plots(panel)[1].fillColor, kColorCyan);

  ASSERT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, b), kOk);
  EXPECT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, b), kErrBadPlot) << "a handle is never valid again";
  ASSERT_EQ(Plots(panel).size(), 4u);
  EXPECT_EQ(Plots(panel)[1].handle, c) << "drawing order kept";
  // Handle -1 means every plot on the graph.
  ASSERT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, -1), kOk);
  EXPECT_TRUE(Plots(panel).empty());
  // Even after every plot is deleted, the next handle is larger than e, the last one issued.
  EXPECT_GT(Curve(panel, {0}, {0}), e) << "handles are not reused";
}

TEST_F(GraphTest, PlotArgumentsAreChecked) {
  const double v[2] = {1, 2};
  const ColorMapEntry map[1] = {{0.0, kColorBlack}};
  EXPECT_EQ(
      PlotXY(panel, MAIN_GRAPH, v, v, 0, PlotStyle::ThinLine, PointStyle::NoPoint, LineStyle::Solid, 1, 0),
      kErrBadArgument);
  EXPECT_EQ(PlotXY(panel, MAIN_GRAPH, nullptr, v, 2, PlotStyle::ThinLine, PointStyle::NoPoint,
                   LineStyle::Solid, 1, 0),
            kErrBadArgument);
  EXPECT_EQ(
      PlotY(panel, MAIN_GRAPH, v, 2, PlotStyle::Scatter, static_cast<PointStyle>(25), LineStyle::Solid, 1, 0),
      kErrBadArgument);
  EXPECT_EQ(PlotIntensity(panel, MAIN_GRAPH, v, 2, 1, map, 0, 0, false, false), kErrBadArgument);
  EXPECT_EQ(PlotLine(panel, MAIN_GRAPH, 0, 0, 1, 1, -5), kErrBadArgument);
  EXPECT_EQ(PlotY(panel, MAIN_BUTTON, v, 2, PlotStyle::Scatter, PointStyle::Cross, LineStyle::Solid, 1, 0),
            kErrWrongKind);
  EXPECT_TRUE(Plots(panel).empty());
}

TEST_F(GraphTest, ACursorAttachesToAPlotPointAndLetsGoWhenThePlotIsDeleted) {
  const int h = Curve(panel, {0, 1, 2, 3}, {10, 11, 12, 13});
  // Cursor 2 attaches to point 3 of h and takes that point's coordinates, (3, 13).
  ASSERT_EQ(SetGraphCursorIndex(panel, MAIN_GRAPH, 2, h, 3), kOk);
  double x = 0, y = 0;
  EXPECT_EQ(GetGraphCursor(panel, MAIN_GRAPH, 2, x, y), kOk);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(y, 13.0);
  int plot = 0, index = 0;
  EXPECT_EQ(GetGraphCursorIndex(panel, MAIN_GRAPH, 2, plot, index), kOk);
  EXPECT_EQ(plot, h);
  EXPECT_EQ(index, 3);
  // Index 4 equals the point count and is refused; cursor 3 fails with kErrBadCursor, and h + 100
  // is not a live handle.
  EXPECT_EQ(SetGraphCursorIndex(panel, MAIN_GRAPH, 2, h, 4), kErrIndexRange);
  EXPECT_EQ(SetGraphCursorIndex(panel, MAIN_GRAPH, 3, h, 0), kErrBadCursor);
  EXPECT_EQ(SetGraphCursorIndex(panel, MAIN_GRAPH, 1, h + 100, 0), kErrBadPlot);

  // Deleting the plot detaches the cursor. GetGraphCursorIndex then fails with kErrNotAttached and
  // leaves its out-parameters alone (plot stays -7), while the cursor keeps its last coordinates.
  ASSERT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, -1), kOk);
  plot = -7;
  EXPECT_EQ(GetGraphCursorIndex(panel, MAIN_GRAPH, 2, plot, index), kErrNotAttached);
  EXPECT_EQ(plot, -7);
  EXPECT_EQ(GetGraphCursor(panel, MAIN_GRAPH, 2, x, y), kOk);
  EXPECT_EQ(x, 3.0) << "the cursor stays where it was";
}

TEST_F(GraphTest, ASnappingCursorJumpsToTheNearestCurvePointAndAFreeOneStaysPut) {
  Curve(panel, {0, 10, 20}, {0, 0, 0});
  const int upper = Curve(panel, {0, 10, 20}, {100, 100, 100});
  // Cursor 1 snaps. Of the points at x = 10, the one at y = 100 is 20 away from the request (12,
  // 80) in y, against 80 for y = 0, so the cursor attaches to upper at index 1.
  ASSERT_EQ(SetCursorAttribute(panel, MAIN_GRAPH, 1, CursorAttr::Mode, CursorMode::SnapToPoint), kOk);
  ASSERT_EQ(SetGraphCursor(panel, MAIN_GRAPH, 1, 12.0, 80.0), kOk);
  double x = 0, y = 0;
  ASSERT_EQ(GetGraphCursor(panel, MAIN_GRAPH, 1, x, y), kOk);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 100.0);
  int plot = 0, index = 0;
  ASSERT_EQ(GetGraphCursorIndex(panel, MAIN_GRAPH, 1, plot, index), kOk);
  EXPECT_EQ(plot, upper);
  EXPECT_EQ(index, 1);
  // Cursor 2 keeps its default mode: it stays at x = 12 and attaches to nothing.
  ASSERT_EQ(SetGraphCursor(panel, MAIN_GRAPH, 2, 12.0, 80.0), kOk);
  ASSERT_EQ(GetGraphCursor(panel, MAIN_GRAPH, 2, x, y), kOk);
  EXPECT_EQ(x, 12.0);
  EXPECT_EQ(GetGraphCursorIndex(panel, MAIN_GRAPH, 2, plot, index), kErrNotAttached);
}

TEST_F(GraphTest, AUserCursorDragMakesThatCursorActiveBeforeTheCommit) {
  Curve(panel, {0, 1, 2}, {0, 1, 2});
  int active = 0;
  // Cursor 1 is the active one before any drag.
  ASSERT_EQ(GetActiveGraphCursor(panel, MAIN_GRAPH, active), kOk);
  ASSERT_EQ(active, 1);
  ASSERT_EQ(SetCursorAttribute(panel, MAIN_GRAPH, 2, CursorAttr::Mode, CursorMode::SnapToPoint), kOk);
  // The simulated drag of cursor 2 is queued and delivered by ProcessSystemEvents. Afterwards the
  // callback log holds three calls ending in a commit, cursor 2 is active, and it has snapped from
  // (1.9, 1.7) to the point at x = 2.
  ASSERT_EQ(PostUserCursorMove(panel, MAIN_GRAPH, 2, 1.9, 1.7), kOk);
  ProcessSystemEvents();
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls().back().event, kEventCommit);
  EXPECT_EQ(GetActiveGraphCursor(panel, MAIN_GRAPH, active), kOk);
  EXPECT_EQ(active, 2);
  double x = 0, y = 0;
  EXPECT_EQ(GetGraphCursor(panel, MAIN_GRAPH, 2, x, y), kOk);
  EXPECT_EQ(x, 2.0);
  // With zero cursors there is no active cursor, and the count cannot then be raised to 3.
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_GRAPH, Attr::NumCursors, 0), kOk);
  EXPECT_EQ(GetActiveGraphCursor(panel, MAIN_GRAPH, active), kErrBadCursor);
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_GRAPH, Attr::NumCursors, 3), kErrBadArgument);
}

TEST_F(GraphTest, AxesScaleManuallyWithinCheckedLimitsOrAutomaticallyFromTheData) {
  Curve(panel, {1, 5, 100}, {-2, 4, 3});
  ScaleMode mode = ScaleMode::Manual;
  double lo = 0, hi = 0;
  // In autoscale mode, X spans the data's smallest and largest x, 1 and 100.
  ASSERT_EQ(GetAxisScalingMode(panel, MAIN_GRAPH, Axis::X, mode, lo, hi), kOk);
  EXPECT_EQ(mode, ScaleMode::AutoScale);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 100.0);
  // Equal limits are refused for a manual range.
  EXPECT_EQ(SetAxisScalingMode(panel, MAIN_GRAPH, Axis::Y, ScaleMode::Manual, 5.0, 5.0), kErrBadArgument);
  ASSERT_EQ(SetAxisScalingMode(panel, MAIN_GRAPH, Axis::Y, ScaleMode::Manual, -180.0, 180.0), kOk);
  ASSERT_EQ(GetAxisScalingMode(panel, MAIN_GRAPH, Axis::Y, mode, lo, hi), kOk);
  EXPECT_EQ(mode, ScaleMode::Manual);
  EXPECT_EQ(lo, -180.0);
  // Once X maps logarithmically, a manual lower limit of 0 is refused and 0.5 is accepted.
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_GRAPH, Attr::XMapMode, MapMode::Log), kOk);
  EXPECT_EQ(SetAxisScalingMode(panel, MAIN_GRAPH, Axis::X, ScaleMode::Manual, 0.0, 10.0), kErrBadArgument);
  ASSERT_EQ(SetAxisScalingMode(panel, MAIN_GRAPH, Axis::X, ScaleMode::Manual, 0.5, 200.0), kOk);
  // With no plots left, Y has no data to scale from and falls back to 0..10.
  ASSERT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, -1), kOk);
  ASSERT_EQ(SetAxisScalingMode(panel, MAIN_GRAPH, Axis::Y, ScaleMode::AutoScale, 0, 0), kOk);
  ASSERT_EQ(GetAxisScalingMode(panel, MAIN_GRAPH, Axis::Y, mode, lo, hi), kOk);
  EXPECT_EQ(lo, 0.0) << "an empty graph autoscales to 0..10";
  EXPECT_EQ(hi, 10.0);
}

// Observer that keeps every Change it is handed, in order, while it is registered with
// AddChangeObserver.
struct Recorder : ChangeObserver {
  std::vector<Change> heard;
  void OnChange(const Change& change) override { heard.push_back(change); }
};

TEST_F(GraphTest, WhileRefreshIsSuspendedGraphChangesAreReportedOnceOnResume) {
  // Empties the queue first so that only this test's changes are counted.
  DrainChanges();
  Recorder recorder;
  AddChangeObserver(&recorder);
  const Change graphChange{ChangeKind::GraphContent, panel, MAIN_GRAPH, 0};
  // With RefreshGraph at 0, the deletion and the two new curves reach no observer; setting it back
  // to 1 reports a single GraphContent change.
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_GRAPH, Attr::RefreshGraph, 0), kOk);
  ASSERT_EQ(DeleteGraphPlot(panel, MAIN_GRAPH, -1), kOk);
  Curve(panel, {0, 1}, {0, 1});
  Curve(panel, {0, 1}, {1, 0});
  EXPECT_TRUE(recorder.heard.empty());
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_GRAPH, Attr::RefreshGraph, 1), kOk);
  EXPECT_EQ(recorder.heard, std::vector<Change>{graphChange});
  // With refresh back on, the curve is reported at once, so two changes are heard, but the drained
  // queue still holds only one graphChange.
  Curve(panel, {0, 1}, {2, 2});
  EXPECT_EQ(recorder.heard.size(), 2u);
  EXPECT_EQ(DrainChanges(), std::vector<Change>{graphChange}) << "pending changes are coalesced";
  EXPECT_TRUE(DrainChanges().empty());
  RemoveChangeObserver(&recorder);
}

}  // namespace
}  // namespace zv::ui::testing
