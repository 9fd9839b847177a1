/*
 * Describes the phase-velocity tomography panel by id, resource name and title; it declares no
 * controls.
 */
#include "app/resource/tmgrafpnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeTmGrafPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(TMGRAFPNL, "TMGRAFPNL", "Tomographic Image of Phase Velocity");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
