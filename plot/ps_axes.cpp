/*
 * Draws ready-made plots from the pen and text operations: a pair of axes through zero, ticked X
 * and Y axes sharing one routine, both of those together, and a step-outline histogram with
 * optional mean and 95 % lines. DrawAxis draws along x or y by zeroing the other component of
 * every displacement, and it always puts the pen back where it started. That is what lets
 * ps_ticked_axes chain its two axes with relative moves. ps_histo takes its statistics from
 * stat_histo over the same counts and class count.
 */
#include "plot/ps_axes.h"

#include <algorithm>
#include <cmath>

#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/ps_primitives.h"
#include "plot/ps_state.h"
#include "plot/ps_text.h"

namespace zv::plot {

namespace {

// More ticks than this on one axis are not drawn (a limit far beyond the axis would otherwise
// keep the loop running for a very long time).
constexpr int kMaxTicks = 10000;

// Scale of length over range, or 0 for a zero range.
float ScaleOf(float length, float range) {
  return range != 0.0f ? length / range : 0.0f;
}

// One axis, horizontal or vertical; along(a) is a displacement of a along the axis.
void DrawAxis(bool vertical, float start, float end, float tick, float first, float limit,
              const std::string& title, std::string& format, float size) {
  if (!format.empty() && static_cast<unsigned char>(format[0]) == 0xFF) format = "%.2f";
  const float length = end - start;
  // The negated test also rejects a nan length, not only zero and negative ones.
  if (!(length > 0.0f)) {
    detail::Message(vertical ? "ZIRE_ZO: ps_Y_axis: null axis length! (min = max)\n"
                             : "ZIRE_ZO: ps_X_axis: null axis length! (min = max)\n");
    return;
  }
  if (!AllFinite({length, tick, first, limit, size})) return;
  const auto alongX = [vertical](float a) { return vertical ? 0.0f : a; };
  const auto alongY = [vertical](float a) { return vertical ? a : 0.0f; };

  // The start is saved so the pen can be put back after the ticks, which move it with relative
  // steps; the axis line is drawn and the pen returned to its start.
  float px = 0.0f, py = 0.0f;
  ps_where(px, py);
  ps_drawr(alongX(length), alongY(length));
  ps_mover(alongX(-length), alongY(-length));

  // t is the length scaled by powers of ten into 1..10, so step is a tenth of the length's decade:
  // length 250 gives t = 2.5 and step 10 (numbers every 100); length 5 gives t = 5 and step 0.1
  // (numbers every 1).
  double t = length;
  while (t < 1.0) t *= 10.0;
  while (t > 10.0) t /= 10.0;
  const double step = length / (10.0 * t);

  ps_mover(alongX(first - start), alongY(first - start));
  // Page position of the first tick in points. Each tick returns here with p_depl, which leaves
  // the pen position untouched, then moves out by i steps, so rounding does not build up from tick
  // to tick.
  const float qx = detail::State().pageX;
  const float qy = detail::State().pageY;
  // Ticks run from first while i·step stays below limit − first; a limit at or below first draws
  // none.
  for (int i = 0; i < kMaxTicks && i * step < static_cast<double>(limit) - first; ++i) {
    const float s = static_cast<float>(i * step);
    p_depl(qx, qy, 0);
    ps_mover(alongX(s), alongY(s));
    // Tick i = 10 is three tick lengths long, i = 5 two, i = 3 one; ticks point below an X axis
    // and left of a Y axis.
    const float ticks = i % 10 == 0 ? 3.0f : (i % 5 == 0 ? 2.0f : 1.0f);
    plinbr(vertical ? -ticks * tick : 0.0f, vertical ? 0.0f : -ticks * tick);
    if (i % 10 != 0) continue;
    // Only every tenth tick, starting with the first, carries its value first + s.
    const std::string number = FormatNumber(format, static_cast<double>(first) + s);
    if (vertical) {
      // A Y label is shifted left by about 0.6·size per character, an X label down by one text
      // height.
      pmovbr(-0.6f * size * static_cast<float>(number.size()), 0.0f);
    } else {
      pmovbr(0.0f, -size);
    }
    ps_chara(0.0f, 0.0f, 2, number, size, 0);
  }

  // Back to the saved start, then out to the axis end for the title: on a Y axis 1.5 cm left and
  // size up, on an X axis left by about its width and below the numbers.
  ps_movea(px, py);
  ps_mover(alongX(length), alongY(length));
  if (vertical) {
    pmovbr(-1.5f, size);
  } else {
    pmovbr(-0.6f * static_cast<float>(title.size()) * size, -(2.0f * size + 4.0f * tick));
  }
  ps_chara(0.1f, 0.0f, 2, title, size, 0);
  // Leaves the pen at the axis start, which ps_ticked_axes relies on.
  ps_movea(px, py);
}

}  // namespace

void ps_axes(float xlen, float ylen, float xmin, float xmax, float ymin, float ymax,
             const std::string& xTitle, const std::string& yTitle, float size, int frame) {
  const float sx = ScaleOf(xlen, xmax - xmin);
  const float sy = ScaleOf(ylen, ymax - ymin);
  // Titles go at a quarter of each length, size + 0.6 cm outside the area.
  ps_writeah(xlen / 4, -size - 0.6f, xTitle, size);
  ps_writeav(-size - 0.6f, ylen / 4, yTitle, size);
  ps_home();
  if (frame != 0) {
    ps_home();
    ps_drawa(0.0f, ylen);
    ps_drawa(xlen, ylen);
    ps_drawa(xlen, 0.0f);
    ps_drawa(0.0f, 0.0f);
  }
  // The x axis goes at y = −ymin·sy when zero is in range: ymin −2, ymax 8, ylen 10 give sy 1 and
  // y0 2; a positive ymin puts it at the bottom edge.
  const float y0 = ymin <= 0.0f ? -ymin * sy : 0.0f;
  ps_movea(0.0f, y0);
  ps_drawa(xlen, y0);
  const float x0 = xmin <= 0.0f ? -xmin * sx : 0.0f;
  ps_movea(x0, 0.0f);
  ps_drawa(x0, ylen);
  ps_home();
}

void ps_X_axis(float start, float end, float tick, float first, float limit, const std::string& title,
               std::string& format, float size) {
  DrawAxis(false, start, end, tick, first, limit, title, format, size);
}

void ps_Y_axis(float start, float end, float tick, float first, float limit, const std::string& title,
               std::string& format, float size) {
  DrawAxis(true, start, end, tick, first, limit, title, format, size);
}

void ps_ticked_axes(float x0, float y0, float xstart, float xend, float xfirst, float xlimit, float ystart,
                    float yend, float yfirst, float ylimit, float tick, const std::string& xTitle,
                    std::string& xFormat, const std::string& yTitle, std::string& yFormat, float size,
                    int frame) {
  ps_movea(xstart, y0);
  ps_X_axis(xstart, xend, tick, xfirst, xlimit, xTitle, xFormat, size);
  // After the X axis the pen is back at (xstart, y0); this relative move brings it to (x0,
  // ystart), the base of the Y axis.
  ps_mover(x0 - xstart, ystart - y0);
  ps_Y_axis(ystart, yend, tick, yfirst, ylimit, yTitle, yFormat, size);
  if (frame != 0) {
    // From the Y axis base: up to yend, right along the top, down the right side, then a move back
    // to the base.
    ps_mover(0.0f, yend - ystart);
    ps_drawr(xend - xstart, 0.0f);
    ps_drawr(0.0f, -(yend - ystart));
    ps_mover(-(xend - xstart), 0.0f);
  }
}

void stat_histo(float& classMean, float& classVariance, float& classDeviation, float& countMean,
                float& countVariance, float& countDeviation, std::span<const int> counts, int n) {
  classMean = classVariance = classDeviation = countMean = countVariance = countDeviation = 0.0f;
  // n is clamped to 0..counts.size() (and 2^30), so neither a negative n nor one past the span
  // reads outside the data.
  n = std::min<int>(std::max(n, 0), static_cast<int>(std::min<std::size_t>(counts.size(), 1u << 30)));
  double total = 0.0, first = 0.0, second = 0.0, squares = 0.0;
  for (int i = 0; i < n; ++i) {
    const double c = counts[i];
    // Classes are numbered from 1: counts {1, 3} give total 4, mean 7/4 = 1.75, variance 13/4 −
    // 1.75² = 0.1875, count mean 2 and count variance 10/2 − 4 = 1.
    const double k = i + 1.0;
    total += c;
    first += c * k;
    second += c * k * k;
    squares += c * c;
  }
  // Outputs stay 0 when nothing was counted, which also keeps the divisions below away from zero.
  if (n == 0 || total == 0.0) return;
  const double mean = first / total;
  // Both variances divide by the number of items, not one less, and are floored at 0 against
  // rounding.
  const double variance = std::max(second / total - mean * mean, 0.0);
  const double cMean = total / n;
  const double cVariance = std::max(squares / n - cMean * cMean, 0.0);
  classMean = static_cast<float>(mean);
  classVariance = static_cast<float>(variance);
  classDeviation = static_cast<float>(std::sqrt(variance));
  countMean = static_cast<float>(cMean);
  countVariance = static_cast<float>(cVariance);
  countDeviation = static_cast<float>(std::sqrt(cVariance));
}

void ps_histo(std::span<const int> counts, float xlen, float ylen, float classWidth, int n, int statistics) {
  // Here n is only capped by the span size; zero or negative n stops with the message.
  n = std::min<int>(n, static_cast<int>(std::min<std::size_t>(counts.size(), 1u << 30)));
  if (n <= 0) {
    detail::Message("ZIRE_ZO: ps_histo: Class number = 0\n");
    return;
  }
  // high and low start at 0, so the vertical range always includes the baseline: counts 2, 5, 3
  // give high 5, low 0 and sy = ylen / 5.
  int high = 0, low = 0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    high = std::max(high, counts[i]);
    low = std::min(low, counts[i]);
    sum += counts[i];
  }
  const float w = classWidth;
  const float sx = ScaleOf(xlen, static_cast<float>(n) * w);
  const float sy = ScaleOf(ylen, static_cast<float>(static_cast<double>(high) - low));
  const auto c = [&](int i) { return static_cast<float>(counts[i]) * sy; };
  // With n = 3, width 1 and xlen 6, sx is 2 and the class tops run 0–2, 2–4 and 4–6.
  const float right = static_cast<float>(n) * w * sx;

