#pragma once
// 2-D dispersion kernel: phase velocity of the fundamental Rayleigh mode of plane waves in a
// stack of homogeneous elastic layers over a half-space, at given wavelengths. Engine calling
// convention: every argument by pointer; arrays 1-based (p[1] is the first element, p[0] is not
// read), as RangeVector::base() gives them. Lengths in the model's length unit, velocities in
// length units per second, frequencies in Hz. A phase velocity of 0 means "no calculated value".

#include "numerics/complex.h"

namespace zv::model {

/// Most roots kept per wavelength, and most sampling points per call.
inline constexpr int kMaxRoots2D = 25;
inline constexpr int kMaxPoints2D = 99;

/// Fundamental-mode phase velocity vel[i] at each sampling wavelength x[i], i = 1..*nX, of the
/// model of *nLayers layers (the last one the half-space) with thickness H, S-wave velocity Vs,
/// density Rho and Poisson's ratio Nu (Vp, Mu and Emod are part of the engine's argument list
/// and not read; layers whose top lies two wavelengths deep or deeper are ignored).
/// Every root of the secular function in the band [0.8 min Vs, 1.001 cR] (cR the Rayleigh
/// velocity of the stiffest layer's material) is found by a 101-point grid with bisection;
/// spurious roots are removed across neighbouring points (FS_clean_) and the lowest remaining
/// root is taken, points without a root being interpolated in wavelength (FS_intp_). With one
/// point per call (the engine's way) the lowest root is the answer and the search stops there.
/// A point without a root and with nothing to interpolate from gets 0.
/// Returns 0; returns -1 with every vel[1..*nX] set to 0 for input it cannot handle: fewer than
/// one layer, a thickness (layers 1..NL-1), S-wave velocity, density or wavelength that is not
/// positive and finite, a Poisson's ratio outside [0, 0.5), *nX outside 1..99, or a null array.
/// Re-entrant: no state is kept between or across calls and the inputs are not written.
/// A zero divisor in the stiffness formulation throws NumericalFailure (to the caller).
int FS_SASW2D(int* nLayers, double* H, double* Vs, double* Vp, double* Mu, double* Rho, double* Emod,
              double* Nu, int* nX, double* x, double* vel);

/// Roots of the secular function at one *wavelength over [*cLow, *cHigh], using layers 1..*n
/// (depth[l] = depth of the top of layer l, depth[1] = 0). On entry *count = 0 asks for all
/// roots: on return *count holds how many (at most 25), c[1..] their phase velocities in
/// increasing order and f[1..] their frequencies c / wavelength. *count = 1 asks for the lowest
/// root only: it is written at position 1 and *count stays 1, or becomes 0 when the band holds
/// no root. Returns 0.
int FS_search_(double* wavelength, double* cLow, double* cHigh, double* H, double* depth, double* Vs,
               double* Nu, double* Rho, int* n, int* count, double* c, double* f);

/// Bisection of a root between *c1 and *c2, whose secular values *F1 and *F2 have opposite
/// signs, at *wavelength with layers 1..*n, until the bracket's relative width is below 1e-7
/// (the float 1e-7f). On return *c2 holds the root (the last midpoint evaluated); *c1, *F1, *F2
/// are changed on the way. A midpoint whose secular value is not a number ends the bisection
/// there. M is the caller's 4 x 4 complex work matrix of FS_strat_; the evaluation runs in real
/// arithmetic on its own stack and leaves M untouched. Returns 0.
int FS_sub_(double* c1, double* c2, double* F1, double* F2, double* wavelength, int* n, numerics::DComplex* M,
            double* Vs, double* Nu, double* Rho, double* H, double* depth);

/// Mode picking across the *nX sampling points: table holds the root frequencies, root j of
/// point i at table[(j-1) * nX + i], count[i] the roots of point i. Sweeping from both ends,
/// a point's roots at or above the band's upper bound and those not above its lower bound are
/// dropped (bands follow the kept roots, 0.666 .. 2.25 / 1.5 times a kept velocity); points 1
/// and nX are never changed, and a sweep whose end point has no root starts without bounds.
/// Rewrites table and count in place. Returns 0.
int FS_clean_(int* nX, double* table, double* x, int* count);

/// vel[i] = x[i] * table(i, 1), the lowest remaining root, for every point with a root; a run
/// of points without a root between two points with roots is filled on the straight line in
/// wavelength; points before the first or after the last point with a root get 0. Returns 0.
int FS_intp_(int* nX, double* table, double* x, double* vel, int* count);

}  // namespace zv::model
