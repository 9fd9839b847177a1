/*
 * Describes the automatic-save panel by id, resource name and title; it declares no controls.
 */
#include "app/resource/asavedlg.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeASaveDlg() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ASAVEDLG, "ASAVEDLG", "Automated Save");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
