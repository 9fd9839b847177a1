/*
 * Builds the description of the INVERSION panel as a plain value: a PanelDesc holding the panel
 * id, its constant name and title, followed by a list of control descriptions. Each control pairs
 * an id from inversion.h with that constant's name minus the INVERSION_ prefix, and with a label.
 * Where given, it also carries a default, a range, a dimmed start or a callback name passed as a
 * string. Nothing is kept between calls.
 */
#include "project/resource/inversion.h"

#include "project/resource/panels.h"

namespace zv::res {

// Each call assembles a fresh description. The string beside each id repeats its constant name
// after the prefix, e.g. INVERSION_NITER and "NITER", so renaming a constant means changing both.
zv::ui::PanelDesc DescribeInversion() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(INVERSION, "INVERSION", "Parameters for Inversion Analysis");
  // List order does not follow the ids: Save Results (26) comes before Close (25). The Data
  // Covariance items are -1 and 1, so 0 names no item. The two relative factors start dimmed while
  // the Model Covariance switch starts at 0.
  panel.controls = {
      // Starting models.
      Button(INVERSION_RUN_SMP, "RUN_SMP", "Determine Starting Model").Callback("EvalSMParamCallback"),
      Numeric(INVERSION_ALPHA_POINT, "ALPHA_POINT", "No. of Depth-to-WaveL Ratios", 10).Range(0, 1000),
      NumericDouble(INVERSION_ALPHA_FROM, "ALPHA_FROM", "From", 0.35),
      NumericDouble(INVERSION_ALPHA_TO, "ALPHA_TO", "To", 0.65),
      Button(INVERSION_ONECLICK_RUN, "ONECLICK_RUN", "One-Click Inversion")
          .Callback("OneClickInversionCallback"),
      // Inversion.
      Button(INVERSION_RUN_INV, "RUN_INV", "Run Inversion").Callback("PerformInvAnalCallback"),
      // "Given Model P." (0), "SMP %d" (-k) and "INV %d" (k).
      ListBox(INVERSION_INV_SMP, "INV_SMP", "Starting Model", {}, zv::ui::DataType::Int)
          .Callback("SelectSMParamCallback"),
      Numeric(INVERSION_NITER, "NITER", "No. of Iterations", 5).Range(0, 1000),
      Ring(INVERSION_MODELPARM, "MODELPARM", "Model Parameters", {{"Vs", 1}, {"H", 2}, {"Vs&H", 3}})
          .Default(1)
          .Callback("InvModelParamCallback"),
      NumericDouble(INVERSION_UF_H, "UF_H", "Uncertainty Factor H", 0.2),
      NumericDouble(INVERSION_UF_VS, "UF_VS", "Uncertainty Factor Vs", 0.05),
      NumericDouble(INVERSION_UF_H_REL, "UF_H_REL", "Relative Factor H", 0.2).Dim(),
      NumericDouble(INVERSION_UF_VS_REL, "UF_VS_REL", "Relative Factor Vs", 0.05).Dim(),
      NumericDouble(INVERSION_UF_VPH, "UF_VPH", "Data Uncertainty Factor", 0.05),
      NumericDouble(INVERSION_LB_H, "LB_H", "Lower Bound H", 0.01),
      NumericDouble(INVERSION_UB_H, "UB_H", "Upper Bound H", 50.0),
      NumericDouble(INVERSION_LB_VS, "LB_VS", "Lower Bound Vs", 10.0),
      NumericDouble(INVERSION_UB_VS, "UB_VS", "Upper Bound Vs", 100000.0),
      Switch(INVERSION_CM_COV, "CM_COV", "Model Covariance (Absolute/Relative)", 0)
          .Callback("MParmCovMatCallback"),
      Ring(INVERSION_CD_COV, "CD_COV", "Data Covariance", {{"Off", -1}, {"On", 1}})
          .Default(1)
          .Callback("DataCovMatCallback"),
      String(INVERSION_CONST_MP_H, "CONST_MP_H", "Constrained Layers H"),
      String(INVERSION_CONST_MP_VS, "CONST_MP_VS", "Constrained Layers Vs"),
      CheckBox(INVERSION_UPDATERHONU, "UPDATERHONU", "Update Density and Poisson's Ratio", 0),
      Button(INVERSION_SAVE_RESULT, "SAVE_RESULT", "Save Results").Callback("SaveInvResultCallback"),
      Button(INVERSION_CLOSE, "CLOSE", "Close").Callback("InvBoxCloseCallback"),
  };
  return panel;
}

}  // namespace zv::res
