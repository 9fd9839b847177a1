/*
 * Runs a measurement on the DAQ device and turns each record into spectra. SASWStartCallback
 * checks the set-up, fixes RunKey and calls PerformMeas, which returns only when the run ends.
 * PerformMeas builds the task with CreateDAQTask, then loops: AcquireRecord reads a record,
 * CalcSpectralFns decimates it, rejects overloads and folds it into the spectra, and DoPlotting
 * draws it. Each ProcessSystemEvents call lets the pause, stop and preview callbacks run; they
 * change MeasPaused, MeasRunning and AcqConfig, which the loop reads. MeasTaskHandle and the
 * average counters are shared by all of these steps.
 */
#include "app/measurement_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/daq_params.h"
#include "project/database.h"
#include "app/device.h"
#include "app/display_engine.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/hw_setup_panel.h"
#include "project/measurement_guard.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "app/spectral_step.h"
#include "project/work_arrays.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/analysis/pretrigger.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::AcqBuffer;
using zv::project::AcqConfig;
using zv::project::HWSetup;
using zv::project::KeyRecords;
using zv::project::kSlotHMSETUP;
using zv::project::kTimeTrace;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;
using zv::project::measID;
using zv::project::MeasRunning;
using zv::project::NumChannels;
using zv::project::PanelHandle;
using zv::project::ProgramTitle;
using zv::project::ProjID;
using zv::project::SampsPerChan;
using zv::project::WorkArrays;

