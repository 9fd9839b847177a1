/*
 * Tests panels loaded from the fixture's resource file: tab pages that are panels of their own,
 * switching pages and hiding them, panel attributes and the active panel, discard that takes
 * dependants along, and the changes recorded for the front end. Page and Visible wrap the page and
 * visibility queries and record a test failure when the query itself fails. The fixture's panel
 * starts hidden. DrainChanges empties the change queue, so tests drain it before acting to see
 * only their own records.
 */
#include "platform/ui/changes.h"
#include "tests/platform/ui/ui_fixture.h"

namespace zv::ui::testing {
namespace {

using PanelTest = UiTest;

// Returns 0 if the lookup fails, because page starts at 0.
int Page(int panel, int index) {
  int page = 0;
  EXPECT_EQ(GetPanelHandleFromTabPage(panel, MAIN_TAB, index, page), kOk);
  return page;
}

bool Visible(int panel) {
  int visible = -1;
  EXPECT_EQ(GetPanelAttribute(panel, Attr::Visible, visible), kOk);
  return visible == 1;
}

TEST_F(PanelTest, ALoadedPanelIsHiddenAndItsTabPagesArePanelsOfTheirOwn) {
  EXPECT_FALSE(Visible(panel));
  const int a = Page(panel, 0);
  const int b = Page(panel, 1);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  int dummy = 0;
  // MAIN_TAB has two pages, so index 2 is out of range, and a ring is not a tab control.
  EXPECT_EQ(GetPanelHandleFromTabPage(panel, MAIN_TAB, 2, dummy), kErrIndexRange);
  EXPECT_EQ(GetPanelHandleFromTabPage(panel, MAIN_RING, 0, dummy), kErrWrongKind);
  int value = 0;
  EXPECT_EQ(GetCtrlVal(a, PAGE_A_NUM, value), kOk);
  EXPECT_EQ(value, 7);
  int id = 0;
  EXPECT_EQ(GetPanelAttribute(a, Attr::ResourceId, id), kOk);
  EXPECT_EQ(id, PAGE_A);
  std::string title;
  EXPECT_EQ(GetPanelAttribute(b, Attr::Title, title), kOk);
  EXPECT_EQ(title, "Second");
  // A page resource, an unknown id (77) or a missing file give kErrNotFound, and parent 999 gives
  // kErrBadPanel. A path in another directory whose name differs only in letter case still finds
  // the file.
  EXPECT_EQ(LoadPanel(0, kFile, PAGE_A), kErrNotFound) << "pages come only with their tab control";
  EXPECT_EQ(LoadPanel(0, kFile, 77), kErrNotFound);
  EXPECT_EQ(LoadPanel(0, "missing.uir", MAIN), kErrNotFound);
  EXPECT_EQ(LoadPanel(999, kFile, OTHER), kErrBadPanel);
  EXPECT_GT(LoadPanel(0, "some/dir/UITEST.UIR", OTHER), 0) << "found by file name, letter case ignored";
}

TEST_F(PanelTest, TabPagesSwitchByIndexAndHidingTheActivePageActivatesAVisibleOne) {
  const int a = Page(panel, 0);
  const int b = Page(panel, 1);
  int active = -1;
  ASSERT_EQ(GetActiveTabPage(panel, MAIN_TAB, active), kOk);
  EXPECT_EQ(active, 0);
  ASSERT_EQ(SetActiveTabPage(panel, MAIN_TAB, 1), kOk);
  ASSERT_EQ(GetActiveTabPage(panel, MAIN_TAB, active), kOk);
  EXPECT_EQ(active, 1);
  EXPECT_EQ(SetActiveTabPage(panel, MAIN_TAB, 2), kErrIndexRange);
  // Hiding the active page b moves activation to a, the other visible page.
  ASSERT_EQ(SetPanelAttribute(b, Attr::Visible, 0), kOk);
  ASSERT_EQ(GetActiveTabPage(panel, MAIN_TAB, active), kOk);
  EXPECT_EQ(active, 0);
  // Displaying a page makes it the active page and shows the window that holds it.
  ASSERT_EQ(HidePanel(a), kOk);
  ASSERT_EQ(DisplayPanel(b), kOk);
  ASSERT_EQ(GetActiveTabPage(panel, MAIN_TAB, active), kOk);
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(Visible(panel));
  EXPECT_EQ(DiscardPanel(a), kErrBadPanel) << "a page goes with its panel";
}

TEST_F(PanelTest, PanelAttributesAndTheActivePanel) {
  ASSERT_EQ(SetPanelAttribute(panel, Attr::Title, "Roravav 4.1 - ProjID:measID"), kOk);
  std::string title;
  EXPECT_EQ(GetPanelAttribute(panel, Attr::Title, title), kOk);
  EXPECT_EQ(title, "Roravav 4.1 - ProjID:measID");
  // Title takes only a string, LabelText is refused on a panel, and ResourceId can be read but not
  // set.
  EXPECT_EQ(SetPanelAttribute(panel, Attr::Title, 5), kErrWrongType);
  EXPECT_EQ(SetPanelAttribute(panel, Attr::LabelText, "x"), kErrBadAttribute);
  EXPECT_EQ(SetPanelAttribute(panel, Attr::ResourceId, 3), kErrBadAttribute);
  // No panel is active until SetActivePanel; discarding the active panel sets GetActivePanel back
  // to 0.
  EXPECT_EQ(GetActivePanel(), 0);
  ASSERT_EQ(SetActivePanel(panel), kOk);
  EXPECT_EQ(GetActivePanel(), panel);
  // The active control is a request to the front end, recorded each time it is made.
  DrainChanges();
  ASSERT_EQ(SetActiveCtrl(panel, MAIN_NUM), kOk);
  EXPECT_EQ(DrainChanges(), (std::vector<Change>{{ChangeKind::ActiveCtrl, panel, MAIN_NUM, 0}}));
  ASSERT_EQ(DiscardPanel(panel), kOk);
  EXPECT_EQ(GetActivePanel(), 0);
}

TEST_F(PanelTest, DiscardingAPanelTakesItsPagesChildPanelsAndMenuBarAlong) {
  const int child = LoadPanel(panel, kFile, OTHER);
  ASSERT_GT(child, 0);
  const int page = Page(panel, 0);
  int bar = 0;
  ASSERT_EQ(GetPanelMenuBar(panel, bar), kOk);
  ASSERT_NE(InspectMenuBar(bar), nullptr);
  // Discarding the parent also removes the child panel loaded under it, its tab page and its menu
  // bar, leaves no panel handles, and makes the old handle fail with kErrBadPanel.
  ASSERT_EQ(DiscardPanel(panel), kOk);
  EXPECT_EQ(InspectPanel(panel), nullptr);
  EXPECT_EQ(InspectPanel(child), nullptr);
  EXPECT_EQ(InspectPanel(page), nullptr);
  EXPECT_EQ(InspectMenuBar(bar), nullptr);
  EXPECT_TRUE(GetPanelHandles().empty());
  EXPECT_EQ(DiscardPanel(panel), kErrBadPanel);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_NUM, 1), kErrBadPanel);
}

