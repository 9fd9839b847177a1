#pragma once
// The spectra of a receiver pair from the averaged cross power spectra G_A and G_B of its two
// channels against the first channel: the frequency response H = G_B / G_A, its magnitude and
// wrapped phase (degrees, -180..180) and the impulse response, the inverse FFT of H over all
// N = 2L bins (both halves of the two-sided spectra). Arrays are 0-based; a line where G_A is
// exactly 0 gets H = 0, magnitude 0 and phase 0.

#include "analysis/records/pmeas_info.h"

namespace zv::analysis {

/// One pair's two cross-power rows, each of at least `bins` values.
struct CrossPowerRows {
  const double* aRe = nullptr;
  const double* aIm = nullptr;
  const double* bRe = nullptr;
  const double* bIm = nullptr;
};

/// H(i) = G_B(i) / G_A(i) for i = 0..count-1 into (hRe, hIm); 0 where G_A(i) = 0.
void FrequencyResponse(const CrossPowerRows& rows, int count, double* hRe, double* hIm);

/// sqrt(re^2 + im^2) for i = 0..count-1.
void Magnitude(const double* re, const double* im, int count, double* magnitude);

/// atan2(im, re) in degrees for i = 0..count-1 (0 where both parts are 0).
void PhaseDegrees(const double* re, const double* im, int count, double* phase);

/// The impulse response: H over `bins` bins, inverse FFT (divided by bins) in place.
void ImpulseResponse(const CrossPowerRows& rows, int bins, double* irRe, double* irIm);

/// Fills TransRe/TransIm, TransMag and PhaseWrapped over lines 0..lines-1 and IrRe/IrIm over
/// 2 x lines samples. The record's arrays must hold 2 x lines values (SetupPairMeasArrays).
void FillPairSpectra(PMeasInfo& record, int lines, const CrossPowerRows& rows);

}  // namespace zv::analysis
