/*
 * Checks the analysis routines against independent references. The complex FFT, its inverse and
 * the real-input pair are compared with a long-double direct DFT over sizes that include primes
 * and non-powers of two. Further tests cover the complex product and quotient helpers, the array
 * copy, fill and extremum helpers, rounding and the NaN test. Routines that return a status give 0
 * on success and -1 on bad arguments or a zero divisor, and several tests check that a failing
 * call leaves its outputs unchanged.
 */
#include "platform/analysis/analysis.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "tests/util/test_util.h"

namespace zv::dsp {
namespace {

// Direct O(n^2) evaluation of X[k] = sum_i x[i] e^(-j 2 pi k i / n) in long double.
void DirectDft(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& outRe,
               std::vector<double>& outIm) {
  const std::size_t n = re.size();
  outRe.assign(n, 0.0);
  outIm.assign(n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    long double sr = 0.0L;
    long double si = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
      // Reduce k * i modulo n first so the angle stays small and exact.
      const long double angle = -2.0L * std::numbers::pi_v<long double> *
                                static_cast<long double>((k * i) % n) / static_cast<long double>(n);
      // Multiplies x[i] = re + j im by e^(j angle) = cos + j sin, and the products accumulate in
      // long double so the reference adds no rounding error comparable to the FFT's.
      sr += re[i] * std::cos(angle) - im[i] * std::sin(angle);
      si += re[i] * std::sin(angle) + im[i] * std::cos(angle);
    }
    outRe[k] = static_cast<double>(sr);
    outIm[k] = static_cast<double>(si);
  }
}

// A deterministic, non-symmetric test signal with both parts non-zero.
void TestSignal(int n, std::vector<double>& re, std::vector<double>& im) {
  re.resize(n);
  im.resize(n);
  for (int i = 0; i < n; ++i) {
    // The (i * 7919) % 13 term adds an irregular step pattern, so the spectrum has no symmetry
    // that could hide an indexing mistake.
    re[i] = std::sin(0.37 * i + 0.1) + 0.25 * ((i * 7919) % 13) - 1.0;
    im[i] = std::cos(1.3 * i) * 0.5 + 0.01 * i;
  }
}

class FftSize : public ::testing::TestWithParam<int> {};

// The signal's values are O(1) and a transform sums n of them, so the absolute tolerance scales
// with n; 1e-12 per term leaves ample room above FFTW's O(log n) rounding error.
TEST_P(FftSize, ForwardTransformMatchesTheDirectSumAndTheInverseRestoresTheInput) {
  const int n = GetParam();
  std::vector<double> re;
  std::vector<double> im;
  TestSignal(n, re, im);
  std::vector<double> expRe;
  std::vector<double> expIm;
  DirectDft(re, im, expRe, expIm);

  // FFT works in place, so the input is copied first and kept for the round-trip check.
  std::vector<double> fre = re;
  std::vector<double> fim = im;
  ASSERT_EQ(FFT(fre.data(), fim.data(), n), 0);
  const double tol = 1e-12 * n;
  EXPECT_TRUE(test::NearAll(expRe, fre, 0.0, tol));
  EXPECT_TRUE(test::NearAll(expIm, fim, 0.0, tol));

  // The inverse must restore the input to 1e-13, so its 1/n scaling has to live in InvFFT, because
  // FFT itself is unscaled, as the single-bin test shows.
  ASSERT_EQ(InvFFT(fre.data(), fim.data(), n), 0);
  EXPECT_TRUE(test::NearAll(re, fre, 0.0, 1e-13));
  EXPECT_TRUE(test::NearAll(im, fim, 0.0, 1e-13));
}

TEST_P(FftSize, RealTransformsAgreeWithTheComplexOneAndInvertEachOther) {
  const int n = GetParam();
  std::vector<double> x;
  std::vector<double> unused;
  TestSignal(n, x, unused);
  std::vector<double> re = x;
  std::vector<double> im(n, 0.0);
  ASSERT_EQ(FFT(re.data(), im.data(), n), 0);
  // Filling with -1 makes any bin that RealFFT fails to write stand out against the complex
  // result.
  std::vector<double> rre(n, -1.0);
  std::vector<double> rim(n, -1.0);
  // RealFFT returns all n bins, not only the non-redundant half, since it is compared with the
  // full complex transform of x with a zero imaginary part.
  ASSERT_EQ(RealFFT(x.data(), n, rre.data(), rim.data()), 0);
  const double tol = 1e-12 * n;
  EXPECT_TRUE(test::NearAll(re, rre, 0.0, tol));
  EXPECT_TRUE(test::NearAll(im, rim, 0.0, tol));

  std::vector<double> back(n, 0.0);
  ASSERT_EQ(RealInvFFT(rre.data(), rim.data(), n, back.data()), 0);
  EXPECT_TRUE(test::NearAll(x, back, 0.0, 1e-13));
  EXPECT_EQ(RealFFT(nullptr, n, rre.data(), rim.data()), -1);
  EXPECT_EQ(RealInvFFT(rre.data(), rim.data(), 0, back.data()), -1);
}

// The sizes mix 1 and 2, the primes 7 and 97, the mixed radix 12 and 1000, and the power of two
// 64.
INSTANTIATE_TEST_SUITE_P(Sizes, FftSize, ::testing::Values(1, 2, 7, 12, 64, 97, 1000),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST(Fft, ASinusoidOnABinGivesOneUnscaledLine) {
  // x[i] = cos(2 pi 3 i / 16): X[3] = X[13] = n / 2, everything else zero.
  const int n = 16;
  std::vector<double> re(n);
  std::vector<double> im(n, 0.0);
  for (int i = 0; i < n; ++i) re[i] = std::cos(2.0 * std::numbers::pi * 3 * i / n);
  ASSERT_EQ(FFT(re.data(), im.data(), n), 0);
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    // For n = 16 and frequency 3, the cosine's energy splits into bins 3 and 16 - 3 = 13, each n /
    // 2 = 8, with no 1/n factor.
    EXPECT_NEAR(re[k], (k == 3 || k == 13) ? 8.0 : 0.0, 1e-13);
    EXPECT_NEAR(im[k], 0.0, 1e-13);
  }
}

// Zero or negative lengths and null arrays are refused before any element is touched.
TEST(Fft, BadArgumentsFailAndLeaveTheArraysAlone) {
  double re[2] = {1.0, 2.0};
  double im[2] = {3.0, 4.0};
  EXPECT_EQ(FFT(re, im, 0), -1);
  EXPECT_EQ(InvFFT(re, im, -5), -1);
  EXPECT_EQ(FFT(nullptr, im, 2), -1);
  EXPECT_EQ(InvFFT(re, nullptr, 2), -1);
  EXPECT_EQ(re[0], 1.0);
  EXPECT_EQ(im[1], 4.0);
}

TEST(ComplexHelpers, ProductAndQuotientOnSeparateParts) {
  double zr = 0.0;
  double zi = 0.0;
  CxMul(3.0, 4.0, 1.0, -2.0, zr, zi);  // (3 + 4j)(1 - 2j) = 11 - 2j
  EXPECT_EQ(zr, 11.0);
  EXPECT_EQ(zi, -2.0);

  struct Case {
    double xr, xi, yr, yi, zr, zi;
  };
  const Case cases[] = {
      {3.0, 4.0, 1.0, -2.0, -1.0, 2.0},          // general quotient
      {1.0, 0.0, 0.0, 2.0, 0.0, -0.5},           // purely imaginary divisor
      {5.0, -5.0, 5.0, 0.0, 1.0, -1.0},          // real divisor
      {1e300, 1e300, 1e300, 1e300, 1.0, 0.0},    // naive |y|^2 would overflow
      {1e-300, 0.0, 1e-300, 1e-300, 0.5, -0.5},  // naive |y|^2 would underflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xr << "+j" << c.xi << " / " << c.yr << "+j" << c.yi);
    ASSERT_EQ(CxDiv(c.xr, c.xi, c.yr, c.yi, zr, zi), 0);
    // All expected quotients are small exact values, so an absolute tolerance of 1e-15 holds even
    // for the 1e300 and 1e-300 inputs.
    EXPECT_NEAR(zr, c.zr, 1e-15);
    EXPECT_NEAR(zi, c.zi, 1e-15);
  }
}

TEST(ComplexHelpers, DivisionByZeroFailsWithNotANumberParts) {
  double zr = 1.0;
  double zi = 1.0;
  // A zero divisor gives -1 and sets both outputs to NaN, so a caller ignoring the status still
  // sees an unusable result.
  EXPECT_EQ(CxDiv(1.0, 1.0, 0.0, 0.0, zr, zi), -1);
  EXPECT_TRUE(IsNotANumber(zr));
  EXPECT_TRUE(IsNotANumber(zi));
}

TEST(ArrayHelpers, CopySetAndMaxMinWithFirstIndices) {
  // The 5.0 at indices 2 and 3 and the -1.0 at 1 and 4 check that the first occurrence of each
  // extreme wins.
  std::vector<double> a = {2.0, -1.0, 5.0, 5.0, -1.0, 0.0};
  std::vector<double> b(6, 9.0);
  ASSERT_EQ(Copy1D(a.data(), 6, b.data()), 0);
  EXPECT_EQ(a, b);

  double max = 0.0;
  double min = 0.0;
  int maxIndex = 0;
  int minIndex = 0;
  ASSERT_EQ(MaxMin1D(a.data(), 6, max, maxIndex, min, minIndex), 0);
  EXPECT_EQ(max, 5.0);
  EXPECT_EQ(maxIndex, 2);
  EXPECT_EQ(min, -1.0);
  EXPECT_EQ(minIndex, 1);

  // Overlapping copy shifts the array by one.
  ASSERT_EQ(Copy1D(b.data(), 5, b.data() + 1), 0);
  EXPECT_EQ(b, (std::vector<double>{2.0, 2.0, -1.0, 5.0, 5.0, -1.0}));

  ASSERT_EQ(Set1D(b.data() + 2, 3, 7.5), 0);
  EXPECT_EQ(b, (std::vector<double>{2.0, 2.0, 7.5, 7.5, 7.5, -1.0}));

  EXPECT_EQ(Copy1D(a.data(), 0, b.data()), -1);
  EXPECT_EQ(Set1D(nullptr, 3, 1.0), -1);
  EXPECT_EQ(MaxMin1D(a.data(), 0, max, maxIndex, min, minIndex), -1);
  EXPECT_EQ(maxIndex, 2);  // untouched on failure
}

TEST(ArrayHelpers, MaxMinSkipsNotANumberValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN entries are skipped, so the extremes come from 3.0 and -4.0 at their own indices.
  const double a[] = {nan, 3.0, nan, -4.0};
  double max = 0.0;
  double min = 0.0;
  int maxIndex = 0;
  int minIndex = 0;
  ASSERT_EQ(MaxMin1D(a, 4, max, maxIndex, min, minIndex), 0);
  EXPECT_EQ(max, 3.0);
  EXPECT_EQ(maxIndex, 1);
  EXPECT_EQ(min, -4.0);
  EXPECT_EQ(minIndex, 3);

  const double allNan[] = {nan, nan};
  // With no comparable value the call still succeeds, but it reports NaN and index -1 for both
  // extremes.
  ASSERT_EQ(MaxMin1D(allNan, 2, max, maxIndex, min, minIndex), 0);
  EXPECT_TRUE(IsNotANumber(max));
  EXPECT_EQ(maxIndex, -1);
  EXPECT_EQ(minIndex, -1);
}

TEST(Rounding, HalvesGoAwayFromZeroAndExtremesAreClamped) {
  struct Case {
    double x;
    long expected;
  };
  // 0.49999999999999994 is the largest double below 0.5, and computing floor(x + 0.5) would round
  // up to 1. The 1e300 cases clamp to the long limits and NaN maps to 0.
  const Case cases[] = {
      {0.0, 0},
      {0.49999999999999994, 0},
      {0.5, 1},
      {1.5, 2},
      {2.5, 3},
      {-0.5, -1},
      {-2.5, -3},
      {-2.4, -2},
      {7.6, 8},
      {-7.6, -8},
      {1e15 + 0.5, 1000000000000001},
      {1e300, std::numeric_limits<long>::max()},
      {-1e300, std::numeric_limits<long>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundRealToNearestInteger(c.x), c.expected);
  }
}

TEST(NotANumber, OnlyNanIsNotANumber) {
  EXPECT_TRUE(IsNotANumber(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(IsNotANumber(-std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(IsNotANumber(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsNotANumber(0.0));
  // A subnormal negative is still a number.
  EXPECT_FALSE(IsNotANumber(-1e-320));
}

}  // namespace
}  // namespace zv::dsp
