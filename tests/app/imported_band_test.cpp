// Commands on the demo's first receiver pair imported from its transfer-function file, 0 to
// 200 Hz in 0.5 Hz steps: its 401 lines fill a record of 512, whose lines above 200 Hz hold
// nothing; and on the same pair imported from the file's rows 10 to 150 Hz, whose lines below
// 10 Hz hold nothing as well. Each command runs over the lines of the band, from its first to its
// last; the commands are reached through the menus, buttons, fields and batch lines.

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
#include "fileio/project_file.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "project/batch_registry.h"
#include "project/database.h"
#include "project/display_state.h"
#include "project/frequency_band.h"
#include "project/resource/dispcurv.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/loadtxdata.h"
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
    Import();
    if (HasFatalFailure()) return;
    zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), menuBar);
    ShowInWindowA(project::kFreqRespPhase);
  }
  void TearDown() override {
    if (!previousDir.empty()) fs::current_path(previousDir);
    StartedProgram::TearDown();
  }

  // The pair's measurement: the whole file as 2-4m.
  virtual void Import() {
    ASSERT_EQ(RunBatchCommand({project::kBatchImport, {"pair1", "2-4m", "2", "4"}, 1}).status,
              project::CommandStatus::Succeeded);
    key = project::GetKeyFromID(project::ProjID, "2-4m");
    ASSERT_GT(key, 0);
    ASSERT_EQ(Hw().nLines, 512);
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

  // The points follow the synthetic site's V(f) within 1 %.
  static void ExpectOnTheSitesCurve(const ImportedPoints& points) {
    zv::sim::Site site;
    std::string message;
    ASSERT_EQ(site.Setup(zv::sim::SiteSettings{}, message), 0) << message;
    for (std::size_t i = 0; i < points.frequency.size(); ++i)
      EXPECT_NEAR(points.velocity[i] / site.PhaseVelocity(points.frequency[i]), 1.0, 0.01)
          << points.frequency[i] << " Hz";
  }

  // Every frequency display of window A draws the band's lines alone, `rows` points from `first`
  // to `last` Hz, and Export > Trace A writes as many rows from `first` Hz in each of its files.
  void ExpectDisplaysAndTraceFilesOverTheBand(double first, double last, std::size_t rows) {
    for (int type = project::kLinearSpectrumPhase; type <= project::kCoherence; ++type) {
      SCOPED_TRACE(project::kDisplayTypeLabels[static_cast<std::size_t>(type)]);
      ShowInWindowA(type);
      for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(Sasw(), SASW_DISPLAY_A)->graph.plots) {
        if (p.kind != zv::ui::PlotKind::Curve) continue;
        ASSERT_EQ(p.x.size(), rows);
        EXPECT_DOUBLE_EQ(p.x.front(), first);
        EXPECT_DOUBLE_EQ(p.x.back(), last);
      }

      const fs::path chosen = folder / ("trace" + std::to_string(type) + ".txt");
      popups.ExpectFileSelect(zv::ui::kNewFileSelected, chosen.string(), "Save the Data on Display A");
      Menu(MAINMENU_FILE_EXPORT_TRACEA);
      int files = 0;
      for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().stem() != chosen.stem()) continue;
        ++files;
        SCOPED_TRACE(entry.path().extension().string());
        const std::vector<std::string> lines = zv::test::TextLines(zv::test::ReadFileBytes(entry.path()));
        ASSERT_EQ(lines.size(), rows);
        EXPECT_EQ(std::stod(lines.front().substr(0, lines.front().find('\t'))), first);
        EXPECT_EQ(std::stod(lines.back().substr(0, lines.back().find('\t'))), last);
      }
      EXPECT_GT(files, 0);
    }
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
  ExpectDisplaysAndTraceFilesOverTheBand(0.0, kImportedBandEnd, 401);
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
  ExpectOnTheSitesCurve(points);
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

// The same pair imported from the file's rows 10 to 150 Hz as bx: its band is lines 20..300 of a
// record of 512.
class ImportedFromTenHertz : public ImportedPair {
 protected:
  void Import() override {
    std::string rows;
    for (const std::string& line : zv::test::TextLines(zv::test::ReadFileBytes(folder / "pair1.hyx"))) {
      if (line.empty() || line[0] == '#') continue;
      const double f = std::stod(line);
      if (f >= 10.0 && f <= 150.0) rows += line + "\n";
    }
    zv::test::WriteFileBytes(folder / "bx.hyx", rows);
    ASSERT_EQ(RunBatchCommand({project::kBatchImport, {"bx", "bx", "2", "4"}, 1}).status,
              project::CommandStatus::Succeeded);
    key = project::GetKeyFromID(project::ProjID, "bx");
    ASSERT_GT(key, 0);
    ASSERT_EQ(Hw().freqStart, 10.0);
    ASSERT_EQ(Hw().freqEnd, 150.0);
  }
};

