#include "app/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "fileio/project_commands.h"
#include "fileio/unsaved_changes.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/panels/inversion_batch.h"
#include "project/curve_colors.h"
#include "modeling/records/inv_record.h"
#include "platform/files/replace_file.h"
#include "platform/ui/runtime.h"
#include "tests/app/shell_fixture.h"
#include "tests/util/test_util.h"

namespace zv::app {
namespace {

namespace fs = std::filesystem;

TEST(BatchCommandTable, KeywordsMapToTheirNumbersExactlyAndOtherWordsToMinusOne) {
  struct Case {
    const char* keyword;
    int id;
  };
  for (const Case& c : {Case{"export", 1}, Case{"import", 2}, Case{"masking", 3}, Case{"calcVel", 4},
                        Case{"preInversion", 5}, Case{"inversion", 6}, Case{"report", 7}, Case{"Export", -1},
                        Case{"calcvel", -1}, Case{"exports", -1}, Case{"", -1}, Case{"*", -1}}) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(project::getCommandID(c.keyword), c.id);
    if (c.id > 0) {
      EXPECT_EQ(project::CommandKeyword(c.id), c.keyword);
    }
  }
  EXPECT_EQ(project::RegisterBatchCommand(
                8, [](const project::BatchCall&) { return project::CommandResult::Success(); }),
            -1);
  EXPECT_EQ(project::RegisterBatchCommand(project::kBatchReport, nullptr), -1);
}

TEST(BatchNumbers, ATokenIsANumberFromItsFirstCharacterToItsLast) {
  struct Case {
    const char* token;
    bool decimal;
    double value;
    bool integer;
  };
  for (const Case& c :
       {Case{"2.5", true, 2.5, false}, Case{"-12", true, -12.0, true}, Case{"+3", true, 3.0, true},
        Case{"1e3", true, 1000.0, false}, Case{"0.000001", true, 1e-6, false}, Case{"2,5", false, 0, false},
        Case{"2.5x", false, 0, false}, Case{" 1", false, 0, false}, Case{"", false, 0, false},
        Case{"abc", false, 0, false}, Case{"nan", false, 0, false}, Case{"inf", false, 0, false},
        Case{"++1", false, 0, false}, Case{"+-1", false, 0, false}, Case{"0x10", false, 0, false},
        Case{"3.0", true, 3.0, false}, Case{"99999999999", true, 99999999999.0, false}}) {
    SCOPED_TRACE(c.token);
    double d = -7.0;
    EXPECT_EQ(project::ParseDecimal(c.token, d), c.decimal);
    EXPECT_DOUBLE_EQ(d, c.decimal ? c.value : -7.0) << "a failed read leaves the value";
    int i = -7;
    EXPECT_EQ(project::ParseInteger(c.token, i), c.integer);
    if (c.integer) {
      EXPECT_EQ(i, static_cast<int>(c.value));
    }
  }
}

TEST(BatchArguments, EachReadNamesItsArgumentWhenMissingOrMalformed) {
  EXPECT_EQ(project::SplitCommandTokens(" import,,stem\tm1 ,\r\n"),
            (std::vector<std::string>{"import", "stem", "m1"}));
  EXPECT_TRUE(project::SplitCommandTokens(" \t,\r").empty());

  const std::vector<std::string> args{"m1", "2", "0.5", "x"};
  project::CommandArguments read(args);
  std::string id;
  int mode = 0;
  double t1 = 0.0;
  double t2 = 0.0;
  EXPECT_TRUE(read.Text("measurement ID", id));
  EXPECT_TRUE(read.Integer("IRF mode", mode));
  EXPECT_TRUE(read.Decimal("T1", t1));
  EXPECT_EQ(id, "m1");
  EXPECT_EQ(mode, 2);
  EXPECT_DOUBLE_EQ(t1, 0.5);
  EXPECT_FALSE(read.Decimal("T2", t2));
  EXPECT_EQ(read.Error(), "T2 is not a number: \"x\"");
  EXPECT_FALSE(read.Decimal("T3", t2));
  EXPECT_EQ(read.Error(), "missing T3");

  const std::vector<std::string> whole{"1.5"};
  project::CommandArguments integers(whole);
  EXPECT_FALSE(integers.Integer("channel A", mode));
  EXPECT_EQ(integers.Error(), "channel A is not a whole number: \"1.5\"");
}

// Relative names are taken in the working directory, and ".." where the system takes it: after a
// link, beside the link's destination; after a name that is no folder, nowhere (kept as written).
TEST(BatchPaths, RelativeNamesAreTakenInTheWorkingDirectoryAndDotDotAsTheSystemTakesIt) {
  zv::test::TempDir temp;
  const fs::path base = fs::canonical(temp.path());
  fs::create_directories(base / "real");
  fs::create_directories(base / "far" / "sub");
  fs::create_directory_symlink("far/sub", base / "link");
  const struct {
    std::string given, resolved;
  } cases[] = {
      {"/data/run.cmd", "/data/run.cmd"},
      {"./run.cmd", (fs::current_path() / "run.cmd").string()},
      {(base / "real/./../run.cmd").string(), (base / "run.cmd").string()},
      {(base / "link/../run.cmd").string(), (base / "far/run.cmd").string()},
      {(base / "link/../sub/../../run.cmd").string(), (base / "run.cmd").string()},
      {(base / "none/../run.cmd").string(), (base / "none/../run.cmd").string()},
  };
  for (const auto& c : cases) EXPECT_EQ(project::PathInWorkingDirectory(c.given), c.resolved) << c.given;
}

// A link that another user put in a shared folder (sticky, every user may write it) is not followed
// to take a ".." after it: the name stays as written, and the writer refuses it naming the link.
TEST(BatchPaths, DotDotAfterAnotherUsersLinkInASharedFolderIsNotTakenThroughIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  zv::test::TempDir temp;
  const fs::path base = fs::canonical(temp.path());
  fs::create_directories(base / "private" / "sub");
  fs::create_directory(base / "shared");
  fs::permissions(base / "shared", fs::perms(01777));
  fs::create_directory_symlink(base / "private" / "sub", base / "shared" / "link");
  ASSERT_EQ(::lchown((base / "shared" / "link").c_str(), 65534, 65534), 0);
  const std::string given = (base / "shared/link/../p.da").string();
  const std::string path = project::PathInWorkingDirectory(given);
  EXPECT_EQ(path, given);
  std::string target, message;
  EXPECT_EQ(zv::files::ReplaceTarget(path, target, message), -1);
  EXPECT_NE(message.find("the symbolic link " + (base / "shared/link").string() + " belongs to another user"),
            std::string::npos)
      << message;
}

// The started program with a test command registered as "import": it records its arguments,
// succeeds with "done <stem>" and fails, stops, shows popups or opens a file dialog when its
// stem asks for it.
class BatchRun : public StartedShell {
 protected:
  void SetUp() override {
    StartedShell::SetUp();
    ASSERT_EQ(project::RegisterBatchCommand(project::kBatchImport,
                                            [this](const project::BatchCall& call) { return Import(call); }),
              0);
  }
  void TearDown() override {
    project::UnregisterBatchCommand(project::kBatchImport);
    StartedShell::TearDown();
  }

