// Halting a forward run and the commands refused while one runs: a haltTicker callback, re-posted
// from one ProcessSystemEvents to the next, counts the kernel calls of the run and acts at a
// chosen one, as a user pressing buttons during the run would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "project/resource/measpanel.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/panels/forward_run_panel.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/modeling/panels/forward_run_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::model {
namespace {

// Holds the shared state of the tick chain. It is a global because the callback is installed with
// a null data pointer.
struct HaltTicker {
  // Set to false so that a tick still queued ends without posting another.
  bool running = true;
  int ticks = 0;
  // Neither -1 nor 0 ever matches, since ticks counts from 1.
  int actAt = -1;
  std::function<void()> act;
};
HaltTicker haltTicker;

// Each commit on the status control counts as one tick. Any other tick posts the next commit, so
// the chain lasts as long as events keep being processed. At the chosen tick it runs act and posts
// nothing more, so ticks stays at actAt.
int HaltTickerCallback(int panel, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !haltTicker.running) return 0;
  ++haltTicker.ticks;
  if (haltTicker.ticks == haltTicker.actAt && haltTicker.act) {
    haltTicker.act();
    return 0;
  }
  zv::ui::PostCtrlEvent(panel, control, zv::ui::kEventCommit);
  return 0;
}

class RunHaltTest : public ForwardRunTest {
 protected:
  void SetUp() override {
    ForwardRunTest::SetUp();
    // haltTicker is reset because it outlives each test. The callback goes on the status control
    // that Tick posts to.
    haltTicker = HaltTicker{};
    ASSERT_EQ(zv::ui::InstallCtrlCallback(exdthd, zv::res::EXDTHD_STATUSMSG, &HaltTickerCallback, nullptr),
              zv::ui::kOk);
  }

  // Starts the haltTicker; `act` runs at kernel call `at` (0: never).
  void Tick(int at, std::function<void()> act) {
    haltTicker = HaltTicker{};
    haltTicker.actAt = at;
    haltTicker.act = std::move(act);
    // The first commit starts the chain and is delivered at the next ProcessSystemEvents.
    zv::ui::PostCtrlEvent(exdthd, zv::res::EXDTHD_STATUSMSG, zv::ui::kEventCommit);
  }

  void ClickHalt() {
    // The Halt button's confirmation is scripted to answer 1 before the click is posted.
    popups.ExpectConfirm(1, "halt the process");
    ASSERT_EQ(zv::ui::PostUserClick(exdthd, zv::res::EXDTHD_HALTPROCESS), zv::ui::kOk);
  }

  int Selected(int control) const {
    // Stays -1 if the index cannot be read.
    int index = -1;
    zv::ui::GetCtrlIndex(exdthd, control, index);
    return index;
  }

  // Kernel calls of a whole run of the current model.
  int CallsOfARun() {
    Tick(0, nullptr);
    EXPECT_EQ(RunFModel(0, 0), 0);
    const int calls = haltTicker.ticks;
    // The chain is stopped before the drain, so the queued tick returns without counting or
    // posting another.
    haltTicker.running = false;
    zv::ui::ProcessSystemEvents();  // the tick still queued ends
    haltTicker = HaltTicker{};
    return calls;
  }
};

