#pragma once
// Rayleigh modes of a thin-layer profile at one angular frequency: the quadratic eigenproblem
// (k^2 A + k B + C) phi = 0 with C = G - w^2 M, plus the boundary terms of an underlying elastic
// half-space at the deepest node, solved by FS_Raylgh. SI units (rad/s, 1/m, Pa, kg/m^3, m/s);
// arrays 1-based, DOF 2j-1 horizontal and 2j vertical displacement of node j.

#include "modeling/engine/band_eigen.h"
#include "numerics/complex.h"
#include "numerics/range.h"

namespace zv::model {

/// Work space of FS_Wave: the dynamic matrix C and the solver's vectors; grown on demand and
/// reused from solve to solve.
struct ModalWork {
  numerics::DCVector Cdiag;  // C(i, i), i = 1..n
  numerics::DCVector Coff2;  // C(i, i+2)
  RaylghWork solver;
  int capacity = 0;

  /// Makes room for systems of order n (allocates only when n exceeds the capacity).
  void Reserve(int n);
};

/// Complex moduli and velocities of the half-space below the mesh from its shear modulus mu,
/// density rho, Lame constant lambdaL and damping ratio D: muHalf = mu (1 + 2iD),
/// vsHalf = sqrt(muHalf / rho), vpHalf = sqrt((lambdaL (1 + 2iD) + 2 muHalf) / rho) (principal
/// roots). Returns 0; -1 (outputs untouched) when mu or rho is not positive and finite,
/// lambdaL + 2 mu <= 0 (Poisson's ratio 0.5 or more) or a value is not finite.
int HalfSpaceConstants(double mu, double rho, double lambdaL, double D, numerics::DComplex& muHalf,
                       numerics::DComplex& vsHalf, numerics::DComplex& vpHalf);

/// Builds C = G - omega2 M (both DOFs of node j use Mdiag[j] and Moff[j]), adds the half-space
/// terms when hsFlag is non-zero (with w = sqrt(omega2), mu = muHalf, b = vsHalf, a = vpHalf, at
/// the deepest node's DOFs n-1 and n:
///   C(n-1,n-1) += i w rho b,  C(n,n) += i w rho a,
///   A(n-1,n-1) -= i mu b (2a/b - 1)/(2w),  A(n,n) += i mu b (a^3/b^3 - 2a^2/b^2)/(2w),
///   B(n-1,n) = mu (2 - a/b) - B(n-1,n) as left by FS_Boupro),
/// and solves (k^2 A + k B + C) phi = 0 with FS_Raylgh. Adiag and Boff1 change in place.
/// Outputs as FS_Raylgh states them: wavenumbers[1..n] (Im k <= 0), modeShapes[1..n*n] (mode m
/// at (m-1)n + d), status 1 on success, 0 on failure; status is also 0 (and nothing else is
/// touched) when omega2 is not positive and finite, nDof is odd or below 2, or the half-space
/// constants are not finite or zero. Returns 0.
int FS_Wave(numerics::DComplex* wavenumbers, numerics::DComplex* modeShapes, const double* Mdiag,
            const double* Moff, const numerics::DComplex* Gdiag, const numerics::DComplex* Goff2,
            numerics::DComplex* Boff1, const numerics::DComplex* Boff3, numerics::DComplex* Adiag,
            const numerics::DComplex* Aoff2, double omega2, int nDof, int hsFlag, numerics::DComplex muHalf,
            numerics::DComplex vsHalf, numerics::DComplex vpHalf, int& status, ModalWork& work);

}  // namespace zv::model
