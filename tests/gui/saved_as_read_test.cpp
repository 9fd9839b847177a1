// A project opened and saved at once is written as it was read, in the window and without it:
// the drawing of the pages changes nothing the file holds, and looking at a quantity in a
// display window adds no data.

#include <string>
#include <vector>

#include "project/database.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

class SavedAsRead : public ProjectWindow {
 protected:
  // File > Open of `path`, then File > Save As to `copy`.
  void OpenAndSaveAs(const fs::path& path, const fs::path& copy) {
    popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path.string(), "File Open");
    Menu(MAINMENU_FILE_OPEN);
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, copy.string(), "File Save As");
    Menu(MAINMENU_FILE_SAVEAS);
  }
};

TEST_F(SavedAsRead, OpeningAndSavingWritesTheDemoAndEveryProjectFixtureUnchanged) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  const std::vector<fs::path> projects = {DemoProject(), zv::test::DataPath("fileio/fixture_2ch_8lines.da"),
                                          examples / "demo_start.da"};
  for (const bool window : {true, false}) {
    if (!window) frontEnd.reset();
    for (const fs::path& project : projects) {
      SCOPED_TRACE(project.filename().string() + (window ? " in the window" : " without the window"));
      const fs::path copy = folder / ((window ? "window-" : "unattended-") + project.filename().string());
      OpenAndSaveAs(project, copy);
      EXPECT_TRUE(zv::test::ReadFileBytes(copy) == zv::test::ReadFileBytes(project));
      EXPECT_TRUE(popups.Pending().empty());
    }
  }
}

// Window B of the opened demo names the start-up measurement, which holds no data: choosing a
// pair quantity there draws it without adding a pair record, so the project saves as before.
TEST_F(SavedAsRead, ChoosingAPairQuantityInWindowBAddsNoPairRecord) {
  const fs::path project = OpenDemoCopy();
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  int index = -1;
  std::string shownB;
  zv::ui::GetCtrlIndex(sasw, zv::res::SASW_DISPBID, index);
  zv::ui::GetLabelFromIndex(sasw, zv::res::SASW_DISPBID, index, shownB);
  ASSERT_EQ(shownB, "measID");
  const int pairs = zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList);
  for (const int type : {4, 8, 3, 9}) {
    SCOPED_TRACE(type);
    Type(zv::project::kSlotSASW, zv::res::SASW_DISPBTYPE, type);
    EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), pairs);
  }
  const fs::path copy = folder / "looked.da";
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, copy.string(), "File Save As");
  Menu(MAINMENU_FILE_SAVEAS);
  EXPECT_TRUE(zv::test::ReadFileBytes(copy) == zv::test::ReadFileBytes(DemoProject()));
}

}  // namespace
}  // namespace zv::gui::testing
