// The faces of the modeling page, the INVERSION panel's switches, its opening and closing, the
// results panel with its file, and the one-click inversion.

#include "modeling/panels/inversion_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/mainmenu.h"
#include "project/shell_globals.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/run_inputs_panel.h"
#include "platform/ui/events.h"
#include "tests/modeling/panels/inversion_panel_fixture.h"
#include "tests/util/file_size_limit.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
namespace fs = std::filesystem;
using namespace zv::res;

class InversionWindow : public InversionPanelTest {
 protected:
  // The base SetUp runs first so the panel slots exist before their handles are read; bar is
  // filled through GetPanelMenuBar's out parameter.
  void SetUp() override {
    InversionPanelTest::SetUp();
    ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
    result = zv::project::PanelHandle(zv::project::kSlotANALRESULT);
  }
  // Starts at -1, so a lookup that never writes v cannot pass as 0 (not dimmed, hidden) or 1.
  int Attr(int panel, int control, ui::Attr attr) const {
    int v = -1;
    ui::GetCtrlAttribute(panel, control, attr, v);
    return v;
  }
  // Reads the SASW panel's title; the face tests compare it because opening a face rewrites it.
  std::string SaswTitle() const {
    std::string title;
    ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotSASW), ui::Attr::Title, title);
    return title;
  }
  // The -1 start tells a failed lookup apart from list index 0.
  int Index(int panel, int control) const {
    int i = -1;
    ui::GetCtrlIndex(panel, control, i);
    return i;
  }
  // Any nonzero Visible value counts as shown; if the read leaves v untouched the panel counts as
  // hidden.
  bool Visible(int panel) const {
    int v = 0;
    ui::GetPanelAttribute(panel, ui::Attr::Visible, v);
    return v != 0;
  }
  // The page the main window shows: 3 the modeling page.
  static int ShownPage() {
    // Starts at -1, so a failed read can never match page 3.
    int page = -1;
    ui::GetActiveTabPage(zv::project::PanelHandle(zv::project::kSlotPANEL), PANEL_KiroqPANEL, page);
    return page;
  }
  // Calls the control's callback with a commit event directly, with no click, and passes
  // eventData2 through (the save test sends -1). The callback's return value comes back, which the
  // tests compare with 0 for success and -1 for a refused or failed step.
  int Commit(int panel, int control, int eventData2 = 0) {
    return ui::CallCtrlCallback(panel, control, ui::kEventCommit, 0, eventData2);
  }
  // Menu bar of the main PANEL, filled in SetUp and used by every CallMenuCallback below.
  int bar = 0;
  // Handle of the ANALRESULT results panel, used by the tests that open, read or close the results
  // box.
  int result = 0;
};

// The inversion menu entry dims Run F. Model, enables Run Inversion and shows the iteration list
// and inversion plot; the modeling entry turns each of these back.
TEST_F(InversionWindow, TheMenusShowTheTwoFacesOfTheModelingPage) {
  ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV), 0);
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_FMODEL, ui::Attr::Dimmed), 1);
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_INVERSION, ui::Attr::Dimmed), 0);
  EXPECT_EQ(Attr(exdthd, EXDTHD_ITERNO, ui::Attr::Visible), 1);
  EXPECT_EQ(Attr(exdthd, EXDTHD_PLOT_INV, ui::Attr::Visible), 1);
  EXPECT_EQ(SaswTitle(), "Vavozed 2.3 - site7 [F. Modeling and Inversion Analysis]");
  EXPECT_EQ(Index(exdthd, EXDTHD_THDTYPE), 1);
  EXPECT_EQ(Index(exdthd, EXDTHD_EXDTYPE), 4);  // the global curve
  EXPECT_EQ(Index(exdthd, EXDTHD_ARRAYDISPID), 0);
  EXPECT_TRUE(Visible(exdthd));
  EXPECT_EQ(ShownPage(), 3);
  EXPECT_TRUE(Visible(zv::project::PanelHandle(zv::project::kSlotDISPCURV))) << "every page keeps its tab";

  // With dispCurvType 2 the same menu selects EXDTYPE index 5 instead of 4, so the curve list
  // follows FModelParam's type each time the page opens.
  FModelParam->dispCurvType = 2;
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV);
  EXPECT_EQ(Index(exdthd, EXDTHD_EXDTYPE), 5);  // the array curves

  ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_MODELING_OPENDISPCURV), 0);
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_FMODEL, ui::Attr::Dimmed), 0);
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_INVERSION, ui::Attr::Dimmed), 1);
  EXPECT_EQ(Attr(exdthd, EXDTHD_ITERNO, ui::Attr::Visible), 0);
  EXPECT_EQ(Attr(exdthd, EXDTHD_PLOT_INV, ui::Attr::Visible), 0);
  // The forward face's title is built from ProgramTitle rather than a literal, so it follows the
  // program's own title string.
  EXPECT_EQ(SaswTitle(), zv::project::ProgramTitle + " - site7 [F. Modeling and Inversion Analysis]");
}

