/*
 * Describes the manual-scale panel by id, resource name and title; it declares no controls.
 */
#include "app/resource/mscalepnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMScalePnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(MSCALEPNL, "MSCALEPNL", "Manual Scale");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
