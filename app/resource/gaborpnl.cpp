/*
 * Describes the Gabor-spectrum parameter panel by id, resource name and title; it has no controls.
 */
#include "app/resource/gaborpnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeGaborPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(GABORPNL, "GABORPNL", "Parameters of Gabor Spectrum");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
