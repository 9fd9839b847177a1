// Commands refused in the window on the demo's project, through the menus and buttons the user
// works with: a refused command changes nothing of the project (File > Save As writes the same
// bytes as before it), and a run whose settings cannot work is refused before it starts, the
// Iteration list still offering the inversion's rows.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/panels/rep_curve_panel.h"

#include "modeling/engine/inversion_run.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/file_size_limit.h"
#include "tests/util/unwritable_folder.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

const std::vector<std::string> kDemoRows = {"INV 0", "INV 1", "INV 2", "INV 3", "INV 4", "INV 5"};

class RefusedCommands : public ProjectWindow {
 protected:
  void TearDown() override {
    ProjectWindow::TearDown();
    zv::model::LastInvIteration = 0;
  }
  // File > Save As into `name` of this test's folder; the bytes written.
  std::string SaveAs(const std::string& name) {
    const fs::path path = folder / name;
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path.string(), "File Save As");
    Menu(MAINMENU_FILE_SAVEAS);
    return zv::test::ReadFileBytes(path);
  }
  // A forward run from F. Modeling > Run Forward Modeling (`menu`) or the Run F. Modeling button
  // of the modeling page.
  void RunForward(bool menu) {
    Menu(MAINMENU_MODELING_OPENDISPCURV);
    if (menu)
      Menu(MAINMENU_MODELING_RUN_FMODELING);
    else
      Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
  }
  static std::vector<std::string> IterationList() {
    return ListLabels(PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_ITERNO);
  }
};

TEST_F(RefusedCommands, AVsOfMinusFiveIsRefusedByEveryRunAndSaveAsWritesWhatTypingAloneGives) {
  OpenDemoCopy();
  ASSERT_EQ(IterationList(), kDemoRows);
  Menu(MAINMENU_MODELING_FMODELPARAM);
  ASSERT_EQ(
      zv::ui::SetTableCellVal(PanelHandle(zv::project::kSlotFMODELING), FMODELING_SOILPROFILE, {3, 2}, -5.0),
      zv::ui::kOk);
  const std::string typed = SaveAs("typed.da");
  ASSERT_FALSE(typed.empty());

  const char* refusal = "Invalid value of Vp, Vs or Poisson's Ratio !";
  int index = -1;
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  popups.ExpectMessage(refusal);
  Click(zv::project::kSlotINVERSION, INVERSION_RUN_SMP);
  popups.ExpectMessage(refusal);
  Menu(MAINMENU_MODELING_RUN_FMODELING);
  Menu(MAINMENU_MODELING_OPENDISPCURV);
  popups.ExpectMessage(refusal);
  Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
  // Run Inversion from the given model, the button and the menu item.
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  ASSERT_EQ(zv::ui::GetCtrlIndex(PanelHandle(zv::project::kSlotINVERSION), INVERSION_INV_SMP, index),
            zv::ui::kOk);
  ASSERT_EQ(index, 0) << "Given Model P.";
  popups.ExpectMessage(refusal);
  Click(zv::project::kSlotINVERSION, INVERSION_RUN_INV);
  popups.ExpectMessage(refusal);
  Menu(MAINMENU_INVERSION_INVANAL);
  EXPECT_TRUE(popups.Pending().empty());
  double shown = 0.0;
  zv::ui::GetTableCellVal(PanelHandle(zv::project::kSlotFMODELING), FMODELING_SOILPROFILE, {3, 2}, shown);
  EXPECT_EQ(shown, -5.0) << "the table as typed";

  EXPECT_EQ(IterationList(), kDemoRows);
  EXPECT_EQ(ListLabels(PanelHandle(zv::project::kSlotFMODELING), FMODELING_COPYPRF), kDemoRows);
  EXPECT_TRUE(SaveAs("refused.da") == typed) << "the refused commands changed the project";
}

