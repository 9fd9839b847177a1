// Starting-model candidates through the RUN_SMP button and the Inversion menu, popups scripted.

#include "modeling/panels/smp_candidates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/mainmenu.h"
#include "project/text_format.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/run_guard.h"
#include "platform/ui/events.h"
#include "tests/modeling/panels/inversion_panel_fixture.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
using namespace zv::res;

// What each candidate run saw when it read the panel: the status text, the ratio, and whether a
// second RUN_SMP pressed meanwhile was refused. During the run given by haltAt the user presses
// Halt.
struct Observer {
  // Status text of each candidate run in order; its size is the number of runs seen so far.
  std::vector<std::string> status;
  // The value of DepthToWaveLRatio at each run.
  std::vector<double> ratios;
  int outside = 0;  ///< reads outside a run
  // What the second RUN_SMP press returned; the tests expect -1 because it is refused.
  int nestedResult = 0;
  // Run counted from 1 during which Halt is clicked; 0 means never.
  int haltAt = 0;
  int failAt = 0;  ///< the run that the reader fails
};
// Points at the running test's Observer between SetUp and TearDown, since the reader has no other
// way to reach it.
Observer* observer = nullptr;

int ObservingReader() {
  Observer& o = *observer;
  // The command's own reading, before anything changes, is no candidate run.
  if (!RunActive()) {
    ++o.outside;
    return 0;
  }
  std::string text;
  ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_STATUSMSG, text);
  o.status.push_back(text);
  o.ratios.push_back(DepthToWaveLRatio);
  // During the second run a nested RUN_SMP press goes through the callback directly.
  if (o.status.size() == 2)
    o.nestedResult = ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotINVERSION),
                                          INVERSION_RUN_SMP, ui::kEventCommit);
  // The Halt click is only posted, so it takes effect when the run next processes events.
  if (static_cast<int>(o.status.size()) == o.haltAt)
    ui::PostUserClick(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_HALTPROCESS);
  // Returning -1 makes the read of that run fail.
  return static_cast<int>(o.status.size()) == o.failAt ? -1 : 0;
}

class CandidateRuns : public InversionPanelTest {
 protected:
  void SetUp() override {
    InversionPanelTest::SetUp();
    // The observer pointer and the reader are set after the base SetUp and removed before the base
    // TearDown.
    observer = &seen;
    SetRunModelReader(&ObservingReader);
  }
  void TearDown() override {
    SetRunModelReader(nullptr);
    observer = nullptr;
    InversionPanelTest::TearDown();
  }
  // Calls the RUN_SMP callback directly and returns its result.
  int Press() { return ui::CallCtrlCallback(inversion, INVERSION_RUN_SMP, ui::kEventCommit); }
  Observer seen;
};

TEST_F(CandidateRuns, TheDefaultsEvaluateTenRatiosAndAdoptTheLeastRmsAsTheSavedForwardModel) {
  popups.ExpectMessage(kHaltFirstText);  // the RUN_SMP pressed during candidate 2
  ASSERT_EQ(Press(), 0);
  ASSERT_EQ(seen.ratios.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    // The ten ratios run from 0.35 to 0.65 in steps of 0.3/9. For k = 1 that is 0.35 + 0.0333… =
    // 0.383333 with %lg's six significant digits.
    const double ratio = 0.35 + k * 0.3 / 9.0;
    EXPECT_NEAR(seen.ratios[static_cast<std::size_t>(k)], ratio, 1e-12);
    EXPECT_EQ(seen.status[static_cast<std::size_t>(k)],
              zv::project::Printf("Starting Model P. %d : alpha=%lg", k + 1, ratio));
  }
  EXPECT_EQ(seen.status[1], "Starting Model P. 2 : alpha=0.383333");
  EXPECT_EQ(seen.outside, 1) << "one run from the first candidate to the last, the panel judged before";
  EXPECT_EQ(seen.nestedResult, -1);
  EXPECT_FALSE(RunActive());

  // Ten candidates appear in each list; the inversion list's form differs, as Candidates(10, true)
  // marks.
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(10));
  EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), Candidates(10, true));
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), Candidates(10));
  int shown = -1;
  ui::GetCtrlIndex(exdthd, EXDTHD_ITERNO, shown);
  // The last candidate, index 9, stays selected.
  EXPECT_EQ(shown, 9);
  // Candidate k sits in SMP row k, and the least rowRMS of rows 1 to 10 is the one adopted.
  int best = 1;
  for (int k = 1; k <= 10; ++k) {
    EXPECT_GT(SMP->rowRMS[k], 0.0) << k;
    if (SMP->rowRMS[k] < SMP->rowRMS[best]) best = k;
  }
  ASSERT_EQ(FModelParam->nLayers, SMP->nLayers);
  for (int i = 0; i < SMP->nLayers; ++i)
    EXPECT_EQ(FModelParam->layerVs[static_cast<std::size_t>(i)], SMP->rowVs[best][i]) << i;
  // Adopting saves the project file.
  EXPECT_TRUE(std::filesystem::exists(zv::project::CurrentProjectPath));
}

TEST_F(CandidateRuns, OneRatioUsesRatioFromWhateverRatioToIs) {
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_POINT, 1);
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_TO, 0.9);
  ASSERT_EQ(Press(), 0);
  // With one point only ratio-from (0.35) is used, whatever ratio-to holds.
  EXPECT_EQ(seen.ratios, std::vector<double>{0.35});
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(1));
}

