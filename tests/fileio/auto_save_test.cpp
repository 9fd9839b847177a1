// Auto-save in the started program (headless): the running names, the file written through the
// safe replace, the project's own path and Save afterwards, and failed writes.

#include "fileio/auto_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/meas_setup_panel.h"
#include "project/resource/asavedlg.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "project/resource/asavedlg.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "fileio/project_commands.h"
#include "fileio/unsaved_changes.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/util/file_size_limit.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

namespace fs = std::filesystem;
using zv::project::PanelHandle;

std::string Encoded() {
  const ByteBuffer bytes = EncodeCurrentProject();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AutoSave : public zv::test::StartedProgram {
 protected:
  static int Page() { return PanelHandle(zv::project::kSlotMEASPANEL); }
  static int Dialog() { return PanelHandle(zv::project::kSlotASAVEDLG); }
  static std::string Text(int panel, int control) {
    std::string text;
    zv::ui::GetCtrlVal(panel, control, text);
    return text;
  }
  static std::string Title() {
    std::string title;
    zv::ui::GetPanelAttribute(PanelHandle(zv::project::kSlotPANEL), zv::ui::Attr::Title, title);
    return title;
  }
  static void PressF10() {
    AutoSaveDlgCallback(Page(), zv::res::MEASPANEL_F10, zv::ui::kEventCommit, nullptr, 0, 0);
  }
  static void PressSave() {
    AutoSaveCallback(Dialog(), zv::res::ASAVEDLG_AUTOSAVE, zv::ui::kEventCommit, nullptr, 0, 0);
  }
  // The dialog opened (the name counted on) and pointed at `dir`.
  static void OpenDialogFor(const fs::path& dir) {
    PressF10();
    zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_PATHNAME, dir.string());
  }
  // The project's own file, saved with Save.
  void SaveOwnProject(const fs::path& path) {
    zv::project::CurrentProjectPath = path.string();
    ASSERT_EQ(SaveRawData(), 0);
  }

  zv::test::TempDir folder;
};

TEST(AutoSaveNames, TheNextNameCountsTheSecondPartOn) {
  struct Case {
    const char* text;
    const char* next;
  };
  const Case cases[] = {{"Trace_1", "Trace_2"}, {"Site_09", "Site_10"}, {"Site_3_b", "Site_4"},
                        {"my_site_3", "my_1"},  {"Trace", "Trace_1"},   {"", "Trace_1"},
                        {"__", "Trace_1"},      {"_run_7", "run_8"},    {"Run_2147483647", "Run_1"}};
  for (const Case& c : cases) EXPECT_EQ(NextAutoSaveName(c.text), c.next) << "'" << c.text << "'";
}

TEST(AutoSaveNames, TheFolderIsJoinedByOneSeparatorAndAnEmptyOneMeansTheProjectFolder) {
  const std::string kept = zv::project::CurrentProjectPath;
  zv::project::CurrentProjectPath = "/projects/site.da";
  EXPECT_EQ(AutoSavePathFor("/data", "Trace_2"), "/data/Trace_2.da");
  EXPECT_EQ(AutoSavePathFor("/data/", "Trace_2"), "/data/Trace_2.da");
  EXPECT_EQ(AutoSavePathFor("C:\\data\\", "Trace_2"), "C:\\data\\Trace_2.da");
  EXPECT_EQ(AutoSavePathFor("", "Trace_2"), "/projects/Trace_2.da");
  const std::string longName(300, 'n');
  EXPECT_EQ(AutoSavePathFor("/data", longName), "/data/" + longName + ".da") << "no length limit";
  zv::project::CurrentProjectPath = kept;
}

TEST_F(AutoSave, EveryOpeningOfTheDialogCountsOnAndShowsTheProjectFolder) {
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "Trace_1");
  PressF10();
  EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_FILENAME), "Trace_2");
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "Trace_2");
  EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_PATHNAME), zv::project::ProjectDir);
  int visible = 0;
  zv::ui::GetPanelAttribute(Dialog(), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  PressF10();
  PressF10();
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "Trace_4") << "also with nothing saved in between";
  AutoSaveCloseCallback(Dialog(), zv::res::ASAVEDLG_CLOSE, zv::ui::kEventCommit, nullptr, 0, 0);
  zv::ui::GetPanelAttribute(Dialog(), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
}

TEST_F(AutoSave, ChangePathTakesTheFolderAndTheBareNameAndACancelChangesNothing) {
  PressF10();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "site.7.da").string(), "AutoSave ...");
  ChangePathCallback(Dialog(), zv::res::ASAVEDLG_CHANGEPATH, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_PATHNAME), folder.path().string() + "/");
  EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_FILENAME), "site");
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "site");
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "AutoSave ...");
  ChangePathCallback(Dialog(), zv::res::ASAVEDLG_CHANGEPATH, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "site");
  PressSave();
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "site.da") == Encoded());
}

