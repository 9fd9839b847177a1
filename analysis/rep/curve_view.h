#pragma once
// The numbers behind the dispersion-curve graph: the 20 curve colours and the one colour cycle
// that hands pair curves their colours, the limits of an autoscaled axis, and the cursor
// read-out text. Colours are RGB integers 0xRRGGBB; colour index 19 is the graph's
// transparent colour. No panel is touched here.

#include <array>
#include <string>
#include <vector>

namespace zv::analysis {

inline constexpr int kCurveColorCount = 20;
inline constexpr int kCurveMarkerCount = 25;
inline constexpr int kLightGrayIndex = 12;
inline constexpr int kBlueIndex = 2;
inline constexpr int kSolidCircleMarker = 12;

/// The colours of the COLOR rings, by colour index.
extern const std::array<int, kCurveColorCount> CurveColorTable;

/// Item texts of the COLOR rings and of the MARKER rings, by index.
extern const std::array<const char*, kCurveColorCount> kCurveColorNames;
extern const std::array<const char*, kCurveMarkerCount> kCurveMarkerNames;

/// The colour cycle shared by the dispersion-curve page and the EXD/THD graph: -1 when the
/// program starts, never saved.
extern int CurveColorCounter;

/// Gives `color` the next colour of the cycle when it is -1 (the counter restarts at 0 once it
/// is above 18, so it hands out 0..19 and then 1..19); other values stay. Returns the colour.
int AssignCurveColor(int& color);

/// The colour for drawing colour index `index`: the table entry, indexes outside 0..19 taken
/// modulo 20.
int CurveColorOf(int index);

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
