/*
 * Describes the impulse-response filtration panel with one Site Category ring; its values start at
 * 0 (geotechnical) rather than 1, and geotechnical is the default.
 */
#include "app/resource/irfsetpnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeIrfSetPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(IRFSETPNL, "IRFSETPNL", "Parameters of IR Filtration (IRF)");
  panel.controls = {
      Ring(IRFSETPNL_SITECAT, "SITECAT", "Site Category",
           {{"Geotechnical Site", 0}, {"Concrete Site", 1}, {"Pavement Site", 2}})
          .Default(0),  // SetupSiteCatCallback
  };
  return panel;
}

}  // namespace zv::res
