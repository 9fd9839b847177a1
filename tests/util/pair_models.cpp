/*
 * Builds synthetic pair-analysis measurements straight into the global project database.
 * AddPairMeasurement registers a new key and appends HWSetup, MeasSetup and zeroed RawData records
 * under it. SetPureDelay looks up the RawData and HWSetup by that key and writes cross-power
 * spectra for two channels. The RawData arrays hold one block of 2 × FullTimeLines(lines) values
 * per channel, so SetPureDelay's stride must match the allocation's.
 */
#include "tests/util/pair_models.h"

#include <cmath>
#include <memory>

#include "project/database.h"
#include "platform/analysis/full_time_lines.h"

namespace zv::test {

int AddPairMeasurement(const PairMeasurementSpec& model) {
  using namespace zv::project;
  const int key = InsertNewIDInfo("ProjID", model.measID, 0);
  const std::size_t channels = static_cast<std::size_t>(model.channels);
  auto hw = std::make_unique<HWSetup>();
  hw->key = key;
  hw->nChannels = model.channels;
  hw->nLines = model.lines;
  hw->deltaT = model.dt;
  // With the default 256 lines at dt = 1/1024 s: deltaF = 1 / (2 × 256 / 1024) = 2 Hz, freqSpan =
  // 512 Hz and timeLength = 511/1024 s.
  hw->deltaF = 1.0 / (2.0 * model.lines * model.dt);
  hw->freqSpan = model.lines * hw->deltaF;
  hw->timeLength = (2.0 * model.lines - 1.0) * model.dt;
  hw->coupling.assign(channels, 0);
  hw->groundFloat.assign(channels, 0);
  hw->inputRange.assign(channels, 10.0);
  auto ms = std::make_unique<MeasSetup>();
  ms->key = key;
  ms->recLoc = model.receivers;
  // Receivers missing from the list become 0, and any beyond the channel count are dropped.
  ms->recLoc.resize(channels, 0.0);
  ms->sourceLoc = model.source;
  ms->unitFactor = 1.0;
  auto raw = std::make_unique<RawData>();
  raw->key = key;
  // Every array is channel-major: channel c starts at c × stride.
  const std::size_t size = channels * 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(model.lines));
  for (std::vector<double>* a : {&raw->TimeData, &raw->LinSpecRe, &raw->LinSpecIm, &raw->AutoPower,
                                 &raw->CrossPowerRe, &raw->CrossPowerIm})
    a->assign(size, 0.0);
  zv::lists::ListInsertItem(DataBase->HWSetupList, std::move(hw), zv::lists::kEndOfList);
  zv::lists::ListInsertItem(DataBase->MeasList, std::move(ms), zv::lists::kEndOfList);
  zv::lists::ListInsertItem(DataBase->RawDataList, std::move(raw), zv::lists::kEndOfList);
  return key;
}

void SetPureDelay(int key, int a, int b, int m) {
  zv::project::RawData* raw = nullptr;
  zv::project::HWSetup* hw = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), key, raw);
  zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, hw);
  // An unknown key leaves every array untouched.
  if (raw == nullptr || hw == nullptr) return;
  const std::size_t stride = 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(hw->nLines));
  // Only the first 2L values of each channel's block are written. Channels a and b must be below
  // the measurement's channel count, and a == b leaves b's values.
  const int n = 2 * hw->nLines;
  const double pi = 3.141592653589793;
  for (int i = 0; i < n; ++i) {
    const std::size_t ia = static_cast<std::size_t>(a) * stride + static_cast<std::size_t>(i);
    const std::size_t ib = static_cast<std::size_t>(b) * stride + static_cast<std::size_t>(i);
    // Channel a is the reference, with a unit real spectrum at every bin.
    raw->CrossPowerRe[ia] = 1.0;
    raw->CrossPowerIm[ia] = 0.0;
    // With m = 1 and N = 512, bin 128 has phase -pi/2 and gets (0, -1).
    const double angle = -2.0 * pi * static_cast<double>(i) * m / n;
    raw->CrossPowerRe[ib] = std::cos(angle);
    raw->CrossPowerIm[ib] = std::sin(angle);
  }
}

}  // namespace zv::test
