// The inversion history of the demo's project in the window, through the menus and buttons the
// user works with: a starting-model search keeps the inversion, also in the saved project opened
// again; a forward run into the inversion record starts a history of its one row, which the
// report, the lists, the results box and the reopened project show alike.

#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fileio/project_commands.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/inv_record.h"
#include "platform/lists/lists.h"
#include "project/database.h"
#include "project/resource/analresult.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "platform/ui/events.h"
#include "gui/panel_window.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/program_run.h"
#include "tests/util/ghostscript.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

constexpr char kReportDialog[] = "Print the report to PS file";
constexpr char kInversionDialog[] = "Results of the inv. analysis to PS file ...";
constexpr char kDropQuestion[] = "The inversion's 6 rows (INV 0–5) will be dropped. Proceed?";

std::vector<int> ListValues(int slot, int control) {
  const int panel = PanelHandle(slot);
  int count = 0;
  zv::ui::GetNumListItems(panel, control, count);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    int value = 0;
    zv::ui::GetValueFromIndex(panel, control, i, value);
    values.push_back(value);
  }
  return values;
}

// Values above 0 in the three model-source lists: the rows of an inversion they offer.
std::vector<int> InversionRowsListed() {
  std::vector<int> rows;
  for (auto [slot, control] : {std::pair{zv::project::kSlotEXDTHD, EXDTHD_ITERNO},
                               std::pair{zv::project::kSlotINVERSION, INVERSION_INV_SMP},
                               std::pair{zv::project::kSlotFMODELING, FMODELING_COPYPRF}})
    for (int v : ListValues(slot, control))
      if (v > 0) rows.push_back(v);
  return rows;
}

class InversionHistory : public ProjectWindow {
 protected:
  void TearDown() override {
    ProjectWindow::TearDown();
    zv::model::LastInvIteration = 0;
  }

  // Pages of the document that a PRINTPS item (`dialog` the title of its file dialog) writes.
  int PrintedPages(int item, const char* dialog, const std::string& name) {
    const fs::path path = folder / name;
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path.string(), dialog);
    Menu(item);
    const zv::test::GhostscriptResult gs = zv::test::RenderCountingPages(path);
    EXPECT_EQ(gs.exitStatus, 0) << gs.output;
    return gs.pages;
  }
  int ReportPages(const std::string& name) {
    return PrintedPages(MAINMENU_FILE_PRINTPS_ALLABOVE, kReportDialog, name);
  }
  int InversionPages(const std::string& name) {
    return PrintedPages(MAINMENU_FILE_PRINTPS_SVELPRF, kInversionDialog, name);
  }

  // File > Save, then the program ends and starts again with the project, as from the command
  // line.
  void SaveAndStartAgainWith(const fs::path& project) {
    Menu(MAINMENU_FILE_SAVE);
    TearDown();
    SetUp();
    ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
    Settle();
  }

  static int Face() {
    int face = 0;
    zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_FMDORINV, face);
    return face;
  }
  static bool RowsListed() {
    int visible = 0;
    zv::ui::GetCtrlAttribute(PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_ITERNO, zv::ui::Attr::Visible,
                             visible);
    return visible == 1;
  }
  static double ShownRms() {
    double rms = 0.0;
    zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_RMSERROR, rms);
    return rms;
  }
};

TEST_F(InversionHistory, AStartingModelSearchKeepsTheInversionInTheReportAndTheReopenedProject) {
  const fs::path project = OpenDemoCopy();
  const int demoPages = ReportPages("demo.ps");
  ASSERT_EQ(zv::model::LastInvIteration, 5);
  const double lastRms = zv::model::INV->rowRMS[5];

  Menu(MAINMENU_INVERSION_DETERMINSMP);
  ASSERT_GT(zv::model::SMP->rowRMS[10], 0.0) << "the ten candidates were evaluated";
  EXPECT_EQ(ReportPages("candidates.ps"), demoPages);

  SaveAndStartAgainWith(project);
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_EQ(zv::model::INV->rowRMS[5], lastRms);
  EXPECT_EQ(ReportPages("reopened.ps"), demoPages);
  EXPECT_EQ(Face(), 2) << "the inversion face";
  EXPECT_TRUE(RowsListed());
  EXPECT_EQ(ShownRms(), zv::model::SMP->rowRMS[10]) << "the last candidate, which the list highlights";
  EXPECT_EQ(ListValues(zv::project::kSlotEXDTHD, EXDTHD_ITERNO).size(), 10u) << "the candidates, as saved";
}

