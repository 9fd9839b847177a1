#include "app/resource/measpanel.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMeasPanel() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(MEASPANEL, "MEASPANEL", "Measurement");
  using zv::ui::DataType::Int;
  page.controls = {
      // Function keys: F1 adds a measurement on the hardware page, F2 shows the hardware page.
      Button(MEASPANEL_F1, "F1", "F1: New Meas.").Callback("F1Callback"),
      Button(MEASPANEL_F2, "F2", "F2: Hardware").Callback("F2Callback"),
      // Window A: measurement ID, channel, reference channel, display type, graph.
      Ring(MEASPANEL_DISPAID, "DISPAID", "Meas. ID A", {}, Int),                  // DisplayAMeasIDCallback
      Ring(MEASPANEL_DISPACHNL, "DISPACHNL", "Channel A", {}, Int),               // DisplayAChanlCallback
      Ring(MEASPANEL_DISPA_REFCHNL, "DISPA_REFCHNL", "Ref. Channel A", {}, Int),  // UpdateARefChannelCallback
      Ring(MEASPANEL_DISPATYPE, "DISPATYPE", "Display A", DisplayTypeItems())
          .Default(0),                                      // DisplayATypeCallback
      Graph(MEASPANEL_DISPLAY_A, "DISPLAY_A", "Window A"),  // DisplayCallback
      // Window B: measurement ID, channel, reference channel, display type, graph.
      Ring(MEASPANEL_DISPBID, "DISPBID", "Meas. ID B", {}, Int),                  // DisplayBMeasIDCallback
      Ring(MEASPANEL_DISPBCHNL, "DISPBCHNL", "Channel B", {}, Int),               // DisplayBChanlCallback
      Ring(MEASPANEL_DISPB_REFCHNL, "DISPB_REFCHNL", "Ref. Channel B", {}, Int),  // UpdateBRefChannelCallback
      Ring(MEASPANEL_DISPBTYPE, "DISPBTYPE", "Display B", DisplayTypeItems())
          .Default(0),                                      // DisplayBTypeCallback
      Graph(MEASPANEL_DISPLAY_B, "DISPLAY_B", "Window B"),  // DisplayCallback
      // The window whose settings the controls below show and change: 0 "A", 1 "B", 2 "A&B".
      Ring(MEASPANEL_TRACE_ONOFF, "TRACE_ONOFF", "Active Window", {{"A", 0}, {"B", 1}, {"A&B", 2}})
          .Default(0),
      Ring(MEASPANEL_VOLT_UNIT, "VOLT_UNIT", "Unit", VoltUnitItems()).Default(0),
      Ring(MEASPANEL_LOG_LINEAR, "LOG_LINEAR", "Scale", {{"Linear", 0}, {"dB", 1}, {"dBm", 2}}).Default(0),
      // The project file: save to its path, save under a new path, open another.
      Button(MEASPANEL_SAVE, "SAVE", "Save").Callback("SaveRawDataCallback"),
      Button(MEASPANEL_SAVEAS, "SAVEAS", "Save As").Callback("SaveAsRawDataCallback"),
      Button(MEASPANEL_RECALL, "RECALL", "Recall").Callback("RecallCallback"),
      Ring(MEASPANEL_MARKERS_ONOFF, "MARKERS_ONOFF", "Markers", {{"Markers Off", 0}, {"Single Marker", 1}})
          .Default(0),
  };
  return page;
}

}  // namespace zv::res
