// The windows answer the keyboard as desktop programs do, through the Qt front end on the demo's
// project: Escape is a window's Cancel or Close button (a window without one is hidden, the main
// window stays), Return presses the focused button, Tab stops only on controls that are shown and
// take input, in the order the layout reads them, and a menu item brings back the window it names
// restored, on top and active, however it was left.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/panel_window.h"
#include "project/resource/aboutpnl.h"
#include "project/resource/analresult.h"
#include "project/resource/asavedlg.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/exdthd.h"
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

  // Makes the window of `slot` the active one, as a click on it does.
  void Activate(int slot) { ActivateWindow(WindowOf(slot)); }

  // The offscreen platform keeps its focus window across a hide and show, so another window is
  // activated first.
  void ActivateWindow(PanelWindow* window) {
    ASSERT_NE(window, nullptr);
    if (QApplication::activeWindow() != window) {
      PanelWindow* other = WindowOf(window == WindowOf(zv::project::kSlotPANEL) ? zv::project::kSlotINVERSION
                                                                                : zv::project::kSlotPANEL);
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

// The control of `window` (or of its tab pages) whose widget holds `focus`, or nullptr.
const zv::ui::ControlModel* ControlHolding(PanelWindow* window, QWidget* focus, QtFrontEnd& frontEnd) {
  std::map<int, PanelView*> views;
  window->View()->Collect(views);
  for (const auto& [handle, view] : views) {
    for (const zv::ui::ControlModel& c : zv::ui::InspectPanel(handle)->controls) {
      ControlView* v = frontEnd.Control(handle, c.id);
      if (v && focus && (v->Widget() == focus || v->Widget()->isAncestorOf(focus))) return &c;
    }
  }
  return nullptr;
}

// Whether the widget shows a text the user cannot change.
bool ReadOnlyText(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isReadOnly();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->isReadOnly();
  if (auto* box = qobject_cast<QPlainTextEdit*>(w)) return box->isReadOnly();
  return false;
}

// From the first control of every panel window, on every page of its tabs, Tab goes once round:
// it stops on no field or text box the user cannot change, leaves every text box without
// writing into it, and every control it stops on looks otherwise when it has the focus than when
// the focus has gone on (the style's focus mark).
TEST_F(WindowKeys, TabStopsOnlyWhereTheUserCanActAndEveryStopShowsTheFocus) {
  int windows = 0;
  int stops = 0;
  std::set<zv::ui::CtrlKind> kinds;
  for (int handle : zv::ui::GetPanelHandles()) {
    PanelWindow* window = frontEnd->Window(handle);
    if (window == nullptr) continue;  // tab pages live in their parent's window
    const zv::ui::PanelModel* panel = zv::ui::InspectPanel(handle);
    SCOPED_TRACE(panel->constant);
    ++windows;
    zv::ui::DisplayPanel(handle);
    Settle();
    int tabs = 0;
    int pages = 1;
    for (const zv::ui::ControlModel& c : panel->controls) {
      if (c.kind == zv::ui::CtrlKind::TabControl && tabs == 0) {
        tabs = c.id;
        pages = static_cast<int>(c.pages.size());
      }
    }
    for (int page = 0; page < pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      if (tabs != 0) zv::ui::SetActiveTabPage(handle, tabs, page);
      Settle();
      ActivateWindow(window);
      if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
      QTest::keyClick(window, Qt::Key_Tab);
      Settle();
      QWidget* first = QApplication::focusWidget();
      for (QWidget* at = first; at != nullptr && window->isAncestorOf(at);) {
        const zv::ui::ControlModel* c = ControlHolding(window, at, *frontEnd);
        const std::string name = c ? c->constant : at->metaObject()->className();
        ++stops;
        if (c) kinds.insert(c->kind);
        EXPECT_TRUE(c == nullptr || c->mode != zv::ui::CtrlMode::Indicator) << name << " is an indicator";
        EXPECT_FALSE(ReadOnlyText(at)) << name << " is read-only";
        const QImage focused = at->grab().toImage();
        auto* box = qobject_cast<QPlainTextEdit*>(at);
        const QString text = box ? box->toPlainText() : QString();
        Press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (box) {
          EXPECT_EQ(box->toPlainText(), text) << name << " took the Tab";
        }
        if (next == at) {
          EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(at), nullptr) << "Tab stays in " << name;
          break;  // the window's only stop
        }
        EXPECT_TRUE(at->grab().toImage() != focused) << name << " shows no focus mark";
        if (next == first || stops > 2000) break;
        at = next;
      }
    }
    if (handle != Main()) zv::ui::HidePanel(handle);
    Settle();
  }
  EXPECT_GE(windows, 15);
  EXPECT_TRUE(kinds.count(zv::ui::CtrlKind::BinarySwitch)) << "the walk met no switch";
}

// What the program writes into a text box can be selected and copied, but letters and Tab typed
// there change nothing, and the report's own Save and Close are reached by Tab.
TEST_F(WindowKeys, TheReportAndTheRunMessagesTakeNoTyping) {
  OpenDemoCopy();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  zv::ui::DisplayPanel(exdthd);
  zv::ui::ResetTextBox(exdthd, EXDTHD_STATUSMSG, "Inv. Analysis: ");
  zv::ui::ResetTextBox(exdthd, EXDTHD_PROCESSMSG, "Evaluating the initial layer system. ");
  Click(zv::project::kSlotEXDTHD, EXDTHD_RESULT_BOX);
  ASSERT_TRUE(Visible(zv::project::kSlotANALRESULT));
  // Each box and the control Tab goes on to from it.
  const struct {
    int slot;
    int control;
    const char* next;
  } boxes[] = {{zv::project::kSlotANALRESULT, ANALRESULT_RESULTS, "SAVE_RESULT"},
               {zv::project::kSlotEXDTHD, EXDTHD_STATUSMSG, "RUN_INVERSION"},
               {zv::project::kSlotEXDTHD, EXDTHD_PROCESSMSG, "RUN_INVERSION"}};
  for (const auto& [slot, control, next] : boxes) {
    SCOPED_TRACE(control);
    Activate(slot == zv::project::kSlotEXDTHD ? zv::project::kSlotPANEL : slot);
    auto* box = qobject_cast<QPlainTextEdit*>(frontEnd->Control(PanelHandle(slot), control)->Widget());
    ASSERT_NE(box, nullptr);
    const QString text = box->toPlainText();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), box) << "a click selects in the box";
    QTest::keyClicks(box, "typed");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(slot), next);
    EXPECT_EQ(box->toPlainText(), text);
    std::string held;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, held);
    EXPECT_EQ(QString::fromStdString(held), text);
  }
  // The report: Tab from its section ring reaches Save, then Close.
  EXPECT_EQ(TabStops(zv::project::kSlotANALRESULT, ANALRESULT_SEL_RESULT),
            (std::vector<std::string>{"SEL_RESULT", "SAVE_RESULT", "CLOSE"}));
}

