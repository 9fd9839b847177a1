#include "project/resource/sasw.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeSasw() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(SASW, "SASW", "Analysis");
  using zv::ui::DataType::Int;
  page.controls = {
      // Window A: measurement ID, channel, reference channel, display type, graph.
      Ring(SASW_DISPAID, "DISPAID", "Meas. ID A", {}, Int).Callback("DisplayAMeasIDCallback"),
      Ring(SASW_DISPACHNL, "DISPACHNL", "Channel A", {}, Int).Callback("DisplayAChanlCallback"),
      Ring(SASW_DISPA_REFCHNL, "DISPA_REFCHNL", "Ref. Channel A", {}, Int)
          .Callback("UpdateARefChannelCallback"),
      Ring(SASW_DISPATYPE, "DISPATYPE", "Display A", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayATypeCallback"),
      Graph(SASW_DISPLAY_A, "DISPLAY_A", "Window A").Callback("DisplayCallback"),
      // Window B: measurement ID, channel, reference channel, display type, graph.
      Ring(SASW_DISPBID, "DISPBID", "Meas. ID B", {}, Int).Callback("DisplayBMeasIDCallback"),
      Ring(SASW_DISPBCHNL, "DISPBCHNL", "Channel B", {}, Int).Callback("DisplayBChanlCallback"),
      Ring(SASW_DISPB_REFCHNL, "DISPB_REFCHNL", "Ref. Channel B", {}, Int)
          .Callback("UpdateBRefChannelCallback"),
      Ring(SASW_DISPBTYPE, "DISPBTYPE", "Display B", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayBTypeCallback"),
      Graph(SASW_DISPLAY_B, "DISPLAY_B", "Window B").Callback("DisplayCallback"),
      // The window whose settings the controls below show and change: 0 "A", 1 "B", 2 "A&B".
      Ring(SASW_TRACE_ONOFF, "TRACE_ONOFF", "Active Window", {{"A", 0}, {"B", 1}, {"A&B", 2}})
          .Default(0)
          .Callback("TraceOnOffCallback"),
      Ring(SASW_VOLT_UNIT, "VOLT_UNIT", "Unit", VoltUnitItems()).Default(0).Callback("VoltUnitCallback"),
      Ring(SASW_LOG_LINEAR, "LOG_LINEAR", "Scale", {{"Linear", 0}, {"dB", 1}, {"dBm", 2}})
          .Default(0)
          .Callback("LogLinearCallback"),
      Ring(SASW_MARKERS_ONOFF, "MARKERS_ONOFF", "Markers",
           {{"Markers Off", 0}, {"Single Marker", 1}, {"Dual Marker", 2}})
          .Default(0)
          .Callback("MarkersOnOffCallback"),
      CheckBox(SASW_AUTOSCALE_X, "AUTOSCALE_X", "Autoscale X", 1),
      CheckBox(SASW_AUTOSCALE_Y, "AUTOSCALE_Y", "Autoscale Y", 1),
      // Stores the two switches; with either off, opens the manual scale panel MSCALEPNL.
      Button(SASW_AUTOSCALEBTN, "AUTOSCALEBTN", "Set Scale").Callback("AutoScaleCallback"),
      // Masking fields filled by the markers of window A and by a right click on a mask.
      NumericDouble(SASW_MASKING_FREQINIT, "MASKING_FREQINIT", "Initial Freq.")
          .Callback("MaskFreqInitCallback"),
      NumericDouble(SASW_MASKING_FREQFINAL, "MASKING_FREQFINAL", "Final Freq.")
          .Callback("MaskFreqFinalCallback"),
      Numeric(SASW_MASKING_JUMPNO, "MASKING_JUMPNO", "No. of Jumps").Callback("MaskJumpNoCallback"),
      // Window A: the axis read-outs under the graph, then the marker read-outs.
      String(SASW_DISPA_XMIN, "DISPA_XMIN", "X min A").Indicator(),
      String(SASW_DISPA_XMAX_UNIT, "DISPA_XMAX_UNIT", "X max A").Indicator(),
      String(SASW_DISPA_YMIN, "DISPA_YMIN", "Y min A").Indicator(),
      String(SASW_DISPA_YMAX, "DISPA_YMAX", "Y max A").Indicator(),
      String(SASW_DISPA_YUNIT, "DISPA_YUNIT", "Y unit A").Indicator(),
      String(SASW_DISPAMARKER1COORD, "DISPAMARKER1COORD", "Marker 1 A").Indicator(),
      String(SASW_DISPAMARKER2COORD, "DISPAMARKER2COORD", "Marker 2 A").Indicator(),
      String(SASW_DISPADELTAX, "DISPADELTAX", "Delta X A").Indicator(),
      // Window B: the axis read-outs under the graph, then the marker read-outs.
      String(SASW_DISPB_XMIN, "DISPB_XMIN", "X min B").Indicator(),
      String(SASW_DISPB_XMAX_UNIT, "DISPB_XMAX_UNIT", "X max B").Indicator(),
      String(SASW_DISPB_YMIN, "DISPB_YMIN", "Y min B").Indicator(),
      String(SASW_DISPB_YMAX, "DISPB_YMAX", "Y max B").Indicator(),
      String(SASW_DISPB_YUNIT, "DISPB_YUNIT", "Y unit B").Indicator(),
      String(SASW_DISPBMARKER1COORD, "DISPBMARKER1COORD", "Marker 1 B").Indicator(),
      String(SASW_DISPBMARKER2COORD, "DISPBMARKER2COORD", "Marker 2 B").Indicator(),
      String(SASW_DISPBDELTAX, "DISPBDELTAX", "Delta X B").Indicator(),
      // The phase that gives the dispersion points, and the phases drawn.
      Ring(SASW_DISPCURV_OPTION, "DISPCURV_OPTION", "Phase for Disp. Curve",
           {{"Original", 0}, {"Enhanced", 1}, {"Backbone", 2}})
          .Default(0)
          .Callback("DispCurveOptionCallback"),
      CheckBox(SASW_PHASE_ORIGINAL, "PHASE_ORIGINAL", "Original", 1).Callback("PhaseOptionCallback"),
      CheckBox(SASW_PHASE_ENHANCED, "PHASE_ENHANCED", "Enhanced", 0).Callback("PhaseOptionCallback"),
      CheckBox(SASW_PHASE_BACKBONE, "PHASE_BACKBONE", "Backbone", 0).Callback("PhaseOptionCallback"),
      // Masking group.
      Button(SASW_MASKINGNEW, "MASKINGNEW", "New").Callback("MaskingNewCallback"),
      Button(SASW_MASKINGUPDATE, "MASKINGUPDATE", "Update").Callback("MaskingUpdateCallback"),
      Button(SASW_MASKINGDEL, "MASKINGDEL", "Delete").Callback("MaskingDeleteCallback"),
      Button(SASW_MASKINGRESET, "MASKINGRESET", "Reset").Callback("MaskingResetCallback"),
      Button(SASW_MASKINGAUTO, "MASKINGAUTO", "Auto").Callback("MaskingAutoCallback"),
      Button(SASW_MASKINGLIST, "MASKINGLIST", "IRF").Callback("CalcIRFCallback"),
      Button(SASW_MASKINGCALCDISP, "MASKINGCALCDISP", "Calc. Disp.").Callback("MaskingCalcDispCallback"),
  };
  return page;
}

}  // namespace zv::res
