/*
 * Computes a receiver pair's windowed impulse responses and unwrapped phases. WindowAndUnwrapPair
 * first lets SetCornerTimes fill or keep the record's corner times. It then builds each window
 * with BuildIrfWindow, which maps times to samples through CornerIndex and shapes them with
 * IrfWindowValue, and windows and transforms both impulse responses. Finally it zeroes the spectra
 * outside the band and unwraps three phases over the masks cut to that band. IrfCornerTimesFault
 * checks a window's corner times on their own.
 */
#include "analysis/pair/irf_windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/analysis/analysis.h"
#include "numerics/nice_numbers.h"

using zv::project::IrfParamSet;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

constexpr double kPi = 3.141592653589793;

// Pointers into the record let TimesFromVelocities and the spacing-0 branch write the four corner
// fields directly.
std::array<double*, 4> BackboneTimes(IrfParamSet& p) {
  return {&p.BBT1, &p.BBT2, &p.BBT3, &p.BBT4};
}
std::array<double*, 4> SmoothedTimes(IrfParamSet& p) {
  return {&p.SmT1, &p.SmT2, &p.SmT3, &p.SmT4};
}

void TimesFromVelocities(const std::array<double*, 4>& times, const std::array<double, 4>& velocities,
                         double spacing, double lengthUnitFactor) {
  for (std::size_t k = 0; k < 4; ++k)
    *times[k] = zv::numerics::NiceNumber(spacing / (velocities[k] / lengthUnitFactor), 4);
}

// The real and imaginary parts of the impulse response times the window of `times`, and the
// spectrum of the windowed real part with its magnitude.
void WindowOne(const PMeasInfo& r, const std::array<double, 4>& times, int mode, double dt, int n,
               std::vector<double>& window, double* irRe, double* irIm, double* specRe, double* specIm,
               double* magnitude) {
  // The one window buffer is rebuilt on each call, so the backbone and smoothed windows can share
  // it.
  BuildIrfWindow(times, dt, n, mode, window.data());
  for (int k = 0; k < n; ++k) {
    irRe[k] = r.IrRe[static_cast<std::size_t>(k)] * window[static_cast<std::size_t>(k)];
    irIm[k] = r.IrIm[static_cast<std::size_t>(k)] * window[static_cast<std::size_t>(k)];
    specRe[k] = irRe[k];
    specIm[k] = 0.0;
  }
  zv::dsp::FFT(specRe, specIm, n);
  for (int k = 0; k < n; ++k) magnitude[k] = std::sqrt(specRe[k] * specRe[k] + specIm[k] * specIm[k]);
}

// Lines first..last of a spectrum of n = 2L bins hold data: the other lines of its first half,
// their mirrors and their magnitudes become 0.
void ClearOutsideBand(double* re, double* im, double* magnitude, int n, int first, int last) {
  for (int j = 0; j <= n / 2; ++j) {
    if (j >= first && j <= last) continue;
    for (const int k : {j, (n - j) % n}) re[k] = im[k] = magnitude[k] = 0.0;
  }
}

// The masks as the band's lines see them: each cut to the band, those wholly outside it dropped
// (a mask with an end that is not finite stays for the unwrapping to skip).
std::vector<MaskBand> MasksInBand(std::span<const MaskBand> masks, double low, double high) {
  std::vector<MaskBand> kept;
  for (MaskBand m : masks) {
    if (!std::isfinite(m.freqInit) || !std::isfinite(m.freqFinal)) {
      kept.push_back(m);
      continue;
    }
    // Example: band 10..20 Hz cuts a 5..30 mask to 10..20 and turns a 25..30 mask into 25..20,
    // which is dropped.
    m.freqInit = std::max(m.freqInit, low);
    m.freqFinal = std::min(m.freqFinal, high);
    if (m.freqInit <= m.freqFinal) kept.push_back(m);
  }
  return kept;
}

}  // namespace

int CornerIndex(double t, double dt, int n) {
  // A zero time returns 0 first, so dt 0 never makes 0/0; clamping before the cast keeps the
  // conversion in int range. Example: t 0.0123 and dt 0.001 give 12.8, truncated to 12.
  if (t == 0.0) return 0;
  const double x = t / dt + 0.5;
  if (std::isnan(x)) return -1;
  return static_cast<int>(std::trunc(std::clamp(x, -1.0, static_cast<double>(n))));
}

double IrfWindowValue(int k, const CornerIndexes& c, int mode) {
  // A zero-length ramp uses width 1 so the cosine never divides by 0.
  const int d1 = c[1] - c[0] == 0 ? 1 : c[1] - c[0];
  const int d2 = c[3] - c[2] == 0 ? 1 : c[3] - c[2];
  const bool pass = mode == 0;
  if (k < c[0]) return pass ? 0.0 : 1.0;
  if (k <= c[1]) {
    const int along = pass ? c[1] - k : k - c[0];
    // Example, mode 0 with corners 10, 20, 30, 40: k 10 gives 0, k 15 gives 0.5 and k 20 gives 1
    // as the ramp rises.
    return 0.5 * (1.0 + std::cos(kPi * along / d1));
  }
  if (k < c[2]) return pass ? 1.0 : 0.0;
  if (k <= c[3]) {
    const int along = pass ? k - c[2] : c[3] - k;
    return 0.5 * (1.0 + std::cos(kPi * along / d2));
  }
  return pass ? 0.0 : 1.0;
}

