#pragma once
// The two-inverse-transform Gabor map, written on the analysis layer's inverse FFT: the method
// whose results the direct sums must reproduce.

#include <cmath>
#include <vector>

#include "analysis/gabor/gabor_transform.h"
#include "platform/analysis/analysis.h"

namespace zv::analysis::testing {

// Envelope of the band-passed signal from two inverse transforms of the Hermitian spectra Y
// and Z = iY, each divided by n; a = (n/2) Re y, b = (n/2) Re z.
inline std::vector<double> ReferenceEnvelope(const std::vector<double>& weights, const double* re,
                                             const double* im, int n) {
  std::vector<double> yr(n, 0.0), yi(n, 0.0), zr(n, 0.0), zi(n, 0.0);
  for (int k = 1; k < n / 2; ++k) {
    yr[k] = weights[k] * re[k];
    yi[k] = weights[k] * im[k];
    yr[n - k] = yr[k];
    yi[n - k] = -yi[k];
    zr[k] = -yi[k];
    zi[k] = yr[k];
    zr[n - k] = zr[k];
    zi[n - k] = -zi[k];
  }
  zv::dsp::InvFFT(yr.data(), yi.data(), n);
  zv::dsp::InvFFT(zr.data(), zi.data(), n);
  std::vector<double> envelope(n, 0.0);
  for (int m = 0; m < n; ++m) {
    if (std::isnan(yr[m]) || std::isnan(zr[m])) continue;
    const double a = (n / 2.0) * yr[m];
    const double b = (n / 2.0) * zr[m];
    envelope[m] = std::sqrt(a * a + b * b);
  }
  return envelope;
}

inline void ReferenceMap(const double* re, const double* im, int lines, double dt,
                         const project::GaborConfigSet& g, project::GaborMapTable& map) {
  const int n = 2 * lines;
  const double dT = (g.FINALTIME - g.INITTIME) / (g.TIMEDIV - 1);
  const double dF = (g.FINALFREQ - g.INITFREQ) / (g.FREQDIV - 1);
  std::vector<double> weights(n);
  for (int f = 0; f < g.FREQDIV; ++f) {
    GaussFilter(g.INITFREQ + f * dF, g.BAND, g.BETA, g.INITFREQ, g.FINALFREQ, dt, n, weights.data());
    const std::vector<double> envelope = ReferenceEnvelope(weights, re, im, n);
    for (int t = 0; t < g.TIMEDIV; ++t) {
      const double tt = g.INITTIME + t * dT;
      const int k = static_cast<int>(tt / dt + 0.5);
      map[f][t] = 0.0;
      if (k >= 0 && k < n) map[f][t] = envelope[k] > 0.0 ? 20.0 * std::log10(envelope[k]) : kGaborFloorLevel;
    }
  }
}

}  // namespace zv::analysis::testing
