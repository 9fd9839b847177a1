/*
 * Drawing primitives that turn calls in centimetres or in the current coordinate mode into
 * PostScript operators, reading and updating the shared state from State(). Most calls check their
 * inputs first (usable point count, finite page points, arc range) and return without writing
 * anything when a check fails. Paths are built with PenCurrent and PenCm, which move the page
 * point. StrokeOpenPath strokes a pending path before a new one begins. Shapes that paint
 * themselves clear pathOpen and leave the page point at a known place, either with an M or through
 * BackToCorner. Markers are drawn relative to the page point and return to it.
 */
#include "plot/ps_primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/ps_state.h"

namespace zv::plot {

using detail::Emit;
using detail::EmitF;
using detail::Message;
using detail::PenCm;
using detail::PenCurrent;
using detail::PenResult;
using detail::State;

namespace {

// Number of points usable from two arrays.
int UsableCount(std::span<const float> x, std::span<const float> y, int n) {
  // n is cut to the shorter array: n = 10 with sizes 6 and 8 gives 6, and any n <= 0 gives 0.
  const std::size_t limit = std::min(x.size(), y.size());
  if (n <= 0) return 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), limit));
}

// True when all n points convert to finite page points in the current mode.
bool AllPointsUsable(std::span<const float> x, std::span<const float> y, int n) {
  float px = 0.0f, py = 0.0f;
  for (int i = 0; i < n; ++i) {
    // Every point is converted before anything is written, so one bad point drops the whole figure
    // instead of drawing part of it.
    if (!detail::CurrentToPage(x[i], y[i], px, py)) return false;
  }
  return true;
}

// Radius in points of an arc-based shape at the page point, or a negative value when the shape
// cannot be drawn (not finite, or outside the range interpreters accept for arcs).
double ShapeRadius(float sizeCm, const char* what) {
  if (!std::isfinite(sizeCm)) return -1.0;
  // A negative size is drawn with its absolute value.
  const double r = std::fabs(static_cast<double>(sizeCm) * kPointsPerCm);
  const auto& s = State();
  // The check uses the page point in the state, so the shape must already be centred there.
  if (!detail::ArcFits(s.pageX, s.pageY, r)) {
    Message(FormatC("ZIRE_ZO warning: %s beyond the page limits ignored\n", what));
    return -1.0;
  }
  return r;
}

// After a shape that ends with its own stroke or fill: the pen is back at the page point.
void EndShape() {
  auto& s = State();
  // stroke and fill clear the interpreter's path, so the M gives it a current point at the centre
  // again, which is why hasCurrentPoint is set.
  EmitF("%.1f %.1f M\n", s.pageX, s.pageY);
  s.pathOpen = false;
  s.hasCurrentPoint = true;
}

// Grey operand of disks: empty for g < 0 (current grey), else "g setgray " with g cut to 1.
std::string DiskGrey(float g) {
  if (g < 0.0f) return "";
  // %f writes six decimals and values above 1 are cut, so 1.5 gives "1.000000 setgray ". The grey
  // is set outside any gsave, so it stays in effect after the disk.
  return FormatC("%f setgray ", std::min(g, 1.0f));
}

// Ellipse path of width a and height b (cm) around the page point, built under a scaled
// coordinate system that is restored before painting, so the outline has the normal width.
bool EllipsePath(float a, float b, std::string& path) {
  if (!AllFinite({a, b})) return false;
  const double rx = std::fabs(static_cast<double>(a)) * 0.5 * kPointsPerCm;
  const double ry = std::fabs(static_cast<double>(b)) * 0.5 * kPointsPerCm;
  const auto& s = State();
  // The larger half-axis is checked, because the scaled unit circle reaches that far.
  if (!detail::ArcFits(s.pageX, s.pageY, std::max(rx, ry))) {
    Message("ZIRE_ZO warning: ellipse beyond the page limits ignored\n");
    return false;
  }
  // matrix currentmatrix saves the CTM and setmatrix restores it after the arc, so the later
  // stroke uses the unscaled line width. rx and ry are halves of a and b because a and b are full
  // widths.
  path =
      FormatC("newpath matrix currentmatrix %.1f %.1f translate %.1f %.1f scale 0 0 1 0 360 arc setmatrix ",
              s.pageX, s.pageY, rx, ry);
  return true;
}

