/*
 * Works out the limits and unit text of one axis of a display window and stores the limits back
 * into the window's record. GetMinMaxString sends the x axis to XRange, which takes the ends of
 * the first shown row or the stored limits. For the y axis it first converts category 1 rows into
 * the caller's work rows through ConvertForDisplay. It then takes limits from DataExtent or the
 * record, rounds them and picks the unit prefix from the upper limit.
 */
#include "app/display_range.h"

#include <algorithm>
#include <cmath>

#include "platform/analysis/spectrum_units.h"
#include "numerics/nice_numbers.h"

using zv::project::MeasDispInfo;

namespace zv::app {
namespace {

// Index of the first row flagged 1, or row 0 when none is; for example shown {0,1,1} gives 1.
int FirstShown(const std::array<int, 3>& shown) {
  for (int k = 0; k < 3; ++k)
    if (shown[k] == 1) return k;
  return 0;
}

void XRange(int category, const std::array<double*, 3>& curves, const std::array<int, 3>& shown, int n,
            MeasDispInfo& record, std::string& unitText, double& factor, double& min, double& max) {
  // Point 0 and point n-1 of the row are taken as the axis ends, so the row is expected to run in
  // increasing order.
  const double* row = curves[FirstShown(shown)];
  min = row[0];
  max = row[n - 1];
  if (record.AutoScaleX != 1) {
    if (record.XMin[category] != record.XMax[category]) {
      min = record.XMin[category];
      max = record.XMax[category];
    }
    min = zv::numerics::NiceNumber(min, 3);
    max = zv::numerics::NiceNumber(max, 3);
  }
  // Stored even when autoscaled, so turning autoscale off keeps the range that was last shown.
  record.XMin[category] = min;
  record.XMax[category] = max;
  std::string prefix;
  zv::numerics::GetUnitStr(max, prefix, factor);
  unitText = prefix + (category == 0 ? "sec" : "Hz");
}

// Lowest and highest finite value of the shown rows: point 0 of the first shown row seeds the
// range, the rest from point `start`. False when no value is finite.
bool DataExtent(const std::array<const double*, 3>& data, const std::array<int, 3>& shown, int n, double& lo,
                double& hi) {
  bool any = false;
  auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    if (!any || v < lo) lo = v;
    if (!any || v > hi) hi = v;
    any = true;
  };
  take(data[FirstShown(shown)][0]);
  // Example: n 100 scans points 9..99 of each shown row plus point 0 of the first shown row; n 10
  // scans every point.
  const int start = n > 10 ? 9 : 0;
  for (int k = 0; k < 3; ++k) {
    if (shown[k] != 1) continue;
    for (int i = start; i < n; ++i) take(data[k][i]);
  }
  return any;
}

}  // namespace

void ConvertForDisplay(const double* values, int n, int spectrumType, int scaling, const MeasDispInfo& record,
                       double* out, std::string& unitSuffix) {
  zv::dsp::WindowConstants window;
  double probe = 0.0;
  // ScaledWindow runs over one zero point only to fill `window`, which the unit conversion then
  // takes.
  zv::dsp::ScaledWindow(&probe, 1, 0, window);
  zv::dsp::SpectrumUnitConversion(values, n, spectrumType, scaling, record.VoltUnit, record.DeltaF, window,
                                  out, unitSuffix);
}

void GetMinMaxString(int axis, int category, int spectrumType, int scaling,
                     const std::array<double*, 3>& curves, const std::array<int, 3>& shown, int n,
                     MeasDispInfo& record, const std::array<double*, 3>& work, std::string& unitText,
                     double& factor, double& min, double& max) {
  if (n <= 0 || category < 0 || category > 1) return;
  if (axis == 0) {
    XRange(category, curves, shown, n, record, unitText, factor, min, max);
    return;
  }

  std::string suffix;
  const bool convert = category == 1 && spectrumType != kNoConversion;
  if (convert) {
    for (int k = 2; k >= 0; --k)
      if (shown[k] == 1) ConvertForDisplay(curves[k], n, spectrumType, scaling, record, work[k], suffix);
  }
  // Rows that are not shown are never read, so their work rows may hold stale values.
  const std::array<const double*, 3> data =
      convert ? std::array<const double*, 3>{work[0], work[1], work[2]}
              : std::array<const double*, 3>{curves[0], curves[1], curves[2]};

  // The negated comparison also sends stored limits that are NaN or equal to the automatic branch.
  if (record.AutoScaleY == 1 || !(record.YMin[category] < record.YMax[category])) {
    double lo = 0.0;
    double hi = 1.0;
    if (DataExtent(data, shown, n, lo, hi)) {
      min = lo;
      max = hi;
      zv::numerics::CalcNiceMinMax(lo, hi, 0, min, max);
    } else {
      min = 0.0;
      max = 1.0;
    }
  } else {
    min = record.YMin[category];
    max = record.YMax[category];
  }
  min = zv::numerics::NiceNumber(min, 3);
  max = zv::numerics::NiceNumber(max, 3);
  // A range that rounding made flat is widened; the curve keeps its values (a constant curve
  // stays where it is rather than dropping to zero).
  if (!(min < max)) {
    // Example: a constant curve of 5 gives 5..5, which is widened to 4..6.
    min -= 1.0;
    max += 1.0;
  }
  // Stored whichever branch chose them, widening included, so the next call with autoscale off
  // reuses them.
  record.YMin[category] = min;
  record.YMax[category] = max;

  // Under a non-linear scaling no SI prefix is applied, so factor stays 1.
  const bool logScale = convert && scaling != zv::dsp::kLinear;
  if (convert && spectrumType == zv::dsp::kRatioSpectrum) {
    factor = 1.0;
    unitText = suffix;
    return;
  }
  std::string prefix;
  factor = 1.0;
  if (!logScale) zv::numerics::GetUnitStr(max, prefix, factor);
  unitText = prefix + "V" + suffix;
}

}  // namespace zv::app
