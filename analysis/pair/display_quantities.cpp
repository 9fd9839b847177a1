/*
 * Turns one measurement's raw rows into the x and y arrays of a display type for a channel and a
 * reference channel. CheckDrawable validates counts, steps and array sizes. ComputeQuantity then
 * fixes the band and point counts in QuantityPlan, fills x, and fills y in a per-type switch. Rows
 * gives flat-index access to the per-channel arrays, and PairRows hands the reference and channel
 * cross-power rows to CalcSpectralData for the response-based types.
 */
#include "analysis/pair/display_quantities.h"

#include <algorithm>
#include <cmath>

#include "analysis/pair/pair_spectra.h"
#include "project/display_state.h"
#include "project/frequency_band.h"
#include "platform/analysis/analysis.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/analysis/pretrigger.h"
#include "platform/analysis/spectrum_units.h"

using zv::project::HWSetup;
using zv::project::kCrossPowerAmp;
using zv::project::kCrossPowerPhase;
using zv::project::kFreqRespAmp;
using zv::project::kFreqRespPhase;
using zv::project::kGaborSpectrum;
using zv::project::kImpulseResponse;
using zv::project::kTimeTrace;
using zv::project::RawData;

namespace zv::analysis {
namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

// Small complex value so the products and quotients below read as formulas; the arithmetic goes
// through the dsp helpers.
struct Cx {
  double re = 0.0;
  double im = 0.0;
};

Cx Mul(Cx a, Cx b) {
  Cx z;
  zv::dsp::CxMul(a.re, a.im, b.re, b.im, z.re, z.im);
  return z;
}
Cx Div(Cx a, Cx b) {
  Cx z;
  zv::dsp::CxDiv(a.re, a.im, b.re, b.im, z.re, z.im);
  return z;
}
Cx Conj(Cx a) {
  return {a.re, -a.im};
}
bool IsZero(Cx a) {
  return a.re == 0.0 && a.im == 0.0;
}
double Abs(Cx a) {
  return std::hypot(a.re, a.im);
}
double Phase(Cx a) {
  return std::atan2(a.im, a.re) * kDegreesPerRadian;
}

// Row views of one measurement's spectra.
struct Rows {
  const RawData& raw;
  int n;
  Cx G(int c, int i) const { return {raw.CrossPowerRe[At(c, i)], raw.CrossPowerIm[At(c, i)]}; }
  Cx X(int c, int i) const { return {raw.LinSpecRe[At(c, i)], raw.LinSpecIm[At(c, i)]}; }
  double A(int c, int i) const { return raw.AutoPower[At(c, i)]; }
  double T(int c, int i) const { return raw.TimeData[At(c, i)]; }
  // Row c begins at c * n; the product is taken in size_t so large channel counts times N cannot
  // overflow int.
  std::size_t At(int c, int i) const { return static_cast<std::size_t>(c) * static_cast<std::size_t>(n) + i; }
};

bool NeedsDeltaF(int type) {
  return type != kTimeTrace && type != kImpulseResponse;
}
bool NeedsDeltaT(int type) {
  return type == kTimeTrace || type == kImpulseResponse || type == kGaborSpectrum;
}
bool IsBandType(int type) {
  return type == kFreqRespPhase || type == kFreqRespAmp || type == kCrossPowerPhase || type == kCrossPowerAmp;
}

// DisplayBand: point k is line i0 + k at the band's start + k df.
void BandAxis(double start, double df, int count, double* x) {
  // Example: start 2.0 and df 0.5 give 2.0, 2.5, 3.0, so x follows the band's start rather than i0
  // * df.
  for (int k = 0; k < count; ++k) x[k] = start + k * df;
}

// The cross-power rows of channel `ch` against the reference channel `ref`, from line `first`.
zv::analysis::CrossPowerRows PairRows(const Rows& rows, int ref, int ch, int first = 0) {
  // Points at the reference row, then the channel row, each offset by first, so element k of each
  // is line first + k.
  const double* re = rows.raw.CrossPowerRe.data();
  const double* im = rows.raw.CrossPowerIm.data();
  return {re + rows.At(ref, first), im + rows.At(ref, first), re + rows.At(ch, first),
          im + rows.At(ch, first)};
}

}  // namespace

