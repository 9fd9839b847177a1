#include "sim/record_synthesis.h"

#include <cmath>
#include <complex>

#include "platform/analysis/analysis.h"

namespace zv::sim {

int RecordSynthesizer::Synthesize(const Site& site, double rate, int samples,
                                  const std::vector<double>& distances, double* out) {
  if (out == nullptr || samples < 2 || !(rate > 0.0) || !std::isfinite(rate)) return -1;
  for (double x : distances) {
    if (!(x > 0.0) || !std::isfinite(x)) return -1;
  }
  const int half = samples / 2;
  const double df = rate / samples;
  // Lines strictly below the Nyquist frequency carry the pulse (the Nyquist line of an even
  // record cannot hold a phase).
  const int lines = (samples - 1) / 2;
  taper_.assign(static_cast<std::size_t>(half + 1), 0.0);
  velocity_.assign(static_cast<std::size_t>(half + 1), 0.0);
  double sum = 0.0;
  for (int k = 1; k <= lines; ++k) {
    taper_[k] = Site::SourceTaper(k * df);
    sum += taper_[k];
    if (taper_[k] > 0.0) velocity_[k] = site.PhaseVelocity(k * df);
  }
  // X[k] = (samples / 2) a_k e^(i phi) gives a cosine of amplitude a_k after the 1/samples
  // inverse; the amplitudes are scaled so that they add up to the amplitude at 1 m.
  const double scale = sum > 0.0 ? 0.5 * samples * site.settings().amplitude / sum : 0.0;
  const double damping = site.settings().damping;
  re_.assign(static_cast<std::size_t>(half + 1), 0.0);
  im_.assign(static_cast<std::size_t>(half + 1), 0.0);
  for (std::size_t r = 0; r < distances.size(); ++r) {
    for (int k = 1; k <= lines; ++k) {
      const std::complex<double> u =
          taper_[k] == 0.0
              ? std::complex<double>{}
              : scale * taper_[k] * Site::PropagationAt(k * df, distances[r], velocity_[k], damping);
      re_[k] = u.real();
      im_[k] = u.imag();
    }
    if (dsp::RealInvFFT(re_.data(), im_.data(), samples, out + r * static_cast<std::size_t>(samples)) != 0)
      return -1;
  }
  return 0;
}

}  // namespace zv::sim
