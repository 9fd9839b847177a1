#include "analysis/pair/pair_spectra.h"

#include <cmath>

#include "platform/analysis/analysis.h"

namespace zv::analysis {

namespace {
constexpr double kPi = 3.141592653589793;
}

void FrequencyResponse(const CrossPowerRows& rows, int count, double* hRe, double* hIm) {
  for (int i = 0; i < count; ++i) {
    if (rows.aRe[i] == 0.0 && rows.aIm[i] == 0.0) {
      hRe[i] = 0.0;
      hIm[i] = 0.0;
    } else {
      zv::dsp::CxDiv(rows.bRe[i], rows.bIm[i], rows.aRe[i], rows.aIm[i], hRe[i], hIm[i]);
    }
  }
}

void Magnitude(const double* re, const double* im, int count, double* magnitude) {
  for (int i = 0; i < count; ++i) magnitude[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
}

void PhaseDegrees(const double* re, const double* im, int count, double* phase) {
  for (int i = 0; i < count; ++i) phase[i] = std::atan2(im[i], re[i]) * 180.0 / kPi;
}

void ImpulseResponse(const CrossPowerRows& rows, int bins, double* irRe, double* irIm) {
  FrequencyResponse(rows, bins, irRe, irIm);
  zv::dsp::InvFFT(irRe, irIm, bins);
}

void FillPairSpectra(PMeasInfo& r, int lines, const CrossPowerRows& rows) {
  if (lines < 1) return;
  FrequencyResponse(rows, lines, r.TransRe.data(), r.TransIm.data());
  Magnitude(r.TransRe.data(), r.TransIm.data(), lines, r.TransMag.data());
  PhaseDegrees(r.TransRe.data(), r.TransIm.data(), lines, r.PhaseWrapped.data());
  ImpulseResponse(rows, 2 * lines, r.IrRe.data(), r.IrIm.data());
}

}  // namespace zv::analysis