int RecordLength(const HWSetup& hw) {
  return 2 * zv::dsp::FullTimeLines(hw.nLines);
}

int CheckDrawable(const HWSetup& hw, const RawData& raw, int ref, int ch, int type) {
  if (hw.nLines <= 0 || hw.nChannels <= 0) return -1;
  if (ch < 0 || ch >= hw.nChannels || ref < 0 || ref >= hw.nChannels) return -1;
  if (NeedsDeltaF(type) && !(std::isfinite(hw.deltaF) && hw.deltaF > 0.0)) return -1;
  if (NeedsDeltaT(type) && !std::isfinite(hw.deltaT)) return -1;
  // Example: 4 channels with N 2048 need 8192 values in each of the six arrays.
  const std::size_t need =
      static_cast<std::size_t>(hw.nChannels) * static_cast<std::size_t>(RecordLength(hw));
  for (const std::vector<double>* v :
       {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm})
    if (v->size() < need) return -1;
  return 0;
}

int ComputeQuantity(HWSetup& hw, const RawData& raw, int ref, int ch, int type, double* x, double* y,
                    double* vecRe, double* vecIm, QuantityPlan& plan) {
  // Types outside kTimeTrace..kGaborSpectrum are rejected before hw or plan are touched.
  if (type < kTimeTrace || type > kGaborSpectrum) return -1;
  // The span must be copied into hw before MeasurementBand reads it, so the pair types' band runs
  // from 0 Hz.
  if (IsBandType(type) && hw.freqSpan > 0.0) {
    hw.freqStart = 0.0;
    hw.freqEnd = hw.freqSpan;
  }
  // Spectra are drawn over the lines with data, from the band's first line; the Gabor type's
  // flat trace lies under its map, over time.
  const project::FrequencyBand band = MeasurementBand(hw);
  const int n = RecordLength(hw);
  const double df = hw.deltaF;
  const double dt = hw.deltaT;
  const Rows rows{raw, n};
  // plan is reset so fields a type leaves alone keep their defaults, such as spectrumType -1.
  plan = QuantityPlan{};
  plan.category = project::AxisCategory(type);
  // Point k of a frequency type is line i0 + k.
  const int i0 = band.firstLine;
  int count = 0;
  if (IsBandType(type)) {
    plan.i0 = i0;
    plan.i1 = band.lastLine;
    // An inverted band gives count 0 and no points rather than a negative size.
    count = std::max(plan.i1 - plan.i0 + 1, 0);
    plan.npts = count;
    // The cross-power types hand one point fewer to the range rule than they plot.
    plan.n = type == kCrossPowerPhase || type == kCrossPowerAmp ? std::max(count - 1, 0) : count;
    BandAxis(band.start, df, count, x);
  } else if (type == kTimeTrace || type == kImpulseResponse) {
    // The time trace plots all N samples, the impulse response its first half.
    plan.n = plan.npts = type == kTimeTrace ? n : n / 2;
  } else if (type == kGaborSpectrum) {
    plan.n = plan.npts = count = hw.nLines;
  } else {
    plan.i0 = i0;
    // These types stop at the last line with data and never reach nLines, even when the band
    // extends further.
    plan.i1 = std::min(hw.nLines - 1, band.lastDataLine);
    plan.n = plan.npts = count = std::max(plan.i1 - plan.i0 + 1, 0);
    for (int k = 0; k < count; ++k) x[k] = (i0 + k) * df;
  }

  switch (type) {
    case kTimeTrace: {
      // Example: p 100 and dt 0.001 put sample 0 at -0.1 s and sample 100 at 0 s.
      const int p = zv::dsp::PretriggerSamples(hw.trigDelay, n);
      for (int i = 0; i < n; ++i) {
        x[i] = (i - p) * dt;
        y[i] = rows.T(ch, i);
      }
      break;
    }
    case project::kLinearSpectrumPhase:
      plan.fixedPhase = true;
      // Lines whose linear spectrum is exactly zero are drawn at phase 0.
      for (int k = 0; k < count; ++k) y[k] = IsZero(rows.X(ch, i0 + k)) ? 0.0 : Phase(rows.X(ch, i0 + k));
      break;
    case project::kLinearSpectrumAmp:
      plan.spectrumType = zv::dsp::kAmplitudeSpectrum;
      for (int k = 0; k < count; ++k) y[k] = Abs(rows.X(ch, i0 + k));
      break;
    case kFreqRespPhase:
    case kFreqRespAmp: {
      const bool phase = type == kFreqRespPhase;
      plan.fixedPhase = phase;
      // Magnitude and phase both come from H = G_ch / G_ref over the band's lines, computed by
      // CalcSpectralData.
      if (!phase) plan.spectrumType = zv::dsp::kRatioSpectrum;
      if (count > 0)
        zv::analysis::CalcSpectralData(
            phase ? zv::analysis::kSpectralPhase : zv::analysis::kSpectralMagnitude,
            PairRows(rows, ref, ch, i0), count, y, nullptr);
      break;
    }
    case project::kPowerSpectrum:
      plan.spectrumType = zv::dsp::kAmplitudeSpectrum;
      for (int k = 0; k < count; ++k) {
        const double a = rows.A(ch, i0 + k);
        // The amplitude is the square root of the auto power; zero or negative power draws 0.
        y[k] = a > 0.0 ? std::sqrt(a) : 0.0;
      }
      break;
    case kCrossPowerPhase:
    case kCrossPowerAmp: {
      const bool phase = type == kCrossPowerPhase;
      plan.fixedPhase = phase;
      if (!phase) plan.spectrumType = zv::dsp::kPowerSpectrum;
      for (int k = 0; k < count; ++k) {
        const int i = i0 + k;
        const double a0 = rows.A(0, i);
        // A line whose channel-0 auto power is 0 is drawn at 0 instead of dividing by it.
        if (a0 == 0.0) {
          y[k] = 0.0;
          continue;
        }
        const Cx c = Mul(rows.G(ch, i), Conj(rows.G(ref, i)));
        // Phase is that of G_ch conj(G_ref) / conj(G_0); amplitude is |G_ch conj(G_ref)| / A_0.
        y[k] = phase ? Phase(Div(c, Conj(rows.G(0, i)))) : Abs(c) / a0;
      }
      break;
    }
    case project::kCoherence:
      plan.fixedUnit = true;
      for (int k = 0; k < count; ++k) {
        const int i = i0 + k;
        const double a0 = rows.A(0, i);
        const double aCh = rows.A(ch, i);
        const double aRef = rows.A(ref, i);
        // Any zero auto power among channel 0, the channel and the reference gives coherence 0
        // rather than a division by zero.
        if (a0 == 0.0 || aCh == 0.0 || aRef == 0.0) {
          y[k] = 0.0;
          continue;
        }
        const double m = Abs(Mul(rows.G(ch, i), Conj(rows.G(ref, i)))) / a0;
        // Coherence is |G_ch conj(G_ref)|^2 / (A_0^2 A_ch A_ref), which fixedUnit plots on 0..1.
        y[k] = m * m / (aCh * aRef);
      }
      break;
    case kImpulseResponse:
      zv::analysis::CalcSpectralData(zv::analysis::kSpectralImpulse, PairRows(rows, ref, ch), n / 2, vecRe,
                                     vecIm);
      for (int i = 0; i < n / 2; ++i) {
        x[i] = i * dt;
        y[i] = vecRe[i];
      }
      break;
    case kGaborSpectrum:
      plan.spectrumType = zv::dsp::kAmplitudeSpectrum;
      // The Gabor trace is a zero line of nLines points spaced dt apart.
      for (int i = 0; i < count; ++i) {
        x[i] = i * dt;
        y[i] = 0.0;
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace zv::analysis
