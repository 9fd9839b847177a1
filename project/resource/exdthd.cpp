#include "project/resource/exdthd.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeExdthd() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(EXDTHD, "EXDTHD", "F. Modeling and Inversion");
  page.controls = {
      Button(EXDTHD_RUN_INVERSION, "RUN_INVERSION", "Run Inversion").Callback("RunInvAnalCallback"),
      Button(EXDTHD_RUN_FMODEL, "RUN_FMODEL", "Run F. Modeling").Callback("RunFModelCallback"),
      Button(EXDTHD_HALTPROCESS, "HALTPROCESS", "Halt").Callback("HaltProcessCallback"),
      Button(EXDTHD_RESULT_BOX, "RESULT_BOX", "Results").Callback("ResultBoxCallback"),
      Button(EXDTHD_PRF_DISPCV, "PRF_DISPCV", "Profile and Disp. Curves").Callback("OpenFModelParamCallback"),
      // The face of the page: 1 forward modeling, any other value inversion (ChooseAnalysisCallback).
      Ring(EXDTHD_FMDORINV, "FMDORINV", "Analysis", {{"F. Modeling", 1}, {"Inversion", 2}})
          .Default(1)
          .Callback("ChooseAnalysisCallback"),
      // History rows: "INV %d" (value k), "SMP %d" (value -k).
      ListBox(EXDTHD_ITERNO, "ITERNO", "Iteration", {}, zv::ui::DataType::Int)
          .Hidden()
          .Callback("InvAnalIterNoCallback"),
      Ring(EXDTHD_PLOT_INV, "PLOT_INV", "Plot", {{"Profile", 0}, {"Resolution", 1}, {"RMS Error", 2}})
          .Default(0)
          .Hidden()
          .Callback("PlotInvResultCallback"),
      // The runs' progress, written by the program only.
      TextBox(EXDTHD_STATUSMSG, "STATUSMSG", "Status").Indicator(),
      TextBox(EXDTHD_PROCESSMSG, "PROCESSMSG", "Process").Indicator(),
      NumericDouble(EXDTHD_RMSERROR, "RMSERROR", "RMS Error").Indicator(),
      Graph(EXDTHD_PROFILE, "PROFILE", "S-Wave Velocity Profile"),
      Graph(EXDTHD_GRAPH, "GRAPH", "Exp. and Theo. Dispersion Curves").Callback("SetupEXDTHDCallback"),
      // Whose colour and marker the two rings show: 1 the experimental, 2 the theoretical curves.
      Ring(EXDTHD_SELDISPCURV, "SELDISPCURV", "Curve", {{"Experimental", 1}, {"Theoretical", 2}})
          .Default(2)
          .Callback("SetEXDTHDmarkercolorCallback"),
      Ring(EXDTHD_COLOR, "COLOR", "Color", CurveColorItems()).Callback("EXDTHDColorCallback"),
      Ring(EXDTHD_MARKER, "MARKER", "Marker", CurveMarkerItems()).Callback("EXDTHDMarkerCallback"),
      // Theoretical curves drawn: "Not Displayed" -2, "All" -1, "Theoretical [%d:%d]" k per pair.
      Ring(EXDTHD_THDTYPE, "THDTYPE", "Theo. Curve", {{"Not Displayed", -2}, {"All", -1}})
          .Default(-1)
          .Callback("SetTHDCurveTypeCallback"),
      // Array curves drawn: "All" -1, "Array R. [%d:%d]" k per pair.
      Ring(EXDTHD_ARRAYDISPID, "ARRAYDISPID", "Array Curve", {{"All", -1}})
          .Default(-1)
          .Callback("SetEXDCurveTypeCallback"),
      Ring(EXDTHD_EXDTYPE, "EXDTYPE", "Exp. Curve",
           {{"Not Displayed", 0},
            {"Composite", 1},
            {"Composite+Global R. ", 2},
            {"Composite+Array R.", 3},
            {"Global R. ", 4},
            {"Array R.", 5}})
          .Default(0)
          .Callback("SetEXDCurveTypeCallback"),
  };
  return page;
}

}  // namespace zv::res
