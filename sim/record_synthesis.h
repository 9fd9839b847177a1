#pragma once
// Records of the synthetic site: the noise-free signal of each receiver on a periodic grid of
// samples at a sample rate, built line by line on the grid's own frequencies (rate / samples)
// and transformed to time, so that every line carries the site's phase exactly. The source
// fires at sample 0; the record is periodic, so a pulse near the end wraps to the start.
// Volts: the cosine amplitudes of a receiver at 1 m without damping add up to the site's
// amplitude, which bounds the pulse's peak there.

#include <vector>

#include "sim/site_model.h"

namespace zv::sim {

class RecordSynthesizer {
 public:
  /// Writes samples values per receiver into out, receiver r (distance distances[r], m) at
  /// out[r * samples .. (r + 1) * samples - 1]. Returns 0, or -1 (out untouched) for fewer than
  /// 2 samples, a rate that is not positive, or a distance that is not positive. Work arrays
  /// are kept between calls: repeating a size allocates nothing.
  int Synthesize(const Site& site, double rate, int samples, const std::vector<double>& distances,
                 double* out);

 private:
  std::vector<double> taper_;     // source taper x amplitude / sum of tapers, per line
  std::vector<double> velocity_;  // V(f) per line
  std::vector<double> re_;
  std::vector<double> im_;
};

}  // namespace zv::sim
