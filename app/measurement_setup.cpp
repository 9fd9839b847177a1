/*
 * Builds, resets, initialises and copies the three records of a measurement key: hardware set-up,
 * measurement set-up and raw data. Each Setup function takes the key's existing record or a new
 * one owned by the outcome, frees its arrays and sizes them afresh. The measurement and raw-data
 * records take their sizes from the key's hardware set-up, so CreateMeasurementRecords builds that
 * one first, then the other two, and passes each outcome to AppendIfNew with its database list.
 * The copy functions likewise size the arrays from a hardware set-up's channel count.
 */
#include "app/measurement_setup.h"

#include <algorithm>

#include "app/device.h"
#include "platform/analysis/full_time_lines.h"
#include "app/hw_setup_panel.h"
#include "app/meas_setup_panel.h"
#include "app/shell_globals.h"
#include "app/work_arrays.h"
#include "platform/daq/daqmx.h"
#include "platform/ui/popups.h"

namespace zv::app {

namespace {

// The key's records, its IDs made the current ones.
KeyRecords LookUpCurrent(int key) {
  KeyRecords records;
  GetInfoFromKey(key, ProjID, measID, records);
  return records;
}

// record is never null: it is either the existing record, with created left empty, or a new
// default object owned by created. Moving the outcome moves the unique_ptr, not the object, so
// record stays valid.
template <class T>
SetupOutcome<T> ReuseOrCreate(T* existing) {
  SetupOutcome<T> outcome;
  if (existing != nullptr) {
    outcome.record = existing;
  } else {
    outcome.created = std::make_unique<T>();
    outcome.record = outcome.created.get();
  }
  return outcome;
}

// Uses local strings, so unlike LookUpCurrent it leaves ProjID and measID as they were.
bool HasHWSetup(int key) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  GetInfoFromKey(key, project, measurement, records);
  return records.hw != nullptr;
}

// Clamps a negative count to 0 before it becomes a size_t; -3 would otherwise turn into a huge
// size.
std::size_t Count(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

}  // namespace

SetupOutcome<HWSetup> SetupHWSetupArrays(int key, int nChannels) {
  SetupOutcome<HWSetup> outcome = ReuseOrCreate(LookUpCurrent(key).hw);
  HWSetup& hw = *outcome.record;
  // The arrays are released before they are sized again, so nothing of the old channel layout
  // survives. With nChannels 4, each of the three arrays ends up with 4 zeros.
  FreeHWSetupArrays(hw);
  hw.key = key;
  hw.nChannels = nChannels;
  hw.coupling.assign(Count(nChannels), 0);
  hw.groundFloat.assign(Count(nChannels), 0);
  hw.inputRange.assign(Count(nChannels), 0.0);
  return outcome;
}

SetupOutcome<MeasSetup> SetupMSetupArrays(int key) {
  const KeyRecords records = LookUpCurrent(key);
  SetupOutcome<MeasSetup> outcome = ReuseOrCreate(records.meas);
  MeasSetup& ms = *outcome.record;
  FreeMSetupArrays(ms);
  ms.key = key;
  // One receiver location per channel of the key's hardware set-up; empty when the key has no
  // hardware set-up yet.
  ms.recLoc.assign(Count(records.hw != nullptr ? records.hw->nChannels : 0), 0.0);
  return outcome;
}

SetupOutcome<RawData> SetupRawDataArrays(int key) {
  const KeyRecords records = LookUpCurrent(key);
  SetupOutcome<RawData> outcome = ReuseOrCreate(records.raw);
  RawData& rd = *outcome.record;
  FreeRawDataArrays(rd);
  rd.key = key;
  std::size_t n = 0;
  // n is channels x 2 x FullTimeLines(nLines); two channels give 4 x FullTimeLines(nLines). It
  // stays 0, and all six arrays empty, without a hardware set-up.
  if (records.hw != nullptr)
    n = Count(records.hw->nChannels) * 2 *
        static_cast<std::size_t>(zv::dsp::FullTimeLines(records.hw->nLines));
  for (std::vector<double>* v :
       {&rd.TimeData, &rd.LinSpecRe, &rd.LinSpecIm, &rd.AutoPower, &rd.CrossPowerRe, &rd.CrossPowerIm})
    v->assign(n, 0.0);
  // The auxiliary arrays are sized only when n is at most kMaxFullTimeLines; a larger n leaves
  // them as they were.
  if (n <= static_cast<std::size_t>(zv::dsp::kMaxFullTimeLines)) SetupAuxiallyArrays(static_cast<int>(n));
  return outcome;
}

void FreeHWSetupArrays(HWSetup& record) {
  // Swapping with an empty vector releases the capacity, which clear() would keep.
  std::vector<int>().swap(record.coupling);
  std::vector<int>().swap(record.groundFloat);
  std::vector<double>().swap(record.inputRange);
}

void FreeMSetupArrays(MeasSetup& record) {
  std::vector<double>().swap(record.recLoc);
}

void FreeRawDataArrays(RawData& record) {
  for (std::vector<double>* v : {&record.TimeData, &record.LinSpecRe, &record.LinSpecIm, &record.AutoPower,
                                 &record.CrossPowerRe, &record.CrossPowerIm})
    std::vector<double>().swap(*v);
}

void InitHWSetup(HWSetup& hw) {
  RereadChosenDevice();
  double maxRange = 0.0;
  // The scan reads at most 100 entries and keeps the largest. The first zero ends it with nRanges
  // = i / 2, so a zero at index 8 gives 4. With no zero, nRanges stays 1.
  int nRanges = 1;
  for (int i = 0; i < 100; ++i) {
    const double range = DeviceRanges[static_cast<std::size_t>(i)];
    if (range > maxRange) maxRange = range;
    if (range == 0.0) {
      nRanges = i / 2;
      break;
    }
  }
  const bool emSeries = IsEMSeries(DeviceCategory);
  // Bounded by the channel count and by all three array sizes, so a shorter array is never indexed
  // past its end.
  const std::size_t channels = std::min(Count(hw.nChannels), hw.coupling.size());
  for (std::size_t c = 0; c < channels && c < hw.groundFloat.size() && c < hw.inputRange.size(); ++c) {
    hw.coupling[c] = emSeries ? 1 : 0;
    hw.groundFloat[c] = emSeries ? 0 : 1;
    hw.inputRange[c] = maxRange;
  }
  // Also sets the global NumChannels as a side effect.
  NumChannels = hw.nChannels;

  // Default span 52100. An E/M-series device splits half its maximum rate among the channels
  // (200000 over 4 channels gives 25000); a dynamic-signal device gets half its maximum rate.
  double span = 52100.0;
  if (emSeries) {
    span = DeviceMaxRate * 0.5 / std::max(hw.nChannels, 1);
  } else if (DeviceCategory == zv::daq::DAQmx_Val_DynamicSignalAcquisition) {
    span = DeviceMaxRate * 0.5;
  }
  hw.freqSpan = span;
  hw.nLines = 512;
  // With span 25000, deltaT is 2e-5 s and deltaF is 25000 / 512, about 48.8.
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
  // Without a hardware set-up only the popup appears, and ms keeps its values.
  if (records.hw == nullptr) {
    zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
    return;
  }
  FillLengthUnitRing();
  ms.sourceLoc = 0.0;
  const std::size_t channels = std::min(Count(records.hw->nChannels), ms.recLoc.size());
  // Fills no more than recLoc holds, even when the channel count is larger.
  std::fill(ms.recLoc.begin(), ms.recLoc.begin() + static_cast<long>(channels), 0.0);
  ms.unitFactor = 1.0;
}

void InitRawData(RawData& rd) {
  // Only warns; rd itself is not changed.
  if (!HasHWSetup(rd.key)) zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
}

void CopyHWSetup(HWSetup& destination, const HWSetup& source, int newKey) {
  // The guard skips self-assignment. The resizes then pad with zeros or cut the arrays to
  // nChannels.
  if (&destination != &source) destination = source;
  destination.key = newKey;
  const std::size_t channels = Count(destination.nChannels);
  destination.coupling.resize(channels, 0);
  destination.groundFloat.resize(channels, 0);
  destination.inputRange.resize(channels, 0.0);
}

int CopyMeasSetup(MeasSetup& destination, const MeasSetup& source, int newKey) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  GetInfoFromKey(source.key, project, measurement, records);
  // The channel count comes from the source key's hardware set-up. On -1, destination is not
  // touched.
  if (records.hw == nullptr) return -1;
  std::vector<double> receivers(Count(records.hw->nChannels), 0.0);
  // Copies the overlap; receivers beyond the source's array stay 0.
  std::copy_n(source.recLoc.begin(), std::min(receivers.size(), source.recLoc.size()), receivers.begin());
  destination.key = newKey;
  destination.sourceLoc = source.sourceLoc;
  destination.recLoc = std::move(receivers);
  destination.spareInt = source.spareInt;
  destination.unitFactor = source.unitFactor;
  return 0;
}

