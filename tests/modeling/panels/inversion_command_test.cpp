/*
 * Drives the inversion command headlessly through its button, its menu form and the batch line,
 * and checks the history rows, lists, message boxes and files it leaves. SetUp first runs the
 * engine's 2-D forward kernel on kTruthLayers to get the observed curve, and each test then calls
 * PrepareStart to lay a uniform start, that curve and the panel settings before pressing RUN_INV
 * through Press or calling RunInvAnalMenu. A point-velocity seam lets tests spoil chosen
 * evaluations. The global records INV and SMP and LastInvIteration are read after each call, so
 * the tests depend on SetUp and TearDown resetting that shared state.
 */
#include "modeling/panels/inversion_command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/batch.h"
#include "project/resource/analresult.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/run_guard.h"
#include "modeling/engine/run_setup.h"
#include "modeling/engine/result_files.h"
#include "project/text_format.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/fmodel_panel.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/modeling/panels/forward_run_fixture.h"

namespace zv::model {
namespace {

// The profile whose curve serves as the observed data, with Vs 150, 250 and 400 from the top layer
// down to the half-space; the first test expects layer 1 to come back within 1 % of 150.
const std::vector<ModelLayer> kTruthLayers = {
    {2.3, 0, 150, 1.8, 0.3333, 0.01}, {4.7, 0, 250, 1.8, 0.3333, 0.01}, {5.0, 0, 400, 1.8, 0.3333, 0.01}};

class InversionCommand : public ForwardRunTest {
 protected:
  // Inversion state is reset before the base fixture sets up and again after it tears down, so no
  // history rows or settings cross from one test to the next.
  void SetUp() override {
    ResetInversionState();
    ForwardRunTest::SetUp();
    inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    // Thirty log-spaced wavelengths: i = 0 gives 1.1 and i = 29 gives 1.1 × 36 = 39.6, each a
    // factor 36^(1/29) above the one before.
    for (int i = 0; i < 30; ++i) wavelengths.push_back(1.1 * std::pow(36.0, i / 29.0));
    // The observed curve of the true profile, from the engine's 2-D kernel.
    SetModel(kTruthLayers);
    SetObserved(2, std::vector<double>(wavelengths.size(), 200.0), wavelengths);
    *TheoDispInfo = *FModelParam;
    ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
    ASSERT_EQ(FS_SetupRun(2, 0, {"site7", "", ""}), 0);
    std::vector<double> v(wavelengths.size() + 1, 0.0), a(v);
    ASSERT_EQ(FS_rWave3D(v.data(), a.data()), 0);
    // The forward run's result files are discarded, so the files a test reads later come from its
    // own commands.
    DiscardResultFiles();
    observed.assign(v.begin() + 1, v.end());
  }

  // The panel shows a start of Vs 250 in every layer over the observed curve.
  void PrepareStart(int niter) {
    // The start keeps the true layering and changes only Vs, to 250, so only the velocities are
    // wrong.
    std::vector<ModelLayer> start = kTruthLayers;
    for (ModelLayer& l : start) l.vs = 250.0;
    SetModel(start);
    SetObserved(2, observed, wavelengths);
    SetFModelParam();
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, niter);
    // Model parameter 1 inverts Vs only, giving one parameter per layer (three here).
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_MODELPARM, 1);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VS, 0.05);
  }

  // Teardown runs in the reverse order of SetUp: base first, then the inversion reset.
  void TearDown() override {
    ForwardRunTest::TearDown();
    ResetInversionState();
  }

  // Returns the callback's status: 0 when the run completed, -1 when the command was refused or
  // the run failed, as the tests below expect.
  int Press() {
    return zv::ui::CallCtrlCallback(inversion, zv::res::INVERSION_RUN_INV, zv::ui::kEventCommit);
  }

  // Collects every label of a list control in index order, so a list's whole contents can be
  // compared in one assertion.
  std::vector<std::string> Items(int panel, int control) const {
    int n = 0;
    zv::ui::GetNumListItems(panel, control, n);
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i) {
      std::string label;
      zv::ui::GetLabelFromIndex(panel, control, i, label);
      labels.push_back(label);
    }
    return labels;
  }

  int inversion = 0;
  std::vector<double> wavelengths;
  std::vector<double> observed;
};

