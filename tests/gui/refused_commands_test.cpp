// Commands refused in the window on the demo's project, through the menus and buttons the user
// works with: a refused command changes nothing of the project (File > Save As writes the same
// bytes as before it), and a run whose settings cannot work is refused before it starts, the
// Iteration list still offering the inversion's rows.

#include <functional>
#include <string>
#include <vector>

#include "modeling/engine/inversion_run.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "tests/gui/project_window_fixture.h"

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

}  // namespace
}  // namespace zv::gui::testing
