#pragma once
// The range rule of the display windows: the limits of one axis of a window (automatic, stored
// or rounded), the unit conversion of amplitude curves into the window's display unit and the
// axis unit text. Curves are the rows of a window's x or y trace matrix, `shown` flags the rows
// that hold data; limits are stored into the window's record at index AxisCategory.

#include <array>
#include <string>

#include "app/display_setup.h"

namespace zv::app {

/// Spectrum type of a curve that the range rule does not convert (category 0 curves).
inline constexpr int kNoConversion = -1;

/// Range rule of axis 0 (x) or 1 (y) over points 0..n-1 of the shown rows of `curves`.
///  x: autoscaled, the first and last point of the first shown row as they are; otherwise the
///     stored limits (or those data ends when the stored limits are equal) rounded to three
///     significant digits. Unit text "%ssec" (category 0) or "%sHz" (category 1).
///  y: in category 1 each shown row is converted (platform/analysis/spectrum_units.h, the
///     record's VoltUnit and DeltaF) into the same row of `work`; limits from the data from
///     point 9 on (n > 10) seeded by point 0, rounded outward, when autoscaled or when the stored
///     limits are not increasing; otherwise the stored limits; both rounded to three digits.
///     Values that are not finite are skipped; without a finite value the range is 0..1. A range
///     that is flat after the rounding is widened by 1 each way; the curves keep their values.
///     Unit text "%sV%s" (prefix, conversion text); under dB and dBm no prefix (factor 1); for
///     the ratio spectrum type only the conversion text.
/// n <= 0 does nothing. `factor` is the SI factor the axis labels are divided by.
void GetMinMaxString(int axis, int category, int spectrumType, int scaling,
                     const std::array<double*, 3>& curves, const std::array<int, 3>& shown, int n,
                     project::MeasDispInfo& record, const std::array<double*, 3>& work, std::string& unitText,
                     double& factor, double& min, double& max);

/// Converts n points of `values` into `out` with the record's unit and DeltaF (see above).
void ConvertForDisplay(const double* values, int n, int spectrumType, int scaling,
                       const project::MeasDispInfo& record, double* out, std::string& unitSuffix);

}  // namespace zv::app
