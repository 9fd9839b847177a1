/*
 * Describes the hardware set-up tab page in seven numbered groups: channels, input settings, IEPE,
 * trigger, frequency, averaging and preview. Only the frequency-line ring gets its items from a
 * loop. The channel rings, the input-range ring and the input-channel list are declared without
 * items. Read-only strings show the time length, the time step and the frequency step.
 */
#include "project/resource/hwsetup.h"

#include "project/resource/panels.h"

#include <string>
#include <vector>

namespace zv::res {

zv::ui::PanelDesc DescribeHwSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(HWSETUP, "HWSETUP", "Hardware Setup");
  using zv::ui::DataType::Double;
  using zv::ui::DataType::Int;
  // FREQLINES: index into the table of line counts 512 x 2^index.
  std::vector<zv::ui::ItemDesc> freqLineItems;
  // The loop makes eleven items with values 0 to 10. Index 0 gives 512, index 3 gives 4096, and
  // index 10 gives 512 x 1024 = 524288. After the last step lines reaches 1048576, which is well
  // within int. Default(0) below therefore selects 512 lines.
  for (int index = 0, lines = 512; index <= 10; ++index, lines *= 2)
    freqLineItems.push_back({std::to_string(lines), index});
  // The empty rings and list are typed Int or Double, and they offer no choice until items are
  // added. Ranges bound the numeric input: the trigger delay to 0 to 100 percent, and the averages
  // to 1 to 10000 with 5 as the default.
  page.controls = {
      // 1. Channel Setup
      Ring(HWSETUP_NCHANNELS1, "NCHANNELS1", "No. of Channels", {}, Int).Callback("UpdateNChannelsCallback"),
      Ring(HWSETUP_NCHANNELS2, "NCHANNELS2", "Ref. Channel", {}, Int).Callback("UpdateRefChannelCallback"),
      // 2. Input Channels
      Ring(HWSETUP_NCHANNELS4, "NCHANNELS4", "Channel", {}, Int),
      Switch(HWSETUP_ACDC, "ACDC", "Coupling (AC/DC)", 0).Callback("UpdateACDCsettingCallback"),
      Switch(HWSETUP_GROUNDFLOAT, "GROUNDFLOAT", "Terminal (Grounded/Floating)", 0)
          .Callback("UpdateGFsettingCallback"),
      Ring(HWSETUP_INPUTRANGE, "INPUTRANGE", "Input Range(V)", {}, Double),
      Button(HWSETUP_INPUTCHNLUPD, "INPUTCHNLUPD", "Update").Callback("InputChnlUpdateCallback"),
      ListBox(HWSETUP_INPUTCHNLLIST, "INPUTCHNLLIST", "", {}, Double).Callback("UpdateInputChnlListCallback"),
      // 3. IEPE
      Ring(HWSETUP_SENSORTYPE, "SENSORTYPE", "IEPE", {{"Off", 0}, {"On: 4 mA", 1}, {"2 mA", 2}}).Default(0),
      // 4. Trigger
      Ring(HWSETUP_NCHANNELS5, "NCHANNELS5", "Trigger Channel", {}, Int)
          .Callback("UpdateTriggerChannelCallback"),
      Switch(HWSETUP_TRIGGERSLOPE, "TRIGGERSLOPE", "Slope (neg(-)/pos(+))", 1)
          .Callback("UpdateTriggerSlopeCallback"),
      NumericDouble(HWSETUP_TRIGGERLEVEL, "TRIGGERLEVEL", "Trigger Level (mV)", 10.0)
          .Callback("UpdateTriggerLevelCallback"),
      NumericDouble(HWSETUP_TRIGGERDELAY, "TRIGGERDELAY", "Trigger Delay (%)", 10.0)
          .Range(0.0, 100.0)
          .Callback("UpdateTriggerDelayCallback"),
      // 5. Frequency
      NumericDouble(HWSETUP_FREQSPAN, "FREQSPAN", "Freq. Span (Hz)", 52100.0)
          .Callback("UpdateFreqSpanCallback"),
      Ring(HWSETUP_FREQLINES, "FREQLINES", "No. of Freq. Lines", freqLineItems)
          .Default(0)
          .Callback("UpdateFreqLinesCallback"),
      String(HWSETUP_TIMELENGTH, "TIMELENGTH", "Time Length (sec)").Indicator(),
      String(HWSETUP_DELTA_T, "DELTA_T", "Delta T (sec)").Indicator(),
      String(HWSETUP_DELTA_F, "DELTA_F", "Delta Freq (Hz)").Indicator(),
      // 6. Averaging
      Switch(HWSETUP_AVERAGEONOFF, "AVERAGEONOFF", "Average (OFF/ON)", 1)
          .Callback("UpdateAverageOnOffCallback"),
      Numeric(HWSETUP_NAVERAGE, "NAVERAGE", "No. of Averages", 5)
          .Range(1, 10000)
          .Callback("UpdateNoAverageCallback"),
      // 7. Preview
      Switch(HWSETUP_PREVIEW_ONOFF, "PREVIEW_ONOFF", "Preview", 0).Callback("PreviewOnoffCallback"),
      Button(HWSETUP_COFIG_SETUP, "COFIG_SETUP", "Setup Hardware").Callback("ConfigSetupCallback"),
      Button(HWSETUP_CLOSE, "CLOSE", "Close").Callback("HWSetupOKCallback"),
  };
  return page;
}

}  // namespace zv::res