namespace zv::app {

// The running task, or 0. StopProcedure and the end of PerformMeas clear it and reset it to 0.
zv::daq::TaskHandle MeasTaskHandle = 0;
int MeasPaused = 0;
// Number of records folded in while averaging is on; PerformMeas ends the loop when it reaches
// AvgTarget.
int AvgCount = 0;
int AvgTarget = 0;
int AvgOn = 0;
// Twice the full time-line count of the current set-up; CalcSpectralFns sets it.
int FFTLength = 0;

namespace {

using namespace zv::daq;
using namespace zv::res;

// The measurement the run records into, fixed at Start (-1 outside a run): the set-up window may
// show another measurement meanwhile.
int RunKey = -1;

int MeasPanel() {
  return PanelHandle(project::kSlotMEASPANEL);
}

void SetLed(int on) {
  zv::ui::SetCtrlVal(MeasPanel(), MEASPANEL_MEAS_ARM_LED, on);
}

// The current measurement's IDs from HMSETUP into ProjID and measID; its key (-1 for none).
int CurrentKey() {
  const int hm = PanelHandle(kSlotHMSETUP);
  zv::ui::GetCtrlVal(hm, HMSETUP_PROJID, ProjID);
  zv::ui::GetCtrlVal(hm, HMSETUP_MEASID, measID);
  return project::GetKeyFromID(ProjID, measID);
}

// The records of the running measurement during a run, else of the current one; records.hw is
// null when there are none.
KeyRecords CurrentRecords() {
  KeyRecords records;
  // A key of 0 or below counts as none, so RunKey's -1 falls back to the set-up window's
  // measurement.
  const int key = RunKey > 0 ? RunKey : CurrentKey();
  if (key > 0) GetInfoFromKey(key, ProjID, measID, records);
  return records;
}

// Whether the run goes on. A quit of the user interface (the window going away) ends it here,
// since no Stop can be delivered after it.
bool RunGoing() {
  // StopProcedure clears MeasRunning, so the check below then reports the end.
  if (MeasRunning == 1 && zv::ui::QuitRequested()) StopProcedure(0);
  return MeasRunning == 1;
}

// Undoes a half-built task: clears it and reports failure.
int Abandon(TaskHandle task) {
  DAQmxClearTask(task);
  return -1;
}

// The first channel whose undecimated samples reach its input range, or -1.
int OverloadedChannel(const HWSetup& hw, int samplesPerChannel) {
  // AcqBuffer holds each channel's samples in one row, since the read groups by channel. The limit
  // sits a relative 1e-9 below the range, so a sample clipped exactly at a 10.0 range still
  // counts.
  for (int c = 0; c < hw.nChannels; ++c) {
    const double limit = hw.inputRange[static_cast<std::size_t>(c)] * (1.0 - 1e-9);
    const double* row = AcqBuffer.data() + static_cast<std::size_t>(c) * samplesPerChannel;
    for (int i = 0; i < samplesPerChannel; ++i) {
      if (std::fabs(row[i]) >= limit) return c;
    }
  }
  return -1;
}

// The preview of a record: windows A and B show channels 0 and 1 as time traces, the user
// accepts or rejects, and the six display controls get their values back. True when accepted.
bool PreviewAccepted(int channels) {
  const int panel = MeasPanel();
  const std::array<int, 6> controls = {MEASPANEL_DISPA_REFCHNL, MEASPANEL_DISPB_REFCHNL, MEASPANEL_DISPACHNL,
                                       MEASPANEL_DISPBCHNL,     MEASPANEL_DISPATYPE,     MEASPANEL_DISPBTYPE};
  // Reference channels 0, window A channel 0, window B channel 1 when there are two or more
  // channels, and type 0 on both.
  const std::array<int, 6> preview = {0, 0, 0, channels > 1 ? 1 : 0, 0, 0};
  std::array<int, 6> saved{};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    zv::ui::GetCtrlVal(panel, controls[i], saved[i]);
    zv::ui::SetCtrlVal(panel, controls[i], preview[i]);
  }
  DoPreviewPlotting();
  const int accepted = zv::ui::ConfirmPopup(ProgramTitle, "Accept the current measurements ?");
  // The saved values are put back whether the user accepts or rejects. ConfirmPopup's 1 counts as
  // acceptance.
  for (std::size_t i = 0; i < controls.size(); ++i) zv::ui::SetCtrlVal(panel, controls[i], saved[i]);
  return accepted == 1;
}

// Waits while the run is paused: for the user's input through the front end; headless, what is
// queued runs. When there is nothing to wait for the pause can never be released, and the run
// stops.
void WaitWhilePaused() {
  while (MeasPaused == 1 && RunGoing()) {
    // Stops only when no input can come and nothing is queued; otherwise it handles one batch of
    // events and checks again.
    if (!zv::ui::WaitForUserInput() && zv::ui::GetNumPendingEvents() == 0) {
      StopProcedure(0);
      return;
    }
    zv::ui::ProcessSystemEvents();
  }
}

// Gets one complete record into AcqBuffer, retrying reads that fail. False when the run ended
// meanwhile (stopped, or the task could not be started).
bool AcquireRecord(double timeout) {
  for (;;) {
    zv::ui::ProcessSystemEvents();
    WaitWhilePaused();
    if (!RunGoing()) return false;  // the stop cleared the task: do not touch it
    // A failed start stops the task and ends the run's reading. PerformMeas then clears the task.
    if (DAQmxStartTask(MeasTaskHandle) < 0) {
      DAQmxStopTask(MeasTaskHandle);
      zv::ui::MessagePopup(ProgramTitle, kDsaCardFailure);
      SetLed(0);
      return false;
    }
    zv::ui::ProcessSystemEvents();
    if (!RunGoing()) return false;
    std::int32_t read = 0;
    // Reads every channel's samples into AcqBuffer. CreateDAQTask sized the buffer for NumChannels
    // × SampsPerChan.
    const int status =
        DAQmxReadAnalogF64(MeasTaskHandle, DAQmx_Val_Auto, timeout, DAQmx_Val_GroupByChannel,
                           AcqBuffer.data(), static_cast<std::uint32_t>(AcqBuffer.size()), read);
    // With averaging off, the count goes back to 0 before each record is folded in.
    if (AvgOn == 0) AvgCount = 0;
    zv::ui::ProcessSystemEvents();
    if (!RunGoing()) return false;
    // Only status 0 accepts the record. SampsPerChan then holds the per-channel count actually
    // read, which CalcSpectralFns checks against the buffer.
    if (status == 0) {
      SampsPerChan = read;
      return true;
    }
    DAQmxStopTask(MeasTaskHandle);  // a time-out, an error or a warning: re-arm
  }
}

}  // namespace

