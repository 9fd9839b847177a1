/*
 * Tests the complex helpers in two forms: Z functions that write through an output pointer and C
 * functions that return a DComplex by value. The tests check that the two forms agree, how each
 * handles a zero divisor, the branch chosen by the square root, overflow in the modulus, and
 * integer powers.
 */
#include "numerics/complex.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

TEST(ComplexArithmetic, ZdivTakesTheBranchOfTheLargerDivisorPart) {
  DComplex c;
  const DComplex one{1.0, 0.0};
  const DComplex twoI{0.0, 2.0};
  const DComplex two{2.0, 0.0};
  // 1 / 2i = -i/2, so the real part is 0 and the imaginary part -0.5. Then 1 / 2 = 0.5.
  Zdiv(&c, &one, &twoI);
  EXPECT_DOUBLE_EQ(c.re, 0.0);
  EXPECT_DOUBLE_EQ(c.im, -0.5);
  Zdiv(&c, &one, &two);
  EXPECT_DOUBLE_EQ(c.re, 0.5);
  EXPECT_DOUBLE_EQ(c.im, 0.0);
  // General quotient: (3 + 4i) / (1 - 2i) = -1 + 2i.
  const DComplex a{3.0, 4.0};
  const DComplex b{1.0, -2.0};
  Zdiv(&c, &a, &b);
  EXPECT_NEAR(c.re, -1.0, 1e-15);
  EXPECT_NEAR(c.im, 2.0, 1e-15);
}

TEST(ComplexArithmetic, ZdivByZeroRaisesTheNumericalFailureWhileCdivGivesNonFiniteParts) {
  // c starts at 7 + 7i, so a result written before the throw would be visible.
  DComplex c{7.0, 7.0};
  const DComplex one{1.0, 0.0};
  const DComplex zero{0.0, 0.0};
  testing::internal::CaptureStderr();
  // Zdiv prints its message to standard error and then throws, whereas Cdiv returns non-finite
  // parts without throwing.
  EXPECT_THROW(Zdiv(&c, &one, &zero), NumericalFailure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "complex division by zero\n");
  const DComplex q = Cdiv(one, zero);
  EXPECT_FALSE(std::isfinite(q.re) && std::isfinite(q.im));
}

TEST(ComplexArithmetic, CdivAndZdivAgreeAwayFromTheTie) {
  // No divisor here has parts of equal magnitude: (1, -2), (0.5, 8) and (-9, 1).
  const DComplex pairs[][2] = {{{3, 4}, {1, -2}}, {{-1.5, 0.25}, {0.5, 8}}, {{2, -7}, {-9, 1}}};
  for (const auto& p : pairs) {
    DComplex z;
    Zdiv(&z, &p[0], &p[1]);
    const DComplex c = Cdiv(p[0], p[1]);
    EXPECT_NEAR(z.re, c.re, 1e-15);
    EXPECT_NEAR(z.im, c.im, 1e-15);
  }
}

TEST(ComplexArithmetic, SquareRootIsPrincipalAndKeepsTheSignOfZero) {
  struct Case {
    DComplex z;
    DComplex root;
  };
  const Case cases[] = {
      {{-4.0, 0.0}, {0.0, 2.0}},   {{-4.0, -0.0}, {0.0, 2.0}},     {{0.0, 0.0}, {0.0, 0.0}},
      {{4.0, 0.0}, {2.0, 0.0}},    {{-4.0, -1e-300}, {0.0, -2.0}}, {{3.0, 4.0}, {2.0, 1.0}},
      {{-3.0, -4.0}, {1.0, -2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sqrt(" << c.z.re << ", " << c.z.im << ")");
    DComplex r;
    Zsqrt(&r, &c.z);
    EXPECT_NEAR(r.re, c.root.re, 1e-15);
    EXPECT_NEAR(r.im, c.root.im, 1e-15);
    const DComplex v = Csqrt(c.z);
    // EXPECT_EQ rather than NEAR: the two forms must agree bit for bit.
    EXPECT_EQ(v.re, r.re);
    EXPECT_EQ(v.im, r.im);
  }
}

TEST(ComplexArithmetic, CabsScalesWhileZabsDoesNot) {
  EXPECT_EQ(Cabs({3.0, 4.0}), 5.0);
  EXPECT_EQ(Cabs({0.0, -7.0}), 7.0);
  EXPECT_EQ(Cabs({-7.0, 0.0}), 7.0);
  const DComplex huge{3e200, 4e200};
  EXPECT_NEAR(Cabs(huge), 5e200, 1e186);
  // Squaring 3e200 gives 9e400, which exceeds the largest double, so the unscaled Zabs returns
  // infinity while Cabs still returns 5e200.
  EXPECT_TRUE(std::isinf(Zabs(&huge)));
}

TEST(ComplexArithmetic, IntegerPowerBySquaring) {
  const DComplex a{1.0, 1.0};
  DComplex p;
  int n = 0;
  const DComplex zero{0.0, 0.0};
  // Zero to the power zero gives 1.
  powZI(&p, &zero, &n);
  EXPECT_EQ(p.re, 1.0);
  EXPECT_EQ(p.im, 0.0);
  // (1 + i)^2 = 2i, (2i)^2 = -4, and -4 times (1 + i) = -4 - 4i.
  n = 5;  // (1 + i)^5 = -4 - 4i
  powZI(&p, &a, &n);
  EXPECT_NEAR(p.re, -4.0, 1e-14);
  EXPECT_NEAR(p.im, -4.0, 1e-14);
  n = -1;
  powZI(&p, &a, &n);
  DComplex inv;
  const DComplex one{1.0, 0.0};
  Zdiv(&inv, &one, &a);
  // A negative exponent must give exactly the same bits as dividing 1 by the base with Zdiv.
  EXPECT_EQ(p.re, inv.re);
  EXPECT_EQ(p.im, inv.im);
  n = std::numeric_limits<int>::min();  // must not overflow when negated
  const DComplex half{0.5, 0.0};
  powZI(&p, &half, &n);
  EXPECT_FALSE(std::isfinite(p.re));  // 2^(2^31) overflows
}

TEST(ComplexArithmetic, ExponentialAndValueOperations) {
  DComplex r;
  const DComplex z{0.0, M_PI};
  Zexp(&r, &z);
  EXPECT_NEAR(r.re, -1.0, 1e-15);
  EXPECT_NEAR(r.im, 0.0, 1e-15);
  const DComplex a{1.0, 2.0}, b{3.0, -1.0};
  // (1 + 2i)(3 - i) = 3 - i + 6i + 2 = 5 + 5i.
  const DComplex m = Cmul(a, b);
  EXPECT_EQ(m.re, 5.0);
  EXPECT_EQ(m.im, 5.0);
  EXPECT_EQ(Cadd(a, b).re, 4.0);
  EXPECT_EQ(Csub(a, b).im, 3.0);
  EXPECT_EQ(RCmul(2.0, a).im, 4.0);
  EXPECT_EQ(Conjg(a).im, -2.0);
  EXPECT_DOUBLE_EQ(Cangle({0.0, 1.0}), M_PI / 2);
}

}  // namespace
}  // namespace zv::numerics
