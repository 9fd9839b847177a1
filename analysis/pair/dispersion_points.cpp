/*
 * Turns each unmasked line's unwrapped phase into one wavelength, frequency and velocity point,
 * and files every other line of the range under exactly one reason, so lines equals points plus
 * masked, noWavelength and filtered.
 */
#include "analysis/pair/dispersion_points.h"

#include <algorithm>
#include <cmath>

namespace zv::analysis {

DispersionPointSet DispersionPoints(const DispersionInput& in) {
  DispersionPointSet points;
  if (!(in.df > 0.0) || !std::isfinite(in.df) || in.phase == nullptr || in.maskFlags == nullptr)
    return points;
  const int last = std::min(in.lastLine, in.lines - 1);
  points.first = std::max(in.firstLine, 1);
  points.lines = std::max(last - points.first + 1, 0);
  for (int i = points.first; i <= last; ++i) {
    if (in.maskFlags[i] != 0) {
      ++points.masked;
      continue;
    }
    // Spacing 10 and phase 90 give lambda 40; phase 0 gives infinity and a negative phase a
    // negative lambda, both counted below.
    const double lambda = in.spacing * 360.0 / in.phase[i];
    if (!(lambda > 0.0) || !std::isfinite(lambda)) {
      ++points.noWavelength;
      continue;
    }
    if (!(lambda * in.wavelengthFilter <= in.sourceDistance)) {
      ++points.filtered;
      continue;
    }
    const double f = i * in.df;
    points.wavelength.push_back(lambda);
    points.frequency.push_back(f);
    points.velocity.push_back(lambda * f);
  }
  return points;
}

}  // namespace zv::analysis
