/*
 * Describes the representative dispersion-curve panel by id, resource name and title; it has no
 * controls.
 */
#include "app/resource/cdisppnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeCDispPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(CDISPPNL, "CDISPPNL", "Representative Disp. Curve");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