  // A single class has no step before it: its top starts at the left edge.
  if (n == 1) ps_movea(0.0f, c(0));
  // Each pass draws class i's top and the riser to class i + 1, leaving the pen at the start of
  // the last top.
  for (int i = 0; i + 1 < n; ++i) {
    ps_movea(static_cast<float>(i) * w * sx, c(i));
    ps_drawa(static_cast<float>(i + 1) * w * sx, c(i));
    ps_drawa(static_cast<float>(i + 1) * w * sx, c(i + 1));
  }
  // The last top is finished and the outline dropped to the baseline; no left edge is drawn.
  ps_drawa(right, c(n - 1));
  ps_drawa(right, 0.0f);

  if (statistics != 0 && sum != 0.0) {
    float m = 0.0f, variance = 0.0f, sd = 0.0f, cm = 0.0f, cVariance = 0.0f, csd = 0.0f;
    stat_histo(m, variance, sd, cm, cVariance, csd, counts, n);
    // Any nonzero statistics other than 2 draws the class lines, and any other than 1 the count
    // lines.
    if (statistics != 2) {
      // The mean class number is scaled like a class count, so a mean of 1 lands on the right edge
      // of the first class.
      const float mx = m * w * sx;
      ps_movea(0.0f, 0.0f);
      ps_gray(0.3f);
      ps_movea(mx, 0.0f);
      ps_drawa(mx, ylen);
      ps_writeav(mx + 0.3f, ylen - 0.9f, "Mean", 0.2f);
      ps_gray(0.7f);
      const float hx = (m + 1.96f * sd) * w * sx;
      ps_movea(hx, 0.0f);
      // The ±1.96 deviation lines are 6 cm tall and drawn only when they fall inside the
      // histogram.
      if (hx < right) ps_drawa(hx, 6.0f);
      ps_movea((m - 1.96f * sd) * w * sx, 0.0f);
      if (m - 1.96f * sd > 0.0f) ps_drawa((m - 1.96f * sd) * w * sx, 6.0f);
    }
    if (statistics != 1) {
      const float my = cm * sy;
      ps_gray(0.3f);
      ps_movea(0.0f, my);
      ps_drawa(right, my);
      ps_writeah(right - 0.9f, my + 0.1f, "Mean", 0.2f);
      ps_gray(0.7f);
      const float hy = (cm + 1.96f * csd) * sy;
      ps_movea(0.0f, hy);
      // The count bounds are drawn only while they stay inside the area's height and above the
      // baseline.
      if (hy < ylen) ps_drawa(right, hy);
      ps_movea(0.0f, (cm - 1.96f * csd) * sy);
      if (cm - 1.96f * csd > 0.0f) ps_drawa(right, (cm - 1.96f * csd) * sy);
      ps_movea(0.0f, 0.0f);
    }
  }
  // Always back to black, with or without statistics.
  ps_gray(0.0f);
}

}  // namespace zv::plot
