/*
 * Loads the program's own resource into a freshly reset user-interface model, displays the main
 * panel and the set-up panel, and lets a Qt front end build their windows. The test walks every
 * control of both panels, descending into each tab page, and checks that each control has a widget
 * and, where it has a label, shows the plain-text form of that label. It also checks the main
 * window's title, which gains the name of the page shown, and its menu bar, then saves a
 * screenshot of each window to the build folder.
 */
#include "app/callbacks.h"
#include "project/resource/hmsetup.h"
#include "project/resource/panel.h"
#include "project/resource/resource.h"
#include "gui/qt_text.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/test_util.h"

#include <QMenuBar>
#include <QTabWidget>

#include <string>

namespace zv::gui::testing {
namespace {

/// The program's own resource with PANEL and HMSETUP shown, as the start-up shows them.
class MainWindowTest : public ::testing::Test {
 protected:
  // Order matters: callbacks and the resource are registered before any panel loads, and ASSERT
  // stops SetUp at the first step that fails.
  void SetUp() override {
    zv::ui::ResetUserInterface();
    ASSERT_EQ(zv::app::RegisterProgramCallbacks(), zv::ui::kOk);
    ASSERT_EQ(zv::res::RegisterResource(), zv::ui::kOk);
    frontEnd = std::make_unique<QtFrontEnd>();
    // A handle above 0 means the panel loaded, which the two ASSERT_GT checks require before
    // anything is displayed.
    main = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::PANEL);
    setup = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::HMSETUP);
    ASSERT_GT(main, 0);
    ASSERT_GT(setup, 0);
    // The test expects this title with the shown page's name appended in brackets, so both must
    // change together.
    zv::ui::SetPanelAttribute(main, zv::ui::Attr::Title, "Roravav 4.1 - ProjID:measID");
    zv::ui::DisplayPanel(main);
    zv::ui::DisplayPanel(setup);
    // Flush and then processEvents, so the Qt windows match the displayed panels before any check
    // reads them.
    frontEnd->Flush();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the windows go first, then the model they were
    // built from.
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  /// Checks that every control of the panel and of its tab pages has its widget and label.
  void ExpectEveryControlShown(int panel) {
    const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(frontEnd->View(panel), nullptr) << p->constant;
    for (const zv::ui::ControlModel& c : p->controls) {
      SCOPED_TRACE(p->constant + "/" + c.constant);
      // A tab control is not counted itself; instead each tab's text must equal its page panel's
      // plain title, and that page is walked recursively.
      if (c.kind == zv::ui::CtrlKind::TabControl) {
        QTabWidget* tabs = frontEnd->View(panel)->Tabs(c.id);
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), static_cast<int>(c.pages.size()));
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
          EXPECT_EQ(tabs->tabText(static_cast<int>(i)), PlainText(zv::ui::InspectPanel(c.pages[i])->title));
          ExpectEveryControlShown(c.pages[i]);
        }
        continue;
      }
      ControlView* view = frontEnd->Control(panel, c.id);
      ASSERT_NE(view, nullptr);
      ASSERT_NE(view->Widget(), nullptr);
      if (!c.label.empty()) {
        EXPECT_EQ(view->ShownLabel(), PlainText(c.label));
      }
      // The count covers every non-tab control across all the recursive calls, so the test can
      // require that at least one control was reached.
      ++controls;
    }
  }

  void Screenshot(int panel, const std::string& name) {
    PanelWindow* window = frontEnd->Window(panel);
    ASSERT_NE(window, nullptr);
    // expandedTo takes the larger value in each dimension; a hint of 800x900, for example, becomes
    // 1000x900.
    window->resize(window->sizeHint().expandedTo(QSize(1000, 700)));
    QApplication::processEvents();
    const QString path = QString::fromStdString((zv::test::BinaryDir() / name).string());
    EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  }

  std::unique_ptr<QtFrontEnd> frontEnd;
  int main = 0;
  int setup = 0;
  int controls = 0;
};

TEST_F(MainWindowTest, TheMainWindowAndTheSetUpWindowShowEveryControlWithItsLabel) {
  ExpectEveryControlShown(main);
  ExpectEveryControlShown(setup);
  EXPECT_GT(controls, 0);
  PanelWindow* window = frontEnd->Window(main);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Roravav 4.1 - ProjID:measID [Measurement]") << "the page shown is named";
  ASSERT_NE(window->Menus(), nullptr) << "the main window carries the main menu bar";
  ASSERT_FALSE(window->menuBar()->actions().isEmpty());
  EXPECT_EQ(window->menuBar()->actions().front()->text(), "&File");
  EXPECT_EQ(frontEnd->Window(setup)->windowTitle(), "Project and Measurement Setup");
  Screenshot(main, "gui_main_window.png");
  Screenshot(setup, "gui_hmsetup.png");
}

}  // namespace
}  // namespace zv::gui::testing
