// The batch command "calcVel" on pairs whose points lie on a known curve.

#include "app/batch.h"
#include "analysis/panels/calcvel_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/resource/dispcurv.h"
#include "project/resource/fmodeling.h"
#include "project/resource/panel.h"
#include "fileio/project_commands.h"
#include "modeling/panels/starting_model.h"
#include "modeling/records/fmodel_record.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::analysis {
namespace {

class CalcVelCommand : public zv::test::DispersionProject {
 protected:
  void SetUp() override {
    DispersionProject::SetUp();
    zv::project::CurrentProjectPath = (temp / "curves.da").string();
  }
  static zv::project::CommandResult Run() {
    return zv::app::RunBatchCommand({zv::project::kBatchCalcVel, {}, 1});
  }
  zv::test::TempDir temp;
};

TEST_F(CalcVelCommand, AveragesTheIncludedPairsShowsTheCurvesAndSavesTheProject) {
  const int a = AddMeasurement("a", {2.0, 4.0, 8.0});
  AddPair(a, 0, 1, 5.0, 40.0);
  AddPair(a, 1, 2, 8.0, 50.0);
  AddPair(a, 0, 2, 5.0, 50.0, 0);  // excluded: no array curve
  ASSERT_TRUE(zv::project::BatchCommandRegistered(zv::project::kBatchCalcVel));
  const zv::project::CommandResult r = Run();
  ASSERT_EQ(r.status, zv::project::CommandStatus::Succeeded) << r.text;

  const project::GDisp* global = zv::lists::ListGetItem(Db().GDispList.get(), 1);
  ASSERT_NE(global, nullptr);
  ASSERT_GT(global->NumPoints, 0);
  for (int i = 1; i <= global->NumPoints; ++i)
    EXPECT_NEAR(global->Vel[i], zv::test::SiteVelocity(global->Freq[i]), 1e-4 * global->Vel[i]) << i;
  EXPECT_EQ(r.text, std::to_string(global->NumPoints) + " global points, 2 array curves");
  int type = -1, page = -1;
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotDISPCURV), zv::res::DISPCURV_DISPCURVTYPE,
                     type);
  zv::ui::GetActiveTabPage(zv::project::PanelHandle(zv::project::kSlotPANEL), zv::res::PANEL_KiroqPANEL,
                           page);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(page, 2);
  // The starting layer table is laid out to half the longest array wavelength and the array
  // curves are in the forward-model record.
  const int fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  double maxDepth = 0.0;
  int nLayers = 0;
  zv::ui::GetCtrlVal(fm, zv::res::FMODELING_MAXDEPTH, maxDepth);
  zv::ui::GetCtrlVal(fm, zv::res::FMODELING_NLAYERS, nLayers);
  EXPECT_NEAR(maxDepth, 0.5 * zv::model::LargestIncludedArrayWavelength(), 1e-12);
  EXPECT_GT(maxDepth, 0.0);
  ASSERT_NE(zv::model::FModelParam, nullptr);
  EXPECT_EQ(zv::model::FModelParam->nLayers, nLayers);
  EXPECT_GT(nLayers, 1);
  EXPECT_EQ(zv::model::FModelParam->dispCurvType, 2);
  EXPECT_EQ(zv::model::FModelParam->nDispCurves, 2);

  const int points = global->NumPoints;
  ASSERT_EQ(zv::fileio::OpenFileProc(zv::project::CurrentProjectPath), 0);
  const project::GDisp* saved = zv::lists::ListGetItem(Db().GDispList.get(), 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->NumPoints, points);
}

// Nothing to average: the line fails with the reason, said once by the line, and nothing is laid
// out (no message of Set Layers, "Please fill in the required max. depth.") or saved.
TEST_F(CalcVelCommand, FailsWithoutAnIncludedPoint) {
  const int a = AddMeasurement("a", {2.0, 4.0});
  AddPair(a, 0, 1, 5.0, 40.0, 0);
  const zv::project::CommandResult r = Run();
  EXPECT_EQ(r.status, zv::project::CommandStatus::Failed);
  EXPECT_EQ(r.text, kNoIncludedPairText);
  EXPECT_TRUE(popups.Shown().empty());
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath)) << "a failed line saves nothing";
}

}  // namespace
}  // namespace zv::analysis