void BuildIrfWindow(const std::array<double, 4>& times, double dt, int n, int mode, double* window) {
  CornerIndexes corners{};
  for (std::size_t k = 0; k < 4; ++k) corners[k] = CornerIndex(times[k], dt, n);
  for (int k = 0; k < n; ++k) window[k] = IrfWindowValue(k, corners, mode);
}

double RecordLength(int lines, double dt) {
  return (2.0 * lines - 1.0) * dt;
}

const char* IrfCornerTimesFault(const std::array<double, 4>& times, double recordLength, bool backbone) {
  // Checks run in groups: any negative or NaN time wins over any too-long time, which wins over
  // order, so only the first failing rule is reported.
  for (double t : times)
    if (!(t >= 0.0)) return kNegativeCornerText;
  for (double t : times)
    if (t > recordLength) return kLongCornerText;
  for (std::size_t k = 1; k < times.size(); ++k)
    if (times[k] < times[k - 1]) return backbone ? kBackboneOrderText : kSmoothedOrderText;
  return times[3] > 0.0 ? nullptr : kUnsetWindowText;
}

void SetCornerTimes(PMeasInfo& record, double spacing, double recordLength,
                    const project::IRFVelocitySet& velocities, double lengthUnitFactor, int force) {
  IrfParamSet& p = record.IrfParam;
  if (spacing != 0.0) {
    // Unset (T4 not above 0) or forced backbone times are recomputed and reset IRFMODE to 0; set
    // times are kept.
    if (p.BBT4 <= 0.0 || force == 1) {
      p.IRFMODE = 0;
      TimesFromVelocities(BackboneTimes(p), velocities.BB, spacing, lengthUnitFactor);
    }
    if (p.SmT4 <= 0.0 || force == 1)
      TimesFromVelocities(SmoothedTimes(p), velocities.Sm, spacing, lengthUnitFactor);
    return;
  }
  // Coinciding receivers: the complement of the middle of the record.
  p.IRFMODE = 1;
  // Example: R 2.047 s gives corners 0.8188, 0.92115, 2.047 and 2.047 s for both windows under
  // IRFMODE 1.
  const std::array<double, 4> fractions = {0.4, 0.45, 1.0, 1.0};
  for (const auto& times : {BackboneTimes(p), SmoothedTimes(p)})
    for (std::size_t k = 0; k < 4; ++k) *times[k] = fractions[k] * recordLength;
}

void WindowAndUnwrapPair(PMeasInfo& r, const PairWindowInput& in) {
  const int lines = in.lines;
  const int n = 2 * lines;
  // Nothing is written when there are no lines or the impulse response holds fewer than 2L values.
  if (lines < 1 || r.IrRe.size() < static_cast<std::size_t>(n)) return;
  // Corner times are settled before p is read, since SetCornerTimes may rewrite them.
  SetCornerTimes(r, in.spacing, RecordLength(lines, in.dt), in.velocities, in.lengthUnitFactor, in.force);
  const IrfParamSet& p = r.IrfParam;
  std::vector<double> window(static_cast<std::size_t>(n));
  WindowOne(r, {p.BBT1, p.BBT2, p.BBT3, p.BBT4}, p.IRFMODE, in.dt, n, window, r.BBIrRe.data(),
            r.BBIrIm.data(), r.BBSpecRe.data(), r.BBSpecIm.data(), r.BBMag.data());
  WindowOne(r, {p.SmT1, p.SmT2, p.SmT3, p.SmT4}, p.IRFMODE, in.dt, n, window, r.SmIrRe.data(),
            r.SmIrIm.data(), r.SmSpecRe.data(), r.SmSpecIm.data(), r.SmMag.data());
  // The windows spread the band's data over every line; the lines outside it hold none.
  const int first = std::max(in.firstLine, 0);
  const int last = std::min(in.lastLine, lines);
  ClearOutsideBand(r.BBSpecRe.data(), r.BBSpecIm.data(), r.BBMag.data(), n, first, last);
  ClearOutsideBand(r.SmSpecRe.data(), r.SmSpecIm.data(), r.SmMag.data(), n, first, last);
  const std::vector<MaskBand> masks = MasksInBand(in.masks, first * in.df, last * in.df);
  UnWrap(lines, 0.0, in.df, r.TransRe.data(), r.TransIm.data(), masks, r.PhaseWrapped.data(),
         r.PhaseOriginal.data(), r.MaskFlag.data());
  UnWrap_BackBone(lines, r.BBSpecRe.data(), r.BBSpecIm.data(), r.BBPhaseWrapped.data(),
                  r.PhaseBackbone.data());
  // Enhanced uses the same masks and MaskFlag array as Original; the backbone phase is unwrapped
  // without masks.
  UnWrap(lines, 0.0, in.df, r.SmSpecRe.data(), r.SmSpecIm.data(), masks, r.SmPhaseWrapped.data(),
         r.PhaseEnhanced.data(), r.MaskFlag.data());
}

}  // namespace zv::analysis