TEST_F(InversionCommand, RunInversionRecoversTheProfileAndPublishesEveryRow) {
  PrepareStart(3);
  ASSERT_EQ(Press(), 0);
  EXPECT_EQ(LastInvIteration, 3);
  // Row 0 is the evaluation of the start, so three iterations leave rows 0 to 3, each expected to
  // lower the RMS of the row before it.
  for (int k = 1; k <= 3; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
  EXPECT_NEAR(INV->rowVs[3][0], 150.0, 0.01 * 150.0);
  // The iteration list holds one entry per row, while the model-source list adds the given model
  // ahead of them and shows no candidates after an inversion.
  EXPECT_EQ(Items(exdthd, zv::res::EXDTHD_ITERNO),
            (std::vector<std::string>{"INV 0", "INV 1", "INV 2", "INV 3"}));
  EXPECT_EQ(Items(inversion, zv::res::INVERSION_INV_SMP),
            (std::vector<std::string>{"Given Model P.", "INV 0", "INV 1", "INV 2", "INV 3"}));
  int selected = -1;
  // Index 3 means the last row, the final iteration, is the one selected.
  zv::ui::GetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, selected);
  EXPECT_EQ(selected, 3);
  EXPECT_NE(ReadFile("site7.fsp").find("(2-D Inversion)"), std::string::npos);
  // The command must release its active-run mark on a normal finish as well.
  EXPECT_FALSE(RunActive());
}

// Data lines of each block of a .n file (one per point the update used), block by block.
std::vector<int> UsedPointsPerUpdate(const std::string& nFile) {
  // One counter per block; data lines seen before the first header are ignored because counts is
  // still empty.
  std::vector<int> counts;
  std::istringstream in(nFile);
  std::string line;
  while (std::getline(in, line)) {
    // A header line opens a new block; after that, any line longer than 4 characters with a digit
    // at position 3 counts as one data line of that block.
    if (line.rfind("Iteration no. :", 0) == 0)
      counts.push_back(0);
    else if (!counts.empty() && line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[3])))
      ++counts.back();
  }
  return counts;
}

TEST_F(InversionCommand, APointWithoutVelocityInOneEvaluationStaysOutOfEveryLaterUpdateOfTheRun) {
  // Evaluation 1 is iteration 0; the sensitivity matrix of iteration 1 then raises Vs1 (2) and
  // lowers it (3). Point 5 finds no velocity in evaluation 2 only.
  PrepareStart(2);
  int evaluation = 0;
  // The seam is called once per point, with indices starting at 1, so index 1 marks the start of
  // each new evaluation.
  SetPointVelocitySeam([&evaluation](long index, double& v) {
    if (index == 1) ++evaluation;
    // Point 5 loses its velocity in the first sensitivity evaluation only, yet the .n file must
    // show it left out of both updates.
    if (evaluation == 2 && index == 5) v = 0.0;
  });
  ASSERT_EQ(Press(), 0);
  // The seam is cleared before the second press so that run sees every velocity.
  SetPointVelocitySeam(nullptr);
  ASSERT_EQ(LastInvIteration, 2);
  const int points = static_cast<int>(observed.size());
  // With 30 points, each of the two updates is expected to use 29.
  EXPECT_EQ(UsedPointsPerUpdate(ReadFile("site7.n")), (std::vector<int>{points - 1, points - 1}));
  for (int k = 1; k <= 2; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;

  // The next run starts with no point marked.
  ASSERT_EQ(Press(), 0);
  EXPECT_EQ(UsedPointsPerUpdate(ReadFile("site7.n")), (std::vector<int>{points, points}));
}

TEST_F(InversionCommand, TheBatchLineOfATrappedInversionWritesEveryTextToStandardError) {
  PrepareStart(10);
  // A Vs ceiling of 350 lies below the half-space's 400, so the run cannot reach the fit and gets
  // trapped.
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UB_VS, 350.0);  // the half-space's Vs is 400
  // The batch command needs a project path; site7.da in the test folder matches the base name the
  // run writes under.
  zv::project::CurrentProjectPath = (dir / "site7.da").string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const zv::project::CommandResult r = zv::app::RunBatchCommand({zv::project::kBatchInversion, {}, 1});
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.status, zv::project::CommandStatus::Failed);
  // The warning is the line's reason, said once, by the line.
  EXPECT_EQ(r.text.rfind("Warning: Increase the uncertainty factor for shear wave velocity:", 0), 0u)
      << r.text;
  // A batch run must keep standard output empty and send all of its text to standard error.
  EXPECT_EQ(output, "");
  EXPECT_NE(errors.find("\n\n\n*** Warning ***\nInversion analysis is trapped. Please decrease the maximum "
                        "constraint for shear wave velocity.\n"),
            std::string::npos)
      << errors;
}

