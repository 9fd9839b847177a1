/*
 * Describes the EXD/THD graph's axis-attributes panel by id, name and title; it has no controls.
 */
#include "app/resource/exd_scale.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeExdScale() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(EXD_SCALE, "EXD_SCALE", "Axis Attributes");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