// Each case starts an inversion while the page shows the forward face, and the run must switch the
// page to the inversion face, FMDORINV 2.
TEST_F(InversionWindow, AnInversionStartedInTheForwardModelingFaceShowsTheInversionFace) {
  // NITER 1 stops each run after one iteration, so LastInvIteration is 1 and ITERNO lists INV 0
  // (the starting model) and INV 1.
  ui::SetCtrlVal(inversion, INVERSION_NITER, 1);
  struct Case {
    const char* name;
    // Plain function pointer: the captureless lambdas below convert to it; each takes both handles
    // and uses the one its way of starting needs.
    int (*start)(int bar, int inversion);
  };
  const Case cases[] = {
      {"Inversion Analysis > Inversion Analysis",
       [](int menuBar, int) { return ui::CallMenuCallback(menuBar, MAINMENU_INVERSION_INVANAL); }},
      {"Run Inversion of the parameters panel",
       [](int, int panel) { return ui::CallCtrlCallback(panel, INVERSION_RUN_INV, ui::kEventCommit); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The forward face is set before every case, so the second case does not begin already in the
    // inversion face the first one left.
    ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_MODELING_OPENDISPCURV), 0);
    ASSERT_EQ(c.start(bar, inversion), 0);
    ASSERT_EQ(LastInvIteration, 1);
    int face = 0;
    ui::GetCtrlVal(exdthd, EXDTHD_FMDORINV, face);
    EXPECT_EQ(face, 2);
    EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_INVERSION, ui::Attr::Dimmed), 0);
    EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_FMODEL, ui::Attr::Dimmed), 1);
    EXPECT_EQ(Attr(exdthd, EXDTHD_ITERNO, ui::Attr::Visible), 1);
    EXPECT_EQ(Attr(exdthd, EXDTHD_PLOT_INV, ui::Attr::Visible), 1);
    EXPECT_EQ(Items(exdthd, EXDTHD_ITERNO), (std::vector<std::string>{"INV 0", "INV 1"}));
    EXPECT_EQ(SaswTitle(), "Vavozed 2.3 - site7 [F. Modeling and Inversion Analysis]");
    std::string status;
    ui::GetCtrlVal(exdthd, EXDTHD_STATUSMSG, status);
    EXPECT_NE(status.find("Iter. No = 1"), std::string::npos) << "the run's own messages stay: " << status;
  }
}

// Reopening the page through OpenEXDTHDcallback after hiding it must keep the face and status text
// it had, and leave only the expected pages shown.
TEST_F(InversionWindow, ShowingTheModelingPageKeepsItsFaceAndMessages) {
  ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_MODELING_OPENDISPCURV), 0);
  // Marker text, a hidden page and a shown DISPCURV panel: the state the callback must bring back
  // to page 3 without wiping "kept".
  ui::ResetTextBox(exdthd, EXDTHD_STATUSMSG, "kept");
  ui::SetPanelAttribute(exdthd, ui::Attr::Visible, 0);
  ui::SetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotDISPCURV), ui::Attr::Visible, 1);
  OpenEXDTHDcallback(0, 0, nullptr, 0);
  EXPECT_TRUE(Visible(exdthd));
  EXPECT_EQ(ShownPage(), 3);
  for (int slot : {zv::project::kSlotDISPCURV, zv::project::kSlotSASW})
    EXPECT_TRUE(Visible(zv::project::PanelHandle(slot))) << slot;
  // MEASSETUP is the one panel checked to stay hidden while DISPCURV and SASW remain shown.
  EXPECT_FALSE(Visible(zv::project::PanelHandle(zv::project::kSlotMEASSETUP)));
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_FMODEL, ui::Attr::Dimmed), 0) << "the forward-modeling face stays";
  EXPECT_EQ(Attr(exdthd, EXDTHD_RUN_INVERSION, ui::Attr::Dimmed), 1);
  EXPECT_EQ(Attr(exdthd, EXDTHD_ITERNO, ui::Attr::Visible), 0);
  std::string status;
  ui::GetCtrlVal(exdthd, EXDTHD_STATUSMSG, status);
  EXPECT_EQ(status, "kept");
  EXPECT_EQ(SaswTitle(), "Vavozed 2.3 - site7 [F. Modeling and Inversion Analysis]");
}

