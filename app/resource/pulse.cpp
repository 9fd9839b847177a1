/*
 * Describes the waveform-generation panel by id, resource name and title; its control list is
 * empty.
 */
#include "app/resource/pulse.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribePulse() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(PULSE, "PULSE", "Generation of Waveform");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
