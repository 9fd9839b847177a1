// The field callbacks of HWSETUP: each committed value goes straight into the current
// measurement's HWSetup; the channel and line counts resize the measurement's arrays. During a
// measurement run every change is refused and the page shows the running set-up again.

#include "app/channel_resize.h"
#include "project/entry_limits.h"
#include "project/frequency_band.h"
#include "app/hw_setup_panel.h"
#include "app/measurement_defaults.h"
#include "app/meas_setup_panel.h"
#include "project/measurement_guard.h"
#include "project/resource/hwsetup.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::HWSetup;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProgramTitle;

namespace zv::app {

namespace {

using zv::ui::kEventCommit;

// The current measurement's HWSetup, or null (after the usual message when the measurement has
// none).
HWSetup* CurrentHWSetup(int& key) {
  project::KeyRecords records;
  // ReadCurrentMeasurement also copies the page's PROJID and MEASID into the shared ProjID and
  // measID, so every caller works on whatever HMSETUP names at that moment. A negative key means
  // the IDs name no measurement, and no message is shown for that case here.
  key = ReadCurrentMeasurement(records);
  if (key < 0) return nullptr;
  // A known measurement without a HWSetup gets the message, and null is still returned, so callers
  // return -1 in both failure cases.
  if (records.hw == nullptr) zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
  return records.hw;
}

HWSetup* CurrentHWSetup() {
  // This overload is for callers that need no key; the key is thrown away.
  int key = -1;
  return CurrentHWSetup(key);
}

// During a measurement run: the message, and the page shows the running set-up again in place of
// the refused value. True when refused.
bool RefuseSetupChange() {
  // Outside a measurement run there is nothing to refuse, so the commit goes on.
  if (!project::RefuseDuringMeasurement()) return false;
  project::KeyRecords records;
  // The change is still refused when the set-up cannot be read back; the page then keeps the
  // refused value on screen.
  if (ReadCurrentMeasurement(records) < 0 || records.hw == nullptr) return true;
  const std::string project = project::ProjID;
  const std::string measurement = measID;
  // UpdateHWSetup redraws span, lines, steps, channel settings, trigger and averaging from the
  // record, which still holds the running set-up.
  UpdateHWSetup(project, measurement);
  const int panel = PanelHandle(project::kSlotHWSETUP);
  // UpdateHWSetup does not set the channel count or the reference channel, so both are put back
  // here by hand.
  zv::ui::SetCtrlVal(panel, zv::res::HWSETUP_NCHANNELS1, records.hw->nChannels);
  zv::ui::SetCtrlVal(panel, zv::res::HWSETUP_NCHANNELS2, records.hw->refChannel);
  return true;
}

// The steps of a changed line count follow at once, and the page shows them.
void KeepStepsConsistent(HWSetup& hw) {
  // DeriveSteps acts only for a span above 0 and at least one line; otherwise the stored steps
  // stay, as for imported spectra, and only the redisplay happens.
  DeriveSteps(hw);
  const std::string project = project::ProjID;
  const std::string measurement = measID;
  UpdateHWSetup(project, measurement);
}

// Stores the control's value into one field of the current HWSetup.
template <class T>
int StoreField(int panel, int control, int event, T HWSetup::*field) {
  // Any other event, and any commit during a run, returns 0 without touching the record.
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  T value{};
  zv::ui::GetCtrlVal(panel, control, value);
  // The value is stored unchecked; the fields that need a range check, span and trigger level,
  // have their own callbacks.
  hw->*field = value;
  return 0;
}

// Sets a per-channel setting of the channel chosen in NCHANNELS4, or of every channel for "All
// Channels", and rebuilds INPUTCHNLLIST.
template <class T>
int StoreChannelSetting(int panel, int valueControl, int event, std::vector<T> HWSetup::*field) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  T value{};
  int channel = -1;
  zv::ui::GetCtrlVal(panel, valueControl, value);
  zv::ui::GetCtrlVal(panel, zv::res::HWSETUP_NCHANNELS4, channel);
  std::vector<T>& values = hw->*field;
  // -1 is the "All Channels" item of NCHANNELS4: every existing entry takes the value, and the
  // array length does not change.
  if (channel < 0) {
    std::fill(values.begin(), values.end(), value);
  } else if (static_cast<std::size_t>(channel) < values.size()) {
    values[static_cast<std::size_t>(channel)] = value;
  }
  // The list shows every channel's coupling, ground and range, so it is rebuilt after either
  // branch.
  FillInputChannelList(*hw);
  return 0;
}

// ACDC, GROUNDFLOAT and INPUTRANGE show the settings of channel c; false when the record holds
// no such channel.
bool ShowChannelSettings(int panel, const HWSetup& hw, int c) {
  const std::size_t i = static_cast<std::size_t>(c);
  // All three arrays must reach channel c: with 4 couplings but only 3 ranges, channel 3 shows
  // nothing and the result is false.
  if (c < 0 || i >= hw.coupling.size() || i >= hw.groundFloat.size() || i >= hw.inputRange.size())
    return false;
  // Any nonzero coupling shows as DC (1), and only a groundFloat of exactly 1 shows as floating.
  zv::ui::SetCtrlVal(panel, zv::res::HWSETUP_ACDC, hw.coupling[i] == 0 ? 0 : 1);
  zv::ui::SetCtrlVal(panel, zv::res::HWSETUP_GROUNDFLOAT, hw.groundFloat[i] == 1 ? 1 : 0);
  // The range ring selects the nearest offered range at or above the stored one.
  ShowInputRange(hw.inputRange[i]);
  return true;
}

}  // namespace

int UpdateNChannelsCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  int key = -1;
  HWSetup* hw = CurrentHWSetup(key);
  if (hw == nullptr) return -1;
  // The read starts from the stored count, so it is the fallback value.
  int channels = hw->nChannels;
  zv::ui::GetCtrlVal(panel, control, channels);
  // A count below one is raised to one, so committing 0 stores a single channel.
  if (channels < 1) channels = 1;
  if (channels != hw->nChannels) {
    // The question comes only when the resize would discard data; any answer but Yes puts the
    // stored count back on the control and leaves the record as it is.
    if (ChannelChangeDiscardsData(key, channels) && ConfirmDataLoss(measID) != 1) {
      zv::ui::SetCtrlVal(panel, control, hw->nChannels);
      return 0;
    }
    // The arrays are resized by key first, then NumChannels and the measurement set-up page are
    // brought in line.
    ResizeMeasurementChannels(key, channels);
    project::NumChannels = channels;
    UpdateMeasSetup(project::ProjID, measID, kBothWindows);
  }
  // The rings and the list are refilled even when the count did not change.
  FillChannelRings(*hw);
  FillInputChannelList(*hw);
  return 0;
}

int UpdateRefChannelCallback(int panel, int control, int event, void*, int, int) {
  return StoreField(panel, control, event, &HWSetup::refChannel);
}

int UpdateFreqSpanCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  double span = hw->freqSpan;
  zv::ui::GetCtrlVal(panel, control, span);
  // The span an import stored (negative) may be committed again unchanged.
  if (span == hw->freqSpan) return 0;
  // Imported spectra keep their files' band: another span would reach past their data, or cut
  // the band that the project file keeps with them.
  if (hw->freqSpan < 0.0) {
    // The band named in the message comes from the record, not from the refused span.
    const project::FrequencyBand band = MeasurementBand(*hw);
    zv::ui::MessagePopup(ProgramTitle,
                         project::Printf("The spectra of this measurement were imported from files: they "
                                         "keep the band of their files, %g to %g Hz.",
                                         band.start, band.end));
    // The control goes back to the stored negative span, so a later commit of it passes the
    // equality test above.
    zv::ui::SetCtrlVal(panel, control, hw->freqSpan);
    return -1;
  }
  // A non-empty text means the span is refused, and that text becomes the message.
  if (const std::string problem = project::FrequencySpanProblem(span); !problem.empty()) {
    zv::ui::MessagePopup(ProgramTitle, problem);
    zv::ui::SetCtrlVal(panel, control, hw->freqSpan);
    return -1;
  }
  // Only the span changes here; deltaT, deltaF and timeLength are not recomputed by this callback.
  hw->freqSpan = span;
  return 0;
}

int UpdateFreqLinesCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  int key = -1;
  HWSetup* hw = CurrentHWSetup(key);
  if (hw == nullptr) return -1;
  int index = 0;
  zv::ui::GetCtrlVal(panel, control, index);
  // The ring value is an index into FreqLinesTable, for example 3 for 4096 lines; an index outside
  // 0..10 returns -1 without a message.
  if (index < 0 || static_cast<std::size_t>(index) >= FreqLinesTable.size()) return -1;
  const int lines = FreqLinesTable[static_cast<std::size_t>(index)];
  if (lines == hw->nLines) return 0;
  if (LineChangeDiscardsData(key) && ConfirmDataLoss(measID) != 1) {
    // FreqLinesID maps the stored count back to its ring index, for example 2048 lines to index 2.
    zv::ui::SetCtrlVal(panel, control, FreqLinesID(hw->nLines));
    return 0;
  }
  // The new count is stored before DeriveSteps runs, because DeriveSteps reads hw.nLines.
  hw->nLines = lines;
  RebuildMeasurementLines(key);
  KeepStepsConsistent(*hw);
  return 0;
}

int UpdateTriggerDelayCallback(int panel, int control, int event, void*, int, int) {
  return StoreField(panel, control, event, &HWSetup::trigDelay);
}

int UpdateTriggerSlopeCallback(int panel, int control, int event, void*, int, int) {
  return StoreField(panel, control, event, &HWSetup::trigSlope);
}

int UpdateTriggerLevelCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  double level = hw->trigLevel;
  zv::ui::GetCtrlVal(panel, control, level);
  // The level is judged against the trigger channel's range, or in free run against the largest
  // absolute range of all channels.
  if (const std::string problem =
          project::TriggerLevelProblem(level, TriggerChannelRange(hw->inputRange, hw->trigChannel));
      !problem.empty()) {
    zv::ui::MessagePopup(ProgramTitle, problem);
    // After a refusal the control shows the stored level again, so screen and record agree.
    zv::ui::SetCtrlVal(panel, control, hw->trigLevel);
    return -1;
  }
  hw->trigLevel = level;
  return 0;
}

int UpdateNoAverageCallback(int panel, int control, int event, void*, int, int) {
  return StoreField(panel, control, event, &HWSetup::nAverages);
}

int UpdateAverageOnOffCallback(int panel, int control, int event, void*, int, int) {
  return StoreField(panel, control, event, &HWSetup::averageOnOff);
}

int UpdateTriggerChannelCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit || RefuseSetupChange()) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  int channel = -1;
  zv::ui::GetCtrlVal(panel, control, channel);
  // The channel is stored unchecked, with -1 meaning free run; ShowTriggerChannel also dims or
  // enables delay, level and slope.
  hw->trigChannel = channel;
  ShowTriggerChannel(channel);
  return 0;
}

int UpdateACDCsettingCallback(int panel, int control, int event, void*, int, int) {
  return StoreChannelSetting(panel, control, event, &HWSetup::coupling);
}

int UpdateGFsettingCallback(int panel, int control, int event, void*, int, int) {
  return StoreChannelSetting(panel, control, event, &HWSetup::groundFloat);
}

int InputChnlUpdateCallback(int panel, int, int event, void*, int, int) {
  // The value is read from INPUTRANGE whatever control fired, so the button applies the ring's
  // current range.
  return StoreChannelSetting(panel, zv::res::HWSETUP_INPUTRANGE, event, &HWSetup::inputRange);
}

int UpdateInputChnlListCallback(int panel, int control, int event, void*, int, int) {
  // Any event other than a left double click is ignored.
  if (event != zv::ui::kEventLeftDoubleClick) return 0;
  int index = -1;
  // The list index is the 0-based channel, because FillInputChannelList inserts one entry per
  // channel, in order.
  if (zv::ui::GetCtrlIndex(panel, control, index) != zv::ui::kOk || index < 0) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  // NCHANNELS4 follows only when the settings could be shown, so the ring never names a channel
  // that the arrays lack.
  if (ShowChannelSettings(panel, *hw, index)) zv::ui::SetCtrlVal(panel, zv::res::HWSETUP_NCHANNELS4, index);
  return 0;
}

int UpdateInputChnlCallback(int panel, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  int channel = -1;
  zv::ui::GetCtrlVal(panel, zv::res::HWSETUP_NCHANNELS4, channel);
  // "All Channels" (-1) has no single setting to show, so the controls keep their current values.
  if (channel < 0) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  ShowChannelSettings(panel, *hw, channel);
  return 0;
}

int UpdateInputRangeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2) {
  // This passes the call straight on, so it behaves exactly like the INPUTCHNLUPD button.
  return InputChnlUpdateCallback(panel, control, event, callbackData, eventData1, eventData2);
}

int UpdateVoltUnitCallback(int, int, int, void*, int, int) {
  return 0;
}

int UpdateHWSetupCallback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  HWSetup* hw = CurrentHWSetup();
  if (hw == nullptr) return -1;
  // The decimated record: 2 x lines samples at the sample interval, whatever the oversampling.
  const double recordMs = 2.0 * hw->nLines * hw->deltaT * 1000.0;
  // Channel 0's range sets the amplitude axis of both graphs; with no channels the range is 0,
  // giving an axis from 0 to 0.
  const double range = hw->inputRange.empty() ? 0.0 : hw->inputRange.front();
  const int measpanel = PanelHandle(project::kSlotMEASPANEL);
  for (int graph : {zv::res::MEASPANEL_DISPLAY_A, zv::res::MEASPANEL_DISPLAY_B}) {
    // -1 removes every plot from the graph before it is rescaled.
    zv::ui::DeleteGraphPlot(measpanel, graph, -1);
    // For example, 1024 lines at a deltaT of 0.0005 s give a time axis from 0 to 1024 ms.
    zv::ui::SetAxisScalingMode(measpanel, graph, zv::ui::Axis::X, zv::ui::ScaleMode::Manual, 0.0, recordMs);
    zv::ui::SetAxisScalingMode(measpanel, graph, zv::ui::Axis::Y, zv::ui::ScaleMode::Manual, -range, range);
  }
  return 0;
}

int HWSetupOKCallback(int, int, int event, void*, int, int) {
  // This hides the whole set-up window HMSETUP, with both of its tab pages.
  if (event == kEventCommit) zv::ui::HidePanel(PanelHandle(project::kSlotHMSETUP));
  return 0;
}

}  // namespace zv::app
