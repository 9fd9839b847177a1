#pragma once
// Front-end tests on a real project: the demo's project (examples/demo.cmd up to its inversion,
// run once per test program without a window on the demo's start project and pair files in a
// temporary folder: four pairs with points, the representative curves, ten starting-model
// candidates and five inversion iterations), and the program started with the Qt front end on
// its main window, popups scripted.

#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "project/database.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "gui/front_end.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::gui::testing {

namespace fs = std::filesystem;

/// The labels of a list control's items, in order.
inline std::vector<std::string> ListLabels(int panel, int control) {
  int count = 0;
  zv::ui::GetNumListItems(panel, control, count);
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i) {
    std::string label;
    zv::ui::GetLabelFromIndex(panel, control, i, label);
    labels.push_back(label);
  }
  return labels;
}

/// Runs the demo's commands up to the inversion in `folder` and returns its saved project file.
inline fs::path MakeDemoProject(const fs::path& folder) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  fs::copy_file(examples / "demo_start.da", folder / "demo.da");
  for (const char* pair : {"pair1.hyx", "pair2.hyx", "pair3.hyx", "pair4.hyx"})
    fs::copy_file(examples / pair, folder / pair);
  std::istringstream demo(zv::test::ReadFileBytes(examples / "demo.cmd"));
  std::ofstream commands(folder / "demo.cmd");
  for (std::string line; std::getline(demo, line);)
    if (line.rfind("report", 0) != 0) commands << line << "\n";
  commands.close();

  const fs::path before = fs::current_path();
  fs::current_path(folder);
  std::ostringstream log;
  zv::ui::UnattendedPopups unattended(log);
  zv::ui::ResetUserInterface();
  zv::ui::SetPopupHandler(&unattended);
  zv::daq::UnloadDriver();
  int status = -1;
  if (zv::app::StartUp() == 0 && zv::fileio::OpenFileProc((folder / "demo.da").string()) == 0)
    status = zv::app::ProcessCommands(0, "demo.cmd");
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
  fs::current_path(before);
  EXPECT_EQ(status, 0) << "the demo's commands failed:\n" << log.str();
  return folder / "demo.da";
}

/// The demo's project, made at the first call.
inline const fs::path& DemoProject() {
  static zv::test::TempDir folder;
  static const fs::path path = MakeDemoProject(folder.path());
  return path;
}

/// The program started with its main window shown by the Qt front end.
class ProjectWindow : public zv::test::StartedProgram {
 protected:
  static void SetUpTestSuite() { DemoProject(); }

  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    frontEnd = std::make_unique<QtFrontEnd>();
    zv::ui::DisplayPanel(Main());
    Settle();
  }
  void TearDown() override {
    frontEnd.reset();
    StartedProgram::TearDown();
  }

  static int Main() { return zv::project::PanelHandle(zv::project::kSlotPANEL); }

  /// Lets Qt and the runtime finish what is pending.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      zv::ui::ProcessSystemEvents();
      if (frontEnd) frontEnd->Flush();
    }
  }

  /// The main window's menu item `item` chosen, as a user does.
  void Menu(int item) {
    int bar = 0;
    ASSERT_EQ(zv::ui::GetPanelMenuBar(Main(), bar), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk) << item;
    Settle();
  }
  /// A click on button `control` of the panel in `slot`.
  void Click(int slot, int control) {
    ASSERT_EQ(zv::ui::PostUserClick(zv::project::PanelHandle(slot), control), zv::ui::kOk) << control;
    Settle();
  }
  /// `value` typed into `control` of the panel in `slot` and committed.
  template <class T>
  void Type(int slot, int control, T value) {
    ASSERT_EQ(zv::ui::PostUserValue(zv::project::PanelHandle(slot), control, value), zv::ui::kOk) << control;
    Settle();
  }

  /// Meas. ID A (`ring` SASW_DISPAID) or B (SASW_DISPBID) of the analysis page set to `id`.
  void ShowOnAnalysisPage(int ring, const std::string& id) {
    const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
    const std::vector<std::string> ids = ListLabels(sasw, ring);
    const auto at = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(at, ids.end()) << id;
    zv::ui::SetCtrlIndex(sasw, ring, static_cast<int>(at - ids.begin()));
    zv::ui::CallCtrlCallback(sasw, ring, zv::ui::kEventCommit);
    Settle();
  }

  /// File > Import > ASCII Format Data: the transfer function H21 of the demo's pair file `file`
  /// as measurement `id`, source at 0 and receivers at `near` and `far` in the unit `factor`
  /// (metres per unit); an ID the project holds is overwritten.
  void ImportDemoPair(const std::string& id, const char* file, double factor, double near, double far) {
    using namespace zv::res;
    const bool exists = zv::project::GetKeyFromID(zv::project::ProjID, id) > 0;
    Menu(MAINMENU_FILE_IMPORT_ASCII);
    const int dialog = zv::project::kSlotLOADTXDATA;
    Type(dialog, LOADTXDATA_MEASID, id);
    Type(dialog, LOADTXDATA_LENGTHUNIT, factor);
    Type(dialog, LOADTXDATA_FNAMESRC, (DemoProject().parent_path() / file).string());
    Type(dialog, LOADTXDATA_LOC_REC1, near);
    Type(dialog, LOADTXDATA_LOC_REC2, far);
    if (exists) popups.ExpectConfirm(1, "Overwrite it ?");
    Click(dialog, LOADTXDATA_LOADTXDATA_OK);
    ASSERT_TRUE(popups.Pending().empty());
  }

  /// A copy of the demo's project in this test's folder, opened as at start-up with a path.
  fs::path OpenDemoCopy() {
    const fs::path copy = folder / "demo.da";
    fs::copy_file(DemoProject(), copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(zv::fileio::OpenFileProc(copy.string()), 0);
    Settle();
    return copy;
  }

  zv::test::TempDir folder;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

}  // namespace zv::gui::testing
