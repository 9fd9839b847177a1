// Runs of the real program stopped by a signal while they save: a shell loop of runs that the user
// stops with Ctrl-C, and runs stopped while a call of their save is slow (the sync of the folder
// on a hung share) or would never return (a pipe planted at the lock name). A stop ends the run
// within moments, by the signal itself, every file as the last completed step left it. Every run
// is a process of its own; each case is bounded (a hang fails it).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files/own_temporaries.h"
#include "tests/util/background_run.h"
#include "tests/util/fault_injection.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {
namespace stopped_runs {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zv::test::ShellQuoted;

constexpr char kMasking[] = "masking 4-8m 0 2500 2400 35 30\n";

// The program without an acquisition driver.
std::string Program() {
  return ShellQuoted(ZV_PROGRAM_PATH);
}
constexpr char kNoDriver[] = "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ";

// Starts `command` under bash in `folder`, as a shell starts a foreground job.
pid_t StartJob(const fs::path& folder, const std::string& command, const fs::path& errors) {
  return zv::test::StartInBackground(folder, {"/bin/bash", "-c", command}, errors);
}

// Waits at most `limit` for a started job: its wait status and how long it took from `from`.
int WaitJob(pid_t pid, std::chrono::seconds limit, Clock::time_point from, double& seconds) {
  const int status = zv::test::WaitForBackground(pid, limit, from);
  seconds = std::chrono::duration<double>(Clock::now() - from).count();
  return status;
}

// Waits (at most 30 s) until `ready` holds; false when it never did.
template <class Ready>
bool AwaitUntil(const Ready& ready) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The program's own names in `folder` (its temporaries and locks).
std::set<std::string> OwnNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".zelvora-")) names.insert(name);
  }
  return names;
}

std::string Describe(int status) {
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  return "wait status " + std::to_string(status);
}

class StoppedRuns : public ::testing::Test {
 protected:
  // The demo's start project with its first three pairs imported and the first masked, as
  // base.da; m.cmd masks the second pair. `before` and `after` are the project before and after
  // m.cmd.
  void SetUp() override {
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy_file(examples / "demo_start.da", folder / "base.da");
    for (int i = 1; i <= 3; ++i)
      fs::copy_file(examples / ("pair" + std::to_string(i) + ".hyx"),
                    folder / ("pair" + std::to_string(i) + ".hyx"));
    zv::test::WriteFileBytes(folder / "make.cmd",
                             "import pair1 2-4m 2 4\nimport pair2 4-8m 4 8\nimport pair3 8-16m 8 16\n"
                             "masking 2-4m 0 2500 2400 35 30\n");
    zv::test::ProgramRun run =
        zv::test::RunCaptured("cd " + ShellQuoted(folder.path().string()) + " && " + kNoDriver + Program() +
                                  " auto old base.da make.cmd && rm base.da.bkup make.cmd",
                              folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    zv::test::WriteFileBytes(folder / "m.cmd", kMasking);
    before = zv::test::ReadFileBytes(folder / "base.da");
    fs::copy_file(folder / "base.da", folder / "done.da");
    run = zv::test::RunCaptured("cd " + ShellQuoted(folder.path().string()) + " && " + kNoDriver + Program() +
                                    " auto old done.da m.cmd",
                                folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    after = zv::test::ReadFileBytes(folder / "done.da");
    ASSERT_NE(after, before);
    fs::remove(folder / "done.da");
    fs::remove(folder / "done.da.bkup");
    fs::remove(folder / "stdout.log");
    fs::remove(folder / "stderr.log");
  }

  zv::test::TempDir folder;
  std::string before;
  std::string after;
};

// Ctrl-C (SIGINT to the foreground job's process group) while the first of three runs of a shell
// loop saves: the run removes its temporaries, says "stopped" and dies of the signal, so the shell
// stops the loop too (and is itself seen ended by SIGINT: status 130 to its own shell). The other
// two projects are not touched.
TEST_F(StoppedRuns, CtrlCDuringTheFirstRunOfAShellLoopStopsTheLoop) {
  for (const char* name : {"a.da", "b.da", "c.da"}) fs::copy_file(folder / "base.da", folder / name);
  // The first sync of each run's save takes 5 s: the first run is caught in the middle of it.
  const std::string loop = "for p in a b c; do " + zv::test::WithFaults("fsync:1:sleep=5") + Program() +
                           " auto old $p.da m.cmd; done";
  const pid_t job = StartJob(folder.path(), loop, folder / "job.err");
  ASSERT_TRUE(AwaitUntil([&] { return !OwnNames(folder.path()).empty(); })) << "no save was caught";
  const Clock::time_point stopped = Clock::now();
  ::kill(-job, SIGINT);
  double seconds = 0;
  const int status = WaitJob(job, std::chrono::seconds(30), stopped, seconds);
  const std::string errors = zv::test::ReadFileBytes(folder / "job.err");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << Describe(status) << "\n" << errors;
  EXPECT_LT(seconds, 4.0) << errors;
  EXPECT_EQ(errors, "zelvora4p1: stopped\n");
  EXPECT_EQ(OwnNames(folder.path()), std::set<std::string>{});
  const std::string first = zv::test::ReadFileBytes(folder / "a.da");
  EXPECT_TRUE(first == before || first == after);
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "b.da") == before) << "the second run saved";
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "c.da") == before) << "the third run saved";
  EXPECT_FALSE(fs::exists(folder / "b.da.bkup"));
  EXPECT_FALSE(fs::exists(folder / "c.da.bkup"));
}

