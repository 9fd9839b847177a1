// Runs of the real program that meet on one project file or end before their time: two unattended
// runs saving one project at nearly the same moment, runs stopped by a signal or killed in the
// middle of a save, and project names as long as a folder takes. Every run is a process of its
// own; each case is bounded (a hang fails it).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "fileio/project_commands.h"
#include "platform/files/own_temporaries.h"
#include "tests/util/background_run.h"
#include "tests/util/fault_injection.h"
#include "tests/util/program_run.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kMasking[] = " 0 2500 2400 35 30\n";

// Runs the program in `folder` with `args` and waits for it (status, stderr).
zv::test::ProgramRun RunHere(const fs::path& folder, const std::string& args) {
  return zv::test::RunCaptured("cd " + zv::test::ShellQuoted(folder.string()) +
                                   " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout 60 " +
                                   zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " " + args,
                               folder);
}

// A run started in `folder` and not waited for, as a shell starts a program in the foreground.
pid_t StartRun(const fs::path& folder, const std::vector<std::string>& args, const fs::path& errors) {
  std::vector<std::string> argv{ZV_PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return zv::test::StartInBackground(folder, argv, errors);
}

// Waits for a started run (at most 60 s, then kills it): its wait status.
int WaitRun(pid_t pid) {
  return zv::test::WaitForBackground(pid, std::chrono::seconds(60));
}

// The names in `folder` that start with a dot; `locks` false leaves out lock names.
std::set<std::string> HiddenNames(const fs::path& folder, bool locks = true) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && (locks || !name.ends_with(".lock"))) names.insert(name);
  }
  return names;
}

