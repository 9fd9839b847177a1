#include "modeling/engine/sasw2d.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/engine/secular_core.h"

namespace zv::model {
namespace {

using secular::LayerConstants;
using secular::LayerTable;

// Band and picking constants. 0.8, 0.666 and 1e-7 are float literals widened to double
// (0.800000011920929, 0.666000008583069, 1.00000001168610e-7): the single-precision values belong
// to the method's definition (they set the grid, and so which roots are bracketed and where the
// bisection ends), so they are kept exactly.
constexpr double kBandLowFactor = static_cast<double>(0.8f);  // cLow = 0.8 min Vs
constexpr double kBandHighFactor = 1.001;                     // cHigh = 1.001 cR (Vs max)
constexpr double kPickLowFactor = static_cast<double>(0.666f);
constexpr double kPickStartHighFactor = 2.25;  // first band: hi = 2.25 lo
constexpr double kPickHighFactor = 1.5;
constexpr double kBisectionTolerance = static_cast<double>(1.0e-7f);  // relative bracket width
constexpr int kGridIntervals = 100;  // 101 trial velocities, both band ends included
// A bisection halves its bracket each step: from a grid cell (relative width above 1e-4, the band
// spanning at least 7 % of the largest Vs) to 1e-7 takes 10 to 20 steps; the cap only guards
// against a bracket that a lowered midpoint keeps from shrinking.
constexpr int kMaxBisectionSteps = 200;
// Wavelength of the reference half-space search; any positive value gives the same root.
constexpr double kReferenceWavelength = 1.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;  // pi is acos(-1)

/// The model as seen at one wavelength: layers 1..hs-1 over layer hs as the half-space.
struct Wave {
  const LayerTable* layers;
  int hs;
  double wavelength;

