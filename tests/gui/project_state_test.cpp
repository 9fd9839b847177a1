// The pages show the project as it now is after a command changed it, on copies of the demo's
// project in the window: measurements imported from the companion program join the open project
// and stay listed after a save and a reopening; File > New leaves nothing of the project before;
// an analysis import, a new calculation of the representative curves and a measurement picked in
// the set-up window are shown at once.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/display_controls.h"
#include "modeling/panels/history_plots.h"
#include "modeling/records/fmodel_record.h"
#include "platform/analysis/full_time_lines.h"
#include "project/database.h"
#include "project/records/disp_curves.h"
#include "project/records/pmeas_info.h"
#include "project/display_state.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/sasw.h"
#include "project/shell_hooks.h"
#include "platform/ui/events.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;

std::string ChosenLabel(int panel, int control) {
  int index = -1;
  std::string label;
  zv::ui::GetCtrlIndex(panel, control, index);
  if (index >= 0) zv::ui::GetLabelFromIndex(panel, control, index, label);
  return label;
}

// The points of every plot of a graph, in plot order: what the graph shows.
std::vector<std::vector<double>> Plotted(int panel, int graph) {
  std::vector<std::vector<double>> points;
  const zv::ui::ControlModel* c = zv::ui::InspectCtrl(panel, graph);
  if (c == nullptr) return points;
  for (const zv::ui::PlotModel& p : c->graph.plots) {
    if (!p.visible) continue;
    points.push_back(p.x);
    points.push_back(p.y);
    points.push_back(p.z);
  }
  return points;
}

// True when a graph shows a value other than 0 (a new record's curves are all 0).
bool ShowsValues(int panel, int graph) {
  for (const std::vector<double>& v : Plotted(panel, graph))
    if (std::any_of(v.begin(), v.end(), [](double x) { return x != 0.0; })) return true;
  return false;
}

// What a display window draws is the quantity of the measurement its list names, not that of
// another one: the records of that measurement give the points. A time trace has the record's
// 2 x FullTimeLines(lines) samples of the window's channel at the record's time step; a
// frequency-response phase starts at 0 Hz at the record's frequency step, with the phase of the
// pair's transfer function at each line. With `orNothing` an empty window passes too.
void ExpectDrawsTheMeasurementItNames(int page, int windowIndex, bool orNothing = false) {
  const zv::app::PageCtrls& controls = zv::app::PageControlsOf(page);
  const zv::app::WindowCtrls& w = windowIndex == 0 ? controls.a : controls.b;
  const int panel = zv::app::PanelOfPage(page);
  const std::string named = ChosenLabel(panel, w.idRing);
  SCOPED_TRACE("page " + std::to_string(page) + ", window " + "AB"[windowIndex] + ", measurement " + named);
  std::string project;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, project);
  zv::project::KeyRecords records;
  std::string p, m;
  const int key = zv::project::GetKeyFromID(project, named);
  ASSERT_GE(zv::project::GetInfoFromKey(key, p, m, records), 0);
  ASSERT_TRUE(records.hw != nullptr && records.raw != nullptr);
  int type = -1, ref = -1, channel = -1;
  zv::ui::GetCtrlVal(panel, w.typeRing, type);
  zv::ui::GetCtrlVal(panel, w.refRing, ref);
  zv::ui::GetCtrlVal(panel, w.channelRing, channel);
  const zv::ui::ControlModel* graph = zv::ui::InspectCtrl(panel, w.graph);
  ASSERT_NE(graph, nullptr);
  if (orNothing && graph->graph.plots.empty()) return;
  ASSERT_FALSE(graph->graph.plots.empty()) << "the window draws nothing";
  const zv::ui::PlotModel& curve = graph->graph.plots.back();
  ASSERT_GE(curve.x.size(), 2u);
  const double step = curve.x[1] - curve.x[0];
  if (type == zv::project::kTimeTrace) {
    const int n = 2 * zv::dsp::FullTimeLines(records.hw->nLines);
    ASSERT_EQ(curve.x.size(), static_cast<std::size_t>(n));
    EXPECT_NEAR(step, records.hw->deltaT, 1e-9 * records.hw->deltaT);
    for (int i = 0; i < n; ++i)
      ASSERT_DOUBLE_EQ(curve.y[i], records.raw->TimeData[static_cast<std::size_t>(channel * n + i)]) << i;
  } else {
    ASSERT_EQ(type, zv::project::kFreqRespPhase);
    EXPECT_EQ(curve.x[0], 0.0);
    EXPECT_NEAR(step, records.hw->deltaF, 1e-9 * records.hw->deltaF);
    zv::project::PMeasInfo* pair = nullptr;
    int position = -1;
    ASSERT_GE(zv::project::GetPairMInfoFromKey(key, ref, channel, p, m, pair, position), 0);
    for (std::size_t i = 1; i < curve.x.size(); ++i) {
      const double phase = std::atan2(pair->TransIm[i], pair->TransRe[i]) * 180.0 / std::numbers::pi;
      ASSERT_NEAR(std::remainder(curve.y[i] - phase, 360.0), 0.0, 1e-6) << "line " << i;
    }
  }
}