TEST_F(ImportedFromTenHertz, AutoMaskingMasksWithinTheBandAndTheBandsLinesGivePoints) {
  // The empty lines below 10 Hz are no data: no noise peak, no dead line, no mask from 0 Hz that
  // would take in the whole band.
  popups.ExpectConfirm(0, "Need to recalculate Gabor spectrum");
  Click(SASW_MASKINGAUTO);
  const std::vector<zv::project::MaskingInfo*> masks = zv::analysis::PairMasks(key, 0, 1);
  ASSERT_FALSE(masks.empty());
  double masked = 0.0;
  for (const zv::project::MaskingInfo* m : masks) {
    EXPECT_GE(m->FreqInit, 10.0);
    EXPECT_LE(m->FreqFinal, 150.0);
    masked += m->FreqFinal - m->FreqInit;
  }
  EXPECT_LT(masked, 70.0) << "the masks leave most of the band";

  Menu(MAINMENU_DISPERSION_CALC);
  const ImportedPoints points = Points();
  ASSERT_GT(points.frequency.size(), 150u);
  EXPECT_GE(points.frequency.front(), 10.0);
  EXPECT_LE(points.frequency.back(), 150.0);
  ExpectOnTheSitesCurve(points);
}

TEST_F(ImportedFromTenHertz, DisplaysAndTraceFilesHoldTheBandsLinesAndImportAgainAsTheSameBand) {
  Click(SASW_MASKINGCALCDISP);
  ASSERT_GT(Pair()->NumDispPoints, 0);
  EXPECT_GE(Pair()->DispFreq[0], 10.0);
  ExpectDisplaysAndTraceFilesOverTheBand(10.0, 150.0, 281);

  // The frequency response written by Trace A and by the batch's export imports as the band it
  // was written from.
  ASSERT_EQ(RunBatchCommand({project::kBatchExport, {"out.txt", "bx", "1", "2", "3"}, 1}).status,
            project::CommandStatus::Succeeded);
  for (const char* stem : {"trace3", "out"}) {
    SCOPED_TRACE(stem);
    if (project::GetKeyFromID(project::ProjID, "again") > 0) popups.ExpectConfirm(1, "Overwrite it ?");
    ASSERT_EQ(RunBatchCommand({project::kBatchImport, {stem, "again", "2", "4"}, 1}).status,
              project::CommandStatus::Succeeded);
    project::HWSetup* again = nullptr;
    ASSERT_GT(FindFirstByKey(project::DataBase->HWSetupList.get(),
                             project::GetKeyFromID(project::ProjID, "again"), again),
              0);
    EXPECT_EQ(again->freqStart, Hw().freqStart);
    EXPECT_EQ(again->freqEnd, Hw().freqEnd);
    EXPECT_EQ(MeasurementBand(*again).firstLine, 20);
    EXPECT_EQ(MeasurementBand(*again).lastLine, 300);
  }
}

// The demo's third pair, 8 and 16 m, which automatic masking masks over its whole band.
class WhollyMaskedPair : public ImportedPair {
 protected:
  void Import() override {
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy(examples / "pair3.hyx", folder / "pair3.hyx");
    ASSERT_EQ(RunBatchCommand({project::kBatchImport, {"pair3", "8-16m", "8", "16"}, 1}).status,
              project::CommandStatus::Succeeded);
    key = project::GetKeyFromID(project::ProjID, "8-16m");
    ASSERT_GT(key, 0);
  }
};

TEST_F(WhollyMaskedPair, EveryCalculationThatLeavesThePairWithoutAPointNamesItOnceWithItsReason) {
  Click(SASW_MASKINGAUTO);
  constexpr char kNoPoint[] =
      "No dispersion point for 8-16m[1:2]: every line from 0.5 to 200 Hz lies inside a mask.";
  popups.ExpectMessage(kNoPoint);
  Click(SASW_MASKINGCALCDISP);
  EXPECT_EQ(Pair()->NumDispPoints, 0);
  popups.ExpectMessage(kNoPoint);
  Menu(MAINMENU_DISPERSION_CALC);
  EXPECT_EQ(Pair()->NumDispPoints, 0);

  // The batch line says it once, as its reason, with no message apart.
  const project::CommandResult line =
      RunBatchCommand({project::kBatchMasking, {"8-16m", "0", "0.0005", "0.001", "0.05", "0.1"}, 1});
  EXPECT_EQ(line.status, project::CommandStatus::Failed);
  EXPECT_EQ(line.text, kNoPoint);
}