TEST_F(RunHaltTest, AHaltEndsTheRunWithEmptyFilesAndClearedCurvesAndTheNextRunStartsAfresh) {
  struct Case {
    const char* name;
    int analysis, xDomain;
    double xmin, xmax;
    int n;
    int haltAt;  // kernel call at which the halt is clicked (0: from the end of a whole run)
  };
  const std::vector<ModelLayer> model = {{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02},
                                         {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}};
  // "during the table" uses -50, so for a run of N kernel calls the click comes at call N - 50.
  const Case cases[] = {
      {"during the bracket", 2, 2, 5.0, 50.0, 8, 1},
      {"during the table", 2, 2, 5.0, 50.0, 8, -50},
      {"during the 3-D points", 3, 1, 1.0, 4.0, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModel(model);
    SetGenerated(c.analysis, c.xDomain, c.xmin, c.xmax, c.n, -1.0);
    int at = c.haltAt;
    if (at < 0) at += CallsOfARun();
    // A curve of an earlier run, which the halted run must clear.
    ASSERT_EQ(RunFModel(0, 0), 0);
    ASSERT_GT(TheoDispInfo->velocityG[0], 0.0);
    Tick(at, [this] { ClickHalt(); });
    // A halted run returns -1, and HaltProcessFlag is back to 0 afterwards.
    EXPECT_EQ(RunFModel(0, 0), -1);
    EXPECT_EQ(HaltProcessFlag, 0);
    EXPECT_EQ(haltTicker.ticks, at) << "the click at kernel call `at` halts at the next one";
    // A halted run leaves all three result files empty.
    for (const char* name : {"site7.fdp", "site7.fmp", "site7.pfl"}) EXPECT_EQ(ReadFile(name), "") << name;
    // Every one of the n points of the earlier curve is cleared.
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(TheoDispInfo->velocityG[static_cast<std::size_t>(i)], 0.0);
    EXPECT_EQ(Selected(zv::res::EXDTHD_EXDTYPE), 3) << "the run's choice of curves is not made";
    EXPECT_FALSE(RunActive());
    // The next run starts normally.
    EXPECT_EQ(RunFModel(0, 0), 0);
    EXPECT_GT(TheoDispInfo->velocityG[0], 0.0);
    EXPECT_NE(ReadFile("site7.fdp"), "");
  }
}

TEST_F(RunHaltTest, AHaltDuringTheLoweredEvaluationOfTheSecondParameterEndsTheInversionAfterRowZero) {
  const std::vector<double> wavelengths = {1.0, 2.0, 3.5, 6.0, 10.0, 16.0, 25.0, 40.0};
  SetModel({{2.0, 0.0, 180.0, 1.8, 0.3333, 0.01}, {4.0, 0.0, 330.0, 1.8, 0.3333, 0.01}});
  SetObserved(2, {150, 165, 190, 230, 260, 280, 290, 295}, wavelengths);
  INV->MODELPARM = 3;  // H1, Vs1, Vs2
  INV->runCount = 2;
  INV->ModelSourceIndex = 0;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.05;
  // Iteration 0 evaluates the eight points; H1 is raised and lowered (sixteen), then Vs1 is
  // raised (eight more) and lowered: the click comes at the third point of the lowered model.
  bool lowered = false;
  std::string progress;
  // The click comes at kernel call 8 + 16 + 8 + 3 = 35.
  Tick(8 + 16 + 8 + 3, [this, &lowered, &progress] {
    // Records whether the engine's Vs[1] is below 180 at the click, which tells the lowered
    // evaluation apart from the raised one.
    lowered = Eng.Vs[1] < 180.0;
    zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_PROCESSMSG, progress);
    ClickHalt();
  });
  EXPECT_EQ(RunInvAnal(), -1);
  EXPECT_TRUE(lowered);
  // The progress text read at the click names the derivative being computed.
  EXPECT_EQ(progress, "Calculating G matrix: Layer 1 * Deriv. of  H Vs");
  EXPECT_EQ(HaltProcessFlag, 0);
  // Only iteration 0 finished: row 0 holds the starting Vs of 180 and a finite RMS, and the
  // iteration list holds only "INV 0".
  EXPECT_EQ(LastInvIteration, 0);
  EXPECT_FALSE(RunActive());
  EXPECT_EQ(INV->rowVs[0][0], 180.0);
  EXPECT_TRUE(std::isfinite(INV->rowRMS[0]));
  EXPECT_EQ(zv::test::ListItems(exdthd, zv::res::EXDTHD_ITERNO), (zv::test::ListItemPairs{{"INV 0", 0}}));
  const std::string fdp = ReadFile("site7.fdp");
  // The .fdp begins with iteration 0's block and has none for iteration 1.
  EXPECT_EQ(fdp.find("Iteration no. :  0"), 0u);
  EXPECT_EQ(fdp.find("Iteration no. :  1"), std::string::npos);
  EXPECT_EQ(ReadFile("site7.n"), "") << "the update was not reached";
  // Stops any further tick and clears the inversion state set above, since both outlive the test.
  haltTicker.running = false;
  zv::ui::ProcessSystemEvents();
  ResetInversionState();
}