// Determine Starting Model of the Inversion parameters panel adopts a candidate, which drops the
// inversion: it asks first, naming the rows, and No keeps the inversion, its lists, the files
// beside the project and the project file. The menu's search, which adopts nothing, asks nothing.
TEST_F(InversionHistory, TheParametersPanelsSearchAsksBeforeItDropsTheInversion) {
  OpenDemoCopy();
  const std::vector<int> rows = InversionRowsListed();
  const std::vector<int> shown = ListValues(zv::project::kSlotEXDTHD, EXDTHD_ITERNO);
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder.path());
  popups.ExpectConfirm(0, kDropQuestion);
  Click(zv::project::kSlotINVERSION, INVERSION_RUN_SMP);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_EQ(InversionRowsListed(), rows);
  EXPECT_EQ(ListValues(zv::project::kSlotEXDTHD, EXDTHD_ITERNO), shown);
  EXPECT_EQ(zv::test::FolderContents(folder.path()), before);
}

// Every command of the window that drops the demo's inversion or replaces it by another leaves no
// report beside the project that describes the old one: the report goes, or (One-Click, which
// writes one) it is the report of what the project now holds.
TEST_F(InversionHistory, ACommandThatDropsOrReplacesTheInversionLeavesNoReportOfTheOldOne) {
  const auto asked = [this](std::function<void()> run) {
    return [this, run] {
      popups.ExpectConfirm(1, kDropQuestion);
      run();
    };
  };
  const auto withIterations = [this](int item, int iterations) {
    return [this, item, iterations] {
      Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
      Type(zv::project::kSlotINVERSION, INVERSION_NITER, iterations);
      if (item == 0)
        Click(zv::project::kSlotINVERSION, INVERSION_RUN_INV);
      else
        Menu(item);
    };
  };
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"Dispersion > Representative Disp > Calculate/Update", asked([this] {
         Menu(MAINMENU_DISPERSION_REPR_DISP);
         Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISP_CALCUPD);
       })},
      {"F. Modeling > Parameters > Load Disp. Curve", asked([this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Click(zv::project::kSlotFMODELING, FMODELING_LOADDISPCURV);
       })},
      {"F. Modeling > Parameters > Set Layers",
       [this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, 20.0);
         popups.ExpectConfirm(1, kDropQuestion);
         Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
       }},
      {"F. Modeling > Run Forward Modeling", asked([this] { Menu(MAINMENU_MODELING_RUN_FMODELING); })},
      {"Run F. Modeling", asked([this] {
         Menu(MAINMENU_MODELING_OPENDISPCURV);
         Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
       })},
      {"Inversion Analysis > Parameters > Determine Starting Model", asked([this] {
         Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
         Click(zv::project::kSlotINVERSION, INVERSION_RUN_SMP);
       })},
      {"Run Inversion with 3 iterations", withIterations(0, 3)},
      {"Inversion > Inversion Analysis with 3 iterations", withIterations(MAINMENU_INVERSION_INVANAL, 3)},
      {"One-Click Inversion with 3 iterations",
       [this] {
         Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
         Type(zv::project::kSlotINVERSION, INVERSION_NITER, 3);
         Click(zv::project::kSlotINVERSION, INVERSION_ONECLICK_RUN);
       }},
  };
  const fs::path report = folder / "demo_f.results";
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    OpenDemoCopy();
    // The report of the demo's inversion, as Save Results writes it beside the project.
    Menu(MAINMENU_INVERSION_OPENDISPCURV);
    Click(zv::project::kSlotEXDTHD, EXDTHD_RESULT_BOX);
    ASSERT_EQ(zv::ui::CallCtrlCallback(PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_SAVE_RESULT,
                                       zv::ui::kEventCommit, 0, -1),
              0);
    const std::string old = zv::test::ReadFileBytes(report);
    ASSERT_FALSE(old.empty());

    c.run();
    EXPECT_TRUE(popups.Pending().empty());
    if (!fs::exists(report)) continue;
    const std::string left = zv::test::ReadFileBytes(report);
    EXPECT_FALSE(left == old) << "the report of the demo's inversion stays";
    ASSERT_EQ(zv::model::WriteResultsFile((folder / "now.results").string(), false), 0);
    EXPECT_TRUE(left == zv::test::ReadFileBytes(folder / "now.results")) << "the report is not the project's";
    fs::remove(report);
  }
}