// Along the middle row of a control, from its left side inwards, the colour of the first pixel the
// focus changes: the outer line of the focus mark (nothing when the focus changes none).
QString MarkColour(const QImage& focused, const QImage& unfocused) {
  const int y = focused.height() / 2;
  for (int x = 0; x < focused.width(); ++x) {
    if (focused.pixel(x, y) != unfocused.pixel(x, y)) return QColor(focused.pixel(x, y)).name();
  }
  return "nothing";
}

// Every window opens with its focus on its first control that takes input (a ring or switch
// included: on the IRF panel, Site Category, where Down acts), never on a button among others,
// and the focus shows the frame a focused text field shows, gone once the focus leaves.
TEST_F(WindowKeys, EveryWindowOpensOnItsFirstInputWithTheFocusMarked) {
  OpenDemoCopy();
  // The frame of a focused text field, as the style draws it.
  QWidget reference;
  auto* field = new QLineEdit("text", &reference);
  auto* other = new QLineEdit(&reference);
  other->move(0, 40);
  reference.show();
  reference.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&reference));
  field->setFocus(Qt::TabFocusReason);
  Settle();
  ASSERT_TRUE(field->hasFocus());
  const QImage fieldFocused = field->grab().toImage();
  other->setFocus(Qt::TabFocusReason);
  Settle();
  const QString fieldFrame = MarkColour(fieldFocused, field->grab().toImage());
  ASSERT_NE(fieldFrame, "nothing");
  reference.hide();
  struct Case {
    int slot;
    const char* focused;
  };
  // Automated Save opens on Save (AutomatedSaveOpensOnSaveSoF10ThenReturnWritesTheProposedName).
  const Case cases[] = {
      {zv::project::kSlotHMSETUP, "PROJID"},
      {zv::project::kSlotABOUTPNL, "OK"},  // its only control
      {zv::project::kSlotMSCALEPNL, "AXISRANGE_XMIN"},
      {zv::project::kSlotIRFSETPNL, "SITECAT"},
      {zv::project::kSlotDSP_MSCALE, "XDISPLAY_TYPE"},
      {zv::project::kSlotEXD_SCALE, "XDISPLAY_TYPE"},
      {zv::project::kSlotLOADTXDATA, "MEASID"},
      {zv::project::kSlotCDISPPNL, "AVGDOMAIN"},
      {zv::project::kSlotGABORPNL, "INITTIME"},
      {zv::project::kSlotTMGRAFPNL, "TOMOGRAFTYPE"},
      {zv::project::kSlotFMODELING, "ANALYSISTYPE"},
      {zv::project::kSlotINVERSION, "ALPHA_POINT"},
      {zv::project::kSlotANALRESULT, "SEL_RESULT"},
      {zv::project::kSlotPULSE, "SHAPE"},
      {zv::project::kSlotDEVPANEL, "DEVICEID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    zv::ui::DisplayPanel(PanelHandle(c.slot));
    Settle();
    Activate(c.slot);
    Settle();
    EXPECT_EQ(Focused(c.slot), c.focused);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(WindowOf(c.slot)->testAttribute(Qt::WA_KeyboardFocusChange))
        << "the style leaves out the mark";
    const QImage focused = focus->grab().toImage();
    focus->clearFocus();
    Settle();
    EXPECT_EQ(MarkColour(focused, focus->grab().toImage()).toStdString(), fieldFrame.toStdString())
        << focus->metaObject()->className() << " is not framed as a focused field";
    zv::ui::HidePanel(PanelHandle(c.slot));
    Settle();
  }
}

