/*
 * Draws the report's graphs through the PostScript library, using one shared GrafSettings record
 * that the Set functions and PG_Init fill before each graph. Every plotting function first picks
 * its drawable points with DrawnPoints, then calls Frame::Open. Open moves the origin, fills in
 * the missing ranges and computes the scales, or skips the graph. Next the function draws points
 * in a user window scaled by those scales, returns to centimetres for the labels and ticks, and
 * ends with Frame::Close, which draws the border and undoes the origin shift. Symbols, anchored
 * text and the page header and footer are small helpers used along the way.
 */
#include "plot/report/report_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "project/database.h"
#include "project/shell_globals.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/ps_primitives.h"
#include "plot/ps_text.h"

namespace zv::plot::report {

namespace {

// The only graph settings instance. Graf() hands it out, and each Frame snapshots its ranges when
// constructed, so the settings must be set before a Frame is made.
GrafSettings settings;

constexpr std::size_t kMaxLabelLength = 255;
constexpr float kSymbolSizeCm = 0.15f;

// Used for every text the library writes: a 300-character title is written as its first 199
// characters, while labels are stored up to 255 and cut again here.
std::string_view Cut(std::string_view text, std::size_t length = kMaxTextLength) {
  return text.substr(0, std::min(text.size(), length));
}

void Line(float x0, float y0, float x1, float y1) {
  ps_movea(x0, y0);
  ps_drawa(x1, y1);
}

bool Finite(float v) {
  return std::isfinite(v);
}

// Indices of the points drawn: both coordinates finite, and x above 0 on a logarithmic axis.
std::vector<int> DrawnPoints(std::span<const float> x, std::span<const float> y, int n, bool logX) {
  // A negative n gives no points, and an n larger than either span is limited to the shorter span,
  // so the loop never reads past the data.
  const int count = std::clamp(n, 0, static_cast<int>(std::min(x.size(), y.size())));
  std::vector<int> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float px = x[static_cast<std::size_t>(i)];
    const float py = y[static_cast<std::size_t>(i)];
    if (Finite(px) && Finite(py) && (!logX || px > 0.0f)) points.push_back(i);
  }
  return points;
}

void RangeOf(std::span<const float> v, const std::vector<int>& points, float& lo, float& hi) {
  if (points.empty()) {
    // With no drawable points both limits become 0, so Open then sees an empty range and skips the
    // graph.
    lo = hi = 0.0f;
    return;
  }
  lo = hi = v[static_cast<std::size_t>(points.front())];
  for (int i : points) {
    lo = std::min(lo, v[static_cast<std::size_t>(i)]);
    hi = std::max(hi, v[static_cast<std::size_t>(i)]);
  }
}

// putString's estimate of a text's width (cm): each character as wide as it is high.
float EstimatedWidth(std::string_view text, float size) {
  return static_cast<float>(Cut(text).size()) * size / 37.5f;
}

// The width estimate of the profile orientation's x tick labels (putString's size).
constexpr float kProfileTickSize = 6.0f;

// Where a label centred on `pos` (cm) stands so that it stays within 0..width, the width of its
// column: the profile pages put their columns side by side, and the first and last labels of one
// would otherwise run into those of the next. A label wider than the column is centred on it.
float InsideColumn(float pos, std::string_view text, float size, float width) {
  // Example: the text "100" at size 6 is estimated at 3 * 6 / 37.5 = 0.48 cm, so in a 5 cm column
  // a tick at 0 is moved to 0.24 and one at 5 is moved to 4.76.
  const float w = EstimatedWidth(text, size);
  if (!(w < width)) return width / 2.0f;
  return std::clamp(pos, w / 2.0f, width - w / 2.0f);
}

// One graph's frame from the settings: the origin moved to the plotting area's corner, the
// ranges (from the data where not given), the scales. Open() returns false when the graph is
// skipped, with the origin and the remembered ranges put back.
class Frame {
 public:
  Frame(bool profile, bool logX) : profile_(profile), logX_(logX) {
    // The ranges as they were before Open. Restore puts them back for the profile orientation, so
    // data-derived and swapped ranges do not leak into the next column.
    saved_ = {settings.xmin, settings.xmax, settings.ymin, settings.ymax};
  }

