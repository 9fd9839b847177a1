// The window's popups about a file that cannot be written name the whole path, however deep the
// folder, and the reason: the report of File > Plot to PostScript File and the results file of
// the results panel's Save button, on the demo's project. No message or question of a command
// ends with a line end.

#include <map>
#include <string>
#include <vector>

#include "modeling/engine/result_files.h"
#include "project/resource/analresult.h"
#include "project/display_state.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/file_size_limit.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;

class FileMessages : public ProjectWindow {
 protected:
  // A path about 220 bytes long below a regular file, so that nothing can be written there.
  std::string UnwritablePath(const std::string& name) {
    const fs::path deep = folder / ("site-07-embankment-crest-" + std::string(150, 'd'));
    fs::create_directory(deep);
    zv::test::WriteFileBytes(deep / "blocker", "old");
    return (deep / "blocker" / name).string();
  }
};

TEST_F(FileMessages, AFileThatCannotBeWrittenIsNamedWholeInItsPopup) {
  OpenDemoCopy();
  struct Case {
    const char* name;
    std::string file;
    const char* dialog;
    int slot;     // the panel of the button, 0 for the menu item
    int control;  // the button or the menu item
  };
  const Case cases[] = {
      {"File > Plot to PostScript File > Report", "report.ps", "Print the report to PS file", 0,
       zv::res::MAINMENU_FILE_PRINTPS_ALLABOVE},
      {"the results panel's Save", "site_f.results", "File Save ", zv::project::kSlotANALRESULT,
       zv::res::ANALRESULT_SAVE_RESULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = UnwritablePath(c.file);
    ASSERT_GT(path.size(), 200u);
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, c.dialog);
    // The reason the writer knows follows: the name lies below a regular file.
    const std::string blocker = fs::path(path).parent_path().string();
    // The path is named once, the reason follows.
    popups.ExpectMessage("Error in opening file " + path + "\n" + blocker + " is a file, not a folder");
    if (c.slot == 0) {
      int bar = 0;
      ASSERT_EQ(zv::ui::GetPanelMenuBar(Main(), bar), zv::ui::kOk);
      ASSERT_EQ(zv::ui::PostUserMenu(bar, c.control), zv::ui::kOk);
    } else {
      zv::ui::DisplayPanel(PanelHandle(c.slot));
      ASSERT_EQ(zv::ui::PostUserClick(PanelHandle(c.slot), c.control), zv::ui::kOk);
    }
    Settle();
  }
}

// Answers every question Yes and cancels prompts and file dialogs, keeping the text of every
// message and question, in whatever order the command shows them.
class AnsweringYes : public zv::ui::PopupHandler {
 public:
  AnsweringYes() : previous_(zv::ui::SetPopupHandler(this)) {}
  ~AnsweringYes() override { zv::ui::SetPopupHandler(previous_); }
  AnsweringYes(const AnsweringYes&) = delete;
  AnsweringYes& operator=(const AnsweringYes&) = delete;

  int Message(const std::string&, const std::string& message) override {
    shown.push_back(message);
    return 0;
  }
  int Confirm(const std::string&, const std::string& message) override {
    shown.push_back(message);
    return 1;
  }
  int Prompt(const std::string&, const std::string& message, int, std::string&) override {
    shown.push_back(message);
    return zv::ui::kErrCancelled;
  }
  int FileSelect(const zv::ui::FileSelectRequest&, std::string&) override { return zv::ui::kNoFileSelected; }

  std::vector<std::string> shown;

 private:
  zv::ui::PopupHandler* previous_;
};