TEST_F(InversionCommand, ARisingRmsIsSaidEverywhereAndAnEndAboveTheStartFailsTheBatchLine) {
  // Two iterations of three Vs parameters: evaluation 15, of iteration 2's update, is the last.
  // It is spoilt to miss every observed velocity by one amount: halfway between the RMS errors
  // of rows 1 and 0, or twice that of row 0.
  struct Case {
    const char* name;
    bool fails;
  };
  // The first case rises but ends below the start and passes; the second ends above the start and
  // fails the line.
  const Case cases[] = {{"rose after iteration 1", false}, {"ended above its start", true}};
  zv::project::CurrentProjectPath = (dir / "site7.da").string();
  const int result = zv::project::PanelHandle(zv::project::kSlotANALRESULT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareStart(2);
    int evaluation = 0;
    SetPointVelocitySeam([this, &evaluation, &c](long index, double& v) {
      // The evaluations come to 1 for row 0, 6 for iteration 1's sensitivities (a raise and a
      // lower for each of three Vs), 1 for row 1, 6 more, and finally row 2 at 15.
      if (index == 1) ++evaluation;
      if (evaluation != 15) return;
      // Every point misses by the same amount, so row 2's RMS equals that amount: with rows 0 and
      // 1 at 20 and 8, the miss is 14 (between them) or 40 (above the start).
      const double miss = c.fails ? 2.0 * INV->rowRMS[0] : 0.5 * (INV->rowRMS[0] + INV->rowRMS[1]);
      // Seam indices start at 1 and observed starts at 0.
      v = observed[static_cast<std::size_t>(index - 1)] + miss;
    });
    // Through a command file, as a batch run gives it.
    zv::test::WriteFileBytes(dir / "rms.cmd", "inversion\n");
    testing::internal::CaptureStderr();
    // ProcessCommands returns 1 when a line fails and 0 otherwise.
    const int status = zv::app::ProcessCommands(0, (dir / "rms.cmd").string());
    const std::string errors = testing::internal::GetCapturedStderr();
    SetPointVelocitySeam(nullptr);
    ASSERT_EQ(LastInvIteration, 2);
    const double* rms = &INV->rowRMS[0];
    // These asserts confirm the spoilt evaluation produced the intended shape before the report
    // text is checked.
    ASSERT_LT(rms[1], rms[0]);
    ASSERT_GT(rms[2], rms[1]);
    ASSERT_EQ(rms[2] > rms[0], c.fails);
    using zv::project::Printf;
    // The start and the end always, then the rise from the lowest.
    std::string note =
        Printf("RMS %.4g to %.4g; it rose from %.4g, the lowest, in iteration 1", rms[0], rms[2], rms[1]);
    if (c.fails) note += "; the inversion did not improve the fit";
    EXPECT_EQ(status, c.fails ? 1 : 0);
    // One stderr line carries the iteration count, the note, the folder and every file written,
    // with the failure marks only in the failing case.
    EXPECT_NE(errors.find(std::string("line 1: inversion: ") + (c.fails ? "failed: " : "") +
                          "2 iterations, " + note + "; written in " + dir.path().string() +
                          ": site7_f.results, site7.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r" +
                          (c.fails ? "; the results are kept and saved" : "") + "\n"),
              std::string::npos)
        << errors;
    // A failed line puts the project back and writes nothing, but this warning keeps the rows
    // and the files it wrote.
    EXPECT_TRUE(std::filesystem::exists(dir / "site7.da"));
    std::string box;
    // The results box and the saved report must both carry the note, with the report ending on it.
    zv::ui::GetCtrlVal(result, zv::res::ANALRESULT_RESULTS, box);
    EXPECT_NE(box.find("\n" + note + "\n"), std::string::npos) << box;
    const std::string report = ReadFile("site7_f.results");
    EXPECT_EQ(report.substr(report.size() - note.size() - 1), note + "\n");
  }
}

