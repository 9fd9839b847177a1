// The pair analysis and the representative curves on measurements of the simulated device,
// compared with the site model's phase velocity V(f). Each project is measured once per suite
// through the program's callbacks and saved; every test works on a copy of the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/panels/mask_editor.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/rep_curve_data.h"
#include "app/batch.h"
#include "project/database.h"
#include "app/meas_setup_panel.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/irfsetpnl.h"
#include "sim/site_model.h"
#include "tests/analysis/panels/simulated_site.h"

namespace zv::analysis {
namespace {

namespace fs = std::filesystem;
using namespace zv::res;
using zv::test::SimMask;
using zv::test::SimMeasurement;
using zv::test::SimPair;

// Built once, on the first call, from default SiteSettings; every later call returns the same
// object, so all tests compare against one reference curve.
const sim::Site& DeviceSite() {
  static const sim::Site site = [] {
    sim::Site s;
    std::string message;
    s.Setup(sim::SiteSettings{}, message);
    return s;
  }();
  return site;
}

// The reference each comparison divides by: a point with velocity v at frequency f is off by |v /
// V(f) - 1|, so 0.01 below means 1 %.
double V(double f) {
  return DeviceSite().PhaseVelocity(f);
}

// A project file measured once for a whole suite.
struct SharedProject {
  // Owned through a pointer so the suite can create it in SetUpTestSuite and destroy it again when
  // TearDownTestSuite assigns an empty SharedProject.
  std::unique_ptr<zv::test::TempDir> dir;
  std::string path;
  std::vector<SimMeasurement> measurements;
  bool ok = false;

  // Measures the list into a new temporary folder and keeps the measurements with the IDs written
  // back by MeasureSimulatedProject. ok stays false when any failure was recorded by then or no
  // file was written; Open asserts on it, so each test of a suite fails early if the set-up
  // failed.
  void Measure(std::vector<SimMeasurement> list, const std::string& site) {
    dir = std::make_unique<zv::test::TempDir>();
    path = (*dir / "site.da").string();
    measurements = std::move(list);
    zv::test::MeasureSimulatedProject(path, measurements, site);
    ok = !::testing::Test::HasFailure() && fs::exists(path);
  }
};

// The program started headless on a copy of a shared project.
class SimulatedProject : public ::testing::Test {
 protected:
  // The program starts without a loaded driver and opens a copy in the test's own folder, so a
  // test that saves or reruns a batch never changes the file the other tests of the suite open.
  // CurrentProjectPath is set to the copy so later saves also go there.
  void Open(const SharedProject& project) {
    ASSERT_TRUE(project.ok) << "the simulated project was not measured";
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
    path = (temp / "copy.da").string();
    fs::copy_file(project.path, path);
    ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
    zv::project::CurrentProjectPath = path;
  }
  // Frees the project and resets the panels so the next test's StartUp begins from an empty state.
  void TearDown() override {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
  }

  static int Sasw() { return zv::project::PanelHandle(zv::project::kSlotSASW); }

  // Window A of the analysis page on the pair, as the rings select it.
  static void ShowPair(const std::string& id, int chA, int chB) {
    // Loads the measurement's set-up into both windows first, then sets window A's reference and
    // second channel; nothing is plotted here.
    zv::app::UpdateMeasSetup(zv::project::ProjID, id, zv::app::kBothWindows);
    zv::ui::SetCtrlVal(Sasw(), SASW_TRACE_ONOFF, 0);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPA_REFCHNL, chA);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, chB);
  }

  // The masks of a pair as (initial, final, jumps).
  static std::vector<std::vector<double>> Masks(const std::string& id, int chA, int chB) {
    std::vector<std::vector<double>> masks;
    // One row per mask; JumpNo is widened to double so a row compares directly with literal
    // triples such as {0.0, 4.0, 0.0}.
    for (const project::MaskingInfo* m :
         PairMasks(zv::project::GetKeyFromID(zv::project::ProjID, id), chA, chB))
      masks.push_back({m->FreqInit, m->FreqFinal, static_cast<double>(m->JumpNo)});
    return masks;
  }

  // Null when the pair has no record; callers check before reading it.
  static const project::PMeasInfo* PairRecord(const std::string& id, int chA, int chB) {
    return FindPairRecord(zv::project::GetKeyFromID(zv::project::ProjID, id), chA, chB);
  }

  zv::test::PopupScript popups;
  zv::test::TempDir temp;
  std::string path;
};

