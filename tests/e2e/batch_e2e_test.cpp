// zelvora4p1 run unattended on command files and the other command-line forms. Every case runs
// the real program in a fresh folder holding the two-channel fixture project (site.da) and the
// case's command file, with stdin closed and a time limit (a hang fails the case), and checks
// the exit status, stderr lines and the files left behind. The program has no trace export or
// import registered yet, so those commands end as "not available" once their arguments pass.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeLimitSeconds = 60;
constexpr int kTimedOut = 124;  // exit status of timeout(1) when the limit was reached

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string errors;
};

// Runs the program in `folder` with `args` (no quotes inside), ZELVORA_NO_WINDOW set when
// `noWindow`, and no acquisition driver.
ProgramRun RunProgram(const fs::path& folder, const std::vector<std::string>& args, bool noWindow = false) {
  std::string command = "cd '" + folder.string() + "' && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                        (noWindow ? "ZELVORA_NO_WINDOW=1 " : "") + "timeout " +
                        std::to_string(kTimeLimitSeconds) + " '" + ZV_PROGRAM_PATH + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " </dev/null >stdout.log 2>stderr.log";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = zv::test::ReadFileBytes(folder / "stdout.log");
  run.errors = zv::test::ReadFileBytes(folder / "stderr.log");
  return run;
}

struct Case {
  const char* name;
  std::string commands;           ///< written to run.cmd
  std::vector<std::string> args;  ///< the command line
  int status;
  std::vector<std::string> lines;   ///< expected in stderr, each
  std::vector<std::string> absent;  ///< not in stderr
};

std::string SiteExport(const std::string& rest) {
  return "export out.txt m1 " + rest;
}

const std::string kLong = "export " + std::string(280, 'x') + ".txt m1 1 2 0\n";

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
     {"line 1: export: not available in this build.",
      "line 2: export out.txt m1: failed: display index 11 is above 10"},
     {}},
    {"blank third line",
     SiteExport("1 2 0\n") + SiteExport("1 2 0\n") + "\n" + SiteExport("1 2 0\n"),
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export", "line 2: export",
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
     {"line 1: export: not available in this build.", "line 2: Export: unknown command"},
     {"line 3"}},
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
    {"unknown measurement ID",
     "export out.txt nosuch 1 2 0\nExport\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: export out.txt nosuch: failed: measurement \"nosuch\" is not in the list", "line 2: Export"},
     {}},
    {"channel 5 of 4, display 11",
     "export out.txt measID 5 1 0\nexport out.txt measID 1 2 11\n",
     {"auto", "start-up", "x", "run.cmd"},
     1,
     {"line 1: export out.txt measID: failed: channel 5 is above the 4 channels of measurement \"measID\"",
      "line 2: export out.txt measID: failed: display index 11 is above 10"},
     {}},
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
     {"The project could not be saved.", "the new project was not saved; the command file was not run"},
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
    {"keyword without a command",
     "inversion\npreInversion 2 0 1\nreport r.ps\n",
     {"auto", "old", "site.da", "run.cmd"},
     1,
     {"line 1: inversion: not available in this build.", "line 2: preInversion: not available in this build.",
      "line 3: report: not available in this build.", "zelvora4p1: 3 commands run, 3 failed"},
     {}},
    {"command-line export",
     "",
     {"export", "site.da", "out.txt", "m1", "1", "2", "0"},
     1,
     {"export: not available in this build."},
     {}},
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

  zv::test::WriteFileBytes(temp / "site1.da", "an older project");
  run = RunProgram(temp.path(), {"auto", "new", "site1", "empty.cmd"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find((temp / "site1.da").string() +
                            " exists and is replaced; the previous file is kept as " +
                            (temp / "site1.da.bkup").string()),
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

}  // namespace
