/*
 * Describes the dispersion-curve tab page, which holds one graph control, DISPCURV_GRAPH, titled
 * Dispersion Curves.
 */
#include "app/resource/dispcurv.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeDispCurv() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(DISPCURV, "DISPCURV", "Dispersion Curve");
  page.controls = {
      Graph(DISPCURV_GRAPH, "GRAPH", "Dispersion Curves"),
  };
  return page;
}

}  // namespace zv::res
