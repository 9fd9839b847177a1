// Every setting the project file stores survives a save and a reopen: typed into its panel as a
// user types it and taken by the command that takes it, each at a value other than its default
// within its range, saved, the program started again, the project reopened and read back from
// the panels (a mask, which no panel shows whole, picked at a frequency inside it; the coupling and
// terminal of a channel from the list of input channels).
// The forward model goes round once for each analysis type.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "analysis/panels/current_pair.h"
#include "fileio/project_commands.h"
#include "modeling/panels/inv_panel.h"
#include "project/resource/fmodeling.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/hwsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/display_state.h"
#include "project/shell_globals.h"
#include "project/stored_settings.h"
#include "fileio/project_file.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

namespace fs = std::filesystem;
using zv::project::PanelHandle;
using namespace zv::res;

// One setting: the control of the panel in `slot` and the value typed (an int control takes an
// int). A table cell names its column and row.
struct Setting {
  const char* what;
  int slot;
  int control;
  std::variant<int, double> value;
  int column = 0;
  int row = 0;
  bool shown = true;  ///< false: typed for the command only, not stored as typed
};

class SavedSettings : public zv::test::StartedProgram {
 protected:
  static int Panel(int slot) { return PanelHandle(slot); }

  static void Type(const Setting& s) {
    const int panel = Panel(s.slot);
    if (s.column > 0) {
      std::visit([&](auto v) { zv::ui::SetTableCellVal(panel, s.control, {s.column, s.row}, v); }, s.value);
      return;
    }
    std::visit([&](auto v) { ASSERT_EQ(zv::ui::PostUserValue(panel, s.control, v), zv::ui::kOk) << s.what; },
               s.value);
    zv::ui::ProcessSystemEvents();
  }

  static void ExpectShown(const Setting& s) {
    if (!s.shown) return;
    const int panel = Panel(s.slot);
    std::visit(
        [&](auto typed) {
          decltype(typed) shown{};
          if (s.column > 0)
            zv::ui::GetTableCellVal(panel, s.control, {s.column, s.row}, shown);
          else
            zv::ui::GetCtrlVal(panel, s.control, shown);
          if constexpr (std::is_same_v<decltype(typed), double>)
            EXPECT_NEAR(shown, typed, 1e-9 * std::fabs(typed)) << s.what;
          else
            EXPECT_EQ(shown, typed) << s.what;
        },
        s.value);
  }

  static void Click(int slot, int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Panel(slot), control), zv::ui::kOk) << control;
    zv::ui::ProcessSystemEvents();
  }
  static void Menu(int item) {
    int bar = 0;
    ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(zv::project::kSlotPANEL), bar), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk) << item;
    zv::ui::ProcessSystemEvents();
  }

  // The panels that show a pair's analysis brought up for window A's pair, as before reading them.
  void ShowPairPanels() {
    Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
    Menu(MAINMENU_MASKING_GABOR);
  }

  zv::test::TempDir folder;
};

// The settings of a measurement, of its pair of channels 1 and 2 (window A's), of the candidate
// search and of the inversion, and the forward model of one analysis type.
std::vector<Setting> MeasurementSettings() {
  using zv::project::kSlotHWSETUP, zv::project::kSlotMEASSETUP;
  return {
      {"trigger channel", kSlotHWSETUP, HWSETUP_NCHANNELS5, 1},
      {"trigger slope", kSlotHWSETUP, HWSETUP_TRIGGERSLOPE, 0},
      {"trigger level", kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, 25.0},
      {"trigger delay", kSlotHWSETUP, HWSETUP_TRIGGERDELAY, 20.0},
      {"averaging", kSlotHWSETUP, HWSETUP_AVERAGEONOFF, 0},
      {"averages", kSlotHWSETUP, HWSETUP_NAVERAGE, 7},
      // Shown in the input-channel list, checked apart.
      {"channel 2 chosen", kSlotHWSETUP, HWSETUP_NCHANNELS4, 1, 0, 0, false},
      {"its coupling", kSlotHWSETUP, HWSETUP_ACDC, 1, 0, 0, false},
      {"its terminal", kSlotHWSETUP, HWSETUP_GROUNDFLOAT, 1, 0, 0, false},
      {"frequency span", kSlotHWSETUP, HWSETUP_FREQSPAN, 400.0},
      {"length unit", kSlotMEASSETUP, MEASSETUP_LENGTHUNIT, 0.01},
      {"source location", kSlotMEASSETUP, MEASSETUP_SRCLOC, -1.5},
      {"receivers one by one", kSlotMEASSETUP, MEASSETUP_RSPACING, 0},
      {"receiver 2 chosen", kSlotMEASSETUP, MEASSETUP_NCHANNELS3, 1},
      {"its location", kSlotMEASSETUP, MEASSETUP_CHNLLOC, 3.25},
      {"wavelength filter", kSlotMEASSETUP, MEASSETUP_HYX_WLENFILTER, 0.4},
  };
}