  project::CommandResult Import(const project::BatchCall& call) {
    calls.push_back(call.args);
    lines.push_back(call.lineNumber);
    const std::string stem = call.args.empty() ? "" : call.args[0];
    if (stem == "fail") return project::CommandResult::Failure("the stem says so");
    if (stem == "stop") return project::CommandResult::Stop("stopped by the stem");
    if (stem == "popup") {
      zv::ui::MessagePopup(project::ProgramTitle, "Error in reading the file.\nsecond line");
      return project::CommandResult::Failure();
    }
    if (stem == "dialog") {
      std::string path;
      zv::ui::FileSelectPopup(project::ProjectDir, "*.hyx", "*.hyx", "Pick a file", zv::ui::FileButton::Load,
                              false, false, true, false, path);
    }
    return project::CommandResult::Success("done " + stem);
  }

  // Runs `text` as a command file; the stderr lines come back in `errors`.
  int Run(const std::string& text) {
    const fs::path file = temp / "run.cmd";
    zv::test::WriteFileBytes(file, text);
    testing::internal::CaptureStderr();
    const int status = ProcessCommands(0, file.string());
    errors = testing::internal::GetCapturedStderr();
    return status;
  }

  zv::test::TempDir temp;
  std::vector<std::vector<std::string>> calls;
  std::vector<int> lines;
  std::string errors;
};

TEST_F(BatchRun, CommentsSeparatorsAndLongLinesRunAsWrittenWithOneStderrLinePerCommand) {
  const std::string longStem(300, 's');
  const int status = Run("* a comment\r\n   *an indented comment\r\nimport,a,m1\t1.5\t3\r\nimport " +
                         longStem + " m2 0 1\nimport b m3\n");
  EXPECT_EQ(status, 0) << errors;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"a", "m1", "1.5", "3"}));
  EXPECT_EQ(calls[1][0], longStem) << "a line is read whole";
  EXPECT_EQ(calls[1].size(), 4u);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5}));
  // The stderr line shows an argument of any ordinary length whole.
  EXPECT_EQ(errors, "line 3: import a m1: done a\nline 4: import " + longStem + " m2: done " + longStem +
                        "\nline 5: import b m3: done b\nzelvora4p1: 3 commands run, 0 failed\n");
}