int CopyRawData(SetupOutcome<RawData>& destination, const RawData& source, int newKey) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  GetInfoFromKey(newKey, project, measurement, records);
  // Sizes are checked against the new key's hardware set-up. Any array of another length gives -1
  // before destination is touched.
  if (records.hw == nullptr) return -1;
  const std::size_t length =
      Count(records.hw->nChannels) * 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(records.hw->nLines));
  const std::vector<double>* from[] = {&source.TimeData,  &source.LinSpecRe,    &source.LinSpecIm,
                                       &source.AutoPower, &source.CrossPowerRe, &source.CrossPowerIm};
  for (const std::vector<double>* v : from)
    if (v->size() != length) return -1;
  // The source may be the new key's own record, which the set-up zero-fills: copy it first.
  RawData copy = source;
  destination = SetupRawDataArrays(newKey);
  RawData& rd = *destination.record;
  rd.TimeData = std::move(copy.TimeData);
  rd.LinSpecRe = std::move(copy.LinSpecRe);
  rd.LinSpecIm = std::move(copy.LinSpecIm);
  rd.AutoPower = std::move(copy.AutoPower);
  rd.CrossPowerRe = std::move(copy.CrossPowerRe);
  rd.CrossPowerIm = std::move(copy.CrossPowerIm);
  return 0;
}