TEST_F(SavedSettings, EverySettingTheProjectFileStoresComesBackFromTheReopenedProject) {
  using zv::project::kSlotFMODELING, zv::project::kSlotINVERSION, zv::project::kSlotIRFSETPNL,
      zv::project::kSlotGABORPNL, zv::project::kSlotSASW;
  // Window mode 1 (the complement) stores the first two corners of each window; the other two
  // follow from the record length, so that their fields are typed only to keep the order.
  const std::vector<Setting> pair = {
      {"IRF window mode", kSlotIRFSETPNL, IRFSETPNL_IRFMODE, 1},
      {"backbone V1", kSlotIRFSETPNL, IRFSETPNL_BBIRF_V1, 900.0},
      {"backbone V2", kSlotIRFSETPNL, IRFSETPNL_BBIRF_V2, 700.0},
      {"backbone V3", kSlotIRFSETPNL, IRFSETPNL_BBIRF_V3, 300.0, 0, 0, false},
      {"backbone V4", kSlotIRFSETPNL, IRFSETPNL_BBIRF_V4, 250.0, 0, 0, false},
      {"enhanced V1", kSlotIRFSETPNL, IRFSETPNL_SMIRF_V1, 800.0},
      {"enhanced V2", kSlotIRFSETPNL, IRFSETPNL_SMIRF_V2, 600.0},
      {"enhanced V3", kSlotIRFSETPNL, IRFSETPNL_SMIRF_V3, 300.0, 0, 0, false},
      {"enhanced V4", kSlotIRFSETPNL, IRFSETPNL_SMIRF_V4, 250.0, 0, 0, false},
  };
  const std::vector<Setting> gabor = {
      {"Gabor time divisions", kSlotGABORPNL, GABORPNL_TIMEDIV, 7},
      {"Gabor frequency divisions", kSlotGABORPNL, GABORPNL_FREQDIV, 6},
      {"Gabor final time", kSlotGABORPNL, GABORPNL_FINALTIME, 0.04},
      {"Gabor final frequency", kSlotGABORPNL, GABORPNL_FINALFREQ, 600.0},
      {"Gabor beta", kSlotGABORPNL, GABORPNL_BETA, 2.5},
      {"Gabor band", kSlotGABORPNL, GABORPNL_BAND, 0.4},
      {"Gabor threshold", kSlotGABORPNL, GABORPNL_CNTTHRESHOLD, 60.0},
  };
  const std::vector<Setting> mask = {
      {"mask start", kSlotSASW, SASW_MASKING_FREQINIT, 250.0},
      {"mask end", kSlotSASW, SASW_MASKING_FREQFINAL, 350.0},
      {"mask jumps", kSlotSASW, SASW_MASKING_JUMPNO, 2},
  };
  const std::vector<Setting> inversion = {
      {"depth-to-wavelength ratios", kSlotINVERSION, INVERSION_ALPHA_POINT, 7},
      {"first ratio", kSlotINVERSION, INVERSION_ALPHA_FROM, 0.3},
      {"last ratio", kSlotINVERSION, INVERSION_ALPHA_TO, 0.7},
      {"model parameters", kSlotINVERSION, INVERSION_MODELPARM, 3},
      {"uncertainty factor of H (relative)", kSlotINVERSION, INVERSION_UF_H, 0.3},
      {"uncertainty factor of Vs (absolute)", kSlotINVERSION, INVERSION_UF_VS, 25.0},
      {"lower bound of H", kSlotINVERSION, INVERSION_LB_H, 0.05},
      {"upper bound of H", kSlotINVERSION, INVERSION_UB_H, 40.0},
      {"lower bound of Vs", kSlotINVERSION, INVERSION_LB_VS, 20.0},
      {"upper bound of Vs", kSlotINVERSION, INVERSION_UB_VS, 2000.0},
  };
  // The forward model of each analysis type; the curve type and its counts are the project's
  // (the record holds measured curves of 5 global points and of 2 pairs at 4 points).
  std::vector<Setting> layers = {{"layers", kSlotFMODELING, FMODELING_NLAYERS, 4}};
  for (int row = 1; row <= 4; ++row) {
    const double r = row;
    layers.push_back({"thickness", kSlotFMODELING, FMODELING_SOILPROFILE, 1.5 * r, 1, row});
    layers.push_back({"Vp", kSlotFMODELING, FMODELING_SOILPROFILE, 0.0, 2, row});
    layers.push_back({"Vs", kSlotFMODELING, FMODELING_SOILPROFILE, 140.0 + 30.0 * r, 3, row});
    layers.push_back({"density", kSlotFMODELING, FMODELING_SOILPROFILE, 1.7 + 0.05 * r, 4, row});
    layers.push_back({"Poisson's ratio", kSlotFMODELING, FMODELING_SOILPROFILE, 0.28 + 0.01 * r, 5, row});
    layers.push_back({"damping", kSlotFMODELING, FMODELING_SOILPROFILE, 0.01 * r, 6, row});
  }
  const std::vector<std::vector<Setting>> models = {
      {{"2-D", kSlotFMODELING, FMODELING_ANALYSISTYPE, 2},
       {"sublayers (not used)", kSlotFMODELING, FMODELING_E3D_NSUBL, 12},
       {"bulb (not used)", kSlotFMODELING, FMODELING_E3D_FDB, 3.0},
       {"global curve", kSlotFMODELING, FMODELING_GLOBAL_ARRAY, 1},
       {"increment ratio", kSlotFMODELING, FMODELING_INCRATIO, 1.2},
       {"given receivers", kSlotFMODELING, FMODELING_GLOBAL_REC_TYPE, 4},
       {"receiver 1", kSlotFMODELING, FMODELING_R1_LOC, 1.5},
       {"receiver 2", kSlotFMODELING, FMODELING_R2_LOC, 3.5},
       {"frequency range", kSlotFMODELING, FMODELING_XDOMAIN_TYPE, 2},
       {"lowest frequency", kSlotFMODELING, FMODELING_XMIN, 5.0},
       {"highest frequency", kSlotFMODELING, FMODELING_XMAX, 80.0}},
      {{"3-D", kSlotFMODELING, FMODELING_ANALYSISTYPE, 3},
       {"sublayers", kSlotFMODELING, FMODELING_E3D_NSUBL, 4},
       {"bulb", kSlotFMODELING, FMODELING_E3D_FDB, 2.5},
       {"array curves", kSlotFMODELING, FMODELING_GLOBAL_ARRAY, 2},
       {"increment ratio", kSlotFMODELING, FMODELING_INCRATIO, 1.15},
       {"receiver 1", kSlotFMODELING, FMODELING_RECEIVERLOC, 1.5, 1, 1},
       {"receiver 2", kSlotFMODELING, FMODELING_RECEIVERLOC, 2.5, 1, 2},
       {"receiver 3", kSlotFMODELING, FMODELING_RECEIVERLOC, 4.5, 1, 3},
       {"pair 1 first receiver", kSlotFMODELING, FMODELING_DISPCURVINFO, 1, 1, 1},
       {"pair 1 second receiver", kSlotFMODELING, FMODELING_DISPCURVINFO, 3, 2, 1},
       {"pair 1 lowest frequency", kSlotFMODELING, FMODELING_DISPCURVINFO, 3.0, 3, 1},
       {"pair 1 highest frequency", kSlotFMODELING, FMODELING_DISPCURVINFO, 45.0, 4, 1},
       {"pair 2 lowest frequency", kSlotFMODELING, FMODELING_DISPCURVINFO, 4.0, 3, 2},
       {"pair 2 highest frequency", kSlotFMODELING, FMODELING_DISPCURVINFO, 55.0, 4, 2}},
      {{"enhanced 3-D", kSlotFMODELING, FMODELING_ANALYSISTYPE, 4},
       {"sublayers", kSlotFMODELING, FMODELING_E3D_NSUBL, 8},
       {"bulb", kSlotFMODELING, FMODELING_E3D_FDB, 1.5},
       {"global curve", kSlotFMODELING, FMODELING_GLOBAL_ARRAY, 1},
       {"standard receivers", kSlotFMODELING, FMODELING_GLOBAL_REC_TYPE, 3},
       {"wavelength range", kSlotFMODELING, FMODELING_XDOMAIN_TYPE, 1},
       {"shortest wavelength", kSlotFMODELING, FMODELING_XMIN, 2.0},
       {"longest wavelength", kSlotFMODELING, FMODELING_XMAX, 60.0}},
  };

  const fs::path fixture = zv::test::DataPath("fileio/fixture_2ch_8lines.da");
  for (std::size_t round = 0; round < models.size(); ++round) {
    SCOPED_TRACE(models[round].front().what);
    ASSERT_EQ(OpenFileProc(fixture.string()), 0);
    const std::vector<Setting> measurement = MeasurementSettings();
    for (const Setting& s : measurement) Type(s);
    ShowPairPanels();
    for (const Setting& s : pair) Type(s);
    Click(kSlotIRFSETPNL, IRFSETPNL_OK);
    for (const Setting& s : gabor) Type(s);
    Click(kSlotGABORPNL, GABORPNL_UPDATE);
    for (const Setting& s : mask) Type(s);
    Click(kSlotSASW, SASW_MASKINGNEW);
    for (const Setting& s : inversion) Type(s);
    ASSERT_EQ(zv::model::GetInvParams(), 0);
    for (const Setting& s : layers) Type(s);
    for (const Setting& s : models[round]) Type(s);
    Click(kSlotFMODELING, FMODELING_UPDATE);
    ASSERT_TRUE(popups.Pending().empty());

    const fs::path saved = folder / ("round" + std::to_string(round) + ".da");
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, saved.string(), "File Save As");
    Menu(MAINMENU_FILE_SAVEAS);
    // The program ends and starts again with the saved project, its panels at their defaults.
    TearDown();
    SetUp();
    ASSERT_EQ(OpenFileProc(saved.string()), 0);

    for (const Setting& s : measurement) {
      // A choice of receiver shows its location again.
      if (s.control == MEASSETUP_NCHANNELS3) Type(s);
      ExpectShown(s);
    }
    std::string channel2;
    zv::ui::GetLabelFromIndex(Panel(zv::project::kSlotHWSETUP), HWSETUP_INPUTCHNLLIST, 1, channel2);
    EXPECT_EQ(channel2.rfind("Ch  2: DC, F, ", 0), 0u) << channel2;
    ShowPairPanels();
    for (const Setting& s : pair) ExpectShown(s);
    for (const Setting& s : gabor) ExpectShown(s);
    ASSERT_EQ(zv::analysis::PickUpMasking(300.0), 0);
    ASSERT_TRUE(zv::project::PickedMask);
    EXPECT_EQ(zv::project::PickedMask->FreqInit, std::get<double>(mask[0].value));
    EXPECT_EQ(zv::project::PickedMask->FreqFinal, std::get<double>(mask[1].value));
    EXPECT_EQ(zv::project::PickedMask->JumpNo, std::get<int>(mask[2].value));
    for (const Setting& s : inversion) ExpectShown(s);
    for (const Setting& s : layers) ExpectShown(s);
    for (const Setting& s : models[round]) ExpectShown(s);
    ASSERT_TRUE(popups.Pending().empty());
  }
}

