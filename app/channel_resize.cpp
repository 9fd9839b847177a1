/*
 * Inspects and resizes a measurement's stored arrays by key: each public function looks the key up
 * through Find, works on the HWSetup, MeasSetup and RawData records found, and reaches the pair
 * and masking lists through DataBase. RawData arrays hold one row per channel, channel after
 * channel, each RowLength values long, so keeping the first N channels keeps the first N rows.
 * ChannelChangeDiscardsData tests the same boundary that ResizeMeasurementChannels truncates at,
 * without changing anything.
 */
#include "app/channel_resize.h"

#include <algorithm>

#include "project/database.h"
#include "app/device.h"
#include "project/measurement_setup.h"
#include "platform/analysis/full_time_lines.h"

using zv::project::DataBase;
using zv::project::HWSetup;
using zv::project::RawData;

namespace zv::app {

namespace {

struct Records {
  int key = -1;
  project::KeyRecords records;
};

// Keys of 0 or below are not looked up; key stays -1 unless GetInfoFromKey gives a positive
// result, and callers test key rather than the record pointers.
Records Find(int key) {
  Records found;
  std::string project;
  std::string measurement;
  if (key > 0 && GetInfoFromKey(key, project, measurement, found.records) > 0) found.key = key;
  return found;
}

// Values per channel row: with FullTimeLines giving 1024, a row holds 2048 values and three
// channels hold 6144.
std::size_t RowLength(const HWSetup& hw) {
  return 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(hw.nLines));
}

std::vector<std::vector<double>*> RawArrays(RawData& rd) {
  return {&rd.TimeData, &rd.LinSpecRe, &rd.LinSpecIm, &rd.AutoPower, &rd.CrossPowerRe, &rd.CrossPowerIm};
}

bool AnyNonZero(const std::vector<double>& v, std::size_t from) {
  return std::any_of(v.begin() + static_cast<long>(std::min(from, v.size())), v.end(),
                     [](double x) { return x != 0.0; });
}

template <class T>
bool AnyOfKeyAbove(const zv::lists::RecordList<T>* list, int key, int channels) {
  const int count = zv::lists::ListNumItems(list);
  for (int position = 1; position <= count; ++position) {
    const T* item = zv::lists::ListGetItem(list, position);
    if (item != nullptr && item->Key == key && (item->ChA >= channels || item->ChB >= channels)) return true;
  }
  return false;
}

template <class T>
void Resize(std::vector<T>& v, int channels, T value) {
  v.resize(static_cast<std::size_t>(channels), value);
}

}  // namespace

void NewChannelDefaults(int& coupling, int& groundFloat, double& inputRange) {
  const bool emSeries = IsEMSeries(DeviceCategory);
  coupling = emSeries ? 1 : 0;
  groundFloat = emSeries ? 0 : 1;
  inputRange = 0.0;
  for (std::size_t i = 0; i < 100 && i < DeviceRanges.size(); ++i)
    inputRange = std::max(inputRange, DeviceRanges[i]);
}

bool RawDataHasValues(int key) {
  Records found = Find(key);
  if (found.key < 0 || found.records.raw == nullptr) return false;
  for (const std::vector<double>* v : RawArrays(*found.records.raw))
    if (AnyNonZero(*v, 0)) return true;
  return false;
}

bool ChannelChangeDiscardsData(int key, int channels) {
  Records found = Find(key);
  if (found.key < 0 || found.records.hw == nullptr) return false;
  if (found.records.raw != nullptr) {
    // max(channels, 0) makes a negative count keep no rows. Example: channels 2 with rows of 2048
    // keep indices 0 to 4095, so a non-zero value at 4096 or later in any of the six arrays means
    // data would be lost.
    const std::size_t kept = static_cast<std::size_t>(std::max(channels, 0)) * RowLength(*found.records.hw);
    for (const std::vector<double>* v : RawArrays(*found.records.raw))
      if (AnyNonZero(*v, kept)) return true;
  }
  return AnyOfKeyAbove(DataBase->PMeasInfoList.get(), key, channels) ||
         AnyOfKeyAbove(DataBase->MaskingInfoList.get(), key, channels);
}

int ResizeMeasurementChannels(int key, int channels) {
  Records found = Find(key);
  if (found.key < 0 || found.records.hw == nullptr || channels < 1) return -1;
  HWSetup& hw = *found.records.hw;
  int coupling = 0;
  int groundFloat = 0;
  double range = 0.0;
  NewChannelDefaults(coupling, groundFloat, range);
  Resize(hw.coupling, channels, coupling);
  Resize(hw.groundFloat, channels, groundFloat);
  Resize(hw.inputRange, channels, range);
  if (found.records.meas != nullptr) Resize(found.records.meas->recLoc, channels, 0.0);
  if (found.records.raw != nullptr) {
    const std::size_t n = static_cast<std::size_t>(channels) * RowLength(hw);
    for (std::vector<double>* v : RawArrays(*found.records.raw)) v->resize(n, 0.0);
  }
  hw.nChannels = channels;
  // A negative reference channel is reset to 0 as well, but only a trigger channel at or above the
  // new count becomes -1; a negative trigger channel is left as it is.
  if (hw.refChannel >= channels || hw.refChannel < 0) hw.refChannel = 0;
  if (hw.trigChannel >= channels) hw.trigChannel = -1;
  project::RemovePairsBeyondChannels(key, channels);
  return 0;
}

int RebuildMeasurementLines(int key) {
  Records found = Find(key);
  if (found.key < 0 || found.records.hw == nullptr) return -1;
  const int lines = zv::dsp::FullTimeLines(found.records.hw->nLines);
  project::SetupOutcome<RawData> raw = project::SetupRawDataArrays(key);
  if (DataBase) project::AppendIfNew(DataBase->RawDataList, raw);
  project::UpdatePairMeasArrays(key, lines);
  return 0;
}

}  // namespace zv::app