TEST_F(BatchRun, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
  EXPECT_EQ(Run("\xEF\xBB\xBFimport a m1\r\nimport b m2\r\n"), 0) << errors;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"a", "m1"}));
  EXPECT_EQ(
      errors,
      "line 1: import a m1: done a\nline 2: import b m2: done b\nzelvora4p1: 2 commands run, 0 failed\n");
}

TEST_F(BatchRun, LfCrlfAndALoneCrEachEndALine) {
  // As older editors write: every line end a lone CR; then the three kinds mixed, CRLF counting
  // once.
  EXPECT_EQ(Run("* comment\rimport a m1 1 2\rimport b m2\r"), 0) << errors;
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"a", "m1", "1", "2"}, {"b", "m2"}}));
  EXPECT_EQ(lines, (std::vector<int>{2, 3}));
  EXPECT_EQ(
      errors,
      "line 2: import a m1: done a\nline 3: import b m2: done b\nzelvora4p1: 2 commands run, 0 failed\n");
  calls.clear();
  lines.clear();
  EXPECT_EQ(Run("import a m1\rimport b m2\r\nimport c m3\nimport d m4\r\rimport e m5\n"), 0) << errors;
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4})) << "the empty line 5 ends the run";
  EXPECT_NE(errors.find("line 5: blank line: the run ends here, 1 command line after it not run\n"),
            std::string::npos)
      << errors;
}

TEST_F(BatchRun, ACommaInsideANumberFailsItsLineWhenItLeavesWordsUnread) {
  std::vector<std::vector<std::string>> others;
  for (const int command : {project::kBatchMasking, project::kBatchPreInversion})
    ASSERT_EQ(project::RegisterBatchCommand(command,
                                            [&others](const project::BatchCall& call) {
                                              others.push_back(call.args);
                                              return project::CommandResult::Success();
                                            }),
              0);
  const int status =
      Run("import a m1 2,5 5\n"                 // a decimal comma: receivers at 2 and 5, then "5"
          "preInversion 2 0 1 1,5\n"            // factor 1, then "5"
          "masking 2-4m 0 2500 2400 35,5 30\n"  // corner times 2500 2400 35 5, then "30"
          "import a m1 0 2,000.5 7\n"           // thousands separators
          "preInversion 1 0 2 0.5 2 1,5 3\n"    // two thicknesses 1 and 5, then "3"
          "import a m1 2,4\n"                   // commas separate the words: runs
          "import,b,m2,2,5\n"                   // commas alone: runs as before
          "import c m3 2, 5\n");                // a comma beside a blank separates
  project::UnregisterBatchCommand(project::kBatchMasking);
  project::UnregisterBatchCommand(project::kBatchPreInversion);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{
                       {"a", "m1", "2", "4"}, {"b", "m2", "2", "5"}, {"c", "m3", "2", "5"}}))
      << "the refused lines run nothing";
  EXPECT_TRUE(others.empty());
  const std::string decimal = "numbers must be written with a point\n";
  EXPECT_EQ(errors,
            "line 1: import a m1: failed: the file uses decimal commas (\"2,5\"): " + decimal +
                "line 2: preInversion: failed: the file uses decimal commas (\"1,5\"): " + decimal +
                "line 3: masking 2-4m: failed: the file uses decimal commas (\"35,5\"): " + decimal +
                "line 4: import a m1: failed: the file uses thousands separators (\"2,000.5\"): numbers must "
                "be written without them\n"
                "line 5: preInversion: failed: the file uses decimal commas (\"1,5\"): " +
                decimal +
                "line 6: import a m1: done a\nline 7: import b m2: done b\nline 8: import c m3: done c\n"
                "zelvora4p1: 8 commands run, 5 failed\n");
}

TEST_F(BatchRun, AnExportLineRefusedForACommaInANumberStopsTheRun) {
  // A decimal comma in the display index or in a channel: the words run over by one, the line
  // fails and, as every refused export, ends the run before the next line.
  for (const char* line : {"export o.txt 2-4m 0,5 2 3", "export o.txt 2-4m 1,5 2 3"}) {
    SCOPED_TRACE(line);
    calls.clear();
    EXPECT_EQ(Run(std::string(line) + "\nimport a m1\n"), -1) << errors;
    EXPECT_TRUE(calls.empty()) << "the line after it ran";
    const std::string field = std::string(line).substr(18, 3);
    EXPECT_EQ(errors, "line 1: export o.txt 2-4m: failed: the file uses decimal commas (\"" + field +
                          "\"): numbers must be written with a point\n"
                          "line 1: the run stops here, 1 command line after it not run\n");
  }
}