  bool Open(std::span<const float> x, std::span<const float> y, const std::vector<int>& points, int xGiven,
            int yGiven) {
    GrafSettings& s = settings;
    // The origin shift made here must be undone exactly once, by Close on success or Skip on
    // failure; otherwise every later graph on the page is offset.
    ps_origin(s.originX, s.originY, 0.0f, 0.0f);
    if (xGiven == 0) RangeOf(x, points, s.xmin, s.xmax);
    if (yGiven == 0) RangeOf(y, points, s.ymin, s.ymax);
    // Example: data x from 0 to 35 on a log axis gives ceil(log10 35) - 1 = 1, so xmin becomes 10
    // and the axis spans one decade up to 35.
    if (logX_ && Finite(s.xmax) && s.xmax > 0.0f && !(s.xmin > 0.0f))
      s.xmin = static_cast<float>(std::pow(10.0, std::ceil(std::log10(static_cast<double>(s.xmax))) - 1.0));
    const bool finite = Finite(s.xmin) && Finite(s.xmax) && Finite(s.ymin) && Finite(s.ymax);
    if (!finite || s.xmax == s.xmin || s.ymax == s.ymin || (logX_ && !(s.xmin > 0.0f && s.xmax > 0.0f)))
      return Skip();
    // Swapping makes ymin the larger value, so the y scale below comes out negative and values
    // grow downward. Example: 0..50 becomes ymin 50, ymax 0, and 50 lands at the bottom (position
    // 0).
    if (profile_) std::swap(s.ymin, s.ymax);
    const double xRange =
        logX_ ? std::log10(static_cast<double>(s.xmax)) - std::log10(static_cast<double>(s.xmin))
              : static_cast<double>(s.xmax) - static_cast<double>(s.xmin);
    // Centimetres per unit, or per decade on a log axis. Example: a 15 cm axis over 0..30 gives
    // 0.5 cm per unit.
    const double xs = s.xLength / xRange;
    const double ys = s.yLength / (static_cast<double>(s.ymax) - static_cast<double>(s.ymin));
    s.xScale = static_cast<float>(xs);
    s.yScale = static_cast<float>(ys);
    if (!Finite(s.xScale) || !Finite(s.yScale) || s.xScale == 0.0f || s.yScale == 0.0f) {
      // The swap is undone here; Skip would restore the saved ranges anyway in the profile
      // orientation.
      if (profile_) std::swap(s.ymin, s.ymax);
      return Skip();
    }
    return true;
  }

  /// Steps 9 to 13: grey, sizes, axis labels and title (title at titleX).
  void Labels(int xLabels, int yLabels, int title, float titleX) const {
    const GrafSettings& s = settings;
    const float w = s.xLength;
    const float h = s.yLength;
    ps_cms();
    ps_gray(0.0f);
    // Profile pages use the smaller character size, presumably because their columns stand side by
    // side.
    ps_size(profile_ ? 0.2f : 0.3f);
    if (xLabels == 1) {
      if (profile_)
        putString(0, w / 2.0f, h + 0.7f, s.xLabel, 0.0f, 5.0f);
      else
        putString(0, w / 2.0f, -0.7f, s.xLabel, 0.0f, 12.0f);
    }
    if (yLabels == 1) putString(1, -1.7f, h / 2.0f, s.yLabel, 90.0f, 12.0f);
    if (title == 1) ps_writea(titleX, h + 0.2f, Cut(s.title), 0);
    ps_size(profile_ ? 0.2f : 0.25f);
  }

  /// Tick labels of the linear x axis; returns the positions of the ticks.
  std::vector<float> XTickLabels(int xLabels) const {
    const GrafSettings& s = settings;
    std::vector<float> positions;
    // SetTics keeps the division count at 1 or more, so this never divides by zero. Example: 0..30
    // in 5 divisions gives ticks at 0, 6, ..., 30, placed at 0, 3, ..., 15 cm.
    const float step = (s.xmax - s.xmin) / static_cast<float>(s.xDivisions);
    for (int i = 0; i <= s.xDivisions; ++i) {
      const float v = s.xmin + static_cast<float>(i) * step;
      const float pos = (v - s.xmin) * s.xScale;
      positions.push_back(pos);
      if (xLabels != 1) continue;
      const std::string text = FormatC("%g", static_cast<double>(v));
      if (profile_)
        putString(3, InsideColumn(pos, text, kProfileTickSize, s.xLength), s.yLength + 0.4f, text, 0.0f,
                  kProfileTickSize);
      else
        putString(3, pos + 0.1f, 0.0f, text, 0.0f, 10.0f);
    }
    return positions;
  }

