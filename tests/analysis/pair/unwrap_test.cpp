#include "analysis/pair/unwrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <numbers>

#include "tests/util/test_util.h"

namespace zv::analysis {
namespace {

// Phases pass through cos/sin and atan2: a few ulps of 180 degrees.
constexpr double kPhaseTol = 1e-9;

// Unit phasors of the given wrapped phases (degrees).
struct WrappedSpectrum {
  std::vector<double> re;
  std::vector<double> im;
  explicit WrappedSpectrum(const std::vector<double>& degrees) {
    for (double p : degrees) {
      re.push_back(std::cos(p * std::numbers::pi / 180.0));
      im.push_back(std::sin(p * std::numbers::pi / 180.0));
    }
  }
  int n() const { return static_cast<int>(re.size()); }
};

struct Unwrapped {
  std::vector<double> w, u;
  std::vector<int> flags;
};

Unwrapped RunUnWrap(const WrappedSpectrum& s, const std::vector<MaskBand>& masks, double df = 1.0) {
  Unwrapped out{std::vector<double>(s.re.size()), std::vector<double>(s.re.size()),
                std::vector<int>(s.re.size(), 7)};
  UnWrap(s.n(), 0.0, df, s.re.data(), s.im.data(), masks, out.w.data(), out.u.data(), out.flags.data());
  return out;
}

// The wrapped phase of a pure delay: line i lags by `step` degrees per line.
std::vector<double> DelayPhases(int n, double step) {
  std::vector<double> p;
  for (int i = 0; i < n; ++i) p.push_back(std::remainder(-step * i, 360.0));
  return p;
}

TEST(UnWrap, StepsBeyond300DegreesAddOrRemoveACycle) {
  struct Case {
    const char* name;
    std::vector<double> wrapped;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"falling through -180 adds a cycle", {0, -100, -170, 150, 80}, {0, 100, 170, 210, 280}},
      {"rising through 180 removes one", {0, 100, 170, -170}, {0, -100, -170, -190}},
      {"a step of 290 degrees is no wrap", {0, -140, 150}, {0, 140, -150}},
      {"a first line at 160 starts at 0", {160, 100, 40}, {0, -100, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Unwrapped out = RunUnWrap(WrappedSpectrum(c.wrapped), {});
    EXPECT_TRUE(zv::test::NearAll(c.expected, out.u, 0.0, kPhaseTol));
    for (int f : out.flags) EXPECT_EQ(f, 0);
  }
}

TEST(UnWrap, AMaskImposesItsCountFromItsSecondLineAndTheUnwrappingGoesOnFromIt) {
  // 40 degrees per line; one mask of 2 jumps over lines 10..20 (df 1 Hz).
  const WrappedSpectrum s(DelayPhases(40, 40.0));
  const Unwrapped out = RunUnWrap(s, {{10.0, 20.0, 2}});
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out.flags[static_cast<std::size_t>(i)], i >= 10 && i <= 20 ? 1 : 0);
  }
  EXPECT_NEAR(out.u[10], 0.0 - out.w[10], kPhaseTol);  // the first masked line uses 0 cycles
  for (int i = 11; i <= 20; ++i)
    EXPECT_NEAR(out.u[static_cast<std::size_t>(i)], 720.0 - out.w[static_cast<std::size_t>(i)], kPhaseTol);
  // Above the mask the phase rises from 2 cycles by 40 degrees per line.
  for (int i = 21; i < 40; ++i)
    EXPECT_NEAR(out.u[static_cast<std::size_t>(i)] - out.u[static_cast<std::size_t>(i - 1)], 40.0, kPhaseTol)
        << i;
}

TEST(UnWrap, ASecondMaskStartsFromTheCountOfTheFirst) {
  const WrappedSpectrum s(DelayPhases(30, 40.0));
  const Unwrapped out = RunUnWrap(s, {{5.0, 8.0, 1}, {15.0, 18.0, 3}});
  EXPECT_NEAR(out.u[15], 360.0 - out.w[15], kPhaseTol);
  EXPECT_NEAR(out.u[16], 1080.0 - out.w[16], kPhaseTol);
}

TEST(UnWrap, MaskLinesAreLimitedToTheRecordAndMasksOutsideItAreSkipped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    MaskBand mask;
    int first;  // first flagged line, -1 none
    int last;
  };
  const Case cases[] = {
      {"past the last line", {25.0, 1000.0, 4}, 25, 29},
      {"from a negative frequency", {-50.0, 3.0, 0}, 0, 3},
      {"wholly below", {-50.0, -10.0, 1}, -1, -1},
      {"wholly above", {500.0, 600.0, 1}, -1, -1},
      {"huge", {1e300, 1e308, 1}, -1, -1},
      {"not a number", {nan, 5.0, 1}, -1, -1},
      {"infinite end", {2.0, inf, 1}, -1, -1},
      {"final below initial", {12.0, 8.0, 1}, -1, -1},
  };
  const WrappedSpectrum s(DelayPhases(30, 20.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Unwrapped out = RunUnWrap(s, {c.mask});
    for (int i = 0; i < 30; ++i)
      EXPECT_EQ(out.flags[static_cast<std::size_t>(i)], c.first >= 0 && i >= c.first && i <= c.last ? 1 : 0)
          << i;
  }
  // A zero line step puts every mask frequency at an infinite line: nothing is masked.
  const Unwrapped out = RunUnWrap(s, {{1.0, 3.0, 1}}, 0.0);
  for (int f : out.flags) EXPECT_EQ(f, 0);
}

TEST(UnWrapBackBone, NeverLowersTheCountAndTheFinalSmoothingPullsBackBigSteps) {
  struct Case {
    const char* name;
    std::vector<double> wrapped;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // 170 -> -150 falls by 320 degrees: k stays 1, so u jumps by 320 and is pulled back by 360.
      {"a downward wrap keeps k", {0, -50, -100, -150, 170, -150}, {0, 50, 100, 150, 190, 150}},
      {"line 1 rising more than 150 degrees starts at one cycle", {0, 160, 120}, {0, 200, 240}},
      {"a first line at -170 is taken as 0", {-170, -20, -40}, {0, 20, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WrappedSpectrum s(c.wrapped);
    std::vector<double> w(s.re.size()), u(s.re.size());
    UnWrap_BackBone(s.n(), s.re.data(), s.im.data(), w.data(), u.data());
    EXPECT_TRUE(zv::test::NearAll(c.expected, u, 0.0, kPhaseTol));
  }
}

TEST(AdjustCycles, ARunOfSpuriousCyclesIsTakenBackOnlyWhenThePhaseRisesAcrossIt) {
  // Cycles 0, .1, .2, then a jump of 1.1 cycles after a wrapped phase below -120, back at .45.
  struct Case {
    const char* name;
    double closingPhase;  // wrapped phase where the run closes
    bool corrected;
  };
  for (const Case& c : {Case{"rise of 250 degrees", 100.0, true}, Case{"rise of 230 degrees", 80.0, false},
                        Case{"closing phase negative", -10.0, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> u = {0.0, 36.0, 72.0, 468.0, 504.0, 162.0, 180.0};
    const std::vector<double> w = {0.0, -10.0, -150.0, 20.0, 30.0, c.closingPhase, 110.0};
    AdjustCycles(static_cast<int>(u.size()), u.data(), w.data());
    const double shift = c.corrected ? 360.0 : 0.0;
    EXPECT_TRUE(
        zv::test::NearAll({0.0, 36.0, 72.0, 468.0 - shift, 504.0 - shift, 162.0, 180.0}, u, 0.0, 1e-12));
  }
  // Without a wrapped phase below -120 before the jump no run opens; a run still open at the
  // end is left as it is.
  std::vector<double> u = {0.0, 36.0, 72.0, 468.0, 162.0};
  AdjustCycles(5, u.data(), std::vector<double>{0.0, -10.0, -100.0, 20.0, 150.0}.data());
  EXPECT_DOUBLE_EQ(u[3], 468.0);
  std::vector<double> v = {0.0, 36.0, 72.0, 468.0, 504.0};
  AdjustCycles(5, v.data(), std::vector<double>{0.0, -10.0, -150.0, 20.0, 30.0}.data());
  EXPECT_DOUBLE_EQ(v[3], 468.0);
  EXPECT_DOUBLE_EQ(v[4], 504.0);
}

TEST(UnWrap, DegenerateInputsDoNothingOrStayFinite) {
  std::vector<double> w(1, 5.0), u(1, 5.0);
  std::vector<int> flags(1, 3);
  UnWrap(0, 0.0, 1.0, nullptr, nullptr, {}, w.data(), u.data(), flags.data());
  UnWrap_BackBone(0, nullptr, nullptr, w.data(), u.data());
  EXPECT_EQ(w[0], 5.0);
  // One line: only line 0; a spectrum of zeros has phase 0.
  const std::vector<double> zero(1, 0.0);
  UnWrap(1, 0.0, 1.0, zero.data(), zero.data(), {}, w.data(), u.data(), flags.data());
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(flags[0], 0);
  UnWrap_BackBone(1, zero.data(), zero.data(), w.data(), u.data());
  EXPECT_EQ(u[0], 0.0);
  // Lines that are not numbers leave the count alone.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> re = {1.0, nan, 1.0, 1.0}, im = {0.0, nan, 0.0, 0.0};
  std::vector<double> w4(4), u4(4);
  UnWrap_BackBone(4, re.data(), im.data(), w4.data(), u4.data());
  EXPECT_EQ(u4[3], 0.0);
}

}  // namespace
}  // namespace zv::analysis