TEST_F(BatchRun, AMessageQuotesAHugeWordByItsStartAndEndAndDoublesABackslash) {
  // A command file of NUL bytes is one unknown word; a huge argument is named, not repeated.
  const std::string nul(1'000'000, '\0');
  EXPECT_EQ(Run(nul + "\n"), 1);
  // Each NUL is shown escaped: 74 of them fill each of the quote's two parts.
  std::string escaped;
  for (int i = 0; i < 74; ++i) escaped += "\\0";
  EXPECT_EQ(errors,
            "line 1: " + escaped + "..." + escaped +
                ": unknown command, line skipped\nzelvora4p1: 0 commands run, 0 failed, 1 unknown command\n");
  const std::string word = std::string(50'000, 'w') + std::string(50'000, 'v');
  EXPECT_EQ(Run("export out.txt m1 " + word + " 2 0\n"), -1);
  const std::string line = errors.substr(0, errors.find('\n'));
  EXPECT_EQ(line, "line 1: export out.txt m1: failed: channel A is not a whole number: \"" +
                      std::string(148, 'w') + "..." + std::string(148, 'v') + "\"");
  EXPECT_LT(line.size(), 400u) << line;
  // A backslash is doubled and a double quote inside the quote escaped: the word a\x1b" reads
  // neither as an ESC nor as a quote that ends early.
  EXPECT_EQ(Run("export out.txt m1 a\\x1b\" 2 0\n"), -1);
  EXPECT_EQ(errors.substr(0, errors.find('\n')),
            R"(line 1: export out.txt m1: failed: channel A is not a whole number: "a\\x1b\"")");
}

TEST_F(BatchRun, WordsACommandDoesNotReadAreSaidAtTheEndOfItsLineAndChangeNothingElse) {
  // Test commands in place of calcVel and preInversion: they read nothing and succeed.
  std::vector<std::vector<std::string>> others;
  for (const int command : {project::kBatchCalcVel, project::kBatchPreInversion})
    ASSERT_EQ(project::RegisterBatchCommand(command,
                                            [&others](const project::BatchCall& call) {
                                              others.push_back(call.args);
                                              return project::CommandResult::Success();
                                            }),
              0);
  const std::string many(200, 'w');
  const int status =
      Run("import a m1 1 2\nimport a m1 1 2 5\nimport fail m1 1 2 x y\ncalcVel 99\npreInversion 2 0 1\n"
          "preInversion 2 0 1 0.5 9\npreInversion 1 0 2 0.5 2 1 5 6 7\npreInversion 1 0 x 0.5 2 1 5 6\n"
          "import b m2 1 2 " +
          many + " " + many + "\n");
  project::UnregisterBatchCommand(project::kBatchCalcVel);
  project::UnregisterBatchCommand(project::kBatchPreInversion);
  EXPECT_EQ(status, 1) << "only the failing line fails";
  EXPECT_EQ(calls[1], (std::vector<std::string>{"a", "m1", "1", "2", "5"})) << "the line runs as written";
  ASSERT_EQ(others.size(), 5u);
  EXPECT_EQ(others[3].size(), 9u);
  EXPECT_EQ(errors,
            "line 1: import a m1: done a\n"
            "line 2: import a m1: done a; ignored: \"5\"\n"
            "line 3: import fail m1: failed: the stem says so; ignored: \"x y\"\n"
            "line 4: calcVel: done; ignored: \"99\"\n"
            "line 5: preInversion: done\n"
            "line 6: preInversion: done; ignored: \"9\"\n"
            "line 7: preInversion: done; ignored: \"6 7\"\n"
            "line 8: preInversion: done\n"  // the words it reads depend on a malformed mode
            "line 9: import b m2: done b; ignored: \"" +
                many + " " + many +
                "\"\n"
                "zelvora4p1: 9 commands run, 1 failed\n");
}

TEST_F(BatchRun, ABlankLineEndsTheRunAndSaysHowManyCommandLinesWereNotRun) {
  EXPECT_EQ(Run("import a m1\nimport b m2\n \t\nimport c m3\n* comment\nimport d m4\n"), 0) << errors;
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_NE(errors.find("line 3: blank line: the run ends here, 2 command lines after it not run\n"),
            std::string::npos)
      << errors;
}