TEST_F(PanelTest, ChangesNameThePanelControlAndKindForTheFrontEnd) {
  DrainChanges();
  ASSERT_EQ(SetCtrlVal(panel, MAIN_NUM, 9), kOk);
  ASSERT_EQ(SetCtrlVal(panel, MAIN_NUM, 9), kOk);  // no change: no record
  ASSERT_EQ(InsertListItem(panel, MAIN_LIST, -1, "Dev1", "Dev1"), kOk);
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::Dimmed, 1), kOk);
  ASSERT_EQ(DisplayPanel(panel), kOk);
  ASSERT_EQ(SetWaitCursor(1), kOk);
  // A control change names its panel and control, and attribute changes also carry the attribute
  // number. A panel change uses control 0, and the wait cursor uses 0, 0 and its new state.
  const std::vector<Change> expected = {
      {ChangeKind::CtrlValue, panel, MAIN_NUM, 0},
      {ChangeKind::ListItems, panel, MAIN_LIST, 0},
      {ChangeKind::CtrlAttribute, panel, MAIN_BUTTON, static_cast<int>(Attr::Dimmed)},
      {ChangeKind::PanelAttribute, panel, 0, static_cast<int>(Attr::Visible)},
      {ChangeKind::WaitCursor, 0, 0, 1},
  };
  EXPECT_EQ(DrainChanges(), expected);
  EXPECT_EQ(GetWaitCursor(), 1);
}

}  // namespace
}  // namespace zv::ui::testing