TEST_F(RefusedCommands, RunsThatCannotWorkAreRefusedAndTheIterationListStillOffersTheInversion) {
  OpenDemoCopy();
  const double lastRms = zv::model::INV->rowRMS[5];
  const std::string before = SaveAs("before.da");
  struct Case {
    const char* name;
    int slot, control;
    double value;
    const char* refusal;
  };
  const Case cases[] = {
      {"Vs bounds 500 to 100", zv::project::kSlotINVERSION, INVERSION_LB_VS, 500.0,
       "The bounds of Vs must lie above 0 and at most 1e+09, the lower below the upper (not 500 to 100)."},
      {"uncertainty factor 0", zv::project::kSlotINVERSION, INVERSION_UF_VS, 0.0,
       "The uncertainty factor of Vs must lie above 0 and at most 1e+06."},
      {"no iterations", zv::project::kSlotINVERSION, INVERSION_NITER, 0.0,
       "Please enter the number of iterations."},
  };
  Menu(MAINMENU_INVERSION_PARAM_OPTIONS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu(MAINMENU_INVERSION_PARAM_OPTIONS);  // the panel shows the project's settings again
    if (c.control == INVERSION_LB_VS) Type(c.slot, INVERSION_UB_VS, 100.0);
    if (c.control == INVERSION_NITER)
      Type(c.slot, c.control, 0);
    else
      Type(c.slot, c.control, c.value);
    for (const bool menu : {false, true}) {
      popups.ExpectMessage(c.refusal);
      if (menu)
        Menu(MAINMENU_INVERSION_INVANAL);
      else
        Click(zv::project::kSlotINVERSION, INVERSION_RUN_INV);
      EXPECT_EQ(IterationList(), kDemoRows) << (menu ? "menu" : "button");
    }
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    EXPECT_EQ(zv::model::INV->rowRMS[5], lastRms);
  }

  // A forward run of no layer.
  Menu(MAINMENU_MODELING_FMODELPARAM);
  Type(zv::project::kSlotFMODELING, FMODELING_NLAYERS, 0);
  Menu(MAINMENU_MODELING_OPENDISPCURV);
  popups.ExpectMessage("The number of layers must lie in 1..10000.");
  Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_EQ(zv::model::INV->rowRMS[5], lastRms);
  Menu(MAINMENU_INVERSION_OPENDISPCURV);
  EXPECT_EQ(IterationList(), kDemoRows);
  EXPECT_TRUE(SaveAs("refused.da") == before) << "the refused runs changed the project";
}

// Every command that drops the inversion asks first, naming its rows; No changes nothing, Yes
// drops them, and with nothing left to drop no command asks.
TEST_F(RefusedCommands, EveryCommandThatDropsTheInversionAsksFirstAndNoChangesNothing) {
  OpenDemoCopy();
  Menu(MAINMENU_MODELING_FMODELPARAM);
  Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, 20.0);
  const std::string before = SaveAs("before.da");
  const char* question = "The inversion's 6 rows (INV 0–5) will be dropped. Proceed?";
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"Dispersion > Representative Disp > Calculate/Update",
       [this] {
         Menu(MAINMENU_DISPERSION_REPR_DISP);
         Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISP_CALCUPD);
       }},
      {"F. Modeling > Parameters > Load Disp. Curve",
       [this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Click(zv::project::kSlotFMODELING, FMODELING_LOADDISPCURV);
       }},
      {"F. Modeling > Parameters > Set Layers",
       [this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
       }},
      {"F. Modeling > Run Forward Modeling", [this] { Menu(MAINMENU_MODELING_RUN_FMODELING); }},
      {"Run F. Modeling",
       [this] {
         Menu(MAINMENU_MODELING_OPENDISPCURV);
         Click(zv::project::kSlotEXDTHD, EXDTHD_RUN_FMODEL);
       }},
  };
  int answered = 0;
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    popups.ExpectConfirm(0, question);
    c.run();
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    Menu(MAINMENU_INVERSION_OPENDISPCURV);
    EXPECT_EQ(IterationList(), kDemoRows);
    EXPECT_TRUE(SaveAs("no" + std::to_string(++answered) + ".da") == before) << "No changed the project";
  }
  for (const Command& c : commands) {
    SCOPED_TRACE(std::string(c.name) + ", answered Yes");
    OpenDemoCopy();
    Menu(MAINMENU_MODELING_FMODELPARAM);
    Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, 20.0);
    popups.ExpectConfirm(1, question);
    c.run();
    EXPECT_EQ(zv::model::LastInvIteration, 0) << "the rows were dropped";
    c.run();  // nothing left to drop: no question
    EXPECT_TRUE(popups.Pending().empty());
  }
}