TEST_F(BatchRun, UnknownKeywordsAndFailedCommandsAreReportedAndTheRunGoesOn) {
  project::UnregisterBatchCommand(project::kBatchReport);  // a keyword whose command this build lacks
  EXPECT_EQ(Run("Export out.txt m1 1 2 0\nimport fail m1\nreport r.ps\nimport popup m2\nimport c m3\n"), 1);
  ASSERT_EQ(calls.size(), 3u) << "the later lines still run";
  EXPECT_EQ(errors,
            "line 1: Export: unknown command, line skipped\n"
            "line 2: import fail m1: failed: the stem says so\n"
            "line 3: report: not available in this build.\n"
            "line 4: import popup m2: failed: Error in reading the file. second line\n"
            "line 5: import c m3: done c\n"
            "zelvora4p1: 4 commands run, 3 failed, 1 unknown command\n")
      << "a failure without a reason takes the popup's whole text";
  // The popup is said once, by the line.
  EXPECT_TRUE(popups.Shown().empty());
}

TEST_F(BatchRun, ACancelledFileDialogFailsItsCommand) {
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "Pick a file");
  EXPECT_EQ(Run("import dialog m1\n"), 1);
  EXPECT_NE(errors.find("line 1: import dialog m1: failed: a file dialog was cancelled: Pick a file"),
            std::string::npos)
      << errors;

  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, (temp / "x.hyx").string(), "Pick a file");
  EXPECT_EQ(Run("import dialog m1\n"), 0) << "a dialog answered with a file is no failure";
}

TEST_F(BatchRun, AStoppingCommandEndsTheRunWithMinusOne) {
  EXPECT_EQ(Run("import stop m1\nimport b m2\n\nimport c m3\n"), -1);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_NE(errors.find("line 1: import stop m1: failed: stopped by the stem\n"
                        "line 1: the run stops here, 2 command lines after it not run\n"),
            std::string::npos)
      << errors;
}

// A test command in place of calcVel changes the project, a page and a file, then ends as its
// word says: a failure leaves everything as it was before it, a success or a failure that keeps
// what it did leaves its changes and its file.
TEST_F(BatchRun, AFailedCommandLeavesTheProjectThePagesAndItsFilesAsTheyWereBeforeIt) {
  const fs::path out = temp / "out.txt";
  const int hmsetup = project::PanelHandle(project::kSlotHMSETUP);
  ASSERT_EQ(project::RegisterBatchCommand(
                project::kBatchCalcVel,
                [&out, hmsetup](const project::BatchCall& call) {
                  const std::string word = call.args.at(0);
                  project::InsertNewIDInfo(project::ProjID, "added " + word, 0);
                  zv::model::LastInvIteration = 7;
                  zv::model::INV->nLayers = 99;
                  zv::project::CurveColorCounter = 11;
                  zv::model::SetPreInversionFactor(0.9);
                  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, word);
                  std::string message;
                  EXPECT_EQ(zv::files::ReplaceFile(out.string(), word, false, message), 0);
                  if (word == "fail") return project::CommandResult::Failure("refused");
                  if (word == "worse") return project::CommandResult::FailureKept("worse, kept");
                  return project::CommandResult::Success("done");
                }),
            0);
  zv::test::WriteFileBytes(out, "before");
  const int layers = zv::model::INV->nLayers;
  const int lastRow = zv::model::LastInvIteration;
  const int colour = zv::project::CurveColorCounter;
  const double factor = zv::model::PreInversionFactor();
  std::string typed;
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, typed);

  EXPECT_EQ(Run("calcVel fail\n"), 1);
  EXPECT_EQ(project::GetKeyFromID(project::ProjID, "added fail"), -1);
  EXPECT_EQ(zv::model::LastInvIteration, lastRow);
  EXPECT_EQ(zv::model::INV->nLayers, layers);
  EXPECT_EQ(zv::project::CurveColorCounter, colour) << "the colour the next pair's curve gets";
  EXPECT_EQ(zv::model::PreInversionFactor(), factor);
  std::string shown;
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, shown);
  EXPECT_EQ(shown, typed);
  EXPECT_EQ(zv::test::ReadFileBytes(out), "before");

  EXPECT_EQ(Run("calcVel worse\ncalcVel ok\n"), 1);
  EXPECT_NE(errors.find("line 1: calcVel: failed: worse, kept; ignored: \"worse\"\n"), std::string::npos)
      << errors;
  EXPECT_GE(project::GetKeyFromID(project::ProjID, "added worse"), 0);
  EXPECT_GE(project::GetKeyFromID(project::ProjID, "added ok"), 0);
  EXPECT_EQ(zv::model::INV->nLayers, 99);
  EXPECT_EQ(zv::test::ReadFileBytes(out), "ok");
  project::UnregisterBatchCommand(project::kBatchCalcVel);
}

