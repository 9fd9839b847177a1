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

// DisplayBand: x of points 0..i1, the lines below i0 on a grid down to 0 Hz with y = 0.
void BandAxis(const HWSetup& hw, int i0, int i1, double* x, double* y) {
  for (int i = 0; i <= i1; ++i) {
    if (i < i0) {
      x[i] = i == 0 ? 0.0 : hw.freqStart - (i0 - i) * hw.deltaF;
      y[i] = 0.0;
    } else {
      x[i] = hw.freqStart + (i - i0) * hw.deltaF;
    }
  }
}

// The cross-power rows of channel `ch` against the reference channel `ref`.
zv::analysis::CrossPowerRows PairRows(const Rows& rows, int ref, int ch) {
  const double* re = rows.raw.CrossPowerRe.data();
  const double* im = rows.raw.CrossPowerIm.data();
  return {re + rows.At(ref, 0), im + rows.At(ref, 0), re + rows.At(ch, 0), im + rows.At(ch, 0)};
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
  const std::size_t need =
      static_cast<std::size_t>(hw.nChannels) * static_cast<std::size_t>(RecordLength(hw));
  for (const std::vector<double>* v :
       {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm})
    if (v->size() < need) return -1;
  return 0;
}

int ComputeQuantity(HWSetup& hw, const RawData& raw, int ref, int ch, int type, double* x, double* y,
                    double* vecRe, double* vecIm, QuantityPlan& plan) {
  if (type < kTimeTrace || type > kGaborSpectrum) return -1;
  if (IsBandType(type) && hw.freqSpan > 0.0) {
    hw.freqStart = 0.0;
    hw.freqEnd = hw.freqSpan;
  }
  // Spectra are drawn up to the last line with data; the Gabor type's flat trace lies under its
  // map, over time.
  const project::FrequencyBand band = MeasurementBand(hw);
  const int lines = type == kGaborSpectrum ? hw.nLines : std::min(hw.nLines, band.DataLineCount());
  const int n = RecordLength(hw);
  const double df = hw.deltaF;
  const double dt = hw.deltaT;
  const Rows rows{raw, n};
  plan = QuantityPlan{};
  plan.category = project::AxisCategory(type);

  if (IsBandType(type)) {
    plan.i0 = band.firstLine;
    plan.i1 = band.lastLine;
    plan.npts = plan.i1 + 1;
    plan.n = type == kCrossPowerPhase || type == kCrossPowerAmp ? plan.i1 : plan.i1 + 1;
    BandAxis(hw, plan.i0, plan.i1, x, y);
  } else if (type == kTimeTrace || type == kImpulseResponse) {
    plan.n = plan.npts = type == kTimeTrace ? n : n / 2;
  } else {
    plan.n = plan.npts = lines;
    for (int i = 0; i < lines; ++i) x[i] = i * df;
  }

  switch (type) {
    case kTimeTrace: {
      const int p = zv::dsp::PretriggerSamples(hw.trigDelay, n);
      for (int i = 0; i < n; ++i) {
        x[i] = (i - p) * dt;
        y[i] = rows.T(ch, i);
      }
      break;
    }
    case project::kLinearSpectrumPhase:
      plan.fixedPhase = true;
      for (int i = 0; i < lines; ++i) y[i] = IsZero(rows.X(ch, i)) ? 0.0 : Phase(rows.X(ch, i));
      break;
    case project::kLinearSpectrumAmp:
      plan.spectrumType = zv::dsp::kAmplitudeSpectrum;
      for (int i = 0; i < lines; ++i) y[i] = Abs(rows.X(ch, i));
      break;
    case kFreqRespPhase:
    case kFreqRespAmp: {
      const bool phase = type == kFreqRespPhase;
      plan.fixedPhase = phase;
      if (!phase) plan.spectrumType = zv::dsp::kRatioSpectrum;
      // Lines below the band keep the 0 that BandAxis gave them.
      if (plan.i1 >= plan.i0) {
        zv::analysis::CalcSpectralData(
            phase ? zv::analysis::kSpectralPhase : zv::analysis::kSpectralMagnitude, PairRows(rows, ref, ch),
            plan.i1 + 1, y, nullptr);
        std::fill(y, y + plan.i0, 0.0);
      }
      break;
    }
    case project::kPowerSpectrum:
      plan.spectrumType = zv::dsp::kAmplitudeSpectrum;
      for (int i = 0; i < lines; ++i) {
        const double a = rows.A(ch, i);
        y[i] = a > 0.0 ? std::sqrt(a) : 0.0;
      }
      break;
    case kCrossPowerPhase:
    case kCrossPowerAmp: {
      const bool phase = type == kCrossPowerPhase;
      plan.fixedPhase = phase;
      if (!phase) plan.spectrumType = zv::dsp::kPowerSpectrum;
      for (int i = plan.i0; i <= plan.i1; ++i) {
        const double a0 = rows.A(0, i);
        if (a0 == 0.0) {
          y[i] = 0.0;
          continue;
        }
        const Cx c = Mul(rows.G(ch, i), Conj(rows.G(ref, i)));
        y[i] = phase ? Phase(Div(c, Conj(rows.G(0, i)))) : Abs(c) / a0;
      }
      break;
    }
    case project::kCoherence:
      plan.fixedUnit = true;
      for (int i = 0; i < lines; ++i) {
        const double a0 = rows.A(0, i);
        const double aCh = rows.A(ch, i);
        const double aRef = rows.A(ref, i);
        if (a0 == 0.0 || aCh == 0.0 || aRef == 0.0) {
          y[i] = 0.0;
          continue;
        }
        const double m = Abs(Mul(rows.G(ch, i), Conj(rows.G(ref, i)))) / a0;
        y[i] = m * m / (aCh * aRef);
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
      for (int i = 0; i < lines; ++i) {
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
