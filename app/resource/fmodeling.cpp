#include "app/resource/fmodeling.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeFModeling() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(FMODELING, "FMODELING", "Parameters for Forward Modeling");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