// Largest relative error of a pair's points against V(f) from 5 to 100 Hz where the wavelength
// is at most twice the spacing; `compared` counts the points.
double WorstPointError(const project::PMeasInfo& record, double d, int& compared) {
  double worst = 0.0;
  compared = 0;
  for (int p = 0; p < record.NumDispPoints; ++p) {
    const double f = record.DispFreq[static_cast<std::size_t>(p)];
    // Keeps only points from 5 to 100 Hz whose wavelength V(f)/f is at most twice the spacing.
    // Example: with d = 2 m and V(f) = 200 m/s, f must be at least 50 Hz, since 200 / 50 = 4 m.
    if (f < 5.0 || f > 100.0 || V(f) / f > 2.0 * d) continue;
    worst = std::max(worst, std::fabs(record.DispVel[static_cast<std::size_t>(p)] / V(f) - 1.0));
    ++compared;
  }
  return worst;
}

// ---- one four-channel measurement ---------------------------------------------------------------

const std::vector<SimPair> kPairs = {{0, 1}, {0, 2}, {1, 3}};
// Receivers at 2, 4, 6 and 8 m give the pairs in kPairs spacings of 2, 4 and 4 m.
const std::vector<double> kReceivers = {2.0, 4.0, 6.0, 8.0};

class SimulatedPairs : public SimulatedProject {
 protected:
  // Both projects are measured once for the whole suite with one start-up measurement (empty id)
  // and the 0 to 4 Hz mask on every pair; noisy passes no [site] keys, quiet passes noise = 0.
  static void SetUpTestSuite() {
    const std::vector<SimMask> lowBand = {{0.0, 4.0, 0}};
    noisy.Measure({{"", kReceivers, kPairs, lowBand}}, "");
    quiet.Measure({{"", kReceivers, kPairs, lowBand}}, "noise = 0\n");
  }
  static void TearDownTestSuite() {
    // Destroys the TempDir objects and the measurements so they do not outlive the suite.
    noisy = {};
    quiet = {};
  }

  // The pair's points with each phase, through the window's controls: the Sm window by corner
  // velocities on the IRF panel's OK, then the phase ring and the dispersion button.
  struct Errors {
    // The first three are relative errors; phase is the largest difference in degrees.
    double original = 0.0, enhanced = 0.0, backbone = 0.0, phase = 0.0;
    int compared = 0;
  };
  Errors PointsThroughTheWindow(const std::string& id, const SimPair& pair) {
    ShowPair(id, pair.chA, pair.chB);
    int bar = 0;
    zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
    // Opens the IRF set-up through the menu; the corner velocities 2500, 2400, 35 and 30 are the
    // same ones the batch masking commands pass.
    zv::ui::PostUserMenu(bar, MAINMENU_MASKING_IRF);
    zv::ui::ProcessSystemEvents();
    const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
    const int fields[] = {IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4};
    const double velocities[] = {2500.0, 2400.0, 35.0, 30.0};
    for (int k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, fields[k], velocities[k]);
    zv::test::sim_detail::Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
    zv::test::sim_detail::Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_CANCEL);

    // Spacing of the pair, e.g. pair 1-3 gives 8 - 4 = 4 m.
    const double d =
        kReceivers[static_cast<std::size_t>(pair.chB)] - kReceivers[static_cast<std::size_t>(pair.chA)];
    Errors e;
    // Indexed by the phase option, so option 0 fills original, 1 enhanced and 2 backbone.
    double* worst[] = {&e.original, &e.enhanced, &e.backbone};
    for (int option = 0; option < 3; ++option) {
      zv::test::sim_detail::Type(zv::project::kSlotSASW, SASW_DISPCURV_OPTION, option);
      zv::test::sim_detail::Click(zv::project::kSlotSASW, SASW_MASKINGCALCDISP);
      // Looked up again after each calculation, so each option is checked on the record its own
      // button press left.
      const project::PMeasInfo* record = PairRecord(id, pair.chA, pair.chB);
      if (record == nullptr) {
        ADD_FAILURE() << "no pair record";
        return e;
      }
      int compared = 0;
      *worst[option] = WorstPointError(*record, d, compared);
      // The point count and the phase check come from option 0 only, since PhaseOriginal is
      // compared here and the count does not depend on the option.
      if (option == 0) {
        e.compared = compared;
        // Bin width 200 Hz / 1024 lines, about 0.195 Hz; bin i lies at i · df, so i = 256 is 50
        // Hz. The expected phase is 360 f d / V(f) degrees: f = 50 Hz, d = 2 m and V = 200 m/s
        // give 180°.
        const double df = 200.0 / 1024.0;
        for (int i = 1; i < 1024; ++i) {
          const double f = i * df;
          if (f < 5.0 || f > 100.0 || V(f) / f > 2.0 * d) continue;
          e.phase = std::max(
              e.phase, std::fabs(record->PhaseOriginal[static_cast<std::size_t>(i)] - 360.0 * f * d / V(f)));
        }
      }
    }
    return e;
  }

  static SharedProject noisy, quiet;
};

