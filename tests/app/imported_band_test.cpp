// Commands on the demo's first receiver pair imported from its transfer-function file, 0 to
// 200 Hz in 0.5 Hz steps: its 401 lines fill a record of 512, whose lines above 200 Hz hold
// nothing. Each command that walks the lines stops at 200 Hz; the commands are reached through
// the menus, buttons and fields of the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/panels/mask_editor.h"
#include "analysis/panels/pair_analysis.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/hw_setup_panel.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "project/batch_registry.h"
#include "project/database.h"
#include "project/display_state.h"
#include "project/frequency_band.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/batch.h"
#include "tests/util/started_program.h"
#include "sim/site_model.h"
#include "tests/util/test_util.h"

namespace zv::app {
namespace {

namespace fs = std::filesystem;
using namespace zv::res;

constexpr double kImportedBandEnd = 200.0;  // Hz, the file's last line

struct ImportedPoints {
  std::vector<double> frequency, velocity;
  bool operator==(const ImportedPoints&) const = default;
};

class ImportedPair : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy(examples / "pair1.hyx", folder / "pair1.hyx");
    previousDir = fs::current_path();
    fs::current_path(folder.path());
    project::CurrentProjectPath = (folder / "site.da").string();
    ASSERT_EQ(RunBatchCommand({project::kBatchImport, {"pair1", "2-4m", "2", "4"}, 1}).status,
              project::CommandStatus::Succeeded);
    key = project::GetKeyFromID(project::ProjID, "2-4m");
    ASSERT_GT(key, 0);
    ASSERT_EQ(Hw().nLines, 512);
    zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), menuBar);
    ShowInWindowA(project::kFreqRespPhase);
  }
  void TearDown() override {
    if (!previousDir.empty()) fs::current_path(previousDir);
    StartedProgram::TearDown();
  }

  static int Sasw() { return project::PanelHandle(project::kSlotSASW); }
  project::HWSetup& Hw() const {
    project::HWSetup* hw = nullptr;
    FindFirstByKey(project::DataBase->HWSetupList.get(), key, hw);
    return *hw;
  }
  zv::project::PMeasInfo* Pair() const { return zv::analysis::FindPairRecord(key, 0, 1); }

  // Window A shows the pair (receiver 1 against receiver 2) as `type`.
  void ShowInWindowA(int type) {
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPA_REFCHNL, 0);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, 1);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, type);
    ASSERT_EQ(DoPlotting(project::kAnalysisPage), 0);
  }
  void Click(int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Sasw(), control), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }
  void Menu(int item) {
    ASSERT_EQ(zv::ui::PostUserMenu(menuBar, item), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }
  ImportedPoints Points() const {
    const zv::project::PMeasInfo& r = *Pair();
    const auto n = static_cast<std::ptrdiff_t>(r.NumDispPoints);
    return {{r.DispFreq.begin(), r.DispFreq.begin() + n}, {r.DispVel.begin(), r.DispVel.begin() + n}};
  }
  // The x values of window A's curves.
  std::vector<double> CurveX() const {
    std::vector<double> x;
    for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(Sasw(), SASW_DISPLAY_A)->graph.plots)
      if (p.kind == zv::ui::PlotKind::Curve) x.insert(x.end(), p.x.begin(), p.x.end());
    return x;
  }

  zv::test::TempDir folder;
  fs::path previousDir;
  int key = -1;
  int menuBar = 0;
};

TEST_F(ImportedPair, DispersionCalculateFromTheMenuTakesTheLinesOfTheBandAsTheButtonDoes) {
  Click(SASW_MASKINGCALCDISP);
  ASSERT_NE(Pair(), nullptr);
  const ImportedPoints button = Points();
  ASSERT_GT(button.frequency.size(), 300u);
  EXPECT_DOUBLE_EQ(button.frequency.back(), kImportedBandEnd);

  // The menu command uses the phase option the button stored and the same wavelength filter.
  Menu(MAINMENU_DISPERSION_CALC);
  const ImportedPoints menu = Points();
  EXPECT_DOUBLE_EQ(menu.frequency.back(), kImportedBandEnd);
  EXPECT_EQ(menu, button);
}

