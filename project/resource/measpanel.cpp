#include "project/resource/measpanel.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMeasPanel() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(MEASPANEL, "MEASPANEL", "Measurement");
  using zv::ui::DataType::Int;
  page.controls = {
      // Function keys: F1 adds a measurement on the hardware page, F2 shows the hardware page.
      Button(MEASPANEL_F1, "F1", "F1: New Meas.").Callback("F1Callback").ShortcutKey(zv::ui::FunctionKey(1)),
      Button(MEASPANEL_F2, "F2", "F2: Hardware").Callback("F2Callback").ShortcutKey(zv::ui::FunctionKey(2)),
      // Window A: measurement ID, channel, reference channel, display type, graph.
      Ring(MEASPANEL_DISPAID, "DISPAID", "Meas. ID A", {}, Int).Callback("DisplayAMeasIDCallback"),
      Ring(MEASPANEL_DISPACHNL, "DISPACHNL", "Channel A", {}, Int).Callback("DisplayAChanlCallback"),
      Ring(MEASPANEL_DISPA_REFCHNL, "DISPA_REFCHNL", "Ref. Channel A", {}, Int)
          .Callback("UpdateARefChannelCallback"),
      Ring(MEASPANEL_DISPATYPE, "DISPATYPE", "Display A", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayATypeCallback"),
      Graph(MEASPANEL_DISPLAY_A, "DISPLAY_A", "Window A").Callback("DisplayCallback"),
      // Window B: measurement ID, channel, reference channel, display type, graph.
      Ring(MEASPANEL_DISPBID, "DISPBID", "Meas. ID B", {}, Int).Callback("DisplayBMeasIDCallback"),
      Ring(MEASPANEL_DISPBCHNL, "DISPBCHNL", "Channel B", {}, Int).Callback("DisplayBChanlCallback"),
      Ring(MEASPANEL_DISPB_REFCHNL, "DISPB_REFCHNL", "Ref. Channel B", {}, Int)
          .Callback("UpdateBRefChannelCallback"),
      Ring(MEASPANEL_DISPBTYPE, "DISPBTYPE", "Display B", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayBTypeCallback"),
      Graph(MEASPANEL_DISPLAY_B, "DISPLAY_B", "Window B").Callback("DisplayCallback"),
      // The window whose settings the controls below show and change: 0 "A", 1 "B", 2 "A&B".
      Ring(MEASPANEL_TRACE_ONOFF, "TRACE_ONOFF", "Active Window", {{"A", 0}, {"B", 1}, {"A&B", 2}})
          .Default(0)
          .Callback("TraceOnOffCallback"),
      Ring(MEASPANEL_VOLT_UNIT, "VOLT_UNIT", "Unit", VoltUnitItems()).Default(0).Callback("VoltUnitCallback"),
      Ring(MEASPANEL_LOG_LINEAR, "LOG_LINEAR", "Scale", {{"Linear", 0}, {"dB", 1}, {"dBm", 2}})
          .Default(0)
          .Callback("LogLinearCallback"),
      // The project file: save to its path, save under a new path, open another.
      Button(MEASPANEL_SAVE, "SAVE", "Save").Callback("SaveRawDataCallback"),
      Button(MEASPANEL_SAVEAS, "SAVEAS", "Save As").Callback("SaveAsRawDataCallback"),
      Button(MEASPANEL_RECALL, "RECALL", "Recall").Callback("RecallCallback"),
      // Auto-save: the button opens the dialog with the next running name; the text holds the name.
      Button(MEASPANEL_F10, "F10", "F10: Auto Save")
          .Callback("AutoSaveDlgCallback")
          .ShortcutKey(zv::ui::FunctionKey(10)),
      String(MEASPANEL_AUTOFILE, "AUTOFILE", "Auto-save name", "Trace_1"),
      Ring(MEASPANEL_MARKERS_ONOFF, "MARKERS_ONOFF", "Markers", {{"Markers Off", 0}, {"Single Marker", 1}})
          .Default(0)
          .Callback("MarkersOnOffCallback"),
      // Window A: the axis read-outs under the graph, then the marker read-outs.
      String(MEASPANEL_DISPA_XMIN, "DISPA_XMIN", "X min A").Indicator(),
      String(MEASPANEL_DISPA_XMAX_UNIT, "DISPA_XMAX_UNIT", "X max A").Indicator(),
      String(MEASPANEL_DISPA_YMIN, "DISPA_YMIN", "Y min A").Indicator(),
      String(MEASPANEL_DISPA_YMAX, "DISPA_YMAX", "Y max A").Indicator(),
      String(MEASPANEL_DISPA_YUNIT, "DISPA_YUNIT", "Y unit A").Indicator(),
      String(MEASPANEL_DISPAMARKER1COORD, "DISPAMARKER1COORD", "Marker 1 A").Indicator(),
      String(MEASPANEL_DISPAMARKER2COORD, "DISPAMARKER2COORD", "Marker 2 A").Indicator(),
      String(MEASPANEL_DISPADELTAX, "DISPADELTAX", "Delta X A").Indicator(),
      // Window B: the axis read-outs under the graph, then the marker read-outs.
      String(MEASPANEL_DISPB_XMIN, "DISPB_XMIN", "X min B").Indicator(),
      String(MEASPANEL_DISPB_XMAX_UNIT, "DISPB_XMAX_UNIT", "X max B").Indicator(),
      String(MEASPANEL_DISPB_YMIN, "DISPB_YMIN", "Y min B").Indicator(),
      String(MEASPANEL_DISPB_YMAX, "DISPB_YMAX", "Y max B").Indicator(),
      String(MEASPANEL_DISPB_YUNIT, "DISPB_YUNIT", "Y unit B").Indicator(),
      String(MEASPANEL_DISPBMARKER1COORD, "DISPBMARKER1COORD", "Marker 1 B").Indicator(),
      String(MEASPANEL_DISPBMARKER2COORD, "DISPBMARKER2COORD", "Marker 2 B").Indicator(),
      String(MEASPANEL_DISPBDELTAX, "DISPBDELTAX", "Delta X B").Indicator(),
      // The measurement run: start, pause (a toggle), stop, the armed LED, the count of
      // averages and the run's message.
      Button(MEASPANEL_SASWSTART, "SASWSTART", "Start").Callback("SASWStartCallback"),
      Toggle(MEASPANEL_SASWPAUSECONT, "SASWPAUSECONT", "Pause").Callback("SASWPauseContCallback"),
      Button(MEASPANEL_STOPMEAS, "STOPMEAS", "Stop").Callback("SASWstopCallback"),
      Led(MEASPANEL_MEAS_ARM_LED, "MEAS_ARM_LED", "Armed").Indicator(),
      String(MEASPANEL_DISPA_AVGCOUNT, "DISPA_AVGCOUNT", "Averages").Indicator(),
      String(MEASPANEL_MSGBOX, "MSGBOX", "Message").Indicator(),
  };
  return page;
}

}  // namespace zv::res