  /// Y tick labels at labelX; returns the positions of the ticks.
  std::vector<float> YTickLabels(int yLabels, float labelX) const {
    const GrafSettings& s = settings;
    std::vector<float> positions;
    // In the profile orientation the step is negative because ymin is the deeper value, and the
    // negative scale still yields positions from 0 up to yLength.
    const float step = (s.ymax - s.ymin) / static_cast<float>(s.yDivisions);
    for (int i = 0; i <= s.yDivisions; ++i) {
      const float v = s.ymin + static_cast<float>(i) * step;
      const float pos = (v - s.ymin) * s.yScale;
      positions.push_back(pos);
      if (yLabels == 1) putString(2, labelX, pos, FormatC("%6g", static_cast<double>(v)), 0.0f, 10.0f);
    }
    return positions;
  }

  /// Steps 16 to 18: the frame, the ranges put back in the profile orientation, the origin.
  void Close(bool greyFirst) const {
    GrafSettings& s = settings;
    ps_cms();
    ps_solid_line();
    // Only the log graph asks for this; it resets to black in case the drawing left another grey
    // set.
    if (greyFirst) ps_gray(0.0f);
    ps_line_width(0.5f);
    ps_movea(0.0f, 0.0f);
    ps_drawa(0.0f, s.yLength);
    ps_drawa(s.xLength, s.yLength);
    ps_drawa(s.xLength, 0.0f);
    ps_drawa(0.0f, 0.0f);
    // The ranges are put back before the origin is moved, so a profile graph leaves xmin..ymax as
    // they were before Open.
    if (profile_) Restore();
    ps_origin(-s.originX, -s.originY, 0.0f, 0.0f);
  }

 private:
  void Restore() const {
    settings.xmin = saved_[0];
    settings.xmax = saved_[1];
    settings.ymin = saved_[2];
    settings.ymax = saved_[3];
  }
  bool Skip() const {
    ps_origin(-settings.originX, -settings.originY, 0.0f, 0.0f);
    if (profile_) Restore();
    return false;
  }

  bool profile_;
  bool logX_;
  std::array<float, 4> saved_{};
};

// The symbol of a marker style at (px, py) user units with the given radius.
void StyledSymbol(float px, float py, float radius, int curveIndex, int style, bool profileGrey) {
  const GrafSettings& s = settings;
  // The 0.15 cm symbol size is divided by the scales to get user units, so a symbol keeps the same
  // size on paper whatever the ranges. In the profile orientation yScale is negative, so h is
  // negative and shapes are mirrored vertically.
  const float w = kSymbolSizeCm / s.xScale;
  const float h = kSymbolSizeCm / s.yScale;
  const SymbolStyle rule = SymbolRule(curveIndex);
  switch (style) {
    case 0:
      // With profileGrey set, rule-coloured symbols are drawn black instead of in their rule grey.
      DrawSymbol(px, py, radius, w, h, rule.type, profileGrey ? 0.0f : rule.grey, rule.filled);
      break;
    case 1:
      DrawSymbol(px, py, radius, w, h, rule.type, 0.0f, 1);
      break;
    case 2:
      DrawSymbol(px, py, radius, w, h, rule.type, 0.7f, 1);
      break;
    default:
      break;
  }
}

// The points and the legend of a dispersion graph, in the user window.
void DispersionPoints(std::span<const float> x, std::span<const float> y, const std::vector<int>& points,
                      bool logX, int curveIndex, int style, bool profileGrey, const char* legendText,
                      float legendX, float legendY) {
  const GrafSettings& s = settings;
  const double logMin = logX ? std::log10(static_cast<double>(s.xmin)) : 0.0;
  const float pointRadius = style == 1 ? 0.07f : 0.1f;
  for (int i : points) {
    const float xi = x[static_cast<std::size_t>(i)];
    // On a log axis the user window is scaled per decade, so x is the distance in decades from
    // xmin. Example: xmin 10 and xi 100 give 1.
    const float px = logX ? static_cast<float>(std::log10(static_cast<double>(xi)) - logMin) : xi - s.xmin;
    StyledSymbol(px, y[static_cast<std::size_t>(i)] - s.ymin, pointRadius, curveIndex, style, profileGrey);
  }
  if (legendText == nullptr) return;
  ps_user();
  ps_size(0.25f);
  // The legend symbol's centimetre position is turned into user units by dividing by the scales,
  // placing it legendX, legendY cm from the plotting area's corner.
  StyledSymbol(legendX / s.xScale, legendY / s.yScale, 0.1f, curveIndex, style, profileGrey);
  ps_writea(legendX + 0.22f, legendY - 0.075f, Cut(legendText), 0);
}

void Window() {
  ps_cms();
  // Points are passed as offsets from xmin and ymin after this, because the window starts at the
  // plotting area's corner.
  ps_echel(settings.xScale, settings.yScale, 0.0f, 0.0f, 1.0f, 0.0f);
  ps_user();
}

}  // namespace