// Set Layers judges the depth it lays the table out to before it asks to drop the inversion: a
// depth below 0 with the "Default" layering is refused without the question, and nothing changes.
TEST_F(RefusedCommands, SetLayersWithANegativeMaxDepthIsRefusedWithoutTheQuestion) {
  OpenDemoCopy();
  Menu(MAINMENU_MODELING_FMODELPARAM);
  const std::string before = SaveAs("before.da");
  Type(zv::project::kSlotFMODELING, FMODELING_AUTOLAYERTYPE, 0);
  Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, -5.0);
  popups.ExpectMessage("Please fill in the required max. depth.");
  Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  Menu(MAINMENU_INVERSION_OPENDISPCURV);
  EXPECT_EQ(IterationList(), kDemoRows);
  EXPECT_TRUE(SaveAs("after.da") == before) << "the refusal changed the project";
}

// The demo's six rows, and the question of every command that drops them.
constexpr char kDropQuestion[] = "The inversion's 6 rows (INV 0–5) will be dropped. Proceed?";

// A forward run that cannot write its result files (a file-size limit, as a full disk) fails with
// one message and drops nothing: the rows, the report of the inversion and the guard that makes
// the next command ask stay, from the menu item and the button alike.
TEST_F(RefusedCommands, AForwardRunThatCannotWriteItsFilesKeepsTheInversionAndItsReport) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "F. Modeling > Run Forward Modeling" : "Run F. Modeling");
    OpenDemoCopy();
    zv::test::WriteFileBytes(folder / "demo_f.results", "the inversion's report");
    Menu(MAINMENU_MODELING_FMODELPARAM);
    Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, 20.0);
    {
      const zv::test::FileSizeLimit limit(16);
      popups.ExpectConfirm(1, kDropQuestion);
      popups.ExpectMessage("File too large");
      RunForward(menu);
    }
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    EXPECT_EQ(IterationList(), kDemoRows);
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo_f.results"), "the inversion's report");
    // The inversion is still there to drop: Set Layers asks.
    Menu(MAINMENU_MODELING_FMODELPARAM);
    popups.ExpectConfirm(0, kDropQuestion);
    Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
  }
}

// A result name of the run that is not the program's own to write refuses both forward-run
// commands before they ask to drop the inversion: one message, nothing asked or changed.
TEST_F(RefusedCommands, AForwardRunRefusesAResultNameThatIsALinkBeforeTheQuestion) {
  OpenDemoCopy();
  zv::test::TempDir outside;
  zv::test::WriteFileBytes(outside / "victim.txt", "keep");
  fs::create_symlink(outside / "victim.txt", folder / "ProjID.pfl");
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "F. Modeling > Run Forward Modeling" : "Run F. Modeling");
    popups.ExpectMessage("ProjID.pfl: a symbolic link, not a file that can be replaced");
    RunForward(menu);
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    EXPECT_EQ(IterationList(), kDemoRows);
  }
  EXPECT_TRUE(fs::is_symlink(folder / "ProjID.pfl"));
  EXPECT_EQ(zv::test::ReadFileBytes(outside / "victim.txt"), "keep");
}

