/*
 * Holds the shared setup of the UI tests: named ids matching a test resource file, a log of
 * callback calls, and a fixture that resets the runtime and loads MAIN before each test.
 * TestResource describes the file. SetUp registers the recording callbacks by name before it
 * registers that file and loads MAIN, so the callback names in the resource can resolve when the
 * panel loads. RecordingCallback and RecordingMenu append to the log that Calls returns; SetUp
 * empties it, and tests read it directly or as text through Trace.
 */
#pragma once
// A small resource file with one control of every kind, loaded fresh for each test, and a
// recording callback that logs each event with the control's value at the moment it runs.

#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/resource.h"
#include "platform/ui/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::ui::testing {

// These ids must equal the ones given in TestResource; control ids count within their own panel,
// so PAGE_A_NUM reuses 2 on page A.
inline constexpr char kFile[] = "uitest.uir";
inline constexpr int MAIN = 1;
inline constexpr int OTHER = 2;
inline constexpr int PAGE_A = 101;
inline constexpr int PAGE_B = 102;

inline constexpr int MAIN_NUM = 1;
inline constexpr int MAIN_DBL = 2;
inline constexpr int MAIN_STR = 3;
inline constexpr int MAIN_BOX = 4;
inline constexpr int MAIN_MSG = 5;
inline constexpr int MAIN_RING = 6;
inline constexpr int MAIN_LIST = 7;
inline constexpr int MAIN_TABLE = 8;
inline constexpr int MAIN_BUTTON = 9;
inline constexpr int MAIN_TOGGLE = 10;
inline constexpr int MAIN_GRAPH = 11;
inline constexpr int MAIN_TAB = 12;
inline constexpr int MAIN_DIMMED = 13;
inline constexpr int MAIN_INDICATOR = 14;
inline constexpr int PAGE_A_NUM = 2;

// Menu bar, menu and item ids, matching the menu bar that TestResource attaches to MAIN.
inline constexpr int MENUBAR = 1;
inline constexpr int MENUBAR_FILE = 2;
inline constexpr int MENUBAR_FILE_OPEN = 3;
inline constexpr int MENUBAR_FILE_SEP = 4;
inline constexpr int MENUBAR_FILE_MORE = 5;
inline constexpr int MENUBAR_MORE = 6;
inline constexpr int MENUBAR_MORE_DEEP = 7;
inline constexpr int MENUBAR_FILE_OFF = 8;

/// One callback call as the recording callbacks saw it.
struct Call {
  int panel = 0;
  int control = 0;
  int event = 0;
  int data1 = 0;
  int data2 = 0;
  std::string seen;  ///< the control's value (or selected index) when the callback ran
};

// A static inside an inline function is a single object across all translation units, so every
// test file appends to and reads the same log.
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// Rings and list boxes report their selected index, buttons, graphs and tables report "", and
// other controls print their int, double or text value; a control that is not found gives "?".
inline std::string SeenValue(int panel, int control) {
  const ControlModel* c = InspectCtrl(panel, control);
  if (!c) return "?";
  if (c->kind == CtrlKind::Ring || c->kind == CtrlKind::ListBox)
    return "index " + std::to_string(c->selected);
  if (c->kind == CtrlKind::CommandButton || c->kind == CtrlKind::Graph || c->kind == CtrlKind::Table)
    return "";
  if (const int* i = std::get_if<int>(&c->value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&c->value)) return std::to_string(*d);
  return std::get<std::string>(c->value);
}

// Reads the value while the callback runs, so the log shows the state each event saw rather than
// the state after processing ends.
inline int RecordingCallback(int panel, int control, int event, void*, int data1, int data2) {
  Calls().push_back(Call{panel, control, event, data1, data2, SeenValue(panel, control)});
  return 0;
}

// Logs the negated menu bar id as the event and the item id as the control, so a call from bar 1
// appears with event -1 and seen "menu".
inline void RecordingMenu(int menuBar, int item, void*, int panel) {
  Calls().push_back(Call{panel, item, -menuBar, 0, 0, "menu"});
}

