#include "analysis/panels/gabor_panel.h"
#include "analysis/panels/pair_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/gabor/gabor_transform.h"
#include "project/records/display_settings.h"
#include "project/records/irf_velocities.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"
#include "platform/ui/model.h"
#include "tests/app/display_fixture.h"
#include "tests/util/popup_script.h"

namespace zv::analysis {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

constexpr int kGaborLines = 64;  // 2 Hz lines, span 128 Hz, dt = 1/256 s; receivers 1 m apart

// The measurement "signals" on the analysis page, window A active on the pair (0, 1), whose
// record holds a pulse 0.1 s late in all three spectra.
class GaborPanelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    zv::app::ClearAllMemories();
    ui::ResetUserInterface();
  }
  void SetUp() override {
    ui::ResetUserInterface();
    ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
    key = zv::app::test::AddSignalMeasurement(zv::project::ProjID, "signals");
    zv::project::measID = "signals";
    zv::app::UpdateMeasSetup(zv::project::ProjID, zv::project::measID, zv::app::kBothWindows);
    project::IRFVelocities.Sm = {2500.0, 2400.0, 35.0, 60.0};
    ui::SetCtrlVal(Sasw(), SASW_TRACE_ONOFF, 0);
    ui::SetCtrlVal(Sasw(), SASW_DISPA_REFCHNL, 0);
    ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, 1);
    ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, zv::project::kFreqRespPhase);
    ui::SetCtrlVal(Sasw(), SASW_DISPBTYPE, zv::project::kFreqRespPhase);
    auto record = std::make_unique<project::PMeasInfo>();
    project::SetupPairMeasArrays(*record, kGaborLines);
    project::SetNewPairDefaults(*record, 1, 75.0);
    record->Key = key;
    record->ChA = 0;
    record->ChB = 1;
    for (int i = 0; i < kGaborLines; ++i) {
      const double w = 2.0 * std::numbers::pi * 2.0 * i;
      for (auto [re, im] :
           {std::pair{&record->TransRe, &record->TransIm}, std::pair{&record->SmSpecRe, &record->SmSpecIm},
            std::pair{&record->BBSpecRe, &record->BBSpecIm}}) {
        (*re)[i] = std::cos(0.1 * w);
        (*im)[i] = -std::sin(0.1 * w);
      }
    }
    pair = record.get();
    zv::lists::ListInsertItem(zv::project::DataBase->PMeasInfoList, std::move(record), zv::lists::kEndOfList);
  }

  static int Sasw() { return zv::project::PanelHandle(zv::project::kSlotSASW); }
  static int Panel() { return zv::project::PanelHandle(zv::project::kSlotGABORPNL); }
  static double Double(int control) {
    double v = -99.0;
    ui::GetCtrlVal(Panel(), control, v);
    return v;
  }
  static int Int(int panel, int control) {
    int v = -99;
    ui::GetCtrlVal(panel, control, v);
    return v;
  }
  static std::string Text(int control) {
    std::string v;
    ui::GetCtrlVal(Panel(), control, v);
    return v;
  }
  static void Open() {
    int bar = 0;
    ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
    ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_MASKING_GABOR), 0);
  }
  static int Press(int control, int event = ui::kEventCommit) {
    return ui::CallCtrlCallback(Panel(), control, event);
  }
  static const ui::GraphModel& GraphB() { return ui::InspectCtrl(Sasw(), SASW_DISPLAY_B)->graph; }
  static int IntensityPlots(const ui::GraphModel& g) {
    int count = 0;
    for (const auto& p : g.plots) count += p.kind == ui::PlotKind::Intensity ? 1 : 0;
    return count;
  }

  zv::test::PopupScript popups;
  int key = 0;
  project::PMeasInfo* pair = nullptr;
};

