#include "modeling/engine/modal_solution.h"

#include <cmath>

using zv::numerics::Complex;
using zv::numerics::Csqrt;
using zv::numerics::DComplex;
using zv::numerics::dcvector;
using zv::numerics::RCmul;

// The half-space below the deepest node is represented by boundary terms that expand its exact
// dynamic stiffness to second order in the wavenumber (a paraxial boundary): the k^0 terms are
// the viscous dashpots i w rho Vs and i w rho Vp of a transmitting boundary, the k^1 and k^2
// terms correct it for oblique incidence. Sources: Lysmer and Kuhlemeyer, "Finite dynamic model
// for infinite media", J. Eng. Mech. Div. ASCE 95(EM4), 1969 (dashpots); Kausel, "Physical
// interpretation and stability of paraxial boundary conditions", BSSA 82(2), 1992 (the paraxial
// expansion of the half-space stiffness in the thin-layer method).

namespace zv::model {
namespace {

inline bool Finite(DComplex z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}

}  // namespace

void ModalWork::Reserve(int n) {
  solver.Reserve(n);
  if (n <= capacity) return;
  Cdiag = dcvector(1, n);
  Coff2 = dcvector(1, n);
  capacity = n;
}

int HalfSpaceConstants(double mu, double rho, double lambdaL, double D, DComplex& muHalf, DComplex& vsHalf,
                       DComplex& vpHalf) {
  if (!std::isfinite(mu) || !std::isfinite(rho) || !std::isfinite(lambdaL) || !std::isfinite(D) ||
      !(mu > 0.0) || !(rho > 0.0) || !(lambdaL + 2.0 * mu > 0.0)) {
    return -1;
  }
  const DComplex c{1.0, 2.0 * D};
  muHalf = RCmul(mu, c);
  vsHalf = Csqrt(RCmul(1.0 / rho, muHalf));
  vpHalf = Csqrt(RCmul(1.0 / rho, Cadd(RCmul(lambdaL, c), RCmul(2.0, muHalf))));
  return 0;
}

int FS_Wave(DComplex* wavenumbers, DComplex* modeShapes, const double* Mdiag, const double* Moff,
            const DComplex* Gdiag, const DComplex* Goff2, DComplex* Boff1, const DComplex* Boff3,
            DComplex* Adiag, const DComplex* Aoff2, double omega2, int nDof, int hsFlag, DComplex muHalf,
            DComplex vsHalf, DComplex vpHalf, int& status, ModalWork& work) {
  const int n = nDof;
  status = 0;
  if (!std::isfinite(omega2) || !(omega2 > 0.0) || n < 2 || n % 2 != 0) return 0;
  if (hsFlag && (!Finite(muHalf) || !Finite(vsHalf) || !Finite(vpHalf) || Cabs(vsHalf) == 0.0)) return 0;

  work.Reserve(n);
  DComplex* Cdiag = work.Cdiag.base();
  DComplex* Coff2 = work.Coff2.base();
  const double omega = std::sqrt(omega2);
  for (int i = 1; i <= n; ++i) {
    const int j = (i + 1) / 2;
    Cdiag[i] = Csub(Gdiag[i], Complex(omega2 * Mdiag[j], 0.0));
    Coff2[i] = Csub(Goff2[i], Complex(omega2 * Moff[j], 0.0));
  }

  if (hsFlag) {
    const DComplex I{0.0, 1.0};
    const DComplex mu = muHalf;
    const DComplex beta = vsHalf;
    const DComplex alpha = vpHalf;
    const DComplex ab = Cdiv(alpha, beta);  // a/b
    const DComplex ab2 = Cmul(ab, ab);
    const DComplex ab3 = Cmul(ab2, ab);
    const DComplex iMu = Cmul(I, mu);
    const DComplex iMuBeta = Cmul(iMu, beta);
    Cdiag[n - 1] = Cadd(Cdiag[n - 1], RCmul(omega, Cdiv(iMu, beta)));
    Cdiag[n] = Cadd(Cdiag[n], RCmul(omega, Cdiv(Cmul(iMu, alpha), Cmul(beta, beta))));
    Adiag[n - 1] =
        Csub(Adiag[n - 1], Cmul(iMuBeta, RCmul(0.5 / omega, Csub(RCmul(2.0, ab), Complex(1.0, 0.0)))));
    Adiag[n] = Cadd(Adiag[n], RCmul(0.5 / omega, Cmul(iMuBeta, Csub(ab3, RCmul(2.0, ab2)))));
    Boff1[n - 1] = Csub(Cmul(mu, Csub(Complex(2.0, 0.0), ab)), Boff1[n - 1]);
  }

  FS_Raylgh(Adiag, Aoff2, Boff1, Boff3, Cdiag, Coff2, wavenumbers, modeShapes, work.solver, n, status);
  return 0;
}

}  // namespace zv::model