// Builds a fresh description on each call, so every registration gets its own copy.
inline ResourceFile TestResource() {
  using namespace desc;
  ResourceFile file;
  file.fileName = kFile;
  // The ring default 20 selects item B, and the table starts with 2 rows holding its column
  // defaults; a dimmed button and an indicator numeric are included too.
  PanelDesc main =
      Panel(MAIN, "MAIN", "Main window",
            {
                Numeric(MAIN_NUM, "NUM", "Count", 5).Range(0, 100).Callback("RecordingCallback"),
                NumericDouble(MAIN_DBL, "DBL", "Level", 0.5),
                String(MAIN_STR, "STR", "Name", "none"),
                TextBox(MAIN_BOX, "BOX", "Log"),
                TextMessage(MAIN_MSG, "MSG", "Ready"),
                Ring(MAIN_RING, "RING", "Choice", {{"A", 10}, {"B", 20}, {"C", 30}})
                    .Default(20)
                    .Callback("RecordingCallback"),
                ListBox(MAIN_LIST, "LIST", "Devices", {}, DataType::String).Callback("RecordingCallback"),
                Table(MAIN_TABLE, "TABLE", "Layers",
                      {{"Thickness", DataType::Double, 1.5},
                       {"Count", DataType::Int, 0},
                       {"Name", DataType::String, "x"}},
                      2)
                    .Callback("RecordingCallback"),
                Button(MAIN_BUTTON, "BUTTON", "Run").Callback("RecordingCallback"),
                Toggle(MAIN_TOGGLE, "TOGGLE", "Pause").Callback("RecordingCallback"),
                Graph(MAIN_GRAPH, "GRAPH", "Display").Cursors(2).Callback("RecordingCallback"),
                Tab(MAIN_TAB, "TAB",
                    {Panel(PAGE_A, "PAGE_A", "First", {Numeric(PAGE_A_NUM, "NUM", "Value", 7)}),
                     Panel(PAGE_B, "PAGE_B", "Second")}),
                Button(MAIN_DIMMED, "DIMMED", "Off").Dim().Callback("RecordingCallback"),
                Numeric(MAIN_INDICATOR, "INDICATOR", "Shown").Indicator(),
            });
  MenuBarDesc bar;
  bar.id = MENUBAR;
  bar.constant = "MENUBAR";
  MenuDesc more =
      Menu(MENUBAR_MORE, "MORE", "More", {Item(MENUBAR_MORE_DEEP, "DEEP", "Deep", "RecordingMenu")});
  // OFF starts dimmed, beside an enabled item, a separator and a submenu.
  MenuItemDesc off = Item(MENUBAR_FILE_OFF, "OFF", "Off", "RecordingMenu");
  off.dimmed = true;
  bar.menus.push_back(Menu(MENUBAR_FILE, "FILE", "__File",
                           {Item(MENUBAR_FILE_OPEN, "OPEN", "__Open", "RecordingMenu"),
                            Separator(MENUBAR_FILE_SEP), Submenu(MENUBAR_FILE_MORE, "MORE", more), off}));
  main.menuBar = bar;
  file.panels.push_back(main);
  // OTHER is a second, empty panel.
  file.panels.push_back(Panel(OTHER, "OTHER", "Other"));
  return file;
}

/// Fresh runtime with the test resource registered and MAIN loaded.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that no panel or resource of an earlier test remains; the log lives
    // in this header and is cleared here.
    ResetUserInterface();
    Calls().clear();
    // Registered before LoadPanel so that the callback names in the resource are bound when MAIN
    // loads.
    RegisterCtrlCallback("RecordingCallback", RecordingCallback);
    RegisterMenuCallback("RecordingMenu", RecordingMenu);
    ASSERT_EQ(RegisterResourceFile(TestResource()), kOk);
    // The handle is kept in panel for every test body.
    panel = LoadPanel(0, kFile, MAIN);
    ASSERT_GT(panel, 0);
  }
  // Resets again so that no loaded panel outlives the test.
  void TearDown() override { ResetUserInterface(); }

  /// Events the recording callbacks saw, as "event:seen" texts.
  static std::vector<std::string> Trace() {
    std::vector<std::string> out;
    // A menu call from bar 1 becomes "-1:menu"; a control call joins its event number and seen
    // value the same way.
    for (const Call& c : Calls()) out.push_back(std::to_string(c.event) + ":" + c.seen);
    return out;
  }

  int panel = 0;  ///< handle of MAIN
};

}  // namespace zv::ui::testing