  /// Secular value at trial velocity c; c comes back lowered when the layer stage lowered it.
  double Value(double& c) const {
    const double omega = kTwoPi * c / wavelength;
    return secular::SecularValue(*layers, hs, omega, c);
  }
  /// The same at two trial velocities at once.
  void Values2(double* c, double* f) const {
    const double omega[2] = {kTwoPi * c[0] / wavelength, kTwoPi * c[1] / wavelength};
    secular::SecularValues<2>(*layers, hs, omega, c, f);
  }
};

/// Deepest layer among 1..n whose top lies less than two wavelengths deep (layer 1 at least).
int EffectiveHalfSpace(const double* depth, int n, double wavelength) {
  const double limit = 2.0 * wavelength;
  int l = n;
  while (l > 1 && !(depth[l] < limit)) --l;
  return l;
}

/// Bisection of the bracket (c1, c2) with secular values F1, F2 of opposite signs; c2 ends as
/// the root, the last midpoint evaluated.
void Bisect(const Wave& w, double& c1, double& c2, double& F1, double& F2) {
  double root = c2;
  for (int step = 0; step < kMaxBisectionSteps && std::fabs((c2 - c1) / c2) >= kBisectionTolerance; ++step) {
    double cm = (c1 + c2) / 2.0;
    const double fm = w.Value(cm);
    root = cm;
    if (std::isnan(fm)) break;
    const double sign = F2 * fm;
    if (sign > 0.0) {
      c2 = cm;
      F2 = fm;
    } else if (sign < 0.0) {
      c1 = cm;
      F1 = fm;
    } else {
      break;
    }
  }
  c2 = root;
}

/// Roots of the secular function at one wavelength over [cLow, cHigh] by a 101-point grid with
/// bisection: all of them (at most kMaxRoots2D) or, with firstOnly, the lowest one. Writes
/// c[1..count] and returns count.
int SearchRoots(const Wave& w, double cLow, double cHigh, bool firstOnly, double* c) {
  const double dc = (cHigh - cLow) / kGridIntervals;
  int count = 0;
  double cPrev = cLow;
  double fPrev = 0.0;
  // Trial velocities are evaluated two at a time (pure functions of the velocity, so the order
  // of the scan is unchanged; at most one evaluation beyond a root is spent).
  double cs[2] = {0.0, 0.0};
  double fs[2] = {0.0, 0.0};
  for (int i = 1; i <= kGridIntervals + 1; ++i) {
    const int lane = (i - 1) % 2;
    if (lane == 0) {
      cs[0] = cLow + (i - 1) * dc;
      if (i + 1 <= kGridIntervals + 1) {
        cs[1] = cLow + i * dc;
        w.Values2(cs, fs);
      } else {
        fs[0] = w.Value(cs[0]);
      }
    }
    const double ci = cs[lane];
    const double fi = fs[lane];
    if (i == 1) fPrev = fi;
    const double sign = fPrev * fi;
    double root = 0.0;
    bool found = false;
    if (sign < 0.0) {
      double c1 = cPrev, c2 = ci, f1 = fPrev, f2 = fi;
      Bisect(w, c1, c2, f1, f2);
      root = c2;
      found = true;
    } else if (sign == 0.0 && fPrev != 0.0) {
      root = ci;
      found = true;
    }
    if (found) {
      if (firstOnly) {
        c[1] = root;
        return 1;
      }
      c[++count] = root;
      if (count == kMaxRoots2D) break;
    }
    fPrev = fi;
    cPrev = ci;
  }
  return count;
}

bool PositiveFinite(double v) {
  return std::isfinite(v) && v > 0.0;
}

/// Whether the kernel can handle the input (see FS_SASW2D).
bool ValidInput(int n, const double* H, const double* Vs, const double* Rho, const double* Nu, int nX,
                const double* x) {
  if (n < 1 || nX < 1 || nX > kMaxPoints2D) return false;
  if (!H || !Vs || !Rho || !Nu || !x) return false;
  for (int i = 1; i <= n; ++i) {
    if (i < n && !PositiveFinite(H[i])) return false;
    if (!PositiveFinite(Vs[i]) || !PositiveFinite(Rho[i])) return false;
    if (!std::isfinite(Nu[i]) || Nu[i] < 0.0 || Nu[i] >= 0.5) return false;
  }
  for (int i = 1; i <= nX; ++i) {
    if (!PositiveFinite(x[i])) return false;
  }
  return true;
}

}  // namespace

int FS_search_(double* wavelength, double* cLow, double* cHigh, double* H, double* depth, double* Vs,
               double* Nu, double* Rho, int* n, int* count, double* c, double* f) {
  const bool firstOnly = *count == 1;
  if (*n < 1) {
    *count = 0;
    return 0;
  }
  const LayerTable layers(*n, H, Vs, Nu, Rho);
  const Wave w{&layers, EffectiveHalfSpace(depth, *n, *wavelength), *wavelength};
  *count = SearchRoots(w, *cLow, *cHigh, firstOnly, c);
  for (int j = 1; j <= *count; ++j) f[j] = c[j] / *wavelength;
  return 0;
}

int FS_sub_(double* c1, double* c2, double* F1, double* F2, double* wavelength, int* n,
            numerics::DComplex* /*M*/, double* Vs, double* Nu, double* Rho, double* H, double* depth) {
  if (*n < 1) return 0;
  const LayerTable layers(*n, H, Vs, Nu, Rho);
  const Wave w{&layers, EffectiveHalfSpace(depth, *n, *wavelength), *wavelength};
  Bisect(w, *c1, *c2, *F1, *F2);
  return 0;
}

namespace {

/// One sweep's band of admissible velocities; open (no bounds) until a point with roots sets it.
struct Band {
  double lo = 0.0;
  double hi = HUGE_VAL;
};

/// The picking rule at point p (see FS_clean_).
void PickAt(int p, int n, double* table, const double* x, int* count, Band& band) {
  auto v = [&](int j) { return x[p] * table[(j - 1) * n + p]; };
  int m = count[p];
  if (m == 0) return;
  if (m >= 2) {
    while (m > 0 && v(m) >= band.hi) --m;
    if (m == 0) {
      count[p] = 0;
      return;
    }
  }
  if (m == 1) {
    count[p] = 1;
    band = {kPickLowFactor * v(1), kPickHighFactor * v(1)};
    return;
  }
  int t = 1;
  while (t <= m && !(v(t) > band.lo)) ++t;
  if (t > m) {
    count[p] = 0;
    return;
  }
  for (int j = t; j <= m; ++j) table[(j - t) * n + p] = table[(j - 1) * n + p];
  count[p] = m - t + 1;
  band = {kPickLowFactor * v(1), kPickHighFactor * v(count[p])};
}

/// Starting band of a sweep from end point p: 0.666 .. 2.25 x 0.666 times its lowest root.
Band StartBand(int p, const double* table, const double* x, const int* count) {
  Band band;
  if (count[p] >= 1) {
    band.lo = kPickLowFactor * (x[p] * table[p]);
    band.hi = kPickStartHighFactor * band.lo;
  }
  return band;
}

}  // namespace

int FS_clean_(int* nX, double* table, double* x, int* count) {
  const int n = *nX;
  if (n < 3) return 0;
  Band forward = StartBand(1, table, x, count);
  Band backward = StartBand(n, table, x, count);
  for (int j = 2; j <= n - 1; ++j) {
    PickAt(j, n, table, x, count, forward);
    PickAt(n + 1 - j, n, table, x, count, backward);
  }
  return 0;
}

int FS_intp_(int* nX, double* table, double* x, double* vel, int* count) {
  const int n = *nX;
  int previous = 0;  // last point with a root so far
  for (int i = 1; i <= n; ++i) {
    if (count[i] < 1) {
      vel[i] = 0.0;
      continue;
    }
    vel[i] = x[i] * table[i];
    if (previous > 0 && i > previous + 1) {
      const double vp = vel[previous];
      const double dx = x[i] - x[previous];
      for (int m = previous + 1; m < i; ++m) {
        // Coincident wavelengths leave no line to follow: keep the earlier velocity.
        vel[m] = dx != 0.0 ? vp + (vel[i] - vp) * (x[m] - x[previous]) / dx : vp;
      }
    }
    previous = i;
  }
  return 0;
}

int FS_SASW2D(int* nLayers, double* H, double* Vs, double* /*Vp*/, double* /*Mu*/, double* Rho,
              double* /*Emod*/, double* Nu, int* nX, double* x, double* vel) {
  if (!nLayers || !nX || !vel) return -1;
  const int n = *nLayers;
  const int np = *nX;
  for (int i = 1; i <= np; ++i) vel[i] = 0.0;
  if (!ValidInput(n, H, Vs, Rho, Nu, np, x)) return -1;

  // Depth of each layer's top; depth[n + 1] is the bottom of the half-space's nominal thickness.
  double depthInline[64];
  std::vector<double> depthHeap;
  double* depth = depthInline;
  if (n + 2 > 64) {
    depthHeap.resize(static_cast<std::size_t>(n) + 2);
    depth = depthHeap.data();
  }
  depth[1] = 0.0;
  for (int i = 1; i <= n; ++i) depth[i + 1] = depth[i] + H[i];

  // Stiffest layer (the deepest among equal maxima) and softest layer.
  int kMax = 1;
  double vMax = Vs[1];
  double vMin = Vs[1];
  for (int i = 2; i <= n; ++i) {
    if (Vs[i] >= vMax) {
      vMax = Vs[i];
      kMax = i;
    }
    if (Vs[i] < vMin) vMin = Vs[i];
  }

  // Upper bound of the band: the Rayleigh velocity of a half-space of the stiffest material.
  const LayerTable reference(secular::MakeLayer(H[1], Vs[kMax], Nu[kMax], Rho[kMax]));
  const Wave referenceWave{&reference, 1, kReferenceWavelength};
  double cR[kMaxRoots2D + 1];
  const int found = SearchRoots(referenceWave, kBandLowFactor * vMax, vMax, true, cR);
  const double cHigh = kBandHighFactor * (found ? cR[1] : vMax);
  const double cLow = kBandLowFactor * vMin;

  const LayerTable layers(n, H, Vs, Nu, Rho);
  double roots[kMaxRoots2D + 1];
  if (np == 1) {
    // One point: mode picking cannot change it, and the lowest root is the fundamental mode.
    const Wave w{&layers, EffectiveHalfSpace(depth, n, x[1]), x[1]};
    if (SearchRoots(w, cLow, cHigh, true, roots) == 1) vel[1] = x[1] * (roots[1] / x[1]);
    return 0;
  }

  double table[kMaxRoots2D * kMaxPoints2D + kMaxRoots2D + 1];
  int count[kMaxPoints2D + 1];
  for (int i = 1; i <= np; ++i) {
    const Wave w{&layers, EffectiveHalfSpace(depth, n, x[i]), x[i]};
    count[i] = SearchRoots(w, cLow, cHigh, false, roots);
    for (int j = 1; j <= count[i]; ++j) table[(j - 1) * np + i] = roots[j] / x[i];
  }
  int points = np;
  FS_clean_(&points, table, x, count);
  FS_intp_(&points, table, x, vel, count);
  return 0;
}

}  // namespace zv::model
