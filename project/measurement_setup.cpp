/*
 * Builds, empties and copies the set-up and raw-data records of a measurement key. Each Setup
 * function looks up the key's record, reuses it or creates one owned by the returned SetupOutcome,
 * and sizes its arrays from the key's HWSetup. Because of that sizing, the HWSetup of a key must
 * be set up before its MeasSetup and RawData, or their arrays come out empty. These lookups write
 * ProjID and measID, so a known key's IDs become current.
 */
#include "project/measurement_setup.h"

#include <algorithm>

#include "platform/analysis/full_time_lines.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"

namespace zv::project {

namespace {

// The key's records, its IDs made the current ones.
KeyRecords LookUpCurrent(int key) {
  KeyRecords records;
  GetInfoFromKey(key, ProjID, measID, records);
  return records;
}

template <class T>
SetupOutcome<T> ReuseOrCreate(T* existing) {
  SetupOutcome<T> outcome;
  if (existing != nullptr) {
    outcome.record = existing;
  } else {
    // created is filled only when the key had no record; record points at the one in use, and it
    // dangles once created is dropped.
    outcome.created = std::make_unique<T>();
    outcome.record = outcome.created.get();
  }
  return outcome;
}

std::size_t Count(int n) {
  // A negative count becomes 0, so a size of -3 never turns into a huge size_t.
  return static_cast<std::size_t>(std::max(n, 0));
}

}  // namespace

SetupOutcome<HWSetup> SetupHWSetupArrays(int key, int nChannels) {
  SetupOutcome<HWSetup> outcome = ReuseOrCreate(LookUpCurrent(key).hw);
  HWSetup& hw = *outcome.record;
  // A reused record loses its coupling, grounding and ranges, which are refilled with zeros. Only
  // key and nChannels are reset here; its other fields keep their old values.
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
  // Each array holds nChannels rows of 2 x FullTimeLines(nLines) doubles. With 4 channels and
  // FullTimeLines 1024, that is 8192 per array; with no HWSetup, it is 0.
  if (records.hw != nullptr)
    n = Count(records.hw->nChannels) * 2 *
        static_cast<std::size_t>(zv::dsp::FullTimeLines(records.hw->nLines));
  for (std::vector<double>* v :
       {&rd.TimeData, &rd.LinSpecRe, &rd.LinSpecIm, &rd.AutoPower, &rd.CrossPowerRe, &rd.CrossPowerIm})
    v->assign(n, 0.0);
  // The auxiliary arrays are sized only when this total fits kMaxFullTimeLines.
  if (n <= static_cast<std::size_t>(zv::dsp::kMaxFullTimeLines)) SetupAuxiallyArrays(static_cast<int>(n));
  return outcome;
}

void FreeHWSetupArrays(HWSetup& record) {
  // Swapping with an empty vector releases the storage, which clear() would keep.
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

void CopyHWSetup(HWSetup& destination, const HWSetup& source, int newKey) {
  if (&destination != &source) destination = source;
  destination.key = newKey;
  // The per-channel arrays are padded with zeros or cut to nChannels, so mismatched source arrays
  // still give consistent lengths.
  const std::size_t channels = Count(destination.nChannels);
  destination.coupling.resize(channels, 0);
  destination.groundFloat.resize(channels, 0);
  destination.inputRange.resize(channels, 0.0);
}

int CopyMeasSetup(MeasSetup& destination, const MeasSetup& source, int newKey) {
  std::string project;
  std::string measurement;
  KeyRecords records;
  // The receiver count comes from the source key's HWSetup; without one, the result is -1 and the
  // destination is unchanged. Surplus receivers are dropped and missing ones stay 0. Local strings
  // keep the current IDs untouched.
  GetInfoFromKey(source.key, project, measurement, records);
  if (records.hw == nullptr) return -1;
  std::vector<double> receivers(Count(records.hw->nChannels), 0.0);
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
  // Here the new key's HWSetup sets the required length, and all six source arrays must match it
  // exactly.
  GetInfoFromKey(newKey, project, measurement, records);
  if (records.hw == nullptr) return -1;
  const std::size_t length =
      Count(records.hw->nChannels) * 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(records.hw->nLines));
  const std::vector<double>* from[] = {&source.TimeData,  &source.LinSpecRe,    &source.LinSpecIm,
                                       &source.AutoPower, &source.CrossPowerRe, &source.CrossPowerIm};
  for (const std::vector<double>* v : from)
    if (v->size() != length) return -1;
  // The source may be the new key's own record, which the set-up zero-fills: copy it first.
  RawData copy = source;
  // The set-up reuses or creates the key's record; its zero-filled arrays are then replaced by the
  // moved copies.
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
  // A key of -1 or an unknown key returns -1 before the pair list is read.
  if (key == -1 || GetInfoFromKey(key, ProjID, measID, records) < 0) return -1;
  auto* pairs = DataBase->PMeasInfoList.get();
  for (int position = 1; position <= zv::lists::ListNumItems(pairs); ++position) {
    zv::project::PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr || pair->Key != key) continue;
    // The channels and key are saved and restored, so each resized pair keeps its identity
    // whatever SetupPairMeasArrays writes to those fields.
    const int chA = pair->ChA;
    const int chB = pair->ChB;
    zv::project::SetupPairMeasArrays(*pair, lines);
    pair->Key = key;
    pair->ChA = chA;
    pair->ChB = chB;
  }
  return 0;
}

}  // namespace zv::project