// Another program's change of the project file in place: the same size, its time set back, so
// that only its bytes tell it.
void ChangeInPlaceAsAnotherProgram(const fs::path& project) {
  const auto time = fs::last_write_time(project);
  std::string bytes = zv::test::ReadFileBytes(project);
  bytes.replace(bytes.find("m2 imported"), 11, "m2 tampered");
  std::ofstream(project, std::ios::in | std::ios::out | std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  fs::last_write_time(project, time);
}

// A project opened from a file is what the file holds: a line that fails reads its records back
// from the file instead of a copy taken before it, in a run without a window (which watches no
// unsaved changes) as in one with, and leaves the project, the pages, the file and the question
// about unsaved changes as they were, also after a save the line made. A project changed since
// its file was read is put back from a copy. A file another program changed during the line
// cannot serve, also where it kept its size and got its time back (the bytes are not those read):
// the run stops there, with nothing of the other program's file taken into the project and
// nothing more written.
TEST_F(BatchRun, AFailedLineOnAProjectItsFileHoldsIsPutBackFromTheFile) {
  const fs::path project = temp / "site.da";
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), project);
  const std::string file = zv::test::ReadFileBytes(project);
  const int hmsetup = project::PanelHandle(project::kSlotHMSETUP);
  ASSERT_EQ(project::RegisterBatchCommand(project::kBatchCalcVel,
                                          [&project, hmsetup](const project::BatchCall& call) {
                                            const std::string word = call.args.at(0);
                                            project::InsertNewIDInfo(project::ProjID, "added " + word, 0);
                                            zv::model::LastInvIteration = 7;
                                            zv::model::INV->nLayers = 99;
                                            zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, word);
                                            if (word == "save" && zv::fileio::SaveRawData() != 0)
                                              return project::CommandResult::Failure("not saved");
                                            if (word == "replace") zv::test::WriteFileBytes(project, "other");
                                            if (word == "tamper") ChangeInPlaceAsAnotherProgram(project);
                                            if (word == "ok") return project::CommandResult::Success("done");
                                            return project::CommandResult::Failure("refused");
                                          }),
            0);
  auto encoded = [] { return zv::fileio::EncodeProjectInUse(); };
  auto typed = [hmsetup] {
    std::string text;
    zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, text);
    return text;
  };
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "unsaved changes watched" : "not watched");
    zv::fileio::WatchUnsavedChanges(watched);
    ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
    ASSERT_TRUE(zv::fileio::ProjectAsFiled().has_value());
    const fileio::ByteBuffer before = encoded();
    const std::string shown = typed();
    const int lastRow = zv::model::LastInvIteration;
    EXPECT_EQ(Run("calcVel fail\ncalcVel save\n"), 1) << errors;
    EXPECT_TRUE(encoded() == before);
    EXPECT_EQ(zv::model::LastInvIteration, lastRow);
    EXPECT_EQ(typed(), shown);
    EXPECT_EQ(zv::test::ReadFileBytes(project), file);
    EXPECT_FALSE(fs::exists(temp / "site.da.bkup"));
    EXPECT_FALSE(zv::fileio::ProjectHasUnsavedChanges()) << "after a failed line that saved";
    EXPECT_TRUE(zv::fileio::ProjectAsFiled().has_value());
  }

  // Changed since the open: the copy serves, and the change is still unsaved.
  zv::project::WavelengthFilter += 0.25;
  EXPECT_FALSE(zv::fileio::ProjectAsFiled().has_value());
  const fileio::ByteBuffer changed = encoded();
  EXPECT_EQ(Run("calcVel fail\n"), 1);
  EXPECT_TRUE(encoded() == changed);
  EXPECT_TRUE(zv::fileio::ProjectHasUnsavedChanges()) << "a change made before a failed line";

  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "unsaved changes watched" : "not watched");
    zv::fileio::WatchUnsavedChanges(watched);
    zv::test::WriteFileBytes(project, file);
    ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
    ASSERT_GE(project::GetKeyFromID(project::ProjID, "m2 imported"), 0);
    const zv::files::FileStamp stamp = zv::files::StampOf(project.string());
    EXPECT_EQ(Run("calcVel tamper\ncalcVel ok\n"), -1);
    ASSERT_EQ(zv::files::StampOf(project.string()), stamp) << "the change passes the stamp";
    EXPECT_NE(
        errors.find("line 1: calcVel: failed: refused; the project could not be put back as it was "
                    "before the line: " +
                    project.string() + ": changed by another program since this run read or saved it\n" +
                    "line 1: the run stops here, 1 command line after it not run\n"),
        std::string::npos)
        << errors;
    EXPECT_EQ(project::GetKeyFromID(project::ProjID, "added ok"), -1) << "no line runs after it";
    EXPECT_EQ(project::GetKeyFromID(project::ProjID, "m2 tampered"), -1) << "the other program's project";
    EXPECT_NE(zv::test::ReadFileBytes(project), file);
    EXPECT_EQ(zv::test::ReadFileBytes(project).size(), file.size());
  }

  zv::test::WriteFileBytes(project, file);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  EXPECT_EQ(Run("calcVel replace\ncalcVel ok\n"), -1);
  EXPECT_NE(
      errors.find("line 1: calcVel: failed: refused; the project could not be put back as it was before "
                  "the line: " +
                  project.string() + ": changed by another program since this run read or saved it\n" +
                  "line 1: the run stops here, 1 command line after it not run\n"),
      std::string::npos)
      << errors;
  EXPECT_EQ(project::GetKeyFromID(project::ProjID, "added ok"), -1) << "no line runs after it";
  zv::fileio::WatchUnsavedChanges(true);
  project::UnregisterBatchCommand(project::kBatchCalcVel);
}

