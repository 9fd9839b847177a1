// Forward runs whose points are solved on worker threads: the curve, the records, the files
// and the progress lines do not depend on the number of threads, a halt leaves what the serial
// halt leaves, and a failure of a point on a worker ends the run as the serial failure does.
// A ticker callback, re-posted from one ProcessSystemEvents to the next, records each new
// progress line and can press Halt after a chosen one.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modeling/engine/parallel_points.h"
#include "modeling/records/inv_record.h"
#include "numerics/numeric_error.h"
#include "tests/modeling/panels/forward_run_fixture.h"

namespace zv::model {
namespace {

// What a run leaves behind, to compare bit for bit.
struct Outcome {
  int rc = 0;
  std::vector<std::uint64_t> numbers;  // bits of the engine's results, TheoDispInfo's curves, INV's rows
  std::vector<std::string> lines;
  std::map<std::string, std::string> files;
  bool operator==(const Outcome&) const = default;
};

void ExpectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.rc, b.rc);
  EXPECT_EQ(a.numbers, b.numbers);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.files, b.files);
}

struct Ticker {
  bool running = false;
  std::vector<std::string> lines;  // each new point line of PROCESSMSG, in the order seen
  std::string haltAfter;           // press Halt once this line is shown
  std::function<void()> halt;
};
Ticker ticker;

int TickerCallback(int panel, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !ticker.running) return 0;
  std::string text;
  zv::ui::GetCtrlVal(panel, zv::res::EXDTHD_PROCESSMSG, text);
  if (text.rfind("F. Modeling:", 0) == 0 && (ticker.lines.empty() || ticker.lines.back() != text)) {
    ticker.lines.push_back(text);
    if (!ticker.haltAfter.empty() && text.find(ticker.haltAfter) != std::string::npos && ticker.halt) {
      ticker.halt();
      ticker.halt = nullptr;
    }
  }
  zv::ui::PostCtrlEvent(panel, control, zv::ui::kEventCommit);
  return 0;
}

void Append(std::vector<std::uint64_t>& out, double x) {
  out.push_back(std::bit_cast<std::uint64_t>(x));
}

void Append(std::vector<std::uint64_t>& out, const std::vector<double>& v) {
  for (double x : v) Append(out, x);
}

void Append(std::vector<std::uint64_t>& out, const numerics::DMatrix& m) {
  for (long r = m.rlo(); r <= m.rhi(); ++r)
    for (long c = m.clo(); c <= m.chi(); ++c) Append(out, m[r][c]);
}

class ParallelRunTest : public ForwardRunTest {
 protected:
  void SetUp() override {
    ForwardRunTest::SetUp();
    if (HasFatalFailure()) return;
    previousThreads = SetPointThreads(1);
    ASSERT_EQ(zv::ui::InstallCtrlCallback(exdthd, zv::res::EXDTHD_STATUSMSG, &TickerCallback, nullptr),
              zv::ui::kOk);
  }
  void TearDown() override {
    SetPointSolveSeam(nullptr);
    SetPointThreads(previousThreads);
    ForwardRunTest::TearDown();
  }

  // One run with `threads` threads from clean files and history rows.
  Outcome Run(int threads) {
    SetPointThreads(threads);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      std::filesystem::remove(entry.path());
    InitializeInvAnal();
    zv::ui::ResetTextBox(exdthd, zv::res::EXDTHD_PROCESSMSG, "");
    ticker.running = true;
    ticker.lines.clear();
    zv::ui::PostCtrlEvent(exdthd, zv::res::EXDTHD_STATUSMSG, zv::ui::kEventCommit);
    Outcome o;
    o.rc = RunFModel(0, 0);
    ticker.running = false;
    zv::ui::ProcessSystemEvents();  // the tick still queued ends
    o.lines = ticker.lines;
    const int n = Eng.NCOMP > 0 ? Eng.NCOMP : Eng.NOBS;
    for (int e = 1; e <= n; ++e) {
      Append(o.numbers, Eng.compvel[e]);
      Append(o.numbers, Eng.compamp[e]);
      Append(o.numbers, Eng.CalcFailed[e]);
      Append(o.numbers, Eng.CalcWaveL[e]);
    }
    const FModelRecord& t = *TheoDispInfo;
    for (const auto* v :
         {&t.velocityG, &t.wavelengthG, &t.frequencyG, &t.velocityA, &t.wavelengthA, &t.xArray})
      Append(o.numbers, *v);
    for (const numerics::DMatrix* m : {&INV->rowVel, &INV->rowWaveL, &INV->rowFreq, &INV->rowVs, &INV->rowH})
      Append(o.numbers, *m);
    for (long r = INV->rowRMS.lo(); r <= INV->rowRMS.hi(); ++r) Append(o.numbers, INV->rowRMS[r]);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      o.files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return o;
  }

