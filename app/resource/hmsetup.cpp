/*
 * Describes the project and measurement set-up window as one tab control whose pages, in order,
 * are hardware set-up and measurement set-up.
 */
#include "app/resource/hmsetup.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeHmSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(HMSETUP, "HMSETUP", "Project and Measurement Setup");
  panel.controls = {
      Tab(HMSETUP_TAB, "TAB", {DescribeHwSetup(), DescribeMeasSetup()}),
  };
  return panel;
}

}  // namespace zv::res
