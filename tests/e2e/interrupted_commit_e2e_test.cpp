// A line's files change all together or not at all: the real program on copies of the finished
// demo, with the k-th rename of a line's commit made to fail (as a share refuses a file another
// client holds open) or the run killed there, for every k.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/util/fault_injection.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace interrupted_commit {
namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeLimitSeconds = 120;

// Runs `commands` on demo.da of `folder`, after the environment assignments `faults`; the command
// file and the run's output stay in `logs`, outside the folder.
zv::test::ProgramRun RunOn(const fs::path& folder, const fs::path& logs, const std::string& commands,
                           const std::string& faults = "") {
  zv::test::WriteFileBytes(logs / "run.cmd", commands);
  const std::string command = "cd " + zv::test::ShellQuoted(folder.string()) + " && " + faults +
                              " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
                              std::to_string(kRunTimeLimitSeconds) + " " +
                              zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old demo.da " +
                              zv::test::ShellQuoted((logs / "run.cmd").string());
  return zv::test::RunCaptured(command, logs);
}

class InterruptedCommit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = std::make_unique<zv::test::TempDir>();
    demoStatus = zv::test::RunDemoInto(ZV_PROGRAM_PATH, *demo / "demo", kRunTimeLimitSeconds);
  }
  static void TearDownTestSuite() { demo.reset(); }

  void SetUp() override { ASSERT_EQ(demoStatus, 0) << "the demo ran"; }

  // A fresh copy of the demo's folder as `name`, after `prepare` ran on it (its own runs' output
  // kept aside).
  fs::path Copy(const std::string& name) {
    const fs::path copy = work / name;
    fs::remove_all(copy);
    fs::copy(*demo / "demo", copy, fs::copy_options::recursive);
    return copy;
  }

  static std::unique_ptr<zv::test::TempDir> demo;
  static int demoStatus;
  zv::test::TempDir work;
  zv::test::TempDir logs;
};

std::unique_ptr<zv::test::TempDir> InterruptedCommit::demo;
int InterruptedCommit::demoStatus = -1;

