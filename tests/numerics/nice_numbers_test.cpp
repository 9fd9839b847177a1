/*
 * Tests the axis-labelling helpers: CalcPow's decade exponent, CalcNiceMinMax's outward rounding
 * of a range, NiceNumber's rounding to significant digits, GetUnitStr's prefix and scale, and
 * EstimateNoDiv's division count. Each test runs a table of inputs against expected outputs under
 * SCOPED_TRACE, so a failure names its input. Outputs passed by reference start from sentinels, so
 * an output the call did not write can be told apart from a computed one.
 */
#include "numerics/nice_numbers.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

constexpr double kUnset = -12345.0;  // marks an output the call must not write
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(NiceNumbers, DecadeExponentFollowsTheLoopRule) {
  const struct {
    double x;
    int e;
  } cases[] = {
      {1.0, 0},     {9.99, 0},    {10.0, 1},    {47.0, 1},   {7.3, 0},   {1e99, 99},
      {1e100, 100}, {1e150, 100}, {0.5, -1},    {0.05, -2},  {0.1, -2},  {0.01, -3},
      {0.99, -1},   {0.0, -101},  {-3.0, -101}, {kInf, 100}, {kNan, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(CalcPow(c.x), c.e);
  }
}

TEST(NiceNumbers, RangesRoundOutwardToTheirDecade) {
  const struct {
    double min, max;
    int logFlag;
    double outMin, outMax;
  } cases[] = {
      {0.0, 7.3, 0, -1.0, 8.0},
      {0.2, 1.5, 0, 0.0, 2.0},
      {12.0, 47.0, 0, 10.0, 50.0},
      {-2.5, -1.4, 0, -3.0, -1.0},
      {0.035, 2.0, 1, 0.03, 3.0},
      {3.0, 30.0, 0, 0.0, 40.0},
      {0.0, 10.0, 0, -10.0, 20.0},  // exact multiples still grow upwards and on the non-positive side
      {-7.0, 0.0, 0, -8.0, 0.0},    // max 0 stays 0 (and is +0, see below)
      {-100.0, 250.0, 0, -200.0, 300.0},
      {250.0, 3000.0, 1, 200.0, 4000.0},  // log lower limit: one significant digit down
      {-0.5, 20.0, 1, -10.0, 30.0},       // log flag with min <= 0 keeps the linear rule
      {0.0, 20.0, 1, -10.0, 30.0},
      {5.0, 5.0, 0, 5.0, 6.0},  // zero range: decade of |max|
      {-5.0, -5.0, 0, -6.0, -5.0},
      {0.0, 0.0, 0, -1.0, 0.0},
      {3e9, 3e9 + 1.0, 0, 3e9, 3e9 + 2.0},  // quotients beyond 32 bits stay exact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max << " log " << c.logFlag);
    double outMin = kUnset;
    double outMax = kUnset;
    CalcNiceMinMax(c.min, c.max, c.logFlag, outMin, outMax);
    EXPECT_DOUBLE_EQ(outMin, c.outMin);
    EXPECT_DOUBLE_EQ(outMax, c.outMax);
    // Every case must also give a non-empty range that contains the input.
    EXPECT_LT(outMin, outMax);
    EXPECT_LE(outMin, c.min);
    EXPECT_GE(outMax, c.max);
  }
  double outMin = kUnset;
  double outMax = kUnset;
  CalcNiceMinMax(-7.0, 0.0, 0, outMin, outMax);
  EXPECT_FALSE(std::signbit(outMax));  // 0, not -0, which would print as "-0"
}

TEST(NiceNumbers, ReversedOrNonFiniteRangesWriteNothing) {
  const struct {
    double min, max;
  } cases[] = {{2.0, 1.0}, {kNan, 1.0}, {0.0, kNan}, {0.0, kInf}, {-kInf, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
    double outMin = kUnset;
    double outMax = kUnset;
    CalcNiceMinMax(c.min, c.max, 0, outMin, outMax);
    EXPECT_EQ(outMin, kUnset);
    EXPECT_EQ(outMax, kUnset);
  }
}

TEST(NiceNumbers, SignificantDigitsRoundHalfAwayFromZero) {
  const struct {
    double x;
    int n;
    double expected;
  } cases[] = {
      {0.0123456, 3, 0.0123},
      {123456.0, 2, 120000.0},
      {-2.345, 2, -2.3},
      {999.7, 3, 1000.0},
      {1250.0, 1, 1000.0},
      {7.25, 2, 7.3},
      {-7.25, 2, -7.3},
      {-0.000123456, 2, -0.00012},
      {0.0, 4, 0.0},
      {1.0, 1, 1.0},
      {95.0, 1, 100.0},
      {3.14159, 0, 0.0},
      {123456789.0, 12, 123456789.0},  // more than 9 digits: no 32-bit overflow
      {1.0 / 3.0, 20, 1.0 / 3.0},      // beyond double precision: unchanged
      {5e-324, 3, 5e-324},             // 10^k not representable: unchanged
      {kInf, 3, kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " to " << c.n << " digits");
    EXPECT_DOUBLE_EQ(NiceNumber(c.x, c.n), c.expected);
  }
  // NaN passes through unchanged.
  EXPECT_TRUE(std::isnan(NiceNumber(kNan, 3)));
}

TEST(NiceNumbers, UnitPrefixesByMagnitude) {
  const struct {
    double x;
    const char* prefix;
    double factor;
  } cases[] = {
      {1000.0, "", 1.0}, {1000.5, "k", 1e3}, {-0.002, "m", 1e-3}, {2e6, "M", 1e6},   {1e6, "k", 1e3},
      {1.0, "", 1.0},    {0.999, "m", 1e-3}, {1e-3, "m", 1e-3},   {9e-4, "u", 1e-6}, {-5e-9, "u", 1e-6},
      {0.0, "", 1.0},    {-3e7, "M", 1e6},   {kNan, "", 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The prefix and factor start at values the call must replace, so a call that writes nothing
    // fails.
    std::string prefix = "?";
    double factor = 0.0;
    GetUnitStr(c.x, prefix, factor);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(factor, c.factor);
  }
}

TEST(NiceNumbers, DivisionCountsForLinearAndLogAxes) {
  const struct {
    double min, max;
    int logFlag;
    int divisions;
  } cases[] = {
      {0.0, 12.0, 0, 4},  {0.0, 7.0, 0, 7},   {3.0, 3.0, 0, 4}, {0.0, 2.5, 0, 5},
      {0.0, 1.0, 0, 5},   {-5.0, 5.0, 0, 5},  {0.0, 9.0, 0, 9}, {0.0, 3e10, 0, 4},
      {1.0, 500.0, 1, 3}, {0.05, 20.0, 1, 3},  // trunc(log10 0.05) = trunc(-1.3) = -1: 1 - (-1) + 1
      {-1.0, 7.0, 1, 4},                       // log request with min <= 0: linear rule (d = 8)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max << " log " << c.logFlag);
    int divisions = -1;
    EstimateNoDiv(c.min, c.max, c.logFlag, divisions);
    EXPECT_EQ(divisions, c.divisions);
  }
}

}  // namespace
}  // namespace zv::numerics