  // Receivers at 1, 2, 4, 8 and 16 m, the four pairs of neighbours, 8 frequencies.
  static void ArrayRun() {
    SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02},
              {4.0, 0.0, 250.0, 1900.0, 0.33, 0.02},
              {0.0, 0.0, 400.0, 2000.0, 0.35, 0.02}});
    FModelRecord& f = *FModelParam;
    f.analysis = 3;
    f.dispCurvType = 2;
    f.DispCurvInfo = 0;
    f.incRatio = -1.0;
    GrowReceiverCapacity(f, 5);
    f.nReceivers = 5;
    for (int r = 0; r < 5; ++r) f.receiverLoc[static_cast<std::size_t>(r)] = 1 << r;
    GrowCurveCapacity(f, 4);
    f.nDispCurves = 4;
    for (int c = 0; c < 4; ++c) {
      const auto k = static_cast<std::size_t>(c);
      f.pairRec1[k] = c + 1;
      f.pairRec2[k] = c + 2;
      f.pairXMin[k] = 10.0;
      f.pairXMax[k] = 120.0;
    }
    f.nDispPoints = 8;
  }

  int previousThreads = 0;
};

TEST_F(ParallelRunTest, EveryRunGivesTheSameCurveRowsFilesAndProgressLinesWithOneTwoOrFourThreads) {
  struct Case {
    const char* name;
    std::function<void()> set;
    bool progressLines;  // 3-D points show a line each
  };
  const std::vector<ModelLayer> model = {{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02},
                                         {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}};
  const Case cases[] = {
      {"3-D array run", [] { ArrayRun(); }, true},
      {"2-D run on the frequency road",
       [&model] {
         SetModel(model);
         SetGenerated(2, 2, 5.0, 50.0, 12, -1.0);
       },
       false},
      {"2-D run on the wavelength road",
       [&model] {
         SetModel(model);
         SetGenerated(2, 1, 1.0, 30.0, 12, -1.0);
       },
       false},
      {"3-D global curve with data",
       [&model] {
         SetModel(model);
         SetObserved(3, {160.0, 180.0, 220.0, 260.0}, {1.5, 3.0, 6.0, 12.0});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    const Outcome serial = Run(1);
    ASSERT_EQ(serial.rc, 0);
    ASSERT_EQ(serial.lines.empty(), !c.progressLines);
    ASSERT_FALSE(serial.files.empty());
    ASSERT_NE(serial.files.at("site7.fdp"), "");
    for (const int threads : {2, 4}) {
      SCOPED_TRACE(threads);
      ExpectSame(Run(threads), serial);
    }
  }
}

TEST_F(ParallelRunTest, AHaltDuringAParallelRunEndsItWithinOneBatchAndLeavesWhatTheSerialHaltLeaves) {
  ArrayRun();
  std::atomic<int> solved{0};
  SetPointSolveSeam([&solved](int) { ++solved; });
  const Outcome whole = Run(1);
  ASSERT_GE(whole.lines.size(), 12u);
  const int points = solved.load();
  // Halt pressed when the third frequency's first line is shown: its click runs with the next
  // events, before the line after it.
  const std::string after = "[F,D]=(  3, 1)";
  auto halted = [&](int threads) {
    ticker.haltAfter = after;
    ticker.halt = [this] {
      popups.ExpectConfirm(1, "halt the process");
      ASSERT_EQ(zv::ui::PostUserClick(exdthd, zv::res::EXDTHD_HALTPROCESS), zv::ui::kOk);
    };
    solved = 0;
    Outcome o = Run(threads);
    ticker.haltAfter.clear();
    EXPECT_EQ(HaltProcessFlag, 0);
    return o;
  };
  const Outcome serial = halted(1);
  ASSERT_EQ(serial.rc, -1);
  const int serialSolved = solved.load();
  EXPECT_LT(serialSolved, points);
  const Outcome parallel = halted(4);
  ExpectSame(parallel, serial);
  for (const auto& [name, text] : parallel.files) EXPECT_EQ(text, "") << name;
  EXPECT_LE(solved.load(), serialSolved + kPointsAheadPerWorker * 4);
  // The next run is whole again.
  SetPointSolveSeam(nullptr);
  ExpectSame(Run(4), whole);
}

TEST_F(ParallelRunTest, AFailureOfAPointOnAWorkerEndsTheRunWithTheSerialFailuresMessage) {
  struct Case {
    const char* name;
    std::function<void()> set;
    int failAt;
  };
  const Case cases[] = {
      {"3-D array run", [] { ArrayRun(); }, 4},
      {"2-D table",
       [] {
         SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02}, {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}});
         SetGenerated(2, 2, 5.0, 50.0, 12, -1.0);
       },
       37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    const int failAt = c.failAt;
    SetPointSolveSeam([failAt](int index) {
      if (index == failAt) throw numerics::NumericalFailure("complex division by zero");
    });
    popups.ExpectMessage("complex division by zero");
    const Outcome serial = Run(1);
    EXPECT_EQ(serial.rc, -1);
    popups.ExpectMessage("complex division by zero");
    ExpectSame(Run(4), serial);
    SetPointSolveSeam(nullptr);
  }
}

}  // namespace
}  // namespace zv::model
