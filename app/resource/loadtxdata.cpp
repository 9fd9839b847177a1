#include "app/resource/loadtxdata.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeLoadTxData() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(LOADTXDATA, "LOADTXDATA", "Import Text Data");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