// Each close callback ignores a value-changed event and hides its panel on commit; the first hides
// the panel it is called from, the other two a fixed panel whatever the caller.
TEST_F(InversionWindow, TheCloseFormsHideTheirPanels) {
  struct Case {
    const char* name;
    int (*callback)(int, int, int, void*, int, int);
    int caller;  // the panel the callback is called from
    int hidden;  // the panel it hides
  };
  const Case cases[] = {
      {"the calling panel", &FModelParamCloseCallback, inversion, inversion},
      {"FMODELING", &SaveFModelParmCloseCallback, exdthd, fmodeling},
      {"ANALRESULT", &AnalResultsCloseCallback, exdthd, result},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three panels are shown before each case, so the check below sees exactly one of them
    // hidden.
    for (int panel : {inversion, fmodeling, result}) ui::DisplayPanel(panel);
    EXPECT_EQ(c.callback(c.caller, 0, ui::kEventValueChanged, nullptr, 0, 0), 0);
    EXPECT_TRUE(Visible(c.hidden)) << "only a commit closes";
    EXPECT_EQ(c.callback(c.caller, 0, ui::kEventCommit, nullptr, 0, 0), 0);
    // Each panel is visible exactly when it is not the case's hidden one.
    for (int panel : {inversion, fmodeling, result}) EXPECT_EQ(Visible(panel), panel != c.hidden) << panel;
  }
}

// Turning CM_COV on dims the absolute factors, enables the relative ones and forces both the
// CD_COV control and DataCovOption to -1.
TEST_F(InversionWindow, TheCovarianceSwitchesDimTheirFactorsAndSetTheDataOption) {
  ui::SetCtrlVal(inversion, INVERSION_CM_COV, 1);
  Commit(inversion, INVERSION_CM_COV);
  for (int c : {INVERSION_UF_H, INVERSION_UF_VS, INVERSION_UF_VPH})
    EXPECT_EQ(Attr(inversion, c, ui::Attr::Dimmed), 1);
  for (int c : {INVERSION_UF_H_REL, INVERSION_UF_VS_REL}) EXPECT_EQ(Attr(inversion, c, ui::Attr::Dimmed), 0);
  int cd = 0;
  ui::GetCtrlVal(inversion, INVERSION_CD_COV, cd);
  EXPECT_EQ(cd, -1);
  EXPECT_EQ(DataCovOption, -1);

  // Committing CD_COV 1 copies it to DataCovOption and enables UF_VPH again, which the model
  // switch had dimmed.
  ui::SetCtrlVal(inversion, INVERSION_CD_COV, 1);
  Commit(inversion, INVERSION_CD_COV);
  EXPECT_EQ(DataCovOption, 1);
  EXPECT_EQ(Attr(inversion, INVERSION_UF_VPH, ui::Attr::Dimmed), 0);

  // Turning CM_COV off swaps which factor set is dimmed.
  ui::SetCtrlVal(inversion, INVERSION_CM_COV, 0);
  Commit(inversion, INVERSION_CM_COV);
  for (int c : {INVERSION_UF_H, INVERSION_UF_VS, INVERSION_UF_VPH})
    EXPECT_EQ(Attr(inversion, c, ui::Attr::Dimmed), 0);
  for (int c : {INVERSION_UF_H_REL, INVERSION_UF_VS_REL}) EXPECT_EQ(Attr(inversion, c, ui::Attr::Dimmed), 1);
  EXPECT_EQ(DataCovOption, 1);  // an absolute prior leaves the data option alone
}

