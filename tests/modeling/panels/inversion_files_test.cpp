// The files beside the project as the modeling commands leave them, through their buttons and
// menus: one-click inversion keeps one backup of the project as it was before it, the candidate
// search leaves the adopted candidate's result files, a command that drops the inversion takes
// the inversion's files along, and the report with no row to report writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/engine/inversion_run.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/text_format.h"
#include "tests/modeling/panels/inversion_panel_fixture.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
namespace fs = std::filesystem;
using namespace zv::res;

class FilesBesideTheProject : public InversionPanelTest {
 protected:
  void SetUp() override {
    InversionPanelTest::SetUp();
    if (HasFatalFailure()) return;
    ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
    ui::SetCtrlVal(inversion, INVERSION_ALPHA_POINT, 3);
    ui::SetCtrlVal(inversion, INVERSION_NITER, 1);
  }
  // The first line of a result file: "Iteration no. : <row> (...) ... RMS error (Vel=<rms>)".
  std::string Header(const char* ext) const {
    const std::string text = zv::test::ReadFileBytes(dir / ("site7." + std::string(ext)));
    return text.substr(0, text.find('\n'));
  }
  static std::string HeaderOf(int row, double rms) {
    return zv::project::Printf("Iteration no. : %2d (", row) + RunLabel +
           zv::project::Printf(") ... RMS error (Vel=%lg)", rms);
  }
  int bar = 0;
};

// One-Click saves after the candidate search and again after the inversion; the project's backup
// is the file as it was before the click.
TEST_F(FilesBesideTheProject, OneClickKeepsTheProjectAsItWasBeforeItAsTheBackup) {
  zv::test::WriteFileBytes(dir / "site7.da", "the project before the click");
  ASSERT_EQ(ui::PostUserClick(inversion, INVERSION_ONECLICK_RUN), 0);
  ui::ProcessSystemEvents();
  ASSERT_EQ(LastInvIteration, 1) << "the inversion ran";
  EXPECT_NE(zv::test::ReadFileBytes(dir / "site7.da"), "the project before the click");
  EXPECT_TRUE(zv::test::ReadFileBytes(dir / "site7.da.bkup") == "the project before the click")
      << "the backup holds the project of the first save, not the file before the click";
  EXPECT_TRUE(fs::exists(dir / "site7_f.results"));
}

// The button's search adopts the candidate of least RMS error: the result files are that
// candidate's, not the last one evaluated, and the inversion's own files do not stay beside them.
TEST_F(FilesBesideTheProject, TheCandidateSearchLeavesTheAdoptedCandidatesFiles) {
  ASSERT_EQ(ui::CallCtrlCallback(inversion, INVERSION_RUN_INV, ui::kEventCommit), 0);
  ASSERT_TRUE(fs::exists(dir / "site7.fsp"));
  // Falling ratios: on this site the last candidate is not the best.
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_FROM, 0.65);
  ui::SetCtrlVal(inversion, INVERSION_ALPHA_TO, 0.35);
  // The adopted candidate replaces the inversion: asked first.
  popups.ExpectConfirm(1, "The inversion's 2 rows (INV 0–1) will be dropped. Proceed?");
  ASSERT_EQ(ui::CallCtrlCallback(inversion, INVERSION_RUN_SMP, ui::kEventCommit), 0);
  int adopted = 1;
  for (int k = 2; k <= 3; ++k)
    if (SMP->rowRMS[k] < SMP->rowRMS[adopted]) adopted = k;
  ASSERT_NE(SMP->rowRMS[adopted], SMP->rowRMS[3]) << SMP->rowRMS[1] << " " << SMP->rowRMS[2];
  for (const char* ext : {"fdp", "fmp", "pfl"})
    EXPECT_EQ(Header(ext), HeaderOf(-adopted, SMP->rowRMS[adopted]));
  for (const char* ext : {"fsp", "n", "r"})
    EXPECT_FALSE(fs::exists(dir / ("site7." + std::string(ext)))) << ext;
}

// A forward run into row 0 drops the inversion: its files are the run's, and the inversion's
// report and its own files go. A command that changes nothing leaves them.
TEST_F(FilesBesideTheProject, AForwardRunThatDropsTheInversionTakesItsFilesAlong) {
  ASSERT_EQ(ui::CallCtrlCallback(inversion, INVERSION_RUN_INV, ui::kEventCommit), 0);
  ASSERT_EQ(ui::CallCtrlCallback(exdthd, EXDTHD_RESULT_BOX, ui::kEventCommit), 0);
  ASSERT_EQ(ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotANALRESULT),
                                 ANALRESULT_SAVE_RESULT, ui::kEventCommit, 0, -1),
            0);
  const std::map<std::string, std::string> inverted = zv::test::FolderContents(dir.path());
  ASSERT_TRUE(inverted.count("site7_f.results") && inverted.count("site7.fsp"));

  // Load Disp. Curve refused (no representative curve in the project): the inversion and its
  // files stay.
  popups.ExpectMessage();
  ui::CallCtrlCallback(fmodeling, FMODELING_LOADDISPCURV, ui::kEventCommit);
  ASSERT_EQ(LastInvIteration, 1);
  EXPECT_EQ(zv::test::FolderContents(dir.path()), inverted);

  // The forward run asks before it drops the inversion: No leaves the inversion and its files.
  constexpr char kDrop[] = "The inversion's 2 rows (INV 0–1) will be dropped. Proceed?";
  popups.ExpectConfirm(0, kDrop);
  ui::CallMenuCallback(bar, MAINMENU_MODELING_RUN_FMODELING);
  ASSERT_EQ(LastInvIteration, 1);
  EXPECT_EQ(zv::test::FolderContents(dir.path()), inverted);

  popups.ExpectConfirm(1, kDrop);
  ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_MODELING_RUN_FMODELING), 0);
  ASSERT_EQ(LastInvIteration, 0);
  for (const char* name : {"site7_f.results", "site7.fsp", "site7.n", "site7.r"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_EQ(Header("pfl"), HeaderOf(0, INV->rowRMS[0]));
}

// With no profile in the reported row, both Save Results buttons say so before any dialog and
// write nothing.
TEST_F(FilesBesideTheProject, SaveResultsWithNoRowToReportSaysSoAndWritesNoFile) {
  ASSERT_EQ(INV->nLayers, 0);
  for (const int panel : {inversion, zv::project::PanelHandle(zv::project::kSlotANALRESULT)}) {
    const int control = panel == inversion ? INVERSION_SAVE_RESULT : ANALRESULT_SAVE_RESULT;
    popups.ExpectMessage(kNoResultsText);
    EXPECT_EQ(ui::CallCtrlCallback(panel, control, ui::kEventCommit), -1);
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace zv::model