// Move to the first corner, then lines to every corner (the first one to the first corner
// itself). Returns the first corner's page point.
void CornerPath(std::span<const float> x, std::span<const float> y, int n, float& firstX, float& firstY) {
  detail::StrokeOpenPath();
  // Code 0 moves without drawing. The loop then draws, at i = 0, a zero-length line to the first
  // corner and after that a line to each following corner.
  PenCurrent(x[0], y[0], 0);
  firstX = State().pageX;
  firstY = State().pageY;
  for (int i = 0; i < n; ++i) PenCurrent(x[i], y[i], 1);
}

// The page point becomes the first corner again, without widening the bounding box.
void BackToCorner(float firstX, float firstY) {
  auto& s = State();
  // pathOpen is cleared because the caller has already painted the path.
  s.pathOpen = false;
  s.pageX = firstX;
  s.pageY = firstY;
}

// Closed shape of the filled kind: fill closes the path.
void FilledPolygon(std::span<const float> x, std::span<const float> y, int n) {
  float fx = 0.0f, fy = 0.0f;
  CornerPath(x, y, n, fx, fy);
  // gsave and grestore keep the path and its current point after the fill.
  Emit("gsave fill grestore\n");
  BackToCorner(fx, fy);
}

// Outline given as a start offset from the centre followed by relative steps, all multiplied by
// the marker size. In each of the seven shapes the steps sum to zero in x and in y, so the outline
// ends where it began.
struct MarkerShape {
  float firstX, firstY;  // first move, in units of the marker size
  std::vector<float> dx, dy;
};

// Closed marker shapes of codes 1-14 (two codes per shape, the even one filled).
const MarkerShape& ShapeOf(int code) {
  static const MarkerShape shapes[7] = {
      {-0.5f, -0.5f, {0.0f, 1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}},
      {-0.5f, 0.0f, {0.5f, 0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f, 0.5f}},
      {-0.5f, -0.5f, {0.5f, 0.5f, -1.0f}, {1.0f, -1.0f, 0.0f}},
      {-0.5f, 0.5f, {0.5f, 0.5f, -1.0f}, {-1.0f, 1.0f, 0.0f}},
      {-0.5f,
       -0.25f,
       {0.0f, 0.25f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.25f},
       {0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.25f, 0.0f, 0.25f}},
      {-0.5f, 0.0f, {1.0f, 0.0f, -1.0f}, {0.5f, -1.0f, 0.5f}},
      {0.5f, 0.0f, {-1.0f, 0.0f, 1.0f}, {0.5f, -1.0f, 0.5f}},
  };
  // Codes 1 and 2 map to shape 0 and codes 13 and 14 to shape 6; the code must lie in 1..14 or the
  // index falls outside the array.
  return shapes[(code - 1) / 2];
}

}  // namespace

// ---- Graphic state ---------------------------------------------------------------------------

int ps_pen(int n) {
  static const float greys[3] = {0.0f, 0.3f, 0.7f};
  // For n outside 0..2 nothing is written and the state is untouched. Otherwise the grey is
  // written with %3.1f, so pen 1 gives "0.3 setgray".
  if (n < 0 || n > 2) return 0;
  State().pen = n;
  EmitF("%3.1f setgray\n", greys[n]);
  return 1;
}

void ps_line_width(float width) {
  if (!std::isfinite(width)) return;
  // GSG comes before setlinewidth, so segments already in the path are stroked with the old width.
  EmitF("GSG\n%.2f setlinewidth\n", width);
}