bool RunnableSetup(const HWSetup& hw) {
  const bool knownLines =
      std::find(FreqLinesTable.begin(), FreqLinesTable.end(), hw.nLines) != FreqLinesTable.end();
  const std::size_t channels = static_cast<std::size_t>(std::max(hw.nChannels, 0));
  // Every condition must hold: a line count from FreqLinesTable, a finite positive span, at least
  // one channel, oversampling of at least 1, and range and coupling arrays covering every channel.
  return hw.overSampling >= 1 && knownLines && std::isfinite(hw.freqSpan) && hw.freqSpan > 0.0 &&
         hw.nChannels >= 1 && hw.inputRange.size() >= channels && hw.coupling.size() >= channels;
}

// Builds the task step by step; any failure clears the half-built task and returns -1. *handle is
// written only on success. The span and steps are written back into the stored HWSetup, not the
// run's copy.
int CreateDAQTask(TaskHandle* handle) {
  if (handle == nullptr) return -1;
  KeyRecords records = CurrentRecords();
  if (records.hw == nullptr || !RunnableSetup(*records.hw)) return -1;
  HWSetup& hw = *records.hw;
  DeviceName = SelectedDeviceName();
  if (DeviceName.empty()) return -1;

  TaskHandle task = 0;
  if (DAQmxCreateTask("DAQTask", task) < 0) return -1;
  double maxRate = 0.0;
  double minRate = 0.0;
  if (DAQmxGetDeviceAttribute(DeviceName.c_str(), DAQmx_Dev_AI_MaxSingleChanRate, maxRate) < 0 ||
      DAQmxGetDeviceAttribute(DeviceName.c_str(), DAQmx_Dev_AI_MinRate, minRate) < 0)
    return Abandon(task);
  EffectiveDAQParam effective;
  // Derives the oversampling and span the device can give between its minimum and maximum rate.
  if (GetEffectiveDAQParam(hw.nLines, hw.freqSpan, minRate, maxRate, effective) != 0) return Abandon(task);
  // A set-up configured for another device would decimate the record wrongly.
  if (effective.overSampling != hw.overSampling) return Abandon(task);

  ChannelRequest request;
  request.category = DeviceCategory;
  request.physChans = DevPhysChans;
  request.sensorType = hw.sensorType;
  request.ranges = hw.inputRange;
  request.couplings = hw.coupling;
  if (CreateDAQChannels(task, hw.nChannels, request) != 0) return Abandon(task);
  // The coupling control is dimmed for every category except dynamic signal acquisition.
  if (DeviceCategory != DAQmx_Val_DynamicSignalAcquisition)
    zv::ui::SetCtrlAttribute(PanelHandle(project::kSlotHWSETUP), HWSETUP_ACDC, zv::ui::Attr::Dimmed, 1);

  const int ovs = effective.overSampling;
  // Per-channel sample count, computed in 64 bits: 512 lines at oversampling 4 give 4096 samples,
  // clocked at 2 × span × 4.
  const std::uint64_t samples =
      2ULL * static_cast<std::uint64_t>(hw.nLines) * static_cast<std::uint64_t>(ovs);
  if (DAQmxCfgSampClkTiming(task, "", 2.0 * effective.span * ovs, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps,
                            samples) < 0)
    return Abandon(task);
  double rate = 0.0;
  // The driver may pick a rate other than the one asked for, so the actual rate is read back and
  // must be positive.
  if (DAQmxGetSampClkRate(task, rate) < 0 || !(rate > 0.0)) return Abandon(task);

  if (hw.trigChannel >= 0) {
    const std::string source = std::to_string(hw.trigChannel);
    // Slope 1 means rising; any other value means falling. The level passed is a thousandth of
    // trigLevel.
    const std::int32_t slope = hw.trigSlope == 1 ? DAQmx_Val_Rising : kFalling;
    // The display places x = 0 by the same rule on the decimated record.
    const int pretrigger = zv::dsp::PretriggerSamples(hw.trigDelay, static_cast<int>(samples));
    if (DAQmxCfgAnlgEdgeRefTrig(task, source.c_str(), slope, hw.trigLevel * 0.001,
                                static_cast<std::uint32_t>(pretrigger)) < 0)
      return Abandon(task);
  } else if (DAQmxSetTrigAttribute(task, DAQmx_RefTrig_Type, DAQmx_Val_None) < 0) {
    return Abandon(task);
  }
  std::int32_t taskChannels = 0;
  // The task must report exactly the set-up's channel count, or the buffer layout below would not
  // match.
  if (DAQmxGetTaskAttribute(task, DAQmx_Task_NumChans, taskChannels) < 0 || taskChannels != hw.nChannels)
    return Abandon(task);

  // The span comes from the rate the driver actually chose: 204800 S/s at oversampling 4 gives
  // 25600.
  hw.freqSpan = rate * 0.5 / hw.overSampling;
  DeriveSteps(hw);
  SampsPerChan = 2 * hw.nLines * hw.overSampling;
  NumChannels = hw.nChannels;
  AcqBuffer.assign(static_cast<std::size_t>(NumChannels) * static_cast<std::size_t>(SampsPerChan), 0.0);
  *handle = task;
  return 0;
}

