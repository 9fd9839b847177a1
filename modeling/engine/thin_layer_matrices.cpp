#include "modeling/engine/thin_layer_matrices.h"

#include <cmath>

using zv::numerics::DComplex;

// Thin-layer method: Lysmer, "Lumped mass method for Rayleigh waves", BSSA 60(1), 1970 (linear
// expansion of the displacements across each sublayer, here with the consistent mass matrix);
// Kausel and Roesset, "Stiffness matrices for layered soils", BSSA 71(6), 1981. Element
// matrices of one sublayer of thickness h in the DOF order (x, z, x', z') of its top and bottom
// nodes, with P = (lambda + 2 mu)(1 + 2iD), S = mu (1 + 2iD):
//   A = h/6 [2P 0 P 0; 0 2S 0 S; P 0 2P 0; 0 S 0 2S],  G = 1/h [S 0 -S 0; 0 P 0 -P; ...],
//   M = rho h/6 [2 0 1 0; ...] (consistent mass), and B couples x with z: B(x,z) = b1,
//   B(z,x') = -b2, B(x',z') = -b1, B(x,z') = b2, b1 = (mu - lambda)(1 + 2iD)/2,
//   b2 = (mu + lambda)(1 + 2iD)/2.

namespace zv::model {
namespace {

bool PositiveFinite(double v) {
  return std::isfinite(v) && v > 0.0;
}

}  // namespace

int FS_Boupro(double* Mdiag, double* Moff, DComplex* Gdiag, DComplex* Goff2, DComplex* Boff1, DComplex* Boff3,
              DComplex* Adiag, DComplex* Aoff2, const double* h, const double* mu, const double* lambdaL,
              const double* D, const double* rho, int NLA, int nDof, int hsFlag) {
  const int nThin = hsFlag ? NLA - 1 : NLA;
  if (NLA < 1 || nDof != 2 * NLA || nThin < 1) return -1;
  for (int j = 1; j <= nThin; ++j) {
    if (!PositiveFinite(h[j]) || !PositiveFinite(mu[j]) || !PositiveFinite(rho[j]) || !std::isfinite(D[j]) ||
        !std::isfinite(lambdaL[j]) || !(lambdaL[j] + 2.0 * mu[j] > 0.0)) {
      return -1;
    }
  }

  for (int j = 1; j <= NLA; ++j) Mdiag[j] = Moff[j] = 0.0;
  const DComplex zero{0.0, 0.0};
  for (int i = 1; i <= nDof; ++i) {
    Adiag[i] = Aoff2[i] = Boff1[i] = Boff3[i] = Gdiag[i] = Goff2[i] = zero;
  }

  for (int j = 1; j <= nThin; ++j) {
    const int x = 2 * j - 1;
    const int z = 2 * j;
    const int xb = 2 * j + 1;
    const int zb = 2 * j + 2;
    const bool bottomFree = zb <= nDof;  // false only under the rigid base
    const DComplex c{1.0, 2.0 * D[j]};
    const DComplex P = RCmul(lambdaL[j] + 2.0 * mu[j], c);
    const DComplex S = RCmul(mu[j], c);

    const DComplex aP = RCmul(h[j] / 3.0, P);
    const DComplex aS = RCmul(h[j] / 3.0, S);
    Adiag[x] = Cadd(Adiag[x], aP);
    Adiag[z] = Cadd(Adiag[z], aS);
    Aoff2[x] = RCmul(0.5, aP);
    Aoff2[z] = RCmul(0.5, aS);

    const DComplex gS = RCmul(1.0 / h[j], S);
    const DComplex gP = RCmul(1.0 / h[j], P);
    Gdiag[x] = Cadd(Gdiag[x], gS);
    Gdiag[z] = Cadd(Gdiag[z], gP);
    Goff2[x] = RCmul(-1.0, gS);
    Goff2[z] = RCmul(-1.0, gP);

    const double m = rho[j] * h[j] / 3.0;
    Mdiag[j] += m;
    Moff[j] = 0.5 * m;

    const DComplex b1 = RCmul(0.5 * (mu[j] - lambdaL[j]), c);
    const DComplex b2 = RCmul(0.5 * (mu[j] + lambdaL[j]), c);
    Boff1[x] = Csub(b1, Boff1[x]);  // this sublayer's b1 minus the one above (stored as +b1)
    Boff1[z] = RCmul(-1.0, b2);
    Boff3[x] = b2;
    Boff3[z] = zero;

    if (bottomFree) {
      // Bottom entries are assigned; the next sublayer adds its top entries to them.
      Adiag[xb] = aP;
      Adiag[zb] = aS;
      Gdiag[xb] = gS;
      Gdiag[zb] = gP;
      Mdiag[j + 1] = m;
      Boff1[xb] = b1;
    }
  }

  Moff[NLA] = 0.0;
  Aoff2[nDof - 1] = Aoff2[nDof] = zero;
  Goff2[nDof - 1] = Goff2[nDof] = zero;
  Boff1[nDof] = zero;
  if (nDof >= 3) Boff3[nDof - 2] = zero;
  Boff3[nDof - 1] = Boff3[nDof] = zero;
  return 0;
}

}  // namespace zv::model