// A command of the window that runs short of memory in its own work leaves the project in memory
// and the pages as they were before it and says so, whether the project is what its file holds or
// changed since, and whatever another program did to the file meanwhile (the window's image keeps
// the records themselves); a step before a control's commit keeps no image and says so too.
// Nothing reaches the C++ runtime; a command that succeeds keeps what it did.
TEST_F(BatchRun, AWindowCommandShortOfMemoryLeavesTheProjectAsItWasAndSaysSo) {
  const fs::path project = temp / "site.da";
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), project);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  const int hmsetup = project::PanelHandle(project::kSlotHMSETUP);
  auto typed = [hmsetup] {
    std::string text;
    zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, text);
    return text;
  };
  const std::string file = zv::test::ReadFileBytes(project);
  for (const bool otherProgram : {false, true}) {
    for (const bool changed : {false, true}) {
      SCOPED_TRACE(std::string(changed ? "changed since the open" : "as its file holds it") +
                   (otherProgram ? ", the file changed by another program" : ""));
      zv::test::WriteFileBytes(project, file);
      ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
      if (changed) zv::project::WavelengthFilter += 0.25;
      const fileio::ByteBuffer before = zv::fileio::EncodeProjectInUse();
      const std::string shown = typed();
      popups.ExpectMessage("Not enough memory to carry out the command: the project is as it was before it.");
      RunWindowCommand(
          [hmsetup, &project, otherProgram] {
            project::InsertNewIDInfo(project::ProjID, "added", 0);
            zv::model::LastInvIteration = 7;
            zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, "typed");
            if (otherProgram) ChangeInPlaceAsAnotherProgram(project);
            throw std::bad_alloc();
          },
          true);
      EXPECT_TRUE(zv::fileio::EncodeProjectInUse() == before);
      EXPECT_EQ(project::GetKeyFromID(project::ProjID, "added"), -1);
      EXPECT_NE(project::GetKeyFromID(project::ProjID, "m2 imported"), -1);
      EXPECT_EQ(project::GetKeyFromID(project::ProjID, "m2 tampered"), -1) << "the other program's project";
      EXPECT_EQ(typed(), shown);
      EXPECT_EQ(zv::fileio::ProjectHasUnsavedChanges(), changed);
    }
  }
  popups.ExpectMessage("Not enough memory to carry out the step.");
  RunWindowCommand([] { throw std::bad_alloc(); }, false);
  RunWindowCommand([] { project::InsertNewIDInfo(project::ProjID, "kept", 0); }, true);
  EXPECT_NE(project::GetKeyFromID(project::ProjID, "kept"), -1);
}

// However many saves of one window command run short of memory, the command says so once, in one
// message, together with its own word when it then runs short itself; other messages come as
// they are shown.
TEST_F(BatchRun, AWindowCommandSaysItsWantOfMemoryInOneMessage) {
  const fs::path project = temp / "site.da";
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), project);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  const std::string saveFailed =
      "The project could not be saved.\n\"" + project.string() + "\": not enough memory to write the project";
  const auto messagesShown = [this] {
    std::size_t n = 0;
    for (const zv::ui::PopupRecord& shown : popups.Shown()) n += shown.kind == zv::ui::PopupKind::Message;
    return n;
  };
  struct Case {
    const char* name;
    bool shortOfMemoryAtEnd;
  } cases[] = {{"two saves fail, the command ends", false}, {"two saves fail, then the command", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = messagesShown();
    popups.ExpectMessage("Pair 1 done.");
    popups.ExpectMessage(c.shortOfMemoryAtEnd
                             ? saveFailed +
                                   "\n\nNot enough memory to carry out the command: the project is as it was"
                             : saveFailed);
    RunWindowCommand(
        [&] {
          zv::ui::MessagePopup(project::ProgramTitle, saveFailed);
          zv::ui::MessagePopup(project::ProgramTitle, "Pair 1 done.");
          zv::ui::MessagePopup(project::ProgramTitle, saveFailed);
          if (c.shortOfMemoryAtEnd) throw std::bad_alloc();
        },
        true);
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(messagesShown() - before, 2u);
    EXPECT_FALSE(zv::fileio::ProjectHasUnsavedChanges());
  }
}