int UpdatePairMeasArrays(int key, int lines) {
  KeyRecords records;
  // Besides failing for -1 or an unknown key, the lookup makes the key's IDs the current ones.
  if (key == -1 || GetInfoFromKey(key, ProjID, measID, records) < 0) return -1;
  auto* pairs = DataBase->PMeasInfoList.get();
  // List positions are 1-based, up to and including ListNumItems.
  for (int position = 1; position <= zv::lists::ListNumItems(pairs); ++position) {
    zv::analysis::PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr || pair->Key != key) continue;
    // Key, ChA and ChB are put back after SetupPairMeasArrays, so each pair keeps its key and
    // channels whatever that call does to them.
    const int chA = pair->ChA;
    const int chB = pair->ChB;
    zv::analysis::SetupPairMeasArrays(*pair, lines);
    pair->Key = key;
    pair->ChA = chA;
    pair->ChB = chB;
  }
  return 0;
}

void CreateMeasurementRecords(int key, int nChannels) {
  // Without a database nothing is created.
  if (!DataBase) return;
  SetupOutcome<HWSetup> hw = SetupHWSetupArrays(key, nChannels);
  hw.record->nChannels = nChannels;
  InitHWSetup(*hw.record);
  AppendIfNew(DataBase->HWSetupList, hw);
  SetupOutcome<MeasSetup> ms = SetupMSetupArrays(key);
  InitMeasSetup(*ms.record);
  AppendIfNew(DataBase->MeasList, ms);
  SetupOutcome<RawData> rd = SetupRawDataArrays(key);
  InitRawData(*rd.record);
  AppendIfNew(DataBase->RawDataList, rd);
}

}  // namespace zv::app
