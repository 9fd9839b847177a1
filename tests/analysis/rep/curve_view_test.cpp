/*
 * Checks the curve-view helpers: the colour ring handed to new curves through the shared
 * CurveColorCounter, the colour table lookup, the cursor number format, and the autoscale limits
 * for linear and logarithmic axes.
 */
#include "analysis/rep/curve_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zv::analysis {
namespace {

TEST(CurveColors, TwentyFiveNewPairsGetZeroToNineteenThenOneToFive) {
  // The counter is global, so it is reset here and again at the end, leaving the starting state
  // for other tests.
  project::CurveColorCounter = -1;
  std::vector<int> given;
  for (int i = 0; i < 25; ++i) {
    int color = -1;
    given.push_back(project::AssignCurveColor(color));
    EXPECT_EQ(color, given.back());
  }
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  // After 19 the ring restarts at 1, not 0.
  for (int i = 1; i <= 5; ++i) expected.push_back(i);
  EXPECT_EQ(given, expected);
  int chosen = 7;
  // A colour already set is returned unchanged and does not advance the counter, which stays at 5.
  EXPECT_EQ(project::AssignCurveColor(chosen), 7) << "a colour the user chose stays";
  EXPECT_EQ(project::CurveColorCounter, 5);
  project::CurveColorCounter = -1;
}

TEST(CurveColors, TheTableFollowsTheRingAndWrapsOutOfRangeIndexes) {
  EXPECT_EQ(project::CurveColorOf(0), 0xFF0000);
  EXPECT_EQ(project::CurveColorOf(project::kBlueIndex), 0x0000FF);
  EXPECT_EQ(project::CurveColorOf(project::kLightGrayIndex), 0xC0C0C0);
  EXPECT_EQ(project::CurveColorOf(18), 0xE0E0E0);
  EXPECT_EQ(project::CurveColorOf(21), 0x00FF00);
  // Indexes outside the table wrap, so -1 reads the same entry as 19.
  EXPECT_EQ(project::CurveColorOf(-1), project::CurveColorOf(19));
}

TEST(CursorReadout, NumbersTakeTwoOrFourDecimalsOrTheExponentForm) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{1.0, "1.00"},       {0.5, "0.5000"},  {0.001, "1.0000e-03"},  {0.0, "0.0000e+00"},
               {-250.5, "-250.50"}, {0.01, "0.0100"}, {-0.009, "-9.0000e-03"}};
  // Magnitudes of 1 and above get two decimals, from 0.01 up to 1 four decimals, and below 0.01,
  // zero included, the exponent form with four decimals.
  for (const auto& c : cases) EXPECT_EQ(CursorNumberText(c.v), c.text) << c.v;
  EXPECT_EQ(CursorReadout(12.5, 0.25), "(12.50,0.2500)");
}

TEST(Autoscale, ALinearAxisStartsAtZeroAndEndsAtTheNiceLimitOfOnePointTwoTimesTheLargest) {
  const std::vector<double> a{120.0, 250.0}, b{300.0};
  const AxisLimits limits = AutoscaleLimits({&a, &b}, false);
  ASSERT_TRUE(limits.formed);
  EXPECT_EQ(limits.lo, 0.0);
  EXPECT_EQ(limits.hi, 400.0);  // 360 rounded up on its decade of 100
}

TEST(Autoscale, ALogarithmicAxisWithAZeroStartsExactlyAtTheSecondSmallestValue) {
  const std::vector<double> a{0.0, 3.7, 12.0}, b{55.0};
  const AxisLimits limits = AutoscaleLimits({&a, &b}, true);
  ASSERT_TRUE(limits.formed);
  // The 0 is left out on a log axis, so the lower limit is the smallest positive value, 3.7.
  EXPECT_EQ(limits.lo, 3.7);
  EXPECT_GT(limits.hi, 55.0 * 1.2 - 1e-9);
  const std::vector<double> tiny{1.2e-10, 2.0};
  // 1.2e-10 is left out the same way as zero, which leaves 2.0 as the lower limit.
  EXPECT_EQ(AutoscaleLimits({&tiny}, true).lo, 2.0);
}

TEST(Autoscale, NoUsableValuesFormNoLimits) {
  const std::vector<double> none, zeros{0.0, 0.0}, bad{std::nan(""), INFINITY};
  EXPECT_FALSE(AutoscaleLimits({&none}, false).formed);
  // On a log axis, all-zero data has no usable value.
  EXPECT_FALSE(AutoscaleLimits({&zeros}, true).formed);
  EXPECT_FALSE(AutoscaleLimits({&bad}, false).formed);
  const std::vector<double> mixed{std::nan(""), 10.0};
  const AxisLimits limits = AutoscaleLimits({&mixed}, true);
  ASSERT_TRUE(limits.formed);
  // The NaN is skipped, and 10 alone forms limits with a positive lower end.
  EXPECT_GT(limits.lo, 0.0);
}

}  // namespace
}  // namespace zv::analysis
