#include "project/resource/aboutpnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeAboutPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ABOUTPNL, "ABOUTPNL", "About Zelvora");
  panel.controls = {
      // The program title is put in when the box is shown.
      TextMessage(ABOUTPNL_TITLE, "TITLE", "Zelvora"),
      TextMessage(ABOUTPNL_TEXT, "TEXT",
                  "Zelvora: surface-wave testing of soil sites, from the field records of receiver pairs to "
                  "dispersion curves and the shear-wave velocity profile."),
      Button(ABOUTPNL_OK, "OK", "OK").Callback("AboutOKCallback"),
  };
  return panel;
}

}  // namespace zv::res
