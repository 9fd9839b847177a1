// The save buttons of the representative-curve panel in the started program: dialogs, the
// overwrite question, the safe replacement and the failure message.

#include "fileio/rep_curve_files.h"

#include <filesystem>
#include <utility>

#include "project/database.h"
#include "project/resource/cdisppnl.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

namespace ui = zv::ui;
using namespace zv::res;

// Fixture that builds a dispersion project with one measurement "mA" of three values, a pair, a
// global curve and an array curve. It clears the current project path and points the start folder
// at a fresh temporary folder, so each file a test writes lands in that folder and nothing of an
// earlier project path carries over.
class CurveFileButtons : public zv::test::DispersionProject {
 protected:
  void SetUp() override {
    DispersionProject::SetUp();
    const int key = AddMeasurement("mA", {2.0, 4.0, 8.0});
    AddPair(key, 0, 1);
    AddGlobal(2);
    AddArray(key, 0, 1, 2);
    zv::project::CurrentProjectPath.clear();
    zv::project::StartDir = dir.path().string();
  }
  // Fires a commit on a button of the CDISPPNL panel and returns its callback's result. As the
  // tests below expect, this is 0 after a save or a cancelled dialog and -1 after a refusal or a
  // failure.
  int Press(int button) {
    return ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotCDISPPNL), button,
                                ui::kEventCommit);
  }
  zv::test::TempDir dir;
};

TEST_F(CurveFileButtons, EachButtonWritesItsFileAndCancelWritesNothing) {
  // Each case gives the button, the file it writes, the dialog title to expect and the text the
  // file must begin with.
  const struct {
    int button;
    const char* name;
    const char* title;
    const char* starts;
  } cases[] = {
      {CDISPPNL_SAVEGCD, "a.gcd", "Save a Global Rep.", "ProjID:ProjID, MeasID: "},
      {CDISPPNL_SAVEICD, "a.icd", "Save an Array Rep.", "1\n2\t2.000000\t4.000000\t\n1\t1  2\t\n2\n\n"},
      {CDISPPNL_SAVERED, "a.red", "Save a Global and Array", "*GCD\nProjID:ProjID"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups.ExpectFileSelect(ui::kNoFileSelected, "", c.title);
    // A cancelled dialog returns 0 and must leave no file behind.
    EXPECT_EQ(Press(c.button), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / c.name));
    popups.ExpectFileSelect(ui::kNewFileSelected, (dir / c.name).string(), c.title);
    EXPECT_EQ(Press(c.button), 0);
    // rfind(x, 0) == 0 holds only when the file begins with x.
    EXPECT_EQ(zv::test::ReadFileBytes(dir / c.name).rfind(c.starts, 0), 0u)
        << zv::test::ReadFileBytes(dir / c.name);
  }
  // The combined file holds the global part first, then three line breaks and the array part under
  // "*ICD".
  EXPECT_NE(zv::test::ReadFileBytes(dir / "a.red").find("\n\n\n*ICD\n1\n"), std::string::npos);
}

TEST_F(CurveFileButtons, AnExistingFileIsOverwrittenOnlyAfterTheQuestionExceptTheCombinedOne) {
  const auto path = dir / "old.gcd";
  zv::test::WriteFileBytes(path, "earlier");
  popups.ExpectFileSelect(ui::kExistingFileSelected, path.string())
      .ExpectConfirm(0, "File already exists. Do you want to overwrite it ?");
  // Answering 0 to the overwrite question refuses the save: -1 is returned and the old bytes stay.
  EXPECT_EQ(Press(CDISPPNL_SAVEGCD), -1);
  EXPECT_EQ(zv::test::ReadFileBytes(path), "earlier");
  popups.ExpectFileSelect(ui::kExistingFileSelected, path.string()).ExpectConfirm(1, "overwrite");
  EXPECT_EQ(Press(CDISPPNL_SAVEGCD), 0);
  EXPECT_NE(zv::test::ReadFileBytes(path), "earlier");

  const auto red = dir / "old.red";
  zv::test::WriteFileBytes(red, "earlier");
  // For the combined file only a file selection is scripted, with no question, and the old content
  // is replaced anyway.
  popups.ExpectFileSelect(ui::kExistingFileSelected, red.string());
  EXPECT_EQ(Press(CDISPPNL_SAVERED), 0);
  EXPECT_EQ(zv::test::ReadFileBytes(red).rfind("*GCD\n", 0), 0u);
}

TEST_F(CurveFileButtons, AFileThatCannotBeWrittenShowsTheMessageAndKeepsWhatWasThere) {
  // A folder stands where the file should go: the replacement fails, the folder stays.
  const auto target = dir / "taken.icd";
  std::filesystem::create_directory(target);
  zv::test::WriteFileBytes(target / "inside", "kept");
  popups.ExpectFileSelect(ui::kExistingFileSelected, target.string())
      .ExpectConfirm(1)
      .ExpectMessage("Error in saving the array rep. disp. curve into file " + target.string() +
                     ".\na folder, not a file that can be replaced");
  // A confirmed save onto a folder fails with -1, names the path and the reason, and leaves the
  // folder's content in place.
  EXPECT_EQ(Press(CDISPPNL_SAVEICD), -1);
  EXPECT_EQ(zv::test::ReadFileBytes(target / "inside"), "kept");
  const auto missing = dir / "no" / "such" / "folder.gcd";
  popups.ExpectFileSelect(ui::kNewFileSelected, missing.string())
      .ExpectMessage("Error in saving the global rep. disp. curve into file");
  EXPECT_EQ(Press(CDISPPNL_SAVEGCD), -1);
  // Only the "taken.icd" folder may remain, so neither failed save left a temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file left";
}

// A button with no curve to save says so before any dialog and writes no file: no curve at all,
// then a global curve without array curves (the combined file then holds the global one).
TEST_F(CurveFileButtons, WithNoCurveToSaveAButtonSaysSoAndWritesNothing) {
  zv::lists::ListClear(zv::project::DataBase->GDispList.get());
  zv::lists::ListClear(zv::project::DataBase->ADispList.get());
  for (const auto& [button, text] :
       {std::pair{CDISPPNL_SAVEGCD, kNoGlobalCurveText}, std::pair{CDISPPNL_SAVEICD, kNoArrayCurvesText},
        std::pair{CDISPPNL_SAVERED, kNoRepCurvesText}}) {
    SCOPED_TRACE(text);
    popups.ExpectMessage(text);
    EXPECT_EQ(Press(button), -1);
  }
  // With a global curve alone, the array button still refuses, but the combined button goes on to
  // its dialog. Cancelling that dialog leaves the folder empty.
  AddGlobal(2);
  popups.ExpectMessage(kNoArrayCurvesText);
  EXPECT_EQ(Press(CDISPPNL_SAVEICD), -1);
  popups.ExpectFileSelect(ui::kNoFileSelected, "", "Save a Global and Array");
  EXPECT_EQ(Press(CDISPPNL_SAVERED), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace zv::fileio
