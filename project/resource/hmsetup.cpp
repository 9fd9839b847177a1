/*
 * Describes the project and measurement set-up window. It holds a project ID field, a measurement
 * ID field, the ID list with Add, Rename and Remove buttons, and a tab control with the hardware
 * and measurement pages.
 */
#include "project/resource/hmsetup.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeHmSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(HMSETUP, "HMSETUP", "Project and Measurement Setup");
  // Both pages are built in place by calling DescribeHwSetup and DescribeMeasSetup. Each page's
  // index in the tab follows the order of these two calls.
  panel.controls = {
      String(HMSETUP_PROJID, "PROJID", "Project ID").Callback("UpdateProjIDCallback"),
      String(HMSETUP_MEASID, "MEASID", "Measurement ID"),
      // One entry per measurement ID of the project; the value is the MeasSetup's list index.
      ListBox(HMSETUP_MEASIDLISTBOX, "MEASIDLISTBOX", "Measurement IDs", {}, zv::ui::DataType::Int)
          .Callback("UpdateMeasIDListCallback"),
      Button(HMSETUP_MEASADD, "MEASADD", "Add").Callback("AddMeasIDCallback"),
      Button(HMSETUP_MEASUPDATE, "MEASUPDATE", "Rename").Callback("RenameMeasIDCallback"),
      Button(HMSETUP_MEASREMOVE_4, "MEASREMOVE_4", "Remove").Callback("RemoveMeasIDCallback"),
      Tab(HMSETUP_TAB, "TAB", {DescribeHwSetup(), DescribeMeasSetup()}),
  };
  return panel;
}

}  // namespace zv::res
