#pragma once
// Double-precision complex numbers of the analysis layer: one plain record and its by-value
// operations. No operation reports a failure: exceptional operands (a zero divisor, say) give
// non-finite parts. Everything is inline: these sit in the innermost loops of the spectral code
// and of the dispersion kernels above it.

#include <cmath>

namespace zv::dsp {

/// A complex number: real part first, then imaginary part (16 bytes, no padding).
struct DComplex {
  double re;
  double im;
};
static_assert(sizeof(DComplex) == 2 * sizeof(double));

inline DComplex Complex(double re, double im) {
  return DComplex{re, im};
}
inline double Creal(DComplex z) {
  return z.re;
}
inline double Cimag(DComplex z) {
  return z.im;
}
inline DComplex Cadd(DComplex a, DComplex b) {
  return {a.re + b.re, a.im + b.im};
}
inline DComplex Csub(DComplex a, DComplex b) {
  return {a.re - b.re, a.im - b.im};
}
inline DComplex Cmul(DComplex a, DComplex b) {
  return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}
inline DComplex RCmul(double x, DComplex a) {
  return {x * a.re, x * a.im};
}
inline DComplex Conjg(DComplex z) {
  return {z.re, -z.im};
}

/// a / b by Smith's scaled division. No zero test: b = 0 yields non-finite parts. At the tie
/// |b.re| = |b.im| the division goes through b.re.
inline DComplex Cdiv(DComplex a, DComplex b) {
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re;
    const double den = b.re + r * b.im;
    return {(a.re + r * a.im) / den, (a.im - r * a.re) / den};
  }
  const double r = b.re / b.im;
  const double den = b.im + r * b.re;
  return {(a.re * r + a.im) / den, (a.im * r - a.re) / den};
}

/// Modulus, scaled so that no intermediate square overflows.
inline double Cabs(DComplex z) {
  const double x = std::fabs(z.re);
  const double y = std::fabs(z.im);
  if (x == 0.0) return y;
  if (y == 0.0) return x;
  if (x > y) {
    const double t = y / x;
    return x * std::sqrt(1.0 + t * t);
  }
  const double t = x / y;
  return y * std::sqrt(1.0 + t * t);
}

/// Argument in radians, atan2(im, re).
inline double Cangle(DComplex z) {
  return std::atan2(z.im, z.re);
}

}  // namespace zv::dsp
