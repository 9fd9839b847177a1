#pragma once
// Thin-layer matrices of Rayleigh waves in a horizontally layered profile: stiffness matrices
// A, B, G of the k^2, k^1 and k^0 terms and the mass matrix M, so that the modes satisfy
// (k^2 A + k B + G - w^2 M) phi = 0. Displacements vary linearly across each thin sublayer;
// damping enters through complex moduli mu(1 + 2iD), lambda(1 + 2iD). SI units throughout
// (m, kg/m^3, Pa). Node j is the top of sublayer j (node 1 the surface), DOF 2j-1 horizontal,
// DOF 2j vertical; all arrays 1-based. Only the upper bands of the symmetric matrices are held.

#include "numerics/complex.h"

namespace zv::model {

/// Lame's constant lambda = 2 mu nu / (1 - 2 nu) of a sublayer with shear modulus mu (Pa) and
/// Poisson's ratio nu; not finite for nu = 0.5, negative beyond (FS_Boupro rejects both).
inline double LameLambda(double mu, double nu) {
  return mu * 2.0 * nu / (1.0 - 2.0 * nu);
}

/// Assembles the band matrices from the sublayer table h (thickness, m), mu (shear modulus),
/// lambdaL (Lame's constant), D (damping ratio) and rho (density), entries 1..NLA.
/// With hsFlag non-zero, entries 1..NLA-1 are thin sublayers and entry NLA the half-space
/// (no matrices here; FS_Wave adds its boundary terms to node NLA); with hsFlag 0 all NLA
/// entries are sublayers on a rigid base, whose displacements are left out.
/// Outputs, per DOF i = 1..nDof (nDof = 2 NLA): Adiag, Aoff2 = A(i,i), A(i,i+2); Boff1,
/// Boff3 = B(i,i+1), B(i,i+3) (B has no diagonal); Gdiag, Goff2 = G(i,i), G(i,i+2); per node
/// j = 1..NLA: Mdiag, Moff = M(i,i), M(i,i+2) for both DOFs i of node j (real). Bands reaching
/// past DOF nDof are 0. With a half-space, Boff1[nDof-1] holds +b1 = (mu - lambda)(1 + 2iD)/2 of
/// the deepest sublayer (its own -b1 there is left to FS_Wave, which replaces the entry).
/// Returns 0; -1 (arrays untouched) when nDof != 2 NLA, there is no sublayer, or a sublayer
/// has a thickness, modulus or density that is not positive and finite, lambda + 2 mu <= 0
/// (Poisson's ratio 0.5 or more) or a non-finite damping.
int FS_Boupro(double* Mdiag, double* Moff, numerics::DComplex* Gdiag, numerics::DComplex* Goff2,
              numerics::DComplex* Boff1, numerics::DComplex* Boff3, numerics::DComplex* Adiag,
              numerics::DComplex* Aoff2, const double* h, const double* mu, const double* lambdaL,
              const double* D, const double* rho, int NLA, int nDof, int hsFlag);

}  // namespace zv::model