// The Inversion parameters panel opens with its focus on its first field, marked, not on a
// button: Return, as a desktop user closes a dialog with, changes nothing.
TEST_F(InversionHistory, TheParametersPanelOpensOnAFieldAndReturnDropsNothing) {
  OpenDemoCopy();
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  PanelWindow* window = frontEnd->Window(PanelHandle(zv::project::kSlotINVERSION));
  ASSERT_NE(window, nullptr);
  QWidget* focused = window->focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(qobject_cast<QPushButton*>(focused), nullptr) << "the focus is on a button";
  EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus mark is drawn";
  QTest::keyClick(focused, Qt::Key_Return);
  Settle();
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_EQ(zv::model::LastInvIteration, 5);
}

// What the modeling page shows: the three lists with their highlighted items, the RMS error
// shown and the profile drawn.
struct ModelingPageView {
  std::vector<std::string> lists[3];
  int highlighted[3] = {-1, -1, -1};
  double rms = 0.0;
  std::vector<double> profileX, profileY;
  bool operator==(const ModelingPageView&) const = default;
};

ModelingPageView ModelingPage() {
  ModelingPageView view;
  const std::pair<int, int> lists[] = {{zv::project::kSlotEXDTHD, EXDTHD_ITERNO},
                                       {zv::project::kSlotFMODELING, FMODELING_COPYPRF},
                                       {zv::project::kSlotINVERSION, INVERSION_INV_SMP}};
  for (std::size_t k = 0; k < 3; ++k) {
    view.lists[k] = ListLabels(PanelHandle(lists[k].first), lists[k].second);
    zv::ui::GetCtrlIndex(PanelHandle(lists[k].first), lists[k].second, view.highlighted[k]);
  }
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  zv::ui::GetCtrlVal(exdthd, EXDTHD_RMSERROR, view.rms);
  const zv::ui::GraphModel& g = zv::ui::InspectCtrl(exdthd, EXDTHD_PROFILE)->graph;
  if (!g.plots.empty()) {
    view.profileX = g.plots[0].x;
    view.profileY = g.plots[0].y;
  }
  return view;
}

TEST_F(InversionHistory, AfterASearchASaveAndAReopenThePageShowsWhatItShowedAndDrawsTheRowItHighlights) {
  const fs::path project = OpenDemoCopy();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  // The Inversion Parameters button: the question, the search, the adoption of SMP 10 and a save.
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  popups.ExpectConfirm(1, kDropQuestion);
  Click(zv::project::kSlotINVERSION, INVERSION_RUN_SMP);
  const ModelingPageView searched = ModelingPage();
  ASSERT_EQ(searched.lists[0].size(), 10u);
  ASSERT_EQ(searched.highlighted[0], 9) << "the last candidate";
  ASSERT_EQ(searched.highlighted[1], 9) << "the adopted candidate";
  ASSERT_EQ(searched.rms, zv::model::SMP->rowRMS[10]);
  ASSERT_FALSE(searched.profileX.empty());
  SaveAndStartAgainWith(project);
  EXPECT_TRUE(ModelingPage() == searched) << "the page after the reopen";
  EXPECT_EQ(Face(), 2);

  // Rows the user picked: SMP 3 on the page, SMP 5 as the starting model.
  zv::ui::SetCtrlIndex(exdthd, EXDTHD_ITERNO, 2);
  zv::ui::CallCtrlCallback(exdthd, EXDTHD_ITERNO, zv::ui::kEventCommit);
  zv::ui::SetCtrlIndex(PanelHandle(zv::project::kSlotINVERSION), INVERSION_INV_SMP, 5);
  Settle();
  const ModelingPageView picked = ModelingPage();
  ASSERT_EQ(picked.rms, zv::model::SMP->rowRMS[3]);
  SaveAndStartAgainWith(project);
  EXPECT_TRUE(ModelingPage() == picked) << "the page after the second reopen";
  EXPECT_EQ(zv::model::LastInvIteration, 0) << "the adopted candidate dropped the inversion, as asked";
}

