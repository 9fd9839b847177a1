#include "modeling/engine/band_eigen.h"

#include <cmath>
#include <limits>

using zv::numerics::Complex;
using zv::numerics::DComplex;
using zv::numerics::dcvector;
using zv::numerics::RCmul;

// Method. The quadratic problem (k^2 A + k B + C) x = 0 is linearised symmetrically as
// E q = k F q with E = diag(-C, A), F = [[B, A], [A, 0]], q = [x; k x] (Tisseur and Meerbergen,
// "The quadratic eigenvalue problem", SIAM Review 43(2), 2001, section 3.4). Each pass finds one
// eigenpair by inverse iteration with a moving shift z: q' = s (E - zF)^-1 F q, evaluated
// through the order-n band matrix D(z) = z^2 A + z B + C only (D(z) y' = s (C x - z A y),
// x' = (y' - s x)/z), and the shift moves by the Rayleigh-quotient (Newton) correction
// dz = s q'^T E q / q'^T E q', which is exact when q is an eigenvector. The pencil is complex
// symmetric, so eigenvectors of distinct roots are E-orthogonal under the plain transpose; a
// found mode and its mirror (the root -k, whose vector has the vertical entries negated) are
// swept out of the start vectors of the next pass. This is the modal step of the thin-layer
// method (Lysmer, "Lumped mass method for Rayleigh waves", BSSA 60(1), 1970; Kausel and
// Roesset, "Stiffness matrices for layered soils", BSSA 71(6), 1981).
//
// Constants:
//  - kRaylghMaxIterations (100): steps per pass; a pass that has not converged by then stores
//    its last estimate and marks the solve as failed. Converging passes need about 5 to 15.
//  - kRaylghDampingFrom (16): from this step on every correction is halved, which turns a
//    shift that cycles between two roots into one that settles on either.
//  - kRaylghNearTolerance (1e-5), kRaylghConvergedTolerance (1e-10): a pass converges when a
//    relative correction |Re dz/z| + |Im dz/z| below 1e-10 follows one below 1e-5, i.e. after
//    the quadratic convergence has set in, not on one lucky step.
//  - kRaylghRootKindTolerance (1e-10): a root whose imaginary (real) part is below this share
//    of |Re| + |Im| is stored as exactly real (imaginary).
//  - kRaylghOrthogonalityTolerance (1e-5): the E-product of a new normalised mode with the
//    earlier ones or with their mirrors (all normalised to 2) above this means the pass found
//    a root again. Eigenvectors of distinct roots are E-orthogonal, so only rounding remains
//    otherwise (below 1e-9 in the sweeps).
//  - kRaylghMaxRestarts (1): a pass that converged onto a root found before, or onto the
//    mirror -k of one, is repeated once from a fresh start. This happens when a pass starts
//    right at such a root, above all the conjugate start in an undamped system: its matrices
//    are real apart from the half-space terms, so most roots come in near-exact fours k,
//    conj(k), -k, -conj(k), and conj(k) or -conj(k) may have been found earlier (by a pass
//    that set out from another root's conjugate). The rounding-level remainder of that root's
//    mode in the swept start vectors is then amplified by 1/|z - k| at every step and wins
//    within a few. A fresh start lies well away from it; one repeat sufficed in every
//    undamped and damped profile we swept.
//  - The first shift, s0 / (2n) (1 + 2i) with s0 = sqrt(mean |Re C(i,i)/A(i,i)|), lies below
//    the typical root modulus s0 so the first pass finds a small root; each fresh pass starts at
//    half the modulus of the previous root times (1 + 2i) (modulus 1.12 |z|, 63 degrees off the
//    real axis), so the roots come roughly in increasing modulus, and a complex root is followed
//    by a pass that starts at its conjugate.

