/*
 * Checks the panel resource described in vurnpanel.h against the user-interface runtime. The
 * fixture resets the runtime and registers the resource before each test, then resets it again
 * afterwards, so every test starts from an empty registry. The tests validate the description as a
 * whole and tie function keys printed in labels to the shortcut keys that controls carry. They
 * also load each start-up panel by id and compare its constant name, walk tab pages by index, and
 * check control kinds and menu-bar labels. Finally, after the program registers its callbacks,
 * they expect no callback name to be left unresolved.
 */
#include "app/callbacks.h"
#include "project/resource/vurnpanel.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace zv::res {
namespace {

class VurnpanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset runs before registration so the resource lands in a runtime with nothing left from an
    // earlier test; the ASSERT ends the test at once if registering fails, before any panel is
    // loaded.
    zv::ui::ResetUserInterface();
    ASSERT_EQ(RegisterResource(), zv::ui::kOk);
  }
  void TearDown() override { zv::ui::ResetUserInterface(); }
};

TEST_F(VurnpanelTest, TheDescriptionIsConsistent) {
  std::vector<std::string> problems;
  // The return value must be 0, and each collected problem is reported as its own failure, so a
  // broken description shows every inconsistency rather than only the first.
  EXPECT_EQ(zv::ui::ValidateResourceFile(Resource(), problems), 0);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// Every control (pages included) whose label prints a function key ("F2: Hardware", "Close
// (F10)") carries that key, and every key a control carries is printed on it.
void ExpectPrintedKeysCarried(const zv::ui::PanelDesc& panel, int& printed) {
  // The \b on both sides keeps F from matching inside a word: "Close (F10)" yields group 1 = "10",
  // while "OFF2" or "F123" give no match at that place.
  static const std::regex kKey("\\bF([0-9]{1,2})\\b");
  for (const zv::ui::ControlDesc& c : panel.controls) {
    SCOPED_TRACE(panel.constant + "/" + c.constant);
    std::smatch match;
    // Only the first key printed on a label is taken; a label that prints no key must carry
    // shortcut 0.
    if (std::regex_search(c.label, match, kKey)) {
      ++printed;
      // The printed number is turned into a key code, so "F2: Hardware" is compared with
      // FunctionKey(2).
      EXPECT_EQ(c.shortcutKey, zv::ui::FunctionKey(std::stoi(match[1].str())));
    } else {
      EXPECT_EQ(c.shortcutKey, 0);
    }
    // The pages of a tab control are panels of their own; they are walked recursively with the
    // same counter, so keys printed on pages count toward the total.
    for (const zv::ui::PanelDesc& page : c.pages) ExpectPrintedKeysCarried(page, printed);
  }
}

TEST_F(VurnpanelTest, EveryFunctionKeyPrintedOnAControlIsItsShortcutKey) {
  int printed = 0;
  for (const zv::ui::PanelDesc& panel : Resource().panels) ExpectPrintedKeysCarried(panel, printed);
  // The count keeps the test from passing vacuously: if the regex matched no label, every control
  // would pass on the check for shortcut 0 alone.
  EXPECT_EQ(printed, 6);  // F1, F2 and F10 of the measurement page; F8, F9 and F10 of Automated Save
}

TEST_F(VurnpanelTest, EveryPanelOfTheStartUpTableLoadsUnderItsId) {
  struct Entry {
    const char* constant;
    int id;       ///< the constant of vurnpanel.h
    int tableId;  ///< the id the start-up table gives
  };
  // Each row holds the header constant, its value and the id the start-up table expects; a
  // renumbered header fails on the id check, and a resource that holds a different panel under
  // that id fails on the constant name.
  const Entry panels[] = {{"PANEL", PANEL, 22},          {"HMSETUP", HMSETUP, 13},
                          {"ABOUTPNL", ABOUTPNL, 1},     {"MSCALEPNL", MSCALEPNL, 21},
                          {"IRFSETPNL", IRFSETPNL, 15},  {"DSP_MSCALE", DSP_MSCALE, 9},
                          {"EXD_SCALE", EXD_SCALE, 10},  {"LOADTXDATA", LOADTXDATA, 19},
                          {"CDISPPNL", CDISPPNL, 4},     {"GABORPNL", GABORPNL, 12},
                          {"FMODELING", FMODELING, 11},  {"INVERSION", INVERSION, 14},
                          {"ANALRESULT", ANALRESULT, 2}, {"ASAVEDLG", ASAVEDLG, 3},
                          {"DEVPANEL", DEVPANEL, 8},     {"TMGRAFPNL", TMGRAFPNL, 24},
                          {"PULSE", PULSE, 23}};
  for (const Entry& e : panels) {
    SCOPED_TRACE(e.constant);
    EXPECT_EQ(e.id, e.tableId);
    const int handle = zv::ui::LoadPanel(0, kResourceFile, e.id);
    // A handle of 0 or below means the id did not load; the ASSERT stops the test, because the
    // attribute read below needs a valid handle.
    ASSERT_GT(handle, 0);
    std::string constant;
    EXPECT_EQ(zv::ui::GetPanelAttribute(handle, zv::ui::Attr::ConstantName, constant), zv::ui::kOk);
    EXPECT_EQ(constant, e.constant);
  }
}

TEST_F(VurnpanelTest, TheTabControlsGiveTheHandlesOfTheirPagesInOrder) {
  const int panel = zv::ui::LoadPanel(0, kResourceFile, PANEL);
  const int hmsetup = zv::ui::LoadPanel(0, kResourceFile, HMSETUP);
  struct Page {
    int parent;
    int tab;
    int index;
    const char* constant;
  };
  // Page indexes are zero-based positions within their tab control, so this list fixes both which
  // panel each tab holds and the order of the tabs.
  const Page pages[] = {{panel, PANEL_KiroqPANEL, 0, "MEASPANEL"}, {panel, PANEL_KiroqPANEL, 1, "SASW"},
                        {panel, PANEL_KiroqPANEL, 2, "DISPCURV"},  {panel, PANEL_KiroqPANEL, 3, "EXDTHD"},
                        {hmsetup, HMSETUP_TAB, 0, "HWSETUP"},      {hmsetup, HMSETUP_TAB, 1, "MEASSETUP"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.constant);
    int handle = 0;
    ASSERT_EQ(zv::ui::GetPanelHandleFromTabPage(p.parent, p.tab, p.index, handle), zv::ui::kOk);
    std::string constant;
    EXPECT_EQ(zv::ui::GetPanelAttribute(handle, zv::ui::Attr::ConstantName, constant), zv::ui::kOk);
    EXPECT_EQ(constant, p.constant);
  }
  int count = 0;
  // Four pages checked by index plus a count of 4 means no extra page follows them.
  EXPECT_EQ(zv::ui::GetNumTabPages(panel, PANEL_KiroqPANEL, count), zv::ui::kOk);
  EXPECT_EQ(count, 4);
}

TEST_F(VurnpanelTest, TheControlsNamedAtStartUpHaveTheirKinds) {
  const int dev = zv::ui::LoadPanel(0, kResourceFile, DEVPANEL);
  const int about = zv::ui::LoadPanel(0, kResourceFile, ABOUTPNL);
  const int panel = zv::ui::LoadPanel(0, kResourceFile, PANEL);
  int exdthd = 0;
  // The EXDTHD controls sit on the fourth page (index 3) of the main tab, so their panel handle
  // comes from the tab control rather than from LoadPanel.
  ASSERT_EQ(zv::ui::GetPanelHandleFromTabPage(panel, PANEL_KiroqPANEL, 3, exdthd), zv::ui::kOk);
  struct Control {
    int panel;
    int id;
    zv::ui::CtrlKind kind;
  };
  const Control controls[] = {{dev, DEVPANEL_DEVICEID, zv::ui::CtrlKind::ListBox},
                              {dev, DEVPANEL_COMMANDBUTTON, zv::ui::CtrlKind::CommandButton},
                              {about, ABOUTPNL_OK, zv::ui::CtrlKind::CommandButton},
                              {panel, PANEL_COMMANDBUTTON, zv::ui::CtrlKind::CommandButton},
                              {panel, PANEL_KiroqPANEL, zv::ui::CtrlKind::TabControl},
                              {exdthd, EXDTHD_RUN_FMODEL, zv::ui::CtrlKind::CommandButton},
                              {exdthd, EXDTHD_RUN_INVERSION, zv::ui::CtrlKind::CommandButton},
                              {exdthd, EXDTHD_FMDORINV, zv::ui::CtrlKind::Ring}};
  for (const Control& c : controls) {
    SCOPED_TRACE(c.id);
    const zv::ui::ControlModel* model = zv::ui::InspectCtrl(c.panel, c.id);
    // A null model means the id is not a control of that panel; the ASSERT stops before the model
    // is dereferenced.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->kind, c.kind);
  }
  // The device list holds texts as values: "Dev1: E Series DAQ" both as label and value.
  EXPECT_EQ(zv::ui::InsertListItem(dev, DEVPANEL_DEVICEID, -1, "Dev1: E Series DAQ", "Dev1: E Series DAQ"),
            zv::ui::kOk);
  int face = 0;
  // The ring must start at value 1 as it comes out of the resource.
  EXPECT_EQ(zv::ui::GetCtrlVal(exdthd, EXDTHD_FMDORINV, face), zv::ui::kOk);
  EXPECT_EQ(face, 1);
}

TEST_F(VurnpanelTest, TheMainWindowHasItsMenuBar) {
  const int panel = zv::ui::LoadPanel(0, kResourceFile, PANEL);
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(panel, bar), zv::ui::kOk);
  const zv::ui::MenuBarModel* model = zv::ui::InspectMenuBar(bar);
  ASSERT_NE(model, nullptr);
  struct Item {
    int id;
    const char* label;
  };
  // Labels are compared as stored, with their double-underscore marks included.
  const Item items[] = {{MAINMENU_FILE_OPEN, "__Open..."},
                        {MAINMENU_FILE_SAVEAS, "Save __As..."},
                        {MAINMENU_FILE_EXIT, "E__xit"},
                        {MAINMENU_FILE_PRINTPS_ALLABOVE, "__Report"},
                        {MAINMENU_MASKING_INTERACTIVE, "Interactive Masking"},
                        {MAINMENU_DISPERSION_CALC, "Ca__lculate"},
                        {MAINMENU_HELP_CONTENTS, "__Contents"},
                        {MAINMENU_HELP_ABOUT, "About Zelvora"}};
  for (const Item& item : items) {
    std::string label;
    EXPECT_EQ(zv::ui::GetMenuBarAttribute(bar, item.id, zv::ui::MenuAttr::ItemName, label), zv::ui::kOk);
    EXPECT_EQ(label, item.label);
  }
  std::vector<std::string> barMenus;
  for (const zv::ui::MenuModel& m : model->menus) {
    // Only menus with parentItem 0 hang directly on the bar, so submenus are left out; the model's
    // order is kept, so the comparison checks the order of the menus as well as their names.
    if (m.parentItem == 0) barMenus.push_back(m.label);
  }
  EXPECT_EQ(barMenus,
            (std::vector<std::string>{"__File", "__Measurement", "M__asking", "__Dispersion", "F. Mode__ling",
                                      "__Inversion Analysis", "Full __Waveform", "__Help"}));
}

TEST_F(VurnpanelTest, EveryCallbackNameResolvesOnceTheProgramHasRegisteredItsCallbacks) {
  // Callbacks must be registered first; only then does a name that is still unresolved mean the
  // resource names a function the program lacks.
  ASSERT_EQ(app::RegisterProgramCallbacks(), 0);
  const std::vector<std::string> unresolved = UnresolvedCallbacks();
  for (const std::string& name : unresolved) ADD_FAILURE() << "unresolved callback " << name;
}

}  // namespace
}  // namespace zv::res
