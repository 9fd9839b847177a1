/*
 * Describes the dispersion graph's axis-attributes panel by id, name and title; it has no
 * controls.
 */
#include "app/resource/dsp_mscale.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeDspMScale() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(DSP_MSCALE, "DSP_MSCALE", "Axis Attributes");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
