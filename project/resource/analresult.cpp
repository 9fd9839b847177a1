#include "project/resource/analresult.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeAnalResult() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ANALRESULT, "ANALRESULT", "Tables of Analysis Results");
  panel.controls = {
      // The section shown in RESULTS.
      Ring(ANALRESULT_SEL_RESULT, "SEL_RESULT", "Results",
           {{"Layer Properties", 0},
            {"Shear-Wave Velocity Profile", 1},
            {"Dispersion Curve", 2},
            {"Resolution Vector", 3}})
          .Default(0)
          .Callback("ResultModelParamCallback"),
      // Its sections are tables up to 117 characters wide (the layer table). The program writes
      // it; the user reads and copies it.
      TextBox(ANALRESULT_RESULTS, "RESULTS", "Analysis Results").TextGrid(120, 30).Indicator(),
      Button(ANALRESULT_SAVE_RESULT, "SAVE_RESULT", "Save").Callback("SaveInvResultCallback"),
      Button(ANALRESULT_CLOSE, "CLOSE", "Close").Callback("EXDTHDCloseCallback"),
  };
  return panel;
}

}  // namespace zv::res
