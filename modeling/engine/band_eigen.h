#pragma once
// Quadratic eigenproblem of a complex symmetric band system, (k^2 A + k B + C) phi = 0, of order
// n = 2 x (node count): FS_Raylgh returns one root k of each pair (k, -k) with its mode shape.
// DOF 2j-1 is the horizontal and DOF 2j the vertical displacement of node j (node 1 at the
// surface); A and C couple equal parities only (offsets 0 and 2), B opposite parities only
// (offsets 1 and 3, offset 3 only from odd rows). All arrays are 1-based: p[1..n].

#include "numerics/complex.h"
#include "numerics/range.h"

namespace zv::model {

/// Work space of FS_Raylgh: the band of D(z) = z^2 A + z B + C and the iteration vectors. It
/// grows on demand and is reused from solve to solve, so a caller that keeps one per thread
/// allocates only when a larger system than any before arrives.
struct RaylghWork {
  numerics::DCVector band;        // D(r, r+d) at r + d*n, d = 0..3; after factorisation pivots, multipliers
  numerics::DCVector xVec, yVec;  // current iterate q = [x; y]
  numerics::DCVector uVec, vVec;  // C x and A y of the current iterate
  numerics::DCVector startX;      // start vectors of the next pass, swept free of the modes found
  numerics::DCVector startY;
  numerics::DCVector sumPhiOverK;  // sum over the modes found of phi_m / k_m
  numerics::DCVector sumPhi;       // sum over the modes found of phi_m
  numerics::IVector rowEnd;        // last band position that row i reaches (rows 1..n-1)
  int capacity = 0;                // largest n the vectors hold
  int restarts = 0;                // passes of the last solve repeated from a fresh start

  /// Makes room for systems of order n (allocates only when n exceeds the capacity).
  void Reserve(int n);
};

/// Limits of the iteration (explained in band_eigen.cpp).
inline constexpr int kRaylghMaxIterations = 100;
inline constexpr int kRaylghDampingFrom = 16;
inline constexpr double kRaylghNearTolerance = 1e-5;
inline constexpr double kRaylghConvergedTolerance = 1e-10;
inline constexpr double kRaylghRootKindTolerance = 1e-10;
inline constexpr double kRaylghOrthogonalityTolerance = 1e-5;
inline constexpr int kRaylghMaxRestarts = 1;

/// Solves (k^2 A + k B + C) phi = 0 for n = nDof roots, one pass per root, by shift-invert
/// inverse iteration with a Rayleigh-quotient shift on the symmetric linearisation
/// E q = k F q, E = diag(-C, A), F = [[B, A], [A, 0]], q = [phi; k phi].
/// Inputs: the upper bands Adiag[i] = A(i,i), Aoff2[i] = A(i,i+2), Boff1[i] = B(i,i+1),
/// Boff3[i] = B(i,i+3), Cdiag[i] = C(i,i), Coff2[i] = C(i,i+2), i = 1..n (entries reaching past
/// column n are ignored), n even and at least 2.
/// Outputs: wavenumbers[1..n] in the order found; modeShapes[1..n*n], mode m at
/// (m-1)*n + 1 .. m*n. Every returned pair satisfies (k^2 A - k B + C) phi = 0 (the vertical
/// entries carry the sign of the root -k of the problem as given), Im k <= 0, a root found
/// real has an imaginary part of exactly 0, and phi^T (2k A - B) phi = 2k (plain transposes).
/// status: 1 when every pass converged and stayed orthogonal to the earlier modes and their
/// mirrors (a pass that converged onto a root found before, or onto its mirror -k, is repeated
/// once from a fresh start, counted in work.restarts); 0 when a pass needed more than
/// kRaylghMaxIterations steps or lost orthogonality (roots and modes are still stored), and 0
/// when the input holds a non-finite value, n is odd or below 2, or the iteration runs into
/// non-numbers (then the outputs of the unfinished passes are NaN).
/// Returns 0. Allocates only when `work` must grow.
int FS_Raylgh(const numerics::DComplex* Adiag, const numerics::DComplex* Aoff2,
              const numerics::DComplex* Boff1, const numerics::DComplex* Boff3,
              const numerics::DComplex* Cdiag, const numerics::DComplex* Coff2,
              numerics::DComplex* wavenumbers, numerics::DComplex* modeShapes, RaylghWork& work, int nDof,
              int& status);

}  // namespace zv::model