TEST_F(GaborPanelTest, OpeningOnANewPairShowsTheDefaultWindow) {
  Open();
  int visible = 0;
  ui::GetPanelAttribute(Panel(), ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(Text(GABORPNL_MEASID), "signals");
  EXPECT_EQ(Double(GABORPNL_INITTIME), 0.0);
  EXPECT_DOUBLE_EQ(Double(GABORPNL_FINALTIME), 3.0 * 1.0 / 60.0);  // below 0.2 x 127/256 s
  EXPECT_EQ(Double(GABORPNL_INITFREQ), 0.0);
  EXPECT_EQ(Double(GABORPNL_FINALFREQ), 128.0);  // no end frequency: the span
  EXPECT_EQ(Int(Panel(), GABORPNL_TIMEDIV), 50);
  EXPECT_EQ(Double(GABORPNL_BETA), 3.0);
  EXPECT_EQ(Double(GABORPNL_CNTTHRESHOLD), 75.0);
  EXPECT_EQ(pair->GaborConfig.FINALTIME, 0.0);  // shown, not stored: looking changes no record

  // Window A's measurement ring refreshes the panel after every change there. The panel offers
  // 0 Hz as the initial frequency; the record keeps the one its maps were computed with.
  pair->GaborConfig.FINALTIME = 0.0;
  pair->GaborConfig.INITFREQ = 9.0;
  ui::SetCtrlVal(Panel(), GABORPNL_FINALTIME, 1.0);
  ui::SetCtrlVal(Panel(), GABORPNL_INITFREQ, 4.0);
  ui::CallCtrlCallback(Sasw(), SASW_DISPAID, ui::kEventCommit);
  EXPECT_DOUBLE_EQ(Double(GABORPNL_FINALTIME), 0.05);
  EXPECT_EQ(Double(GABORPNL_INITFREQ), 0.0);
  EXPECT_EQ(pair->GaborConfig.INITFREQ, 9.0);
}

TEST_F(GaborPanelTest, DefaultThenCalcComputesTheThreeMapsAndShowsThePairInWindowB) {
  pair->GaborConfig.BETA = 1.0;
  pair->GaborConfig.BAND = 0.2;
  pair->GaborConfig.TIMEDIV = 10;
  pair->PhaseOption = 2;
  Open();
  // The maps come from the spectra the record holds when they are computed (slot 0 the transfer
  // function, 1 the backbone spectrum, 2 the enhanced one): each equals their transform with the
  // record's settings. Drawing the analysis page afterwards refreshes those spectra from the
  // measurement, so they are taken before each button.
  using Spectra = std::array<std::vector<double>, 6>;
  auto spectraNow = [this] {
    return Spectra{pair->TransRe,  pair->TransIm,  pair->BBSpecRe,
                   pair->BBSpecIm, pair->SmSpecRe, pair->SmSpecIm};
  };
  auto expectMapsOf = [this](const Spectra& spectra) {
    for (int slot = 0; slot < 3; ++slot) {
      project::GaborMapTable expected{};
      ASSERT_EQ(GaborTransformMap(spectra[2 * slot].data(), spectra[2 * slot + 1].data(), kGaborLines,
                                  1.0 / 256.0, pair->GaborConfig, expected),
                0);
      for (int f = 0; f < 50; ++f)
        for (int t = 0; t < 50; ++t) ASSERT_EQ(pair->GaborMap[slot][f][t], expected[f][t]) << slot << f << t;
    }
  };
  // Default computes the maps with the default settings, as CALC then does again.
  Spectra before = spectraNow();
  Press(GABORPNL_DEFAULTVALUE);
  EXPECT_EQ(Double(GABORPNL_BAND), 0.5);
  EXPECT_EQ(Int(Panel(), GABORPNL_TIMEDIV), 50);
  EXPECT_EQ(pair->GaborConfig.BETA, 3.0);
  {
    SCOPED_TRACE("Default");
    expectMapsOf(before);
  }
  before = spectraNow();
  EXPECT_EQ(Press(GABORPNL_CALC), 0);
  EXPECT_EQ(pair->PhaseOption, 2);
  EXPECT_EQ(pair->GaborConfig.BETA, 3.0);
  EXPECT_EQ(pair->GaborConfig.BAND, 0.5);
  {
    SCOPED_TRACE("CALC");
    expectMapsOf(before);
  }

  // Window B now shows the Gabor map of the same pair.
  EXPECT_EQ(Int(Sasw(), SASW_DISPBTYPE), zv::project::kGaborSpectrum);
  EXPECT_EQ(Int(Sasw(), SASW_DISPB_REFCHNL), 0);
  EXPECT_EQ(Int(Sasw(), SASW_DISPBCHNL), 1);
  EXPECT_EQ(IntensityPlots(GraphB()), 1);
  const auto& z = GraphB().plots[0].z;
  ASSERT_EQ(z.size(), 2500u);
  for (double v : z) ASSERT_TRUE(v >= 75.0 && v <= 100.0) << v;
}

TEST_F(GaborPanelTest, CalcWithoutMeasurementsInWindowBFailsWithoutRedrawing) {
  Open();
  ui::ClearListCtrl(Sasw(), SASW_DISPBID);
  ui::DeleteGraphPlot(Sasw(), SASW_DISPLAY_B, -1);
  EXPECT_EQ(Press(GABORPNL_CALC), -1);
  EXPECT_TRUE(GraphB().plots.empty());
  EXPECT_NE(pair->GaborMap[0][20][5], 0.0) << "the maps are computed all the same";

  // A window already showing a Gabor map keeps window B as it is.
  ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, zv::project::kGaborSpectrum);
  ui::SetCtrlVal(Sasw(), SASW_DISPBTYPE, zv::project::kFreqRespPhase);
  EXPECT_EQ(Press(GABORPNL_CALC), 0);
  EXPECT_EQ(Int(Sasw(), SASW_DISPBTYPE), zv::project::kFreqRespPhase);
}

