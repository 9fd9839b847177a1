#include "app/resource/measpanel.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMeasPanel() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(MEASPANEL, "MEASPANEL", "Measurement");
  page.controls = {};
  return page;
}

}  // namespace zv::res
