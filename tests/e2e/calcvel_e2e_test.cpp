// zelvora4p1 run unattended on a project of three two-channel measurements of the simulated
// device: one "masking" line per measurement and "calcVel" end with status 0, and the saved
// project holds the global curve and one array curve per pair, which "Load curves" of the
// forward-modeling panel then takes into the forward model.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/panels/rep_curve_data.h"
#include "project/resource/fmodeling.h"
#include "modeling/records/fmodel_record.h"
#include "tests/analysis/panels/simulated_site.h"
#include "tests/util/program_run.h"

namespace {

namespace fs = std::filesystem;

TEST(CalcVelEndToEnd, AnUnattendedRunMasksAveragesAndSavesTheCurves) {
  zv::test::TempDir temp;
  const fs::path project = temp / "site.da";
  const std::vector<zv::test::SimMask> masks = {{0.0, 4.0, 0}, {100.0, 1.0e6, 0}};
  std::vector<zv::test::SimMeasurement> measurements = {{"", {2.0, 4.0}, {{0, 1}}, masks},
                                                        {"m26", {2.0, 6.0}, {{0, 1}}, masks},
                                                        {"m48", {4.0, 8.0}, {{0, 1}}, masks}};
  ASSERT_NO_FATAL_FAILURE(zv::test::MeasureSimulatedProject(project.string(), measurements, ""));

  std::string commands;
  for (const auto& m : measurements) commands += "masking " + m.id + " 0 2500 2400 35 30\n";
  zv::test::WriteFileBytes(temp / "cmd.txt", commands + "calcVel\n");
  const zv::test::ProgramRun run =
      zv::test::RunCaptured("cd " + zv::test::ShellQuoted(temp.path().string()) +
                                " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout 60 " +
                                zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old site.da cmd.txt",
                            temp.path());
  const std::string& errors = run.errors;
  EXPECT_EQ(run.status, 0) << errors;
  EXPECT_NE(errors.find("line 4: calcVel: "), std::string::npos) << errors;

  zv::ui::ResetUserInterface();
  zv::daq::UnloadDriver();
  ASSERT_EQ(zv::app::StartUp(), 0);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  const zv::analysis::RepCurveData data = zv::analysis::DatabaseRepCurveData();
  const zv::project::GDisp* global = zv::lists::ListGetItem(data.global, 1);
  ASSERT_NE(global, nullptr);
  EXPECT_GT(global->NumPoints, 10);
  ASSERT_EQ(zv::lists::ListNumItems(data.arrays), 3);
  for (int position = 1; position <= 3; ++position)
    EXPECT_EQ(zv::lists::ListGetItem(data.arrays, position)->NumPoints, global->NumPoints);

  // "Load curves" of the forward-modeling panel takes exactly these curves into the forward
  // model and shows the array face.
  const int fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  ASSERT_EQ(zv::ui::CallCtrlCallback(fmodeling, zv::res::FMODELING_LOADDISPCURV, zv::ui::kEventCommit), 0);
  const zv::model::FModelRecord& f = *zv::model::FModelParam;
  EXPECT_EQ(f.DispCurvInfo, 1);
  ASSERT_EQ(f.nDispPointsG, global->NumPoints);
  for (int i = 1; i <= global->NumPoints; ++i)
    EXPECT_EQ(f.velocityG[static_cast<std::size_t>(i - 1)], global->Vel[i]) << i;
  ASSERT_EQ(f.nDispCurves, 3);
  // Column c is the c-th pair of the pair list: here measurement c's pair, whatever the order
  // of the array curves' list.
  for (int c = 1; c <= 3; ++c) {
    const zv::project::ADisp* a = nullptr;
    for (int position = 1; position <= 3; ++position)
      if (zv::lists::ListGetItem(data.arrays, position)->Key == c)
        a = zv::lists::ListGetItem(data.arrays, position);
    ASSERT_NE(a, nullptr) << c;
    ASSERT_EQ(f.nDispPoints, a->NumPoints);
    for (int i = 1; i <= a->NumPoints; ++i)
      EXPECT_EQ(f.velocityA[static_cast<std::size_t>((i - 1) * 3 + c - 1)], a->Vel[i]) << c << " " << i;
  }
  int face = 0;
  zv::ui::GetCtrlVal(fmodeling, zv::res::FMODELING_GLOBAL_ARRAY, face);
  EXPECT_EQ(face, 2) << "the array face";
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
}

}  // namespace
