/*
 * Describes the axis dialog of the graph of experimental and theoretical curves. Its controls
 * match the dispersion-curve dialog one for one and even keep the DSP_ field names. Only the id
 * constants, the first quantity label and the two button callbacks differ.
 */
#include "project/resource/exd_scale.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeExdScale() {
  using namespace zv::ui::desc;
  // Code 0 reads phase velocity here but velocity on the other dialog, while 1 frequency and 2
  // wavelength are the same on both. This one list feeds both the X ring and the Y ring.
  const std::vector<zv::ui::ItemDesc> quantities = {
      {"Phase Velocity", 0}, {"Frequency", 1}, {"Wavelength", 2}};
  zv::ui::PanelDesc panel = Panel(EXD_SCALE, "EXD_SCALE", "Axis Attributes");
  // As on the other dialog, only OK and Cancel name callbacks, and the current-range strings are
  // read-only.
  panel.controls = {
      Ring(EXD_SCALE_XDISPLAY_TYPE, "XDISPLAY_TYPE", "X Axis", quantities),
      Switch(EXD_SCALE_DSP_XLINEARLOG, "DSP_XLINEARLOG", "Axis Style : (Linear/Log)"),
      Switch(EXD_SCALE_DSP_XAUTOSCALE, "DSP_XAUTOSCALE", "Auto Scale :"),
      String(EXD_SCALE_DSP_XMIN, "DSP_XMIN", "Current Range  Min :").Indicator(),
      String(EXD_SCALE_DSP_XMAX, "DSP_XMAX", "Current Range  Max :").Indicator(),
      NumericDouble(EXD_SCALE_DSP_XMIN_NEW, "DSP_XMIN_NEW", "New Range  Min :"),
      NumericDouble(EXD_SCALE_DSP_XMAX_NEW, "DSP_XMAX_NEW", "New Range  Max :"),
      Ring(EXD_SCALE_YDISPLAY_TYPE, "YDISPLAY_TYPE", "Y Axis", quantities),
      Switch(EXD_SCALE_DSP_YLINEARLOG, "DSP_YLINEARLOG", "Axis Style : (Linear/Log)"),
      Switch(EXD_SCALE_DSP_YAUTOSCALE, "DSP_YAUTOSCALE", "Auto Scale :"),
      String(EXD_SCALE_DSP_YMIN, "DSP_YMIN", "Current Range  Min :").Indicator(),
      String(EXD_SCALE_DSP_YMAX, "DSP_YMAX", "Current Range  Max :").Indicator(),
      NumericDouble(EXD_SCALE_DSP_YMIN_NEW, "DSP_YMIN_NEW", "New Range  Min :"),
      NumericDouble(EXD_SCALE_DSP_YMAX_NEW, "DSP_YMAX_NEW", "New Range  Max :"),
      Button(EXD_SCALE_OK, "OK", "OK").Callback("EXDTHDManualScaleCallback"),
      Button(EXD_SCALE_CANCEL, "CANCEL", "Cancel").Callback("EXDTHDManualScaleCancelCallback"),
  };
  return panel;
}

}  // namespace zv::res