TEST_F(RunHaltTest, AHaltConfirmedWhileNothingRanDoesNotStopTheNextRun) {
  SetModel({{0.0, 0.0, 200.0, 1800.0, 0.25, 0.01}});
  SetGenerated(2, 1, 1.0, 10.0, 3, 1.0);
  popups.ExpectConfirm(1, "halt the process");
  // The callback is called directly while no run is active, and the confirmed halt sets
  // HaltProcessFlag to 1.
  zv::ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_HALTPROCESS, zv::ui::kEventCommit);
  EXPECT_EQ(HaltProcessFlag, 1);
  // The run still returns 0 and fills the curve, so a flag set before the run does not halt it.
  EXPECT_EQ(RunFModel(0, 0), 0);
  EXPECT_GT(TheoDispInfo->velocityG[2], 0.0);
}

TEST_F(RunHaltTest, EveryGuardedCommandDuringARunIsRefusedAndTheRunCompletes) {
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  const int meas = zv::project::PanelHandle(zv::project::kSlotMEASPANEL);
  const int main = zv::project::PanelHandle(zv::project::kSlotPANEL);
  struct Command {
    const char* name;
    std::function<int()> post;
  };
  // Each entry posts one user action and returns the status of the post; the refusal comes when
  // the running forward run processes that event.
  const std::vector<Command> commands = {
      {"File > New", [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_NEW); }},
      {"File > Open", [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_OPEN); }},
      {"Recall", [meas] { return zv::ui::PostUserClick(meas, zv::res::MEASPANEL_RECALL); }},
      {"File > Import", [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_IMPORT_ASCII); }},
      {"Import > Measurements from [Quorvet]",
       [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_IMPORT_PREVRAWDATA); }},
      {"Import > Analysis Data from [Quorvet]",
       [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_IMPORT_ANALYSIS); }},
      {"Import > Exp. Dispersion Data",
       [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_IMPORT_EXDFILE); }},
      {"Run button", [this] { return zv::ui::PostUserClick(exdthd, zv::res::EXDTHD_RUN_FMODEL); }},
      {"Run menu", [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_MODELING_RUN_FMODELING); }},
      {"File > Exit", [bar] { return zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_EXIT); }},
      {"close box", [main] { return zv::ui::PostPanelEvent(main, zv::ui::kEventClose); }},
  };
  SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02}, {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}});
  SetGenerated(2, 2, 5.0, 50.0, 8, -1.0);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // Each refused command shows kHaltFirstText once.
    popups.ExpectMessage(kHaltFirstText);
    // At kernel call 3 the command is posted into the running forward run.
    Tick(3, [&c] { EXPECT_EQ(c.post(), zv::ui::kOk); });
    EXPECT_EQ(RunFModel(0, 0), 0);
    EXPECT_GT(TheoDispInfo->velocityG[0], 0.0);
    // File > Exit and the close box are refused too, so no quit is requested.
    EXPECT_FALSE(zv::ui::QuitRequested());
  }
  // Between runs the same commands act again (here: the Run button).
  EXPECT_EQ(zv::ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_RUN_FMODEL, zv::ui::kEventCommit), 0);
  EXPECT_NE(ReadFile("site7.fdp"), "");
}

}  // namespace
}  // namespace zv::model
