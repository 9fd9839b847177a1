// Bad arguments to every family of runtime calls: each returns a negative status, records no
// change, queues nothing and leaves its outputs alone (the sanitizer build runs these too).

#include "platform/ui/changes.h"
#include "tests/platform/ui/ui_fixture.h"

#include <functional>
#include <limits>

namespace zv::ui::testing {
namespace {

using BadInputTest = UiTest;

// A panel handle and a control id that the cases below expect no panel or control to have.
constexpr int kNoPanel = 4242;
constexpr int kNoControl = 99;

TEST_F(BadInputTest, EveryCallWithAnUnknownHandleControlKindOrIndexFailsAndChangesNothing) {
  const int p = panel;
  int bar = 0;
  // The menu cases need a real bar; without one they would fail for the wrong reason.
  ASSERT_EQ(GetPanelMenuBar(p, bar), kOk);
  const double xy[3] = {1, 2, 3};
  // Sentinel outputs shared by every case that has an output parameter; the checks after the loop
  // show whether any failing call wrote to them.
  int i = 12345;
  double d = 1.25;
  std::string s = "untouched";
  ScaleMode mode = ScaleMode::Manual;
  struct Case {
    const char* name;
    // std::function lets each case be a lambda that captures the outputs and handles by reference.
    std::function<int()> call;
  };
  const std::vector<Case> cases = {
      {"SetCtrlVal unknown panel", [&] { return SetCtrlVal(kNoPanel, MAIN_NUM, 1); }},
      {"SetCtrlVal unknown control", [&] { return SetCtrlVal(p, kNoControl, 1); }},
      {"SetCtrlVal null text", [&] { return SetCtrlVal(p, MAIN_STR, static_cast<const char*>(nullptr)); }},
      {"GetCtrlVal unknown control", [&] { return GetCtrlVal(p, kNoControl, i); }},
      {"GetCtrlVal table", [&] { return GetCtrlVal(p, MAIN_TABLE, s); }},
      {"GetCtrlVal tab control", [&] { return GetCtrlVal(p, MAIN_TAB, i); }},
      {"ResetTextBox unknown panel", [&] { return ResetTextBox(kNoPanel, MAIN_BOX, "x"); }},
      {"SetCtrlAttribute unknown control", [&] { return SetCtrlAttribute(p, kNoControl, Attr::Visible, 0); }},
      {"SetCtrlAttribute graph attribute on a ring",
       [&] { return SetCtrlAttribute(p, MAIN_RING, Attr::NumCursors, 1); }},
      {"SetCtrlAttribute bad map mode", [&] { return SetCtrlAttribute(p, MAIN_GRAPH, Attr::XMapMode, 7); }},
      {"SetCtrlAttribute zero axis gain",
       [&] { return SetCtrlAttribute(p, MAIN_GRAPH, Attr::YAxisGain, 0.0); }},
      {"GetCtrlAttribute unknown panel",
       [&] { return GetCtrlAttribute(kNoPanel, MAIN_NUM, Attr::Visible, i); }},
      {"SetPanelAttribute unknown panel", [&] { return SetPanelAttribute(kNoPanel, Attr::Title, "t"); }},
      {"GetPanelAttribute unknown panel", [&] { return GetPanelAttribute(kNoPanel, Attr::Title, s); }},
      {"DisplayPanel unknown", [&] { return DisplayPanel(kNoPanel); }},
      {"HidePanel unknown", [&] { return HidePanel(0); }},
      {"SetActivePanel unknown", [&] { return SetActivePanel(-3); }},
      {"SetActiveCtrl unknown control", [&] { return SetActiveCtrl(p, kNoControl); }},
      {"DiscardPanel unknown", [&] { return DiscardPanel(kNoPanel); }},
      {"SetActiveTabPage negative", [&] { return SetActiveTabPage(p, MAIN_TAB, -1); }},
      {"GetActiveTabPage not a tab", [&] { return GetActiveTabPage(p, MAIN_NUM, i); }},
      {"GetNumTabPages unknown panel", [&] { return GetNumTabPages(kNoPanel, MAIN_TAB, i); }},
      {"InsertListItem on a numeric", [&] { return InsertListItem(p, MAIN_NUM, -1, "x", 1); }},
      {"InsertListItem far index", [&] { return InsertListItem(p, MAIN_RING, 1000000, "x", 1); }},
      {"ClearListCtrl on a table", [&] { return ClearListCtrl(p, MAIN_TABLE); }},
      {"GetNumListItems unknown panel", [&] { return GetNumListItems(kNoPanel, MAIN_RING, i); }},
      {"GetValueFromIndex past end", [&] { return GetValueFromIndex(p, MAIN_RING, 3, i); }},
      {"GetValueFromIndex wrong type", [&] { return GetValueFromIndex(p, MAIN_RING, 0, s); }},
      {"GetLabelFromIndex negative", [&] { return GetLabelFromIndex(p, MAIN_RING, -1, s); }},
      {"SetTableCellVal row 0", [&] { return SetTableCellVal(p, MAIN_TABLE, MakePoint(1, 0), 1.0); }},
      {"GetTableCellVal on a ring", [&] { return GetTableCellVal(p, MAIN_RING, MakePoint(1, 1), d); }},
      {"InsertTableRows absurd count", [&] { return InsertTableRows(p, MAIN_TABLE, -1, 2000000000); }},
      {"SetTableRowAttribute row past end",
       [&] { return SetTableRowAttribute(p, MAIN_TABLE, 3, RowAttr::LabelText, "L3"); }},
      {"PlotXY unknown panel",
       [&] {
         // Every argument is valid except the panel, so the unknown handle is the only cause of
         // the failure.
         return PlotXY(kNoPanel, MAIN_GRAPH, xy, xy, 3, PlotStyle::ThinLine, PointStyle::NoPoint,
                       LineStyle::Solid, 1, 0);
       }},
      {"PlotXY negative count",
       [&] {
         // A negative point count; the arrays themselves are valid.
         return PlotXY(p, MAIN_GRAPH, xy, xy, -3, PlotStyle::ThinLine, PointStyle::NoPoint, LineStyle::Solid,
                       1, 0);
       }},
      {"PlotIntensity null data",
       [&] { return PlotIntensity(p, MAIN_GRAPH, nullptr, 2, 2, nullptr, 0, 0, false, false); }},
      {"PlotRectangle bad fill", [&] { return PlotRectangle(p, MAIN_GRAPH, 0, 0, 1, 1, 0, 0x2000000); }},
      {"DeleteGraphPlot unknown plot", [&] { return DeleteGraphPlot(p, MAIN_GRAPH, 77); }},
      {"DeleteGraphPlot on a button", [&] { return DeleteGraphPlot(p, MAIN_BUTTON, -1); }},
      {"SetPlotAttribute unknown plot",
       [&] { return SetPlotAttribute(p, MAIN_GRAPH, 77, PlotAttr::Color, 0); }},
      {"RefreshGraph unknown panel", [&] { return RefreshGraph(kNoPanel, MAIN_GRAPH); }},
      {"SetAxisScalingMode reversed",
       [&] { return SetAxisScalingMode(p, MAIN_GRAPH, Axis::X, ScaleMode::Manual, 2, 1); }},
      {"SetAxisScalingMode not a number",
       [&] {
         // A NaN maximum; the case before it gives a minimum above its maximum (2 > 1).
         return SetAxisScalingMode(p, MAIN_GRAPH, Axis::X, ScaleMode::Manual, 0,
                                   std::numeric_limits<double>::quiet_NaN());
       }},
      {"GetAxisScalingMode on a table",
       [&] { return GetAxisScalingMode(p, MAIN_TABLE, Axis::Y, mode, d, d); }},
      {"SetGraphCursor cursor 0", [&] { return SetGraphCursor(p, MAIN_GRAPH, 0, 1, 1); }},
      {"SetGraphCursor cursor 3", [&] { return SetGraphCursor(p, MAIN_GRAPH, 3, 1, 1); }},
      {"SetGraphCursor infinite",
       [&] { return SetGraphCursor(p, MAIN_GRAPH, 1, std::numeric_limits<double>::infinity(), 1); }},
      {"GetGraphCursor cursor 3", [&] { return GetGraphCursor(p, MAIN_GRAPH, 3, d, d); }},
      {"SetActiveGraphCursor 3", [&] { return SetActiveGraphCursor(p, MAIN_GRAPH, 3); }},
      {"SetCursorAttribute bad colour",
       [&] { return SetCursorAttribute(p, MAIN_GRAPH, 1, CursorAttr::Color, -1); }},
      {"GetRelativeMouseState nothing reported", [&] { return GetRelativeMouseState(p, MAIN_GRAPH, i, i); }},
      {"GetPanelMenuBar unknown panel", [&] { return GetPanelMenuBar(kNoPanel, i); }},
      {"SetMenuBarAttribute unknown bar",
       [&] { return SetMenuBarAttribute(bar + 9, MENUBAR_FILE, MenuAttr::Dimmed, 1); }},
      {"SetMenuBarAttribute unknown item",
       [&] { return SetMenuBarAttribute(bar, 999, MenuAttr::Dimmed, 1); }},
      {"GetMenuBarAttribute name as int",
       [&] { return GetMenuBarAttribute(bar, MENUBAR_FILE, MenuAttr::ItemName, i); }},
      {"InstallCtrlCallback unknown control",
       [&] { return InstallCtrlCallback(p, kNoControl, RecordingCallback, nullptr); }},
      {"InstallMenuCallback on a menu",
       [&] { return InstallMenuCallback(bar, MENUBAR_FILE, RecordingMenu, nullptr); }},
      {"PostCtrlEvent unknown control", [&] { return PostCtrlEvent(p, kNoControl, kEventCommit); }},
      {"PostPanelEvent unknown panel", [&] { return PostPanelEvent(kNoPanel, kEventClose); }},
      {"PostUserTab past end", [&] { return PostUserTab(p, MAIN_TAB, 2); }},
      {"PostUserTableCell past end", [&] { return PostUserTableCell(p, MAIN_TABLE, MakePoint(4, 1), 1.0); }},
      {"PostUserCursorMove cursor 3", [&] { return PostUserCursorMove(p, MAIN_GRAPH, 3, 0, 0); }},
      {"PostUserMenu unknown bar", [&] { return PostUserMenu(kNoPanel, MENUBAR_FILE_OPEN); }},
      {"CallMenuCallback unknown item", [&] { return CallMenuCallback(bar, 999); }},
      {"PrintPanel headless", [&] { return PrintPanel(p, "", 0, 0, 1); }},
      {"PrintCtrl unknown control", [&] { return PrintCtrl(p, kNoControl, "", 1, 1); }},
  };
  // Clears the changes recorded during setup, so each case sees only what its own call records.
  DrainChanges();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Any negative status passes; the cases do not check which error code is returned.
    EXPECT_LT(c.call(), 0);
    // DrainChanges empties the record as it returns it, so the next case starts from none.
    EXPECT_TRUE(DrainChanges().empty());
    EXPECT_EQ(GetNumPendingEvents(), 0);
  }
  EXPECT_EQ(i, 12345);
  EXPECT_EQ(d, 1.25);
  EXPECT_EQ(s, "untouched");
  EXPECT_EQ(mode, ScaleMode::Manual);
  // No callback ran during any of the failing calls.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(BadInputTest, EveryStatusHasAText) {
  // Walks every integer from kErrDuplicate up to kOk, so these two must bound the statuses, and
  // each value between them must have its own text.
  for (int status = kErrDuplicate; status <= kOk; ++status) {
    EXPECT_STRNE(ErrorText(status), "unknown error") << status;
  }
  // A value outside the range gets the fallback text.
  EXPECT_STREQ(ErrorText(-1000), "unknown error");
}

}  // namespace
}  // namespace zv::ui::testing
