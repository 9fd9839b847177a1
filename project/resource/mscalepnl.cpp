/*
 * Builds the manual scale panel. Four read-only texts show the axis limits in force, and four
 * numeric fields take the new limits. OK hands control to ManualScaleCallback and Cancel to
 * ManualScaleCancelCallback.
 */
#include "project/resource/mscalepnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMScalePnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(MSCALEPNL, "MSCALEPNL", "Manual Scale");
  panel.controls = {
      // The limits in force, as texts, and the limits to apply.
      String(MSCALEPNL_XAXIS_MIN, "XAXIS_MIN", "X min now").Indicator(),
      String(MSCALEPNL_XAXIS_MAX, "XAXIS_MAX", "X max now").Indicator(),
      String(MSCALEPNL_YAXIS_MIN, "YAXIS_MIN", "Y min now").Indicator(),
      String(MSCALEPNL_YAXIS_MAX, "YAXIS_MAX", "Y max now").Indicator(),
      NumericDouble(MSCALEPNL_AXISRANGE_XMIN, "AXISRANGE_XMIN", "X min"),
      NumericDouble(MSCALEPNL_AXISRANGE_XMAX, "AXISRANGE_XMAX", "X max"),
      NumericDouble(MSCALEPNL_AXISRANGE_YMIN, "AXISRANGE_YMIN", "Y min"),
      NumericDouble(MSCALEPNL_AXISRANGE_YMAX, "AXISRANGE_YMAX", "Y max"),
      Button(MSCALEPNL_OK, "OK", "OK").Callback("ManualScaleCallback"),
      Button(MSCALEPNL_CANCEL, "CANCEL", "Cancel").Callback("ManualScaleCancelCallback"),
  };
  return panel;
}

}  // namespace zv::res