// Measurements imported again over themselves from other files, at other receivers or in
// another unit, in the window and by the batch.
class ReplacedMeasurement : public ImportedPair {
 protected:
  void Import() override {
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy(examples / "pair2.hyx", folder / "pair2.hyx");
  }
  // File > Import > ASCII Format Data: `stem`.hyx as the transfer function of `id`, receivers at
  // x1 and x2 in the unit `unitFactor`, then the dialog's OK button.
  void ImportInWindow(const std::string& stem, const std::string& id, double x1, double x2,
                      double unitFactor) {
    const int dialog = project::PanelHandle(project::kSlotLOADTXDATA);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_MEASID, id);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_DATATYPE, 1);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_NCHANS, 2);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_SRCINSTRUMENT, 0);
    Menu(MAINMENU_FILE_IMPORT_ASCII);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC, (folder / (stem + ".hyx")).string());
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC + 1, x1);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC + 2, x2);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, unitFactor);
    ASSERT_EQ(zv::ui::PostUserClick(dialog, LOADTXDATA_LOADTXDATA_OK), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }
  // What the IRF panel shows: the smoothed window's velocities and times, the backbone's velocities.
  static std::vector<double> IrfPanelValues() {
    std::vector<double> values;
    for (int control = IRFSETPNL_BBIRF_V1; control <= IRFSETPNL_SMIRF_T4; ++control) {
      double v = 0.0;
      zv::ui::GetCtrlVal(project::PanelHandle(project::kSlotIRFSETPNL), control, v);
      values.push_back(v);
    }
    return values;
  }
  static std::vector<double> WindowTimes(const zv::project::PMeasInfo& pair) {
    const zv::project::IrfParamSet& p = pair.IrfParam;
    return {static_cast<double>(p.IRFMODE), p.BBT1, p.BBT2, p.BBT3, p.BBT4, p.SmT1, p.SmT2, p.SmT3, p.SmT4};
  }
};

TEST_F(ReplacedMeasurement, ItsPairsTakeTheWindowsOfAFreshImportAtTheNewReceiversAndDropTheirPoints) {
  struct Case {
    const char* id;
    double firstUnit;  // the first import, pair1 at 2 and 4 in this unit
    const char* stem;  // the second, in metres at x1 and x2
    double x1, x2;
    bool batch;     // the second import by the batch's import line, else in the window
    double v1, t1;  // Sm V1 and T1 that a fresh import there shows
  };
  for (const Case& c : {Case{"x", 1.0, "pair2", 4.0, 8.0, true, 2500.0, 0.0016},
                        Case{"y", 0.3048, "pair1", 2.0, 4.0, false, 2500.0, 0.0008}}) {
    SCOPED_TRACE(c.id);
    ImportInWindow("pair1", c.id, 2.0, 4.0, c.firstUnit);
    Click(SASW_MASKINGCALCDISP);
    const int replacedKey = project::GetKeyFromID(project::ProjID, c.id);
    ASSERT_GT(zv::analysis::FindPairRecord(replacedKey, 0, 1)->NumDispPoints, 0);

    popups.ExpectConfirm(1, "The same measurement ID is in the list. Overwrite it ?");
    const std::string x1 = std::to_string(c.x1), x2 = std::to_string(c.x2);
    if (c.batch)
      ASSERT_EQ(RunBatchCommand({project::kBatchImport, {c.stem, c.id, x1, x2}, 1}).status,
                project::CommandStatus::Succeeded);
    else
      ImportInWindow(c.stem, c.id, c.x1, c.x2, 1.0);
    const zv::project::PMeasInfo& replaced = *zv::analysis::FindPairRecord(replacedKey, 0, 1);
    EXPECT_EQ(replaced.NumDispPoints, 0);
    const std::vector<double> shown = IrfPanelValues();
    EXPECT_NEAR(shown[IRFSETPNL_SMIRF_V1 - IRFSETPNL_BBIRF_V1], c.v1, 1e-9);
    EXPECT_NEAR(shown[IRFSETPNL_SMIRF_T1 - IRFSETPNL_BBIRF_V1], c.t1, 1e-12);

    // A fresh import of the same file at the same receivers: the same windows on the panel and
    // in the record, and the same windowed phase for the report's page and the points.
    // The pair gets its record when it is analysed (drawing alone adds none).
    ImportInWindow(c.stem, std::string("fresh ") + c.id, c.x1, c.x2, 1.0);
    ShowInWindowA(project::kFreqRespPhase);
    Click(SASW_MASKINGCALCDISP);
    const zv::project::PMeasInfo* freshRecord = zv::analysis::FindPairRecord(
        project::GetKeyFromID(project::ProjID, std::string("fresh ") + c.id), 0, 1);
    ASSERT_NE(freshRecord, nullptr);
    const zv::project::PMeasInfo& fresh = *freshRecord;
    EXPECT_EQ(IrfPanelValues(), shown);
    EXPECT_EQ(WindowTimes(replaced), WindowTimes(fresh));
    EXPECT_EQ(replaced.SmPhaseWrapped, fresh.SmPhaseWrapped);
    EXPECT_EQ(replaced.PhaseEnhanced, fresh.PhaseEnhanced);
  }
}

