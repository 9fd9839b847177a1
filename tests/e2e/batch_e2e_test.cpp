// zelvora4p1 run unattended on command files and the other command-line forms. Every case runs
// the real program in a fresh folder holding the two-channel fixture project (site.da) and the
// case's command file, with stdin closed and a time limit (a hang fails the case), and checks
// the exit status, stderr lines and the files left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/util/file_size_limit.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

using zv::test::kTimedOut;
using zv::test::ProgramRun;

constexpr int kTimeLimitSeconds = 60;

// Runs the program in `folder` with `args`, ZELVORA_NO_WINDOW set when `noWindow`, and no
// acquisition driver.
ProgramRun RunProgram(const fs::path& folder, const std::vector<std::string>& args, bool noWindow = false) {
  std::string command = "cd " + zv::test::ShellQuoted(folder.string()) +
                        " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                        (noWindow ? "ZELVORA_NO_WINDOW=1 " : "") + "timeout " +
                        std::to_string(kTimeLimitSeconds) + " " + zv::test::ShellQuoted(ZV_PROGRAM_PATH);
  for (const std::string& arg : args) command += " " + zv::test::ShellQuoted(arg);
  return zv::test::RunCaptured(command, folder);
}

struct Case {
  const char* name;
  std::string commands;           ///< written to run.cmd
  std::vector<std::string> args;  ///< the command line
  int status;
  std::vector<std::string> lines;    ///< expected in stderr, each
  std::vector<std::string> absent;   ///< not in stderr
  std::vector<std::string> files{};  ///< written in the folder
};

std::string SiteExport(const std::string& rest) {
  return "export out.txt m1 " + rest;
}

// A line of 300 characters whose arguments lie beyond the 255th.
const std::string kLong = "export" + std::string(277, ' ') + "long.txt m1 1 2 0\n";