void ps_dashed_line(float on, float off, float phase) {
  if (!AllFinite({on, off, phase})) return;
  const std::string onText = FormatC("%.2f", std::max(on, 0.0f));
  const std::string offText = FormatC("%.2f", std::max(off, 0.0f));
  // The test compares the formatted text, so lengths that print as 0.00 (below 0.005) count as
  // zero.
  if (onText == "0.00" && offText == "0.00") {
    ps_solid_line();
    return;
  }
  EmitF("[%s %s] %.2f setdash\n", onText.c_str(), offText.c_str(), phase);
}

void ps_solid_line() {
  Emit("[] 0 setdash\n");
}

void ps_gray(float g) {
  if (std::isnan(g)) return;
  g = std::clamp(g, 0.0f, 1.0f);
  EmitF("%f setgray\n", g);
}

void ps_scale(float sx, float sy) {
  if (!AllFinite({sx, sy})) return;
  const std::string xText = FormatC("%.1f", sx);
  const std::string yText = FormatC("%.1f", sy);
  // The zero test uses the %.1f text, so -0.04 prints as "-0.0" and is refused.
  const auto isZero = [](const std::string& t) { return t == "0.0" || t == "-0.0"; };
  if (isZero(xText) || isZero(yText)) {
    Message("ZIRE_ZO warning: ps_scale: null scale factor ignored\n");
    return;
  }
  EmitF("%s %s scale\n", xText.c_str(), yText.c_str());
}

void ps_rotate(int angle) {
  // The angle is written as given, with no range check.
  EmitF("%d rotate\n", angle);
}

// ---- Shapes ----------------------------------------------------------------------------------

void ps_circle(float r) {
  const double radius = ShapeRadius(r, "circle");
  if (radius < 0.0) return;
  const auto& s = State();
  // newpath removes any current point, so the arc starts without a line joining it to the previous
  // path.
  EmitF("newpath %.1f %.1f %.1f 0 360 arc stroke \n", s.pageX, s.pageY, radius);
  EndShape();
}

void ps_disk(float r, float g) {
  // Only NaN is refused: -inf takes the current-grey branch and +inf is cut to 1 by DiskGrey.
  if (std::isnan(g)) return;
  const double radius = ShapeRadius(r, "disk");
  if (radius < 0.0) return;
  const auto& s = State();
  EmitF("newpath %.1f %.1f %.1f 0 360 arc %sfill stroke \n", s.pageX, s.pageY, radius, DiskGrey(g).c_str());
  EndShape();
}

void ps_arc(float r, int a1, int a2) {
  const double radius = ShapeRadius(r, "arc");
  if (radius < 0.0) return;
  auto& s = State();
  // No newpath comes first, so the arc joins the open path, with a line from any current point to
  // the arc's start. The M then starts a new subpath at the centre. pathOpen keeps its value.
  EmitF("%.1f %.1f %.1f %d %d arc\n", s.pageX, s.pageY, radius, a1, a2);
  EmitF("%.1f %.1f M\n", s.pageX, s.pageY);
  s.hasCurrentPoint = true;
}

void ps_ellipse(float a, float b) {
  std::string path;
  if (!EllipsePath(a, b, path)) return;
  Emit(path);
  Emit("stroke \n");
  EndShape();
}

void ps_ellip_disk(float a, float b, float g) {
  if (std::isnan(g)) return;
  std::string path;
  if (!EllipsePath(a, b, path)) return;
  Emit(path);
  Emit(DiskGrey(g));
  Emit("fill stroke \n");
  EndShape();
}

// ---- Lines, polygons and curves ---------------------------------------------------------------