// Starts `auto old work.da m.cmd` in `folder` and waits until it has a temporary there (it is
// then in the middle of its save); -1 (the run waited for) when it ended before one appeared.
pid_t StartAndCatchMidSave(const fs::path& folder, const fs::path& errors) {
  const pid_t pid = StartRun(folder, {"auto", "old", "work.da", "m.cmd"}, errors);
  const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (Clock::now() < end) {
    if (!HiddenNames(folder, false).empty()) return pid;
    if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

class RunsOnOneProject : public zv::test::StartedProgram {
 protected:
  // The demo's start project with its four pairs imported and the first masked (saved), in
  // `folder` as `name`; with `extra` more pairs imported for a larger file.
  void MakeProject(const std::string& name, int extra = 0) {
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy_file(examples / "demo_start.da", folder / name);
    std::string commands;
    for (int i = 1; i <= 4; ++i) {
      fs::copy_file(examples / ("pair" + std::to_string(i) + ".hyx"),
                    folder / ("pair" + std::to_string(i) + ".hyx"), fs::copy_options::overwrite_existing);
    }
    commands += "import pair1 2-4m 2 4\nimport pair2 4-8m 4 8\nimport pair3 8-16m 8 16\n";
    for (int i = 1; i <= extra; ++i) commands += "import pair1 x" + std::to_string(i) + " 2 4\n";
    commands += std::string("masking 2-4m") + kMasking;
    zv::test::WriteFileBytes(folder / "make.cmd", commands);
    const zv::test::ProgramRun run = RunHere(folder.path(), "auto old " + name + " make.cmd");
    ASSERT_EQ(run.status, 0) << run.errors;
    fs::remove(folder / (name + ".bkup"));
    fs::remove(folder / "make.cmd");
  }

  // Whether the project file `name` holds dispersion points of the pair `id`.
  bool HasPoints(const std::string& name, const std::string& id) {
    if (zv::fileio::OpenFileProc((folder / name).string()) != 0) return false;
    const zv::project::PMeasInfo* record =
        zv::analysis::FindPairRecord(zv::project::GetKeyFromID("ProjID", id), 0, 1);
    return record != nullptr && record->NumDispPoints > 0;
  }

  zv::test::TempDir folder;
};

// Two command files on one project, the second started 0 to 30 ms after the first: a run that
// ends with status 0 has its work in the final file; the other failed its line naming the file.
TEST_F(RunsOnOneProject, TwoRunsStartedTogetherNeverReportWorkTheFileDoesNotHold) {
  MakeProject("base.da");
  const std::string ids[2] = {"4-8m", "8-16m"};
  zv::test::WriteFileBytes(folder / "a.cmd", "masking " + ids[0] + kMasking);
  zv::test::WriteFileBytes(folder / "b.cmd", "masking " + ids[1] + kMasking);
  const std::string project = (folder / "demo.da").string();
  for (int offset = 0; offset <= 30; offset += 2) {
    SCOPED_TRACE("second run started " + std::to_string(offset) + " ms after the first");
    fs::copy_file(folder / "base.da", folder / "demo.da", fs::copy_options::overwrite_existing);
    fs::remove(folder / "demo.da.bkup");
    const pid_t first = StartRun(folder.path(), {"auto", "old", "demo.da", "a.cmd"}, folder / "a.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(offset));
    const pid_t second = StartRun(folder.path(), {"auto", "old", "demo.da", "b.cmd"}, folder / "b.err");
    const int statuses[2] = {WaitRun(first), WaitRun(second)};
    const std::string errors[2] = {zv::test::ReadFileBytes(folder / "a.err"),
                                   zv::test::ReadFileBytes(folder / "b.err")};
    int succeeded = 0;
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(WIFEXITED(statuses[run])) << errors[run];
      if (WEXITSTATUS(statuses[run]) == 0) {
        ++succeeded;
        EXPECT_TRUE(HasPoints("demo.da", ids[run])) << "run " << run << " succeeded, its work is lost\n"
                                                    << errors[run];
      } else {
        EXPECT_EQ(WEXITSTATUS(statuses[run]), 1) << errors[run];
        EXPECT_NE(errors[run].find("line 1: masking " + ids[run] + ": failed"), std::string::npos)
            << errors[run];
        EXPECT_NE(errors[run].find(project), std::string::npos) << "names the file\n" << errors[run];
      }
    }
    EXPECT_GE(succeeded, 1) << errors[0] << errors[1];
    EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
  }
}

// Where the system refuses flock for any reason but another holder (a share without its lock
// service, NFS's EBADF for an exclusive lock on a descriptor open for reading), the hold holds
// all the same: a run that meets another run's save of the file fails its line naming the file
// and the lock file, and the other run's work is in the file. Where no lock of the system works,
// the hold is the lock name the first run made: the second fails at once naming its holder, and
// the name goes with the run that made it.
TEST_F(RunsOnOneProject, WhereTheSystemRefusesItsLocksTheHoldStillHolds) {
  MakeProject("base.da");
  zv::test::WriteFileBytes(folder / "a.cmd", std::string("masking 4-8m") + kMasking);
  zv::test::WriteFileBytes(folder / "b.cmd", std::string("masking 8-16m") + kMasking);
  const std::string project = (folder / "demo.da").string();
  const std::string lock = zv::files::LockName(project);
  struct Case {
    const char* rules;
    const char* met;
  };
  const Case cases[] = {
      {"flock:*:ENOLCK", " is being saved by another run of this program (it holds the lock file "},
      {"flock:*:EOPNOTSUPP", " is being saved by another run of this program (it holds the lock file "},
      {"flock:*:EBADF:ro", " is being saved by another run of this program (it holds the lock file "},
      {"flock:*:ENOLCK;fcntl:*:ENOLCK", ": cannot be held against other runs: the lock file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    fs::copy_file(folder / "base.da", folder / "demo.da", fs::copy_options::overwrite_existing);
    fs::remove(folder / "demo.da.bkup");
    // The first run stays in the middle of its save (its first rename waits) while the second
    // one runs.
    const std::string program = zv::test::ShellQuoted(ZV_PROGRAM_PATH);
    const std::string first = "cd " + zv::test::ShellQuoted(folder.path().string()) +
                              " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                              zv::test::WithFaults(std::string(c.rules) + ";rename:1:sleep=4") +
                              "timeout 60 " + program + " auto old demo.da a.cmd >a.err 2>&1";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", first.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (HiddenNames(folder.path(), false).empty() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const zv::test::ProgramRun second = zv::test::RunCaptured(
        "cd " + zv::test::ShellQuoted(folder.path().string()) +
            " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " + zv::test::WithFaults(c.rules) +
            "timeout 60 " + program + " auto old demo.da b.cmd",
        folder.path());
    const int status = WaitRun(pid);
    const std::string errors = zv::test::ReadFileBytes(folder / "a.err");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(second.status, 1) << "both runs reported their save\n" << second.errors;
    EXPECT_NE(second.errors.find(project + c.met + lock), std::string::npos) << second.errors;
    if (std::string(c.rules).find("fcntl") != std::string::npos) {
      char host[256] = {};
      ::gethostname(host, sizeof host - 1);
      EXPECT_TRUE(std::regex_search(second.errors, std::regex("it holds the file for run [0-9]+ on machine " +
                                                              std::string(host) + " \\(started [0-9-]+ ")))
          << "names the run that holds it\n"
          << second.errors;
    }
    EXPECT_TRUE(HasPoints("demo.da", "4-8m")) << errors;
    EXPECT_FALSE(HasPoints("demo.da", "8-16m"));
    EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
  }
}

// A run that only opens the project while another run writes the record of its save never takes
// that record for a killed run's: the saving run's line succeeds, on a disk that makes a file
// without a name and on one that does not (the record then has a name before its lock, here held
// back two seconds so that the opening run meets it every time).
TEST_F(RunsOnOneProject, ARunThatOpensTheProjectNeverFailsAnotherRunsSave) {
  MakeProject("base.da");
  zv::test::WriteFileBytes(folder / "a.cmd", std::string("masking 4-8m") + kMasking);
  zv::test::WriteFileBytes(folder / "open.cmd", "* opens the project only\n");
  const std::string slowLock = "flock:1:sleep=2:path=.journal";
  for (const bool named : {false, true}) {
    const std::string rules = named ? slowLock + ";open:*:EOPNOTSUPP:tmpfile" : slowLock;
    SCOPED_TRACE(rules);
    fs::copy_file(folder / "base.da", folder / "demo.da", fs::copy_options::overwrite_existing);
    fs::remove(folder / "demo.da.bkup");
    const std::string program = zv::test::ShellQuoted(ZV_PROGRAM_PATH);
    const std::string saving = "cd " + zv::test::ShellQuoted(folder.path().string()) +
                               " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                               zv::test::WithFaults(rules) + "timeout 60 " + program +
                               " auto old demo.da a.cmd >a.err 2>&1";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", saving.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    // The opening run starts once the record has a name without its lock, or after the save.
    int status = 0;
    bool ended = false;
    bool met = false;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (!ended && !met && Clock::now() < end) {
      for (const std::string& name : HiddenNames(folder.path(), false))
        met = met || name.ends_with(".journal-new");
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (named) {
      EXPECT_TRUE(met) << "the opening run met the record before its lock";
    }
    const zv::test::ProgramRun opening = RunHere(folder.path(), "auto old demo.da open.cmd");
    if (!ended) status = WaitRun(pid);
    const std::string errors = zv::test::ReadFileBytes(folder / "a.err");
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors << "\nthe opening run said:\n" << opening.errors;
    EXPECT_TRUE(HasPoints("demo.da", "4-8m")) << errors;
    EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
  }
}

// Where no lock of the system works, no lock tells whether the run that made a temporary has
// ended: the run that holds the file by its lock name removes the temporaries of the file and of
// its backup that earlier runs left (a killed run's would otherwise stay for good).
TEST_F(RunsOnOneProject, WhereTheLockNameIsTheHoldItsHolderRemovesTheTemporariesOfEarlierRuns) {
  MakeProject("demo.da");
  zv::test::WriteFileBytes(folder / "a.cmd", std::string("masking 4-8m") + kMasking);
  const std::string project = (folder / "demo.da").string();
  const std::set<std::string> left = {
      fs::path(zv::files::TemporaryName(project, 1)).filename().string(),
      fs::path(zv::files::TemporaryName(project + ".bkup", 2)).filename().string()};
  for (std::string name : left) {
    const std::string pid = "-" + std::to_string(::getpid()) + "-";
    name.replace(name.find(pid), pid.size(), "-99999998-");
    zv::test::WriteFileBytes(folder / name, "left by a killed run");
  }
  ASSERT_EQ(HiddenNames(folder.path()).size(), 2u);
  const zv::test::ProgramRun run =
      zv::test::RunCaptured("cd " + zv::test::ShellQuoted(folder.path().string()) +
                                " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                                zv::test::WithFaults("flock:*:ENOLCK;fcntl:*:ENOLCK") + "timeout 60 " +
                                zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old demo.da a.cmd",
                            folder.path());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasPoints("demo.da", "4-8m"));
  EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
}

// SIGTERM, SIGINT and SIGHUP in the middle of a save: the run removes its temporaries, says
// "stopped" and ends by the signal (its parent sees it killed by that signal, a shell shows 128 +
// the signal); the project is the one before or, had its line finished, the one after it.
TEST_F(RunsOnOneProject, ARunStoppedMidSaveLeavesNoTemporaryAndSaysSo) {
  MakeProject("big.da", 30);
  zv::test::WriteFileBytes(folder / "m.cmd", std::string("masking 4-8m") + kMasking);
  const std::string before = zv::test::ReadFileBytes(folder / "big.da");
  fs::copy_file(folder / "big.da", folder / "work.da");
  ASSERT_EQ(RunHere(folder.path(), "auto old work.da m.cmd").status, 0);
  const std::string after = zv::test::ReadFileBytes(folder / "work.da");
  ASSERT_NE(after, before);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    int caught = 0;
    for (int attempt = 0; attempt < 5 && caught == 0; ++attempt) {
      fs::copy_file(folder / "big.da", folder / "work.da", fs::copy_options::overwrite_existing);
      fs::remove(folder / "work.da.bkup");
      const pid_t pid = StartAndCatchMidSave(folder.path(), folder / "run.err");
      if (pid < 0) continue;
      ::kill(pid, signal);
      const int status = WaitRun(pid);
      ++caught;
      const std::string errors = zv::test::ReadFileBytes(folder / "run.err");
      ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << "\n" << errors;
      EXPECT_EQ(WTERMSIG(status), signal) << errors;
      EXPECT_TRUE(errors.ends_with("zelvora4p1: stopped\n")) << errors;
      EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
      const std::string now = zv::test::ReadFileBytes(folder / "work.da");
      EXPECT_TRUE(now == before || now == after);
    }
    EXPECT_EQ(caught, 1) << "no run was caught in the middle of its save";
  }
}

// A run killed outright (SIGKILL) in the middle of a save leaves its temporaries; the next save
// of the same file removes them, but not those of a run that is still going.
TEST_F(RunsOnOneProject, TheNextSaveRemovesWhatAKilledRunLeftOfItsFile) {
  MakeProject("big.da", 30);
  zv::test::WriteFileBytes(folder / "m.cmd", std::string("masking 4-8m") + kMasking);
  pid_t pid = -1;
  for (int attempt = 0; attempt < 5 && pid < 0; ++attempt) {
    fs::copy_file(folder / "big.da", folder / "work.da", fs::copy_options::overwrite_existing);
    pid = StartAndCatchMidSave(folder.path(), folder / "run.err");
  }
  ASSERT_GT(pid, 0) << "no run was caught in the middle of its save";
  ::kill(pid, SIGKILL);
  WaitRun(pid);
  const std::set<std::string> left = HiddenNames(folder.path(), false);
  ASSERT_FALSE(left.empty());
  // The same temporary as a run still going (this one) would have it.
  std::set<std::string> alive;
  const std::regex own(R"((\.zelvora-[0-9a-f]{16}-)[0-9]+(-[0-9]+))");
  for (const std::string& name : left) {
    std::smatch parts;
    if (!std::regex_match(name, parts, own)) continue;
    const std::string live = parts[1].str() + std::to_string(::getpid()) + parts[2].str();
    zv::test::WriteFileBytes(folder / live, "a run still going");
    alive.insert(live);
  }

  const zv::test::ProgramRun run = RunHere(folder.path(), "auto old work.da m.cmd");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(HiddenNames(folder.path()), alive);
  EXPECT_FALSE(alive.empty()) << "the temporaries tell the run that made them: " << *left.begin();
}

// A project named with 250 bytes saves ("<name>.bkup" is 255); with 252 the backup name cannot
// exist, and the save is refused before anything is written, naming it.
TEST_F(RunsOnOneProject, ANameAsLongAsItsBackupAllowsSavesAndALongerOneIsRefusedNamingTheBackup) {
  const std::string saved = std::string(247, 's') + ".da";
  const std::string refused = std::string(249, 'r') + ".da";
  MakeProject("base.da");
  fs::copy_file(folder / "base.da", folder / saved);
  fs::copy_file(folder / "base.da", folder / refused);
  zv::test::WriteFileBytes(folder / "m.cmd", std::string("masking 4-8m") + kMasking);

  zv::test::ProgramRun run = RunHere(folder.path(), "auto old " + saved + " m.cmd");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(folder / (saved + ".bkup")));
  EXPECT_TRUE(HasPoints(saved, "4-8m"));
  EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});

  const auto state = zv::test::FolderContents(folder.path(), {"stdout.log", "stderr.log"});
  run = RunHere(folder.path(), "auto old " + refused + " m.cmd");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find((folder / refused).string() + ".bkup cannot be made: its name is too long"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(zv::test::FolderContents(folder.path(), {"stdout.log", "stderr.log"}), state);
}

