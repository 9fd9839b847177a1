#include "project/resource/devpanel.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeDevPanel() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(DEVPANEL, "DEVPANEL", "Select a DAQ Device");
  panel.controls = {
      // One entry per device; label and value are the same text ("Dev1: E Series DAQ").
      ListBox(DEVPANEL_DEVICEID, "DEVICEID", "Devices", {}, zv::ui::DataType::String),
      Button(DEVPANEL_COMMANDBUTTON, "COMMANDBUTTON", "OK").Callback("DeviceSetupOKCallback"),
  };
  return panel;
}

}  // namespace zv::res
