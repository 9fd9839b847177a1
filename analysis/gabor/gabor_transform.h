#pragma once
// The Gabor transform of one spectrum: a map of levels (dB, 20 log10 of the envelope, no
// reference) on at most 50 frequency rows by 50 time columns. Row f is the Hilbert envelope of
// the spectrum band-passed by a Gaussian centred on fc = INITFREQ + f dF, sampled at column t's
// time INITTIME + t dT (sample trunc(tt / dt + 0.5)). Bins are 0-based; bin i of the transform
// of length n stands for the angular frequency 2 pi i / (n dt). Frequencies in Hz, times in s.

#include <span>
#include <vector>

#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// The level of a cell whose envelope is not positive (or not a number).
inline constexpr double kGaborFloorLevel = -100000.0;

/// Transform length of a record of `lines` frequency lines: 2 x lines (the record's own FFT
/// length); 0 for lines < 1.
int GaborFftLength(int lines);

/// Half-width sigma (rad/s) of the Gaussian for the band fLow..fHigh (Hz) and relative
/// bandwidth `band`: pi (fHigh - fLow) log10((1 + band) / (1 - band)) / log10(fHigh / fLowUsed),
/// fLowUsed = fLow, or 0.01 when fLow is exactly 0. Not a number when band >= 1 or the rule has
/// no finite positive value (then every weight is 0).
double GaborHalfWidth(double band, double fLow, double fHigh);

/// Fills weights[0..n-1] for centre frequency fc (Hz): exp(-beta ((w - w0) / sigma)^2) for the
/// bins with w0 - sigma <= w <= w0 + sigma (w0 = 2 pi fc, w = 2 pi i / (n dt)), else 0; all 0
/// when sigma is not a number. Nothing for a null array or n < 1.
void GaussFilter(double fc, double band, double beta, double fLow, double fHigh, double dt, int n,
                 double* weights);

/// The Gaussian band-pass of one row: centre frequency fc (Hz), half-width sigma (rad/s, from
/// GaborHalfWidth; not a number passes nothing) and steepness beta, as GaussFilter weighs bins.
struct GaborRowFilter {
  double fc = 0.0;
  double sigma = 0.0;
  double beta = 0.0;
};

/// Work storage of CalcEnvelope, kept by the caller from one call to the next.
struct EnvelopeScratch {
  std::vector<double> re;
  std::vector<double> im;
};

/// The Hilbert envelope of the spectrum (re[k], im[k]) of bins 0..n/2-1 (the first half of a
/// transform of length n with sample interval dt) band-passed by `filter`, at sample
/// samples[j] into envelope[j]: |sum over k = 1..n/2-1 of w_k X_k e^(i 2 pi k m / n)|, w_k the
/// GaussFilter weight of bin k. This is sqrt(a^2 + b^2) with a = (n/2) Re y[m] and
/// b = (n/2) Re z[m], y and z the inverse transforms (divided by n) of the Hermitian spectra
/// Y_k = w_k X_k and Z_k = i Y_k; summed directly over the bins inside the filter, so a call
/// costs (bins in the filter) x (samples) and no transform of length n. A sample outside
/// 0..n-1, a sum that is not finite and a filter that passes no bin give 0; so does every
/// sample for null spectra, n < 4 or dt not finite and positive. Fills
/// min(samples.size(), envelope.size()) values.
void CalcEnvelope(const GaborRowFilter& filter, const double* re, const double* im, int n, double dt,
                  std::span<const int> samples, std::span<double> envelope, EnvelopeScratch& scratch);

/// True when TIMEDIV and FREQDIV both lie in 2..50.
bool GaborDivisionsUsable(const project::GaborConfigSet& config);

/// Computes one map from the spectrum (re[i], im[i]) of bins 0..lines-1 (the first half of a
/// transform of length n = 2 x lines) with sample interval dt: the cells f < FREQDIV,
/// t < TIMEDIV are set to 0, then every cell whose sample lies in 0..n-1 takes its level, and
/// the others keep 0. Each row's envelope comes from CalcEnvelope at the column samples; an
/// envelope of 0 gives kGaborFloorLevel. Returns 0; -1 (map untouched)
/// for divisions outside 2..50, lines < 1, a null array or dt not finite and positive.
int GaborTransformMap(const double* re, const double* im, int lines, double dt,
                      const project::GaborConfigSet& config, project::GaborMapTable& map);

}  // namespace zv::analysis
