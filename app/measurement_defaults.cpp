/*
 * Gives a new measurement's records their defaults. InitHWSetup re-reads the chosen device and
 * derives couplings, ranges, span and record timing from it. InitMeasSetup and InitRawData look up
 * the key's HWSetup and show kHardwareNotConfiguredText when there is none.
 * CreateMeasurementRecords runs all three for one key, creating, initialising and appending the
 * HWSetup before the MeasSetup and RawData, whose initialisation looks it up.
 */
#include "app/measurement_defaults.h"

#include <algorithm>

#include "app/device.h"
#include "app/hw_setup_panel.h"
#include "app/meas_setup_panel.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/daq/daqmx.h"
#include "platform/ui/popups.h"

using zv::project::AppendIfNew;
using zv::project::DataBase;
using zv::project::GetInfoFromKey;
using zv::project::HWSetup;
using zv::project::KeyRecords;
using zv::project::MeasSetup;
using zv::project::ProgramTitle;
using zv::project::RawData;
using zv::project::SetupOutcome;

namespace zv::app {

namespace {

// Only whether the key resolves to a HWSetup matters; the IDs and the other records are discarded.
bool HasHWSetup(int key) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  GetInfoFromKey(key, project, measurement, records);
  return records.hw != nullptr;
}

// Turns a channel count into a size; a negative count becomes 0, so the fills below touch nothing.
std::size_t Count(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

}  // namespace

void InitHWSetup(HWSetup& hw) {
  RereadChosenDevice();
  double maxRange = 0.0;
  int nRanges = 1;
  // At most 100 entries are scanned, and the first 0.0 ends the table. nRanges is half that index,
  // so a first zero at index 8 gives 4; with no zero it stays 1. maxRange is the largest entry
  // before the zero.
  for (int i = 0; i < 100; ++i) {
    const double range = DeviceRanges[static_cast<std::size_t>(i)];
    if (range > maxRange) maxRange = range;
    if (range == 0.0) {
      nRanges = i / 2;
      break;
    }
  }
  const bool emSeries = IsEMSeries(DeviceCategory);
  // Channels beyond the sizes of coupling, groundFloat or inputRange keep their values.
  const std::size_t channels = std::min(Count(hw.nChannels), hw.coupling.size());
  for (std::size_t c = 0; c < channels && c < hw.groundFloat.size() && c < hw.inputRange.size(); ++c) {
    hw.coupling[c] = emSeries ? 1 : 0;
    hw.groundFloat[c] = emSeries ? 0 : 1;
    hw.inputRange[c] = maxRange;
  }
  project::NumChannels = hw.nChannels;

  double span = 52100.0;
  if (emSeries) {
    // E/M-series devices split half their maximum rate among the channels: 250000 S/s over 4
    // channels gives 31250. Categories other than these two keep 52100.
    span = DeviceMaxRate * 0.5 / std::max(hw.nChannels, 1);
  } else if (DeviceCategory == zv::daq::DAQmx_Val_DynamicSignalAcquisition) {
    span = DeviceMaxRate * 0.5;
  }
  hw.freqSpan = span;
  hw.nLines = 512;
  // With span 31250, deltaT is 16 µs and deltaF = 31250 / 512 ≈ 61.04.
  hw.deltaT = 0.5 / span;
  // Record time and frequency step follow the record's own line count.
  hw.timeLength = hw.deltaT * (2.0 * zv::dsp::FullTimeLines(hw.nLines) - 1.0);
  hw.deltaF = span / hw.nLines;
  hw.trigChannel = -1;
  hw.trigSlope = 1;
  hw.trigDelay = 10.0;
  hw.trigLevel = 10.0;
  hw.averageOnOff = 1;
  hw.nAverages = 5;
  hw.refChannel = 0;
  ShowHWSetupDefaults(hw, nRanges);
}

void InitMeasSetup(MeasSetup& ms) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  GetInfoFromKey(ms.key, project, measurement, records);
  if (records.hw == nullptr) {
    zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
    return;
  }
  FillLengthUnitRing();
  ms.sourceLoc = 0.0;
  const std::size_t channels = std::min(Count(records.hw->nChannels), ms.recLoc.size());
  std::fill(ms.recLoc.begin(), ms.recLoc.begin() + static_cast<long>(channels), 0.0);
  ms.unitFactor = 1.0;
}

void InitRawData(RawData& rd) {
  if (!HasHWSetup(rd.key)) zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
}

void CreateMeasurementRecords(int key, int nChannels) {
  if (!DataBase) return;
  SetupOutcome<HWSetup> hw = project::SetupHWSetupArrays(key, nChannels);
  hw.record->nChannels = nChannels;
  InitHWSetup(*hw.record);
  AppendIfNew(DataBase->HWSetupList, hw);
  SetupOutcome<MeasSetup> ms = project::SetupMSetupArrays(key);
  InitMeasSetup(*ms.record);
  AppendIfNew(DataBase->MeasList, ms);
  SetupOutcome<RawData> rd = project::SetupRawDataArrays(key);
  InitRawData(*rd.record);
  AppendIfNew(DataBase->RawDataList, rd);
}

}  // namespace zv::app
