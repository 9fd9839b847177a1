/*
 * Builds the stacked view in two passes over the curves whose TomoFlag is 1 and that have usable
 * points; null pointers are skipped. The first pass takes the velocity and position ranges from
 * positive, finite velocities, and the ranges then fix the scale. The second pass turns each
 * curve's points into (offset, wavelength) pairs sorted by wavelength, keeping list order.
 */
#include "analysis/tomo/stacked_curves.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using zv::project::GDisp;

namespace zv::analysis {
namespace {

// Curves below which the widest curve spans a share of the position range, and that share;
// from that count on, it spans a multiple of the mean spacing of the curves.
constexpr int kFewCurves = 10;
constexpr double kRangeShare = 0.15;
constexpr double kSpacingMultiple = 1.5;

bool Flagged(const GDisp* g) {
  return g != nullptr && g->TomoFlag == 1 && UsablePoints(*g) > 0;
}

}  // namespace

int UsablePoints(const GDisp& curve) {
  const long held = std::min(curve.Vel.hi(), curve.WaveL.hi());
  // Clamps to 0, so a negative NumPoints yields no points.
  return static_cast<int>(std::max(0L, std::min(static_cast<long>(curve.NumPoints), held)));
}

StackedView StackCurves(const std::vector<const GDisp*>& curves) {
  StackedView view;
  // Velocity minimums start at 1e10 and vmax at 0, which works because only positive velocities
  // update them.
  double vmin = 1e10, vmax = 0.0, pmin = 1e10, pmax = -1e10;
  int count = 0;
  for (const GDisp* g : curves) {
    if (!Flagged(g)) continue;
    ++count;
    for (int k = 1, n = UsablePoints(*g); k <= n; ++k) {
      const double v = g->Vel[k];
      // The negated test also rejects NaN.
      if (!(v > 0.0) || !std::isfinite(v)) continue;
      vmin = std::min(vmin, v);
      vmax = std::max(vmax, v);
      // A curve widens the position range only if it has at least one accepted velocity.
      pmin = std::min(pmin, g->Position);
      pmax = std::max(pmax, g->Position);
      view.any = true;
    }
  }
  if (!view.any) return view;
  view.posMin = pmin;
  view.posMax = pmax;
  view.velMin = vmin;
  view.velMax = vmax;
  // count includes flagged curves without positive velocities. For example, 4 curves over
  // positions 0..300 give 45, and 12 curves over 0..330 give 1.5 × 330 / 12 = 41.25.
  const double width =
      count < kFewCurves ? kRangeShare * (pmax - pmin) : kSpacingMultiple * (pmax - pmin) / count;
  // For example, velocities 200..500 with width 45 give a scale of 0.15.
  view.scale = vmax > vmin ? width / (vmax - vmin) : 0.0;
  for (const GDisp* g : curves) {
    if (!Flagged(g)) continue;
    StackedCurve curve;
    curve.position = g->Position;
    std::vector<std::pair<double, double>> points;  // (wavelength, x)
    for (int k = 1, n = UsablePoints(*g); k <= n; ++k) {
      const double v = g->Vel[k];
      const double wl = g->WaveL[k];
      // Zero velocities pass here, though not in the ranges, and are drawn left of the position by
      // s·vmin.
      if (!(v >= 0.0) || !std::isfinite(v) || !std::isfinite(wl)) continue;
      points.emplace_back(wl, g->Position + view.scale * (v - vmin));
    }
    if (points.empty()) continue;
    // A stable sort keeps points of equal wavelength in input order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [wl, x] : points) {
      curve.x.push_back(x);
      curve.y.push_back(wl);
    }
    view.curves.push_back(std::move(curve));
  }
  return view;
}

}  // namespace zv::analysis