void DoPreviewPlotting() {
  const int panel = MeasPanel();
  // Refresh is off while both windows are drawn and on again afterwards, so both plots appear
  // together.
  zv::ui::SetCtrlAttribute(panel, MEASPANEL_DISPLAY_A, zv::ui::Attr::RefreshGraph, 0);
  zv::ui::SetCtrlAttribute(panel, MEASPANEL_DISPLAY_B, zv::ui::Attr::RefreshGraph, 0);
  const int hm = PanelHandle(kSlotHMSETUP);
  std::string projID;
  std::string measIDText;
  zv::ui::GetCtrlVal(hm, HMSETUP_PROJID, projID);
  zv::ui::GetCtrlVal(hm, HMSETUP_MEASID, measIDText);
  const int channelB = NumChannels > 1 ? 1 : 0;  // a one-channel measurement shows channel 0 twice
  if (MeasDispInfoA != nullptr)
    DoPlotting_Sub(panel, 0, projID, measIDText, 0, 0, kTimeTrace, MEASPANEL_DISPLAY_A, *MeasDispInfoA,
                   WorkArrays.TraceXA, WorkArrays.TraceYA);
  if (MeasDispInfoB != nullptr)
    DoPlotting_Sub(panel, 0, projID, measIDText, 0, channelB, kTimeTrace, MEASPANEL_DISPLAY_B, *MeasDispInfoB,
                   WorkArrays.TraceXB, WorkArrays.TraceYB);
  zv::ui::SetCtrlAttribute(panel, MEASPANEL_DISPLAY_A, zv::ui::Attr::RefreshGraph, 1);
  zv::ui::SetCtrlAttribute(panel, MEASPANEL_DISPLAY_B, zv::ui::Attr::RefreshGraph, 1);
}

void StopProcedure(int mode) {
  zv::ui::SetWaitCursor(0);
  // The wait cursor is always cleared. Everything else happens only for mode 0 during a run, so
  // repeated stops do nothing.
  if (mode != 0 || MeasRunning != 1) return;
  if (MeasTaskHandle != 0) {
    DAQmxStopTask(MeasTaskHandle);
    DAQmxClearTask(MeasTaskHandle);
    MeasTaskHandle = 0;
  }
  SetLed(0);
  MeasPaused = 0;
  MeasRunning = 0;
}