TEST_F(CandidateRuns, AHaltDuringTheThirdCandidateKeepsTheFirstTwo) {
  seen.haltAt = 3;
  popups.ExpectMessage(kHaltFirstText);
  popups.ExpectConfirm(1, "halt the process");
  int bar = 0;
  ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
  // The menu item starts the same search as the button.
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_DETERMINSMP);
  EXPECT_EQ(seen.ratios.size(), 3u);
  // The halted third candidate is neither listed nor kept, so row 3 stays 0.
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(2));
  EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), Candidates(2, true));
  EXPECT_GT(SMP->rowRMS[2], 0.0);
  EXPECT_EQ(SMP->rowRMS[3], 0.0);
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath)) << "the menu adopts nothing";
}

TEST_F(CandidateRuns, WithoutAGlobalCurveOnlyThePreInversionRuns) {
  // An earlier inversion entry that the refusal must leave in place.
  ui::InsertListItem(exdthd, EXDTHD_ITERNO, -1, "INV 0", 0);
  SMP->rowRMS[1] = 7.0;
  // Zeroing velocityG leaves no global curve, which refuses the search.
  std::fill(FModelParam->velocityG.begin(), FModelParam->velocityG.end(), 0.0);
  popups.ExpectMessage(kCalculateGlobalCurveText);
  EXPECT_EQ(Press(), -1);
  EXPECT_TRUE(seen.ratios.empty());
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), std::vector<std::string>{"INV 0"});
  EXPECT_EQ(SMP->rowRMS[1], 7.0);
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath));  // no candidate offered
}

TEST_F(CandidateRuns, ACandidateRunThatFailsLeavesThePreviousSearchAndAdoptsNothing) {
  for (auto [panel, control] : {std::pair{exdthd, EXDTHD_ITERNO}, std::pair{inversion, INVERSION_INV_SMP},
                                std::pair{fmodeling, FMODELING_COPYPRF}})
    ui::InsertListItem(panel, control, -1, "INV 1", 1);
  SMP->rowRMS[1] = 7.0;
  const FModelRecord before = *FModelParam;
  // Unlike a halt, a failed third read keeps neither of the first two candidates: row 2 stays 0
  // and the lists keep only their earlier "INV 1".
  seen.failAt = 3;
  popups.ExpectMessage(kHaltFirstText);  // the RUN_SMP pressed during candidate 2
  EXPECT_EQ(Press(), -1);
  EXPECT_EQ(seen.ratios.size(), 3u);
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), std::vector<std::string>{"INV 1"});
  // The inversion list keeps "Given Model P." as its first item, ahead of the listed rows.
  EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), (std::vector<std::string>{"Given Model P.", "INV 1"}));
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), std::vector<std::string>{"INV 1"});
  EXPECT_EQ(SMP->rowRMS[1], 7.0);
  EXPECT_EQ(SMP->rowRMS[2], 0.0);
  EXPECT_EQ(FModelParam->layerVs, before.layerVs);
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath)) << "nothing adopted or saved";
}

TEST_F(CandidateRuns, ARefusedSearchChangesNothingAndAdoptsNothing) {
  SetRunModelReader(previousReader);  // the panel is judged as in the window
  // What the search would replace: an offered candidate and its row.
  ui::InsertListItem(exdthd, EXDTHD_ITERNO, -1, "SMP 1", -1);
  ui::InsertListItem(inversion, INVERSION_INV_SMP, -1, "SMP 1", -1);
  ui::InsertListItem(fmodeling, FMODELING_COPYPRF, -1, "SMP 1", -1);
  SMP->rowRMS[1] = 7.0;
  const FModelRecord before = *FModelParam;
  struct Case {
    const char* name;
    void (*edit)(int fmodeling, int inversion);
    const char* message;
  };
  const Case cases[] = {
      {"a Vs of -5 in the table",
       [](int fm, int) {
         ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {3, 1}, -5.0);
       },
       "Invalid value of Vp, Vs or Poisson's Ratio !"},
      {"ratios from 0", [](int, int inv) { ui::SetCtrlVal(inv, INVERSION_ALPHA_FROM, 0.0); },
       "The Depth-to-WaveL Ratios must lie above 0 and at most 10 (not 0 to 0.65)."},
      {"Vs bounds of the inversion that follows crossed",
       [](int, int inv) { ui::SetCtrlVal(inv, INVERSION_UB_VS, 5.0); },
       "The bounds of Vs must lie above 0 and at most 1e+09, the lower below the upper (not 10 to 5)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reloaded model with ratio-from and the Vs bound restored, so only
    // its own edit is wrong.
    SetFModelParam();
    ui::SetCtrlVal(inversion, INVERSION_ALPHA_FROM, 0.35);
    ui::SetCtrlVal(inversion, INVERSION_UB_VS, 1e5);
    c.edit(fmodeling, inversion);
    popups.ExpectMessage(c.message);
    EXPECT_EQ(Press(), -1);
    EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), std::vector<std::string>{"SMP 1"});
    EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), (std::vector<std::string>{"Given Model P.", "SMP 1"}));
    EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), std::vector<std::string>{"SMP 1"});
    EXPECT_EQ(SMP->rowRMS[1], 7.0);
    // A refused search stores neither ratio-from nor the Vs bound.
    EXPECT_EQ(SMP->ratioFrom, 0.35);
    EXPECT_EQ(INV->UB_VS, 1e5);
    EXPECT_EQ(FModelParam->layerVs, before.layerVs);
    EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath)) << "nothing adopted or saved";
  }
}

TEST_F(CandidateRuns, NoRatioGivesItsMessageAndNothingElse) {
  // Zero ratio points gives kNoRatiosText and no candidate run.
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_POINT, 0);
  ui::InsertListItem(fmodeling, FMODELING_COPYPRF, -1, "SMP 1", -1);
  popups.ExpectMessage(kNoRatiosText);
  EXPECT_EQ(Press(), -1);
  EXPECT_TRUE(seen.ratios.empty());
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), std::vector<std::string>{"SMP 1"});
}

}  // namespace
}  // namespace zv::model