// Every window of both display pages; those of `drawnPage` must draw, those of the other page
// may show nothing (-1: every window must draw).
void ExpectEveryWindowDrawsTheMeasurementItNames(int drawnPage = -1) {
  for (int page : {zv::project::kMeasurementPage, zv::project::kAnalysisPage})
    for (int window : {0, 1})
      ExpectDrawsTheMeasurementItNames(page, window, drawnPage >= 0 && page != drawnPage);
}

double RmsShown() {
  double rms = -1.0;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotEXDTHD), zv::res::EXDTHD_RMSERROR, rms);
  return rms;
}

class ProjectState : public ProjectWindow {
 protected:
  // The companion fixture pair as <folder>/site.srd and site.sms; returns the .srd path.
  fs::path CompanionPair() {
    const fs::path srd = folder / "site.srd";
    fs::copy_file(zv::test::DataPath("fuzz/companion_srd/fixture.srd"), srd);
    fs::copy_file(zv::test::DataPath("fuzz/companion_sms/fixture.sms"), folder / "site.sms");
    return srd;
  }

  // File > Import > Measurements from [Quorvet] with the fixture pair.
  void ImportCompanionMeasurements() {
    popups.ExpectFileSelect(zv::ui::kExistingFileSelected, CompanionPair().string(), "Open File");
    zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_IMPORT_PREVRAWDATA);
    Settle();
  }
};

TEST_F(ProjectState, ImportedMeasurementsJoinTheOpenProjectAndStayListedAfterSavingAndReopening) {
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const fs::path project = OpenDemoCopy();
  std::vector<std::string> expected = ListLabels(sasw, zv::res::SASW_DISPAID);
  ASSERT_EQ(expected.size(), 5u) << "measID and the demo's four pairs";
  expected.push_back("line 1");
  expected.push_back("line 2");

  ImportCompanionMeasurements();
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPAID), expected);
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPBID), expected);
  EXPECT_EQ(ChosenLabel(sasw, zv::res::SASW_DISPAID), "line 2") << "the set-up file's second entry";
  // The measurement page's window A, whose box names it too, draws it.
  const int meas = PanelHandle(zv::project::kSlotMEASPANEL);
  EXPECT_EQ(ChosenLabel(meas, zv::res::MEASPANEL_DISPAID), "line 2");
  ExpectDrawsTheMeasurementItNames(zv::project::kMeasurementPage, 0);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_SAVE);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  Settle();
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPAID), expected);
  EXPECT_EQ(ListLabels(meas, zv::res::MEASPANEL_DISPAID), expected);
}

TEST_F(ProjectState, FileNewLeavesNoPairMeasurementOrCurveOfTheProjectBeforeOnAnyPage) {
  OpenDemoCopy();
  const int meas = PanelHandle(zv::project::kSlotMEASPANEL);
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  const struct {
    int panel;
    int control;
    const char* name;
  } lists[] = {{meas, zv::res::MEASPANEL_DISPAID, "measurement page, Meas. ID A"},
               {meas, zv::res::MEASPANEL_DISPBID, "measurement page, Meas. ID B"},
               {sasw, zv::res::SASW_DISPAID, "analysis page, Meas. ID A"},
               {sasw, zv::res::SASW_DISPBID, "analysis page, Meas. ID B"},
               {PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_MEASIDLISTBOX, "set-up window"},
               {dispcurv, zv::res::DISPCURV_LIST_INCLUDED, "included pairs"},
               {dispcurv, zv::res::DISPCURV_LIST_EXCLUDED, "excluded pairs"},
               {exdthd, zv::res::EXDTHD_ITERNO, "iterations"}};
  const struct {
    int panel;
    int graph;
    const char* name;
  } graphs[] = {{meas, zv::res::MEASPANEL_DISPLAY_A, "measurement page, window A"},
                {meas, zv::res::MEASPANEL_DISPLAY_B, "measurement page, window B"},
                {sasw, zv::res::SASW_DISPLAY_A, "analysis page, window A"},
                {sasw, zv::res::SASW_DISPLAY_B, "analysis page, window B"},
                {dispcurv, zv::res::DISPCURV_GRAPH, "dispersion curves"},
                {exdthd, zv::res::EXDTHD_GRAPH, "modeling curves"},
                {exdthd, zv::res::EXDTHD_PROFILE, "modeling profile"}};
  ASSERT_FALSE(ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED).empty());
  ASSERT_TRUE(ShowsValues(exdthd, zv::res::EXDTHD_PROFILE));
  ASSERT_GT(RmsShown(), 0.0);

  popups.ExpectConfirm(1, "All the measurements will be removed.");
  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_NEW);
  Settle();
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    EXPECT_TRUE(ListLabels(list.panel, list.control).empty());
  }
  for (const auto& graph : graphs) {
    SCOPED_TRACE(graph.name);
    EXPECT_FALSE(ShowsValues(graph.panel, graph.graph));
  }
  EXPECT_EQ(RmsShown(), 0.0);
}

