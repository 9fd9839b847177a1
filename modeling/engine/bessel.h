#pragma once
// Cylinder functions of orders 0 and 1 for a complex argument z = x + iy (principal branches):
// Bessel J0, J1 and Hankel H0, H1 of the first kind (J + iY) or the second kind (J - iY).
// Ascending power series for |z| <= 10, Hankel's large-argument expansion for |z| > 10.
// Pure functions of their arguments: safe to call from several threads at once.

#include "numerics/complex.h"

namespace zv::model {

/// Modulus at and below which both functions sum the ascending series.
inline constexpr double kBesselSeriesLimit = 10.0;

/// J0 = J0(z), J1 = J1(z), R = J0(z)/J1(z). Returns 0; a non-finite argument gives not-a-number
/// in all three results and returns -1. At z = 0, J0 = 1, J1 = 0 and R is not finite.
int Bessel(numerics::DComplex z, numerics::DComplex& J0, numerics::DComplex& J1, numerics::DComplex& R);

/// H0 = H0^(kind)(z), H1 = H1^(kind)(z), R = H0/H1 for kind 1 (first kind) or any other kind
/// (second kind; H^(2)(z) is the outgoing wave for the time factor e^(i w t)). Returns 0; a
/// non-finite argument or z = 0 (logarithmic singularity) gives not-a-number in all three
/// results and returns -1. On the cut (negative real axis) the sign of a zero imaginary part
/// selects the side, as the principal argument atan2(y, x) does.
int Hankel(numerics::DComplex z, numerics::DComplex& H0, numerics::DComplex& H1, numerics::DComplex& R,
           int kind);

}  // namespace zv::model
