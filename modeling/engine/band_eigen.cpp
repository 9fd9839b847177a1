#include "modeling/engine/band_eigen.h"

#include <cmath>
#include <limits>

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
//    earlier ones (normalised to 2) above this means the pass found a root again.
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
  rowEnd = ivector(1, n);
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
  DComplex z{s0 / n, 0.0};
  DComplex dz{0.0, 0.0};
  DComplex s{1.0, 0.0};
  DComplex normQ{0.0, 0.0};
  int conjState = 0;

  for (int pass = 1; pass <= n; ++pass) {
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
    s = {1.0, 0.0};

    bool converged = false;
    bool nearFlag = false;
    for (int it = 1; it <= kRaylghMaxIterations; ++it) {
      const DComplex z2 = Cmul(z, z);
      for (int i = 1; i <= n; ++i) {
        band[i] = AddMul(Cdiag[i], z2, Adiag[i]);
        band[i + n] = Cmul(z, Boff1[i]);
        band[i + 2 * n] = AddMul(Coff2[i], z2, Aoff2[i]);
        band[i + 3 * n] = Cmul(z, Boff3[i]);
        y[i] = Cmul(SubMul(u[i], z, v[i]), s);
      }
      FactorAndForward(band, y, rowEnd, n);
      if (Cabs(band[n]) == 0.0) {
        // z is a root to the last bit: take back half of the last correction.
        dz = RCmul(0.5, dz);
        z = Csub(z, dz);
        continue;
      }
      BackSubstitute(band, y, rowEnd, n);

      DComplex a{0.0, 0.0};
      for (int i = 1; i <= n; ++i) {
        x[i] = Cdiv(SubMul(y[i], s, x[i]), z);
        a = Cadd(a, SubMul(Cmul(v[i], y[i]), u[i], x[i]));
        u[i] = Cmul(Cdiag[i], x[i]);
        v[i] = Cmul(Adiag[i], y[i]);
      }
      a = Cmul(a, s);
      AddOffset2(u, v, x, y, Coff2, Aoff2, n);

      normQ = {0.0, 0.0};
      for (int i = 1; i <= n; ++i) normQ = Cadd(normQ, SubMul(Cmul(v[i], y[i]), u[i], x[i]));
      dz = Cdiv(a, normQ);
      if (it >= kRaylghDampingFrom) dz = RCmul(0.5, dz);
      z = Cadd(z, dz);
      s = Csqrt(Cdiv(Complex(2.0, 0.0), normQ));
      if (!Finite(z) || !Finite(s)) {
        // A zero pivot, shift or norm: the iterate is lost, and with it every later pass.
        status = 0;
        FailRemaining(wavenumbers, modeShapes, pass, n);
        return 0;
      }

      const DComplex delta = Cdiv(dz, z);
      const double change = Norm1(delta);
      if (nearFlag && change < kRaylghConvergedTolerance) {
        converged = true;
        break;
      }
      if (change < kRaylghNearTolerance) nearFlag = true;
    }
    if (!converged) status = 0;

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

    // E-product of the new normalised mode with all earlier ones.
    DComplex o{0.0, 0.0};
    for (int i = 1; i <= n; ++i) o = Cadd(o, SubMul(Cmul(sumPhi[i], v[i]), sumPhiOverK[i], u[i]));
    o = Cmul(o, s);
    if (!(Norm1(o) < kRaylghOrthogonalityTolerance)) status = 0;  // NaN fails as well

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