// The name the dialog shows is the name written: a typed name (with or without the running
// number's form) is saved under that name and becomes the running name the next opening counts on.
TEST_F(AutoSave, SaveWritesTheNameTheDialogShows) {
  for (const char* typed : {"MyField1", "Shot5", "Site_09"}) {
    SCOPED_TRACE(typed);
    zv::test::TempDir dir;
    OpenDialogFor(dir.path());
    const std::string proposed = Text(Dialog(), zv::res::ASAVEDLG_FILENAME);
    zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_FILENAME, std::string(typed));
    PressSave();
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{std::string(typed) + ".da"}) << "not " << proposed;
    EXPECT_TRUE(zv::test::ReadFileBytes(dir / (std::string(typed) + ".da")) == Encoded());
    EXPECT_EQ(Title(), zv::project::ProgramTitle + " - " + (dir / (std::string(typed) + ".da")).string());
    EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), typed);
    PressF10();
    EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_FILENAME), NextAutoSaveName(typed));
  }
}

// Records of an earlier run of the program stay: the proposal passes over running names whose
// file exists in the folder, and a typed name of an existing file asks first (No saves nothing).
// What this run wrote itself is replaced without a question.
TEST_F(AutoSave, AFileThisRunDidNotWriteIsNeverReplacedWithoutAQuestion) {
  const fs::path own = folder / "own.da";
  SaveOwnProject(own);  // the auto-save dialog opens on the project's folder
  zv::test::WriteFileBytes(folder / "Trace_2.da", "yesterday's record");
  zv::test::WriteFileBytes(folder / "Trace_3.da", "another record");
  PressF10();
  EXPECT_EQ(Text(Dialog(), zv::res::ASAVEDLG_FILENAME), "Trace_4");
  EXPECT_EQ(Text(Page(), zv::res::MEASPANEL_AUTOFILE), "Trace_4");
  PressSave();
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "Trace_4.da") == Encoded());
  zv::model::FModelParam->layerVs[0] = 321.0;
  PressSave();  // written by this run: replaced silently
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "Trace_4.da") == Encoded());

  const std::string earlier = (folder / "Trace_2.da").string();
  zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_FILENAME, std::string("Trace_2"));
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder.path());
  const std::string title = Title();
  popups.ExpectConfirm(0, earlier + " exists. Replace it?");
  PressSave();
  EXPECT_EQ(zv::test::FolderContents(folder.path()), before) << "No saves nothing";
  EXPECT_EQ(Title(), title);

  // Change Path picks an existing file: the same question; Yes replaces it, and from then on it
  // is this run's own.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, (folder / "Trace_3.da").string(), "AutoSave ...");
  ChangePathCallback(Dialog(), zv::res::ASAVEDLG_CHANGEPATH, zv::ui::kEventCommit, nullptr, 0, 0);
  popups.ExpectConfirm(1, (folder / "Trace_3.da").string() + " exists. Replace it?");
  PressSave();
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "Trace_3.da") == Encoded());
  PressSave();
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "Trace_2.da"), "yesterday's record");

  // Another program's file put in place of this run's record is no longer this run's own.
  zv::test::WriteFileBytes(folder / "Trace_4.da.new", "from another program");
  fs::rename(folder / "Trace_4.da.new", folder / "Trace_4.da");
  zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_FILENAME, std::string("Trace_4"));
  popups.ExpectConfirm(0, (folder / "Trace_4.da").string() + " exists. Replace it?");
  PressSave();
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "Trace_4.da"), "from another program");
}

// An auto-save onto the open project's own file, however the folder is spelled, is the
// program's own write: a following Save asks nothing about another program's change. A name
// whose file is a folder is refused without the question about replacing it.
TEST_F(AutoSave, AnAutoSaveOntoTheOpenProjectIsTheProgramsOwnWrite) {
  const fs::path own = folder / "demo.da";
  SaveOwnProject(own);
  for (const fs::path& spelled : {folder.path(), folder / "."}) {
    SCOPED_TRACE(spelled.string());
    OpenDialogFor(spelled);
    zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_FILENAME, std::string("demo"));
    zv::model::FModelParam->layerVs[0] += 10.0;
    popups.ExpectConfirm(1, AutoSavePathFor(spelled.string(), "demo") + " exists. Replace it?");
    PressSave();
    ASSERT_TRUE(zv::test::ReadFileBytes(own) == Encoded());
    zv::model::FModelParam->layerVs[0] += 10.0;
    EXPECT_EQ(SaveRawData(), 0) << "asked as if another program had written the file";
    EXPECT_TRUE(zv::test::ReadFileBytes(own) == Encoded());
  }

  const fs::path taken = folder / "Trace_9.da";
  fs::create_directory(taken);
  OpenDialogFor(folder.path());
  zv::ui::SetCtrlVal(Dialog(), zv::res::ASAVEDLG_FILENAME, std::string("Trace_9"));
  const std::string title = Title();
  popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + taken.string() +
                       ": a folder, not a file that can be replaced");
  EXPECT_EQ(AutoSaveMeasurements(), -1);
  EXPECT_TRUE(fs::is_directory(taken));
  EXPECT_EQ(Title(), title);
}

