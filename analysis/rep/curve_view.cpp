/*
 * Pure helpers for the dispersion graph: autoscaled axis limits over the collected curves, axis
 * titles and cursor read-out text, with numbers formatted through FormatC.
 */
#include "analysis/rep/curve_view.h"

#include <cmath>

#include "numerics/c_format.h"
#include "numerics/nice_numbers.h"

namespace zv::analysis {

AxisLimits AutoscaleLimits(const std::vector<const std::vector<double>*>& curves, bool logAxis) {
  double m1 = 1e36, big = 0.0;
  for (const std::vector<double>* curve : curves) {
    for (double v : *curve) {
      if (!std::isfinite(v)) continue;
      // Example: values 3, -1, 2 give m1 = -1; once m1 is not above 0, no later value replaces it.
      if (m1 > 0.0 && v < m1) m1 = v;
      if (v > big) big = v;
    }
  }
  double m2 = 1e36;
  for (const std::vector<double>* curve : curves)
    for (double v : *curve)
      if (std::isfinite(v) && v != m1 && v < m2) m2 = v;
  double lo = m1 / 1.2;
  const double hi = big * 1.2;
  if (logAxis && lo <= 1e-10) lo = m2;
  AxisLimits limits;
  double nlo = 0.0, nhi = 0.0;
  constexpr double kUnset = -1e308;
  // The sentinel shows whether CalcNiceMinMax wrote a lower limit; if it did not, unformed limits
  // are returned.
  nlo = kUnset;
  zv::numerics::CalcNiceMinMax(lo, hi, logAxis ? 1 : 0, nlo, nhi);
  if (nlo == kUnset) return limits;
  if (!logAxis) nlo = 0.0;
  // When lo was replaced by m2, the nice lower limit is set back to m2 exactly.
  if (logAxis && lo == m2) nlo = m2;
  limits.formed = true;
  limits.lo = nlo;
  limits.hi = nhi;
  return limits;
}

std::string DispAxisName(int quantity, const std::string& lengthUnit) {
  if (quantity == 0) return "Phase Velocity (" + lengthUnit + "/s)";
  if (quantity == 1) return "Frequency (Hz)";
  return "Wavelength (" + lengthUnit + ")";
}

std::string CursorNumberText(double v) {
  const double a = std::fabs(v);
  if (a >= 1.0) return zv::numerics::FormatC("%.2f", v);
  if (a >= 0.01) return zv::numerics::FormatC("%.4f", v);
  // Example: 0.005 prints as 5.0000e-03.
  return zv::numerics::FormatC("%.4e", v);
}

std::string CursorReadout(double x, double y) {
  return "(" + CursorNumberText(x) + "," + CursorNumberText(y) + ")";
}

}  // namespace zv::analysis
