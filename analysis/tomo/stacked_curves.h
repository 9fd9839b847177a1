#pragma once
// The stacked view of the tomography panel: each global curve drawn at its position along the
// line, its velocities turned into horizontal offsets from the position (x = position + s (v -
// vmin), y = wavelength). The scale s makes the widest curve span w = 0.15 of the position
// range with fewer than 10 curves, else 1.5 times the mean spacing (range / count); s = w /
// (vmax - vmin), and 0 (vertical curves) when the velocity range has no width.

#include <vector>

#include "project/records/disp_curves.h"

namespace zv::analysis {

/// One curve of the stacked view: its position and its points sorted by wavelength.
struct StackedCurve {
  double position = 0.0;
  std::vector<double> x;
  std::vector<double> y;
};

struct StackedView {
  bool any = false;     ///< some flagged curve has a point with a positive velocity
  double posMin = 0.0;  ///< position range of the flagged curves (valid with `any`)
  double posMax = 0.0;
  double velMin = 0.0;  ///< range of the positive velocities
  double velMax = 0.0;
  double scale = 0.0;                ///< s: length of x per unit of velocity
  std::vector<StackedCurve> curves;  ///< flagged curves with points, in list order
};

/// Points 1..n of a curve that both its velocity and wavelength arrays hold: NumPoints, or
/// fewer when an array is shorter.
int UsablePoints(const project::GDisp& curve);

/// The stacked view of the curves whose TomoFlag is 1. The ranges come from points 1..NumPoints
/// with a positive, finite velocity; a curve shows its points with a velocity of at least 0 and
/// a finite wavelength.
StackedView StackCurves(const std::vector<const project::GDisp*>& curves);

}  // namespace zv::analysis
