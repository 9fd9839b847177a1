/*
 * Out-of-line parts of the complex arithmetic: the zero-divisor report that Zdiv calls, and
 * integer powers by square-and-multiply over the bits of |n|.
 */
#include "numerics/complex.h"

#include <cstdlib>

#include "numerics/run_error.h"
namespace zv::numerics {

void ComplexDivisionByZero() {
  WriteEngineOutput("complex division by zero\n");
  throw NumericalFailure("complex division by zero");
}

void powZI(DComplex* p, const DComplex* a, const int* n) {
  DComplex result{1.0, 0.0};
  if (*n == 0) {
    *p = result;
    return;
  }
  DComplex base = *a;
  // |n| as unsigned so that INT_MIN does not overflow.
  unsigned long exponent =
      *n < 0 ? 0UL - static_cast<unsigned long>(static_cast<long>(*n)) : static_cast<unsigned long>(*n);
  if (*n < 0) {
    const DComplex one{1.0, 0.0};
    Zdiv(&base, &one, a);
  }
  for (;;) {
    // For n = 5 (binary 101) the result takes base and base^4; the squaring after the last bit is
    // skipped by the break.
    if (exponent & 1UL) result = Cmul(result, base);
    exponent >>= 1;
    if (exponent == 0) break;
    base = {base.re * base.re - base.im * base.im, 2.0 * base.re * base.im};
  }
  *p = result;
}

}  // namespace zv::numerics
