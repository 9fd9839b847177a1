#include "app/resource/sasw.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeSasw() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(SASW, "SASW", "Analysis");
  page.controls = {};
  return page;
}

}  // namespace zv::res
