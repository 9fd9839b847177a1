// The program's windows with the Qt front end on the simulated device: the function keys printed
// on buttons operate them in the window that shows them, and every window fits a 1024 x 768
// screen with each of its buttons inside it.

#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "project/resource/asavedlg.h"
#include "project/resource/hmsetup.h"
#include "project/resource/measpanel.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "tests/gui/simulated_device_window.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>

#include <string>

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

// The smallest screen the program is used on, less a window manager's title bar and frame.
const QSize kScreen(1024 - 8, 768 - 40);

class ProgramWindows : public SimulatedDeviceWindow {
 protected:
  void SetUp() override {
    SimulatedDeviceWindow::SetUp();
    if (HasFatalFailure()) return;
    frontEnd->Flush();
    QApplication::processEvents();
  }

  bool Visible(int slot) {
    int visible = 0;
    zv::ui::GetPanelAttribute(PanelHandle(slot), zv::ui::Attr::Visible, visible);
    return visible == 1;
  }

  // Presses a key in the window of the panel in `slot` (made the active window first), then runs
  // the events it queued.
  void PressKey(int slot, Qt::Key key) {
    PanelWindow* window = frontEnd->Window(PanelHandle(slot));
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, key);
    zv::ui::ProcessSystemEvents();
    frontEnd->Flush();
  }

  // Every visible button of the panel, and of the page each of its tab controls shows, lies
  // inside `window`.
  void ExpectButtonsInside(PanelWindow* window, int panel) {
    const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel);
    ASSERT_NE(p, nullptr);
    const QRect inside(QPoint(0, 0), window->size());
    for (const zv::ui::ControlModel& c : p->controls) {
      if (!c.visible) continue;
      if (c.kind == zv::ui::CtrlKind::TabControl) {
        QTabWidget* tabs = frontEnd->View(panel)->Tabs(c.id);
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
          tabs->setCurrentIndex(page);
          QApplication::processEvents();
          ExpectButtonsInside(window, c.pages[static_cast<std::size_t>(page)]);
        }
        continue;
      }
      if (c.kind != zv::ui::CtrlKind::CommandButton) continue;
      QWidget* button = frontEnd->Control(panel, c.id)->Widget();
      const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
      EXPECT_TRUE(inside.contains(at)) << p->constant << "/" << c.constant << " at " << at.x() << ","
                                       << at.y() << " " << at.width() << "x" << at.height();
    }
  }
};

TEST_F(ProgramWindows, TheFunctionKeysOfTheMeasurementPageAndOfAutomatedSaveOperateTheirButtons) {
  ASSERT_FALSE(Visible(zv::project::kSlotHMSETUP));
  PressKey(zv::project::kSlotPANEL, Qt::Key_F2);
  EXPECT_TRUE(Visible(zv::project::kSlotHMSETUP)) << "F2: Hardware";
  int page = -1;
  zv::ui::GetActiveTabPage(PanelHandle(zv::project::kSlotHMSETUP), HMSETUP_TAB, page);
  EXPECT_EQ(page, 0);

  PressKey(zv::project::kSlotPANEL, Qt::Key_F10);
  ASSERT_TRUE(Visible(zv::project::kSlotASAVEDLG)) << "F10: Auto Save";
  std::string name;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotASAVEDLG), ASAVEDLG_FILENAME, name);
  EXPECT_EQ(name, "Trace_2");
  PressKey(zv::project::kSlotASAVEDLG, Qt::Key_F10);
  EXPECT_FALSE(Visible(zv::project::kSlotASAVEDLG)) << "Close (F10) of Automated Save";

  popups.ExpectPromptCancel("Please enter a new measurement ID.");
  PressKey(zv::project::kSlotPANEL, Qt::Key_F1);  // F1: New Meas. asks for the new ID
  EXPECT_TRUE(popups.Pending().empty());

  // On another page the measurement page's keys do nothing.
  zv::ui::SetActiveTabPage(PanelHandle(zv::project::kSlotPANEL), PANEL_KiroqPANEL, 1);
  frontEnd->Flush();
  PressKey(zv::project::kSlotPANEL, Qt::Key_F10);
  EXPECT_FALSE(Visible(zv::project::kSlotASAVEDLG));
}

// A name typed over the proposal and saved with F9 while the field still has the focus is the
// name written.
TEST_F(ProgramWindows, AutomatedSaveWithF9WritesTheNameJustTyped) {
  zv::test::TempDir dir;
  PressKey(zv::project::kSlotPANEL, Qt::Key_F10);
  ASSERT_TRUE(Visible(zv::project::kSlotASAVEDLG));
  const int dialog = PanelHandle(zv::project::kSlotASAVEDLG);
  zv::ui::SetCtrlVal(dialog, ASAVEDLG_PATHNAME, dir.path().string());
  frontEnd->Flush();
  auto* field = qobject_cast<QLineEdit*>(frontEnd->Control(dialog, ASAVEDLG_FILENAME)->Widget());
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "Shot5");
  PressKey(zv::project::kSlotASAVEDLG, Qt::Key_F9);
  EXPECT_TRUE(std::filesystem::exists(dir / "Shot5.da"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Trace_2.da"));
  std::string running;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotMEASPANEL), MEASPANEL_AUTOFILE, running);
  EXPECT_EQ(running, "Shot5");
}

// Automated Save opens with its Save button focused: F10, then Return, writes the proposed name.
TEST_F(ProgramWindows, AutomatedSaveOpensOnSaveSoF10ThenReturnWritesTheProposedName) {
  zv::test::TempDir dir;
  PressKey(zv::project::kSlotPANEL, Qt::Key_F10);
  ASSERT_TRUE(Visible(zv::project::kSlotASAVEDLG));
  const int dialog = PanelHandle(zv::project::kSlotASAVEDLG);
  PanelWindow* window = frontEnd->Window(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* save = frontEnd->Control(dialog, ASAVEDLG_AUTOSAVE)->Widget();
  EXPECT_EQ(QApplication::focusWidget(), save);
  EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << "Save shows the focus mark";
  zv::ui::SetCtrlVal(dialog, ASAVEDLG_PATHNAME, dir.path().string());  // the folder only
  frontEnd->Flush();
  std::string proposed;
  zv::ui::GetCtrlVal(dialog, ASAVEDLG_FILENAME, proposed);
  EXPECT_EQ(proposed, "Trace_2");
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Return);
  zv::ui::ProcessSystemEvents();
  frontEnd->Flush();
  EXPECT_TRUE(std::filesystem::exists(dir / "Trace_2.da"));
}

TEST_F(ProgramWindows, EveryWindowFitsA1024By768ScreenWithEachOfItsButtonsInside) {
  int windows = 0;
  for (int handle : zv::ui::GetPanelHandles()) {
    PanelWindow* window = frontEnd->Window(handle);
    if (window == nullptr) continue;  // tab pages live in their parent's window
    const zv::ui::PanelModel* p = zv::ui::InspectPanel(handle);
    SCOPED_TRACE(p->constant);
    ++windows;
    window->show();
    window->resize(kScreen);
    QApplication::processEvents();
    EXPECT_LE(window->width(), kScreen.width()) << "minimum width " << window->minimumSizeHint().width();
    EXPECT_LE(window->height(), kScreen.height()) << "minimum height " << window->minimumSizeHint().height();
    ExpectButtonsInside(window, handle);
  }
  EXPECT_GE(windows, 15);
}

}  // namespace
}  // namespace zv::gui::testing