// A measurement imported again with fewer channels keeps no pair record or mask of a channel it
// no longer has: the project saves and reads back.
TEST_F(ReplacedMeasurement, FewerChannelsTakeThePairsAndMasksOfTheChannelsGoneAlong) {
  const int dialog = project::PanelHandle(project::kSlotLOADTXDATA);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_MEASID, std::string("z"));
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_DATATYPE, 1);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_NCHANS, 3);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_SRCINSTRUMENT, 0);
  Menu(MAINMENU_FILE_IMPORT_ASCII);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC, (folder / "pair1.hyx").string());
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC + 1, (folder / "pair2.hyx").string());
  for (int k = 1; k <= 3; ++k) zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC + k, 2.0 * (1 << (k - 1)));
  ASSERT_EQ(zv::ui::PostUserClick(dialog, LOADTXDATA_LOADTXDATA_OK), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  const int z = project::GetKeyFromID(project::ProjID, "z");
  project::HWSetup* hw = nullptr;
  ASSERT_GT(project::FindFirstByKey(project::DataBase->HWSetupList.get(), z, hw), 0);
  ASSERT_EQ(hw->nChannels, 3);
  zv::project::PMeasInfo* pair = nullptr;
  ASSERT_EQ(zv::analysis::GetOrCreatePairRecord(project::ProjID, "z", 1, 2, pair), 0);
  ASSERT_EQ(zv::analysis::GetOrCreatePairRecord(project::ProjID, "z", 0, 1, pair), 0);
  for (const auto& [a, b] : {std::pair{1, 2}, std::pair{0, 1}}) {
    auto mask = std::make_unique<zv::project::MaskingInfo>();
    *mask = {z, a, b, 50.0, 60.0, 0, 100, 120};
    zv::lists::ListInsertItem(project::DataBase->MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  }

  popups.ExpectConfirm(1, "The same measurement ID is in the list. Overwrite it ?");
  ImportInWindow("pair1", "z", 2.0, 4.0, 1.0);
  ASSERT_EQ(hw->nChannels, 2);
  const auto countOfKey = [z](const auto* list, bool beyond) {
    int n = 0;
    for (int i = 1; i <= zv::lists::ListNumItems(list); ++i) {
      const auto* r = zv::lists::ListGetItem(list, i);
      if (r->Key == z && (r->ChB >= 2) == beyond) ++n;
    }
    return n;
  };
  EXPECT_EQ(countOfKey(project::DataBase->PMeasInfoList.get(), true), 0);
  EXPECT_EQ(countOfKey(project::DataBase->MaskingInfoList.get(), true), 0);
  EXPECT_EQ(countOfKey(project::DataBase->PMeasInfoList.get(), false), 1) << "the pair 0-1 stays";
  EXPECT_EQ(countOfKey(project::DataBase->MaskingInfoList.get(), false), 1) << "and so does its mask";
  const zv::fileio::ByteBuffer saved = zv::fileio::EncodeCurrentProject();
  const zv::fileio::ProjectDecode read = zv::fileio::DecodeProject(saved);
  EXPECT_EQ(read.status, zv::fileio::ReadStatus::Ok) << read.message;
}

}  // namespace
}  // namespace zv::app