TEST_F(InversionCommand, SettingsThatCannotWorkAreRefusedBeforeAnythingChanges) {
  // A history of one iteration, listed, as the refused commands find it.
  PrepareStart(1);
  ASSERT_EQ(Press(), 0);
  // The snapshot of the record after one successful iteration is what every refused command must
  // leave untouched.
  const InvAnalRecord before = *INV;
  const std::vector<std::string> listed = Items(inversion, zv::res::INVERSION_INV_SMP);
  ASSERT_EQ(listed, (std::vector<std::string>{"Given Model P.", "INV 0", "INV 1"}));
  // Shared start of the Vs-bounds message; each case adds the pair it was given.
  const std::string vsBounds =
      "The bounds of Vs must lie above 0 and at most 1e+09, the lower below the upper";
  struct Case {
    const char* name;
    int control;
    double value;
    std::string message;
  };
  const Case cases[] = {
      {"no iterations", zv::res::INVERSION_NITER, 0, kNoIterationsText},
      {"Vs from 500 to 100", zv::res::INVERSION_LB_VS, 500.0, vsBounds + " (not 500 to 100)."},
      {"H from 10 to 1", zv::res::INVERSION_UB_H, 1.0,
       "The bounds of H must lie above 0 and at most 1e+09, the lower below the upper (not 10 to 1)."},
      {"uncertainty factor 0", zv::res::INVERSION_UF_VS, 0.0,
       "The uncertainty factor of Vs must lie above 0 and at most 1e+06."},
      {"uncertainty factor 1e308", zv::res::INVERSION_UF_H, 1e308,
       "The uncertainty factor of H must lie above 0 and at most 1e+06."},
      {"negative uncertainty factor", zv::res::INVERSION_UF_VS, -0.05,
       "The uncertainty factor of Vs must lie above 0 and at most 1e+06."},
      {"data uncertainty factor 0", zv::res::INVERSION_UF_VPH, 0.0,
       "The data uncertainty factor must lie above 0 and at most 1e+06."},
  };
  // Each case runs through the button and again through the menu form.
  for (const bool menu : {false, true}) {
    for (const Case& c : cases) {
      if (menu && c.control == zv::res::INVERSION_UF_VPH) continue;  // the menu does not read it
      SCOPED_TRACE(std::string(c.name) + (menu ? " (menu)" : ""));
      // Each case starts from a fresh start model before its bad value is set.
      PrepareStart(1);
      // Usable settings but the one of the case (with its crossed partner for the bounds).
      const std::pair<int, double> usable[] = {
          {zv::res::INVERSION_UF_H, 0.2},  {zv::res::INVERSION_LB_H, 0.01},
          {zv::res::INVERSION_UB_H, 50.0}, {zv::res::INVERSION_LB_VS, 10.0},
          {zv::res::INVERSION_UB_VS, 1e5}, {zv::res::INVERSION_UF_VPH, 0.05}};
      // Every other setting is first set to a usable value, so only the case's setting can cause
      // the refusal.
      for (const auto& [control, value] : usable) zv::ui::SetCtrlVal(inversion, control, value);
      // A lower Vs of 500 is refused only because the upper is set to 100 beneath it; a height
      // bound of 1 is paired with a lower bound of 10.
      if (c.control == zv::res::INVERSION_LB_VS)
        zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UB_VS, 100.0);
      if (c.control == zv::res::INVERSION_UB_H) zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_LB_H, 10.0);
      // The iteration count is an int control, so its value is converted before it is set.
      if (c.control == zv::res::INVERSION_NITER)
        zv::ui::SetCtrlVal(inversion, c.control, static_cast<int>(c.value));
      else
        zv::ui::SetCtrlVal(inversion, c.control, c.value);
      popups.ExpectMessage(c.message);
      // A refusal returns -1 and must leave the run count, bounds, factors, rows and list exactly
      // as the snapshot had them.
      EXPECT_EQ(menu ? RunInvAnalMenu() : Press(), -1);
      EXPECT_EQ(INV->runCount, before.runCount);
      EXPECT_EQ(INV->LB_VS, before.LB_VS);
      EXPECT_EQ(INV->UB_H, before.UB_H);
      EXPECT_EQ(INV->UF_VS, before.UF_VS);
      EXPECT_EQ(INV->rowVs[1][0], before.rowVs[1][0]);
      EXPECT_EQ(LastInvIteration, 1);
      EXPECT_EQ(Items(inversion, zv::res::INVERSION_INV_SMP), listed);
    }
  }
}

