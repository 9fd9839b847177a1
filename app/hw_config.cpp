// "Setup Hardware" of HWSETUP and the Measurement menu's page commands.

#include <algorithm>
#include <vector>

#include "app/channel_resize.h"
#include "app/daq_params.h"
#include "app/device.h"
#include "app/hw_setup_panel.h"
#include "project/entry_limits.h"
#include "app/main_window.h"
#include "project/measurement_guard.h"
#include "project/measurement_setup.h"
#include "app/measurement_defaults.h"
#include "app/meas_setup_panel.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/daq/daqmx.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::FaceLabel;
using zv::project::HWSetup;
using zv::project::kSlotHWSETUP;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProgramTitle;
using zv::project::ProjID;

namespace zv::app {

namespace {

// Message shown by Refuse for parameters the DAQ check rejects.
constexpr char kRefusedText[] = "Inappropriate Hardware Parameters!";

// Everything "Setup Hardware" reads from the page, read before anything changes.
struct PageSetUp {
  int channels = 0;
  double span = 0.0;
  int lines = 0;
  int sensorType = 0;
  int refChannel = 0;
  // -1 is the value of the "Free Run" item, meaning no trigger channel.
  int trigChannel = -1;
  double trigDelay = 0.0;
  double trigLevel = 0.0;
  int trigSlope = 0;
  int averageOnOff = 0;
  int nAverages = 0;
  // Each per-channel vector holds one entry per page channel.
  std::vector<int> coupling;
  std::vector<int> groundFloat;
  std::vector<double> inputRange;
};

PageSetUp ReadPage(const HWSetup& hw) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  PageSetUp page;
  zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS1, page.channels);
  // For this one device product the channel count is fixed at 4, whatever the ring shows.
  if (DeviceProductType == "USB-4432") page.channels = 4;
  zv::ui::GetCtrlVal(panel, HWSETUP_FREQSPAN, page.span);
  int index = 0;
  zv::ui::GetCtrlVal(panel, HWSETUP_FREQLINES, index);
  // The ring index is clamped into the table; for example, with 5 entries an index of 7 gives
  // entry 4.
  index = std::clamp(index, 0, static_cast<int>(FreqLinesTable.size()) - 1);
  page.lines = FreqLinesTable[static_cast<std::size_t>(index)];
  zv::ui::GetCtrlVal(panel, HWSETUP_SENSORTYPE, page.sensorType);
  zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS2, page.refChannel);
  zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS5, page.trigChannel);
  zv::ui::GetCtrlVal(panel, HWSETUP_TRIGGERDELAY, page.trigDelay);
  zv::ui::GetCtrlVal(panel, HWSETUP_TRIGGERLEVEL, page.trigLevel);
  zv::ui::GetCtrlVal(panel, HWSETUP_TRIGGERSLOPE, page.trigSlope);
  zv::ui::GetCtrlVal(panel, HWSETUP_AVERAGEONOFF, page.averageOnOff);
  zv::ui::GetCtrlVal(panel, HWSETUP_NAVERAGE, page.nAverages);

  // Per-channel settings: "All Channels" gives every channel the page's values, otherwise each
  // channel keeps its record's (a channel the record lacks takes a new channel's defaults).
  const std::size_t n = static_cast<std::size_t>(std::max(page.channels, 0));
  int selected = -1;
  zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS4, selected);
  int coupling = 0;
  int groundFloat = 0;
  double range = 0.0;
  // Defaults are filled first, so every channel has a value even when the record is shorter.
  NewChannelDefaults(coupling, groundFloat, range);
  page.coupling.assign(n, coupling);
  page.groundFloat.assign(n, groundFloat);
  page.inputRange.assign(n, range);
  // -1 is the "All Channels" item of HWSETUP_NCHANNELS4.
  if (selected == -1) {
    double request = 0.0;
    zv::ui::GetCtrlVal(panel, HWSETUP_ACDC, coupling);
    zv::ui::GetCtrlVal(panel, HWSETUP_GROUNDFLOAT, groundFloat);
    zv::ui::GetCtrlVal(panel, HWSETUP_INPUTRANGE, request);
    std::fill(page.coupling.begin(), page.coupling.end(), coupling);
    std::fill(page.groundFloat.begin(), page.groundFloat.end(), groundFloat);
    // The requested range is mapped onto one of the device's ranges once, and every channel gets
    // that range.
    std::fill(page.inputRange.begin(), page.inputRange.end(), ChooseInputRange(DeviceRanges, request));
  } else {
    // Example: a record with 2 channels on a 4-channel page keeps channels 0 and 1, while channels
    // 2 and 3 take the defaults.
    for (std::size_t c = 0; c < n; ++c) {
      if (c < hw.coupling.size()) page.coupling[c] = hw.coupling[c];
      if (c < hw.groundFloat.size()) page.groundFloat[c] = hw.groundFloat[c];
      if (c < hw.inputRange.size()) page.inputRange[c] = hw.inputRange[c];
    }
  }
  return page;
}