const std::vector<Case> kCases = {
    {"comments",
     "* a comment\n   * an indented comment\n",
     {"auto", "old", "site.da", "run.cmd"},
     0,
     {"zelvora4p1: 0 commands run, 0 failed"},
     {"unknown command"}},
    {"separators",
     "export,out.txt,m1,1,2,0\r\nexport\tout.txt\tm1\t2\t1\t11\r\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export out.txt m1: Time Trace written",
      "line 2: export out.txt m1: failed: display index 11 is above 10"},
     {},
     {"out.tim"}},
    {"blank third line",
     SiteExport("1 2 0\n") + SiteExport("1 2 0\n") + "\n" + SiteExport("1 2 0\n"),
     {"auto", "old", "site.da", "run.cmd"},
     0,
     {"line 1: export out.txt m1: Time Trace written", "line 2: export out.txt m1: Time Trace written",
      "line 3: blank line: the run ends here, 1 command line after it not run"},
     {"line 4"}},
    {"capital E",
     "Export out.txt m1 1 2 0\n" + SiteExport("1 2 11\n"),
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: Export: unknown command, line skipped", "line 2: export out.txt m1: failed: display index 11"},
     {}},
    {"300-character line",
     kLong + "Export\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export long.txt m1: Time Trace written", "line 2: Export: unknown command"},
     {"line 3"},
     {"long.tim"}},
    {"missing number",
     SiteExport("1\n") + SiteExport("1 2 0\n"),
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export out.txt m1: failed: missing channel B",
      "line 1: the run stops here, 1 command line after it not run"},
     {"line 2"}},
    {"malformed number",
     SiteExport("1 2 1.5\n"),
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export out.txt m1: failed: display index is not a whole number: \"1.5\""},
     {}},
    // Every argument the export's check rejects stops the run.
    {"unknown measurement ID",
     "export out.txt nosuch 1 2 0\nExport\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export out.txt nosuch: failed: measurement \"nosuch\" is not in the list",
      "line 1: the run stops here, 1 command line after it not run"},
     {"line 2"}},
    {"channel 5 of 4",
     "export out.txt measID 5 1 0\nexport out.txt measID 1 2 0\n",
     {"auto", "start-up", "x", "run.cmd"},
     1,
     {"line 1: export out.txt measID: failed: channel 5 is above the 4 channels of measurement \"measID\"",
      "line 1: the run stops here, 1 command line after it not run"},
     {"line 2"}},
    {"display 11",
     "export out.txt measID 1 2 11\nexport out.txt measID 1 2 0\n",
     {"auto", "start-up", "x", "run.cmd"},
     1,
     {"line 1: export out.txt measID: failed: display index 11 is above 10",
      "line 1: the run stops here, 1 command line after it not run"},
     {"line 2"}},
    {"missing command file",
     "",
     {"auto", "old", "site.da", "none.cmd"},
     1,
     {"the command file cannot be opened: "},
     {}},
    {"command file that is a folder",
     "",
     {"auto", "old", "site.da", "."},
     1,
     {"the command file cannot be opened: "},
     {}},
    {"auto new in a missing folder",
     "",
     {"auto", "new", "nodir/site1", "run.cmd"},
     1,
     {"site1.da: its folder does not exist; the new project was not saved; the command file was not run"},
     {}},
    {"auto old with a missing project",
     "",
     {"auto", "old", "nosuch.da", "run.cmd"},
     1,
     {"File does not exist.\n", "nosuch.da", "the project was not opened; the command file was not run"},
     {}},
    {"auto line with no command file",
     "",
     {"auto", "old", "site.da"},
     2,
     {"Usage:", "auto old <project.da> <file>"},
     {}},
    {"auto line with a word too many", "", {"auto", "old", "site.da", "run.cmd", "more"}, 2, {"Usage:"}, {}},
    {"preInversion without representative curves and a refused inversion",
     "preInversion 2 0 1\ninversion\n",
     {"auto", "new", "fresh", "run.cmd"},
     1,
     {"line 1: preInversion: failed: the layer table: No dispersion curves available in memory.",
      "line 2: inversion: failed:", "zelvora4p1: 2 commands run, 2 failed"},
     {"not available", "Please calculate the global rep. dispersion curve, first."}},
    {"report",
     "report r.ps\n",
     {"auto", "old", "site.da", "run.cmd"},
     0,
     {"line 1: report r.ps: report written to ", "zelvora4p1: 1 command run, 0 failed"},
     {},
     {"r.ps"}},
    {"report to a path that cannot be created",
     "report site.da/r.ps\nreport\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"ZIRE_ZO error: Impossible to open the PostScript file ",
      "line 1: report site.da/r.ps: failed: no report written to ",
      "line 2: report: failed: missing PostScript file", "zelvora4p1: 2 commands run, 2 failed"},
     // Without a window the document's message is not repeated as a popup, and no empty line.
     {"Error in opening file", "Roravav 4.1:", "\n\n"}},
    {"command-line export",
     "",
     {"export", "site.da", "out.txt", "m1", "1", "2", "0"},
     0,
     {"export out.txt m1: Time Trace written"},
     {"line"},
     {"out.tim"}},
    {"command-line export with bad arguments",
     "",
     {"export", "site.da", "out.txt", "m1", "0", "2", "0"},
     1,
     {"export out.txt m1: failed: channels are numbered from 1"},
     {"not available"}},
    {"command-line export of a missing project",
     "",
     {"export", "nosuch.da", "out.txt", "m1", "1", "2", "0"},
     1,
     {"File does not exist.", "nothing was exported"},
     {}},
};

TEST(BatchRunsEndToEnd, EveryCaseEndsByItselfWithItsStatusAndStderrLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir temp;
    fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), temp / "site.da");
    zv::test::WriteFileBytes(temp / "run.cmd", c.commands);
    const ProgramRun run = RunProgram(temp.path(), c.args);
    ASSERT_NE(run.status, kTimedOut) << "the run did not end";
    EXPECT_EQ(run.status, c.status) << run.errors;
    for (const std::string& line : c.lines)
      EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
    for (const std::string& text : c.absent)
      EXPECT_EQ(run.errors.find(text), std::string::npos) << text << "\n" << run.errors;
    for (const std::string& file : c.files) EXPECT_TRUE(fs::exists(temp / file)) << file;
    EXPECT_EQ(zv::test::ReadFileBytes(temp / "site.da"),
              zv::test::ReadFileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da")))
        << "no case here saves the project it opened";
  }
}

