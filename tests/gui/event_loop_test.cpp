/*
 * Tests the Qt event loop and popups behind the program's user-interface calls. Clicks come from
 * QTimer callbacks, because they must land while RunUserInterface or a long callback is already
 * running. WhenDialogShows polls for the active modal widget, so a test can answer a dialog that a
 * popup call opens and then waits on. The last test runs the built program with every display
 * variable removed, once with no arguments and once with export arguments.
 */
#include "gui/qt_popups.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace zv::gui::testing {
namespace {

/// Runs `act` on the modal dialog as soon as it shows.
void WhenDialogShows(std::function<void(QWidget*)> act) {
  // The timer has no parent; it removes itself with deleteLater once a dialog is found, and polls
  // every 10 ms until then.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Using the timer as context ends the connection when the timer is deleted.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act]() {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      // The timer stops before act runs, so a later tick cannot answer the same dialog twice.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

// Only a commit quits, and 7 becomes the value RunUserInterface returns.
int QuitWithSeven(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) zv::ui::QuitUserInterface(7);
  return 0;
}

TEST_F(GuiTest, RunUserInterfaceRunsQtsLoopUntilACallbackQuits) {
  zv::ui::InstallCtrlCallback(panel, G_QUIT, QuitWithSeven, nullptr);
  QWidget* quit = Widget(G_QUIT);
  // The 20 ms shot is queued before the loop starts, so the click arrives while RunUserInterface
  // is waiting.
  QTimer::singleShot(20, quit, [quit]() { QTest::mouseClick(quit, Qt::LeftButton); });
  EXPECT_EQ(zv::ui::RunUserInterface(), 7);
  zv::ui::HidePanel(panel);
  // With the panel hidden, the loop is expected to return 0 at once instead of blocking.
  EXPECT_EQ(zv::ui::RunUserInterface(), 0) << "no window left to wait on: the loop returns";
}

// One instance is passed as data to both callbacks: the stop callback sets stopped and the long
// callback reads it.
struct LongRun {
  bool stopped = false;
  int rounds = 0;
};

int StopCallback(int, int, int event, void* data, int, int) {
  if (event == zv::ui::kEventCommit) static_cast<LongRun*>(data)->stopped = true;
  return 0;
}

int LongCallback(int, int, int event, void* data, int, int) {
  auto* run = static_cast<LongRun*>(data);
  if (event != zv::ui::kEventCommit) return 0;
  zv::ui::SetWaitCursor(1);
  // A measurement-like loop: it lets the window deliver input between its steps.
  while (!run->stopped && run->rounds < 100000) {
    ++run->rounds;
    QTest::qWait(1);
    // Without this call the stop click could not be delivered and stopped would stay false.
    zv::ui::ProcessSystemEvents();
  }
  zv::ui::SetWaitCursor(0);
  return 0;
}

TEST_F(GuiTest, AStopButtonWorksDuringALongCallbackAndTheWaitCursorShows) {
  LongRun run;
  zv::ui::InstallCtrlCallback(panel, G_RUN, LongCallback, &run);
  zv::ui::InstallCtrlCallback(panel, G_STOP, StopCallback, &run);
  QWidget* stop = Widget(G_STOP);
  bool waitCursorSeen = false;
  // The 50 ms shot fires while the run callback is looping, checks the override cursor first, then
  // clicks stop.
  QTimer::singleShot(50, stop, [stop, &waitCursorSeen]() {
    waitCursorSeen =
        QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QTest::mouseClick(stop, Qt::LeftButton);
  });
  QTest::mouseClick(Widget(G_RUN), Qt::LeftButton);
  zv::ui::ProcessSystemEvents();
  EXPECT_TRUE(run.stopped);
  EXPECT_LT(run.rounds, 100000);
  EXPECT_TRUE(waitCursorSeen);
  // SetWaitCursor(0) must leave no override cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone afterwards";
}

TEST_F(GuiTest, PopupsAreModalQtDialogsTitledAsTheProgramAsks) {
  QtPopups popups;
  QString title;
  WhenDialogShows([&title](QWidget* d) {
    title = d->windowTitle();
    qobject_cast<QMessageBox*>(d)->button(QMessageBox::Yes)->click();
  });
  // Yes gives 1, No gives 0, and accepting a message gives 0.
  EXPECT_EQ(popups.Confirm("Roravav 4.1", "Do you want to exit the program ?"), 1);
  EXPECT_EQ(title, "Roravav 4.1");
  WhenDialogShows([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click(); });
  EXPECT_EQ(popups.Confirm("Roravav 4.1", "Overwrite ?"), 0);
  WhenDialogShows([](QWidget* d) { qobject_cast<QMessageBox*>(d)->accept(); });
  EXPECT_EQ(popups.Message("Roravav 4.1", "Done."), 0);

  std::string answer = "old";
  WhenDialogShows([](QWidget* d) {
    auto* edit = d->findChild<QLineEdit*>();
    edit->setText("a very long measurement name");
    qobject_cast<QDialog*>(d)->accept();
  });
  // With a maximum length of 6, the typed text is cut to its first six characters, "a very".
  EXPECT_EQ(popups.Prompt("Roravav 4.1", "New measurement ID", 6, answer), 0);
  EXPECT_EQ(answer, "a very") << "at most maxLength characters";
  WhenDialogShows([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
  EXPECT_EQ(popups.Prompt("Roravav 4.1", "New measurement ID", 6, answer), zv::ui::kErrCancelled);
  EXPECT_EQ(answer, "a very") << "a cancel leaves the answer alone";
}

TEST_F(GuiTest, TheFileDialogTellsExistingFilesFromNewNames) {
  QtPopups popups;
  zv::test::TempDir dir;
  // site.da exists, so the later Load finds an existing file, while "fresh" is a new name.
  std::ofstream(dir / "site.da") << "x";
  zv::ui::FileSelectRequest request;
  request.startFolder = dir.path().string();
  request.defaultSpec = "*.da";
  request.typeList = "*.da";
  request.title = "Save Project";
  request.button = zv::ui::FileButton::Save;
  std::string path;
  auto choose = [](const QString& name) {
    WhenDialogShows([name](QWidget* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      // Typed into the name field: the dialog's folder listing fills in the background.
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
    });
  };
  choose("fresh");
  EXPECT_EQ(popups.FileSelect(request, path), zv::ui::kNewFileSelected);
  // A name typed without an extension gets ".da" from the default pattern: "fresh" becomes
  // fresh.da.
  EXPECT_EQ(path, (dir / "fresh.da").string()) << "the extension of the default file pattern is added";
  WhenDialogShows([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
  EXPECT_EQ(popups.FileSelect(request, path), zv::ui::kNoFileSelected);
  request.button = zv::ui::FileButton::Load;
  choose("site.da");
  EXPECT_EQ(popups.FileSelect(request, path), zv::ui::kExistingFileSelected);
  EXPECT_EQ(path, (dir / "site.da").string());
}

TEST(ProgramEntryTest, WithoutADisplayTheWindowIsNotAttemptedAndUnattendedRunsNeedNone) {
  const std::string program = (zv::test::BinaryDir() / "zelvora4p1").string();
  // env -u removes the display variables, so Qt has no display to open.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  zv::test::TempDir dir;
  const zv::test::ProgramRun windowed =
      zv::test::RunCaptured(env + zv::test::ShellQuoted(program), dir.path());
  EXPECT_EQ(windowed.status, 1) << "no abort for a missing display";
  EXPECT_NE(windowed.errors.find("no display"), std::string::npos);
  const std::string args = " export " + zv::test::ShellQuoted((dir / "none.da").string()) + " " +
                           zv::test::ShellQuoted((dir / "out.txt").string()) + " measID 0 1 0";
  const zv::test::ProgramRun unattended =
      zv::test::RunCaptured(env + zv::test::ShellQuoted(program) + args, dir.path());
  EXPECT_NE(unattended.status, -1);
  EXPECT_EQ(unattended.errors.find("no display"), std::string::npos)
      << "an unattended run never opens the window";
}

}  // namespace
}  // namespace zv::gui::testing