// An inversion writes "<stem>_f.results" beside its project: a project named with 248 bytes runs
// it (the report's name is 255); with 249 the report's name cannot exist, and the line is refused
// before anything is written, naming it.
TEST_F(RunsOnOneProject, AnInversionRunsWhileItsReportNameFitsAndIsRefusedNamingItBeyond) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  for (int i = 1; i <= 4; ++i) {
    const std::string pair = "pair" + std::to_string(i) + ".hyx";
    fs::copy_file(examples / pair, folder / pair);
  }
  fs::copy_file(examples / "demo_start.da", folder / "pre.da");
  std::string commands;
  std::istringstream demo(zv::test::ReadFileBytes(examples / "demo.cmd"));
  for (std::string line; std::getline(demo, line);)
    if (!line.starts_with("*") && !line.starts_with("inversion") && !line.starts_with("report"))
      commands += line + "\n";
  zv::test::WriteFileBytes(folder / "pre.cmd", commands);
  zv::test::ProgramRun run = RunHere(folder.path(), "auto old pre.da pre.cmd");
  ASSERT_EQ(run.status, 0) << run.errors;
  zv::test::WriteFileBytes(folder / "inv.cmd", "inversion\n");

  const std::string stem(245, 'f');
  fs::copy_file(folder / "pre.da", folder / (stem + ".da"));
  run = RunHere(folder.path(), "auto old " + stem + ".da inv.cmd");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(folder / (stem + "_f.results")));

  const std::string longer(246, 'l');
  fs::copy_file(folder / "pre.da", folder / (longer + ".da"));
  const auto state = zv::test::FolderContents(folder.path(), {"stdout.log", "stderr.log"});
  run = RunHere(folder.path(), "auto old " + longer + ".da inv.cmd");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find((folder / longer).string() + "_f.results: its name is too long (256 bytes"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(zv::test::FolderContents(folder.path(), {"stdout.log", "stderr.log"}), state);
  EXPECT_EQ(HiddenNames(folder.path()), std::set<std::string>{});
}

}  // namespace
