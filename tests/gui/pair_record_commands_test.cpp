// The commands on a receiver pair that has no analysis record yet, as a field user meets them:
// the demo's project with the pair "bx" imported and shown in window A. Each command acts on the
// pair window A shows or says why; a command that analyses the pair gives it its record, while
// looking, cancelling and a command with nothing to act on leave the project as it was.

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/phase_options.h"
#include "fileio/project_commands.h"
#include "platform/ui/model.h"
#include "project/database.h"
#include "project/display_state.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/program_run.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using zv::project::PMeasInfo;
using namespace zv::res;

class PairRecordCommands : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    if (HasFatalFailure()) return;
    OpenDemoCopy();
    ImportDemoPair("bx", "pair1.hyx", 1.0, 2.0, 4.0);
  }

  static int Sasw() { return PanelHandle(zv::project::kSlotSASW); }
  static int Int(int slot, int control) {
    int v = -1;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, v);
    return v;
  }
  static double Number(int slot, int control) {
    double v = 0.0;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, v);
    return v;
  }
  static std::string Text(int slot, int control) {
    std::string v;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, v);
    return v;
  }
  static std::string Label(int ring) {
    int index = -1;
    std::string label;
    zv::ui::GetCtrlIndex(Sasw(), ring, index);
    if (index >= 0) zv::ui::GetLabelFromIndex(Sasw(), ring, index, label);
    return label;
  }
  static PMeasInfo* Pair(const std::string& id) {
    return zv::analysis::FindPairRecord(zv::project::GetKeyFromID(zv::project::ProjID, id), 0, 1);
  }
  static std::size_t Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  static double FirstValue(const std::filesystem::path& file) {
    std::ifstream in(file);
    double v = -1.0;
    in >> v;
    return v;
  }
  // The points of the first curve the graph draws.
  static const zv::ui::PlotModel* FirstCurve(int graph) {
    for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(Sasw(), graph)->graph.plots)
      if (p.kind == zv::ui::PlotKind::Curve && !p.x.empty()) return &p;
    return nullptr;
  }
  static int IntensityPlots(int graph) {
    int n = 0;
    for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(Sasw(), graph)->graph.plots)
      n += p.kind == zv::ui::PlotKind::Intensity ? 1 : 0;
    return n;
  }
};

TEST_F(PairRecordCommands, TraceExportsWriteWhatTheWindowsDrawOfAPairNotYetAnalysed) {
  ASSERT_EQ(Label(SASW_DISPAID), "bx");
  ASSERT_EQ(Pair("bx"), nullptr);
  const auto before = zv::fileio::EncodeProjectInUse();
  const struct {
    int typeRing, graph, menu, type;
    const char* stem;
    const char* extension;
  } cases[] = {
      {SASW_DISPATYPE, SASW_DISPLAY_A, MAINMENU_FILE_EXPORT_TRACEA, zv::project::kFreqRespPhase, "a", "TFp"},
      {SASW_DISPATYPE, SASW_DISPLAY_A, MAINMENU_FILE_EXPORT_TRACEA, zv::project::kFreqRespAmp, "m", "TFa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    Type(zv::project::kSlotSASW, c.typeRing, c.type);
    ASSERT_EQ(Int(zv::project::kSlotSASW, c.typeRing), c.type);
    const zv::ui::PlotModel* drawn = FirstCurve(c.graph);
    ASSERT_NE(drawn, nullptr);
    const std::filesystem::path chosen = folder / (std::string(c.stem) + ".txt");
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, chosen.string());
    Menu(c.menu);
    ASSERT_TRUE(popups.Pending().empty());
    const std::filesystem::path written = folder / (std::string(c.stem) + "." + c.extension);
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(Lines(written), drawn->x.size());
    EXPECT_DOUBLE_EQ(FirstValue(written), drawn->x.front());
  }
  // Window B on the impulse response of the same pair.
  ShowOnAnalysisPage(SASW_DISPBID, "bx");
  Type(zv::project::kSlotSASW, SASW_DISPBTYPE, zv::project::kImpulseResponse);
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "ir.txt").string());
  Menu(MAINMENU_FILE_EXPORT_TRACEB);
  EXPECT_TRUE(std::filesystem::exists(folder / "ir.ir"));
  EXPECT_EQ(Pair("bx"), nullptr);
  EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before) << "an export changed the project";
}