TEST_F(InversionHistory, AnIterationCountTypedForTheNextRunCostsTheSavedInversionNoRow) {
  const fs::path project = OpenDemoCopy();
  const int demoPages = ReportPages("demo.ps");
  const double lastRms = zv::model::INV->rowRMS[5];

  // Fewer iterations typed for a next inversion, then a starting-model search, which reads the
  // panel: the five rows of the inversion stay the project's result.
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  Type(zv::project::kSlotINVERSION, INVERSION_NITER, 3);
  Menu(MAINMENU_INVERSION_DETERMINSMP);
  ASSERT_GT(zv::model::SMP->rowRMS[10], 0.0) << "the ten candidates were evaluated";

  SaveAndStartAgainWith(project);
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_EQ(ReportPages("reopened.ps"), demoPages);
  EXPECT_EQ(zv::model::INV->rowRMS[5], lastRms);
}

TEST_F(InversionHistory, EveryRunStartsFromTheInversionSettingsTheProjectHolds) {
  const fs::path project = OpenDemoCopy();
  // An inversion of three iterations that solves for Vs and H, saved with the project.
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  Type(zv::project::kSlotINVERSION, INVERSION_NITER, 3);
  Type(zv::project::kSlotINVERSION, INVERSION_MODELPARM, 3);
  Click(zv::project::kSlotINVERSION, INVERSION_RUN_INV);
  ASSERT_EQ(zv::model::LastInvIteration, 3);
  SaveAndStartAgainWith(project);
  ASSERT_EQ(zv::model::INV->runCount, 3);
  ASSERT_EQ(zv::model::INV->MODELPARM, 3);

  // The menu's Inversion Analysis, with Inversion > Parameters not opened since the start.
  Menu(MAINMENU_INVERSION_INVANAL);
  EXPECT_EQ(zv::model::LastInvIteration, 3);
  EXPECT_EQ(zv::model::INV->MODELPARM, 3);

  // The batch on the saved project: a new starting model and its inversion keep the settings.
  zv::test::WriteFileBytes(folder / "run.cmd", "preInversion 2 0 1\ninversion\n");
  const std::string errors =
      zv::test::RunCaptured(
          "cd " + zv::test::ShellQuoted(folder.path().string()) +
              " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout 300 " +
              zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old demo.da run.cmd",
          folder.path())
          .errors;
  EXPECT_NE(errors.find("line 2: inversion: 3 iterations"), std::string::npos) << errors;
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  EXPECT_EQ(zv::model::INV->runCount, 3);
  EXPECT_EQ(zv::model::INV->MODELPARM, 3);
}

TEST_F(InversionHistory, OpeningTheProjectAgainInTheSameRunShowsAndPrintsTheSame) {
  const fs::path project = OpenDemoCopy();
  const int demoPages = ReportPages("demo.ps");
  const int pairs = zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList);

  // File > Open of the same file, with the windows left on what the first open showed.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, project.string(), "File Open");
  Menu(MAINMENU_FILE_OPEN);
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), pairs)
      << "the open adds no pair record";
  EXPECT_EQ(ReportPages("again.ps"), demoPages);
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_EQ(Face(), 2) << "the inversion face";
}