TEST_F(GaborPanelTest, ThresholdSetsTheColourLevelsAndColoursRedrawTheBarAtOnce) {
  Open();
  struct Case {
    double threshold;
    const char* levels[4];
  };
  for (const Case& c :
       {Case{70.0, {"70.0", "80.0", "90.0", "100.0"}}, Case{100.0, {"100.0", "100.0", "100.0", "100.0"}}}) {
    ui::SetCtrlVal(Panel(), GABORPNL_CNTTHRESHOLD, c.threshold);
    Press(GABORPNL_UPDATE);
    EXPECT_EQ(pair->GaborConfig.CNTTHRESHOLD, c.threshold);
    EXPECT_EQ(Text(GABORPNL_LOCOLORVAL), c.levels[0]);
    EXPECT_EQ(Text(GABORPNL_INTCOLORVAL1), c.levels[1]);
    EXPECT_EQ(Text(GABORPNL_INTCOLORVAL2), c.levels[2]);
    EXPECT_EQ(Text(GABORPNL_HICOLORVAL), c.levels[3]);
  }
  const ui::GraphModel& bar = ui::InspectCtrl(Panel(), GABORPNL_COLORSCALE)->graph;
  ASSERT_EQ(IntensityPlots(bar), 1);
  ui::SetCtrlVal(Panel(), GABORPNL_INTCOLOR1, 0x00FF00);
  Press(GABORPNL_INTCOLOR1, ui::kEventValueChanged);
  EXPECT_EQ(project::GaborColorScale.INTCOLOR1, 0x00FF00);
  ASSERT_EQ(bar.plots.size(), 1u);
  EXPECT_EQ(bar.plots[0].colorMap[1].color, 0x00FF00);
  EXPECT_EQ(bar.plots[0].nx, 2);
  EXPECT_EQ(bar.plots[0].ny, 4);
}

TEST_F(GaborPanelTest, DivisionsAreHeldToTwoToFiftyAndUpdateOnAPairWithoutARecordMakesIt) {
  Open();
  ui::SetCtrlVal(Panel(), GABORPNL_TIMEDIV, 70);
  ui::SetCtrlVal(Panel(), GABORPNL_FREQDIV, 1);
  Press(GABORPNL_UPDATE);
  EXPECT_EQ(pair->GaborConfig.TIMEDIV, 50);
  EXPECT_EQ(pair->GaborConfig.FREQDIV, 2);

  // Window A on a pair without a record: Update stores the panel as that pair's first
  // analysis, and the other pair keeps its settings.
  ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, 2);
  ui::SetCtrlVal(Panel(), GABORPNL_CNTTHRESHOLD, 60.0);
  ui::SetCtrlVal(Panel(), GABORPNL_BETA, 9.0);
  EXPECT_EQ(Press(GABORPNL_UPDATE), 0);
  const project::PMeasInfo* made = FindPairRecord(key, 0, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GaborConfig.BETA, 9.0);
  EXPECT_EQ(made->GaborConfig.CNTTHRESHOLD, 60.0);
  EXPECT_EQ(Text(GABORPNL_LOCOLORVAL), "60.0");
  EXPECT_EQ(pair->GaborConfig.BETA, 3.0);
}

}  // namespace
}  // namespace zv::analysis
