#include "app/resource/sasw.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeSasw() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(SASW, "SASW", "Analysis");
  using zv::ui::DataType::Int;
  page.controls = {
      // Window A: measurement ID, channel, reference channel, display type, graph.
      Ring(SASW_DISPAID, "DISPAID", "Meas. ID A", {}, Int),                  // DisplayAMeasIDCallback
      Ring(SASW_DISPACHNL, "DISPACHNL", "Channel A", {}, Int),               // DisplayAChanlCallback
      Ring(SASW_DISPA_REFCHNL, "DISPA_REFCHNL", "Ref. Channel A", {}, Int),  // UpdateARefChannelCallback
      Ring(SASW_DISPATYPE, "DISPATYPE", "Display A", DisplayTypeItems()).Default(0),  // DisplayATypeCallback
      Graph(SASW_DISPLAY_A, "DISPLAY_A", "Window A"),                                 // DisplayCallback
      // Window B: measurement ID, channel, reference channel, display type, graph.
      Ring(SASW_DISPBID, "DISPBID", "Meas. ID B", {}, Int),                  // DisplayBMeasIDCallback
      Ring(SASW_DISPBCHNL, "DISPBCHNL", "Channel B", {}, Int),               // DisplayBChanlCallback
      Ring(SASW_DISPB_REFCHNL, "DISPB_REFCHNL", "Ref. Channel B", {}, Int),  // UpdateBRefChannelCallback
      Ring(SASW_DISPBTYPE, "DISPBTYPE", "Display B", DisplayTypeItems()).Default(0),  // DisplayBTypeCallback
      Graph(SASW_DISPLAY_B, "DISPLAY_B", "Window B"),                                 // DisplayCallback
      // The window whose settings the controls below show and change: 0 "A", 1 "B", 2 "A&B".
      Ring(SASW_TRACE_ONOFF, "TRACE_ONOFF", "Active Window", {{"A", 0}, {"B", 1}, {"A&B", 2}}).Default(0),
      Ring(SASW_VOLT_UNIT, "VOLT_UNIT", "Unit", VoltUnitItems()).Default(0),
      Ring(SASW_LOG_LINEAR, "LOG_LINEAR", "Scale", {{"Linear", 0}, {"dB", 1}, {"dBm", 2}}).Default(0),
      Ring(SASW_MARKERS_ONOFF, "MARKERS_ONOFF", "Markers",
           {{"Markers Off", 0}, {"Single Marker", 1}, {"Dual Marker", 2}})
          .Default(0),
      CheckBox(SASW_AUTOSCALE_X, "AUTOSCALE_X", "Autoscale X", 1),
      CheckBox(SASW_AUTOSCALE_Y, "AUTOSCALE_Y", "Autoscale Y", 1),
      // The phase that gives the dispersion points, and the phases drawn.
      Ring(SASW_DISPCURV_OPTION, "DISPCURV_OPTION", "Phase for Disp. Curve",
           {{"Original", 0}, {"Enhanced", 1}, {"Backbone", 2}})
          .Default(0)
          .Callback("DispCurveOptionCallback"),
      CheckBox(SASW_PHASE_ORIGINAL, "PHASE_ORIGINAL", "Original", 1).Callback("PhaseOptionCallback"),
      CheckBox(SASW_PHASE_ENHANCED, "PHASE_ENHANCED", "Enhanced", 0).Callback("PhaseOptionCallback"),
      CheckBox(SASW_PHASE_BACKBONE, "PHASE_BACKBONE", "Backbone", 0).Callback("PhaseOptionCallback"),
      // Masking group.
      Button(SASW_MASKINGNEW, "MASKINGNEW", "New"),           // MaskingNewCallback
      Button(SASW_MASKINGUPDATE, "MASKINGUPDATE", "Update"),  // MaskingUpdateCallback
      Button(SASW_MASKINGDEL, "MASKINGDEL", "Delete"),        // MaskingDeleteCallback
      Button(SASW_MASKINGRESET, "MASKINGRESET", "Reset"),     // MaskingResetCallback
      Button(SASW_MASKINGLIST, "MASKINGLIST", "IRF").Callback("CalcIRFCallback"),
      Button(SASW_MASKINGCALCDISP, "MASKINGCALCDISP", "Calc. Disp.").Callback("MaskingCalcDispCallback"),
  };
  return page;
}

}  // namespace zv::res
