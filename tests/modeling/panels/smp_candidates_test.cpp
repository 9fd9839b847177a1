// Starting-model candidates through the RUN_SMP button and the Inversion menu, popups scripted.

#include "modeling/panels/smp_candidates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

// What each candidate run saw when it read the panel: the status text, the guard, and whether a
// second RUN_SMP pressed meanwhile was refused. During the run given by haltAt the user presses
// Halt.
struct Observer {
  std::vector<std::string> status;
  std::vector<double> ratios;
  bool alwaysActive = true;
  int nestedResult = 0;
  int haltAt = 0;
};
Observer* observer = nullptr;

int ObservingReader() {
  Observer& o = *observer;
  std::string text;
  ui::GetCtrlVal(zv::app::PanelHandle(zv::app::kSlotEXDTHD), EXDTHD_STATUSMSG, text);
  o.status.push_back(text);
  o.ratios.push_back(DepthToWaveLRatio);
  o.alwaysActive = o.alwaysActive && RunActive();
  if (o.status.size() == 2)
    o.nestedResult = ui::CallCtrlCallback(zv::app::PanelHandle(zv::app::kSlotINVERSION), INVERSION_RUN_SMP,
                                          ui::kEventCommit);
  if (static_cast<int>(o.status.size()) == o.haltAt)
    ui::PostUserClick(zv::app::PanelHandle(zv::app::kSlotEXDTHD), EXDTHD_HALTPROCESS);
  return 0;
}

class CandidateRuns : public InversionPanelTest {
 protected:
  void SetUp() override {
    InversionPanelTest::SetUp();
    observer = &seen;
    SetRunModelReader(&ObservingReader);
  }
  void TearDown() override {
    SetRunModelReader(nullptr);
    observer = nullptr;
    InversionPanelTest::TearDown();
  }
  int Press() { return ui::CallCtrlCallback(inversion, INVERSION_RUN_SMP, ui::kEventCommit); }
  Observer seen;
};

TEST_F(CandidateRuns, TheDefaultsEvaluateTenRatiosAndAdoptTheLeastRmsAsTheSavedForwardModel) {
  popups.ExpectMessage(kHaltFirstText);  // the RUN_SMP pressed during candidate 2
  ASSERT_EQ(Press(), 0);
  ASSERT_EQ(seen.ratios.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    const double ratio = 0.35 + k * 0.3 / 9.0;
    EXPECT_NEAR(seen.ratios[static_cast<std::size_t>(k)], ratio, 1e-12);
    EXPECT_EQ(seen.status[static_cast<std::size_t>(k)],
              zv::app::Printf("Starting Model P. %d : alpha=%lg", k + 1, ratio));
  }
  EXPECT_EQ(seen.status[1], "Starting Model P. 2 : alpha=0.383333");
  EXPECT_TRUE(seen.alwaysActive) << "one run from the first candidate to the last";
  EXPECT_EQ(seen.nestedResult, -1);
  EXPECT_FALSE(RunActive());

  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(10));
  EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), Candidates(10, true));
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), Candidates(10));
  int shown = -1;
  ui::GetCtrlIndex(exdthd, EXDTHD_ITERNO, shown);
  EXPECT_EQ(shown, 9);
  int best = 1;
  for (int k = 1; k <= 10; ++k) {
    EXPECT_GT(SMP->rowRMS[k], 0.0) << k;
    if (SMP->rowRMS[k] < SMP->rowRMS[best]) best = k;
  }
  ASSERT_EQ(FModelParam->nLayers, SMP->nLayers);
  for (int i = 0; i < SMP->nLayers; ++i)
    EXPECT_EQ(FModelParam->layerVs[static_cast<std::size_t>(i)], SMP->rowVs[best][i]) << i;
  EXPECT_TRUE(std::filesystem::exists(zv::app::CurrentProjectPath));
}

TEST_F(CandidateRuns, OneRatioUsesRatioFromWhateverRatioToIs) {
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_POINT, 1);
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_TO, 0.9);
  ASSERT_EQ(Press(), 0);
  EXPECT_EQ(seen.ratios, std::vector<double>{0.35});
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(1));
}

TEST_F(CandidateRuns, AHaltDuringTheThirdCandidateKeepsTheFirstTwo) {
  seen.haltAt = 3;
  popups.ExpectMessage(kHaltFirstText);
  popups.ExpectConfirm(1, "halt the process");
  int bar = 0;
  ui::GetPanelMenuBar(zv::app::PanelHandle(zv::app::kSlotPANEL), bar);
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_DETERMINSMP);
  EXPECT_EQ(seen.ratios.size(), 3u);
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), Candidates(2));
  EXPECT_EQ(Items(inversion, INVERSION_INV_SMP), Candidates(2, true));
  EXPECT_GT(SMP->rowRMS[2], 0.0);
  EXPECT_EQ(SMP->rowRMS[3], 0.0);
  EXPECT_FALSE(std::filesystem::exists(zv::app::CurrentProjectPath)) << "the menu adopts nothing";
}

TEST_F(CandidateRuns, WithoutAGlobalCurveOnlyThePreInversionRuns) {
  ui::InsertListItem(exdthd, EXDTHD_ITERNO, -1, "INV 0", 0);
  SMP->rowRMS[1] = 7.0;
  std::fill(FModelParam->velocityG.begin(), FModelParam->velocityG.end(), 0.0);
  popups.ExpectMessage(kCalculateGlobalCurveText);
  EXPECT_EQ(Press(), -1);
  EXPECT_TRUE(seen.ratios.empty());
  EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), std::vector<std::string>{"INV 0"});
  EXPECT_EQ(SMP->rowRMS[1], 7.0);
  EXPECT_FALSE(std::filesystem::exists(zv::app::CurrentProjectPath));  // no candidate offered
}

TEST_F(CandidateRuns, NoRatioGivesItsMessageAndNothingElse) {
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_POINT, 0);
  ui::InsertListItem(fmodeling, FMODELING_COPYPRF, -1, "SMP 1", -1);
  popups.ExpectMessage(kNoRatiosText);
  EXPECT_EQ(Press(), -1);
  EXPECT_TRUE(seen.ratios.empty());
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), std::vector<std::string>{"SMP 1"});
}

}  // namespace
}  // namespace zv::model
