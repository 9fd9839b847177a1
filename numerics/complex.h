#pragma once
// Double-precision complex arithmetic of the modeling engine, in two families over one record:
//  - the pointer family (Z*, D*): operands and result through pointers, used by the 2-D kernels;
//  - the value family (C*, Complex, Conjg, RCmul): operands and result by value, used by the
//    thin-layer, modal and Green's-function kernels.
// Everything is inline: these sit in the innermost loops of the dispersion kernels.
// Only Zdiv reports a failure (a zero divisor throws NumericalFailure); every other operation
// returns non-finite parts for exceptional operands.

#include <cmath>

#include "numerics/numeric_error.h"
#include "platform/analysis/complex.h"

namespace zv::numerics {

// The record and the value family are the analysis layer's.
using zv::dsp::Cabs;
using zv::dsp::Cadd;
using zv::dsp::Cangle;
using zv::dsp::Cdiv;
using zv::dsp::Cimag;
using zv::dsp::Cmul;
using zv::dsp::Complex;
using zv::dsp::Conjg;
using zv::dsp::Creal;
using zv::dsp::Csub;
using zv::dsp::DComplex;
using zv::dsp::RCmul;

// ---- pointer family -----------------------------------------------------------------------

/// sqrt(a*a + b*b) without scaling.
inline double Dabs(double a, double b) {
  return std::sqrt(a * a + b * b);
}
inline double Zabs(const DComplex* z) {
  return Dabs(z->re, z->im);
}
inline double Dreal(const DComplex* z) {
  return z->re;
}
inline double Dimag(const DComplex* z) {
  return z->im;
}
inline void Zcnjg(DComplex* r, const DComplex* z) {
  *r = {z->re, -z->im};
}

/// Principal square root (real part not negative; 0 for 0). A zero imaginary part of either
/// sign counts as not negative, so sqrt(-4 - 0i) = 0 + 2i.
inline void Zsqrt(DComplex* r, const DComplex* z) {
  const double mag = Dabs(z->re, z->im);
  if (mag == 0.0) {
    *r = {0.0, 0.0};
    return;
  }
  if (z->re > 0.0) {
    const double re = std::sqrt((mag + z->re) * 0.5);
    *r = {re, z->im / re / 2.0};
    return;
  }
  double im = std::sqrt((mag - z->re) * 0.5);
  if (z->im < 0.0) im = -im;
  *r = {z->im / im / 2.0, im};
}

inline DComplex Csqrt(DComplex z) {
  DComplex r;
  Zsqrt(&r, &z);
  return r;
}

/// e^z = e^re (cos im, sin im).
inline void Zexp(DComplex* r, const DComplex* z) {
  const double e = std::exp(z->re);
  *r = {e * std::cos(z->im), e * std::sin(z->im)};
}

/// Reports a zero complex divisor: prints the message on standard error and throws
/// NumericalFailure, which stops the computation in progress.
[[noreturn]] void ComplexDivisionByZero();

/// c = a / b by Smith's scaling; the tie |b.re| = |b.im| divides through b.im. Both parts of b
/// zero: ComplexDivisionByZero().
inline void Zdiv(DComplex* c, const DComplex* a, const DComplex* b) {
  const double abr = std::fabs(b->re);
  const double abi = std::fabs(b->im);
  if (abr <= abi) {
    if (abi == 0.0) ComplexDivisionByZero();
    const double ratio = b->re / b->im;
    const double den = b->im * (1.0 + ratio * ratio);
    *c = {(a->re * ratio + a->im) / den, (a->im * ratio - a->re) / den};
    return;
  }
  const double ratio = b->im / b->re;
  const double den = b->re * (1.0 + ratio * ratio);
  *c = {(a->re + a->im * ratio) / den, (a->im - a->re * ratio) / den};
}

/// p = a^n for an integer n by square-and-multiply; n = 0 gives 1 for every a (0 included),
/// n < 0 raises 1/a (Zdiv) to |n|.
void powZI(DComplex* p, const DComplex* a, const int* n);

}  // namespace zv::numerics
