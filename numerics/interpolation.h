#pragma once
// Polynomial interpolation with an error estimate (Neville's scheme). Arrays are 1-based plain
// pointers: xa[1..n], ya[1..n].

namespace zv::numerics {

/// Value and error estimate of an interpolation.
struct PolintResult {
  double y = 0.0;   ///< value at x of the polynomial of degree n - 1 through the n points
  double dy = 0.0;  ///< the last correction of the scheme, an estimate of the error of y
};

/// Interpolates the n points (xa[i], ya[i]) at x. At a tabulated abscissa the result is that
/// ordinate exactly. Two equal abscissae are reported through nrerror and the scheme goes on
/// (the result may then be meaningless). n < 1 gives y = dy = 0.
PolintResult FS_polint(const double* xa, const double* ya, int n, double x);

}  // namespace zv::numerics
