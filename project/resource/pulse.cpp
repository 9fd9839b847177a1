/*
 * Builds the waveform generation panel. The upper group picks the source shape (Ricker by default,
 * or a file chosen through Browse) and sets the centre frequency, frequency span and point count.
 * Time step and record length appear as read-only texts. All three numeric inputs name
 * Pulse_NPointsCallback, so a change to any of them reaches one handler. Windows A and B each get
 * a channel, reference channel, display type and graph. Their callback names match the analysis
 * page's, so the same display handlers serve both panels.
 */
#include "project/resource/pulse.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribePulse() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(PULSE, "PULSE", "Generation of Waveform");
  using zv::ui::DataType::Int;
  // With the defaults of a 1000 Hz span and 1024 points, the time step is 0.5 / 1000 = 0.5 ms. The
  // span's lower limit of 1e-6 Hz caps the step at 500000 s.
  panel.controls = {
      // 0: the source function is read from FILE.
      Ring(PULSE_SHAPE, "SHAPE", "Source", {{"From File", 0}, {"Ricker Wavelet", 1}, {"Half Sine", 2}})
          .Default(1)
          .Callback("Pulse_SrcShapeCallback"),
      String(PULSE_FILE, "FILE", "Source File"),
      Button(PULSE_BROWSE, "BROWSE", "Browse...").Callback("Pulse_SrcFileBrowseCallback"),
      NumericDouble(PULSE_CFREQ, "CFREQ", "Frequency (Hz)", 100.0).Callback("Pulse_NPointsCallback"),
      // The time step is 0.5 / span: the span stays above 0, the point count at 1 or more.
      NumericDouble(PULSE_FREQSPAN, "FREQSPAN", "Frequency Span (Hz)", 1000.0)
          .Range(1.0e-6, 1.0e12)
          .Callback("Pulse_NPointsCallback"),
      Numeric(PULSE_NPOINTS, "NPOINTS", "No. of Points", 1024)
          .Range(1, 100000000)
          .Callback("Pulse_NPointsCallback"),
      String(PULSE_DELTAT, "DELTAT", "Time Step").Indicator(),
      String(PULSE_TOTALT, "TOTALT", "Record Length").Indicator(),
      Button(PULSE_PRF_RECV, "PRF_RECV", "Soil Layering and Receivers")
          .Callback("Pulse_OpenProfileRecCallback"),
      Button(PULSE_RUN_PULSE, "RUN_PULSE", "Generate").Callback("Pulse_RunWaveFormGenCallback"),
      Button(PULSE_SAVE_RESULTS, "SAVE_RESULTS", "Save Results").Callback("Pulse_SaveResultsCallback"),
      // Window A: channel, reference channel, display type and graph of the current measurement.
      Ring(PULSE_DISPACHNL, "DISPACHNL", "Channel A", {}, Int).Callback("DisplayAChanlCallback"),
      Ring(PULSE_DISPA_REFCHNL, "DISPA_REFCHNL", "Ref. Channel A", {}, Int)
          .Callback("UpdateARefChannelCallback"),
      Ring(PULSE_DISPATYPE, "DISPATYPE", "Display A", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayATypeCallback"),
      Graph(PULSE_DISPLAY_A, "DISPLAY_A", "Window A").Callback("DisplayCallback"),
      // Window B: the same.
      Ring(PULSE_DISPBCHNL, "DISPBCHNL", "Channel B", {}, Int).Callback("DisplayBChanlCallback"),
      Ring(PULSE_DISPB_REFCHNL, "DISPB_REFCHNL", "Ref. Channel B", {}, Int)
          .Callback("UpdateBRefChannelCallback"),
      Ring(PULSE_DISPBTYPE, "DISPBTYPE", "Display B", DisplayTypeItems())
          .Default(0)
          .Callback("DisplayBTypeCallback"),
      Graph(PULSE_DISPLAY_B, "DISPLAY_B", "Window B").Callback("DisplayCallback"),
  };
  return panel;
}

}  // namespace zv::res