TEST_F(PairRecordCommands, TheIrfPanelFollowingANewPairShowsItsDefaultsAndApplyStoresTheTypedWindows) {
  Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
  ASSERT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "bx");
  const auto before = zv::fileio::EncodeProjectInUse();

  // Cancel and the defaults button only show: no record.
  Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_CANCEL);
  Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
  Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_COMMANDBUTTON_3);
  EXPECT_EQ(Int(zv::project::kSlotIRFSETPNL, IRFSETPNL_IRFMODE), 1);
  EXPECT_EQ(Pair("bx"), nullptr);
  EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before) << "showing the IRF panel changed the project";

  // Apply is the pair's first analysis: it makes the record with the typed windows.
  Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_IRFMODE, 0);
  const double typed[] = {0.001, 0.002, 0.05, 0.06};
  const int fields[] = {IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3, IRFSETPNL_SMIRF_T4};
  for (int k = 0; k < 4; ++k) Type(zv::project::kSlotIRFSETPNL, fields[k], typed[k]);
  Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_APPLY);
  ASSERT_TRUE(popups.Pending().empty());
  const PMeasInfo* bx = Pair("bx");
  ASSERT_NE(bx, nullptr);
  const zv::project::IrfParamSet& p = bx->IrfParam;
  EXPECT_EQ(p.IRFMODE, 0);
  EXPECT_EQ(p.SmT1, 0.001);
  EXPECT_EQ(p.SmT2, 0.002);
  EXPECT_EQ(p.SmT3, 0.05);
  EXPECT_EQ(p.SmT4, 0.06);
  EXPECT_EQ(Number(zv::project::kSlotIRFSETPNL, IRFSETPNL_SMIRF_T4), 0.06);

  // A later Calc. Disp. keeps those windows.
  Click(zv::project::kSlotSASW, SASW_MASKINGCALCDISP);
  EXPECT_EQ(Pair("bx")->IrfParam.SmT4, 0.06);
}

TEST_F(PairRecordCommands, TheGaborPanelNamesWindowAsPairAndCalcComputesItsMaps) {
  ShowOnAnalysisPage(SASW_DISPAID, "2-4m");
  Menu(MAINMENU_MASKING_GABOR);
  ASSERT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), "2-4m");
  const auto before = zv::fileio::EncodeProjectInUse();

  // The open panel follows window A to a pair without a record, and shows that pair's band.
  ShowOnAnalysisPage(SASW_DISPAID, "bx");
  EXPECT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), "bx");
  Click(zv::project::kSlotGABORPNL, GABORPNL_CLOSE);
  Menu(MAINMENU_MASKING_GABOR);
  EXPECT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), "bx");
  EXPECT_EQ(Pair("bx"), nullptr);
  EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before) << "showing the Gabor panel changed the project";

  Click(zv::project::kSlotGABORPNL, GABORPNL_CALC);
  ASSERT_TRUE(popups.Pending().empty());
  ASSERT_NE(Pair("bx"), nullptr);
  EXPECT_EQ(Int(zv::project::kSlotSASW, SASW_DISPBTYPE), zv::project::kGaborSpectrum);
  EXPECT_EQ(Label(SASW_DISPBID), "bx");
  EXPECT_EQ(IntensityPlots(SASW_DISPLAY_B), 1);
}