int CalcSpectralFns() {
  KeyRecords records = CurrentRecords();
  if (records.hw == nullptr || records.raw == nullptr || !RunnableSetup(*records.hw)) return -1;
  const HWSetup& hw = *records.hw;
  project::RawData& raw = *records.raw;
  // Kept before SampsPerChan is rewritten below for the decimated length.
  const int recordSamples = SampsPerChan;  // per channel, as read
  NumChannels = hw.nChannels;
  const int lines = zv::dsp::FullTimeLines(hw.nLines);
  SampsPerChan = 2 * lines * hw.overSampling;
  FFTLength = 2 * lines;
  project::SetupAuxiallyArrays(FFTLength);
  const std::size_t total = static_cast<std::size_t>(NumChannels) * static_cast<std::size_t>(FFTLength);
  for (std::vector<double>* row : {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower,
                                   &raw.CrossPowerRe, &raw.CrossPowerIm}) {
    // Rows are reset only when their size changes; rows of the right size keep what earlier
    // records left in them.
    if (row->size() != total) row->assign(total, 0.0);
  }
  // Refuses a record that would read past AcqBuffer.
  if (recordSamples < 1 ||
      static_cast<std::size_t>(recordSamples) * static_cast<std::size_t>(NumChannels) > AcqBuffer.size())
    return -1;
  DecimateRecord(AcqBuffer.data(), NumChannels, recordSamples, hw.overSampling, FFTLength,
                 raw.TimeData.data());

  // The check runs on the undecimated samples after decimation, so TimeData already holds the
  // rejected record.
  const int overloaded = OverloadedChannel(hw, recordSamples);
  if (overloaded >= 0) {
    zv::ui::SetCtrlVal(MeasPanel(), MEASPANEL_MSGBOX,
                       "Overload on channel " + std::to_string(overloaded + 1) + ": the record is not used.");
    return -1;
  }
  zv::ui::SetCtrlVal(MeasPanel(), MEASPANEL_MSGBOX, "");
  // With preview on, a record the user rejects is not folded in.
  if (AcqConfig != nullptr && AcqConfig->preview == 1 && !PreviewAccepted(NumChannels)) return -1;
  return FoldRecordIntoSpectra(raw, NumChannels, FFTLength, AvgCount, WorkArrays.RefSpecRe.data(),
                               WorkArrays.RefSpecIm.data(), WorkArrays.ChanSpecRe.data(),
                               WorkArrays.ChanSpecIm.data()) == 0
             ? 0
             : -1;
}

int PerformMeas(const HWSetup& hw) {
  // The LED goes on and the displays are cleared even when the task could not be built; the
  // failure is reported below.
  const int created = CreateDAQTask(&MeasTaskHandle);
  SetLed(1);
  zv::ui::ProcessSystemEvents();
  zv::ui::SetCtrlVal(MeasPanel(), MEASPANEL_MSGBOX, "");
  zv::ui::DeleteGraphPlot(MeasPanel(), MEASPANEL_DISPLAY_A, -1);
  zv::ui::DeleteGraphPlot(MeasPanel(), MEASPANEL_DISPLAY_B, -1);
  zv::ui::ProcessSystemEvents();
  AvgCount = 0;
  AvgOn = hw.averageOnOff;
  // AvgTarget is at least 1. The time-out is the record time plus one second.
  AvgTarget = std::max(hw.nAverages, 1);
  const double timeout = hw.timeLength + 1.0;
  if (created != 0) {
    zv::ui::MessagePopup(ProgramTitle, kDsaCardFailure);
    SetLed(0);
  } else {
    // With averaging off, the loop runs until stopped. With it on, the loop ends once AvgTarget
    // records have been accepted.
    while (RunGoing() && (AvgOn == 0 || AvgCount < AvgTarget)) {
      if (!AcquireRecord(timeout)) break;
      zv::ui::ProcessSystemEvents();
      if (SampsPerChan != 0) {
        // Only records that CalcSpectralFns accepts count, and only while averaging is on.
        // Rejected records are still plotted.
        if (CalcSpectralFns() == 0 && AvgOn == 1) {
          ++AvgCount;
          zv::ui::SetCtrlVal(MeasPanel(), MEASPANEL_DISPA_AVGCOUNT, "Averages: " + std::to_string(AvgCount));
          if (AvgCount >= AvgTarget) {
            if (MeasTaskHandle != 0) DAQmxStopTask(MeasTaskHandle);
            SetLed(0);
          }
        }
        DoPlotting(0);
      }
      zv::ui::ProcessSystemEvents();
      // The finite task is stopped after each record so that AcquireRecord can start it again for
      // the next one.
      if (MeasTaskHandle != 0) DAQmxStopTask(MeasTaskHandle);
    }
  }
  zv::ui::ProcessSystemEvents();
  // The task is cleared and every run flag reset however the loop ended, including a failed task
  // creation.
  if (MeasTaskHandle != 0) {
    DAQmxClearTask(MeasTaskHandle);
    MeasTaskHandle = 0;
  }
  SetLed(0);
  MeasPaused = 0;
  MeasRunning = 0;
  RunKey = -1;
  return 0;
}