// Definitions of the static members; they live for the whole test binary, and TearDownTestSuite
// empties them.
SharedProject SimulatedPairs::noisy;
SharedProject SimulatedPairs::quiet;

TEST_F(SimulatedPairs, TheBatchMaskingOfTheFirstPairGivesOriginalPointsOnTheSiteCurveAfterReopening) {
  ASSERT_NO_FATAL_FAILURE(Open(noisy));
  // The start-up measurement's ID, written back into the shared list while measuring.
  const std::string id = noisy.measurements.front().id;
  for (const SimPair& pair : kPairs)
    EXPECT_EQ(Masks(id, pair.chA, pair.chB), (std::vector<std::vector<double>>{{0.0, 4.0, 0.0}}));
  const zv::project::CommandResult r =
      zv::app::RunBatchCommand({zv::project::kBatchMasking, {id, "0", "2500", "2400", "35", "30"}, 1});
  ASSERT_EQ(r.status, zv::project::CommandStatus::Succeeded) << r.text;

  // The copy is opened again, so the record checked below is the one read back from the file.
  ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
  const project::PMeasInfo* record = PairRecord(id, 0, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->PhaseOption, 0);
  int compared = 0;
  // Spacing 2 m for pair 0-1, as the receivers at 2 and 4 m give.
  const double worst = WorstPointError(*record, 2.0, compared);
  EXPECT_GT(compared, 250);
  EXPECT_LE(worst, 0.01);
  std::printf("batch masking, pair 2-4 m: %d points compared, largest error %.3f %%\n", compared,
              100 * worst);
}

TEST_F(SimulatedPairs, ThroughTheWindowEachPhaseGivesPointsOnTheSiteCurve) {
  ASSERT_NO_FATAL_FAILURE(Open(noisy));
  const std::string id = noisy.measurements.front().id;
  for (const SimPair& pair : kPairs) {
    SCOPED_TRACE("pair " + std::to_string(pair.chA) + "-" + std::to_string(pair.chB));
    const Errors e = PointsThroughTheWindow(id, pair);
    // Each option is held to its own limit: original 1 %, enhanced 2.5 %, backbone 4 %, phase 6°.
    EXPECT_GT(e.compared, 200);
    EXPECT_LE(e.original, 0.01);
    EXPECT_LE(e.phase, 6.0);
    EXPECT_LE(e.enhanced, 0.025);
    EXPECT_LE(e.backbone, 0.04);
    std::printf("pair %d-%d: original %.3f %% (phase %.2f deg), enhanced %.3f %%, backbone %.3f %%\n",
                pair.chA, pair.chB, 100 * e.original, e.phase, 100 * e.enhanced, 100 * e.backbone);
  }
}

TEST_F(SimulatedPairs, WithoutNoiseTheOriginalPointsAreExact) {
  ASSERT_NO_FATAL_FAILURE(Open(quiet));
  const std::string id = quiet.measurements.front().id;
  for (const SimPair& pair : kPairs) {
    SCOPED_TRACE("pair " + std::to_string(pair.chA) + "-" + std::to_string(pair.chB));
    const Errors e = PointsThroughTheWindow(id, pair);
    EXPECT_GT(e.compared, 200);
    // Without noise the original points must agree to 0.01 %.
    EXPECT_LE(e.original, 1e-4);
    std::printf("noise off, pair %d-%d: original %.2e\n", pair.chA, pair.chB, e.original);
  }
}

// ---- three two-channel measurements and the representative curves -----------------------------

class SimulatedCurves : public SimulatedProject {
 protected:
  static void SetUpTestSuite() {
    // Every pair is masked below 4 Hz and from 100 Hz up. The first measurement keeps the start-up
    // ID; m26 and m48 are added with their prompts answered, giving spacings of 2, 4 and 4 m.
    const std::vector<SimMask> masks = {{0.0, 4.0, 0}, {100.0, 1.0e6, 0}};
    project.Measure({{"", {2.0, 4.0}, {{0, 1}}, masks},
                     {"m26", {2.0, 6.0}, {{0, 1}}, masks},
                     {"m48", {4.0, 8.0}, {{0, 1}}, masks}},
                    "");
  }
  static void TearDownTestSuite() { project = {}; }

  void OpenWithFilter() {
    ASSERT_NO_FATAL_FAILURE(Open(project));
    // Typed through the set-up control so the callback stores the value that is then checked in
    // the global.
    zv::test::sim_detail::Type(zv::project::kSlotMEASSETUP, MEASSETUP_HYX_WLENFILTER, 0.5);
    ASSERT_EQ(zv::project::WavelengthFilter, 0.5);
  }