// The menu opens and activates the inversion panel, empties the status box and loads the given
// model, 3 layers in the fixture, as row 0.
TEST_F(InversionWindow, TheInversionPanelOpensFromTheMenuAndTheButtonAndCloses) {
  ui::ResetTextBox(exdthd, EXDTHD_STATUSMSG, "old");
  ASSERT_EQ(ui::CallMenuCallback(bar, MAINMENU_INVERSION_PARAM_OPTIONS), 0);
  EXPECT_TRUE(Visible(inversion));
  EXPECT_EQ(ui::GetActivePanel(), inversion);
  std::string status;
  ui::GetCtrlVal(exdthd, EXDTHD_STATUSMSG, status);
  EXPECT_EQ(status, "");
  EXPECT_EQ(INV->nLayers, 3) << "the given model became row 0";
  Commit(inversion, INVERSION_CLOSE);
  EXPECT_FALSE(Visible(inversion));
  // Run Inversion on the page reopens the closed panel rather than running; its commit returns 0.
  EXPECT_EQ(Commit(exdthd, EXDTHD_RUN_INVERSION), 0);
  EXPECT_TRUE(Visible(inversion));
  // INV_SMP and MODELPARM are checked only for returning 0 on commit.
  EXPECT_EQ(Commit(inversion, INVERSION_INV_SMP), 0);
  EXPECT_EQ(Commit(inversion, INVERSION_MODELPARM), 0);
}

// Answering No (0) to the halt question turns a pending HaltProcessFlag of 1 back to 0.
TEST_F(InversionWindow, NoToTheHaltQuestionClearsAPendingRequest) {
  HaltProcessFlag = 1;
  popups.ExpectConfirm(0, "Do you want to halt the process ?");
  Commit(exdthd, EXDTHD_HALTPROCESS);
  EXPECT_EQ(HaltProcessFlag, 0);
}

// With NITER 2 in the inversion face, one commit runs the candidate search, two iterations, the
// project save, the results box and the report file.
TEST_F(InversionWindow, OneClickRunsCandidatesInversionSaveResultsBoxAndReport) {
  ui::SetCtrlVal(inversion, INVERSION_NITER, 2);
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV);
  ASSERT_EQ(Commit(inversion, INVERSION_ONECLICK_RUN), 0);
  // Candidates occupy SMP rows 1 to 10; row 0 is not checked.
  for (int k = 1; k <= 10; ++k) EXPECT_GT(SMP->rowRMS[k], 0.0) << "candidate " << k;
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), (std::vector<std::string>{"INV 0", "INV 1", "INV 2"}));
  EXPECT_EQ(LastInvIteration, 2);
  // The RMS after the last iteration must be below that of the starting model in row 0.
  EXPECT_LT(INV->rowRMS[2], INV->rowRMS[0]);
  EXPECT_TRUE(fs::exists(zv::project::CurrentProjectPath));
  EXPECT_TRUE(Visible(result));
  std::string box;
  ui::GetCtrlVal(result, ANALRESULT_RESULTS, box);
  // rfind at position 0 returning 0 is a starts-with check.
  EXPECT_EQ(box.rfind("Layer No.", 0), 0u) << box;
  const std::string report = zv::test::ReadFileBytes(dir / "site7_f.results");
  EXPECT_NE(report.find("     Layer   Resolution"), std::string::npos);
  // The run guard is released once the chain ends.
  EXPECT_FALSE(RunActive());
}

// One-click judges the settings of every step before its first: a refused inversion stops it
// with one message, before the candidate search and the save.
TEST_F(InversionWindow, OneClickRefusedByTheSettingsOfALaterStepChangesNothing) {
  // NITER 0 is refused with kNoIterationsText; one-click returns -1 with exactly one popup, leaves
  // SMP row 1 at 0 and writes neither the project nor the report.
  ui::SetCtrlVal(inversion, INVERSION_NITER, 0);
  popups.ExpectMessage(kNoIterationsText);
  EXPECT_EQ(Commit(inversion, INVERSION_ONECLICK_RUN), -1);
  EXPECT_EQ(popups.Shown().size(), 1u);
  EXPECT_EQ(SMP->rowRMS[1], 0.0) << "no candidate evaluated";
  EXPECT_FALSE(fs::exists(zv::project::CurrentProjectPath));
  EXPECT_FALSE(fs::exists(dir / "site7_f.results"));
}