TEST_F(ProjectState, AnAnalysisImportShowsTheFilesPairsOnTheDispersionCurvePage) {
  OpenDemoCopy();
  ImportCompanionMeasurements();
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const std::vector<std::string> demoPairs = ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED);
  ASSERT_EQ(demoPairs.size(), 4u);

  const fs::path ia = folder / "site.ia";
  fs::copy_file(zv::test::DataPath("fuzz/companion_ia/fixture.ia"), ia);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, ia.string(), "Load Interpretation and Analysis");
  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_IMPORT_ANALYSIS);
  Settle();
  std::vector<std::string> shown = ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED);
  for (const std::string& label : ListLabels(dispcurv, zv::res::DISPCURV_LIST_EXCLUDED))
    shown.push_back(label);
  EXPECT_FALSE(shown.empty());
  for (const std::string& label : shown) {
    EXPECT_EQ(std::count(demoPairs.begin(), demoPairs.end(), label), 0) << label;
    EXPECT_EQ(label.rfind("line ", 0), 0u) << label << " is not a pair of the file";
  }
}

TEST_F(ProjectState, ANewCalculationOfTheRepresentativeCurvesShowsTheNewForwardModelOnTheModelingPage) {
  OpenDemoCopy();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  const double inverted = RmsShown();
  ASSERT_GT(inverted, 0.0);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_DISPERSION_REPR_DISP);
  popups.ExpectConfirm(1, "The inversion's 6 rows (INV 0–5) will be dropped. Proceed?");
  zv::ui::CallCtrlCallback(PanelHandle(zv::project::kSlotCDISPPNL), zv::res::CDISPPNL_CDISP_CALCUPD,
                           zv::ui::kEventCommit);
  Settle();
  EXPECT_TRUE(ListLabels(exdthd, zv::res::EXDTHD_ITERNO).empty());
  EXPECT_NE(RmsShown(), inverted);
  int face = 0;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_FMDORINV, face);
  EXPECT_EQ(face, 1) << "the forward-modeling face";
  // The curves graph draws the new model's observed curve, the global representative curve
  // (phase velocity over wavelength) ...
  const zv::project::GDisp* global = zv::lists::ListGetItem(zv::project::DataBase->GDispList, 1);
  ASSERT_NE(global, nullptr);
  const zv::ui::ControlModel* curves = zv::ui::InspectCtrl(exdthd, zv::res::EXDTHD_GRAPH);
  const bool drawsGlobal = std::any_of(curves->graph.plots.begin(), curves->graph.plots.end(),
                                       [global](const zv::ui::PlotModel& p) {
                                         if (p.x.size() != static_cast<std::size_t>(global->NumPoints))
                                           return false;
                                         for (int i = 1; i <= global->NumPoints; ++i)
                                           if (p.x[i - 1] != global->WaveL[i] || p.y[i - 1] != global->Vel[i])
                                             return false;
                                         return true;
                                       });
  EXPECT_TRUE(drawsGlobal);
  // ... and the profile graph its layer table: a staircase of the layers' S-wave velocities from
  // each layer's top to the next one's.
  const zv::model::FModelRecord& model = *zv::model::FModelParam;
  ASSERT_GE(model.nLayers, 2);
  const zv::ui::ControlModel* profile = zv::ui::InspectCtrl(exdthd, zv::res::EXDTHD_PROFILE);
  ASSERT_FALSE(profile->graph.plots.empty()) << "the profile graph is empty";
  const zv::ui::PlotModel& staircase = profile->graph.plots.front();
  ASSERT_EQ(staircase.x.size(), 2u * model.nLayers);
  double top = 0.0;
  for (int i = 0; i < model.nLayers; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(staircase.x[2 * i], model.layerVs[i]);
    EXPECT_EQ(staircase.x[2 * i + 1], model.layerVs[i]);
    EXPECT_DOUBLE_EQ(staircase.y[2 * i], top);
    top += model.layerH[i];
    if (i + 1 < model.nLayers) {
      EXPECT_DOUBLE_EQ(staircase.y[2 * i + 1], top);
    }
  }
}