// With only the k-th rename of a line's commit failing, for every k, the line fails and every
// file of the folder is as before the line, with none of the program's names left: an inversion
// (the backup, seven result files, the project and its report), a saving masking line and an
// export of several files over earlier ones. Also where the medium makes no second name of a
// file (FAT, exFAT), so that the files replaced are renamed aside instead.
TEST_F(InterruptedCommit, ARenameThatFailsAtAnyStepLeavesEveryFileAsBeforeTheLine) {
  struct Case {
    const char* line;
    const char* medium;  // faults of the medium, for every run
  };
  const Case cases[] = {{"inversion", ""},
                        {"masking 2-4m 0 2500 2400 35 30", ""},
                        {"export out 2-4m 1 2 3", ""},
                        {"inversion", "link:*:EPERM"},
                        {"masking 2-4m 0 2500 2400 35 30", "link:*:EPERM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.medium);
    const auto prepared = [&] {
      const fs::path folder = Copy("line");
      if (std::string(c.line).starts_with("export")) {
        // The export's files are there from before, but one that is new.
        EXPECT_EQ(RunOn(folder, logs.path(), std::string(c.line) + "\n").status, 0);
        std::vector<fs::path> outs;
        for (const auto& entry : fs::directory_iterator(folder))
          if (entry.path().filename().string().starts_with("out")) outs.push_back(entry.path());
        EXPECT_GE(outs.size(), 2u);
        for (const fs::path& out : outs) zv::test::WriteFileBytes(out, "earlier " + out.filename().string());
        fs::remove(outs.front());
      }
      return folder;
    };
    fs::path folder = prepared();
    const fs::path log = logs / "calls.log";
    fs::remove(log);
    const zv::test::ProgramRun clean =
        RunOn(folder, logs.path(), std::string(c.line) + "\n", zv::test::WithFaults(c.medium, log));
    ASSERT_EQ(clean.status, 0) << clean.errors;
    const int renames = zv::test::CountCalls(log, "rename");
    ASSERT_GE(renames, 2);
    // The renames that give a record its name (where the system makes no file without a name).
    std::vector<bool> ofRecord;
    std::istringstream calls(zv::test::ReadFileBytes(log));
    for (std::string call; std::getline(calls, call);)
      if (call.starts_with("rename ")) ofRecord.push_back(call.ends_with(".journal"));
    ASSERT_EQ(ofRecord.size(), static_cast<std::size_t>(renames));
    for (int k = 1; k <= renames; ++k) {
      const std::string error = k % 2 == 1 ? "EBUSY" : "EACCES";
      SCOPED_TRACE("rename " + std::to_string(k) + " of " + std::to_string(renames) + " fails with " + error);
      folder = prepared();
      const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
      std::string rules = "rename:" + std::to_string(k) + ":" + error;
      if (*c.medium != '\0') rules += std::string(";") + c.medium;
      const zv::test::ProgramRun run =
          RunOn(folder, logs.path(), std::string(c.line) + "\n", zv::test::WithFaults(rules));
      EXPECT_EQ(run.status, 1) << run.errors;
      EXPECT_NE(run.errors.find(": failed: "), std::string::npos) << run.errors;
      EXPECT_NE(run.errors.find(ofRecord[k - 1] ? ".journal: the record of this save cannot be written ("
                                                : "cannot be replaced ("),
                std::string::npos)
          << run.errors;
      EXPECT_EQ(zv::test::FolderContents(folder), before);
      EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
    }
  }
}

// A run killed at any rename of an inversion's commit: the next run on the project (one that only
// opens it) finds the folder either as before the line or as a clean run of the line leaves it,
// says which once, and leaves none of the program's names.
TEST_F(InterruptedCommit, ARunKilledAtAnyRenameIsUndoneOrCompletedByTheNextRun) {
  for (const char* medium : {"", "link:*:EPERM"}) {
    SCOPED_TRACE(medium);
    const fs::path log = logs / "calls.log";
    fs::remove(log);
    fs::path folder = Copy("line");
    const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
    ASSERT_EQ(RunOn(folder, logs.path(), "inversion\n", zv::test::WithFaults(medium, log)).status, 0);
    const std::map<std::string, std::string> after = zv::test::FolderContents(folder);
    ASSERT_NE(before, after);
    const int renames = zv::test::CountCalls(log, "rename");
    // The renames that give a commit's record its name, once it is whole: a run killed before one
    // changed no file of its commit, and the next run has nothing to say.
    std::vector<bool> naming;
    for (const std::string& line : zv::test::TextLines(zv::test::ReadFileBytes(log)))
      if (line.starts_with("rename ")) naming.push_back(line.ends_with(".journal"));
    ASSERT_EQ(naming.size(), static_cast<std::size_t>(renames));
    for (int k = 1; k <= renames; ++k) {
      SCOPED_TRACE("killed at rename " + std::to_string(k) + " of " + std::to_string(renames));
      folder = Copy("line");
      std::string rules = "rename:" + std::to_string(k) + ":kill";
      if (*medium != '\0') rules += std::string(";") + medium;
      const zv::test::ProgramRun killed =
          RunOn(folder, logs.path(), "inversion\n", zv::test::WithFaults(rules));
      ASSERT_NE(killed.status, 0) << killed.errors;
      ASSERT_FALSE(zv::test::OwnNames(folder).empty()) << "the killed run left its record";
      const zv::test::ProgramRun next = RunOn(folder, logs.path(), "* opens the project only\n");
      EXPECT_EQ(next.status, 0) << next.errors;
      const std::map<std::string, std::string> now = zv::test::FolderContents(folder);
      EXPECT_TRUE(now == before || now == after);
      if (naming[static_cast<std::size_t>(k - 1)]) {
        EXPECT_EQ(now, before);
        EXPECT_EQ(next.errors.find("interrupted save"), std::string::npos) << next.errors;
      } else {
        EXPECT_NE(next.errors.find(now == before ? "an interrupted save was undone: "
                                                 : "an interrupted save was completed: "),
                  std::string::npos)
            << next.errors;
      }
      EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
    }
  }
}

// Two projects in one folder share their result files: a result file this line removes that the
// other project's run removed first (between this line's look and its removal) is no failure, and
// the line leaves no record behind.
TEST_F(InterruptedCommit, AResultFileRemovedByAnotherRunMeanwhileFailsNothing) {
  const fs::path folder = Copy("shared");
  bool results = false;
  for (const auto& entry : fs::directory_iterator(folder))
    results = results || entry.path().extension() == ".fsp";
  ASSERT_TRUE(results) << "the finished demo has an inversion's result files";
  const zv::test::ProgramRun run =
      RunOn(folder, logs.path(), "preInversion 2 0 1\n", zv::test::WithFaults("unlink:1:ENOENT:path=.fsp"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("cannot be removed"), std::string::npos) << run.errors;
  EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
  const zv::test::ProgramRun next = RunOn(folder, logs.path(), "* opens the project only\n");
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(next.errors.find("interrupted save"), std::string::npos) << next.errors;
}

// A record of the line's commit that cannot be written (a full disk) fails the line naming the
// record and the system's reason, never a file of the project that nothing was wrong with; the
// project is as before and nothing of the commit is left. Also where the system makes no file
// without a name, so that the record is written under a name of its own first.
TEST_F(InterruptedCommit, ARecordThatCannotBeWrittenIsNamedAsTheStepThatFailed) {
  const std::string full = "link:*:ENOSPC:path=.journal;rename:*:ENOSPC:path=.journal";
  for (const std::string& rules : {full, full + ";open:*:EOPNOTSUPP:tmpfile"}) {
    SCOPED_TRACE(rules);
    const fs::path folder = Copy("full");
    const std::string before = zv::test::ReadFileBytes(folder / "demo.da");
    const zv::test::ProgramRun run =
        RunOn(folder, logs.path(), "masking 2-4m 0 2500 2400 35 30\n", zv::test::WithFaults(rules));
    EXPECT_NE(run.status, 0) << run.errors;
    const std::size_t named =
        run.errors.find(".journal: the record of this save cannot be written (No space left on device)");
    ASSERT_NE(named, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.rfind((folder / ".zelvora-").string(), named), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("cannot be replaced"), std::string::npos) << run.errors;
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da"), before);
    EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
  }
}

// A medium that cannot store a file's mode (FAT and exFAT refuse it with EPERM, some FUSE drivers
// with ENOSYS) takes every file the program writes, with the mode it gives.
TEST_F(InterruptedCommit, AModeTheMediumCannotStoreIsNoFailureOfTheWrite) {
  for (const char* error : {"EPERM", "ENOSYS"}) {
    SCOPED_TRACE(error);
    const fs::path folder = Copy("modes");
    const zv::test::ProgramRun run =
        RunOn(folder, logs.path(),
              "masking 2-4m 0 2500 2400 35 30\nexport out 2-4m 1 2 3\ninversion\nreport r.ps\n",
              zv::test::WithFaults(std::string("fchmod:*:") + error));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("4 commands run, 0 failed"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "r.ps"));
  }
}

// A project at a path as long as the system takes (4,080 bytes) saves and gets its report: the
// names the program makes beside it (temporaries, the lock name, the backup) are longer than the
// project's and never make its path unsavable.
TEST_F(InterruptedCommit, AProjectAtAPathAsLongAsTheSystemTakesSaves) {
  const fs::path demoFolder = Copy("long");
  fs::path folder = demoFolder;
  const std::size_t wanted = 4080 - std::string("/demo.da").size();
  while (folder.string().size() < wanted) {
    const std::size_t room = wanted - folder.string().size() - 1;
    folder /= std::string(std::min<std::size_t>(room, 200), 'd');
    ASSERT_TRUE(fs::create_directory(folder));
  }
  fs::copy_file(demoFolder / "demo.da", folder / "demo.da");
  ASSERT_EQ((folder / "demo.da").string().size(), 4080u);
  const zv::test::ProgramRun run =
      RunOn(folder, logs.path(), "masking 2-4m 0 2500 2400 35 30\nreport r.ps\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("2 commands run, 0 failed"), std::string::npos) << run.errors;
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da.bkup"),
            zv::test::ReadFileBytes(demoFolder / "demo.da"));
  EXPECT_TRUE(fs::exists(folder / "r.ps"));
  EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace interrupted_commit
