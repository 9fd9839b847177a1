/*
 * Describes the measurement set-up tab page by id, resource name and title; no controls.
 */
#include "app/resource/meassetup.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMeasSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(MEASSETUP, "MEASSETUP", "Measurement Setup");
  page.controls = {};
  return page;
}

}  // namespace zv::res
