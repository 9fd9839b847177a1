/*
 * Works out, for one graph axis, the range it shows, the mapping between data values and pixels,
 * the tick marks and their label texts. MapGraphAxis takes the axis's current range from
 * detail::AxisRange and passes it through ShownRange, which keeps the range positive on a log axis
 * and rounds it outward when the axis autoscales. The resulting AxisMapping is then the input to
 * AxisTicks, which places each tick with ToPixel and labels the major ones with AxisLabel. On a
 * log axis every position is interpolated in log10, so values of zero or below have no place.
 */
#include "platform/ui/axis_mapping.h"

#include "numerics/c_format.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/graph_cursor.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>

namespace zv::ui {
namespace {

using zv::numerics::FormatC;

// Caps linear divisions and the number of decades walked on a log axis, so the tick list stays
// bounded.
constexpr int kMaxDivisions = 100;
constexpr int kMaxDecimals = 15;

// Interpolation coordinate: log10 on a log axis, so that equal ratios lie equal distances apart;
// callers keep values positive there.
double Coordinate(double value, bool log) {
  return log ? std::log10(value) : value;
}

/// Decimals a fixed-point text needs so that steps of `resolution` stay apart.
int DecimalsFor(double resolution) {
  // Zero, negative, NaN and infinite resolutions ask for no decimals.
  if (!(resolution > 0.0) || !std::isfinite(resolution)) return 0;
  // Starts from the decade: 0.25 gives floor(-0.60) = -1, so d = 1; 20 gives -1, clamped to 0.
  int d = static_cast<int>(std::clamp(-std::floor(std::log10(resolution)), 0.0, double{kMaxDecimals}));
  // Steps such as 0.25 need a digit more than their decade; two more at most (1/3 never ends).
  for (int extra = 0; extra < 2 && d < kMaxDecimals; ++extra) {
    const double scaled = resolution * std::pow(10.0, d);
    // Stops once the scaled step is whole; the relative 1e-6 absorbs binary error. For 0.25: 2.5
    // is not whole, so d = 2, then 25 is, giving 2 decimals.
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) break;
    ++d;
  }
  return d;
}

// Only text with a point is trimmed, so "100" keeps its zeros; "1.500" becomes "1.5", "2.000"
// becomes "2", and "-0.00" ends as "0".
std::string TrimZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string Engineering(double value, int precision) {
  // Zero has no log10, so it is written directly, for example "0.00e+00" at precision 2.
  if (value == 0.0) return FormatC("%.*f", precision, 0.0) + "e+00";
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Rounds the exponent down to a multiple of 3, negatives included: -4 % 3 is -1, ((-1)+3)%3 = 2,
  // giving -6, so 0.00012 shows as 120e-06.
  exponent -= ((exponent % 3) + 3) % 3;
  double mantissa = value / std::pow(10.0, exponent);
  // Rounding may carry the mantissa up to 1000: move to the next multiple of 3.
  const std::string rounded = FormatC("%.*f", precision, mantissa);
  double shown = 0.0;
  std::from_chars(rounded.data(), rounded.data() + rounded.size(), shown);
  // Checks the printed text rather than the raw mantissa: 999.96 at precision 1 prints "1000.0",
  // so the exponent rises by 3 and 0.99996 prints "1.0".
  if (std::fabs(shown) >= 1000.0) {
    exponent += 3;
    mantissa /= 1000.0;
  }
  return FormatC("%.*f", precision, mantissa) + FormatC("e%+03d", exponent);
}

}  // namespace