TEST_F(ProjectState, AMeasurementPickedInTheSetUpWindowIsDrawnInTheWindowsThatNameIt) {
  OpenDemoCopy();
  const int hmsetup = PanelHandle(zv::project::kSlotHMSETUP);
  const struct {
    int slot;
    int idList;
    int graph;
    int page;
  } windows[] = {
      {zv::project::kSlotSASW, zv::res::SASW_DISPAID, zv::res::SASW_DISPLAY_A, zv::project::kAnalysisPage},
      {zv::project::kSlotMEASPANEL, zv::res::MEASPANEL_DISPAID, zv::res::MEASPANEL_DISPLAY_A,
       zv::project::kMeasurementPage}};
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  ASSERT_EQ(ChosenLabel(sasw, zv::res::SASW_DISPAID), "2-4m");
  const auto before = Plotted(sasw, zv::res::SASW_DISPLAY_A);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_MEASUREMENT_HWSETUP);
  const std::vector<std::string> ids = ListLabels(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX);
  const auto picked = std::find(ids.begin(), ids.end(), "8-16m");
  ASSERT_NE(picked, ids.end());
  zv::ui::SetCtrlIndex(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, static_cast<int>(picked - ids.begin()));
  zv::ui::CallCtrlCallback(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, zv::ui::kEventCommit);
  zv::ui::HidePanel(hmsetup);
  Settle();
  EXPECT_TRUE(Plotted(sasw, zv::res::SASW_DISPLAY_A) != before) << "the previous measurement stays drawn";
  for (const auto& w : windows) {
    SCOPED_TRACE(w.page);
    EXPECT_EQ(ChosenLabel(PanelHandle(w.slot), w.idList), "8-16m");
    ExpectDrawsTheMeasurementItNames(w.page, 0);
  }
  EXPECT_EQ(ChosenLabel(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX), "8-16m");
}

TEST_F(ProjectState, AfterSavingAndOpeningInANewRunEveryDisplayWindowDrawsTheMeasurementItsListNames) {
  const fs::path project = OpenDemoCopy();
  ImportCompanionMeasurements();
  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_SAVE);
  TearDown();
  SetUp();
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  Settle();
  ExpectEveryWindowDrawsTheMeasurementItNames();
  // And so after picking a measurement of the companion files in window B, and in window A, of
  // the measurement page (the analysis page's windows, which the pick names it in too, are
  // drawn when that page is).
  const int meas = PanelHandle(zv::project::kSlotMEASPANEL);
  for (int ring : {zv::res::MEASPANEL_DISPBID, zv::res::MEASPANEL_DISPAID}) {
    int index = -1;
    ASSERT_EQ(zv::ui::GetIndexFromLabel(meas, ring, index, "line 2"), zv::ui::kOk);
    zv::ui::SetCtrlIndex(meas, ring, index);
    zv::ui::CallCtrlCallback(meas, ring, zv::ui::kEventCommit);
    Settle();
    ExpectEveryWindowDrawsTheMeasurementItNames(zv::project::kMeasurementPage);
  }
}

TEST_F(ProjectState, TheSetUpWindowsListHighlightsTheMeasurementItShows) {
  OpenDemoCopy();
  ImportCompanionMeasurements();
  const int hmsetup = PanelHandle(zv::project::kSlotHMSETUP);
  auto shown = [hmsetup] {
    std::string id;
    zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, id);
    return id;
  };
  for (int item : {zv::res::MAINMENU_MEASUREMENT_HWSETUP, zv::res::MAINMENU_MEASUREMENT_MEASSETUP}) {
    SCOPED_TRACE(item);
    zv::ui::CallMenuCallback(zv::res::MAINMENU, item);
    Settle();
    EXPECT_EQ(ChosenLabel(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX), shown());
    for (const char* picked : {"line 1", "4-8m"}) {
      int index = -1;
      ASSERT_EQ(zv::ui::GetIndexFromLabel(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, index, picked),
                zv::ui::kOk);
      zv::ui::SetCtrlIndex(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, index);
      zv::ui::CallCtrlCallback(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, zv::ui::kEventCommit);
      Settle();
      EXPECT_EQ(shown(), picked);
      EXPECT_EQ(ChosenLabel(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX), picked);
    }
    zv::ui::HidePanel(hmsetup);
  }
}

}  // namespace
}  // namespace zv::gui::testing