// A result name that is a link refuses the forward run of the menu and the batch's layering
// line; their messages, and the question before them, end where their text ends.
TEST_F(FileMessages, NoMessageOfARefusedCommandEndsWithALineEnd) {
  OpenDemoCopy();
  const fs::path link = folder / (zv::model::ResultBaseName(zv::project::ProjID) + ".pfl");
  zv::test::WriteFileBytes(folder / "elsewhere.txt", "keep");
  fs::create_symlink(folder / "elsewhere.txt", link);
  AnsweringYes answers;
  Menu(zv::res::MAINMENU_MODELING_RUN_FMODELING);
  const std::vector<std::string> lines = {"preInversion 2 0 1"};
  EXPECT_NE(zv::app::RunCommandLines(lines), 0);
  Settle();
  std::size_t refusals = 0;
  for (const std::string& text : answers.shown) {
    SCOPED_TRACE(text);
    if (text.find(link.string() + ": a symbolic link, not a file that can be replaced") != std::string::npos)
      ++refusals;
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
  }
  EXPECT_EQ(refusals, 2u) << "one refusal from each command";
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "elsewhere.txt"), "keep");
}

// A document that cannot be written as it closes (a full disk: here a file-size limit) is said
// in the window once, with its path and the reason, by each of the four commands; no file is
// left, not even a temporary one.
TEST_F(FileMessages, AReportThatCannotBeWrittenAsItClosesSaysSoOnceWithThePathAndTheReason) {
  OpenDemoCopy();
  const struct {
    int item;
    const char* dialog;
  } commands[] = {
      {zv::res::MAINMENU_FILE_PRINTPS_PHASE, "Print the phase spectra to PS file"},
      {zv::res::MAINMENU_FILE_PRINTPS_DISPCURV, "Print the dispersion curve to PS file"},
      {zv::res::MAINMENU_FILE_PRINTPS_SVELPRF, "Results of the inv. analysis to PS file"},
      {zv::res::MAINMENU_FILE_PRINTPS_ALLABOVE, "Print the report to PS file"},
  };
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder.path());
  for (const auto& c : commands) {
    SCOPED_TRACE(c.dialog);
    const std::string path = (folder / "full.ps").string();
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, c.dialog);
    popups.ExpectMessage("Error in writing file " + path + "\ncannot be written (File too large)");
    {
      const zv::test::FileSizeLimit full(4096);
      Menu(c.item);
    }
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(zv::test::FolderContents(folder.path()), before);
  }
}

// A report that cannot be created composes nothing: from a project with nothing to plot, a
// missing folder gives its one message, not the sections' messages after it.
TEST_F(FileMessages, AReportThatCannotBeCreatedComposesNothing) {
  const std::string path = (folder / "missing" / "r.ps").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, "Print the report to PS file");
  popups.ExpectMessage("Error in opening file " + path + "\nits folder does not exist");
  Menu(zv::res::MAINMENU_FILE_PRINTPS_ALLABOVE);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Export > Trace A writes its set of files all or none: a name of the set that cannot be written
// (here a folder at tr.TFa, the second file) gives its one message, and no file of the set is
// written, neither before it nor after it.
TEST_F(FileMessages, ATraceExportWritesItsSetAllOrNone) {
  OpenDemoCopy();
  ShowOnAnalysisPage(zv::res::SASW_DISPAID, "2-4m");
  Type(zv::project::kSlotSASW, zv::res::SASW_DISPATYPE, static_cast<int>(zv::project::kFreqRespPhase));
  fs::create_directory(folder / "tr.TFa");
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder.path());
  const std::string refused = (folder / "tr.TFa").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "tr.txt").string());
  popups.ExpectMessage("Error in saving the data into file " + refused +
                       ".\na folder, not a file that can be replaced");
  Menu(zv::res::MAINMENU_FILE_EXPORT_TRACEA);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_EQ(zv::test::FolderContents(folder.path()), before);

  // The same set where every name may be written: all four files.
  fs::remove(folder / "tr.TFa");
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "tr.txt").string());
  Menu(zv::res::MAINMENU_FILE_EXPORT_TRACEA);
  EXPECT_TRUE(popups.Pending().empty());
  for (const char* extension : {"TFp", "TFa", "hyx", "hyxSM"})
    EXPECT_TRUE(fs::is_regular_file(folder / ("tr." + std::string(extension)))) << extension;
}

}  // namespace
}  // namespace zv::gui::testing
