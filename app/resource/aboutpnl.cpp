/*
 * Describes the About panel: one OK button, whose press calls the callback registered under the
 * name AboutOKCallback.
 */
#include "app/resource/aboutpnl.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeAboutPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ABOUTPNL, "ABOUTPNL", "About Zelvora");
  panel.controls = {
      Button(ABOUTPNL_OK, "OK", "OK").Callback("AboutOKCallback"),
  };
  return panel;
}

}  // namespace zv::res
