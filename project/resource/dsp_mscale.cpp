/*
 * Describes the axis dialog of the dispersion-curve graph. For each axis it has a quantity ring,
 * linear/log and autoscale switches, two read-only strings for the current range and two numeric
 * fields for a new range, followed by OK and Cancel.
 */
#include "project/resource/dsp_mscale.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeDspMScale() {
  using namespace zv::ui::desc;
  // One list serves both axis rings, so X and Y use the same codes: 0 velocity, 1 frequency, 2
  // wavelength.
  const std::vector<zv::ui::ItemDesc> quantities = {{"Velocity", 0}, {"Frequency", 1}, {"Wavelength", 2}};
  zv::ui::PanelDesc panel = Panel(DSP_MSCALE, "DSP_MSCALE", "Axis Attributes");
  // The current range appears as Indicator strings the user cannot edit, and only the New Range
  // numerics take input. None of the axis controls carries a callback; only OK and Cancel do.
  panel.controls = {
      Ring(DSP_MSCALE_XDISPLAY_TYPE, "XDISPLAY_TYPE", "X Axis", quantities),
      Switch(DSP_MSCALE_DSP_XLINEARLOG, "DSP_XLINEARLOG", "Axis Style : (Linear/Log)"),
      Switch(DSP_MSCALE_DSP_XAUTOSCALE, "DSP_XAUTOSCALE", "Auto Scale :"),
      String(DSP_MSCALE_DSP_XMIN, "DSP_XMIN", "Current Range  Min :").Indicator(),
      String(DSP_MSCALE_DSP_XMAX, "DSP_XMAX", "Current Range  Max :").Indicator(),
      NumericDouble(DSP_MSCALE_DSP_XMIN_NEW, "DSP_XMIN_NEW", "New Range  Min :"),
      NumericDouble(DSP_MSCALE_DSP_XMAX_NEW, "DSP_XMAX_NEW", "New Range  Max :"),
      Ring(DSP_MSCALE_YDISPLAY_TYPE, "YDISPLAY_TYPE", "Y Axis", quantities),
      Switch(DSP_MSCALE_DSP_YLINEARLOG, "DSP_YLINEARLOG", "Axis Style : (Linear/Log)"),
      Switch(DSP_MSCALE_DSP_YAUTOSCALE, "DSP_YAUTOSCALE", "Auto Scale :"),
      String(DSP_MSCALE_DSP_YMIN, "DSP_YMIN", "Current Range  Min :").Indicator(),
      String(DSP_MSCALE_DSP_YMAX, "DSP_YMAX", "Current Range  Max :").Indicator(),
      NumericDouble(DSP_MSCALE_DSP_YMIN_NEW, "DSP_YMIN_NEW", "New Range  Min :"),
      NumericDouble(DSP_MSCALE_DSP_YMAX_NEW, "DSP_YMAX_NEW", "New Range  Max :"),
      Button(DSP_MSCALE_OK, "OK", "OK").Callback("DSPManualScaleCallback"),
      Button(DSP_MSCALE_CANCEL, "CANCEL", "Cancel").Callback("DSPManualScaleCancelCallback"),
  };
  return panel;
}

}  // namespace zv::res