// The main window opens with the keyboard on the first control of the page it shows that takes
// input, the one Tab reaches first from there, with the focus mark; Return there starts no Exit.
// Exit answers Return only when it has the focus.
TEST_F(WindowKeys, TheMainWindowOpensOnItsPagesFirstInputAndReturnStartsNoExit) {
  Activate(zv::project::kSlotPANEL);
  PanelWindow* window = WindowOf(zv::project::kSlotPANEL);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "the main window opens with no focus";
  const zv::ui::ControlModel* first = ControlHolding(window, focus, *frontEnd);
  ASSERT_NE(first, nullptr) << focus->metaObject()->className();
  EXPECT_EQ(first->constant, "DISPAID");  // Meas. ID A, atop the first column
  EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << "the style leaves out the mark";
  Press(Qt::Key_Return);
  Press(Qt::Key_Enter);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_TRUE(Visible(zv::project::kSlotPANEL));

  // Shift+Tab from there reaches the buttons, Exit among them; Return on Exit asks.
  QWidget* exitButton = frontEnd->Control(Main(), PANEL_COMMANDBUTTON)->Widget();
  for (int i = 0; i < 40 && QApplication::focusWidget() != exitButton; ++i)
    Press(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), exitButton);
  popups.ExpectConfirm(0, "Do you want to exit the program ?");
  Press(Qt::Key_Return);
  EXPECT_TRUE(popups.Pending().empty()) << "Return on Exit";
  EXPECT_TRUE(Visible(zv::project::kSlotPANEL));
}

// Return presses a focused button and nothing else: on a switch, a check box, a field or a list
// it changes nothing, on a window just opened as later; Space still flips a switch.
TEST_F(WindowKeys, ReturnChangesNoSwitchCheckBoxFieldOrList) {
  OpenDemoCopy();
  const int panel = PanelHandle(zv::project::kSlotCDISPPNL);
  Menu(MAINMENU_DISPERSION_REPR_DISP);
  ASSERT_TRUE(Visible(zv::project::kSlotCDISPPNL));
  Activate(zv::project::kSlotCDISPPNL);
  ASSERT_EQ(Focused(zv::project::kSlotCDISPPNL), "AVGDOMAIN");
  const std::vector<zv::ui::Value> before = [&] {
    std::vector<zv::ui::Value> values;
    for (const zv::ui::ControlModel& c : zv::ui::InspectPanel(panel)->controls) values.push_back(c.value);
    return values;
  }();
  const auto unchanged = [&] {
    std::size_t i = 0;
    for (const zv::ui::ControlModel& c : zv::ui::InspectPanel(panel)->controls)
      EXPECT_TRUE(c.value == before[i++]) << c.constant << " changed";
  };
  Press(Qt::Key_Return);  // the panel just opened, the Domain switch focused
  unchanged();
  for (int control : {CDISPPNL_AVG_LINLOG, CDISPPNL_GDISP_TAKEALL, CDISPPNL_GLOBAL_POLYORDER,
                      CDISPPNL_GLOBAL_INCRATIO, CDISPPNL_ARRAY_DISPCURVELIST}) {
    SCOPED_TRACE(zv::ui::InspectCtrl(panel, control)->constant);
    frontEnd->Control(panel, control)->Widget()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter);
    unchanged();
  }
  EXPECT_TRUE(popups.Pending().empty());
  frontEnd->Control(panel, CDISPPNL_AVGDOMAIN)->Widget()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Space);
  int domain = -1;
  zv::ui::GetCtrlVal(panel, CDISPPNL_AVGDOMAIN, domain);
  EXPECT_EQ(domain, std::get<int>(before.front()) != 0 ? 0 : 1) << "Space flips the switch";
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