// PerformInvInvSaveCallback starts at the inversion step: SMP rows 1 to 10 stay 0, but the
// iterations, save, results box and report all happen.
TEST_F(InversionWindow, TheSequenceFromTheInversionOnEvaluatesNoCandidate) {
  ui::SetCtrlVal(inversion, INVERSION_NITER, 2);
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV);
  ASSERT_EQ(PerformInvInvSaveCallback(inversion, 0, ui::kEventCommit, nullptr, 0, 0), 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(SMP->rowRMS[k], 0.0) << "candidate " << k;
  EXPECT_EQ(Items(fmodeling, FMODELING_COPYPRF), (std::vector<std::string>{"INV 0", "INV 1", "INV 2"}));
  EXPECT_EQ(LastInvIteration, 2);
  EXPECT_TRUE(fs::exists(zv::project::CurrentProjectPath));
  EXPECT_TRUE(Visible(result));
  EXPECT_NE(zv::test::ReadFileBytes(dir / "site7_f.results").find("     Layer   Resolution"),
            std::string::npos);

  // A refused inversion still saves and reports.
  fs::remove(zv::project::CurrentProjectPath);
  fs::remove(dir / "site7_f.results");
  // Here NITER 0 shows the refusal message, yet this chain still returns 0 and writes both files,
  // unlike one-click.
  ui::SetCtrlVal(inversion, INVERSION_NITER, 0);
  popups.ExpectMessage(kNoIterationsText);
  EXPECT_EQ(PerformInvInvSaveCallback(inversion, 0, ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_TRUE(fs::exists(zv::project::CurrentProjectPath));
  EXPECT_TRUE(fs::exists(dir / "site7_f.results"));
}

// The chains that write the default report after the run judge its name before the run, and a
// run that cannot make its result files ends the chain: one message naming the file and the
// reason, no candidate evaluated or project saved, and nothing written through the link.
TEST_F(InversionWindow, ResultNamesThatAreNotTheProgramsOwnStopTheChainsWithOneMessage) {
  // Each case puts a symbolic link to a file outside, under a name the chain would write (the
  // report or a result file), and expects -1 with one message naming the link, before any
  // candidate, iteration or save.
  ui::SetCtrlVal(inversion, INVERSION_NITER, 2);
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV);
  fs::create_directory(dir / "outside");
  zv::test::WriteFileBytes(dir / "outside" / "victim.txt", "keep");
  // base is the stem of the result files, taken from the run-setup project id; the loop at the end
  // checks that no file with any of the seven extensions was made.
  const std::string base = ResultBaseName(ReadRunSetupInputs().projectId);
  struct Case {
    std::string name;
    int button;  ///< One-Click, or 0 for the inversion-and-save chain
  };
  // Both chains are tried against the report name and against a result-file name.
  const Case cases[] = {{"site7_f.results", INVERSION_ONECLICK_RUN},
                        {"site7_f.results", 0},
                        {base + ".fsp", 0},
                        {base + ".pfl", INVERSION_ONECLICK_RUN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.button == 0 ? " (inversion and save)" : " (One-Click)"));
    const fs::path link = dir / c.name;
    fs::create_symlink(dir / "outside" / "victim.txt", link);
    // Popups are counted before each case so only that case's one message is compared.
    const std::size_t shown = popups.Shown().size();
    popups.ExpectMessage("Error in opening file " + link.string() +
                         ": a symbolic link, not a file that can be replaced");
    const int status = c.button == 0
                           ? PerformInvInvSaveCallback(inversion, 0, ui::kEventCommit, nullptr, 0, 0)
                           : Commit(inversion, c.button);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(popups.Shown().size(), shown + 1);
    EXPECT_EQ(SMP->rowRMS[1], 0.0) << "no candidate evaluated";
    EXPECT_EQ(LastInvIteration, 0);
    EXPECT_FALSE(fs::exists(zv::project::CurrentProjectPath)) << "nothing saved";
    // The file behind the link still holds "keep".
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "outside" / "victim.txt"), "keep");
    // The link is removed so the next case starts without it.
    fs::remove(link);
    for (const char* ext : {"fsp", "fdp", "fmp", "pfl", "pcm", "n", "r"})
      EXPECT_FALSE(fs::exists(dir / (base + "." + ext))) << ext;
  }
}

// After a one-iteration run, RESULT_BOX opens the results at section 0, which contains
// "Cs(Upper)"; choosing index 3 shows section 3 of row 1 followed by a line naming the result
// files.
TEST_F(InversionWindow, TheResultsBoxShowsTheChosenSectionOfTheRowInIterno) {
  ui::CallMenuCallback(bar, MAINMENU_INVERSION_OPENDISPCURV);
  ui::SetCtrlVal(inversion, INVERSION_NITER, 1);
  ASSERT_EQ(Commit(inversion, INVERSION_RUN_INV), 0);
  ASSERT_EQ(Commit(exdthd, EXDTHD_RESULT_BOX), 0);
  EXPECT_TRUE(Visible(result));
  EXPECT_EQ(Index(result, ANALRESULT_SEL_RESULT), 0);
  std::string box;
  ui::GetCtrlVal(result, ANALRESULT_RESULTS, box);
  EXPECT_NE(box.find("Cs(Upper)"), std::string::npos);
  ui::SetCtrlIndex(result, ANALRESULT_SEL_RESULT, 3);
  Commit(result, ANALRESULT_SEL_RESULT);
  ui::GetCtrlVal(result, ANALRESULT_RESULTS, box);
  std::string expected;
  // Row 1 is the last iteration of the one-iteration run, the row the box reads from ITERNO.
  GetResultTextBox(3, 1, expected, *INV);
  // The section, then where the run's result files lie.
  EXPECT_EQ(box, expected + "\nResult files of the last run: " + (dir / "site7.fsp").string() +
                     ", .fdp, .fmp, .pfl, .pcm, .n, .r\n");
  Commit(result, ANALRESULT_CLOSE);
  EXPECT_FALSE(Visible(result));
}