TEST_F(InversionHistory, AForwardRunStartsAHistoryOfItsOneRowAlsoInTheReopenedProject) {
  // The forward-modeling face's button, and the Modeling menu's item.
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "Run F. Modeling button" : "F. Modeling > Run Forward Modeling");
    const fs::path project = OpenDemoCopy();
    ASSERT_EQ(InversionPages("demo.ps"), 2 * 6 + 1) << "two pages for each of six rows, and the last";
    ASSERT_FALSE(InversionRowsListed().empty()) << "the demo lists its iterations";
    popups.ExpectConfirm(1, kDropQuestion);
    if (button) {
      Menu(MAINMENU_MODELING_OPENDISPCURV);
      Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
    } else {
      Menu(MAINMENU_MODELING_RUN_FMODELING);
    }
    const double rms = zv::model::INV->rowRMS[0];
    ASSERT_GT(rms, 0.0);
    EXPECT_EQ(zv::model::LastInvIteration, 0);
    EXPECT_EQ(InversionPages("forward.ps"), 2 + 1);
    EXPECT_EQ(InversionRowsListed(), std::vector<int>{});

    // The results box of the inversion face reports the forward run's row.
    Menu(MAINMENU_INVERSION_OPENDISPCURV);
    Click(zv::project::kSlotEXDTHD, EXDTHD_RESULT_BOX);
    std::string row0;
    zv::model::GetResultTextBox(0, 0, row0, *zv::model::INV);
    std::string box;
    zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_RESULTS, box);
    EXPECT_EQ(box.rfind(row0, 0), 0u) << box;

    SaveAndStartAgainWith(project);
    EXPECT_EQ(zv::model::LastInvIteration, 0);
    EXPECT_EQ(InversionPages("reopened.ps"), 2 + 1);
    EXPECT_EQ(InversionRowsListed(), std::vector<int>{});
    EXPECT_EQ(Face(), 1) << "the forward-modeling face";
    EXPECT_EQ(ShownRms(), rms);

    // A starting-model search after it leaves that history as it is.
    Menu(MAINMENU_INVERSION_DETERMINSMP);
    EXPECT_EQ(zv::model::LastInvIteration, 0);
    EXPECT_EQ(InversionPages("candidates.ps"), 2 + 1);
  }
}

TEST_F(InversionHistory, TheRmsPlotDrawsTheRowsOfTheHistoryTheProjectHolds) {
  const fs::path project = OpenDemoCopy();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  // The Plot ring on "RMS Error": one point (RMS error, row) per row on an axis to the last row
  // plus one.
  auto showRmsView = [exdthd] {
    zv::ui::SetCtrlVal(exdthd, EXDTHD_PLOT_INV, 2);
    zv::ui::CallCtrlCallback(exdthd, EXDTHD_PLOT_INV, zv::ui::kEventCommit);
  };
  auto expectRows = [exdthd](int last) {
    const zv::ui::GraphModel& g = zv::ui::InspectCtrl(exdthd, EXDTHD_PROFILE)->graph;
    ASSERT_EQ(g.plots.size(), 1u);
    std::vector<double> rows, rms;
    for (int k = 0; k <= last; ++k) {
      rows.push_back(k);
      rms.push_back(zv::model::INV->rowRMS[k]);
    }
    EXPECT_EQ(g.plots[0].y, rows);
    EXPECT_EQ(g.plots[0].x, rms);
    EXPECT_EQ(g.yAxis.max, last + 1.0);
  };
  showRmsView();
  {
    SCOPED_TRACE("the demo's inversion");
    expectRows(5);
  }
  popups.ExpectConfirm(1, kDropQuestion);
  Menu(MAINMENU_MODELING_RUN_FMODELING);
  ASSERT_EQ(zv::model::LastInvIteration, 0);
  {
    SCOPED_TRACE("a forward run");
    expectRows(0);
  }
  SaveAndStartAgainWith(project);
  showRmsView();
  SCOPED_TRACE("the forward run reopened");
  expectRows(0);
}

}  // namespace
}  // namespace zv::gui::testing