TEST_F(AutoSave, LeavesTheProjectsUnsavedChangesWhichOnlySaveClears) {
  const fs::path own = folder / "own.da";
  SaveOwnProject(own);
  EXPECT_FALSE(ProjectHasUnsavedChanges());
  zv::project::WavelengthFilter += 0.25;  // any change of what the project file keeps
  ASSERT_TRUE(ProjectHasUnsavedChanges());
  OpenDialogFor(folder.path());
  PressSave();
  EXPECT_TRUE(ProjectHasUnsavedChanges()) << "an auto-save writes another file";
  ASSERT_EQ(SaveRawData(), 0);
  EXPECT_FALSE(ProjectHasUnsavedChanges());
  zv::project::WavelengthFilter -= 0.25;  // back to what the file now differs from
  EXPECT_TRUE(ProjectHasUnsavedChanges());
}

TEST_F(AutoSave, TheFileIsTheProjectAndReopensWhileTheProjectKeepsItsOwnPathForSave) {
  const fs::path own = folder / "own.da";
  SaveOwnProject(own);
  const std::string ownFirst = zv::test::ReadFileBytes(own);
  OpenDialogFor(folder.path());
  PressSave();
  const fs::path autoFile = folder / "Trace_2.da";
  const std::string written = zv::test::ReadFileBytes(autoFile);
  EXPECT_TRUE(written == Encoded());
  EXPECT_EQ(zv::project::CurrentProjectPath, own.string());
  EXPECT_EQ(Title(), zv::project::ProgramTitle + " - " + autoFile.string());
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"Trace_2.da", "own.da"})) << "no backup copy";

  // A second auto-save under the same name overwrites silently (no popup is scripted).
  zv::model::FModelParam->layerVs[0] = 321.0;
  PressSave();
  const std::string second = zv::test::ReadFileBytes(autoFile);
  EXPECT_TRUE(second != written);
  EXPECT_TRUE(second == Encoded());

  // Save writes the project's own file, with the backup copy of the file before.
  ASSERT_EQ(SaveRawData(), 0);
  EXPECT_TRUE(zv::test::ReadFileBytes(own) == second);
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "own.da.bkup") == ownFirst);
  EXPECT_TRUE(zv::test::ReadFileBytes(autoFile) == second);

  // It reopens as a project (the theoretical record's reset aside, the same records).
  ASSERT_EQ(OpenFileProc(autoFile.string()), 0);
  EXPECT_EQ(zv::project::CurrentProjectPath, autoFile.string());
  EXPECT_EQ(zv::model::FModelParam->layerVs[0], 321.0);
}

TEST_F(AutoSave, AFullDiskKeepsTitlePathAndEarlierFileAndLeavesNoTemporaryFile) {
  const fs::path own = folder / "own.da";
  SaveOwnProject(own);
  OpenDialogFor(folder.path());
  PressSave();
  const fs::path autoFile = folder / "Trace_2.da";
  const std::string earlier = zv::test::ReadFileBytes(autoFile);
  const std::string title = Title();
  zv::model::FModelParam->layerVs[0] = 999.0;
  {
    zv::test::FileSizeLimit limit(1000);
    popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + autoFile.string());
    EXPECT_EQ(AutoSaveMeasurements(), -1);
  }
  EXPECT_TRUE(zv::test::ReadFileBytes(autoFile) == earlier);
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(zv::project::CurrentProjectPath, own.string());
  EXPECT_EQ(zv::model::FModelParam->layerVs[0], 999.0) << "the project in memory stays";
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"Trace_2.da", "own.da"}));
}

TEST_F(AutoSave, AFolderThatCannotBeWrittenFailsWithTheMessageOnStandardErrorWithoutAWindow) {
  // The refusal of a read-only folder is checked in a child process that gives up root's rights
  // (root may write anywhere); its popups go to standard error as in a run without a window.
  const fs::path locked = folder / "locked";
  fs::create_directory(locked);
  zv::test::WriteFileBytes(locked / "Trace_2.da", "earlier");
  ::chmod(locked.c_str(), 0555);
  OpenDialogFor(locked);
  const std::string title = Title();
  const zv::test::ChildOutcome child = zv::test::RunAsOrdinaryUser([&] {
    zv::ui::UnattendedPopups unattended;
    zv::ui::SetPopupHandler(&unattended);
    const bool ok =
        AutoSaveMeasurements() == -1 && Title() == title && zv::project::CurrentProjectPath.empty();
    return ok ? 0 : 1;
  });
  ::chmod(locked.c_str(), 0755);
  const std::string& err = child.errors;
  EXPECT_EQ(child.status, 0) << err;
  EXPECT_NE(err.find(kSaveFailedText), std::string::npos) << err;
  EXPECT_NE(err.find((locked / "Trace_2.da").string()), std::string::npos) << err;
  EXPECT_TRUE(zv::test::ReadFileBytes(locked / "Trace_2.da") == "earlier");
  EXPECT_EQ(Names(locked), std::vector<std::string>{"Trace_2.da"}) << "no temporary file";
}

}  // namespace
}  // namespace zv::fileio