TEST_F(InversionCommand, ARefusedCommandLeavesTheTypedTableTheRecordAndTheMessageBoxesAsTheyWere) {
  const int fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  // Reads a message box's text so it can be compared before and after the refused command.
  const auto box = [this](int control) {
    std::string text;
    zv::ui::GetCtrlVal(exdthd, control, text);
    return text;
  };
  for (const bool menu : {false, true}) {
    for (const bool table : {true, false}) {
      SCOPED_TRACE(std::string(table ? "Vs -5 typed in layer 2" : "no iterations") + (menu ? " (menu)" : ""));
      // A run of one iteration from the given model, whose last lines the boxes show.
      PrepareStart(1);
      ASSERT_EQ(Press(), 0);
      const InvAnalRecord before = *INV;
      const std::string status = box(zv::res::EXDTHD_STATUSMSG);
      const std::string process = box(zv::res::EXDTHD_PROCESSMSG);
      ASSERT_FALSE(status.empty());
      if (table) {
        // Cell {3, 2} is the Vs of layer 2, which appears in the model as FModelParam->layerVs[1].
        ASSERT_EQ(zv::ui::SetTableCellVal(fm, zv::res::FMODELING_SOILPROFILE, {3, 2}, -5.0), zv::ui::kOk);
      } else {
        zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, 0);
      }
      popups.ExpectMessage(table ? kInvalidVelocityText : kNoIterationsText);
      EXPECT_EQ(menu ? RunInvAnalMenu() : Press(), -1);
      double typed = 0.0;
      zv::ui::GetTableCellVal(fm, zv::res::FMODELING_SOILPROFILE, {3, 2}, typed);
      // The table keeps what was typed, -5 or the untouched 250, while the model behind it stays
      // at 250.
      EXPECT_EQ(typed, table ? -5.0 : 250.0) << "the table as typed";
      EXPECT_EQ(FModelParam->layerVs[1], 250.0);
      EXPECT_EQ(LastInvIteration, 1);
      EXPECT_EQ(INV->rowRMS[1], before.rowRMS[1]);
      // Neither message box may be overwritten by a refused command.
      EXPECT_EQ(box(zv::res::EXDTHD_STATUSMSG), status);
      EXPECT_EQ(box(zv::res::EXDTHD_PROCESSMSG), process);
    }
  }
}

TEST_F(InversionCommand, ARunThatFailsLeavesThePreviousHistoryAndKeepsTheSettingsGiven) {
  PrepareStart(1);
  ASSERT_EQ(Press(), 0);
  // Snapshot of the one-iteration history that the failing run must restore.
  const InvAnalRecord before = *INV;
  const std::vector<std::string> listed = Items(exdthd, zv::res::EXDTHD_ITERNO);
  ASSERT_EQ(listed, (std::vector<std::string>{"INV 0", "INV 1"}));
  // The half-space's Vs is 400: held below 350 the run is trapped in a later iteration.
  PrepareStart(10);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UB_VS, 350.0);
  popups.ExpectMessage("Warning: Increase the uncertainty factor for shear wave velocity:");
  // The trapped run's text on stderr is captured and thrown away so it does not clutter the
  // output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Press(), -1);
  testing::internal::GetCapturedStderr();
  // The failed run's rows are discarded and the earlier history comes back, lists included.
  EXPECT_EQ(LastInvIteration, 1);
  EXPECT_EQ(Items(exdthd, zv::res::EXDTHD_ITERNO), listed);
  EXPECT_EQ(Items(inversion, zv::res::INVERSION_INV_SMP),
            (std::vector<std::string>{"Given Model P.", "INV 0", "INV 1"}));
  for (int k = 0; k <= 1; ++k) {
    EXPECT_EQ(INV->rowRMS[k], before.rowRMS[k]) << k;
    EXPECT_EQ(INV->rowVs[k][2], before.rowVs[k][2]) << k;
  }
  // The settings given for the failed run stay in the record: 10 iterations and the 350 ceiling.
  EXPECT_EQ(INV->runCount, 10);
  EXPECT_EQ(INV->UB_VS, 350.0);
}

