/*
 * Turns a multi-channel record into spectra. DecimateRecord copies every overSampling-th sample
 * into fftLength-long blocks, one per channel. FoldRecordIntoSpectra transforms each channel block
 * of raw.TimeData and averages the result into the raw data's spectral arrays, using channel 0 as
 * the reference for the cross spectra.
 */
#include "app/spectral_step.h"

#include <cmath>
#include <cstddef>

#include "platform/analysis/analysis.h"

namespace zv::app {

int DecimateRecord(const double* record, int channels, int samplesPerChannel, int overSampling, int fftLength,
                   double* time) {
  if (record == nullptr || time == nullptr || channels < 1 || samplesPerChannel < 1 || overSampling < 1 ||
      fftLength < 1)
    return -1;
  const std::size_t m = static_cast<std::size_t>(samplesPerChannel);
  const std::size_t n = static_cast<std::size_t>(fftLength);
  const std::size_t step = static_cast<std::size_t>(overSampling);
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
    const double* in = record + c * m;
    double* out = time + c * n;
    // Samples past the end of a channel become zero padding; for example, samplesPerChannel 10,
    // step 4 and fftLength 4 give in[0], in[4], in[8], 0.
    for (std::size_t j = 0; j < n; ++j) out[j] = j * step < m ? in[j * step] : 0.0;
  }
  return 0;
}

int FoldRecordIntoSpectra(project::RawData& raw, int channels, int fftLength, int averaged, double* refRe,
                          double* refIm, double* chanRe, double* chanIm) {
  if (channels < 1 || fftLength < 1 || averaged < 0 || refRe == nullptr || refIm == nullptr ||
      chanRe == nullptr || chanIm == nullptr)
    return -1;
  const std::size_t n = static_cast<std::size_t>(fftLength);
  const std::size_t total = n * static_cast<std::size_t>(channels);
  // Each array must hold channels*fftLength values, one block of fftLength per channel, before any
  // of them is written.
  for (const std::vector<double>* row : {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower,
                                         &raw.CrossPowerRe, &raw.CrossPowerIm}) {
    if (row->size() < total) return -1;
  }
  // refRe/refIm keep channel 0's spectrum for the whole loop, because every channel's cross
  // spectrum uses it.
  if (dsp::RealFFT(raw.TimeData.data(), fftLength, refRe, refIm) != 0) return -1;
  const double N = static_cast<double>(fftLength);
  const double old = static_cast<double>(averaged);
  // Running mean: with averaged earlier frames, the new value is (frame +
  // old*averaged)/(averaged+1); averaged 0 replaces the stored value outright.
  const double weight = averaged + 1.0;
  const double root2 = std::sqrt(2.0);
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
    const double* re = refRe;
    const double* im = refIm;
    if (c > 0) {
      if (dsp::RealFFT(raw.TimeData.data() + c * n, fftLength, chanRe, chanIm) != 0) return -1;
      re = chanRe;
      im = chanIm;
    }
    double* linRe = raw.LinSpecRe.data() + c * n;
    double* linIm = raw.LinSpecIm.data() + c * n;
    double* autoPower = raw.AutoPower.data() + c * n;
    double* crossRe = raw.CrossPowerRe.data() + c * n;
    double* crossIm = raw.CrossPowerIm.data() + c * n;
    for (std::size_t k = 0; k < n; ++k) {
      const double xr = re[k];
      const double xi = im[k];
      double cr = 0.0;
      double ci = 0.0;
      // The cross spectrum is the channel times the conjugate of the reference; for channel 0 this
      // is the reference's own power.
      dsp::CxMul(xr, xi, refRe[k], -refIm[k], cr, ci);
      linRe[k] = (xr / N * root2 + linRe[k] * old) / weight;
      linIm[k] = (xi / N * root2 + linIm[k] * old) / weight;
      autoPower[k] = (2.0 * (xr * xr + xi * xi) / N / N + autoPower[k] * old) / weight;
      crossRe[k] = (2.0 * cr / N / N + crossRe[k] * old) / weight;
      crossIm[k] = (2.0 * ci / N / N + crossIm[k] * old) / weight;
    }
  }
  return 0;
}

}  // namespace zv::app