// DefaultResultsFileName keeps the project path's file name up to its first dot and adds
// _f.results: "b.x.da" under "my.site" gives "b_f.results", with backslash or slash paths alike,
// and an empty path gives the same name as site7.
TEST_F(InversionWindow, TheReportFileIsNamedAfterTheProjectAndWrittenWhole) {
  struct Case {
    std::string projectPath;
    std::string name;
  };
  for (const Case& c : {Case{"C:\\work\\site7.da", "site7_f.results"},
                        Case{"/data/my.site/b.x.da", "b_f.results"}, Case{"", "site7_f.results"}}) {
    zv::project::CurrentProjectPath = c.projectPath;
    EXPECT_EQ(DefaultResultsFileName(), c.name) << c.projectPath;
  }
  zv::project::CurrentProjectPath = "C:\\work\\site7.da";
  ASSERT_EQ(Commit(exdthd, EXDTHD_RUN_INVERSION), 0);  // the given model becomes row 0
  // eventData2 -1 saves to the default report name in dir with no file dialog expected.
  ASSERT_EQ(Commit(result, ANALRESULT_SAVE_RESULT, -1), 0);
  std::string expected;
  // The report is sections 0 to 3 of row 0, each followed by three newlines.
  for (int s = 0; s < 4; ++s) {
    std::string part;
    GetResultTextBox(s, 0, part, *INV);
    expected += part + "\n\n\n";
  }
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "site7_f.results"), expected);
}

// A dialog returning 0 with an empty path makes the save return -1 and leaves dir empty.
TEST_F(InversionWindow, ACancelledDialogWritesNothingAndAFailedWriteKeepsWhatWasThere) {
  ASSERT_EQ(Commit(exdthd, EXDTHD_RUN_INVERSION), 0);  // the given model becomes row 0
  popups.ExpectFileSelect(0, "", "File Save ");
  EXPECT_EQ(Commit(inversion, INVERSION_SAVE_RESULT), -1);
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // A folder that cannot hold the file, and a target that cannot be replaced.
  { std::ofstream(dir / "plain") << "x"; }
  const std::string inside = (dir / "plain" / "r.results").string();
  popups.ExpectFileSelect(2, inside, "File Save ");
  popups.ExpectMessage("Error in opening file " + inside);
  EXPECT_EQ(Commit(result, ANALRESULT_SAVE_RESULT), -1);
  // A non-empty directory sits at the chosen name; the save fails, the directory and its content
  // remain, and no taken.results.tmp is left behind.
  fs::create_directories(dir / "taken.results" / "kept");
  const std::string taken = (dir / "taken.results").string();
  popups.ExpectFileSelect(2, taken, "File Save ");
  popups.ExpectMessage("Error in opening file " + taken);
  EXPECT_EQ(Commit(result, ANALRESULT_SAVE_RESULT), -1);
  EXPECT_TRUE(fs::exists(dir / "taken.results" / "kept"));
  EXPECT_FALSE(fs::exists(taken + ".tmp"));

  // A name that may be written, on a full disk (a file-size limit): not written, and said so.
  const std::string full = (dir / "full.results").string();
  zv::test::WriteFileBytes(full, "kept");
  popups.ExpectFileSelect(1, full, "File Save ");
  popups.ExpectMessage("Error in writing file " + full + "\ncannot be written (File too large)");
  {
    // The size limit holds only inside this block; the write fails with "File too large" and the
    // earlier "kept" content survives.
    const zv::test::FileSizeLimit limit(16);
    EXPECT_EQ(Commit(result, ANALRESULT_SAVE_RESULT), -1);
  }
  EXPECT_EQ(zv::test::ReadFileBytes(full), "kept");
}

}  // namespace
}  // namespace zv::model
