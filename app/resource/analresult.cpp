/*
 * Describes the analysis-results panel by its id, resource name and title, with an empty control
 * list.
 */
#include "app/resource/analresult.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeAnalResult() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ANALRESULT, "ANALRESULT", "Tables of Analysis Results");
  panel.controls = {};
  return panel;
}

}  // namespace zv::res
