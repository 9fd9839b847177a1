/*
 * Describes the panel for the representative dispersion curves. Its start values match
 * SetupCDispParameter: domain 1, 50 points, span divisor 40, increment ratio 1.07, global order 4
 * and pair order 5. Any change on one side needs the same change on the other, or the panel and
 * the settings start out different.
 */
#include "project/resource/cdisppnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeCDispPnl() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(CDISPPNL, "CDISPPNL", "Representative Disp. Curve");
  // Range bounds the entry of the point count (1 to 10000), the span divisor (1 to 1000) and both
  // polynomial orders (1 to 10). The receiver-pair list is created with no entries and holds
  // integer values. The three save buttons write the global curve, the array curves, or both.
  panel.controls = {
      Switch(CDISPPNL_AVGDOMAIN, "AVGDOMAIN", "Domain (WaveL/Freq)", 1),
      Numeric(CDISPPNL_GLOBAL_NPOINTS, "GLOBAL_NPOINTS", "No. of Points", 50).Range(1, 10000),
      Numeric(CDISPPNL_GLOBAL_NSPAN, "GLOBAL_NSPAN", "Span Divisor", 40).Range(1, 1000),
      Switch(CDISPPNL_AVG_LINLOG, "AVG_LINLOG", "Spacing (Logarithmic/Linear)", 1)
          .Callback("SwitchAvgLinLogCallback"),
      NumericDouble(CDISPPNL_GLOBAL_INCRATIO, "GLOBAL_INCRATIO", "Increment Ratio", 1.07),
      Numeric(CDISPPNL_GLOBAL_POLYORDER, "GLOBAL_POLYORDER", "Global Poly. Order", 4).Range(1, 10),
      ListBox(CDISPPNL_ARRAY_DISPCURVELIST, "ARRAY_DISPCURVELIST", "Receiver Pairs", {},
              zv::ui::DataType::Int)
          .Callback("IndDispCurvListCallback"),
      Numeric(CDISPPNL_ARRAY_POLYORDER, "ARRAY_POLYORDER", "Pair Poly. Order", 5)
          .Range(1, 10)
          .Callback("IndPolyOrderCallback"),
      CheckBox(CDISPPNL_GDISP_TAKEALL, "GDISP_TAKEALL", "Global: Take All Data"),
      CheckBox(CDISPPNL_ADISP_TAKEALL, "ADISP_TAKEALL", "Array: Take All Data"),
      Button(CDISPPNL_CDISP_CALCUPD, "CDISP_CALCUPD", "Calculate/Update").Callback("CDispCalcUpdateCallback"),
      Button(CDISPPNL_SAVEGCD, "SAVEGCD", "Save Global").Callback("SaveGCDCallback"),
      Button(CDISPPNL_SAVEICD, "SAVEICD", "Save Array").Callback("SaveICDCallback"),
      Button(CDISPPNL_SAVERED, "SAVERED", "Save Both").Callback("SaveREDCallback"),
      Button(CDISPPNL_CDISPCANCEL, "CDISPCANCEL", "Close").Callback("CDispCancelCallback"),
  };
  return panel;
}

}  // namespace zv::res
