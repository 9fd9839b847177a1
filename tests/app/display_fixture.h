#pragma once
// A measurement with known spectra for the display tests and the display benchmark, and the
// started program with that measurement shown in both windows of both pages.
//  channel 0: a two-sample pulse (its spectrum is nowhere zero);
//  channel 1: channel 0 delayed circularly by `delay` samples and scaled by `gain`;
//  channel 2: a sine of amplitude `amplitude` on line `sineLine` plus a DC level `dc`;
//  channel 3: zero.
// Linear spectra are scaled to Vrms (sqrt(2) / N times the DFT), auto powers are |X|^2 and cross
// powers X_c conj(X_0), as the averaging stores them.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "project/database.h"
#include "project/measurement_records.h"
#include "platform/analysis/analysis.h"
#include "platform/analysis/full_time_lines.h"

namespace zv::app::test {

struct SignalSet {
  int lines = 64;
  double deltaF = 2.0;
  double trigDelay = 10.0;
  int delay = 3;
  double gain = 0.5;
  double amplitude = 2.0;
  int sineLine = 8;
  double dc = 0.25;
};

/// Appends the hardware set-up, measurement set-up and raw data of `key` to the database.
inline void AddSignalRecords(int key, const SignalSet& s) {
  constexpr int kChannels = 4;
  const int n = 2 * zv::dsp::FullTimeLines(s.lines);
  auto hw = std::make_unique<project::HWSetup>();
  hw->key = key;
  hw->nChannels = kChannels;
  hw->nLines = s.lines;
  hw->deltaF = s.deltaF;
  hw->freqSpan = s.lines * s.deltaF;
  hw->deltaT = 1.0 / (n * s.deltaF);
  hw->timeLength = n * hw->deltaT;
  hw->trigDelay = s.trigDelay;
  hw->coupling.assign(kChannels, 0);
  hw->groundFloat.assign(kChannels, 0);
  hw->inputRange.assign(kChannels, 10.0);
  auto ms = std::make_unique<project::MeasSetup>();
  ms->key = key;
  ms->recLoc = {1.0, 2.0, 3.0, 4.0};
  ms->unitFactor = 1.0;
  auto raw = std::make_unique<project::RawData>();
  raw->key = key;
  const std::size_t total = static_cast<std::size_t>(kChannels) * n;
  for (auto* v : {&raw->TimeData, &raw->LinSpecRe, &raw->LinSpecIm, &raw->AutoPower, &raw->CrossPowerRe,
                  &raw->CrossPowerIm})
    v->assign(total, 0.0);
  const int pulseAt = 20;
  for (int i = 0; i < n; ++i) {
    const double pulse = i == pulseAt ? 1.0 : (i == pulseAt + 1 ? 0.5 : 0.0);
    raw->TimeData[i] = pulse;
    raw->TimeData[n + (i + s.delay) % n] = s.gain * pulse;
    raw->TimeData[2 * n + i] = s.amplitude * std::sin(2.0 * std::numbers::pi * s.sineLine * i / n) + s.dc;
  }
  std::vector<double> re(n);
  std::vector<double> im(n);
  std::vector<double> x0Re(n);
  std::vector<double> x0Im(n);
  for (int c = 0; c < kChannels; ++c) {
    const std::size_t row = static_cast<std::size_t>(c) * n;
    for (int i = 0; i < n; ++i) {
      re[i] = raw->TimeData[row + i];
      im[i] = 0.0;
    }
    zv::dsp::FFT(re.data(), im.data(), n);
    for (int i = 0; i < n; ++i) {
      re[i] *= std::sqrt(2.0) / n;
      im[i] *= std::sqrt(2.0) / n;
    }
    if (c == 0) {
      x0Re = re;
      x0Im = im;
    }
    for (int i = 0; i < n; ++i) {
      raw->LinSpecRe[row + i] = re[i];
      raw->LinSpecIm[row + i] = im[i];
      raw->AutoPower[row + i] = re[i] * re[i] + im[i] * im[i];
      raw->CrossPowerRe[row + i] = re[i] * x0Re[i] + im[i] * x0Im[i];
      raw->CrossPowerIm[row + i] = im[i] * x0Re[i] - re[i] * x0Im[i];
    }
  }
  zv::lists::ListInsertItem(project::DataBase->HWSetupList, std::move(hw), zv::lists::kEndOfList);
  zv::lists::ListInsertItem(project::DataBase->MeasList, std::move(ms), zv::lists::kEndOfList);
  zv::lists::ListInsertItem(project::DataBase->RawDataList, std::move(raw), zv::lists::kEndOfList);
}

/// Adds the measurement (projID, measIDText) with the signals; returns its key.
inline int AddSignalMeasurement(const std::string& projID, const std::string& measIDText,
                                const SignalSet& s = {}) {
  const int key = project::InsertNewIDInfo(projID, measIDText, 0);
  AddSignalRecords(key, s);
  return key;
}

}  // namespace zv::app::test
