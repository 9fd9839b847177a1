/*
 * Describes the inversion-analysis parameter panel by id, resource name and title; it has no
 * controls.
 */
#include "app/resource/inversion.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeInversion() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(INVERSION, "INVERSION", "Parameters for Inversion Analysis");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