TEST_F(PairRecordCommands, AGaborMapOfAPairWithoutOneIsRefusedWithItsReason) {
  // Chosen in window A or B: the ring goes back, with the reason.
  ShowOnAnalysisPage(SASW_DISPBID, "bx");
  for (const int ring : {SASW_DISPATYPE, SASW_DISPBTYPE}) {
    const int shown = Int(zv::project::kSlotSASW, ring);
    popups.ExpectMessage("have no Gabor maps");
    Type(zv::project::kSlotSASW, ring, zv::project::kGaborSpectrum);
    ASSERT_TRUE(popups.Pending().empty());
    EXPECT_EQ(Int(zv::project::kSlotSASW, ring), shown);
  }
  // Window A moved to the pair while it shows another pair's map: it shows the pair picked, as
  // its frequency response, and says why.
  ShowOnAnalysisPage(SASW_DISPAID, "2-4m");
  Type(zv::project::kSlotSASW, SASW_DISPATYPE, zv::project::kGaborSpectrum);
  ASSERT_EQ(Int(zv::project::kSlotSASW, SASW_DISPATYPE), zv::project::kGaborSpectrum);
  popups.ExpectMessage("have no Gabor maps");
  ShowOnAnalysisPage(SASW_DISPAID, "bx");
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_EQ(Label(SASW_DISPAID), "bx");
  EXPECT_EQ(Int(zv::project::kSlotSASW, SASW_DISPATYPE), zv::project::kFreqRespPhase);
  EXPECT_NE(FirstCurve(SASW_DISPLAY_A), nullptr);
  EXPECT_EQ(Pair("bx"), nullptr);
}

// A pair analysed by Calc. Disp. alone has a record but no Gabor map: choosing its Gabor
// Spectrum is refused with the reason and the ring goes back; Trace A of that type writes
// nothing and asks for no file, and so do the batch's export line and the command line's export
// on the project saved so. Once Calc of the Gabor panel has computed the map, both work.
TEST_F(PairRecordCommands, AGaborMapOfARecordWithoutOneIsRefusedUntilCalcComputesIt) {
  Click(zv::project::kSlotSASW, SASW_MASKINGCALCDISP);
  ASSERT_NE(Pair("bx"), nullptr);
  ASSERT_EQ(Label(SASW_DISPAID), "bx");
  const std::string reason =
      "The pair of channels 1 and 2 of measurement \"bx\" has no Gabor map: press Calc on the Gabor panel";
  const int shown = Int(zv::project::kSlotSASW, SASW_DISPATYPE);
  ASSERT_NE(shown, zv::project::kGaborSpectrum);
  popups.ExpectMessage(reason);
  Type(zv::project::kSlotSASW, SASW_DISPATYPE, zv::project::kGaborSpectrum);
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_EQ(Int(zv::project::kSlotSASW, SASW_DISPATYPE), shown);
  EXPECT_EQ(IntensityPlots(SASW_DISPLAY_A), 0);

  // The ring set without a redraw, as a project file may leave it: the export refuses.
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, zv::project::kGaborSpectrum);
  popups.ExpectMessage(reason);
  Menu(MAINMENU_FILE_EXPORT_TRACEA);
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "g.gab"));
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, shown);

  ASSERT_EQ(zv::fileio::SaveRawData(), 0);
  const std::string project = std::filesystem::path(zv::project::CurrentProjectPath).filename().string();
  zv::test::WriteFileBytes(folder / "g.cmd", "export g.txt bx 1 2 10\n");
  const struct {
    std::vector<std::string> args;
    const char* outcome;
    const char* output;
  } runs[] = {{{"auto", "old", project, "g.cmd"}, "line 1: export g.txt bx: failed: ", "g.gab"},
              {{"export", project, "h.txt", "bx", "1", "2", "10"}, "export h.txt bx: failed: ", "h.gab"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.args.front());
    std::string command = "cd " + zv::test::ShellQuoted(folder.path().string()) + " && ZELVORA_NO_WINDOW=1 " +
                          zv::test::ShellQuoted(ZV_PROGRAM_PATH);
    for (const std::string& arg : run.args) command += " " + zv::test::ShellQuoted(arg);
    const zv::test::ProgramRun done = zv::test::RunCaptured(command, folder.path());
    EXPECT_EQ(done.status, 1) << done.errors;
    EXPECT_NE(done.errors.find(run.outcome + reason), std::string::npos) << done.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / run.output));
  }

  Menu(MAINMENU_MASKING_GABOR);
  Click(zv::project::kSlotGABORPNL, GABORPNL_CALC);
  Click(zv::project::kSlotGABORPNL, GABORPNL_CLOSE);
  Type(zv::project::kSlotSASW, SASW_DISPATYPE, zv::project::kGaborSpectrum);
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_EQ(Int(zv::project::kSlotSASW, SASW_DISPATYPE), zv::project::kGaborSpectrum);
  EXPECT_EQ(IntensityPlots(SASW_DISPLAY_A), 1);
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "g.txt").string());
  Menu(MAINMENU_FILE_EXPORT_TRACEA);
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_EQ(Lines(folder / "g.gab"), 2500u);
}