TEST(BatchRunsEndToEnd, AutoNewSavesTheStartUpProjectBeforeTheFirstCommandAndReplacesAnOldOne) {
  zv::test::TempDir temp;
  zv::test::WriteFileBytes(temp / "empty.cmd", "* nothing to do\n");
  zv::test::WriteFileBytes(temp / "fails.cmd", "masking m1 1 0 0 0 0\n");
  ProgramRun run = RunProgram(temp.path(), {"auto", "new", "reference", "empty.cmd"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto size = fs::file_size(temp / "reference.da");
  EXPECT_GT(size, 0u);

  run = RunProgram(temp.path(), {"auto", "new", "site1", "fails.cmd"});
  EXPECT_EQ(run.status, 1) << run.errors;
  ASSERT_TRUE(fs::exists(temp / "site1.da"));
  EXPECT_EQ(fs::file_size(temp / "site1.da"), size) << "saved before the failing command";
  EXPECT_FALSE(fs::exists(temp / "site1.da.bkup"));

  // A save that fails (here under a file-size limit) replaces nothing and says nothing of it.
  zv::test::WriteFileBytes(temp / "site1.da", "an older project");
  fs::remove(temp / "site1.da.bkup");
  {
    const zv::test::FileSizeLimit limit(4096);
    run = RunProgram(temp.path(), {"auto", "new", "site1", "empty.cmd"});
  }
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_EQ(run.errors.find("was replaced"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("the new project was not saved"), std::string::npos) << run.errors;
  EXPECT_EQ(zv::test::ReadFileBytes(temp / "site1.da"), "an older project");
  EXPECT_FALSE(fs::exists(temp / "site1.da.bkup"));

  // Once the file is replaced, the run says so, naming the file once.
  run = RunProgram(temp.path(), {"auto", "new", "site1", "empty.cmd"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("zelvora4p1: " + (temp / "site1.da").string() +
                            " was replaced; the previous file is kept beside it as site1.da.bkup\n"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(fs::file_size(temp / "site1.da"), size);
  EXPECT_EQ(zv::test::ReadFileBytes(temp / "site1.da.bkup"), "an older project");

  // Any other word than old or new: the start-up project, and no file is made.
  run = RunProgram(temp.path(), {"auto", "other", "x", "empty.cmd"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(fs::exists(temp / "x.da"));
  EXPECT_FALSE(fs::exists(temp / "x"));
}

// The backup after `auto new` over an existing project is that project, also once the command
// file's first line that saves has saved the new one; each later saving line backs up the file as
// the line before left it.
TEST(BatchRunsEndToEnd, AutoNewOverAProjectKeepsThatProjectAsTheBackupOfItsFirstSavingLine) {
  zv::test::TempDir temp;
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  for (int i = 1; i <= 2; ++i)
    fs::copy_file(examples / ("pair" + std::to_string(i) + ".hyx"),
                  temp / ("pair" + std::to_string(i) + ".hyx"));
  const std::string yesterday = zv::test::ReadFileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  const std::string first = "import pair1 2-4m 2 4\nmasking 2-4m 0 2500 2400 35 30\n";
  const std::string second = "import pair2 4-8m 4 8\nmasking 4-8m 0 2500 2400 35 30\n";
  zv::test::WriteFileBytes(temp / "first.cmd", first);
  zv::test::WriteFileBytes(temp / "both.cmd", first + second);

  zv::test::WriteFileBytes(temp / "Site.da", yesterday);
  ProgramRun run = RunProgram(temp.path(), {"auto", "new", "Site", "first.cmd"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find(" was replaced; the previous file is kept beside it as Site.da.bkup\n"),
            std::string::npos)
      << run.errors;
  EXPECT_TRUE(zv::test::ReadFileBytes(temp / "Site.da.bkup") == yesterday) << "the project replaced";
  const std::string afterFirst = zv::test::ReadFileBytes(temp / "Site.da");
  EXPECT_FALSE(afterFirst == yesterday);

  fs::remove(temp / "Site.da.bkup");
  zv::test::WriteFileBytes(temp / "Site.da", yesterday);
  run = RunProgram(temp.path(), {"auto", "new", "Site", "both.cmd"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(zv::test::ReadFileBytes(temp / "Site.da.bkup") == afterFirst) << "the later line keeps its own";
}

TEST(BatchRunsEndToEnd, HelpVersionAndAMissingStartUpFileWithoutAWindow) {
  zv::test::TempDir temp;
  ProgramRun run = RunProgram(temp.path(), {"--help"});
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const char* text : {"Usage:", "auto old", "auto new", "export <project.da>", "Exit status",
                           "ZELVORA_NO_WINDOW", "ZELVORA_DAQ_DRIVER"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  run = RunProgram(temp.path(), {"--version"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.out, "Roravav 4.1\n");

  // Unattended, a start-up file that cannot be opened fails the run and is named.
  run = RunProgram(temp.path(), {"missing.da"}, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("File does not exist.\n" + (temp / "missing.da").string()), std::string::npos)
      << run.errors;
  // The window's command line forms that match nothing give the usage when unattended.
  run = RunProgram(temp.path(), {"one", "two"}, true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("Usage:"), std::string::npos) << run.errors;
}

// The lines of a text file.
int CountLines(const fs::path& file) {
  const std::string text = zv::test::ReadFileBytes(file);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The names of the files in a folder, without the program's logs.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "stdout.log" && name != "stderr.log") names.insert(name);
  }
  return names;
}

// The fixture's measurement m1 (two channels, eight lines, a pair record of channels 1 and 2
// with a 2 x 3 Gabor grid) exported from the command line as each display type.
TEST(CommandLineExport, EachDisplayTypeWritesItsFilesWithTheirRowCounts) {
  struct Case {
    int type;
    std::vector<std::string> extensions;
    int rows;
  };
  const std::vector<Case> cases = {
      {0, {"tim"}, 16},
      {1, {"Hp", "Ha", "H"}, 8},
      {2, {"Hp", "Ha", "H"}, 8},
      // The pair types run from 0 Hz to the span, whose line the acquired record holds too.
      {3, {"TFp", "TFa", "hyxSM", "hyx"}, 9},
      {4, {"TFp", "TFa", "hyxSM", "hyx"}, 9},
      {5, {"Gxx"}, 8},
      {6, {"Gp", "Ga", "gyx"}, 9},
      {7, {"Gp", "Ga", "gyx"}, 9},
      {8, {"coh"}, 8},
      {9, {"ir"}, 16},
      {10, {"gab"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    zv::test::TempDir temp;
    fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), temp / "site.da");
    const ProgramRun run =
        RunProgram(temp.path(), {"export", "site.da", "trace.txt", "m1", "1", "2", std::to_string(c.type)});
    ASSERT_NE(run.status, kTimedOut) << "the run did not end";
    EXPECT_EQ(run.status, 0) << run.errors;
    std::set<std::string> expected = {"site.da"};
    for (const std::string& extension : c.extensions) {
      expected.insert("trace." + extension);
      EXPECT_EQ(CountLines(temp / ("trace." + extension)), c.rows) << extension;
    }
    EXPECT_EQ(FilesIn(temp.path()), expected);
  }
}

TEST(CommandLineExport, BadArgumentsEndWithStatusOneAndWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"trace.txt", "m1", "0", "2", "0"},
      {"trace.txt", "m1", "1", "3", "0"},
      {"trace.txt", "m1", "1", "2", "11"},
      {"trace.txt", "m1", "1", "2", "-1"},
      {"trace.txt", "nosuch", "1", "2", "0"},
      {"trace.txt", "m1", "one", "2", "0"},
      {"", "m1", "1", "2", "0"},
      {"trace.txt", "", "1", "2", "0"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    zv::test::TempDir temp;
    fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), temp / "site.da");
    std::vector<std::string> line = {"export", "site.da"};
    line.insert(line.end(), args.begin(), args.end());
    const ProgramRun run = RunProgram(temp.path(), line);
    ASSERT_NE(run.status, kTimedOut) << "the run did not end";
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("failed: "), std::string::npos) << run.errors;
    EXPECT_EQ(FilesIn(temp.path()), std::set<std::string>{"site.da"});
  }
}

// Transfer-function files imported with the dialog's defaults; the exports after them find the
// imported measurements (two channels each) and not the one whose file is missing.
TEST(BatchImport, ImportLinesMakeMeasurementsAndAMissingFileFailsItsLineOnly) {
  zv::test::TempDir temp;
  std::string near, far;
  for (int k = 0; k <= 16; ++k) {
    near +=
        std::to_string(k) + "\t" + std::to_string(1.0 - 0.05 * k) + "\t" + std::to_string(-0.03 * k) + "\n";
    far += std::to_string(0.5 * k) + "," + std::to_string(0.5 - 0.02 * k) + "," + std::to_string(0.01 * k) +
           "\r\n";
  }
  zv::test::WriteFileBytes(temp / "near.hyx", near);
  zv::test::WriteFileBytes(temp / "far.hyx", far);
  zv::test::WriteFileBytes(temp / "run.cmd",
                           "import near p1 2 4\nimport gone p2 4 8\nimport far p3 8 16\n"
                           "export p1.txt p1 1 2 5\nexport p3.txt p3 1 2 5\nexport p2.txt p2 1 2 5\n");
  const ProgramRun run = RunProgram(temp.path(), {"auto", "new", "site", "run.cmd"});
  ASSERT_NE(run.status, kTimedOut) << "the run did not end";
  EXPECT_EQ(run.status, 1) << run.errors;
  const std::string missing = "line 2: import gone p2: failed: no file gone.hyx (or .Hyx) in " +
                              fs::canonical(temp.path()).string() + "\n";
  for (const std::string& line :
       {std::string("line 1: import near p1: 16 lines, 16 rows with data\n"), missing,
        std::string("line 3: import far p3: 16 lines, 16 rows with data\n"),
        std::string("line 4: export p1.txt p1: Power Spectrum written"),
        std::string("line 5: export p3.txt p3: Power Spectrum written"),
        std::string("line 6: export p2.txt p2: failed: measurement \"p2\" is not in the list")})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
  EXPECT_EQ(CountLines(temp / "p1.Gxx"), 16);
  EXPECT_EQ(CountLines(temp / "p3.Gxx"), 16);
  EXPECT_FALSE(fs::exists(temp / "p2.Gxx"));
}

// Lines a run says no more than a few hundred bytes of, however long its input (the harness
// checks that none holds a raw control byte).
void ExpectShortLines(const std::string& errors) {
  for (const std::string& line : zv::test::TextLines(errors))
    EXPECT_LE(line.size(), 1000u) << line.substr(0, 1000);
}

// A project in a folder whose path is about 200 bytes long (one of its names holds a backslash):
// the report line names the whole path, and a report that cannot be written says so on lines
// of text only: the document's message with the whole path and the reason, then the line.
TEST(BatchLines, APathOfAnOrdinaryLengthIsShownWholeAndAFailedReportWritesTextOnly) {
  zv::test::TempDir temp;
  const fs::path folder =
      temp / "site-07-embankment-crest" / "surveys\\2024" / ("receivers-" + std::string(120, 'r'));
  fs::create_directories(folder);
  ASSERT_GT(folder.string().size(), 190u);
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), folder / "site.da");
  zv::test::WriteFileBytes(folder / "run.cmd", "report r.ps\nreport none/r.ps\n");
  const ProgramRun run = RunProgram(folder, {"auto", "old", "site.da", "run.cmd"});
  ASSERT_NE(run.status, kTimedOut) << "the run did not end";
  EXPECT_EQ(run.status, 1) << run.errors;
  std::string shown = fs::canonical(folder).string();
  for (std::size_t at = shown.find('\\'); at != std::string::npos; at = shown.find('\\', at + 2))
    shown.insert(at, 1, '\\');
  EXPECT_TRUE(fs::exists(folder / "r.ps"));
  const std::string failed = shown + "/none/r.ps";
  EXPECT_NE(run.errors.find("line 1: report r.ps: report written to " + shown + "/r.ps\n"), std::string::npos)
      << run.errors;
  EXPECT_NE(
      run.errors.find("ZIRE_ZO error: Impossible to open the PostScript file " + failed + " \n" + failed +
                      ": its folder does not exist\nline 2: report none/r.ps: failed: no report written to " +
                      failed + "\n"),
      std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("\n\n"), std::string::npos) << run.errors;
}

// The finished demo project (examples/run-demo), in `folder`; the logs of the run beside it.
void RunTheDemo(const fs::path& folder) {
  const fs::path runDemo = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "run-demo";
  const std::string command =
      "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout " + std::to_string(2 * kTimeLimitSeconds) + " " +
      zv::test::ShellQuoted(runDemo.string()) + " " + zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " " +
      zv::test::ShellQuoted(folder.string());
  ASSERT_EQ(zv::test::RunCaptured(command, folder.parent_path()).status, 0) << "the demo ran";
}

TEST(BatchLines, OnTheFinishedDemoRefusedLinesFailUnsavedAndExtraWordsAreSaid) {
  zv::test::TempDir temp;
  // A folder name with an escape sequence in it: every line that names the folder escapes it.
  const fs::path folder = temp / "demo\x1b[2J";
  RunTheDemo(folder);
  const std::string finished = zv::test::ReadFileBytes(folder / "demo.da");
  ASSERT_FALSE(finished.empty());
  struct Case {
    const char* line;
    int status;
    const char* outcome;  // a regular expression for the command's stderr line
    bool unchanged;       // the project file keeps its bytes
  };
  const Case cases[] = {
      // The candidate adopted from a first layer deeper than any wavelength has a table the
      // panel refuses: no candidate is adopted and nothing saved.
      {"preInversion 1e9 0 1", 1,
       "line 1: preInversion: failed: the adopted candidate: Invalid value of thickness !", true},
      {"masking 2-4m 7 2500 2400 35 30", 1, "line 1: masking 2-4m: failed: IRF mode must be 0 or 1, not 7",
       true},
      {"masking 2-4m -1 2500 2400 35 30", 1, "line 1: masking 2-4m: failed: IRF mode must be 0 or 1, not -1",
       true},
      {"inversion 5", 0,
       "line 1: inversion: 5 iterations, RMS [0-9.]+ to [0-9.]+; written in .*; ignored: \"5\"", false},
      {"calcVel 99", 0,
       "line 1: calcVel: [0-9]+ global points, 4 array curves; the starting model was laid out anew from the "
       "curves, the inversion's 6 rows \\(INV 0–5\\) were dropped; ignored: \"99\"",
       false},
      {"masking 2-4m 0 2500 2400 35 30 7", 0,
       "line 1: masking 2-4m: [0-9]+ dispersion points; ignored: \"7\"", false},
      // A decimal comma splits a number into two words: the line holds a word too many and fails.
      {"import pair1 m 2,5 5", 1,
       "line 1: import pair1 m: failed: the file uses decimal commas \\(\"2,5\"\\): numbers must be written "
       "with a point",
       true},
      {"preInversion 2 0 1 1,5", 1,
       "line 1: preInversion: failed: the file uses decimal commas \\(\"1,5\"\\): numbers must be written "
       "with a point",
       true},
      {"masking 2-4m 0 2500 2400 35,5 30", 1,
       "line 1: masking 2-4m: failed: the file uses decimal commas \\(\"35,5\"\\): numbers must be "
       "written with a point",
       true},
      // Commas that separate the words run as ever.
      {"import pair1 m 2,4", 0, "line 1: import pair1 m: 512 lines, 401 rows with data", true},
      // An export refused for a decimal comma stops the run: the calcVel after it does not run.
      {"export o.txt 2-4m 0,5 2 3\ncalcVel", 1,
       "line 1: export o.txt 2-4m: failed: the file uses decimal commas \\(\"0,5\"\\): numbers must be "
       "written with a point\nline 1: the run stops here, 1 command line after it not run",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    zv::test::WriteFileBytes(folder / "demo.da", finished);
    zv::test::WriteFileBytes(folder / "lines.cmd", std::string(c.line) + "\n");
    const ProgramRun run = RunProgram(folder, {"auto", "old", "demo.da", "lines.cmd"});
    ASSERT_NE(run.status, kTimedOut) << "the run did not end";
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_TRUE(std::regex_search(run.errors, std::regex(std::string("(^|\n)") + c.outcome + "\n")))
        << run.errors;
    if (c.unchanged) {
      EXPECT_TRUE(zv::test::ReadFileBytes(folder / "demo.da") == finished) << "demo.da was written";
    }
  }

  // The inversion line names its folder as the report line does.
  zv::test::WriteFileBytes(folder / "demo.da", finished);
  zv::test::WriteFileBytes(folder / "lines.cmd", "inversion\nreport r.ps\n");
  const ProgramRun run = RunProgram(folder, {"auto", "old", "demo.da", "lines.cmd"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string shown = fs::canonical(temp.path()).string() + "/demo\\x1b[2J";
  EXPECT_NE(run.errors.find("written in " + shown + ": demo_f.results, "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("line 2: report r.ps: report written to " + shown + "/r.ps\n"), std::string::npos)
      << run.errors;
}

// The demo's command file with every line end a lone CR, as older editors write it, or CR CR LF,
// as a CRLF file passed once more through a text-mode writer has it, runs as the file with LF
// line ends does: the same lines with the same outcomes.
TEST(BatchLines, TheDemoWithLoneCrOrCrCrLfLineEndsRunsAsWithLf) {
  zv::test::TempDir temp;
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  const std::string commands = zv::test::ReadFileBytes(examples / "demo.cmd");
  ASSERT_NE(commands.find('\n'), std::string::npos);
  std::string outcomes[3];
  const std::string ends[3] = {"\n", "\r", "\r\r\n"};
  for (int e = 0; e < 3; ++e) {
    SCOPED_TRACE(testing::PrintToString(ends[e]));
    const fs::path folder = temp / "demo";
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const char* name : {"site.txt", "pair1.hyx", "pair2.hyx", "pair3.hyx", "pair4.hyx"})
      fs::copy_file(examples / name, folder / name);
    fs::copy_file(examples / "demo_start.da", folder / "demo.da");
    zv::test::WriteFileBytes(folder / "demo.cmd", zv::test::WithLineEnds(commands, ends[e]));
    const ProgramRun run = RunProgram(folder, {"auto", "old", "demo.da", "demo.cmd"});
    ASSERT_NE(run.status, kTimedOut) << "the run did not end";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("zelvora4p1: 12 commands run, 0 failed\n"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "demo.ps"));
    outcomes[e] = run.errors;
  }
  EXPECT_EQ(outcomes[1], outcomes[0]);
  EXPECT_EQ(outcomes[2], outcomes[0]);
}

TEST(BatchLines, AReportWithNothingToPlotFailsAndWritesNoFile) {
  zv::test::TempDir temp;
  zv::test::WriteFileBytes(temp / "run.cmd", "report x.ps\n");
  const ProgramRun run = RunProgram(temp.path(), {"auto", "new", "fresh", "run.cmd"});
  ASSERT_NE(run.status, kTimedOut) << "the run did not end";
  EXPECT_EQ(run.status, 1) << run.errors;
  for (const char* line :
       {"No phase spectra are available for plotting.\n",
        "No dispersion curves are available for plotting.\n",
        "No results of the inv. analysis are available for plotting.\n",
        "line 1: report x.ps: failed: nothing to plot: no phase spectra, no dispersion curves, "
        "no results of the inversion\n"})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
    files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"fresh.da", "run.cmd", "stderr.log", "stdout.log"}))
      << "neither the report nor its temporary file";
}

TEST(BatchLines, HugeInputIsQuotedByItsStartAndEndWithEveryControlByteEscaped) {
  zv::test::TempDir temp;
  const std::string stem = "far\x1b[2J" + std::string(100'000, 's') + "tail";
  const std::string keyword("\x1b]0;title\x07word\0end", 18);
  zv::test::WriteFileBytes(temp / "run.cmd", keyword + " 1\nimport " + stem + " m1 2 4\n" +
                                                 "masking m\x1b[31m1 0 1 2 3 4\nreport r\x7f.ps\n" +
                                                 "calcVel \x1b[5m" + std::string(2000, 'x') + "\n");
  const ProgramRun run = RunProgram(temp.path(), {"auto", "new", "fresh", "run.cmd"});
  ASSERT_NE(run.status, kTimedOut) << "the run did not end";
  EXPECT_EQ(run.status, 1);
  ExpectShortLines(run.errors);
  // The stem's quote: its start ("far\x1b[2J" takes 10 of the 148 bytes), "...", and its end.
  const std::string quotedStem =
      "far\\x1b[2J" + std::string(138, 's') + "..." + std::string(144, 's') + "tail";
  for (const std::string& line :
       {std::string("line 1: \\x1b]0;title\\x07word\\0end: unknown command, line skipped\n"),
        "line 2: import " + quotedStem + " m1: failed: no file " + quotedStem + ".hyx (or .Hyx) in .\n",
        std::string("line 3: masking m\\x1b[31m1: failed: measurement ID not in the list\n"),
        std::string("line 4: report r\\x7f.ps: failed: nothing to plot"),
        "; ignored: \"\\x1b[5m" + std::string(141, 'x') + "..." + std::string(148, 'x') + "\"\n"})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors.substr(0, 2000);
}

}  // namespace