// The trigger and coupling controls the device family allows.
void AdjustPageForDevice(int channels) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  const int controls[] = {HWSETUP_NCHANNELS5, HWSETUP_TRIGGERDELAY, HWSETUP_TRIGGERLEVEL,
                          HWSETUP_TRIGGERSLOPE};
  // E series: coupling is forced to 1; with one channel an existing trigger channel becomes
  // channel 0 and free run stays; with more channels free run is forced and the trigger controls
  // are dimmed.
  if (IsEMSeries(DeviceCategory)) {
    zv::ui::SetCtrlVal(panel, HWSETUP_ACDC, 1);
    int trigger = -1;
    zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS5, trigger);
    if (channels == 1) {
      if (trigger > -1) zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS5, 0);
    } else {
      zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS5, -1);
    }
    for (int c : controls) zv::ui::SetCtrlAttribute(panel, c, zv::ui::Attr::Dimmed, channels == 1 ? 0 : 1);
  } else if (DeviceCategory == zv::daq::DAQmx_Val_DynamicSignalAcquisition) {
    zv::ui::SetCtrlVal(panel, HWSETUP_ACDC, 0);
    zv::ui::SetCtrlAttribute(panel, HWSETUP_NCHANNELS5, zv::ui::Attr::Dimmed, 0);
  }
  // The trigger's settings follow the channel the ring shows.
  int trigger = -1;
  // Reread because the branches above may have changed the ring.
  zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS5, trigger);
  ShowTriggerChannel(trigger);
}

// Shows the refusal, drops the wait cursor and returns -1.
int Refuse() {
  zv::ui::MessagePopup(ProgramTitle, kRefusedText);
  zv::ui::SetWaitCursor(0);
  return -1;
}

}  // namespace