GrafSettings& Graf() {
  return settings;
}

void SetAxSize(float xLength, float yLength, float originX, float originY) {
  settings.xLength = xLength;
  settings.yLength = yLength;
  settings.originX = originX;
  settings.originY = originY;
}

void SetTics(int xDivisions, int yDivisions, int count3, int count4) {
  // Clamped because the tick loops divide the range by these counts.
  settings.xDivisions = std::max(xDivisions, 1);
  settings.yDivisions = std::max(yDivisions, 1);
  settings.count3 = count3;
  settings.count4 = count4;
}

void SetAxRange(float xmin, float xmax, float ymin, float ymax) {
  settings.xmin = xmin;
  settings.xmax = xmax;
  settings.ymin = ymin;
  settings.ymax = ymax;
}

void SetLabel(std::string_view xLabel, std::string_view yLabel, std::string_view title) {
  settings.xLabel = Cut(xLabel, kMaxLabelLength);
  settings.yLabel = Cut(yLabel, kMaxLabelLength);
  settings.title = Cut(title, kMaxLabelLength);
}

void PG_Init(float xLength, float yLength, float originX, float originY, std::string_view xLabel,
             std::string_view yLabel, std::string_view title, int keepRange) {
  SetAxSize(xLength, yLength, originX, originY);
  SetTics(5, 5, 2, 2);
  // With zero ranges, a later graph whose range flag is 1 would see an empty range and be skipped;
  // with flag 0 it takes the range from its data.
  if (keepRange == 0) SetAxRange(0.0f, 0.0f, 0.0f, 0.0f);
  SetLabel(xLabel, yLabel, title);
  ps_font("Courier", 0.15f);
}