double AxisMapping::ToPixel(double value) const {
  if (!std::isfinite(value) || (log && value <= 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const double a = Coordinate(min, log);
  const double b = Coordinate(max, log);
  // Linear 0..10 on pixels 0..200 puts 2.5 at 50; log 1..100 puts 10 halfway, because log10 gives
  // 0, 1, 2.
  return pixelMin + (Coordinate(value, log) - a) / (b - a) * (pixelMax - pixelMin);
}

double AxisMapping::ToValue(double pixel) const {
  const double a = Coordinate(min, log);
  const double b = Coordinate(max, log);
  const double c = a + (pixel - pixelMin) / (pixelMax - pixelMin) * (b - a);
  // Interpolates the coordinate and then undoes log10 with 10^c.
  return log ? std::pow(10.0, c) : c;
}

void ShownRange(const AxisModel& axis, double min, double max, double& shownMin, double& shownMax) {
  const bool log = axis.map == MapMode::Log;
  // A log axis with no positive upper limit falls back to a fixed 0.1..10.
  if (log && max <= 0.0) {
    min = 0.1;
    max = 10.0;
  } else if (log && min <= 0.0) {
    // Keeps three decades below max: max 50 gives min 0.05.
    min = max / 1000.0;
  }
  shownMin = min;
  shownMax = max;
  // Any scaling other than AutoScale shows the limits as given.
  if (axis.scaling != ScaleMode::AutoScale) return;
  double niceMin = min;
  double niceMax = max;
  numerics::CalcNiceMinMax(min, max, log ? 1 : 0, niceMin, niceMax);
  // Accepts the rounding only when it is finite, ordered, encloses the original range and stays
  // positive on a log axis; otherwise the unrounded range remains.
  const bool usable = std::isfinite(niceMin) && std::isfinite(niceMax) && niceMin < niceMax &&
                      niceMin <= min && niceMax >= max && (!log || niceMin > 0.0);
  if (usable) {
    shownMin = niceMin;
    shownMax = niceMax;
  }
}

AxisMapping MapGraphAxis(const GraphModel& graph, Axis axis, double pixelMin, double pixelMax) {
  const AxisModel& a = axis == Axis::X ? graph.xAxis : graph.yAxis;
  double min = 0.0;
  double max = 1.0;
  detail::AxisRange(graph, axis, min, max);
  AxisMapping m;
  m.log = a.map == MapMode::Log;
  // Without data the default range shows as it is: there is nothing to round it to.
  const bool data =
      std::any_of(graph.plots.begin(), graph.plots.end(), [](const PlotModel& p) { return p.visible; });
  AxisModel shown = a;
  // The change is made on a copy, so the graph's own scaling mode stays as set.
  if (!data) shown.scaling = ScaleMode::Manual;
  ShownRange(shown, min, max, m.min, m.max);
  // A reversed axis swaps the pixel ends, so ToPixel runs from high pixels to low.
  m.pixelMin = a.reversed ? pixelMax : pixelMin;
  m.pixelMax = a.reversed ? pixelMin : pixelMax;
  return m;
}

std::vector<AxisTick> AxisTicks(const AxisModel& axis, const AxisMapping& m) {
  std::vector<AxisTick> ticks;
  // An empty, inverted or non-finite range gives no ticks.
  if (!(m.min < m.max) || !std::isfinite(m.min) || !std::isfinite(m.max)) return ticks;
  // Only major ticks get a label; `resolution` sets how many decimals AxisLabel needs.
  auto add = [&](double value, bool major, double resolution) {
    AxisTick t;
    t.value = value;
    t.pixel = m.ToPixel(value);
    t.major = major;
    if (major) t.label = AxisLabel(axis, value, resolution);
    ticks.push_back(std::move(t));
  };
  if (!m.log) {
    int divisions = axis.divisions;
    // An automatic or non-positive count is estimated from the range.
    if (divisions == kAutoDivisions || divisions < 1) numerics::EstimateNoDiv(m.min, m.max, 0, divisions);
    divisions = std::clamp(divisions, 1, kMaxDivisions);
    const double step = (m.max - m.min) / divisions;
    for (int i = 0; i <= divisions; ++i) {
      // The last tick takes m.max itself instead of min + n*step, so accumulated error cannot move
      // the end.
      double v = i == divisions ? m.max : m.min + i * step;
      // Snaps a residue such as 1e-17, left where the range crosses zero, to an exact 0.
      if (std::fabs(v) < step * 1e-9) v = 0.0;
      add(v, true, step);
    }
    return ticks;
  }
  const double lo = std::log10(m.min);
  const double hi = std::log10(m.max);
  const double eps = 1e-9;
  // The eps lets a bound such as log10(1000), if it is computed as 2.9999999, still count its
  // power. first..last are the exponents of the powers inside the range.
  const int first = static_cast<int>(std::ceil(lo - eps));
  const int last = static_cast<int>(std::floor(hi + eps));
  // For example, 2..50 holds only 10, so both ends are labelled, each with its own value as
  // resolution.
  const bool labelEnds = last - first + 1 < 2;
  if (labelEnds) add(m.min, true, m.min);
  // Starts one decade below `first`, so that minor ticks between m.min and the first power appear:
  // for 2..50, k = 0 adds 2..9.
  for (int k = first - 1; k <= last && k - first < kMaxDivisions; ++k) {
    const double decade = std::pow(10.0, k);
    if (k >= first) add(decade, true, decade);
    for (int f = 2; f <= 9; ++f) {
      const double v = f * decade;
      // Minor ticks lie strictly inside the range; eps keeps them from duplicating an end tick.
      if (v > m.min * (1 + eps) && v < m.max * (1 - eps)) add(v, false, decade);
    }
  }
  if (labelEnds) add(m.max, true, m.max);
  // Puts the ticks in value order, whatever order they were added in.
  std::sort(ticks.begin(), ticks.end(),
            [](const AxisTick& a, const AxisTick& b) { return a.value < b.value; });
  return ticks;
}

std::string AxisLabel(const AxisModel& axis, double value, double resolution) {
  const double gain = axis.gain;
  // Gain scales both the value and its resolution, so the decimals fit the number that is shown.
  double shown = value * gain;
  const double shownResolution = std::fabs(resolution * gain);
  // For example, with resolution 0.1, anything below 1e-7 in magnitude shows as 0.
  if (std::fabs(shown) < shownResolution * 1e-6) shown = 0.0;
  const int precision = std::clamp(axis.precision, 0, kMaxDecimals);
  switch (axis.format) {
    case LabelFormat::Scientific:
      return FormatC("%.*e", precision, shown);
    case LabelFormat::Engineering:
      return Engineering(shown, precision);
    case LabelFormat::Floating:
      break;
  }
  // Floating: precision 0 and resolution 0.25 give 2 decimals, so 0.5 prints "0.50" and is trimmed
  // to "0.5".
  const int decimals = std::max(precision, DecimalsFor(shownResolution));
  return TrimZeros(FormatC("%.*f", decimals, shown));
}

}  // namespace zv::ui
