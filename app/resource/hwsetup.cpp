/*
 * Describes the hardware set-up tab page by id, name and title; no controls.
 */
#include "app/resource/hwsetup.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeHwSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(HWSETUP, "HWSETUP", "Hardware Setup");
  page.controls = {};
  return page;
}

}  // namespace zv::res
