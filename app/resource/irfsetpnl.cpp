#include "app/resource/irfsetpnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeIrfSetPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(IRFSETPNL, "IRFSETPNL", "Parameters of IR Filtration (IRF)");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
