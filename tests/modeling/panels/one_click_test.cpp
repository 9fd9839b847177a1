// One-click inversion on the demo's data: the four pairs imported, masked and averaged by the
// batch commands in the program, then ONECLICK_RUN with a 2-D forward model. Also the forward
// run's button fills the history plot and the results box.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/batch.h"
#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "platform/ui/runtime.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
namespace fs = std::filesystem;
using namespace zv::res;

// Builds the demo project: copies the four pair files from the examples folder into a temporary
// folder, makes it the working folder, imports, masks and averages them through batch commands,
// then deletes the project file so a test can see whether the run saves it.
class DemoDataOneClick : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    // Cleared both before and after each test so rows from another test cannot carry over.
    ResetInversionState();
    StartedProgram::SetUp();
    // Stops here if the started program failed to come up; TearDown then skips restoring the
    // working folder, since previousDir is still empty.
    if (HasFatalFailure()) return;
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    for (const char* name : {"pair1.hyx", "pair2.hyx", "pair3.hyx", "pair4.hyx"})
      fs::copy(examples / name, dir / name);
    // Saved so TearDown can restore the working folder the temporary folder replaced.
    previousDir = fs::current_path();
    fs::current_path(dir.path());
    zv::project::CurrentProjectPath = (dir / "demo.da").string();
    FModelParam->analysis = 2;  // as the demo's start project
    SetFModelParam();
    const char* lines[][5] = {{"import", "pair1", "2-4m", "2", "4"},
                              {"import", "pair2", "4-8m", "4", "8"},
                              {"import", "pair3", "8-16m", "8", "16"},
                              {"import", "pair4", "16-32m", "16", "32"}};
    // Each import gives the file stem, the curve id later used by masking, and two numbers.
    for (const auto& line : lines)
      ASSERT_EQ(Run(zv::project::kBatchImport, {line[1], line[2], line[3], line[4]}),
                zv::project::CommandStatus::Succeeded);
    for (const char* id : {"2-4m", "4-8m", "8-16m", "16-32m"})
      ASSERT_EQ(Run(zv::project::kBatchMasking, {id, "0", "2500", "2400", "35", "30"}),
                zv::project::CommandStatus::Succeeded);
    ASSERT_EQ(Run(zv::project::kBatchCalcVel, {}), zv::project::CommandStatus::Succeeded);
    // Removed so the one-click test's check for demo.da shows that the run itself saved it.
    fs::remove(zv::project::CurrentProjectPath);
  }
  void TearDown() override {
    if (!previousDir.empty()) fs::current_path(previousDir);
    StartedProgram::TearDown();
    ResetInversionState();
    // DepthToWaveLRatio is also set back to 0.0 so the next test starts from it.
    DepthToWaveLRatio = 0.0;
  }
  // Wraps RunBatchCommand; only the status of its result is used.
  static zv::project::CommandStatus Run(int command, std::vector<std::string> args) {
    return zv::app::RunBatchCommand({command, std::move(args), 1}).status;
  }
  zv::test::TempDir dir;
  fs::path previousDir;
};

TEST_F(DemoDataOneClick, OneClickRunsCandidatesInversionSaveResultsBoxAndFile) {
  ASSERT_EQ(FModelParam->analysis, 2);
  ASSERT_GT(FModelParam->nLayers, 1) << "calcVel laid the table out";
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  ASSERT_EQ(ui::CallCtrlCallback(inversion, INVERSION_ONECLICK_RUN, ui::kEventCommit), 0);
  for (int k = 1; k <= 10; ++k) EXPECT_GT(SMP->rowRMS[k], 0.0) << "candidate " << k;
  // On this data the run stops after five iterations.
  EXPECT_EQ(LastInvIteration, 5);
  EXPECT_LT(INV->rowRMS[LastInvIteration], INV->rowRMS[0]);
  EXPECT_TRUE(fs::exists(dir / "demo.da"));
  int visible = 0;
  ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotANALRESULT), ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  // The box and the file report the last iteration, as the batch's inversion does, although the
  // modeling page was in its forward-modeling face.
  std::string lastRow;
  GetResultTextBox(0, LastInvIteration, lastRow, *INV);
  std::string box;
  ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_RESULTS, box);
  // The box and the report both start with section 0 of the last iteration's row.
  EXPECT_EQ(box.rfind(lastRow, 0), 0u) << box;
  const std::string report = zv::test::ReadFileBytes(dir / "demo_f.results");
  EXPECT_EQ(report.rfind(lastRow, 0), 0u) << report;
  EXPECT_NE(report.find("     Layer   Resolution"), std::string::npos);
}

// The forward run button draws one plot in PROFILE and fills the results box, whose text starts
// with "Layer No.".
TEST_F(DemoDataOneClick, TheForwardRunButtonDrawsTheProfileAndFillsTheResultsBox) {
  const int page = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  ASSERT_EQ(ui::CallCtrlCallback(page, EXDTHD_RUN_FMODEL, ui::kEventCommit), 0);
  EXPECT_EQ(ui::InspectCtrl(page, EXDTHD_PROFILE)->graph.plots.size(), 1u);
  std::string box;
  ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_RESULTS, box);
  EXPECT_EQ(box.rfind("Layer No.", 0), 0u) << box;
}

}  // namespace
}  // namespace zv::model
