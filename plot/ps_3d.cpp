/*
 * Projects 3D points onto the 2D page through a perspective view and draws box frames, bars, boxes
 * and axes with the 2D primitives. ps_3Dsetup fills one shared View3D (per-axis scales, angles
 * reduced to one turn, and their sines and cosines). Every later projection, face choice and axes
 * drawing reads that view, so setup must come first, and a new setup changes all later output.
 * ps_3Dcalcul turns a point into page coordinates; the drawing routines pass corners through it
 * and hand the results to moves, lines and closed curves. FaceHidden3D picks faces by the
 * quadrants of the two view angles, so bars draw the faces in front and boxes the faces behind.
 */
#include "plot/ps_3d.h"

#include <algorithm>
#include <cmath>

#include "plot/ps_document.h"
#include "plot/ps_primitives.h"
#include "plot/ps_text.h"

namespace zv::plot {

namespace {

// One full turn in radians (2π).
constexpr double kTurn = 6.2831853072;

// Written only by ps_3Dsetup; the cosines and sines are kept there so that each projection does no
// trigonometry.
struct View3D {
  float lx = 0.0f, ly = 0.0f, lz = 0.0f;
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f, zmin = 0.0f, zmax = 0.0f;
  float sx = 0.0f, sy = 0.0f, sz = 0.0f;
  float distance = 0.0f, factor = 0.0f;
  float theta = 0.0f, phi = 0.0f;
  float cosTheta = 1.0f, sinTheta = 0.0f, cosPhi = 1.0f, sinPhi = 0.0f;
};

// A function-local static, so all callers in the process share one view.
View3D& View() {
  static View3D view;
  return view;
}

// Brings a finite angle into [0, kTurn): 7 gives 7 - 1*6.283 = 0.717, and -1 gives -1 + 6.283 =
// 5.283. Infinity or NaN passes through unchanged, and Quadrant3D later counts it as quadrant 0.
float Reduce(float angle) {
  if (!std::isfinite(angle)) return angle;
  return static_cast<float>(angle - std::floor(angle / kTurn) * kTurn);
}

// A zero range gives scale 0 instead of dividing by zero, so every coordinate on that axis
// projects as 0.
float ScaleOf(float length, float range) {
  return range != 0.0f ? length / range : 0.0f;
}

struct Point3 {
  float x, y, z;
};

void MoveTo(const Point3& p) {
  float u = 0.0f, v = 0.0f;
  ps_3Dcalcul(p.x, p.y, p.z, u, v);
  ps_movea(u, v);
}

void LineTo(const Point3& p) {
  float u = 0.0f, v = 0.0f;
  ps_3Dcalcul(p.x, p.y, p.z, u, v);
  ps_drawa(u, v);
}

// Face 1..6 of the box: its four corners, in drawing order.
void FaceCorners(int face, float x, float y, float z, float a, float b, float c, Point3 (&corner)[4]) {
  // Faces 1 to 3 lie on the planes x, y and z through the corner, and faces 4 to 6 on the planes
  // x+a, y+c and z+b. Here a extends x, b extends z and c extends y; any face number other than 1
  // to 5 gets face 6's corners.
  switch (face) {
    case 1:
      corner[0] = {x, y, z + b}, corner[1] = {x, y + c, z + b}, corner[2] = {x, y + c, z},
      corner[3] = {x, y, z};
      break;
    case 2:
      corner[0] = {x, y, z + b}, corner[1] = {x + a, y, z + b}, corner[2] = {x + a, y, z},
      corner[3] = {x, y, z};
      break;
    case 3:
      corner[0] = {x, y + c, z}, corner[1] = {x + a, y + c, z}, corner[2] = {x + a, y, z},
      corner[3] = {x, y, z};
      break;
    case 4:
      corner[0] = {x + a, y + c, z + b}, corner[1] = {x + a, y, z + b}, corner[2] = {x + a, y, z},
      corner[3] = {x + a, y + c, z};
      break;
    case 5:
      corner[0] = {x + a, y + c, z + b}, corner[1] = {x, y + c, z + b}, corner[2] = {x, y + c, z},
      corner[3] = {x + a, y + c, z};
      break;
    default:
      corner[0] = {x + a, y + c, z + b}, corner[1] = {x, y + c, z + b}, corner[2] = {x, y, z + b},
      corner[3] = {x + a, y, z + b};
      break;
  }
}

void DrawFace(int face, float x, float y, float z, float a, float b, float c, int outline) {
  // One grey per face, indexed by face-1, so face must be 1..6 here.
  static const float greys[6] = {0.6f, 0.5f, 0.4f, 0.7f, 0.8f, 0.9f};
  Point3 corner[4];
  FaceCorners(face, x, y, z, a, b, c, corner);
  float u[4], v[4];
  for (int i = 0; i < 4; ++i) ps_3Dcalcul(corner[i].x, corner[i].y, corner[i].z, u[i], v[i]);
  ps_movea(u[0], v[0]);
  ps_closed_curve(u, v, 4, outline, 1, greys[face - 1]);
}

// The faces that are hidden (hidden true) or visible (false), in order.
void DrawFaces(bool hidden, float x, float y, float z, float a, float b, float c, int outline,
               bool homeBeforeFace1) {
  for (int face = 1; face <= 6; ++face) {
    // With hidden true this picks the back faces (ps_3Dbox); with false it picks the front faces
    // (ps_3Dbar).
    if (FaceHidden3D(face) != hidden) continue;
    // Only ps_3Daxes asks for this, homing once before the first wall.
    if (face == 1 && homeBeforeFace1) ps_home();
    DrawFace(face, x, y, z, a, b, c, outline);
  }
}

// From the coordinate origin, a line (absolute or relative) to the projection of (x, y, z), with
// a letter 0.1 cm right of and above its end.
void AxisWithLetter(float x, float y, float z, bool relative, const char* letter) {
  float u = 0.0f, w = 0.0f;
  ps_home();
  ps_3Dcalcul(x, y, z, u, w);
  if (relative) {
    ps_drawr(u, w);
  } else {
    ps_drawa(u, w);
  }
  ps_writeah(u + 0.1f, w + 0.1f, letter, 0.2f);
}

}  // namespace

void ps_3Dsetup(float lx, float ly, float lz, float xmin, float xmax, float ymin, float ymax, float zmin,
                float zmax, float theta, float phi, float distance, float factor) {
  View3D& v = View();
  v.lx = lx, v.ly = ly, v.lz = lz;
  v.xmin = xmin, v.xmax = xmax, v.ymin = ymin, v.ymax = ymax, v.zmin = zmin, v.zmax = zmax;
  v.sx = ScaleOf(lx, xmax - xmin);
  v.sy = ScaleOf(ly, ymax - ymin);
  v.sz = ScaleOf(lz, zmax - zmin);
  v.distance = distance;
  v.factor = factor;
  v.theta = Reduce(theta);
  v.phi = Reduce(phi);
  v.cosTheta = std::cos(v.theta);
  v.sinTheta = std::sin(v.theta);
  v.cosPhi = std::cos(v.phi);
  v.sinPhi = std::sin(v.phi);
}

// Scales each coordinate, rotates by theta and phi, divides by w (the view distance minus the
// point's depth) and multiplies by factor. A point where w is 0 projects to an infinite or NaN
// result.
void ps_3Dcalcul(float x, float y, float z, float& u, float& v) {
  const View3D& view = View();
  const double px = static_cast<double>(x) * view.sx;
  const double py = static_cast<double>(y) * view.sy;
  const double pz = static_cast<double>(z) * view.sz;
  const double ct = view.cosTheta, st = view.sinTheta, cp = view.cosPhi, sp = view.sinPhi;
  const double a = px * ct - pz * st;
  const double b = py * sp - pz * ct * cp - px * st * cp;
  const double w = -py * cp - pz * ct * sp - px * st * sp + view.distance;
  u = static_cast<float>(view.factor * a / w);
  v = static_cast<float>(view.factor * b / w);
}

// Draws all 12 edges: the rectangle at y, then the rectangle at y+c joined back to the start
// corner, then the three remaining joining edges. It ends by moving to the start corner.
void ps_3Dframe(float x, float y, float z, float a, float b, float c) {
  MoveTo({x, y, z});
  LineTo({x + a, y, z});
  LineTo({x + a, y, z + b});
  LineTo({x, y, z + b});
  LineTo({x, y, z});
  MoveTo({x, y + c, z});
  LineTo({x + a, y + c, z});
  LineTo({x + a, y + c, z + b});
  LineTo({x, y + c, z + b});
  LineTo({x, y + c, z});
  LineTo({x, y, z});
  MoveTo({x + a, y, z});
  LineTo({x + a, y + c, z});
  MoveTo({x, y, z + b});
  LineTo({x, y + c, z + b});
  MoveTo({x + a, y, z + b});
  LineTo({x + a, y + c, z + b});
  MoveTo({x, y, z});
}

// Draws the three edges that meet at the far corner (x+a, y+c, z+b), then moves back to the near
// corner.
void ps_3Dclosebox(float x, float y, float z, float a, float b, float c) {
  const Point3 far{x + a, y + c, z + b};
  MoveTo(far);
  LineTo({x + a, y, z + b});
  MoveTo(far);
  LineTo({x, y + c, z + b});
  MoveTo(far);
  LineTo({x + a, y + c, z});
  MoveTo({x, y, z});
}

void ps_3Dbar(float x, float y, float z, float a, float b, float c, int outline) {
  DrawFaces(false, x, y, z, a, b, c, outline, false);
}

void ps_3Dbox(float x, float y, float z, float a, float b, float c, int outline) {
  DrawFaces(true, x, y, z, a, b, c, outline, false);
}

void ps_3Daxes(int walls, int outline) {
  const View3D& v = View();
  if (walls != 0) {
    // The extents are passed as the x, z and y ranges to match FaceCorners, where b extends z and
    // c extends y.
    DrawFaces(true, v.xmin, v.ymin, v.zmin, v.xmax - v.xmin, v.zmax - v.zmin, v.ymax - v.ymin, outline, true);
  }
  AxisWithLetter(v.xmax, 0.0f, 0.0f, false, "X");
  AxisWithLetter(0.0f, v.ymax, 0.0f, false, "Y");
  // Only the Z axis is drawn with a relative line.
  AxisWithLetter(0.0f, 0.0f, v.zmax, true, "Z");
  ps_home();
}

// Floors the angle over a quarter turn and clamps the result to 0..3: 2.0 / 1.571 = 1.27 gives
// quadrant 1. The clamp also catches a reduced angle that rounds up to a full turn, and a
// non-finite angle gives 0.
int Quadrant3D(float angle) {
  if (!std::isfinite(angle)) return 0;
  const double q = std::floor(static_cast<double>(angle) / (kTurn / 4.0));
  return static_cast<int>(std::clamp(q, 0.0, 3.0));
}

// With theta and phi both in quadrant 0, faces 1, 2 and 3 are hidden and faces 4, 5 and 6 are
// visible. Face numbers outside 1..6 are never hidden.
bool FaceHidden3D(int face) {
  const int t = Quadrant3D(View().theta);
  const int p = Quadrant3D(View().phi);
  const bool t01 = t <= 1, t23 = t >= 2, t03 = t == 0 || t == 3, t12 = t == 1 || t == 2;
  const bool p01 = p <= 1, p23 = p >= 2, p03 = p == 0 || p == 3, p12 = p == 1 || p == 2;
  switch (face) {
    case 1:
      return (t01 && p01) || (t23 && p23);
    case 2:
      return p03;
    case 3:
      return (t03 && p01) || (t12 && p23);
    case 4:
      return (t23 && p01) || (t01 && p23);
    case 5:
      return p12;
    case 6:
      return (t12 && p01) || (t03 && p23);
    default:
      return false;
  }
}

// Returns the angles as ps_3Dsetup reduced them, not as they were passed.
float ViewTheta3D() {
  return View().theta;
}
float ViewPhi3D() {
  return View().phi;
}

}  // namespace zv::plot