TEST_F(BatchRun, AMissingCommandFileIsReportedWithItsPath) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProcessCommands(0, (temp / "none.cmd").string()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be opened: " + (temp / "none.cmd").string()),
            std::string::npos);
  EXPECT_TRUE(calls.empty());
}

// The export's arguments are checked against the project before the export runs: rejected
// arguments stop the run, whichever the check refuses.
TEST_F(BatchRun, ExportArgumentsAreCheckedAgainstTheProject) {
  const fs::path project = temp / "site.da";
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), project);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  std::string first;
  ASSERT_EQ(
      zv::ui::GetLabelFromIndex(project::PanelHandle(project::kSlotSASW), zv::res::SASW_DISPAID, 0, first),
      zv::ui::kOk);

  struct Case {
    std::vector<std::string> args;
    project::CommandStatus status;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{}, project::CommandStatus::StopRun, "missing output file"},
      {{"out.txt"}, project::CommandStatus::StopRun, "missing measurement ID"},
      {{"", first, "1", "2", "0"}, project::CommandStatus::StopRun, "the output file name is empty"},
      {{"out.txt", "", "1", "2", "0"}, project::CommandStatus::StopRun, "the measurement ID is empty"},
      {{"out.txt", first, "1"}, project::CommandStatus::StopRun, "missing channel B"},
      {{"out.txt", first, "1", "b"},
       project::CommandStatus::StopRun,
       "channel B is not a whole number: \"b\""},
      {{"out.txt", first, "0", "2", "0"}, project::CommandStatus::StopRun, "channels are numbered from 1"},
      {{"out.txt", first, "1", "2"}, project::CommandStatus::StopRun, "missing display index"},
      {{"out.txt", first, "1", "2", "-1"}, project::CommandStatus::StopRun, "display index -1 is negative"},
      {{"out.txt", first, "1", "2", "1.5"},
       project::CommandStatus::StopRun,
       "display index is not a whole number"},
      {{"out.txt", first, "1", "2", "11"}, project::CommandStatus::StopRun, "display index 11 is above 10"},
      {{"out.txt", "nosuch", "1", "2", "0"},
       project::CommandStatus::StopRun,
       "measurement \"nosuch\" is not in the list"},
      {{"out.txt", first, "3", "1", "0"},
       project::CommandStatus::StopRun,
       "channel 3 is above the 2 channels"},
      {{"out.txt", first, "1", "2", "10"}, project::CommandStatus::Succeeded, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    project::ExportRequest request;
    const project::CommandResult result = project::CheckExportArguments(c.args, request);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.text.find(c.text), std::string::npos) << result.text;
  }
  project::ExportRequest request;
  ASSERT_EQ(project::CheckExportArguments({"out.txt", first, "2", "1", "10"}, request).status,
            project::CommandStatus::Succeeded);
  EXPECT_EQ(request.output, (fs::current_path() / "out.txt").string());
  EXPECT_EQ(request.measurementId, first);
  EXPECT_EQ(request.channelA, 2);
  EXPECT_EQ(request.channelB, 1);
  EXPECT_EQ(request.displayIndex, 10);
  EXPECT_EQ(request.measurementPosition, 0);

  // Checked arguments go to the registered export; without one the export is not available.
  project::UnregisterBatchCommand(project::kBatchExport);
  EXPECT_EQ(Run("export out.txt " + first + " 1 2 0\nexport out.txt nosuch 1 2 0\nimport a m1\n"), -1);
  EXPECT_EQ(errors,
            "line 1: export: not available in this build.\n"
            "line 2: export out.txt nosuch: failed: measurement \"nosuch\" is not in the list\n"
            "line 2: the run stops here, 1 command line after it not run\n");
  EXPECT_TRUE(calls.empty());

  std::vector<std::string> exported;
  ASSERT_EQ(project::RegisterBatchCommand(project::kBatchExport,
                                          [&exported](const project::BatchCall& call) {
                                            exported = call.args;
                                            return project::CommandResult::Success("written");
                                          }),
            0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProcessCommands(1, "out.txt " + first + " 1 2 3"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "export out.txt " + first + ": written\n");
  EXPECT_EQ(exported, (std::vector<std::string>{"out.txt", first, "1", "2", "3"}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProcessCommands(1, "out.txt " + first + " 1 2 11"), -1);
  testing::internal::GetCapturedStderr();
  project::UnregisterBatchCommand(project::kBatchExport);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProcessCommands(1, "out.txt " + first + " 1 2 3"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "export: not available in this build.\n");
}

}  // namespace
}  // namespace zv::app