TEST_F(ImportedPair, FrequencyDisplaysAndTheirTraceFilesEndAtTheBandsLastLineIncluded) {
  Click(SASW_MASKINGCALCDISP);  // the pair's record, which the frequency-response files need
  for (int type = project::kLinearSpectrumPhase; type <= project::kCoherence; ++type) {
    SCOPED_TRACE(project::kDisplayTypeLabels[static_cast<std::size_t>(type)]);
    ShowInWindowA(type);
    const std::vector<double> x = CurveX();
    ASSERT_FALSE(x.empty());
    EXPECT_DOUBLE_EQ(*std::max_element(x.begin(), x.end()), kImportedBandEnd);

    const fs::path chosen = folder / ("trace" + std::to_string(type) + ".txt");
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, chosen.string(), "Save the Data on Display A");
    Menu(MAINMENU_FILE_EXPORT_TRACEA);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().stem() != chosen.stem()) continue;
      ++files;
      SCOPED_TRACE(entry.path().extension().string());
      const std::vector<std::string> rows = zv::test::TextLines(zv::test::ReadFileBytes(entry.path()));
      ASSERT_EQ(rows.size(), 401u);  // 0 to 200 Hz
      EXPECT_EQ(std::stod(rows.back().substr(0, rows.back().find('\t'))), kImportedBandEnd);
    }
    EXPECT_GT(files, 0);
  }
}

TEST_F(ImportedPair, AutoMaskingMasksWhatTheDataCallForAndNotTheEmptyLines) {
  Click(SASW_MASKINGAUTO);
  const std::vector<zv::project::MaskingInfo*> masks = zv::analysis::PairMasks(key, 0, 1);
  ASSERT_FALSE(masks.empty());
  for (const zv::project::MaskingInfo* m : masks) EXPECT_LE(m->FreqFinal, kImportedBandEnd);

  // The masks leave the data's band to the points, which follow the site's V(f).
  Click(SASW_MASKINGCALCDISP);
  const ImportedPoints points = Points();
  ASSERT_GT(points.frequency.size(), 250u);
  EXPECT_LT(points.frequency.front(), 30.0);
  EXPECT_GT(points.frequency.back(), 150.0);
  zv::sim::Site site;
  std::string message;
  ASSERT_EQ(site.Setup(zv::sim::SiteSettings{}, message), 0) << message;
  for (std::size_t i = 0; i < points.frequency.size(); ++i)
    EXPECT_NEAR(points.velocity[i] / site.PhaseVelocity(points.frequency[i]), 1.0, 0.01)
        << points.frequency[i] << " Hz";
}

TEST_F(ImportedPair, AFrequencySpanTypedForImportedSpectraIsRefusedAndTheFileKeepsTheirBand) {
  const int hmsetup = project::PanelHandle(project::kSlotHMSETUP);
  const int page = project::PanelHandle(project::kSlotHWSETUP);
  zv::ui::SetCtrlVal(hmsetup, HMSETUP_PROJID, project::ProjID);
  zv::ui::SetCtrlVal(hmsetup, HMSETUP_MEASID, "2-4m");
  UpdateHWSetup(project::ProjID, "2-4m");
  const double imported = Hw().freqSpan;
  ASSERT_LT(imported, 0.0);
  for (double typed : {1000.0, 100.0}) {
    SCOPED_TRACE(typed);
    popups.ExpectMessage("keep the band of their files, 0 to 200 Hz");
    ASSERT_EQ(zv::ui::PostUserValue(page, HWSETUP_FREQSPAN, typed), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
    EXPECT_EQ(Hw().freqSpan, imported);
    double shown = 0.0;
    zv::ui::GetCtrlVal(page, HWSETUP_FREQSPAN, shown);
    EXPECT_EQ(shown, imported);
  }

  ASSERT_EQ(zv::fileio::SaveRawData(), 0);
  ASSERT_EQ(zv::fileio::OpenFileProc(project::CurrentProjectPath), 0);
  key = project::GetKeyFromID(project::ProjID, "2-4m");
  ASSERT_GT(key, 0);
  EXPECT_EQ(Hw().freqSpan, imported);
  EXPECT_EQ(Hw().freqEnd, kImportedBandEnd);
  EXPECT_EQ(MeasurementBand(Hw()).lastLine, 400);
}

}  // namespace
}  // namespace zv::app