void ps_polyline(std::span<const float> x, std::span<const float> y, int n, int markerOn, int markerCode,
                 float markerSize) {
  n = UsableCount(x, y, n);
  if (n == 0 || !AllPointsUsable(x, y, n)) return;
  // The marker size is checked only when markers are drawn.
  if (markerOn != 0 && !std::isfinite(markerSize)) return;
  detail::StrokeOpenPath();
  PenCurrent(x[0], y[0], 0);
  for (int i = 0; i < n; ++i) {
    PenCurrent(x[i], y[i], 1);
    // ps_point leaves the page point where it found it, so the next segment starts at the point
    // just marked.
    if (markerOn != 0) ps_point(markerCode, markerSize);
  }
  if (markerOn == 0) Emit("GSG\n");
  State().pathOpen = false;
}

void ps_polydots(std::span<const float> x, std::span<const float> y, int n, int markerCode,
                 float markerSize) {
  n = UsableCount(x, y, n);
  if (n == 0 || !AllPointsUsable(x, y, n) || !std::isfinite(markerSize)) return;
  detail::StrokeOpenPath();
  PenCurrent(x[0], y[0], 0);
  for (int i = 0; i < n; ++i) {
    // Code 0 only moves, so the row gets markers and no lines.
    PenCurrent(x[i], y[i], 0);
    ps_point(markerCode, markerSize);
  }
  State().pathOpen = false;
}

void ps_closed_curve(std::span<const float> x, std::span<const float> y, int n, int stroke, int fill,
                     float g) {
  n = UsableCount(x, y, n);
  if (n == 0 || !AllPointsUsable(x, y, n)) return;
  // g is checked only when the polygon is filled.
  if (fill != 0 && !std::isfinite(g)) return;
  float fx = 0.0f, fy = 0.0f;
  CornerPath(x, y, n, fx, fy);
  // closepath adds the side back to the first corner. Stroke and fill each run inside
  // gsave/grestore, so the path survives for the other and the fill grey does not stay set, unlike
  // with ps_disk.
  Emit("closepath\n");
  State().pathOpen = false;
  if (stroke != 0) Emit("gsave\nstroke\ngrestore\n");
  if (fill != 0) EmitF("gsave %f setgray fill grestore\n", g);
  BackToCorner(fx, fy);
}

void ps_filled_area(std::span<const float> x, std::span<const float> y, int n) {
  n = UsableCount(x, y, n);
  if (n == 0 || !AllPointsUsable(x, y, n)) return;
  FilledPolygon(x, y, n);
}

void ps_rectangle(float x, float y, float w, float h) {
  // Corners run from (x, y + h) clockwise when w and h are positive: x = 1, y = 2, w = 3, h = 4
  // gives (1,6), (4,6), (4,2), (1,2).
  const float cx[4] = {x, x + w, x + w, x};
  const float cy[4] = {y + h, y + h, y, y};
  if (!AllFinite({x, y, w, h}) || !AllPointsUsable(cx, cy, 4)) return;
  ps_movea(x, y);
  FilledPolygon(cx, cy, 4);
}

void ps_frame(float w, float h) {
  if (!AllFinite({w, h})) return;
  // Code 3 steps are relative in the current mode: up h, right w, down h, left w. The frame
  // therefore ends where it started. Each step goes through PenCurrent's own checks.
  PenCurrent(0.0f, h, 3);
  PenCurrent(w, 0.0f, 3);
  PenCurrent(0.0f, -h, 3);
  PenCurrent(-w, 0.0f, 3);
}

