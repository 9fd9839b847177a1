/*
 * Builds the IRFSETPNL panel description: read-only fields for the measurement, its channels and
 * record length, a site category ring and window-mode switch, the BB and Sm numeric boxes, and
 * four buttons whose callbacks are named by string.
 */
#include "project/resource/irfsetpnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeIrfSetPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(IRFSETPNL, "IRFSETPNL", "Parameters of IR Filtration (IRF)");
  // The first five controls are indicators. List order differs from id order: SITECAT is 2 but
  // comes fifth. The BB and Sm boxes get no default value here. The Site Category values 0 to 2
  // match those of LOADTXDATA_SITECAT, and the Default button keeps the constant name
  // COMMANDBUTTON_3.
  panel.controls = {
      String(IRFSETPNL_MEASID, "MEASID", "Meas. ID").Indicator(),
      Numeric(IRFSETPNL_REFCHNL, "REFCHNL", "Ref. Channel", 1).Indicator(),
      Numeric(IRFSETPNL_DSPCHNL, "DSPCHNL", "Channel", 2).Indicator(),
      String(IRFSETPNL_RECORDLENGTH, "RECORDLENGTH", "").Indicator(),
      Ring(IRFSETPNL_SITECAT, "SITECAT", "Site Category",
           {{"Geotechnical Site", 0}, {"Concrete Site", 1}, {"Pavement Site", 2}})
          .Default(0)
          .Callback("SetupSiteCatCallback"),
      Switch(IRFSETPNL_IRFMODE, "IRFMODE", "Window Mode", 0).Callback("IRFmodeCallback"),
      NumericDouble(IRFSETPNL_BBIRF_V1, "BBIRF_V1", "BB V1"),
      NumericDouble(IRFSETPNL_BBIRF_V2, "BBIRF_V2", "BB V2"),
      NumericDouble(IRFSETPNL_BBIRF_V3, "BBIRF_V3", "BB V3"),
      NumericDouble(IRFSETPNL_BBIRF_V4, "BBIRF_V4", "BB V4"),
      NumericDouble(IRFSETPNL_SMIRF_V1, "SMIRF_V1", "Sm V1"),
      NumericDouble(IRFSETPNL_SMIRF_V2, "SMIRF_V2", "Sm V2"),
      NumericDouble(IRFSETPNL_SMIRF_V3, "SMIRF_V3", "Sm V3"),
      NumericDouble(IRFSETPNL_SMIRF_V4, "SMIRF_V4", "Sm V4"),
      NumericDouble(IRFSETPNL_SMIRF_T1, "SMIRF_T1", "Sm T1 (s)"),
      NumericDouble(IRFSETPNL_SMIRF_T2, "SMIRF_T2", "Sm T2 (s)"),
      NumericDouble(IRFSETPNL_SMIRF_T3, "SMIRF_T3", "Sm T3 (s)"),
      NumericDouble(IRFSETPNL_SMIRF_T4, "SMIRF_T4", "Sm T4 (s)"),
      Button(IRFSETPNL_OK, "OK", "OK").Callback("IRFsetupOkCallback"),
      Button(IRFSETPNL_APPLY, "APPLY", "Apply").Callback("UpdateIrfParamCallback"),
      Button(IRFSETPNL_COMMANDBUTTON_3, "COMMANDBUTTON_3", "Default").Callback("DefaultIRFparmCallback"),
      Button(IRFSETPNL_CANCEL, "CANCEL", "Cancel").Callback("CloseIRFCallback"),
  };
  return panel;
}

}  // namespace zv::res
