#pragma once
// ZIRE_ZO PostScript writer, drawing primitives: graphic state (pen, line width, dash, grey,
// scale, rotation), circles, disks, arcs and ellipses at the page point, polylines, marker rows,
// polygons, rectangles, frames, a Bezier curve and markers. Radii and marker sizes in cm, corners
// in the current mode, line widths and dashes in points. Arrays are indexed from 0 and n is cut
// to their length; a call with a coordinate that is not finite is dropped whole.

#include <span>

namespace zv::plot {

// ---- Graphic state ---------------------------------------------------------------------------

/// Pen 0, 1 or 2 (grey 0.0, 0.3, 0.7). Returns 1, or 0 for another n (nothing written).
int ps_pen(int n);

/// Strokes the pending path (keeping it) and sets the line width (points).
void ps_line_width(float width);

/// Dash pattern on / off lengths and phase (points). Negative lengths count as 0; a pattern of
/// two zero lengths is written as a solid line.
void ps_dashed_line(float on, float off, float phase);

/// Solid lines.
void ps_solid_line();

/// Grey level, cut into 0..1.
void ps_gray(float g);

/// Scales the coordinate system. A factor that would be written as 0.0 is refused with a
/// warning (it would make the page coordinates singular).
void ps_scale(float sx, float sy);

/// Rotates the coordinate system by angle degrees.
void ps_rotate(int angle);

// ---- Shapes at the page point (radii in cm) ---------------------------------------------------

/// Outlined circle.
void ps_circle(float r);

/// Filled circle: in the current grey when g < 0, else in grey min(g, 1), which stays set.
void ps_disk(float r, float g);

/// Arc from a1 to a2 degrees added to the path; stroked by the next stroke of the path.
void ps_arc(float r, int a1, int a2);

/// Outlined ellipse of width a and height b (cm) centred on the page point.
void ps_ellipse(float a, float b);

/// Filled ellipse of width a and height b (cm) centred on the page point, grey as ps_disk.
void ps_ellip_disk(float a, float b, float g);

// ---- Lines, polygons and curves ---------------------------------------------------------------

/// Polyline through n points, with a marker (ps_point) at every point when markerOn is not 0.
void ps_polyline(std::span<const float> x, std::span<const float> y, int n, int markerOn, int markerCode,
                 float markerSize);

/// A marker at each of n points, no lines.
void ps_polydots(std::span<const float> x, std::span<const float> y, int n, int markerCode, float markerSize);

/// Closed polygon, outlined when stroke is not 0, filled in grey g when fill is not 0.
void ps_closed_curve(std::span<const float> x, std::span<const float> y, int n, int stroke, int fill,
                     float g);

/// Polygon filled in the current grey, not outlined.
void ps_filled_area(std::span<const float> x, std::span<const float> y, int n);

/// Rectangle from (x, y) to (x + w, y + h), filled in the current grey.
void ps_rectangle(float x, float y, float w, float h);

/// Outlined rectangle w by h whose lower-left corner is the pen position (current mode).
void ps_frame(float w, float h);

/// Bezier curve from the current point through control points 0 and 1 to point 2 (arrays of at
/// least three points), with markers at the three points when markerOn is not 0.
void ps_bezier(std::span<const float> x, std::span<const float> y, int markerOn, int markerCode,
               float markerSize);

// ---- Markers ----------------------------------------------------------------------------------

/// Marker centred on the page point, size cm (0: 0.2). Codes 1-14 closed shapes (even codes
/// filled black), 15 diagonal cross, 16 upright cross, others a small square. The page point is
/// the same afterwards.
void ps_point(int code, float size);

/// n relative lines (cm) from the page point, then a closed path, outlined when stroke is not
/// 0 and filled in grey g when fill is not 0.
void do_point(std::span<const float> dx, std::span<const float> dy, int n, int stroke, int fill, float g);

}  // namespace zv::plot
