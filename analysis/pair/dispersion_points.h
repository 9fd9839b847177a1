#pragma once
// Dispersion points of a receiver pair: with the unwrapped phase lag phi (degrees) at line i
// (frequency f = i * df, Hz) and receivers a spacing d apart, the wavelength is
// lambda = d * 360 / phi and the phase velocity V = lambda * f (length unit and length unit per
// second). A line gives a point when lambda is positive and finite, lambda * WF <= d_S (WF the
// wavelength filter factor, d_S the distance from the source to receiver A) and the line is not
// masked. Line 0 never gives a point.

#include <vector>

namespace zv::analysis {

struct DispersionInput {
  int lines = 0;                   ///< L
  int firstLine = 0;               ///< first line considered (line 0 never gives a point)
  int lastLine = 0;                ///< last line considered (at most L - 1)
  double df = 0.0;                 ///< line step (Hz); not positive: no point
  double spacing = 0.0;            ///< d
  double sourceDistance = 0.0;     ///< d_S
  double wavelengthFilter = 0.0;   ///< WF
  const double* phase = nullptr;   ///< unwrapped phase per line (degrees)
  const int* maskFlags = nullptr;  ///< 1 where a line is masked
};

/// The points of lines max(firstLine, 1)..min(lastLine, L - 1), in increasing frequency, and why
/// the other lines of that range gave none (each line counted once, in this order).
struct DispersionPointSet {
  std::vector<double> velocity;
  std::vector<double> frequency;
  std::vector<double> wavelength;
  int first = 0;         ///< first line of the range
  int lines = 0;         ///< lines of the range (0: none lies in it, or df is not positive)
  int masked = 0;        ///< lines inside a mask
  int noWavelength = 0;  ///< unmasked lines whose wavelength is not positive and finite
  int filtered = 0;      ///< unmasked lines whose wavelength the wavelength filter drops
};

DispersionPointSet DispersionPoints(const DispersionInput& input);

}  // namespace zv::analysis