namespace zv::model {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline bool Finite(DComplex z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}
inline double Norm1(DComplex z) {
  return std::fabs(z.re) + std::fabs(z.im);
}
// An E-product of normalised modes small enough for orthogonality (false for NaN).
inline bool IsSmall(DComplex product) {
  return Norm1(product) < kRaylghOrthogonalityTolerance;
}
inline DComplex Neg(DComplex z) {
  return {-z.re, -z.im};
}
// a - b*c
inline DComplex SubMul(DComplex a, DComplex b, DComplex c) {
  return {a.re - (b.re * c.re - b.im * c.im), a.im - (b.im * c.re + b.re * c.im)};
}
// a + b*c
inline DComplex AddMul(DComplex a, DComplex b, DComplex c) {
  return {a.re + (b.re * c.re - b.im * c.im), a.im + (b.im * c.re + b.re * c.im)};
}

bool InputFinite(const DComplex* a, int n) {
  for (int i = 1; i <= n; ++i) {
    if (!Finite(a[i])) return false;
  }
  return true;
}

// Entries 2 apart: u_(i-2) += c2[i-2] x_i, u_i += c2[i-2] x_(i-2) (and the same for v with A).
void AddOffset2(DComplex* u, DComplex* v, const DComplex* x, const DComplex* y, const DComplex* Coff2,
                const DComplex* Aoff2, int n) {
  for (int i = 3; i <= n; ++i) {
    u[i - 2] = AddMul(u[i - 2], Coff2[i - 2], x[i]);
    u[i] = AddMul(u[i], Coff2[i - 2], x[i - 2]);
    v[i - 2] = AddMul(v[i - 2], Aoff2[i - 2], y[i]);
    v[i] = AddMul(v[i], Aoff2[i - 2], y[i - 2]);
  }
}

// Symmetric band LDL^T of D(z) without pivoting, applied to y on the way (forward substitution
// and the division by the pivots). rowEnd bounds the profile: odd rows reach 3 columns right,
// even rows 2, so the elimination creates no fill-in outside it.
void FactorAndForward(DComplex* band, DComplex* y, const int* rowEnd, int n) {
  for (int i = 1; i < n; ++i) {
    const DComplex pivot = band[i];
    const int end = rowEnd[i];
    for (int P = i + n, r = i + 1; P <= end; P += n, ++r) {
      const DComplex e = Cdiv(band[P], pivot);
      for (int Q = P; Q <= end; Q += n) band[r + (Q - P)] = SubMul(band[r + (Q - P)], e, band[Q]);
      band[P] = e;
      y[r] = SubMul(y[r], e, y[i]);
    }
    y[i] = Cdiv(y[i], pivot);
  }
}

void BackSubstitute(const DComplex* band, DComplex* y, const int* rowEnd, int n) {
  y[n] = Cdiv(y[n], band[n]);
  for (int i = n - 1; i >= 1; --i) {
    DComplex yi = y[i];
    for (int d = 1, P = i + n; P <= rowEnd[i]; ++d, P += n) yi = SubMul(yi, band[P], y[i + d]);
    y[i] = yi;
  }
}

// The six upper bands of A, B and C as passed in.
struct Bands {
  const DComplex* Adiag;
  const DComplex* Aoff2;
  const DComplex* Boff1;
  const DComplex* Boff3;
  const DComplex* Cdiag;
  const DComplex* Coff2;
};

// Vectors of one pass (1-based, order n): band of D(z), iterate q = [x; y], u = C x, v = A y.
struct PassVectors {
  DComplex* band;
  DComplex* x;
  DComplex* y;
  DComplex* u;
  DComplex* v;
  const int* rowEnd;
};

// Iteration state that outlives a pass: shift z, last correction dz, scale s, E-norm of q.
struct Shift {
  DComplex z;
  DComplex dz;
  DComplex s;
  DComplex normQ;
};

enum class PassEnd { kConverged, kNotConverged, kLost };

// Inverse iteration with a Rayleigh-quotient shift from the start vectors in (x, y), whose u and
// v the caller has formed, and the shift in st.z. On return (x, y) is the last iterate q' (its
// u, v formed), st.z the root estimate and st.s the scale that makes s q' E-normalised to 2.
// kLost: the iterate turned into non-numbers (a zero pivot, shift or norm).
PassEnd IterateFromShift(const Bands& m, const PassVectors& w, int n, Shift& st) {
  DComplex* band = w.band;
  DComplex* x = w.x;
  DComplex* y = w.y;
  DComplex* u = w.u;
  DComplex* v = w.v;
  bool nearFlag = false;
  for (int it = 1; it <= kRaylghMaxIterations; ++it) {
    const DComplex z2 = Cmul(st.z, st.z);
    for (int i = 1; i <= n; ++i) {
      band[i] = AddMul(m.Cdiag[i], z2, m.Adiag[i]);
      band[i + n] = Cmul(st.z, m.Boff1[i]);
      band[i + 2 * n] = AddMul(m.Coff2[i], z2, m.Aoff2[i]);
      band[i + 3 * n] = Cmul(st.z, m.Boff3[i]);
      y[i] = Cmul(SubMul(u[i], st.z, v[i]), st.s);
    }
    FactorAndForward(band, y, w.rowEnd, n);
    if (Cabs(band[n]) == 0.0) {
      // z is a root to the last bit: take back half of the last correction.
      st.dz = RCmul(0.5, st.dz);
      st.z = Csub(st.z, st.dz);
      continue;
    }
    BackSubstitute(band, y, w.rowEnd, n);

    DComplex a{0.0, 0.0};
    for (int i = 1; i <= n; ++i) {
      x[i] = Cdiv(SubMul(y[i], st.s, x[i]), st.z);
      a = Cadd(a, SubMul(Cmul(v[i], y[i]), u[i], x[i]));
      u[i] = Cmul(m.Cdiag[i], x[i]);
      v[i] = Cmul(m.Adiag[i], y[i]);
    }
    a = Cmul(a, st.s);
    AddOffset2(u, v, x, y, m.Coff2, m.Aoff2, n);

    st.normQ = {0.0, 0.0};
    for (int i = 1; i <= n; ++i) st.normQ = Cadd(st.normQ, SubMul(Cmul(v[i], y[i]), u[i], x[i]));
    st.dz = Cdiv(a, st.normQ);
    if (it >= kRaylghDampingFrom) st.dz = RCmul(0.5, st.dz);
    st.z = Cadd(st.z, st.dz);
    st.s = numerics::Csqrt(Cdiv(Complex(2.0, 0.0), st.normQ));
    if (!Finite(st.z) || !Finite(st.s)) return PassEnd::kLost;

    const double change = Norm1(Cdiv(st.dz, st.z));
    if (nearFlag && change < kRaylghConvergedTolerance) return PassEnd::kConverged;
    if (change < kRaylghNearTolerance) nearFlag = true;
  }
  return PassEnd::kNotConverged;
}

void FailRemaining(DComplex* wavenumbers, DComplex* modeShapes, int fromPass, int n) {
  for (int m = fromPass; m <= n; ++m) {
    wavenumbers[m] = {kNaN, kNaN};
    for (int i = 1; i <= n; ++i) modeShapes[(m - 1) * n + i] = {kNaN, kNaN};
  }
}

}  // namespace

