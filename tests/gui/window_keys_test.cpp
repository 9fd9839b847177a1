// The windows answer the keyboard as desktop programs do, through the Qt front end on the demo's
// project: Escape is a window's Cancel or Close button (a window without one is hidden, the main
// window stays), Return presses the focused button, Tab stops only on controls that are shown and
// take input, in the order the layout reads them, and a menu item brings back the window it names
// restored, on top and active, however it was left.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "gui/panel_window.h"
#include "project/resource/aboutpnl.h"
#include "project/resource/asavedlg.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/panel.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

class WindowKeys : public ProjectWindow {
 protected:
  static bool Visible(int slot) {
    int visible = 0;
    zv::ui::GetPanelAttribute(PanelHandle(slot), zv::ui::Attr::Visible, visible);
    return visible == 1;
  }

  PanelWindow* WindowOf(int slot) { return frontEnd->Window(PanelHandle(slot)); }

  // Makes the window of `slot` the active one, as a click on it does. The offscreen platform
  // keeps its focus window across a hide and show, so another window is activated first.
  void Activate(int slot) {
    PanelWindow* window = WindowOf(slot);
    ASSERT_NE(window, nullptr);
    if (QApplication::activeWindow() != window) {
      PanelWindow* other =
          WindowOf(slot == zv::project::kSlotPANEL ? zv::project::kSlotINVERSION : zv::project::kSlotPANEL);
      const bool shown = other->isVisible();
      other->show();
      other->activateWindow();
      static_cast<void>(QTest::qWaitForWindowActive(other));
      if (!shown) other->hide();
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(QApplication::activeWindow(), window);
  }

  // Presses `key` where the keyboard is (the focused control of the active window), then lets
  // the events it queued run.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    Settle();
  }

  // The constant of the control of `slot` whose widget has the keyboard, or the widget's class
  // name when it belongs to no control.
  std::string Focused(int slot) {
    QWidget* focus = QApplication::focusWidget();
    const zv::ui::PanelModel* p = zv::ui::InspectPanel(PanelHandle(slot));
    for (const zv::ui::ControlModel& c : p->controls) {
      ControlView* v = frontEnd->Control(PanelHandle(slot), c.id);
      if (v && focus && (v->Widget() == focus || v->Widget()->isAncestorOf(focus))) return c.constant;
    }
    return focus ? focus->metaObject()->className() : "nothing";
  }

  // The controls Tab stops on in the window of `slot`, from its first control once round.
  std::vector<std::string> TabStops(int slot, int first) {
    Activate(slot);
    frontEnd->Control(PanelHandle(slot), first)->Widget()->setFocus(Qt::TabFocusReason);
    std::vector<std::string> stops{Focused(slot)};
    for (int i = 0; i < 40; ++i) {
      Press(Qt::Key_Tab);
      if (Focused(slot) == stops.front()) break;
      stops.push_back(Focused(slot));
    }
    return stops;
  }
};

TEST_F(WindowKeys, EscapeIsTheWindowsCancelOrCloseAndReturnPressesTheFocusedButton) {
  const int measurements = zv::lists::ListNumItems(zv::project::DataBase->IDList);
  const int dialog = zv::project::kSlotLOADTXDATA;

  // Escape: Import Text Data closes with nothing imported, whatever was typed.
  Menu(MAINMENU_FILE_IMPORT_ASCII);
  ASSERT_TRUE(Visible(dialog));
  Type(dialog, LOADTXDATA_MEASID, std::string("typed"));
  Activate(dialog);
  frontEnd->Control(PanelHandle(dialog), LOADTXDATA_MEASID)->Widget()->setFocus();
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Visible(dialog)) << "Escape in Import Text Data";
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->IDList), measurements);

  // Return on the focused Cancel closes it too; on the focused "..." it opens the file dialog.
  Menu(MAINMENU_FILE_IMPORT_ASCII);
  Activate(dialog);
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "");
  frontEnd->Control(PanelHandle(dialog), LOADTXDATA_FILEOPEN_SRC)->Widget()->setFocus();
  Press(Qt::Key_Return);
  EXPECT_TRUE(popups.Pending().empty()) << "Return on \"...\"";
  EXPECT_TRUE(Visible(dialog));
  frontEnd->Control(PanelHandle(dialog), LOADTXDATA_LOADTXDATA_CANCEL)->Widget()->setFocus();
  Press(Qt::Key_Enter);
  EXPECT_FALSE(Visible(dialog)) << "Enter on Cancel";
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->IDList), measurements);

  // A window without Cancel or Close is hidden; the window of the F-keys' Close takes Escape as it.
  Menu(MAINMENU_HELP_ABOUT);
  ASSERT_TRUE(Visible(zv::project::kSlotABOUTPNL));
  Activate(zv::project::kSlotABOUTPNL);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Visible(zv::project::kSlotABOUTPNL)) << "Escape in the About box";
  Click(zv::project::kSlotMEASPANEL, MEASPANEL_F10);
  ASSERT_TRUE(Visible(zv::project::kSlotASAVEDLG));
  Activate(zv::project::kSlotASAVEDLG);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Visible(zv::project::kSlotASAVEDLG)) << "Escape in Automated Save";

  // The main window is closed by Exit only.
  Activate(zv::project::kSlotPANEL);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(Visible(zv::project::kSlotPANEL));
  EXPECT_TRUE(popups.Pending().empty());
}

