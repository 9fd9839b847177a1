// Every file reader of the program, given the project's own fixture files of the other kinds
// through the command that reads it: each file is refused with a message and the project stays
// byte-identical.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fileio/companion_files.h"
#include "fileio/fmodel_files.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "project/resource/fmodeling.h"
#include "project/resource/mainmenu.h"
#include "tests/fileio/import_dialog_fixture.h"

namespace zv::fileio {
namespace {

namespace fs = std::filesystem;

// Answers every popup without waiting: file dialogs give the queued paths, questions Yes (so that
// a read goes on to the content it refuses), Yes/No/Cancel No, prompts Cancel; messages are kept.
class ForeignAnswers : public zv::ui::PopupHandler {
 public:
  int Message(const std::string&, const std::string& message) override {
    messages.push_back(message);
    return 0;
  }
  int Confirm(const std::string&, const std::string&) override { return 1; }
  int YesNoCancel(const std::string&, const std::string&) override { return 0; }
  int Prompt(const std::string&, const std::string&, int, std::string&) override { return -1; }
  int FileSelect(const zv::ui::FileSelectRequest&, std::string& path) override {
    if (paths.empty()) return zv::ui::kNoFileSelected;
    path = paths.front();
    paths.pop_front();
    return zv::ui::kExistingFileSelected;
  }

  std::deque<std::string> paths;
  std::vector<std::string> messages;
};

// The fixture files, by kind.
struct ForeignFixture {
  const char* kind;
  fs::path path;
};

std::vector<ForeignFixture> ForeignFixtures() {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  using zv::test::DataPath;
  return {
      {"tim", DataPath("fileio/import/logger.tim")},
      {"hyx", DataPath("fileio/import/spreadsheet.hyx")},
      {"hyx", examples / "pair1.hyx"},
      {"gyx", DataPath("fileio/import/analyzer.gyx")},
      {"unv-frf", DataPath("fileio/import/frf_h21.unv")},
      {"unv-cross", DataPath("fileio/import/cross_g10.unv")},
      {"sms", DataPath("fuzz/companion_sms/fixture.sms")},
      {"srd", DataPath("fuzz/companion_srd/fixture.srd")},
      {"ia", DataPath("fuzz/companion_ia/fixture.ia")},
      {"exd", DataPath("fileio/exd/site.exd")},
      {"gcd", DataPath("rep/two_pair.gcd")},
      {"icd", DataPath("rep/two_pair.icd")},
      {"red", DataPath("rep/two_pair.red")},
      {"fmd", DataPath("fmodel/three_layers.fmd")},
      {"da", DataPath("fileio/fixture_2ch_8lines.da")},
      {"da", examples / "demo_start.da"},
  };
}

// Pairs whose files cannot be told apart by their content, left out: time histories, transfer
// functions and cross power spectra are all columns of numbers (a time history may carry a
// column more), and the dataset-58 transfer-function import takes cross spectra too (they give
// transfer functions against a recorded source).
const std::set<std::pair<std::string, std::string>> kAlikeKinds = {
    {"tim", "hyx"}, {"tim", "gyx"}, {"hyx", "gyx"}, {"gyx", "hyx"}, {"unv-frf", "unv-cross"},
};

class ForeignFiles : public test::ImportDialogTest {
 protected:
  // Copies the file as <folder>/<name>; returns the path.
  std::string Put(const fs::path& from, const std::string& name) const {
    const fs::path to = folder / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
  }

  // The import dialog's OK with the file in every row the type reads (two receivers, no source).
  void Dialog(int type, const std::string& file) {
    Open(type, 2, 0, "foreign");
    for (int row = 0; row < (type == 1 || type == 3 ? 1 : 2); ++row) Name(row, file);
    EvenLocations(2);
    PressOk();
  }

