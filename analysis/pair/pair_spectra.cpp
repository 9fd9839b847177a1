/*
 * Derives a pair's frequency response H = G_B / G_A line by line from two cross-power rows and
 * reduces it to magnitude, phase in degrees or an impulse response; FillPairSpectra runs all four
 * forms into a record.
 */
#include "analysis/pair/pair_spectra.h"

#include <cmath>

#include "platform/analysis/analysis.h"

namespace zv::analysis {

namespace {

constexpr double kPi = 3.141592653589793;

// H(i) = G_B(i) / G_A(i); 0 where G_A(i) is exactly 0.
void Response(const CrossPowerRows& rows, int i, double& re, double& im) {
  // Only an exactly zero denominator is caught; it yields H = 0.
  if (rows.aRe[i] == 0.0 && rows.aIm[i] == 0.0) {
    re = 0.0;
    im = 0.0;
  } else {
    zv::dsp::CxDiv(rows.bRe[i], rows.bIm[i], rows.aRe[i], rows.aIm[i], re, im);
  }
}

}  // namespace

int CalcSpectralData(int selector, const CrossPowerRows& rows, int lines, double* out1, double* out2) {
  const bool twoOutputs = selector == kSpectralResponse || selector == kSpectralImpulse;
  const bool known = twoOutputs || selector == kSpectralPhase || selector == kSpectralMagnitude;
  // Unknown selectors, no lines or missing outputs return -1 with nothing written.
  if (!known || lines < 1 || out1 == nullptr || (twoOutputs && out2 == nullptr)) return -1;
  double re = 0.0;
  double im = 0.0;
  switch (selector) {
    case kSpectralResponse:
      for (int i = 0; i < lines; ++i) Response(rows, i, out1[i], out2[i]);
      break;
    case kSpectralMagnitude:
      for (int i = 0; i < lines; ++i) {
        Response(rows, i, re, im);
        out1[i] = std::sqrt(re * re + im * im);
      }
      break;
    case kSpectralPhase:
      for (int i = 0; i < lines; ++i) {
        Response(rows, i, re, im);
        out1[i] = std::atan2(im, re) * 180.0 / kPi;
      }
      break;
    default:  // kSpectralImpulse
      // The impulse form reads and writes 2 * lines entries, so rows and outputs must hold 2L
      // values; 1024 lines give an inverse FFT of 2048 points.
      for (int i = 0; i < 2 * lines; ++i) Response(rows, i, out1[i], out2[i]);
      zv::dsp::InvFFT(out1, out2, 2 * lines);
      break;
  }
  return 0;
}

void FillPairSpectra(project::PMeasInfo& r, int lines, const CrossPowerRows& rows) {
  // Each call recomputes H from the rows, so the four fills do not depend on their order.
  CalcSpectralData(kSpectralResponse, rows, lines, r.TransRe.data(), r.TransIm.data());
  CalcSpectralData(kSpectralMagnitude, rows, lines, r.TransMag.data(), nullptr);
  CalcSpectralData(kSpectralPhase, rows, lines, r.PhaseWrapped.data(), nullptr);
  CalcSpectralData(kSpectralImpulse, rows, lines, r.IrRe.data(), r.IrIm.data());
}

}  // namespace zv::analysis
