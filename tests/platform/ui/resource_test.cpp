/*
 * Builds resource descriptions that break validation rules, checks the text of each reported
 * problem, and checks that registration refuses such a file. The second test covers the callback
 * registry's rules for names, and how control and menu callback names that do not resolve are
 * reported and then handled at load. Problems are matched by substring, so each expected text only
 * has to appear somewhere inside one reported line.
 */
#include "tests/platform/ui/ui_fixture.h"

namespace zv::ui::testing {
namespace {

using namespace desc;

TEST(ResourceTest, ValidationFindsEveryKindOfInconsistency) {
  ResourceFile file;
  file.fileName = "broken.uir";
  // Each control breaks one rule: id 2 repeats, ring item "two" holds a text among ints, default 5
  // matches no item, an int column defaults to 0.5, minimum 3 exceeds maximum 1, the tab page
  // reuses panel id 1, a graph asks for 3 cursors, and 'A' is not a function key.
  PanelDesc a = Panel(1, "A", "A",
                      {
                          Button(2, "OK", "OK"),
                          Button(2, "AGAIN", "Again"),
                          Ring(3, "RING", "Ring", {{"one", 1}, {"two", std::string("2")}}),
                          Ring(4, "DEFAULT", "Ring", {{"one", 1}}).Default(5),
                          Table(5, "TABLE", "Table", {{"n", DataType::Int, 0.5}}),
                          Numeric(6, "NUM", "n").Range(3, 1),
                          Tab(7, "TAB", {Panel(1, "PAGE", "Page")}),
                          Graph(8, "GRAPH", "g").Cursors(3),
                          Button(9, "KEY", "Key").ShortcutKey('A'),
                      });
  MenuBarDesc bar;
  bar.id = 1;
  bar.constant = "BAR";
  // Two items share id 3, which makes the ninth problem.
  bar.menus.push_back(Menu(2, "FILE", "File", {Item(3, "OPEN", "Open"), Item(3, "SAVE", "Save")}));
  a.menuBar = bar;
  file.panels.push_back(a);
  std::vector<std::string> problems;
  // The return value counts the problems; each text names the panel or page and the control, as in
  // A/AGAIN.
  EXPECT_EQ(ValidateResourceFile(file, problems), 9);
  const char* expected[] = {"A/AGAIN: control id 2 used twice",
                            "A/RING: item \"two\" has a value of another type",
                            "A/DEFAULT: the default value is not among the items",
                            "A/TABLE: column \"n\" has a default of another type",
                            "A/NUM: range minimum above maximum",
                            "A/GRAPH: a graph has 0 to 2 cursors",
                            "A/KEY: the shortcut key is no function key",
                            "PAGE: panel id 1 used twice",
                            "menu item SAVE id 3 not unique/positive"};
  for (const char* e : expected) {
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(e) != std::string::npos;
    EXPECT_TRUE(found) << "missing problem: " << e;
  }
  // A file with any problem is refused and cannot then be found by its name.
  EXPECT_EQ(RegisterResourceFile(file), kErrBadArgument);
  EXPECT_EQ(FindResourceFile("broken.uir"), nullptr);
}

// Does nothing; the test only compares the bound callback pointer with this function's address.
int Registered(int, int, int, void*, int, int) {
  return 0;
}

TEST(ResourceTest, UnresolvedCallbackNamesAreListedWithTheirPlace) {
  ClearCallbackRegistry();
  ASSERT_EQ(RegisterCtrlCallback("KnownCallback", Registered), kOk);
  // The same function under the same name is accepted again, while a different function under that
  // name counts as a duplicate and an empty name as a bad argument.
  EXPECT_EQ(RegisterCtrlCallback("KnownCallback", Registered), kOk) << "the same function again";
  EXPECT_EQ(RegisterCtrlCallback("KnownCallback", RecordingCallback), kErrDuplicate);
  EXPECT_EQ(RegisterCtrlCallback("", Registered), kErrBadArgument);
  ResourceFile file;
  file.fileName = "names.uir";
  PanelDesc p =
      Panel(1, "P", "P",
            {Button(2, "A", "A").Callback("KnownCallback"), Button(3, "B", "B").Callback("MissingCallback"),
             Tab(4, "TAB", {Panel(5, "PG", "Page", {Button(2, "C", "C").Callback("PageCallback")})})});
  MenuBarDesc bar;
  bar.id = 1;
  bar.constant = "BAR";
  // A control callback name does not resolve a menu item: the kinds are kept apart.
  bar.menus.push_back(Menu(2, "M", "M", {Item(3, "I", "Item", "KnownCallback")}));
  p.menuBar = bar;
  file.panels.push_back(p);
  // Each entry reads owner/constant: name, where the owner is the menu bar for menu items and the
  // tab page, not MAIN, for controls on a page.
  EXPECT_EQ(UnresolvedCallbackNames(file),
            (std::vector<std::string>{"BAR/I: KnownCallback", "P/B: MissingCallback", "PG/C: PageCallback"}));

  // Loading binds what resolves and keeps the name of what does not.
  ResetUserInterface();
  ASSERT_EQ(RegisterResourceFile(file), kOk);
  const int handle = LoadPanel(0, "names.uir", 1);
  ASSERT_GT(handle, 0);
  // Control 2 was bound at load; control 3 keeps a null pointer but still holds its name.
  EXPECT_EQ(InspectCtrl(handle, 2)->callback, &Registered);
  EXPECT_EQ(InspectCtrl(handle, 3)->callback, nullptr);
  EXPECT_EQ(InspectCtrl(handle, 3)->callbackName, "MissingCallback");
  ResetUserInterface();
  // Empties the registry so that KnownCallback does not reach later tests.
  ClearCallbackRegistry();
}

}  // namespace
}  // namespace zv::ui::testing