  // Reads `file` with the reader `kind` through the command that reads it.
  void ReadWith(const std::string& kind, const fs::path& file) {
    const int bar = zv::res::MAINMENU;
    if (kind == "tim" || kind == "hyx" || kind == "gyx" || kind == "unv-frf" || kind == "unv-cross") {
      const int type = kind == "tim" ? 0 : kind == "hyx" ? 1 : kind == "gyx" ? 2 : kind == "unv-frf" ? 3 : 4;
      Dialog(type, Put(file, "foreign.txt"));
    } else if (kind == "sms" || kind == "srd") {
      // Import > Measurements reads the set-up file beside the chosen raw-data file.
      const bool setUp = kind == "sms";
      Put(setUp ? file : zv::test::DataPath("fuzz/companion_sms/fixture.sms"), "foreign.sms");
      answers.paths.push_back(
          Put(setUp ? zv::test::DataPath("fuzz/companion_srd/fixture.srd") : file, "foreign.srd"));
      zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_PREVRAWDATA);
    } else if (kind == "ia") {
      answers.paths.push_back(Put(file, "foreign.ia"));
      zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_ANALYSIS);
    } else if (kind == "exd") {
      answers.paths.push_back(Put(file, "foreign.exd"));
      zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_EXDFILE);
    } else if (kind == "fmd") {
      answers.paths.push_back(Put(file, "foreign.fmd"));
      zv::ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotFMODELING),
                               zv::res::FMODELING_SAVE_2, zv::ui::kEventCommit);
    } else if (kind == "red") {
      // No control reads a .red file; the reader is called with the name it derives the path from.
      Put(file, "foreign.red");
      RetrieveDispCurvInfoFromFile((folder / "foreign.da").string());
    } else {
      answers.paths.push_back(Put(file, "foreign.da"));
      zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_OPEN);
    }
  }

  ForeignAnswers answers;
};

TEST_F(ForeignFiles, EveryReaderRefusesTheProjectsFixturesOfTheOtherKindsAndChangesNothing) {
  ASSERT_EQ(OpenFileProc(Put(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), "project.da")), 0);
  const std::string projectPath = zv::project::CurrentProjectPath;
  zv::ui::PopupHandler* scripted = zv::ui::SetPopupHandler(&answers);
  const std::vector<std::string> readers = {"tim", "hyx", "gyx", "unv-frf", "unv-cross", "sms",
                                            "srd", "ia",  "exd", "fmd",     "red",       "da"};
  for (const std::string& reader : readers) {
    for (const ForeignFixture& f : ForeignFixtures()) {
      if (f.kind == reader || kAlikeKinds.contains({reader, f.kind})) continue;
      SCOPED_TRACE("the " + reader + " reader given " + f.path.filename().string());
      const ByteBuffer before = EncodeCurrentProject();
      answers.messages.clear();
      ReadWith(reader, f.path);
      EXPECT_FALSE(answers.messages.empty()) << "accepted without a word";
      if (!answers.messages.empty()) {
        EXPECT_EQ(answers.messages.back().rfind("Error", 0), 0u) << answers.messages.back();
      }
      EXPECT_TRUE(EncodeCurrentProject() == before) << "the project changed";
      EXPECT_EQ(zv::project::CurrentProjectPath, projectPath);
    }
  }
  zv::ui::SetPopupHandler(scripted);
}

// The checks that refuse another kind of file take what the program writes: each project fixture
// opens, and its analysis saved as an analysis file reads back to the same project.
TEST_F(ForeignFiles, TheAnalysisOfEachProjectFixtureSavedAsAnAnalysisFileIsTakenBack) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  for (const fs::path& project :
       {zv::test::DataPath("fileio/fixture_2ch_8lines.da"), examples / "demo_start.da"}) {
    SCOPED_TRACE(project.filename().string());
    ASSERT_EQ(OpenFileProc(Put(project, "project.da")), 0);
    ForgetCompanionKeys();
    const ByteBuffer before = EncodeCurrentProject();
    const std::string ia = (folder / "project.ia").string();
    ASSERT_EQ(SaveAnalysis(ia), 0);
    EXPECT_EQ(LoadAnalysis(ia), 0);
    EXPECT_TRUE(EncodeCurrentProject() == before);
  }
}

}  // namespace
}  // namespace zv::fileio
