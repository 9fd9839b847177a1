#include "analysis/pair/dispersion_points.h"

#include <algorithm>
#include <cmath>

namespace zv::analysis {

double AnalysisBandUpperLimit(double freqEnd, double span, int lines, double df) {
  if (freqEnd > 0.0) return freqEnd;
  if (span > 0.0) return span;
  return (lines - 1) * df;
}

int LastBandLine(double bandEnd, double df, int lines) {
  const double x = bandEnd / df + 0.5;
  if (std::isnan(x)) return -1;
  return static_cast<int>(std::trunc(std::clamp(x, -1.0, static_cast<double>(lines - 1))));
}

DispersionPointSet DispersionPoints(const DispersionInput& in) {
  DispersionPointSet points;
  if (!(in.df > 0.0) || !std::isfinite(in.df) || in.phase == nullptr || in.maskFlags == nullptr)
    return points;
  const int last = std::min(in.lastLine, in.lines - 1);
  points.lines = std::max(last, 0);
  for (int i = 1; i <= last; ++i) {
    if (in.maskFlags[i] != 0) {
      ++points.masked;
      continue;
    }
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
