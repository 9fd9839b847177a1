#pragma once
// The spectra of a receiver pair from the averaged cross power spectra G_A and G_B of its two
// channels against the first channel: the frequency response H = G_B / G_A, its magnitude and
// wrapped phase (degrees, -180..180) and the impulse response, the inverse FFT of H over all
// N = 2L bins (both halves of the two-sided spectra). Arrays are 0-based; a line where G_A is
// exactly 0 gets H = 0, magnitude 0 and phase 0.

#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// One pair's two cross-power rows, each of at least `bins` values.
struct CrossPowerRows {
  const double* aRe = nullptr;
  const double* aIm = nullptr;
  const double* bRe = nullptr;
  const double* bIm = nullptr;
};

/// The spectra CalcSpectralData computes, by their selector values.
enum SpectralSelector : int {
  kSpectralPhase = 3,      ///< wrapped phase of H in degrees, lines 0..L-1, into out1
  kSpectralMagnitude = 4,  ///< abs(H), lines 0..L-1, into out1
  kSpectralImpulse = 9,    ///< H over the N = 2L bins, inverse FFT (divided by N) in place, into out1/out2
  kSpectralResponse = 24,  ///< H, lines 0..L-1, real part into out1 and imaginary part into out2
};

/// One spectrum of the pair from rows of at least 2 x lines values (L = lines) into the caller's
/// arrays, which hold L values (2L for the impulse response). Returns 0, or -1 writing nothing
/// for another selector, lines < 1 or a missing output array.
int CalcSpectralData(int selector, const CrossPowerRows& rows, int lines, double* out1, double* out2);

/// Fills TransRe/TransIm, TransMag and PhaseWrapped over lines 0..lines-1 and IrRe/IrIm over
/// 2 x lines samples. The record's arrays must hold 2 x lines values (SetupPairMeasArrays).
void FillPairSpectra(project::PMeasInfo& record, int lines, const CrossPowerRows& rows);

}  // namespace zv::analysis