int SASWStartCallback(int, int, int event, void*, int, int) {
  // Works only on commit and when RefuseDuringMeasurement allows it.
  if (event != zv::ui::kEventCommit || project::RefuseDuringMeasurement()) return 0;
  KeyRecords records = CurrentRecords();
  if (records.hw == nullptr || !RunnableSetup(*records.hw)) {
    zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfigured);
    return 0;
  }
  const int panel = MeasPanel();
  zv::ui::SetWaitCursor(1);
  SetLed(1);
  zv::ui::DeleteGraphPlot(panel, MEASPANEL_DISPLAY_A, -1);
  zv::ui::DeleteGraphPlot(panel, MEASPANEL_DISPLAY_B, -1);
  zv::ui::SetCtrlVal(panel, MEASPANEL_DISPA_AVGCOUNT, "");
  zv::ui::SetCtrlVal(panel, MEASPANEL_SASWPAUSECONT, 0);
  MeasPaused = 0;
  AvgCount = 0;
  MeasRunning = 1;
  // Set before PerformMeas, so CurrentRecords follows this measurement even if the set-up window
  // changes.
  RunKey = records.hw->key;
  const HWSetup hw = *records.hw;  // the run's copy: the callbacks it lets run may change the lists
  PerformMeas(hw);
  zv::ui::SetCtrlVal(panel, MEASPANEL_MSGBOX, "");
  zv::ui::SetWaitCursor(0);
  return 0;
}

int SASWPauseContCallback(int panel, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  int value = 0;
  zv::ui::GetCtrlVal(panel, control, value);
  // Any value other than 1 releases the pause; WaitWhilePaused checks this on each pass.
  MeasPaused = value == 1 ? 1 : 0;
  return 0;
}

int SASWstopCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  StopProcedure(0);
  // The LED is switched off even when no run was going, since StopProcedure returns early then.
  SetLed(0);
  return 0;
}

int PreviewOnoffCallback(int panel, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || AcqConfig == nullptr) return 0;
  int value = 0;
  zv::ui::GetCtrlVal(panel, control, value);
  AcqConfig->preview = value;
  return 0;
}

int RetrieveDataCallback(int, int, int, void*, int, int) {
  return 0;
}

int AITimerCallback(int, int, int, void*, int, int) {
  return 0;
}

int SASWwriteCallback(int, int, int, void*, int, int) {
  return 0;
}

int reserveFunction() {
  return 0;
}

int RegisterMeasurementRunCallbacks() {
  int status = 0;
  // Only the first negative result is kept, and every registration is still attempted after a
  // failure.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("SASWStartCallback", &SASWStartCallback));
  keep(zv::ui::RegisterCtrlCallback("SASWPauseContCallback", &SASWPauseContCallback));
  keep(zv::ui::RegisterCtrlCallback("SASWstopCallback", &SASWstopCallback));
  keep(zv::ui::RegisterCtrlCallback("PreviewOnoffCallback", &PreviewOnoffCallback));
  keep(zv::ui::RegisterCtrlCallback("RetrieveDataCallback", &RetrieveDataCallback));
  keep(zv::ui::RegisterCtrlCallback("AITimerCallback", &AITimerCallback));
  keep(zv::ui::RegisterCtrlCallback("SASWwriteCallback", &SASWwriteCallback));
  return status;
}

}  // namespace zv::app