void PlotGraf(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven, int yRangeGiven,
              int xLabels, int yLabels, int title, int mode) {
  const bool profile = mode == kProfileMode;
  const std::vector<int> points = DrawnPoints(x, y, n, false);
  Frame frame(profile, false);
  if (!frame.Open(x, y, points, xRangeGiven, yRangeGiven)) return;
  const GrafSettings& s = settings;
  const float w = s.xLength;
  const float h = s.yLength;

  ps_cms();
  ps_movea(s.xmin, s.ymin);
  ps_echel(s.xScale, s.yScale, 0.0f, 0.0f, 1.0f, 0.0f);
  ps_user();
  bool first = true;
  // Left-out points are simply not visited, so the polyline joins the points on either side of a
  // gap with a straight segment.
  for (int i : points) {
    const float px = x[static_cast<std::size_t>(i)] - s.xmin;
    const float py = y[static_cast<std::size_t>(i)] - s.ymin;
    if (first)
      ps_movea(px, py);
    else
      ps_drawa(px, py);
    first = false;
  }

  frame.Labels(xLabels, yLabels, title, -1.7f);
  for (float pos : frame.XTickLabels(xLabels)) {
    ps_line_width(0.1f);
    ps_solid_line();
    Line(pos, 0.0f, pos, 0.2f);
    Line(pos, h, pos, h - 0.2f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    ps_line_width(0.1f);
    Line(pos, 0.0f, pos, h);
  }
  for (float pos : frame.YTickLabels(yLabels, -1.4f)) {
    ps_line_width(0.1f);
    Line(0.0f, pos, 0.2f, pos);
    Line(w - 0.2f, pos, w, pos);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    ps_line_width(0.1f);
    Line(0.0f, pos, w, pos);
  }
  frame.Close(false);
}

void PlotGraf_DispCurv_Log(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven,
                           int yRangeGiven, int curveIndex, const char* legendText, float legendX,
                           float legendY, int xLabels, int yLabels, int title, int style) {
  const std::vector<int> points = DrawnPoints(x, y, n, true);
  Frame frame(false, true);
  if (!frame.Open(x, y, points, xRangeGiven, yRangeGiven)) return;
  const GrafSettings& s = settings;
  const float w = s.xLength;
  const float h = s.yLength;

  Window();
  ps_line_width(0.5f);
  DispersionPoints(x, y, points, true, curveIndex, style, false, legendText, legendX, legendY);
  ps_cms();
  ps_gray(0.0f);
  ps_dashed_line(0.1f, 0.0f, 0.0f);

  frame.Labels(xLabels, yLabels, title, 0.0f);
  const double logMin = std::log10(static_cast<double>(s.xmin));
  const auto within = [&](double t) { return t >= s.xmin && t <= s.xmax; };
  const auto position = [&](double t) { return static_cast<float>((std::log10(t) - logMin) * s.xScale); };
  // Truncation picks the decades to visit. Example: xmin 10 and xmax 350 give exponents 1 and 2,
  // with minor ticks at 10..100 and 100, 200, 300, and labelled decade lines at 10 and 100.
  const int lo = static_cast<int>(std::trunc(logMin));
  const int hi = static_cast<int>(std::trunc(std::log10(static_cast<double>(s.xmax))));
  for (int e = lo; e <= hi; ++e) {
    const double decade = std::pow(10.0, e);
    ps_line_width(0.1f);
    ps_dashed_line(0.1f, 0.0f, 0.0f);
    // The bottom axis line is redrawn once per decade with the current dash setting.
    Line(0.0f, 0.0f, w, 0.0f);
    for (int j = 1; j <= 10; ++j) {
      const double t = j * decade;
      if (!within(t)) continue;
      const float pos = position(t);
      Line(pos, 0.0f, pos, 0.15f);
      Line(pos, h, pos, h - 0.15f);
    }
    if (within(decade)) {
      const float pos = position(decade);
      Line(pos, 0.0f, pos, 0.2f);
      ps_line_width(0.1f);
      ps_dashed_line(0.1f, 0.1f, 0.0f);
      Line(pos, 0.0f, pos, h);
    }
  }
  ps_size(0.25f);
  for (int e = lo; e <= hi; ++e) {
    const double decade = std::pow(10.0, e);
    ps_line_width(0.1f);
    ps_solid_line();
    if (within(decade) && xLabels == 1)
      putString(3, position(decade), 0.0f, FormatC("%g", decade), 0.0f, 10.0f);
  }
  for (float pos : frame.YTickLabels(yLabels, -1.3f)) {
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    Line(0.0f, pos, 0.2f, pos);
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    Line(0.0f, pos, w, pos);
  }
  frame.Close(true);
}

void PlotGraf_DispCurv_Lin(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven,
                           int yRangeGiven, int curveIndex, const char* legendText, float legendX,
                           float legendY, int xLabels, int yLabels, int title, int style, int mode) {
  const bool profile = mode == kProfileMode;
  const std::vector<int> points = DrawnPoints(x, y, n, false);
  Frame frame(profile, false);
  if (!frame.Open(x, y, points, xRangeGiven, yRangeGiven)) return;
  const GrafSettings& s = settings;
  const float w = s.xLength;
  const float h = s.yLength;

  Window();
  ps_line_width(0.25f);
  DispersionPoints(x, y, points, false, curveIndex, style, profile, legendText, legendX, legendY);
  ps_cms();
  ps_line_width(0.1f);
  ps_gray(0.0f);

  frame.Labels(xLabels, yLabels, title, 0.0f);
  for (float pos : frame.XTickLabels(xLabels)) {
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    Line(pos, 0.0f, pos, 0.2f);
    Line(pos, h - 0.2f, pos, h);
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    Line(pos, 0.0f, pos, h);
  }
  for (float pos : frame.YTickLabels(yLabels, -1.3f)) {
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    ps_line_width(0.1f);
    Line(0.0f, pos, 0.2f, pos);
    Line(w - 0.2f, pos, w, pos);
    ps_line_width(0.1f);
    ps_dashed_line(1.0f, 1.0f, 0.0f);
    Line(0.0f, pos, w, pos);
  }
  frame.Close(false);
}

void PlotMaskingBox(std::span<const float> x, std::span<const float> y, int n,
                    std::span<const float> maskStart, std::span<const float> maskEnd,
                    std::span<const int> maskLabel, int maskCount, int xRangeGiven, int yRangeGiven) {
  const std::vector<int> points = DrawnPoints(x, y, n, false);
  Frame frame(false, false);
  GrafSettings& s = settings;
  ps_line_width(0.5f);
  // The line width is set before Open, so it stays in effect even when the graph is skipped and
  // nothing else is drawn.
  if (!frame.Open(x, y, points, xRangeGiven, yRangeGiven)) return;
  Window();
  const std::size_t count = std::min(
      {static_cast<std::size_t>(std::max(maskCount, 0)), maskStart.size(), maskEnd.size(), maskLabel.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const float a = maskStart[i];
    // Only the end is cut at xmax; a start below xmin is still drawn from its own value.
    const float b = std::min(maskEnd[i], s.xmax);
    if (!Finite(a) || !Finite(b)) continue;
    const std::array<float, 4> bx = {a - s.xmin, b - s.xmin, b - s.xmin, a - s.xmin};
    // The boxes always cover -180 to 180 in y, made relative to ymin like every point in the user
    // window.
    const std::array<float, 4> by = {-180.0f - s.ymin, -180.0f - s.ymin, 180.0f - s.ymin, 180.0f - s.ymin};
    ps_gray(0.8f);
    ps_filled_area(bx, by, 4);
    ps_gray(0.0f);
    // The label stands 5 units above the box top and is pulled left by 1 % of xmax, so it sits
    // near the upper-right corner.
    ps_chars(b - s.xmin - 0.01f * s.xmax, 185.0f - s.ymin, 0, FormatC("%d", maskLabel[i]), 0.2f, 0);
  }
  ps_cms();
  ps_origin(-s.originX, -s.originY, 0.0f, 0.0f);
}

void PageHeader(std::string_view text) {
  ps_cms();
  ps_font("Helvetica", 0.3f);
  ps_writea(0.0f, 23.0f, Cut(text), 0);
}

void PageFooter() {
  ps_font("Helvetica", 0.2f);
  // The path is cut to 199 characters like every text given to the library.
  ps_writea(0.0f, 0.0f, Cut(zv::project::CurrentProjectPath), 0);
}

void putString(int anchor, float x, float y, std::string_view text, float angle, float size) {
  const std::string_view shown = Cut(text);
  const float w = EstimatedWidth(shown, size);
  const float c = size / 37.5f;
  // The angle is truncated to whole degrees and kept within -360..360; an angle that is not finite
  // writes the text unrotated.
  const int degrees = Finite(angle) ? static_cast<int>(std::clamp(angle, -360.0f, 360.0f)) : 0;
  switch (anchor) {
    case 0:
      ps_writea(x - w / 2.0f, y, shown, degrees);
      break;
    case 1:
      ps_writea(x, y - w / 3.0f, shown, degrees);
      break;
    case 2:
      // The text's right end lands at x + 6c, which is the right edge of a six-character field
      // starting at x.
      ps_writea(x + 6.0f * c - w, y - 0.35f * c, shown, degrees);
      break;
    case 3:
      ps_writea(x - w / 2.0f, y - 1.4f * c, shown, degrees);
      break;
    default:
      break;
  }
}

void DrawSymbol(float x, float y, float radius, float width, float height, int type, float grey, int filled) {
  struct Corner {
    float a, b;
  };
  static const std::vector<std::vector<Corner>> kShapes = {
      {},
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
      {{-0.5f, -1.0f / 3}, {0.5f, -1.0f / 3}, {0.0f, 2.0f / 3}, {-0.5f, -1.0f / 3}},
      {{-0.5f, 1.0f / 3}, {0.5f, 1.0f / 3}, {0.0f, -2.0f / 3}, {-0.5f, 1.0f / 3}},
      {{-2.0f / 3, 0.0f}, {1.0f / 3, -0.5f}, {1.0f / 3, 0.5f}, {-2.0f / 3, 0.0f}},
      {{-1.0f / 3, -0.5f}, {-1.0f / 3, 0.5f}, {2.0f / 3, 0.0f}, {-1.0f / 3, -0.5f}},
      {{-0.5f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {-0.5f, 0.0f}},
      {{0.0f, 0.5f}, {-0.5f, 0.15f}, {-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.15f}, {0.0f, 0.5f}},
  };
  static const std::vector<Corner> kPoint = {{0.0f, 0.0f}};
  ps_gray(grey);
  ps_line_width(0.25f);
  if (type == 0) {
    ps_movea(x, y);
    if (filled == 1)
      ps_disk(radius, grey);
    else
      ps_circle(radius);
  } else {
    const std::vector<Corner>& shape =
        (type >= 1 && type <= 7) ? kShapes[static_cast<std::size_t>(type)] : kPoint;
    std::vector<float> xs;
    std::vector<float> ys;
    for (const Corner& c : shape) {
      // Corners are in units of the symbol's width and height, centred on (x, y).
      xs.push_back(x + c.a * width);
      ys.push_back(y + c.b * height);
    }
    const int count = static_cast<int>(xs.size());
    if (filled == 1)
      ps_filled_area(xs, ys, count);
    else
      ps_polyline(xs, ys, count, 0, 0, 0.0f);
  }
  ps_gray(0.0f);
}

SymbolStyle SymbolRule(int curveIndex) {
  const int k = std::max(curveIndex, 0);
  SymbolStyle style;
  // Example: index 9 gives a square (type 1), filled, grey 0.6. Index 25 gives grey 1.4, which is
  // reset to 0.2. Negative indices act like 0 (an open circle, grey 0.2).
  style.type = k % 8;
  style.filled = k / 8 != 0 ? 1 : 0;
  style.grey = 0.4f * static_cast<float>(k / 8) + 0.2f;
  if (style.grey > 1.0f) style.grey = 0.2f;
  return style;
}

int NdivVal(float value) {
  if (!Finite(value) || !(value > 0.0f)) return 0;
  // Example: 350 gives e = 2 and 350 / 100 = 3.5, which truncates to 3. Values below 1 give e = 0
  // or a negative e with a quotient below 1, and so 0.
  const double e = std::trunc(std::log10(static_cast<double>(value)));
  return static_cast<int>(std::trunc(static_cast<double>(value) / std::pow(10.0, e)));
}

int GetNoDigits(float value) {
  // Examples: 50 gives 0, 5 gives 1, 0.5 gives 0 + 2 = 2, and 0.05 gives trunc(1.301) + 2 = 3.
  if (value > 10.0f) return 0;
  if (value > 1.0f && value < 10.0f) return 1;
  if (value > 0.0f && value < 1.0f)
    return static_cast<int>(std::trunc(std::fabs(std::log10(static_cast<double>(value))))) + 2;
  return 2;
}

int CheckADisp(int key) {
  if (!zv::project::DataBase) return 0;
  const auto* list = zv::project::DataBase->PMeasInfoList.get();
  const int count = zv::lists::ListNumItems(list);
  // List positions run from 1 to the item count. The first record with the key decides the result,
  // and keys of 0 or less never match, so they give 0.
  for (int position = 1; position <= count; ++position) {
    const zv::project::PMeasInfo* pair = zv::lists::ListGetItem(list, position);
    if (pair != nullptr && pair->Key > 0 && pair->Key == key) return pair->Included == 1 ? 1 : 0;
  }
  return 0;
}

}  // namespace zv::plot::report
