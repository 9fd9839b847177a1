// The four pages of the main window stay reachable: after every command of the main menu the
// window shows one of its pages and every page keeps its tab; a command that shows a page
// switches to it; the tomography view and the waveform panel leave the page shown before in
// place for when they close; the title names the page shown.

#include <stdlib.h>

#include <QTabWidget>

#include <string>
#include <vector>

#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/tomography_panel.h"
#include "app/hw_setup_panel.h"
#include "app/main_window.h"
#include "project/resource/mainmenu.h"
#include "gui/panel_view.h"
#include "gui/printing.h"
#include "gui/panel_window.h"
#include "modeling/panels/inversion_window.h"
#include "modeling/panels/pulse_panel.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;

constexpr int kPageSlots[] = {zv::project::kSlotMEASPANEL, zv::project::kSlotSASW, zv::project::kSlotDISPCURV,
                              zv::project::kSlotEXDTHD};

// Answers every popup so that nothing is started or lost: No, Cancel, no file.
class DeclineEverything : public zv::ui::PopupHandler {
 public:
  int Message(const std::string&, const std::string&) override { return 0; }
  int Confirm(const std::string&, const std::string&) override { return 0; }
  int YesNoCancel(const std::string&, const std::string&) override { return zv::ui::kAnswerCancel; }
  int Prompt(const std::string&, const std::string&, int, std::string&) override {
    return zv::ui::kErrCancelled;
  }
  int FileSelect(const zv::ui::FileSelectRequest&, std::string&) override { return zv::ui::kNoFileSelected; }
};

class MainPages : public ProjectWindow {
 protected:
  QTabWidget* Tabs() const { return frontEnd->View(Main())->Tabs(zv::res::PANEL_KiroqPANEL); }

  // The window shows one of its four pages, and each of them can be reached by its tab.
  ::testing::AssertionResult EveryPageReachable() const {
    int active = -1;
    zv::ui::GetActiveTabPage(Main(), zv::res::PANEL_KiroqPANEL, active);
    QTabWidget* tabs = Tabs();
    if (!tabs || tabs->count() != 4) return ::testing::AssertionFailure() << "no four tabs";
    if (active < 0 || active > 3 || tabs->currentIndex() != active)
      return ::testing::AssertionFailure() << "page shown " << active << ", tab " << tabs->currentIndex();
    for (int i = 0; i < 4; ++i) {
      int visible = 0;
      zv::ui::GetPanelAttribute(PanelHandle(kPageSlots[i]), zv::ui::Attr::Visible, visible);
      if (!visible || !tabs->isTabVisible(i))
        return ::testing::AssertionFailure() << "page " << i << " hidden";
    }
    return ::testing::AssertionSuccess();
  }

  int ActivePage() const {
    int active = -1;
    zv::ui::GetActiveTabPage(Main(), zv::res::PANEL_KiroqPANEL, active);
    return active;
  }
};

TEST_F(MainPages, StayReachableAfterEveryCommandOfTheMainMenu) {
  ::setenv(kPrintDirVariable, folder.path().c_str(), 1);  // print-outs to files, no print dialog
  DeclineEverything decline;
  zv::ui::SetPopupHandler(&decline);
  const zv::ui::MenuBarModel* bar = zv::ui::InspectMenuBar(zv::res::MAINMENU);
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<std::string, int>> items;
  for (const zv::ui::MenuModel& menu : bar->menus)
    for (const zv::ui::MenuItemModel& item : menu.items)
      if (!item.separator && item.submenu == 0) items.emplace_back(menu.label + " > " + item.label, item.id);
  ASSERT_GT(items.size(), 30u);
  for (const auto& [name, id] : items) {
    SCOPED_TRACE(name);
    zv::ui::CallMenuCallback(zv::res::MAINMENU, id);
    Settle();
    ASSERT_TRUE(zv::app::ProgramStarted());
    EXPECT_TRUE(EveryPageReachable());
    // The user reaches every page by its tab, and the window's title names it.
    for (int page : {3, 0, 2, 1}) {
      Tabs()->setCurrentIndex(page);
      Settle();
      EXPECT_EQ(ActivePage(), page);
      EXPECT_TRUE(frontEnd->Window(Main())->windowTitle().endsWith("[" + Tabs()->tabText(page) + "]"))
          << frontEnd->Window(Main())->windowTitle().toStdString();
    }
    // Windows the command opened close again (the tab pages are not windows).
    for (int panel : zv::ui::GetPanelHandles()) {
      const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel);
      if (panel != Main() && p && p->tabControl == 0) zv::ui::HidePanel(panel);
    }
  }
  zv::ui::SetPopupHandler(&popups);
  ::unsetenv(kPrintDirVariable);
}

TEST_F(MainPages, CommandsSwitchToTheirPageAndSeparateViewsLeaveThePageShownInPlace) {
  const struct {
    void (*command)(int, int, void*, int);
    int page;
  } switches[] = {{&zv::analysis::DispersionModeCallback, 2},
                  {&zv::app::MeasModeCallback, 1},
                  {&zv::model::OpenInvAnalWincallback, 3},
                  {&zv::app::PerformTestCallback, 0}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.page);
    s.command(0, 0, nullptr, 0);
    Settle();
    EXPECT_EQ(ActivePage(), s.page);
    EXPECT_TRUE(EveryPageReachable());
    EXPECT_TRUE(frontEnd->Window(Main())->windowTitle().endsWith("[" + Tabs()->tabText(s.page) + "]"));
  }

  zv::app::ShowMainPage(zv::project::kSlotDISPCURV);
  Settle();
  const struct {
    void (*command)(int, int, void*, int);
    int slot;
  } views[] = {{&zv::analysis::DrawTomoGrafCallback, zv::project::kSlotTMGRAFPNL},
               {&zv::model::Pulse_WaveformMenuCallback, zv::project::kSlotPULSE}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.slot);
    v.command(0, 0, nullptr, 0);
    Settle();
    PanelWindow* view = frontEnd->Window(PanelHandle(v.slot));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    view->close();
    Settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(ActivePage(), 2) << "the dispersion-curve page shown before";
    EXPECT_TRUE(EveryPageReachable());
  }
}

}  // namespace
}  // namespace zv::gui::testing
