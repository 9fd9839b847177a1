#include "modeling/engine/parallel_points.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "numerics/numeric_error.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

// A loop of n points whose solve writes a value only its point has and whose apply records the
// order in which the points are taken up (and which value it found).
struct Recorder {
  int n;
  std::vector<double> values;
  std::vector<int> applied;
  std::vector<double> seen;
  std::vector<std::thread::id> solvedBy;
  std::atomic<int> solved{0};
  int stopAt = -1;  // apply returns false here

  explicit Recorder(int points) : n(points), values(points), solvedBy(points) {}

  PointLoop Loop() {
    PointLoop loop;
    loop.count = n;
    loop.solve = [this](int worker, int i) {
      EXPECT_GE(worker, 0);
      ++solved;
      double x = i;
      for (int k = 0; k < 2000 * (1 + i % 5); ++k) x = std::sqrt(x * x + 1.0);  // uneven work
      values[static_cast<std::size_t>(i)] = x;
      solvedBy[static_cast<std::size_t>(i)] = std::this_thread::get_id();
    };
    loop.apply = [this](int i) {
      applied.push_back(i);
      seen.push_back(values[static_cast<std::size_t>(i)]);
      return i != stopAt;
    };
    return loop;
  }
};

std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  return v;
}

TEST(ParallelPoints, EveryPointIsTakenUpOnceInOrderWithTheSameValuesForAnyThreadCount) {
  Recorder serial(40);
  ASSERT_TRUE(RunPointLoop(1, serial.Loop()));
  EXPECT_EQ(serial.applied, Iota(40));
  for (const int threads : {2, 3, 4, 8, 64}) {
    SCOPED_TRACE(threads);
    Recorder r(40);
    EXPECT_TRUE(RunPointLoop(threads, r.Loop()));
    EXPECT_EQ(r.applied, Iota(40));
    EXPECT_EQ(r.seen, serial.seen);
    EXPECT_EQ(r.solved.load(), 40);
  }
  Recorder none(0);
  EXPECT_TRUE(RunPointLoop(4, none.Loop()));
  EXPECT_TRUE(none.applied.empty());
  EXPECT_EQ(LoopWorkers(8, 3), 3);
  EXPECT_EQ(LoopWorkers(0, 5), 1);
  EXPECT_EQ(LoopWorkers(4, 0), 1);
}

// The stacks of a loop's workers are kept for the next loop, which takes no more, and once they
// are given back the address space a run short of memory needs after a loop (to put a project
// back) is not held by threads that have ended.
TEST(ParallelPoints, TheWorkersOfEndedLoopsHoldNoAddressSpaceOnceTheirStacksAreGivenBack) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer maps state of its own for every thread it sees";
#endif
  Recorder loops[] = {Recorder(64), Recorder(64), Recorder(64)};
  for (Recorder& r : loops) {
    r.applied.reserve(64);
    r.seen.reserve(64);
  }
  const long before = zv::test::AddressSpaceKb();
  ASSERT_GT(before, 0);
  EXPECT_TRUE(RunPointLoop(8, loops[0].Loop()));
  const long afterOne = zv::test::AddressSpaceKb();
  EXPECT_LE(afterOne - before, 8 * static_cast<long>(kWorkerStackBytes / 1024) + 1024);
  EXPECT_TRUE(RunPointLoop(8, loops[1].Loop()));
  EXPECT_TRUE(RunPointLoop(4, loops[2].Loop()));
  EXPECT_LE(zv::test::AddressSpaceKb(), afterOne) << "later loops take the stacks kept";
  ReleaseWorkerStacks();
  EXPECT_LT(zv::test::AddressSpaceKb() - before, 1024) << "before the loops: " << before << " kB";
  for (const Recorder& r : loops) EXPECT_EQ(r.applied, Iota(64));
}

TEST(ParallelPoints, AnApplyThatStopsEndsTheLoopThereAndNoMoreThanTheHandedOutPointsWereSolved) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Recorder r(200);
    r.stopAt = 9;
    EXPECT_FALSE(RunPointLoop(threads, r.Loop()));
    EXPECT_EQ(r.applied, Iota(10));
    EXPECT_LE(r.solved.load(), 10 + (threads > 1 ? kPointsAheadPerWorker * threads : 0));
  }
}

TEST(ParallelPoints, AFailureOnAWorkerIsThrownOnTheCallingThreadAfterThePointsBeforeIt) {
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    Recorder r(30);
    PointLoop loop = r.Loop();
    const auto solve = loop.solve;
    loop.solve = [solve](int worker, int i) {
      if (i == 17) throw numerics::NumericalFailure("complex division by zero");
      if (i == 25) throw std::logic_error("a later failure is never reached");
      solve(worker, i);
    };
    try {
      RunPointLoop(threads, loop);
      ADD_FAILURE() << "no failure";
    } catch (const numerics::NumericalFailure& failure) {
      EXPECT_STREQ(failure.what(), "complex division by zero");
    }
    EXPECT_EQ(r.applied, Iota(17));
  }
}

TEST(ParallelPoints, TheSeamRunsBeforeEachSolveAndItsExceptionIsThePointsFailure) {
  std::atomic<int> calls{0};
  const PointSolveSeam previous = SetPointSolveSeam([&calls](int i) {
    ++calls;
    if (i == 3) throw numerics::NumericalFailure("forced");
  });
  Recorder r(12);
  EXPECT_THROW(RunPointLoop(4, r.Loop()), numerics::NumericalFailure);
  EXPECT_EQ(r.applied, Iota(3));
  EXPECT_GE(calls.load(), 4);
  SetPointSolveSeam(previous);
  Recorder clean(12);
  EXPECT_TRUE(RunPointLoop(4, clean.Loop()));
}

TEST(ParallelPoints, TheCallingThreadIdlesWhileAPointTakesLongAndAStopThereEndsTheHandingOut) {
  // More points than two workers may be handed out while the first one waits.
  const int n = 2 * kPointsAheadPerWorker + 12;
  Recorder r(n);
  PointLoop loop = r.Loop();
  const auto solve = loop.solve;
  loop.solve = [solve](int worker, int i) {
    if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4 * kIdleIntervalMs));
    solve(worker, i);
  };
  int idles = 0;
  loop.idle = [&idles] {
    ++idles;
    return true;  // as a halt pressed during the wait
  };
  EXPECT_TRUE(RunPointLoop(2, loop)) << "an apply that does not stop takes every point up";
  EXPECT_GE(idles, 1);
  EXPECT_EQ(r.applied, Iota(n));
  // After the stop the points not yet handed out are solved here, one after another.
  EXPECT_EQ(r.solvedBy.back(), std::this_thread::get_id());
}

TEST(ParallelPoints, TheThreadCountComesFromTheOverrideThenTheEnvironmentThenTheHardware) {
  const int previous = SetPointThreads(0);
  const char* saved = std::getenv(kThreadsVariable);
  const std::string savedText = saved ? saved : "";
  const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {{"3", 3},         {"1", 1},         {"0", hardware},
                        {"-2", hardware}, {"4x", hardware}, {"", hardware}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    setenv(kThreadsVariable, c.text, 1);
    EXPECT_EQ(PointThreads(), c.expected);
  }
  unsetenv(kThreadsVariable);
  EXPECT_EQ(PointThreads(), hardware);
  SetPointThreads(5);
  EXPECT_EQ(PointThreads(), 5);
  SetPointThreads(previous);
  if (saved) setenv(kThreadsVariable, savedText.c_str(), 1);
}

}  // namespace
}  // namespace zv::model