void ps_bezier(std::span<const float> x, std::span<const float> y, int markerOn, int markerCode,
               float markerSize) {
  if (x.size() < 3 || y.size() < 3) return;
  float px[3], py[3];
  for (int i = 0; i < 3; ++i) {
    // All three points are converted before anything is written, so one bad point drops the whole
    // curve.
    if (!detail::CurrentToPage(x[i], y[i], px[i], py[i])) return;
  }
  if (markerOn != 0 && !std::isfinite(markerSize)) return;
  detail::StrokeOpenPath();
  if (markerOn != 0) {
    for (int i = 0; i < 3; ++i) {
      ps_movea(x[i], y[i]);
      ps_point(markerCode, markerSize);
    }
  }
  // curveto needs a current point, so one is written right before it when the interpreter may lack
  // one.
  detail::EnsureCurrentPoint();
  EmitF("%.1f %.1f %.1f %.1f %.1f %.1f curveto\n", px[0], py[0], px[1], py[1], px[2], py[2]);
  auto& s = State();
  // curveto was written directly rather than through a pen operation, so the page point is moved
  // to the end point by hand.
  s.pageX = px[2];
  s.pageY = py[2];
  Emit("GSG\n");
  s.pathOpen = false;
}

// ---- Markers ----------------------------------------------------------------------------------

void do_point(std::span<const float> dx, std::span<const float> dy, int n, int stroke, int fill, float g) {
  n = UsableCount(dx, dy, n);
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    // All offsets are checked before the first pen move, so a bad offset leaves the marker undrawn
    // rather than half drawn.
    if (!AllFinite({dx[i], dy[i]})) return;
  }
  if (fill != 0 && !std::isfinite(g)) return;
  // Code 3 draws relative lines. With the MarkerShape steps the path returns to its start before
  // closepath.
  for (int i = 0; i < n; ++i) PenCm(dx[i], dy[i], 3);
  Emit("closepath\n");
  State().pathOpen = false;
  if (stroke != 0) Emit("gsave\nstroke\ngrestore\n");
  if (fill != 0) EmitF("gsave %f setgray fill grestore\n", g);
}

void ps_point(int code, float size) {
  if (!std::isfinite(size)) return;
  // Only exactly 0 selects the default 0.2 cm. A negative size mirrors the shape through the
  // centre.
  const float s = size == 0.0f ? 0.2f : size;
  if (code >= 1 && code <= 14) {
    const MarkerShape& shape = ShapeOf(code);
    std::vector<float> dx(shape.dx.size()), dy(shape.dy.size());
    for (std::size_t i = 0; i < dx.size(); ++i) {
      dx[i] = shape.dx[i] * s;
      dy[i] = shape.dy[i] * s;
    }
    const bool filled = code % 2 == 0;
    // The pen moves to the start offset and returns after the outline. Since the steps in between
    // sum to zero, the page point ends back at the centre.
    PenCm(shape.firstX * s, shape.firstY * s, 2);
    // Odd codes pass fill 0, so their grey 1.0 is never used. Even codes fill with grey 0.
    do_point(dx, dy, static_cast<int>(dx.size()), 1, filled ? 1 : 0, filled ? 0.0f : 1.0f);
    PenCm(-shape.firstX * s, -shape.firstY * s, 2);
  } else if (code == 15) {
    // The two diagonals of code 15 net to zero: x moves -s/2 + s - s + s - s/2 = 0 and y moves s/2
    // - s + 0 + s - s/2 = 0.
    PenCm(-s / 2, s / 2, 2);
    PenCm(s, -s, 3);
    PenCm(-s, 0.0f, 2);
    PenCm(s, s, 3);
    PenCm(-s / 2, -s / 2, 2);
  } else if (code == 16) {
    PenCm(0.0f, s / 2, 2);
    PenCm(0.0f, -s, 3);
    PenCm(-s / 2, s / 2, 2);
    PenCm(s, 0.0f, 3);
    PenCm(-s / 2, 0.0f, 2);
  } else {
    // Any other code draws a square of side s/2 centred on the page point and then moves back to
    // the centre.
    PenCm(-s / 4, s / 4, 2);
    PenCm(s / 2, 0.0f, 3);
    PenCm(0.0f, -s / 2, 3);
    PenCm(-s / 2, 0.0f, 3);
    PenCm(0.0f, s / 2, 3);
    PenCm(s / 4, -s / 4, 2);
  }
}

}  // namespace zv::plot