TEST_F(InversionCommand, ACandidateChosenInTheListIsTheStartingModel) {
  PrepareStart(1);
  InvAnalRecord& smp = *SMP;
  smp.nLayers = 3;
  // The candidate record is grown so that a row 2 with three layers can be filled.
  GrowHistoryRecord(smp, 2, 0, 0, 3);
  const double vs[] = {170.0, 260.0, 380.0};
  for (int j = 0; j < 3; ++j) {
    smp.rowH[2][j] = kTruthLayers[static_cast<std::size_t>(j)].h;
    smp.rowVs[2][j] = vs[j];
    smp.rowRho[2][j] = 1.8;
    smp.rowNu[2][j] = 0.3333;
    smp.rowDamping[2][j] = 0.01;
  }
  // A negative list value names a candidate row: -2 selects row 2 of SMP.
  zv::ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1, "SMP 2", -2);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_INV_SMP, -2);
  ASSERT_EQ(Press(), 0);
  // The button form stores the chosen source, -2, and copies the candidate's Vs into the forward
  // model and into row 0.
  EXPECT_EQ(INV->ModelSourceIndex, -2);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(FModelParam->layerVs[static_cast<std::size_t>(j)], vs[j]);
    EXPECT_EQ(INV->rowVs[0][j], vs[j]) << "row 0 is the candidate";
  }
  // After the run the candidate item no longer appears; the list holds the given model and the new
  // rows.
  EXPECT_EQ(Items(inversion, zv::res::INVERSION_INV_SMP),
            (std::vector<std::string>{"Given Model P.", "INV 0", "INV 1"}));
}

TEST_F(InversionCommand, TheRelativeFactorsServeWhenThePriorCovarianceSwitchIsSet) {
  PrepareStart(1);
  // With the prior-covariance switch set, the relative factors are copied into UF_H and UF_VS and
  // the data factor control is dimmed.
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_CM_COV, 1);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_H_REL, 0.3);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VS_REL, 0.07);
  EXPECT_EQ(Press(), 0);
  EXPECT_EQ(INV->UF_H, 0.3);
  EXPECT_EQ(INV->UF_VS, 0.07);
  int dimmed = 0;
  zv::ui::GetCtrlAttribute(inversion, zv::res::INVERSION_UF_VPH, zv::ui::Attr::Dimmed, dimmed);
  EXPECT_EQ(dimmed, 1);
}

TEST_F(InversionCommand, TheCommandIsRefusedWhileARunIsActive) {
  PrepareStart(1);
  // A sentinel value: if the command ran anyway, LastInvIteration would change.
  LastInvIteration = 7;
  // The guard marks a run active for as long as it is in scope.
  RunActiveGuard guard;
  popups.ExpectMessage(kHaltFirstText);
  EXPECT_EQ(Press(), -1);
  EXPECT_EQ(LastInvIteration, 7) << "nothing ran";
}

TEST_F(InversionCommand, TheMenuFormStoresTheGivenModelYetStartsFromTheChosenCandidate) {
  PrepareStart(1);
  InvAnalRecord& smp = *SMP;
  smp.nLayers = 3;
  GrowHistoryRecord(smp, 2, 0, 0, 3);
  const double vs[] = {165.0, 240.0, 390.0};
  for (int j = 0; j < 3; ++j) {
    smp.rowH[2][j] = kTruthLayers[static_cast<std::size_t>(j)].h;
    smp.rowVs[2][j] = vs[j];
    smp.rowRho[2][j] = 1.8;
    smp.rowNu[2][j] = 0.3333;
    smp.rowDamping[2][j] = 0.01;
  }
  zv::ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1, "SMP 2", -2);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_INV_SMP, -2);
  ASSERT_EQ(RunInvAnalMenu(), 0);
  // Unlike the button form, the menu stores source 0 (the given model) while row 0 still holds the
  // chosen candidate.
  EXPECT_EQ(INV->ModelSourceIndex, 0);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(INV->rowVs[0][j], vs[j]) << "row 0 is the candidate";
}

TEST_F(InversionCommand, TheMenuFormStartsFromTheGivenModelWithTheDefaultDataCovariance) {
  PrepareStart(1);
  // Before the menu runs, the data covariance option is 1 and the data uncertainty factor is 0.05.
  EXPECT_EQ(DataCovOption, 1);
  EXPECT_EQ(DataUncertaintyFactor, 0.05);
  ASSERT_EQ(RunInvAnalMenu(), 0);
  EXPECT_EQ(INV->ModelSourceIndex, 0);
  EXPECT_EQ(LastInvIteration, 1);
  EXPECT_EQ(INV->rowVs[0][0], 250.0);
  EXPECT_LT(INV->rowRMS[1], INV->rowRMS[0]);
}

}  // namespace
}  // namespace zv::model