TEST_F(PairRecordCommands, LookingAtAReopenedAnalysedPairChangesNothing) {
  Click(zv::project::kSlotSASW, SASW_MASKINGCALCDISP);
  ASSERT_NE(Pair("bx"), nullptr);
  ASSERT_EQ(zv::fileio::SaveRawData(), 0);
  ASSERT_EQ(zv::fileio::OpenFileProc(zv::project::CurrentProjectPath), 0);
  Settle();
  const auto before = zv::fileio::EncodeProjectInUse();
  ShowOnAnalysisPage(SASW_DISPAID, "2-4m");
  ShowOnAnalysisPage(SASW_DISPAID, "bx");
  Menu(MAINMENU_MASKING_GABOR);
  Click(zv::project::kSlotGABORPNL, GABORPNL_CLOSE);
  Menu(MAINMENU_MASKING_IRF);
  Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_CANCEL);
  EXPECT_EQ(Pair("bx")->GaborConfig.FINALTIME, 0.0);
  EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before) << "looking changed the project";
}

TEST_F(PairRecordCommands, MaskCommandsWithNoMaskToActOnSayWhyAndAddNoRecord) {
  // A range the update would take, on a pair that has no mask.
  zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQINIT, 20.0);
  zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQFINAL, 30.0);
  zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_JUMPNO, 1);
  const auto before = zv::fileio::EncodeProjectInUse();
  const struct {
    int button;
    const char* reason;
  } cases[] = {{SASW_MASKINGUPDATE, "no masking to update"},
               {SASW_MASKINGDEL, "no masking to delete"},
               {SASW_MASKINGRESET, "no masking to reset"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    popups.ExpectMessage(c.reason);
    Click(zv::project::kSlotSASW, c.button);
    ASSERT_TRUE(popups.Pending().empty());
  }
  EXPECT_EQ(Pair("bx"), nullptr);
  EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before) << "a mask command changed the project";
}

TEST_F(PairRecordCommands, ThePhaseOptionOfAPairNotYetAnalysedIsRefusedAndCalculateUsesTheRing) {
  const int shown = Int(zv::project::kSlotSASW, SASW_DISPCURV_OPTION);
  const int other = (shown + 1) % 3;
  popups.ExpectMessage(zv::analysis::kPhaseOptionNeedsRecordText);
  Type(zv::project::kSlotSASW, SASW_DISPCURV_OPTION, other);
  ASSERT_TRUE(popups.Pending().empty());
  EXPECT_EQ(Int(zv::project::kSlotSASW, SASW_DISPCURV_OPTION), shown);
  EXPECT_EQ(Pair("bx"), nullptr);

  // Dispersion > Calculate makes the record with the phase the ring shows.
  Menu(MAINMENU_DISPERSION_CALC);
  ASSERT_NE(Pair("bx"), nullptr);
  EXPECT_EQ(Pair("bx")->PhaseOption, shown);
  EXPECT_GT(Pair("bx")->NumDispPoints, 0);
}

}  // namespace
}  // namespace zv::gui::testing
