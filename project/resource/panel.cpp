/*
 * Builds the main window: an Exit button, a tab control whose four pages come from the page
 * builders in tab order (measurement, analysis, DISPCURV, EXDTHD), and the main menu bar.
 */
#include "project/resource/panel.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribePanel() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(PANEL, "PANEL", "Zelvora");
  panel.callback = "MainPanelCallback";  // the close box asks the exit question
  panel.controls = {
      Button(PANEL_COMMANDBUTTON, "COMMANDBUTTON", "Exit").Callback("QuitProgCallback"),
      Tab(PANEL_KiroqPANEL, "KiroqPANEL",
          {DescribeMeasPanel(), DescribeSasw(), DescribeDispCurv(), DescribeExdthd()}),
  };
  panel.menuBar = DescribeMainMenu();
  return panel;
}

}  // namespace zv::res