// Tab goes round the controls that are shown and take input, fields down each column, then the
// buttons; the texts and the hidden rows of a dialog are no stops, and Shift+Tab goes back.
TEST_F(WindowKeys, TabStopsOnlyOnShownControlsThatTakeInputInReadingOrder) {
  Menu(MAINMENU_FILE_IMPORT_ASCII);
  EXPECT_EQ(TabStops(zv::project::kSlotLOADTXDATA, LOADTXDATA_MEASID),
            (std::vector<std::string>{"MEASID", "DATATYPE", "NCHANS", "SRCINSTRUMENT", "FNAMESRC", "LOC_SRC",
                                      "LOC_REC1", "LOC_REC2", "LENGTHUNIT", "SITECAT", "WLENGTHFILTER",
                                      "FILEOPEN_SRC", "LOADTXDATA_OK", "LOADTXDATA_CANCEL"}));
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(zv::project::kSlotLOADTXDATA), "LOADTXDATA_CANCEL");
  // Letters typed at a stop land in the control that shows them.
  frontEnd->Control(PanelHandle(zv::project::kSlotLOADTXDATA), LOADTXDATA_NCHANS)
      ->Widget()
      ->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "pair1.hyx");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Settle();
  std::string file;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotLOADTXDATA), LOADTXDATA_FNAMESRC, file);
  EXPECT_EQ(file, "pair1.hyx");
  Click(zv::project::kSlotLOADTXDATA, LOADTXDATA_LOADTXDATA_CANCEL);

  Click(zv::project::kSlotMEASPANEL, MEASPANEL_F10);
  EXPECT_EQ(TabStops(zv::project::kSlotASAVEDLG, ASAVEDLG_PATHNAME),
            (std::vector<std::string>{"PATHNAME", "FILENAME", "AUTOSAVE", "CHANGEPATH", "CLOSE"}));
}

// A menu item shows the window it names restored, on top and active: minimized, from the
// measurement page and from the modeling page, or left under the main window.
TEST_F(WindowKeys, AMenuItemBringsBackItsWindowMinimizedOrUnderTheMainWindow) {
  struct Case {
    const char* name;
    int item;
    int slot;
  };
  const Case cases[] = {
      {"Inversion Analysis > Parameters", MAINMENU_INVERSION_PARAM_OPTIONS, zv::project::kSlotINVERSION},
      {"F. Modeling > Parameters", MAINMENU_MODELING_FMODELPARAM, zv::project::kSlotFMODELING},
      {"Dispersion > Representative Disp", MAINMENU_DISPERSION_REPR_DISP, zv::project::kSlotCDISPPNL},
      {"Help > About", MAINMENU_HELP_ABOUT, zv::project::kSlotABOUTPNL},
      {"Full Waveform > Waveform and Parameters", MAINMENU_WAVEFORM_PARAMETERS, zv::project::kSlotPULSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu(c.item);
    PanelWindow* window = WindowOf(c.slot);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    for (int page : {0, 3}) {
      zv::ui::SetActiveTabPage(Main(), PANEL_KiroqPANEL, page);
      window->showMinimized();
      Settle();
      ASSERT_TRUE(window->isMinimized());
      Menu(c.item);
      EXPECT_FALSE(window->isMinimized()) << "from page " << page;
      EXPECT_TRUE(window->isVisible());
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "from page " << page;
    }
    Activate(zv::project::kSlotPANEL);
    Menu(c.item);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "left under the main window";
    EXPECT_EQ(QApplication::activeWindow(), window);
  }
}

}  // namespace
}  // namespace zv::gui::testing
