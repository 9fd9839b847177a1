#pragma once
// The numbers behind the dispersion-curve graph: the limits of an autoscaled axis and the cursor
// read-out text, beside the curve colours (project/curve_colors.h). No panel is touched here.

#include <string>
#include <vector>

#include "project/curve_colors.h"

namespace zv::analysis {

/// Limits of an autoscaled axis over the values of every collected curve (non-finite values
/// skipped): the smallest value m1 (a running minimum from 1e36 that stops once it reaches 0),
/// the second-smallest m2, the largest M (from 0); lo = m1 / 1.2, hi = 1.2 M, on a logarithmic
/// axis with lo <= 1e-10 lo = m2; nice limits of [lo, hi]; a linear axis starts at 0, a
/// logarithmic one at m2 when lo was m2. `formed` is false when no nice limits come out (the
/// limits are then untouched).
struct AxisLimits {
  bool formed = false;
  double lo = 0.0;
  double hi = 0.0;
};
AxisLimits AutoscaleLimits(const std::vector<const std::vector<double>*>& curves, bool logAxis);

/// The name of a dispersion-graph axis showing `quantity` (0 phase velocity, 1 frequency, any
/// other wavelength) with its unit, for lengths in `lengthUnit`: "Phase Velocity (m/s)",
/// "Frequency (Hz)", "Wavelength (m)".
std::string DispAxisName(int quantity, const std::string& lengthUnit);

/// One cursor coordinate as the read-out shows it: "%.2lf" for |v| >= 1, "%.4lf" for
/// 0.01 <= |v| < 1, else "%.4le".
std::string CursorNumberText(double v);

/// "(x,y)" of the two texts.
std::string CursorReadout(double x, double y);

}  // namespace zv::analysis