void RaylghWork::Reserve(int n) {
  if (n <= capacity) return;
  band = dcvector(1, 4 * n);
  xVec = dcvector(1, n);
  yVec = dcvector(1, n);
  uVec = dcvector(1, n);
  vVec = dcvector(1, n);
  startX = dcvector(1, n);
  startY = dcvector(1, n);
  sumPhiOverK = dcvector(1, n);
  sumPhi = dcvector(1, n);
  rowEnd = numerics::ivector(1, n);
  capacity = n;
}

int FS_Raylgh(const DComplex* Adiag, const DComplex* Aoff2, const DComplex* Boff1, const DComplex* Boff3,
              const DComplex* Cdiag, const DComplex* Coff2, DComplex* wavenumbers, DComplex* modeShapes,
              RaylghWork& work, int nDof, int& status) {
  const int n = nDof;
  status = 1;
  if (n < 2 || n % 2 != 0) {
    status = 0;
    return 0;
  }
  if (!InputFinite(Adiag, n) || !InputFinite(Aoff2, n) || !InputFinite(Boff1, n) || !InputFinite(Boff3, n) ||
      !InputFinite(Cdiag, n) || !InputFinite(Coff2, n)) {
    status = 0;
    FailRemaining(wavenumbers, modeShapes, 1, n);
    return 0;
  }
  work.Reserve(n);
  DComplex* band = work.band.base();
  DComplex* x = work.xVec.base();
  DComplex* y = work.yVec.base();
  DComplex* u = work.uVec.base();
  DComplex* v = work.vVec.base();
  DComplex* startX = work.startX.base();
  DComplex* startY = work.startY.base();
  DComplex* sumPhiOverK = work.sumPhiOverK.base();
  DComplex* sumPhi = work.sumPhi.base();
  int* rowEnd = work.rowEnd.base();

  // Band profile of D(z).
  for (int i = 1; i < n; ++i) rowEnd[i] = (i % 2 == 1) ? i + 3 * n : i + 2 * n;
  rowEnd[n - 1] = 2 * n - 1;

  // Scale of the roots and start vectors.
  double meanRatio = 0.0;
  for (int i = 1; i <= n; ++i) meanRatio += std::fabs(Cdiv(Cdiag[i], Adiag[i]).re);
  const double s0 = std::sqrt(meanRatio / n);
  for (int i = 1; i <= n; ++i) {
    startX[i] = {1.0, 0.0};
    startY[i] = {s0, 2.0 * s0};
    x[i] = startX[i];
    y[i] = startY[i];
    sumPhiOverK[i] = {0.0, 0.0};
    sumPhi[i] = {0.0, 0.0};
  }
  const Bands m{Adiag, Aoff2, Boff1, Boff3, Cdiag, Coff2};
  const PassVectors w{band, x, y, u, v, rowEnd};
  Shift st{{s0 / n, 0.0}, {0.0, 0.0}, {1.0, 0.0}, {0.0, 0.0}};
  DComplex& z = st.z;
  const DComplex& s = st.s;
  const DComplex& normQ = st.normQ;
  int conjState = 0;
  work.restarts = 0;

  for (int pass = 1; pass <= n; ++pass) {
    PassEnd end = PassEnd::kNotConverged;
    DComplex o{0.0, 0.0};
    DComplex oMirror{0.0, 0.0};
    for (int restart = 0;; ++restart) {
      // u = C x, v = A y of the start vectors.
      for (int i = 1; i <= n; ++i) {
        u[i] = Cmul(Cdiag[i], x[i]);
        v[i] = Cmul(Adiag[i], y[i]);
      }
      AddOffset2(u, v, x, y, Coff2, Aoff2, n);

      if (conjState == 1) {
        z = Conjg(z);
        conjState = 2;
      } else {
        conjState = 0;
        z = RCmul(0.5 * Cabs(z), Complex(1.0, 2.0));
      }
      st.s = {1.0, 0.0};

      end = IterateFromShift(m, w, n, st);
      if (end == PassEnd::kLost) {
        // The iterate is lost, and with it every later pass.
        status = 0;
        FailRemaining(wavenumbers, modeShapes, pass, n);
        return 0;
      }

      // E-products of the new normalised mode with all earlier ones (o) and with their mirrors
      // (oMirror; the mirror of [x_m; y_m], the mode of -k_m, is [P x_m; -P y_m], P negating the
      // vertical entries). Either is about +-2 when the pass found an earlier root or its mirror.
      o = {0.0, 0.0};
      oMirror = {0.0, 0.0};
      for (int i = 1; i <= n; ++i) {
        o = Cadd(o, SubMul(Cmul(sumPhi[i], v[i]), sumPhiOverK[i], u[i]));
        const DComplex term = AddMul(Cmul(sumPhiOverK[i], u[i]), sumPhi[i], v[i]);
        oMirror = (i % 2 == 1) ? Csub(oMirror, term) : Cadd(oMirror, term);
      }
      o = Cmul(o, s);
      oMirror = Cmul(oMirror, s);
      const bool newRoot = IsSmall(o) && IsSmall(oMirror);
      if (end != PassEnd::kConverged || newRoot || restart == kRaylghMaxRestarts) break;
      // The pass converged onto a root found before or its mirror (see kRaylghMaxRestarts):
      // repeat it from a fresh start with the same start vectors.
      ++work.restarts;
      for (int i = 1; i <= n; ++i) {
        x[i] = startX[i];
        y[i] = startY[i];
      }
    }
    if (end != PassEnd::kConverged) status = 0;

    // Store the root (rounded onto an axis when it lies on one) and the mode s y.
    int rootKind = 0;
    const double size = std::fabs(z.re) + std::fabs(z.im);
    DComplex root = z;
    if (std::fabs(z.im) / size < kRaylghRootKindTolerance) {
      rootKind = 1;
      root = {z.re, 0.0};
    }
    if (std::fabs(z.re) / size < kRaylghRootKindTolerance) {
      rootKind = 2;
      root = {0.0, z.im};
    }
    DComplex* phi = modeShapes + (pass - 1) * n;
    for (int i = 1; i <= n; ++i) phi[i] = Cmul(y[i], s);
    if (rootKind == 1) {
      // A real root: keep the sign whose surface x-part carries the root forward.
      const DComplex w = Cmul(Cadd(Cmul(x[1], x[1]), Cmul(x[2], x[2])), z);
      if (w.re <= 0.0) {
        root = Neg(root);
        for (int i = 2; i <= n; i += 2) phi[i] = Neg(phi[i]);
      }
    }
    wavenumbers[pass] = root;

    if (!IsSmall(o) || !IsSmall(oMirror)) status = 0;

    const DComplex rootInverse = Cdiv(Complex(1.0, 0.0), root);
    for (int i = 1; i <= n; ++i) {
      sumPhiOverK[i] = AddMul(sumPhiOverK[i], phi[i], rootInverse);
      sumPhi[i] = Cadd(sumPhi[i], phi[i]);
    }

    // Sweep the mode and its mirror out of the start vectors (E-projections).
    DComplex e{0.0, 0.0};
    DComplex f{0.0, 0.0};
    for (int i = 2; i <= n; i += 2) {
      e = Cadd(e, SubMul(Cmul(v[i], startY[i]), u[i - 1], startX[i - 1]));
      f = Cadd(f, SubMul(Cmul(v[i - 1], startY[i - 1]), u[i], startX[i]));
    }
    const DComplex twoOverNorm = Cdiv(Complex(2.0, 0.0), normQ);
    e = Cmul(e, twoOverNorm);
    f = Cmul(f, twoOverNorm);
    for (int i = 2; i <= n; i += 2) {
      startX[i - 1] = SubMul(startX[i - 1], e, x[i - 1]);
      startX[i] = SubMul(startX[i], f, x[i]);
      startY[i - 1] = SubMul(startY[i - 1], f, y[i - 1]);
      startY[i] = SubMul(startY[i], e, y[i]);
    }
    for (int i = 1; i <= n; ++i) {
      x[i] = startX[i];
      y[i] = startY[i];
    }
    if (rootKind == 0 && conjState == 0) conjState = 1;
  }

  // Sign convention of the result: Im k <= 0 for every root.
  for (int m = 1; m <= n; ++m) {
    if (wavenumbers[m].im > 0.0) {
      wavenumbers[m] = Neg(wavenumbers[m]);
    } else {
      DComplex* phi = modeShapes + (m - 1) * n;
      for (int i = 2; i <= n; i += 2) phi[i] = Neg(phi[i]);
    }
  }
  return 0;
}

}  // namespace zv::model