// In a folder where the inversion's files cannot be removed, every command that would drop the
// inversion refuses before its question with one message naming the first file and the reason;
// the rows and the files stay.
TEST_F(RefusedCommands, WhereTheInversionsFilesCannotBeRemovedTheCommandsThatDropItRefuseFirst) {
  OpenDemoCopy();
  Menu(MAINMENU_MODELING_FMODELPARAM);
  Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, 20.0);
  std::vector<std::string> files = {"demo_f.results"};
  for (const char* ext : {"fsp", "fdp", "fmp", "pfl", "pcm", "n", "r"})
    files.push_back("ProjID." + std::string(ext));
  for (const std::string& name : files) zv::test::WriteFileBytes(folder / name, name);
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder.path());
  const zv::test::UnwritableFolder unwritable(folder.path());
  if (!unwritable.Made()) GTEST_SKIP() << "the folder's file system keeps no immutable attribute";
  const std::string reason = (folder / "demo_f.results").string() + ": cannot be written in its folder";
  const std::string runReason =
      "Error in opening file " + (folder / "ProjID.fdp").string() + ": cannot be written in its folder";
  struct Command {
    const char* name;
    std::function<void()> run;
    std::string message;
  };
  const Command commands[] = {
      {"Dispersion > Representative Disp > Calculate/Update",
       [this] {
         Menu(MAINMENU_DISPERSION_REPR_DISP);
         Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISP_CALCUPD);
       },
       reason},
      {"F. Modeling > Parameters > Load Disp. Curve",
       [this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Click(zv::project::kSlotFMODELING, FMODELING_LOADDISPCURV);
       },
       reason},
      {"F. Modeling > Parameters > Set Layers",
       [this] {
         Menu(MAINMENU_MODELING_FMODELPARAM);
         Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
       },
       reason},
      {"F. Modeling > Run Forward Modeling", [this] { RunForward(true); }, runReason},
      {"Run F. Modeling", [this] { RunForward(false); }, runReason},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    popups.ExpectMessage(c.message);
    c.run();
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    Menu(MAINMENU_INVERSION_OPENDISPCURV);
    EXPECT_EQ(IterationList(), kDemoRows);
  }
  EXPECT_EQ(zv::test::FolderContents(folder.path()), before);
}

// With every pair excluded, Calculate/Update has nothing to average: it says so before any
// question and changes nothing, neither the curves nor the inversion.
TEST_F(RefusedCommands, CalculateWithEveryPairExcludedIsRefusedBeforeTheQuestion) {
  OpenDemoCopy();
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  for (int count = 1; count > 0;) {
    zv::ui::GetNumListItems(dispcurv, DISPCURV_LIST_INCLUDED, count);
    if (count == 0) break;
    zv::ui::SetCtrlIndex(dispcurv, DISPCURV_LIST_INCLUDED, 0);
    Click(zv::project::kSlotDISPCURV, DISPCURV_EXCLUDE_BUTTON);
  }
  const std::string before = SaveAs("before.da");
  popups.ExpectMessage(zv::analysis::kNoIncludedPairText);
  Menu(MAINMENU_DISPERSION_REPR_DISP);
  Click(zv::project::kSlotCDISPPNL, CDISPPNL_CDISP_CALCUPD);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_EQ(zv::model::LastInvIteration, 5);
  EXPECT_TRUE(SaveAs("after.da") == before) << "the refusal changed the project";
}

// Set Layers judges the layering it generates with the limits of the batch's preInversion before
// it asks: a layer beyond 1e9 or more than 256 layers is refused without the question.
TEST_F(RefusedCommands, SetLayersBeyondTheLimitsOfALayeringIsRefusedWithoutTheQuestion) {
  OpenDemoCopy();
  Menu(MAINMENU_MODELING_FMODELPARAM);
  const std::string before = SaveAs("before.da");
  const std::pair<double, const char*> cases[] = {
      {1e12, "Layer 125: thickness 1.07374e+09 m must be at most 1e+09 m."},
      {1e308, "The layering would need more than 256 layers."}};
  for (const auto& [depth, refusal] : cases) {
    SCOPED_TRACE(refusal);
    Type(zv::project::kSlotFMODELING, FMODELING_AUTOLAYERTYPE, 0);
    Type(zv::project::kSlotFMODELING, FMODELING_MAXDEPTH, depth);
    popups.ExpectMessage(refusal);
    Click(zv::project::kSlotFMODELING, FMODELING_SETLAYERING);
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::model::LastInvIteration, 5);
    Menu(MAINMENU_INVERSION_OPENDISPCURV);
    EXPECT_EQ(IterationList(), kDemoRows);
    Menu(MAINMENU_MODELING_FMODELPARAM);
  }
  EXPECT_TRUE(SaveAs("after.da") == before) << "the refusal changed the project";
}

}  // namespace
}  // namespace zv::gui::testing