int ConfigSetupCallback(int, int, int event, void*, int, int) {
  // Non-commit events, and any event while a measurement runs, return 0 at once.
  if (event != zv::ui::kEventCommit || project::RefuseDuringMeasurement()) return 0;
  zv::ui::SetWaitCursor(1);
  project::KeyRecords records;
  const int key = ReadCurrentMeasurement(records);
  // A negative key fails silently; a measurement without a hardware record shows a message. Both
  // clear the wait cursor.
  if (key < 0 || records.hw == nullptr) {
    if (key >= 0) zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
    zv::ui::SetWaitCursor(0);
    return -1;
  }
  HWSetup& hw = *records.hw;
  // The whole page is read before any record changes, so a refusal below leaves the record as it
  // was.
  const PageSetUp page = ReadPage(hw);
  // A level the trigger channel cannot reach would leave every run waiting.
  if (const std::string problem = project::TriggerLevelProblem(
          page.trigLevel, TriggerChannelRange(page.inputRange, page.trigChannel));
      !problem.empty()) {
    zv::ui::MessagePopup(ProgramTitle, problem);
    zv::ui::SetWaitCursor(0);
    return -1;
  }
  TrialResult trial;
  // DetermineDAQParam fills `trial`; a nonzero result refuses the set-up before anything is
  // written.
  if (DetermineDAQParam(page.channels, page.span, page.lines, page.sensorType, page.inputRange, page.coupling,
                        trial) != 0)
    return Refuse();
  // Confirmation is asked only when the new lines or channel count would discard data; declining
  // returns before any change.
  if ((LineChangeDiscardsData(key) || ChannelChangeDiscardsData(key, page.channels)) &&
      ConfirmDataLoss(measID) != 1) {
    zv::ui::SetWaitCursor(0);
    return -1;
  }

  // Channels are resized before the per-channel vectors are written.
  if (page.channels != hw.nChannels) ResizeMeasurementChannels(key, page.channels);
  hw.coupling = page.coupling;
  hw.groundFloat = page.groundFloat;
  hw.inputRange = page.inputRange;
  hw.sensorType = page.sensorType;
  // A reference channel outside the new channel count falls back to channel 0.
  hw.refChannel = page.refChannel >= 0 && page.refChannel < page.channels ? page.refChannel : 0;
  // Example: a trial span of 20000 with oversampling 2 stores 10000.
  hw.freqSpan = trial.span / trial.overSampling;
  hw.nLines = page.lines;
  // DeriveSteps runs after freqSpan and nLines are written.
  DeriveSteps(hw);
  hw.overSampling = trial.overSampling;
  project::NumChannels = page.channels;

  const int fullLines = zv::dsp::FullTimeLines(page.lines);
  // Example: if FullTimeLines gives 1024 and oversampling is 2, then SampsPerChan is 4096.
  project::SampsPerChan = 2 * fullLines * trial.overSampling;
  project::SetupAuxiallyArrays(2 * fullLines);

  // This may rewrite the trigger ring, so the trigger channel is read back from the page
  // afterwards.
  AdjustPageForDevice(page.channels);
  int trigChannel = page.trigChannel;
  zv::ui::GetCtrlVal(PanelHandle(kSlotHWSETUP), zv::res::HWSETUP_NCHANNELS5, trigChannel);
  // A trigger channel that is not below the channel count becomes -1; for example, 3 with 2
  // channels gives -1.
  hw.trigChannel = trigChannel < page.channels ? trigChannel : -1;
  hw.trigDelay = page.trigDelay;
  hw.trigLevel = page.trigLevel;
  hw.trigSlope = page.trigSlope;
  hw.averageOnOff = page.averageOnOff;
  hw.nAverages = page.nAverages;

  // The updates below receive copies of the current project and measurement IDs.
  const std::string project = ProjID;
  const std::string measurement = measID;
  // Lines are rebuilt before the HWSETUP and MEASSETUP pages are refilled from the records.
  RebuildMeasurementLines(key);
  UpdateHWSetup(project, measurement);
  UpdateMeasSetup(project, measurement, kBothWindows);
  zv::ui::SetWaitCursor(0);
  return 0;
}

void SetupHDWareCallback(int, int, void*, int) {
  ShowSetupPage(kSlotHWSETUP);
}

void PerformTestCallback(int, int, void*, int) {
  ShowMainPage(project::kSlotMEASPANEL);
  // The project ID is taken from HMSETUP into ProjID before the title is built from it.
  zv::ui::GetCtrlVal(PanelHandle(project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, ProjID);
  FaceLabel = "Testing";
  zv::ui::SetPanelAttribute(
      PanelHandle(project::kSlotSASW), zv::ui::Attr::Title,
      project::Printf("%s - %s [%s]", ProgramTitle.c_str(), ProjID.c_str(), FaceLabel.c_str()));
}

}  // namespace zv::app