// A project file may hold a setting outside the choices of the control that edits it. The panel
// shows it as such, never the choice of the project open before; the run that reads it refuses
// it with the check's message, the record keeps it and a save writes it back unchanged.
TEST_F(SavedSettings, AStoredSettingThePanelCannotOfferIsShownAsSuchRefusedByTheRunAndSavedBack) {
  using zv::project::kSlotFMODELING, zv::project::kSlotINVERSION;
  struct Case {
    const char* name;
    void (*patch)(ModelingRecords&);
    int slot, control, shown;
    bool inversion;  ///< Run Inversion on INVERSION, else F. Modeling > Run Forward Modeling
    const char* message;
  };
  const Case cases[] = {
      {"model parameters 4", [](ModelingRecords& m) { m.inv->MODELPARM = 4; }, kSlotINVERSION,
       INVERSION_MODELPARM, 4, true, "The model parameters must be 1 (Vs), 2 (H) or 3 (Vs&H)."},
      {"model parameters 0", [](ModelingRecords& m) { m.inv->MODELPARM = 0; }, kSlotINVERSION,
       INVERSION_MODELPARM, 0, true, "The model parameters must be 1 (Vs), 2 (H) or 3 (Vs&H)."},
      {"analysis type 7", [](ModelingRecords& m) { m.fmodel->analysis = 7; }, kSlotFMODELING,
       FMODELING_ANALYSISTYPE, 7, false,
       "The analysis type must be 2 (2D), 3 (3D) or 4 (Enhanced 3D), not 7."},
      {"3000 sublayers of a 3-D model", [](ModelingRecords& m) { m.fmodel->nSubLayers = 3000; },
       kSlotFMODELING, FMODELING_E3D_NSUBL, 3000, false,
       "No. of Sublayers must be 0 (for 16) or lie in 1..2047."},
      {"-5 sublayers of a 3-D model", [](ModelingRecords& m) { m.fmodel->nSubLayers = -5; }, kSlotFMODELING,
       FMODELING_E3D_NSUBL, -5, false, "No. of Sublayers must be 0 (for 16) or lie in 1..2047."},
      {"curve type 0", [](ModelingRecords& m) { m.fmodel->dispCurvType = 0; }, kSlotFMODELING,
       FMODELING_GLOBAL_ARRAY, 0, false, "The dispersion curve must be 1 (Global) or 2 (Array), not 0."},
  };
  // The project open before chose otherwise: Vs&H, Enhanced 3D with 4 sublayers, the global curve.
  const std::string fixture = zv::test::ReadFileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  ProjectDecode before =
      DecodeProject(std::span(reinterpret_cast<const unsigned char*>(fixture.data()), fixture.size()));
  ASSERT_EQ(before.status, ReadStatus::Ok);
  auto write = [this](const ProjectData& data, const std::string& name) {
    const ModelingRecords& m = data.model;
    const ByteBuffer bytes = EncodeProject({*data.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists,
                                            m.wavelengthFilter, m.lastInvIteration.value_or(0)});
    zv::test::WriteFileBytes(folder / name, std::string(bytes.begin(), bytes.end()));
    return bytes;
  };
  before.data.model.inv->MODELPARM = 3;
  before.data.model.fmodel->analysis = 4;
  before.data.model.fmodel->nSubLayers = 4;
  before.data.model.fmodel->dispCurvType = 1;
  write(before.data, "before.da");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectDecode patched =
        DecodeProject(std::span(reinterpret_cast<const unsigned char*>(fixture.data()), fixture.size()));
    c.patch(patched.data.model);
    const ByteBuffer bytes = write(patched.data, "patched.da");
    ASSERT_EQ(OpenFileProc((folder / "before.da").string()), 0);
    ASSERT_EQ(OpenFileProc((folder / "patched.da").string()), 0);
    const int panel = Panel(c.slot);
    int value = -1;
    zv::ui::GetCtrlVal(panel, c.control, value);
    EXPECT_EQ(value, c.shown);
    int kind = -1;
    zv::ui::GetCtrlAttribute(panel, c.control, zv::ui::Attr::Kind, kind);
    if (kind == static_cast<int>(zv::ui::CtrlKind::Ring)) {
      int index = -1;
      std::string label;
      zv::ui::GetCtrlIndex(panel, c.control, index);
      zv::ui::GetLabelFromIndex(panel, c.control, index, label);
      EXPECT_EQ(label, std::to_string(c.shown) + zv::project::kNotAChoiceSuffix);
    }
    popups.ExpectMessage(c.message);
    if (c.inversion)
      Click(kSlotINVERSION, INVERSION_RUN_INV);
    else
      Menu(MAINMENU_MODELING_RUN_FMODELING);
    ASSERT_TRUE(popups.Pending().empty());
    Menu(MAINMENU_FILE_SAVE);
    EXPECT_TRUE(zv::test::ReadFileBytes(folder / "patched.da") == std::string(bytes.begin(), bytes.end()));
  }
}

}  // namespace
}  // namespace zv::fileio