// The number (from 1) of the first sync of a folder after the project's rename in the call log
// `calls`; 0 when there is none.
int FolderSyncAfterRename(const std::string& calls) {
  const std::size_t renamed = calls.find(" work.da\n");
  if (renamed == std::string::npos || calls.compare(calls.rfind('\n', renamed) + 1, 7, "rename ") != 0)
    return 0;
  int number = 0;
  std::istringstream in(calls);
  std::size_t at = 0;
  for (std::string line; std::getline(in, line); at += line.size() + 1) {
    if (!line.starts_with("fsync ") || !line.ends_with(" dir")) continue;
    ++number;
    if (at > renamed) return number;
  }
  return 0;
}

// The sync of the folder after the renames hangs for 30 s (a hung share): a SIGTERM then ends the
// run within moments, by the signal, with the line's files in place whole and no temporary left.
TEST_F(StoppedRuns, ARunSlowInTheSyncOfItsFolderEndsAtOnceOnSIGTERM) {
  // Which sync of a folder comes after the rename, from a run that meets no fault.
  fs::copy_file(folder / "base.da", folder / "work.da");
  const fs::path dry = folder / "dry.log";
  const zv::test::ProgramRun run =
      zv::test::RunCaptured("cd " + ShellQuoted(folder.path().string()) + " && " +
                                zv::test::WithFaults("", dry) + Program() + " auto old work.da m.cmd",
                            folder.path());
  ASSERT_EQ(run.status, 0) << run.errors;
  const int slow = FolderSyncAfterRename(zv::test::ReadFileBytes(dry));
  ASSERT_GT(slow, 0) << zv::test::ReadFileBytes(dry);
  for (const char* name : {"work.da", "work.da.bkup", "dry.log", "stdout.log", "stderr.log"})
    fs::remove(folder / name);

  fs::copy_file(folder / "base.da", folder / "work.da");
  const fs::path log = folder / "calls.log";
  const pid_t job = StartJob(folder.path(),
                             zv::test::WithFaults("fsync:" + std::to_string(slow) + ":sleep=30:dir", log) +
                                 "exec " + Program() + " auto old work.da m.cmd",
                             folder / "run.err");
  // In the sync once the project's rename is done and a sync of its folder logged after it.
  ASSERT_TRUE(AwaitUntil([&] { return FolderSyncAfterRename(zv::test::ReadFileBytes(log)) == slow; }))
      << zv::test::ReadFileBytes(log);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const Clock::time_point stopped = Clock::now();
  ::kill(job, SIGTERM);
  double seconds = 0;
  const int status = WaitJob(job, std::chrono::seconds(60), stopped, seconds);
  const std::string errors = zv::test::ReadFileBytes(folder / "run.err");
  EXPECT_LT(seconds, 5.0) << errors;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << Describe(status) << "\n" << errors;
  EXPECT_TRUE(errors.ends_with("zelvora4p1: stopped\n")) << errors;
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "work.da") == after) << "the line's project is in place";
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "work.da.bkup") == before) << "its backup is the one before";
  EXPECT_EQ(OwnNames(folder.path()), std::set<std::string>{});
}

// A pipe planted at the lock name of the project (whose open would wait for a writer for ever)
// holds up no stop: a SIGTERM ends the run within moments, the project as it was or as the line
// put it whole, the run's own names gone (the pipe, not the run's, stays).
TEST_F(StoppedRuns, APipeAtTheLockNameHoldsUpNoStop) {
  fs::copy_file(folder / "base.da", folder / "work.da");
  const std::string lock = zv::files::LockName((folder / "work.da").string());
  ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
  const fs::path log = folder / "calls.log";
  const pid_t job =
      StartJob(folder.path(), zv::test::WithFaults("", log) + "exec " + Program() + " auto old work.da m.cmd",
               folder / "run.err");
  // The run opens the lock name, or refuses it at once for what it is.
  ASSERT_TRUE(AwaitUntil([&] {
    return zv::test::ReadFileBytes(log).find(lock) != std::string::npos ||
           !zv::test::ReadFileBytes(folder / "run.err").empty();
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Clock::time_point stopped = Clock::now();
  ::kill(job, SIGTERM);
  double seconds = 0;
  const int status = WaitJob(job, std::chrono::seconds(10), stopped, seconds);
  const std::string errors = zv::test::ReadFileBytes(folder / "run.err");
  EXPECT_LT(seconds, 5.0) << errors;
  // A run that did not wait on the pipe may have ended on its own before the signal.
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << errors;
    EXPECT_TRUE(errors.ends_with("zelvora4p1: stopped\n")) << errors;
  } else {
    EXPECT_NE(errors.find(fs::path(lock).filename().string() + " is a pipe"), std::string::npos) << errors;
  }
  const std::string now = zv::test::ReadFileBytes(folder / "work.da");
  EXPECT_TRUE(now == before || now == after);
  std::set<std::string> left = OwnNames(folder.path());
  left.erase(fs::path(lock).filename().string());
  EXPECT_EQ(left, std::set<std::string>{});
}

}  // namespace stopped_runs
}  // namespace