  static std::string CommandFile() {
    std::string text;
    // One line per measurement, e.g. "masking m26 0 2500 2400 35 30", then a single calcVel after
    // all of them.
    for (const SimMeasurement& m : project.measurements) text += "masking " + m.id + " 0 2500 2400 35 30\n";
    return text + "calcVel\n";
  }

  struct Curves {
    std::vector<std::vector<double>> global;  // frequency, velocity, SD
    std::vector<std::vector<double>> arrays;  // per included array curve: frequency, velocity pairs
  };
  // Lists are 1-based. Only the first global curve is read, so global stays empty when there is
  // none; each array curve is flattened into frequency, velocity pairs.
  static Curves Snapshot() {
    Curves c;
    const RepCurveData data = DatabaseRepCurveData();
    if (const project::GDisp* g = zv::lists::ListGetItem(data.global, 1))
      for (int i = 1; i <= g->NumPoints; ++i) c.global.push_back({g->Freq[i], g->Vel[i], g->VelSD[i]});
    for (int position = 1; position <= zv::lists::ListNumItems(data.arrays); ++position) {
      const project::ADisp* a = zv::lists::ListGetItem(data.arrays, position);
      std::vector<double> values;
      for (int i = 1; i <= a->NumPoints; ++i) {
        values.push_back(a->Freq[i]);
        values.push_back(a->Vel[i]);
      }
      c.arrays.push_back(std::move(values));
    }
    return c;
  }

  static SharedProject project;
};

SharedProject SimulatedCurves::project;

TEST_F(SimulatedCurves, ACommandFileMasksEveryMeasurementAndAveragesCurvesOnTheSiteCurve) {
  ASSERT_NO_FATAL_FAILURE(OpenWithFilter());
  const fs::path commands = temp / "run.cmd";
  zv::test::WriteFileBytes(commands, CommandFile());
  ASSERT_EQ(zv::app::ProcessCommands(0, commands.string()), 0);

  const Curves batch = Snapshot();
  ASSERT_FALSE(batch.global.empty());
  double worstGlobal = 0.0;
  int compared = 0;
  for (const auto& point : batch.global) {
    // Only the 5 to 100 Hz band counts for the global curve; unlike WorstPointError, no wavelength
    // limit applies here.
    if (point[0] < 5.0 || point[0] > 100.0) continue;
    worstGlobal = std::max(worstGlobal, std::fabs(point[1] / V(point[0]) - 1.0));
    ++compared;
  }
  EXPECT_GT(compared, 10);
  EXPECT_LE(worstGlobal, 0.01);
  ASSERT_EQ(batch.arrays.size(), 3u);
  double worstArray = 0.0;
  for (const auto& curve : batch.arrays) {
    // Each array curve holds an entry for every global point; entries with a velocity of 0 or less
    // are skipped in the error below.
    EXPECT_EQ(curve.size(), 2 * batch.global.size());  // one entry per global point
    for (std::size_t i = 0; i + 1 < curve.size(); i += 2)
      if (curve[i + 1] > 0.0) worstArray = std::max(worstArray, std::fabs(curve[i + 1] / V(curve[i]) - 1.0));
  }
  EXPECT_LE(worstArray, 0.015);
  std::printf("calcVel: %zu global points (%d from 5 to 100 Hz), largest error %.3f %%; arrays %.3f %%\n",
              batch.global.size(), compared, 100 * worstGlobal, 100 * worstArray);

  // The saved project holds the curves; the page shows the composite and array curves.
  int type = -1;
  // After calcVel the page must show the composite and array curves, which is type 4.
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotDISPCURV), DISPCURV_DISPCURVTYPE, type);
  EXPECT_EQ(type, 4);
  // Reopening must give the curves back bit for bit, hence exact equality.
  ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
  const Curves saved = Snapshot();
  EXPECT_EQ(saved.global, batch.global);
  EXPECT_EQ(saved.arrays, batch.arrays);

  // The same points averaged through the panel's buttons give the same curves.
  zv::test::sim_detail::Click(zv::project::kSlotDISPCURV, DISPCURV_REPDISPCURV);
  // Recalculates from the same points and closes the panel; the result must equal the batch curves
  // exactly.
  zv::test::sim_detail::Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISP_CALCUPD);
  zv::test::sim_detail::Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISPCANCEL);
  const Curves pressed = Snapshot();
  EXPECT_EQ(pressed.global, batch.global);
  EXPECT_EQ(pressed.arrays, batch.arrays);
}

}  // namespace
}  // namespace zv::analysis
