// The records a killed save leaves (`.zelvora-*.journal`) are repaired only where they can be
// trusted: the real program on copies of the finished demo, with records planted by another user
// in a shared folder, saves made after a kill by another program, a team folder shared by two
// users, and files of a record removed before its repair. A planted record is always made from a
// real one (a run of the planting user killed inside its commit) with its names changed as text,
// so that these tests do not depend on the record's format beyond its names and numbers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/util/exfat_stick.h"
#include "tests/util/fault_injection.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace commit_records {
namespace {

namespace fs = std::filesystem;

constexpr int kRunLimitSeconds = 120;
constexpr char kMasking[] = "masking 2-4m 0 2500 2400 35 30\n";
// A masking that changes the finished demo's project (the one above leaves its bytes as they are).
constexpr char kOtherMasking[] = "masking 2-4m 0 2000 1900 30 25\n";

// Users of these tests besides root: one who plants records, one whose files they aim at, and the
// group a team shares.
constexpr unsigned kPlanter = 65534;
constexpr unsigned kVictim = 65533;
constexpr unsigned kColleague = 65532;
constexpr unsigned kTeam = 65530;

// The records in `folder`.
std::vector<fs::path> Records(const fs::path& folder) {
  std::vector<fs::path> records;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".zelvora-") && name.ends_with(".journal")) records.push_back(entry.path());
  }
  return records;
}

unsigned long long InodeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

// A record's text with a change of its words (blank-separated): on every line that holds the word
// `line` (every line when empty), each word `from` becomes `to`. `count` gets how many changed.
std::string Reworded(const std::string& text, const std::string& line, const std::string& from,
                     const std::string& to, int& count) {
  std::istringstream in(text);
  std::string out;
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> words;
    std::istringstream w(l);
    bool hasLine = line.empty();
    for (std::string word; w >> word;) {
      words.push_back(word);
      if (word == line) hasLine = true;
    }
    if (hasLine) {
      std::string changed;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == from) {
          words[i] = to;
          ++count;
        }
        changed += (i == 0 ? "" : " ") + words[i];
      }
      l = changed;
    }
    out += l + "\n";
  }
  return out;
}

// The kept name (`.zelvora-….kept`) on the line of a record that holds the word `line`.
std::string KeptNameOn(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> words;
    std::istringstream w(l);
    for (std::string word; w >> word;) words.push_back(word);
    if (std::find(words.begin(), words.end(), line) == words.end()) continue;
    for (const std::string& word : words)
      if (word.starts_with(".zelvora-") && word.ends_with(".kept")) return word;
  }
  return {};
}

// The program and the fault library as every user may reach them: the build tree may lie in a
// folder only its owner may enter.
const zv::test::ProgramForEveryUser& Everyone() {
  static const zv::test::ProgramForEveryUser copy{ZV_PROGRAM_PATH};
  return copy;
}

std::string Faults(const std::string& rules, const fs::path& log = {}) {
  return zv::test::WithFaults(rules, log, Everyone().faultLibrary());
}

// Runs `commands` on `project` in `folder` as `who` (root where its user is 0), after the
// environment assignments `faults`; the command file and stderr are kept in `logs` (a folder
// every user may write).
zv::test::ProgramRun RunAs(const zv::test::UserIdentity& who, const fs::path& folder,
                           const std::string& project, const std::string& commands, const fs::path& logs,
                           const std::string& faults = "") {
  static int runs = 0;
  const std::string tag = std::to_string(++runs);
  const fs::path commandFile = logs / ("run" + tag + ".cmd");
  const fs::path errors = logs / ("run" + tag + ".err");
  zv::test::WriteFileBytes(commandFile, commands);
  fs::permissions(commandFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
  const std::string command =
      "cd " + zv::test::ShellQuoted(folder.string()) + " && " + faults +
      " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
      std::to_string(kRunLimitSeconds) + " " + zv::test::ShellQuoted(Everyone().path().string()) +
      " auto old " + zv::test::ShellQuoted(project) + " " + zv::test::ShellQuoted(commandFile.string()) +
      " </dev/null >/dev/null 2>" + zv::test::ShellQuoted(errors.string());
  const zv::test::ChildOutcome child = zv::test::RunAsUser(who, [&] {
    const int raw = std::system(("bash -c " + zv::test::ShellQuoted(command)).c_str());
    if (raw == -1) return 126;
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return WEXITSTATUS(raw);
  });
  zv::test::ProgramRun run;
  run.status = child.status;
  run.errors = zv::test::ReadFileBytes(errors);
  zv::test::ExpectNoRawControlBytes(run.errors);
  return run;
}

zv::test::UserIdentity User(unsigned user, unsigned group, std::vector<unsigned> groups = {},
                            int mask = 022) {
  return zv::test::UserIdentity{user, group, std::move(groups), mask};
}

// Gives `path` (and what it holds) to `user`.
void Chown(const fs::path& path, unsigned user, unsigned group) {
  ASSERT_EQ(::lchown(path.c_str(), user, group), 0) << path;
  if (!fs::is_directory(path) || fs::is_symlink(path)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), user, group), 0) << entry.path();
  }
}

class CommitRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = std::make_unique<zv::test::TempDir>();
    demoStatus = zv::test::RunDemoInto(ZV_PROGRAM_PATH, *demo / "demo", kRunLimitSeconds);
  }
  static void TearDownTestSuite() { demo.reset(); }

  void SetUp() override {
    ASSERT_EQ(demoStatus, 0) << "the demo ran";
    if (::geteuid() != 0) {
      GTEST_SKIP() << "only root runs the program as other users";
    }
    fs::permissions(work.path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    fs::permissions(logs.path(), fs::perms::all | fs::perms::sticky_bit);
  }

  // The finished demo's files in `folder` (made when missing), owned by `user`; its backup left out
  // unless `backup`.
  void PutDemo(const fs::path& folder, unsigned user, unsigned group, bool backup = false) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(*demo / "demo")) {
      const std::string name = entry.path().filename().string();
      if (name == "demo.da.bkup" && !backup) continue;
      fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing);
      Chown(folder / name, user, group);
    }
  }

  // A file of `user` at `path` holding `bytes`, mode 0644.
  static void PutFile(const fs::path& path, const std::string& bytes, unsigned user, unsigned group) {
    zv::test::WriteFileBytes(path, bytes);
    Chown(path, user, group);
  }

  // The planter's project in `drop` (made mode 1777), its `preInversion` killed before its first
  // removal, leaving its record there; `project` gets the project's number before the save. The
  // planter then lets everyone read and write its files there (so that a repair may take them).
  bool PlantersRecord(const fs::path& drop, unsigned long long& project) {
    fs::create_directories(drop);
    fs::permissions(drop, fs::perms::all | fs::perms::sticky_bit);
    PutDemo(drop, kPlanter, kPlanter);
    project = InodeOf(drop / "demo.da");
    const zv::test::ProgramRun killed =
        RunAs(User(kPlanter, kPlanter), drop, "demo.da", "preInversion 2 0 1\n", logs.path(),
              Faults("unlink:1:kill:path=demo_f.results"));
    EXPECT_NE(killed.status, 0) << killed.errors;
    EXPECT_EQ(Records(drop).size(), 1u) << "the planter's run left its record";
    if (Records(drop).size() != 1) return false;
    // Every file the record names may be written by anyone, the record read by anyone.
    for (const auto& entry : fs::directory_iterator(drop))
      if (entry.is_regular_file())
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::group_write | fs::perms::others_read |
                                          fs::perms::others_write);
    return true;
  }

  // A fresh copy of the finished demo as `name` in the work folder, its backup included.
  fs::path Copy(const std::string& name) {
    const fs::path copy = work / name;
    fs::remove_all(copy);
    PutDemo(copy, 0, 0, true);
    return copy;
  }

  // The demo's project, its backup and the files of its inversion, fresh in `folder` (made when
  // missing; its own files removed first), written plainly (a FUSE driver may not take a copy's
  // system calls).
  void PutLeanDemo(const fs::path& folder) { zv::test::PutFinishedDemo(*demo / "demo", folder); }

  // The number of renames a clean run of `line` on a fresh copy makes.
  int RenamesOf(const std::string& line) {
    const fs::path log = logs / "calls.log";
    fs::remove(log);
    const zv::test::ProgramRun clean =
        RunAs(User(0, 0), Copy("clean"), "demo.da", line, logs.path(), Faults("", log));
    EXPECT_EQ(clean.status, 0) << clean.errors;
    return zv::test::CountCalls(log, "rename");
  }

  std::string DemoBytes() const { return zv::test::ReadFileBytes(*demo / "demo" / "demo.da"); }

  static std::unique_ptr<zv::test::TempDir> demo;
  static int demoStatus;
  zv::test::TempDir work;
  zv::test::TempDir logs;
};

std::unique_ptr<zv::test::TempDir> CommitRecords::demo;
int CommitRecords::demoStatus = -1;

// A record another user planted in a drop folder (mode 1777), naming the victim's files there or
// elsewhere, changes no file of the victim's, whether the victim is root or an ordinary user: the
// victim's run opens and saves its project as if the record were not there, and does not say that
// it completed or undid an interrupted save. The planted record is the planter's own record of a
// `preInversion` killed before its first removal, with its names changed: a removal of `a.da`
// whose kept name is `../x/thesis.txt` or the thesis's absolute path (completing it removed the
// thesis), the same removal with the kept name `a.da` (it removed the project), a replacement of
// `a.da` whose kept name is the victim's other project `b.da` with its number (undoing it renamed
// `b.da` over `a.da`), and a second folder line naming the victim's private folder (0700), with a
// step there whose kept name reaches back to the planter's file (undoing it renamed the planter's
// file over the victim's private file). Also a record of 16 MB: the victim's run ends, saves and
// says little (before, such a record stalled every run in the folder and printed a line of
// megabytes).
TEST_F(CommitRecords, ARecordAnotherUserPlantedInASharedFolderChangesNoFileOfTheUser) {
  struct Case {
    const char* what;
    // Changes the planted record's text (the folders and the kept name of the removed ProjID.fsp
    // and of the replaced demo.da given).
    std::function<std::string(const std::string& text, const fs::path& base, int& count)> plant;
  };
  const auto keptOf = [](const std::string& text, const std::string& line) { return KeptNameOn(text, line); };
  unsigned long long oldProject = 0;  // the number of the planter's project before its save
  const Case cases[] = {
      {"a removal whose kept name leads out of the folder",
       [&](const std::string& text, const fs::path&, int& count) {
         std::string t = Reworded(text, "ProjID.fsp", keptOf(text, "ProjID.fsp"), "../x/thesis.txt", count);
         return Reworded(t, "ProjID.fsp", "ProjID.fsp", "a.da", count);
       }},
      {"a removal whose kept name is an absolute path",
       [&](const std::string& text, const fs::path& base, int& count) {
         std::string t = Reworded(text, "ProjID.fsp", keptOf(text, "ProjID.fsp"),
                                  (base / "x" / "thesis.txt").string(), count);
         return Reworded(t, "ProjID.fsp", "ProjID.fsp", "a.da", count);
       }},
      {"a removal whose kept name is the project",
       [&](const std::string& text, const fs::path&, int& count) {
         std::string t = Reworded(text, "ProjID.fsp", keptOf(text, "ProjID.fsp"), "a.da", count);
         return Reworded(t, "ProjID.fsp", "ProjID.fsp", "a.da", count);
       }},
      {"a replacement whose kept name is another project",
       [&](const std::string& text, const fs::path& base, int& count) {
         std::string t = Reworded(text, "demo.da", keptOf(text, "demo.da"), "b.da", count);
         t = Reworded(t, "demo.da", std::to_string(oldProject),
                      std::to_string(InodeOf(base / "drop" / "b.da")), count);
         return Reworded(t, "demo.da", "demo.da", "a.da", count);
       }},
      {"a second folder, private to the user",
       [&](const std::string& text, const fs::path& base, int& count) {
         const fs::path drop = base / "drop";
         const fs::path secret = base / "private";
         struct stat d {
         }, p{};
         ::stat(drop.c_str(), &d);
         ::stat(secret.c_str(), &p);
         // The drop folder's line, copied for the private folder (its device, number and path).
         std::istringstream in(text);
         std::string out;
         for (std::string l; std::getline(in, l);) {
           out += l + "\n";
           if (l.find(" " + drop.string() + " ") == std::string::npos) continue;
           int n = 0;
           std::string second = Reworded(l, "", std::to_string(d.st_dev), std::to_string(p.st_dev), n);
           second = Reworded(second, "", std::to_string(d.st_ino), std::to_string(p.st_ino), n);
           second = Reworded(second, "", drop.string(), secret.string(), n);
           for (const fs::path& record : Records(drop))
             second = Reworded(second, "", record.filename().string(), ".zelvora-1-1.journal", n);
           count += n == 4 ? 1 : 0;
           out += second;
         }
         // The project's step moved to that folder: the only place that knows where a step
         // names its folder (the word after "step", the folder's index).
         std::string t =
             Reworded(out, "demo.da", keptOf(out, "demo.da"), "../drop/" + keptOf(out, "demo.da"), count);
         t = Reworded(t, "demo.da", "0", "1", count);
         t = Reworded(t, "demo.da", "demo.da", "secret.txt", count);
         return Reworded(t, "demo.da.bkup", "demo.da.bkup", "a.da", count);
       }},
  };
  for (const unsigned victim : {0u, kVictim}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (victim == 0 ? ", the user root" : ", an ordinary user"));
      const fs::path base =
          work / (std::string("case") + std::to_string(&c - cases) + "-" + std::to_string(victim));
      const fs::path drop = base / "drop";
      ASSERT_TRUE(fs::create_directories(base));
      fs::permissions(base, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
      ASSERT_TRUE(PlantersRecord(drop, oldProject));
      // The victim's files: two projects in the drop folder, a thesis elsewhere, a private file.
      PutFile(drop / "a.da", DemoBytes(), victim, victim);
      PutFile(drop / "b.da", "the other project", victim, victim);
      ASSERT_TRUE(fs::create_directory(base / "x"));
      PutFile(base / "x" / "thesis.txt", "the thesis", victim, victim);
      Chown(base / "x", victim, victim);
      ASSERT_TRUE(fs::create_directory(base / "private"));
      PutFile(base / "private" / "secret.txt", "private", victim, victim);
      Chown(base / "private", victim, victim);
      fs::permissions(base / "private", fs::perms::owner_all);
      // The record, changed.
      const fs::path record = Records(drop).front();
      int count = 0;
      const std::string planted = c.plant(zv::test::ReadFileBytes(record), base, count);
      ASSERT_GE(count, 2) << planted;
      zv::test::WriteFileBytes(record, planted);
      const std::string bBefore = zv::test::ReadFileBytes(drop / "b.da");

      const zv::test::ProgramRun run = RunAs(User(victim, victim), drop, "a.da", kMasking, logs.path());
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(zv::test::ReadFileBytes(base / "x" / "thesis.txt"), "the thesis");
      EXPECT_EQ(zv::test::ReadFileBytes(base / "private" / "secret.txt"), "private");
      EXPECT_TRUE(zv::test::ReadFileBytes(drop / "b.da") == bBefore) << "the other project is as it was";
      EXPECT_TRUE(fs::exists(drop / "a.da"));
      EXPECT_TRUE(zv::test::ReadFileBytes(drop / "a.da.bkup") == DemoBytes()) << "the user's save was made";
      EXPECT_EQ(run.errors.find("was completed"), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find("was undone"), std::string::npos) << run.errors;
    }
  }
  // A record of 16 MB, a removal of the project among a great many removals.
  SCOPED_TRACE("a record of 16 MB");
  const fs::path drop = work / "large" / "drop";
  ASSERT_TRUE(PlantersRecord(drop, oldProject));
  const fs::path record = Records(drop).front();
  int count = 0;
  const std::string text =
      Reworded(zv::test::ReadFileBytes(record), "ProjID.fsp", "ProjID.fsp", "a.da", count);
  ASSERT_EQ(count, 1);
  std::string many;
  std::string repeated;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(" ProjID.n ") != std::string::npos) repeated = line + "\n";
  ASSERT_FALSE(repeated.empty());
  const std::size_t size = (std::size_t{1} << 24) - text.size();
  many.reserve(size);
  while (many.size() + repeated.size() <= size) many += repeated;
  const std::size_t at = text.find(repeated);
  zv::test::WriteFileBytes(record, text.substr(0, at) + many + text.substr(at));
  PutFile(drop / "a.da", DemoBytes(), 0, 0);
  const zv::test::ProgramRun run = RunAs(User(0, 0), drop, "a.da", kMasking, logs.path());
  EXPECT_EQ(run.status, 0) << run.errors.substr(0, 2000);
  EXPECT_LT(run.errors.size(), 4096u) << run.errors.substr(0, 2000);
  EXPECT_TRUE(zv::test::ReadFileBytes(drop / "a.da.bkup") == DemoBytes()) << "the user's save was made";
}

// Writes `bytes` to `path` as another program saves a file: a new file under a name of its own,
// renamed over the old one.
void SaveAsAnotherProgram(const fs::path& path, const std::string& bytes) {
  const fs::path other = path.string() + ".other-program";
  zv::test::WriteFileBytes(other, bytes);
  fs::rename(other, path);
}

// A run killed at any rename of an `inversion` or a `preInversion` line, then the project and its
// backup saved by another program (a sync client, a copy put back by hand): the next run that opens
// the project leaves that later save as it is, in the project and in its backup (before, it
// "undid the interrupted save" over it, and the work the user was told was saved was gone).
TEST_F(CommitRecords, ASaveMadeAfterAKillIsNotUndoneByTheRepair) {
  const fs::path start =
      fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "demo_start.da";
  const std::string later = zv::test::ReadFileBytes(start);
  const std::string laterBackup = "a backup another program wrote\n";
  for (const std::string line : {"inversion\n", "preInversion 2 0 1\n"}) {
    const int renames = RenamesOf(line);
    ASSERT_GE(renames, 2);
    for (int k = 1; k <= renames; ++k) {
      SCOPED_TRACE(line + "killed at rename " + std::to_string(k) + " of " + std::to_string(renames));
      const fs::path folder = Copy("line");
      const zv::test::ProgramRun killed = RunAs(User(0, 0), folder, "demo.da", line, logs.path(),
                                                Faults("rename:" + std::to_string(k) + ":kill"));
      ASSERT_NE(killed.status, 0) << killed.errors;
      // None where the run was killed at the rename that gives its record its name.
      ASSERT_LE(Records(folder).size(), 1u);
      SaveAsAnotherProgram(folder / "demo.da", later);
      SaveAsAnotherProgram(folder / "demo.da.bkup", laterBackup);
      const zv::test::ProgramRun next =
          RunAs(User(0, 0), folder, "demo.da", "* opens the project only\n", logs.path());
      EXPECT_EQ(next.status, 0) << next.errors;
      EXPECT_TRUE(zv::test::ReadFileBytes(folder / "demo.da") == later)
          << "the later save of the project stays";
      EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da.bkup"), laterBackup);
    }
  }
}

// A team folder (setgid, mode 2775, every run with umask 002): B's run is killed inside its save
// and leaves its record; A, another member of the group, then saves the project. A's run either
// repairs the interrupted save or says that one awaits repair, naming the record; and B's next run
// does not undo A's save (before, A's run could not read the record (mode 0600), said nothing and
// saved over the half-changed files, and B's next run undid A's save).
TEST_F(CommitRecords, AColleaguesInterruptedSaveInATeamFolderIsSaidOrRepairedAndNeverUndoesALaterSave) {
  const zv::test::UserIdentity a = User(kVictim, kVictim, {kTeam}, 002);
  const zv::test::UserIdentity b = User(kColleague, kColleague, {kTeam}, 002);
  const int renames = RenamesOf("inversion\n");
  ASSERT_GE(renames, 4);
  for (const int k : {2, renames - 1}) {
    SCOPED_TRACE("B killed at rename " + std::to_string(k) + " of " + std::to_string(renames));
    const fs::path team = work / ("team" + std::to_string(k));
    ASSERT_TRUE(fs::create_directory(team));
    ASSERT_EQ(::chown(team.c_str(), 0, kTeam), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
    PutDemo(team, kColleague, kTeam, true);
    for (const auto& entry : fs::directory_iterator(team)) ::chmod(entry.path().c_str(), 0664);
    const zv::test::ProgramRun killed = RunAs(b, team, "demo.da", "inversion\n", logs.path(),
                                              Faults("rename:" + std::to_string(k) + ":kill"));
    ASSERT_NE(killed.status, 0) << killed.errors;
    ASSERT_EQ(Records(team).size(), 1u);
    const std::string record = Records(team).front().filename().string();

    const zv::test::ProgramRun byA = RunAs(a, team, "demo.da", kOtherMasking, logs.path());
    EXPECT_EQ(byA.status, 0) << byA.errors;
    const bool repaired = byA.errors.find("was undone") != std::string::npos ||
                          byA.errors.find("was completed") != std::string::npos;
    EXPECT_TRUE(repaired || byA.errors.find(record) != std::string::npos)
        << "A is told of the interrupted save, or it is repaired:\n"
        << byA.errors;
    const std::string saved = zv::test::ReadFileBytes(team / "demo.da");
    ASSERT_FALSE(saved == zv::test::ReadFileBytes(*demo / "demo" / "demo.da"))
        << "A's save changed the project";

    const zv::test::ProgramRun byB = RunAs(b, team, "demo.da", "* opens the project only\n", logs.path());
    EXPECT_EQ(byB.status, 0) << byB.errors;
    EXPECT_TRUE(zv::test::ReadFileBytes(team / "demo.da") == saved) << "A's save stays\n" << byB.errors;
  }
}

// Records nothing can clear. A record whose kept names the user removed (hidden files), with the
// project untouched: the first run that opens the project deals with it, no record is left, and
// the next run says nothing of it (before, every run said the project "is not as before" and
// awaited repair). And a line whose result file `ProjID.fsp`, which it is to remove, is removed by
// another run (of the other project in the folder) in the instant between its check and its
// commit: the line succeeds and leaves no record (before, it failed "cannot be removed (No such
// file or directory)" and left a record that every later run reported).
TEST_F(CommitRecords, ARecordWhoseFilesAreGoneIsClearedAndAFileAlreadyGoneIsNoFailure) {
  {
    SCOPED_TRACE("kept names removed by the user");
    const fs::path folder = Copy("kept");
    const std::string project = zv::test::ReadFileBytes(folder / "demo.da");
    const zv::test::ProgramRun killed =
        RunAs(User(0, 0), folder, "demo.da", "inversion\n", logs.path(), Faults("rename:2:kill"));
    ASSERT_NE(killed.status, 0) << killed.errors;
    ASSERT_EQ(Records(folder).size(), 1u);
    ASSERT_TRUE(zv::test::ReadFileBytes(folder / "demo.da") == project) << "the project is untouched";
    for (const std::string& name : zv::test::OwnNames(folder, false))
      if (name.ends_with(".kept")) fs::remove(folder / name);
    const zv::test::ProgramRun first =
        RunAs(User(0, 0), folder, "demo.da", "* opens the project only\n", logs.path());
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(Records(folder).size(), 0u) << first.errors;
    const zv::test::ProgramRun second =
        RunAs(User(0, 0), folder, "demo.da", "* opens the project only\n", logs.path());
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.errors.find("interrupted save"), std::string::npos) << second.errors;
    EXPECT_TRUE(zv::test::ReadFileBytes(folder / "demo.da") == project);
  }
  {
    SCOPED_TRACE("a result file removed by another run just before the commit");
    const fs::path log = logs / "calls.log";
    fs::remove(log);
    ASSERT_EQ(
        RunAs(User(0, 0), Copy("clean"), "demo.da", "preInversion 2 0 1\n", logs.path(), Faults("", log))
            .status,
        0);
    // The link of ProjID.fsp to its kept name, among the links of the commit.
    int links = 0;
    int at = 0;
    std::istringstream calls(zv::test::ReadFileBytes(log));
    for (std::string call; std::getline(calls, call);) {
      if (!call.starts_with("link ")) continue;
      ++links;
      if (call.starts_with("link ProjID.fsp ")) at = links;
    }
    ASSERT_GT(at, 0);
    const fs::path folder = Copy("gone");
    const zv::test::ProgramRun run = RunAs(User(0, 0), folder, "demo.da", "preInversion 2 0 1\n", logs.path(),
                                           Faults("link:" + std::to_string(at) + ":gone"));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(folder / "ProjID.fsp"));
    EXPECT_FALSE(fs::exists(folder / "demo_f.results"));
    EXPECT_EQ(zv::test::OwnNames(folder, false), std::vector<std::string>{});
  }
}

// Runs `commands` as root on `project` in `folder` with `faults`.
zv::test::ProgramRun RunRoot(const fs::path& folder, const std::string& project, const std::string& commands,
                             const fs::path& logs, const std::string& faults = "") {
  return RunAs(User(0, 0), folder, project, commands, logs, faults);
}

// A save killed inside its commit on an exFAT stick (a medium that ignores the case of letters and
// makes no second name of a file) is repaired when the project is next opened however it is
// reached: as `DEMO.DA`, and through a symbolic link from a folder on another disk. Every file is
// then as before the line or as a clean run leaves it, with none of the program's names left, and
// the run's saving line saves (before, `DEMO.DA` neither repaired nor mentioned the save of
// `demo.da`, and the link ran on the half-changed files without a word; later, the repair through
// `DEMO.DA` was followed by a saving line that failed, the project "changed by another program",
// or by no line at all, the project repaired "cannot be read").
TEST_F(CommitRecords, AnInterruptedSaveOnAStickIsRepairedHoweverTheProjectIsReached) {
  zv::test::ExfatStick stick;
  if (!stick.Ready()) GTEST_SKIP() << stick.Why();
  const fs::path folder = stick.path() / "demo";
  PutLeanDemo(folder);
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
  const fs::path log = logs / "calls.log";
  ASSERT_EQ(RunRoot(folder, "demo.da", "inversion\n", logs.path(), Faults("", log)).status, 0);
  const std::map<std::string, std::string> after = zv::test::FolderContents(folder);
  const int renames = zv::test::CountCalls(log, "rename");
  ASSERT_GE(renames, 4);
  const fs::path elsewhere = work / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_symlink(folder / "demo.da", elsewhere / "site.da");
  struct Way {
    const char* what;
    fs::path folder;
    const char* name;
  };
  const Way ways[] = {{"as DEMO.DA", folder, "DEMO.DA"}, {"through a link", elsewhere, "site.da"}};
  // The renames of the commit's steps (not those that give a record its name, before which the
  // run has changed nothing and left no record).
  std::vector<int> steps;
  int at = 0;
  for (const std::string& line : zv::test::TextLines(zv::test::ReadFileBytes(log)))
    if (line.starts_with("rename ") && !(++at, line.ends_with(".journal"))) steps.push_back(at);
  ASSERT_GE(steps.size(), 4u);
  for (const Way& way : ways) {
    for (const int k : {steps[1], steps[steps.size() / 2], steps[steps.size() - 2]}) {
      SCOPED_TRACE(std::string(way.what) + ", killed at rename " + std::to_string(k) + " of " +
                   std::to_string(renames));
      PutLeanDemo(folder);
      ASSERT_NE(RunRoot(folder, "demo.da", "inversion\n", logs.path(),
                        Faults("rename:" + std::to_string(k) + ":kill"))
                    .status,
                0);
      ASSERT_FALSE(Records(folder).empty());
      const zv::test::ProgramRun next = RunRoot(way.folder, way.name, kMasking, logs.path());
      EXPECT_EQ(next.status, 0) << next.errors;
      EXPECT_NE(next.errors.find("1 command run, 0 failed"), std::string::npos) << next.errors;
      // The saving line leaves the project's bytes as they are and makes its backup anew.
      const auto withoutBackup = [](std::map<std::string, std::string> contents) {
        contents.erase("demo.da.bkup");
        return contents;
      };
      const std::map<std::string, std::string> now = withoutBackup(zv::test::FolderContents(folder));
      EXPECT_TRUE(now == withoutBackup(before) || now == withoutBackup(after)) << next.errors;
      EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{}) << next.errors;
    }
  }
}

// On FAT through a FUSE driver (fusefat, which refuses a file rewritten in place after it was cut
// short), a saving `masking` line, a `report` and an `export` on an existing project write their
// files (before, every save of an existing project there failed, blaming the backup).
TEST_F(CommitRecords, OnFatThroughAFuseDriverALineSavesAndWritesItsFiles) {
  zv::test::ExfatStick stick(zv::test::StickFormat::kFatThroughFusefat);
  if (!stick.Ready()) GTEST_SKIP() << stick.Why();
  const fs::path folder = stick.path() / "demo";
  PutLeanDemo(folder);
  const std::string project = zv::test::ReadFileBytes(folder / "demo.da");
  const zv::test::ProgramRun run = RunRoot(
      folder, "demo.da", std::string(kOtherMasking) + "report r.ps\nexport out 2-4m 1 2 3\n", logs.path());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("3 commands run, 0 failed"), std::string::npos) << run.errors;
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "demo.da.bkup") == project) << "the project was saved";
  EXPECT_FALSE(zv::test::ReadFileBytes(folder / "demo.da") == project) << "the project was saved";
  EXPECT_TRUE(fs::exists(folder / "r.ps"));
  int outs = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    outs += entry.path().filename().string().starts_with("out");
  EXPECT_GE(outs, 2);
  EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
}

// Gives every file of `folder` a modification time two hours old, as a project saved on an earlier
// day has.
void SavedAnEarlierDay(const fs::path& folder) {
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const auto& entry : fs::directory_iterator(folder)) fs::last_write_time(entry.path(), earlier);
}

// A kill at every rename of a saving `masking` line, of a `preInversion` and of an `inversion` on a
// stick (exFAT through its FUSE driver; and the masking on FAT through fusefat, which makes no
// second names and gives a file the time of its rename on the medium), with the project's files saved an
// earlier day; then, at every rename or every other one, the stick unmounted and mounted again (as after a
// pulled stick or a power cut, which gives every file a new number): the next run that opens the project
// leaves every file as before the line or as a clean run leaves it, and none of the program's names (before,
// nothing was recognised after the new mount: the files stayed mixed and the hidden names stayed for good;
// and on FAT the repair took the kept files, renamed that hour later, for gone, removed the record and left
// the project missing under a hidden name).
TEST_F(CommitRecords, AfterTheStickIsMountedAgainAnInterruptedSaveIsStillRepaired) {
  struct Case {
    zv::test::StickFormat format;
    std::string line;
    int remountEvery;  // remounted after the kills at every rename (1) or every other one (2)
  };
  const Case cases[] = {{zv::test::StickFormat::kExfat, kOtherMasking, 1},
                        {zv::test::StickFormat::kExfat, "preInversion 2 0 1\n", 1},
                        {zv::test::StickFormat::kExfat, "inversion\n", 2},
                        {zv::test::StickFormat::kFatThroughFusefat, kOtherMasking, 2}};
  int ran = 0;
  std::string skipped;
  for (const Case& c : cases) {
    const bool fat = c.format == zv::test::StickFormat::kFatThroughFusefat;
    SCOPED_TRACE((fat ? "FAT through fusefat, " : "exFAT, ") + c.line);
    zv::test::ExfatStick stick(c.format);
    if (!stick.Ready()) {
      skipped = stick.Why();
      continue;
    }
    ++ran;
    const fs::path folder = stick.path() / "demo";
    PutLeanDemo(folder);
    SavedAnEarlierDay(folder);
    const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
    const fs::path log = logs / "calls.log";
    fs::remove(log);
    ASSERT_EQ(RunRoot(folder, "demo.da", c.line, logs.path(), Faults("", log)).status, 0);
    const std::map<std::string, std::string> after = zv::test::FolderContents(folder);
    ASSERT_NE(before, after);
    const int renames = zv::test::CountCalls(log, "rename");
    ASSERT_GE(renames, 2);
    for (int k = 1; k <= renames; ++k) {
      const bool remount = k % c.remountEvery == 0;
      SCOPED_TRACE(c.line + "killed at rename " + std::to_string(k) + " of " + std::to_string(renames) +
                   (remount ? ", mounted again" : ""));
      PutLeanDemo(folder);
      SavedAnEarlierDay(folder);
      ASSERT_NE(
          RunRoot(folder, "demo.da", c.line, logs.path(), Faults("rename:" + std::to_string(k) + ":kill"))
              .status,
          0);
      if (remount) {
        ASSERT_TRUE(stick.Remount());
      }
      const zv::test::ProgramRun next = RunRoot(folder, "demo.da", "* opens the project only\n", logs.path());
      EXPECT_EQ(next.status, 0) << next.errors;
      const std::map<std::string, std::string> now = zv::test::FolderContents(folder);
      EXPECT_TRUE(now == before || now == after) << next.errors;
      EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{}) << next.errors;
    }
  }
  if (ran == 0) GTEST_SKIP() << skipped;
}

// A `preInversion` killed inside its commit on an exFAT stick, where every replacement is in place
// and the removals are under way: the next run completes it, removals included, so that the
// result files of the inversion it dropped (ProjID.fsp, .n, .r) and its report demo_f.results are
// gone (before, the completion skipped the removals on a medium without second names).
TEST_F(CommitRecords, ACompletionOnAStickMakesTheRemovalsToo) {
  zv::test::ExfatStick stick;
  if (!stick.Ready()) GTEST_SKIP() << stick.Why();
  const fs::path folder = stick.path() / "demo";
  PutLeanDemo(folder);
  const fs::path log = logs / "calls.log";
  ASSERT_EQ(RunRoot(folder, "demo.da", "preInversion 2 0 1\n", logs.path(), Faults("", log)).status, 0);
  const std::map<std::string, std::string> after = zv::test::FolderContents(folder);
  const int renames = zv::test::CountCalls(log, "rename");
  PutLeanDemo(folder);
  ASSERT_NE(RunRoot(folder, "demo.da", "preInversion 2 0 1\n", logs.path(),
                    Faults("rename:" + std::to_string(renames) + ":kill"))
                .status,
            0);
  const zv::test::ProgramRun next = RunRoot(folder, "demo.da", "* opens the project only\n", logs.path());
  EXPECT_EQ(next.status, 0) << next.errors;
  for (const char* gone : {"ProjID.fsp", "ProjID.n", "ProjID.r", "demo_f.results"})
    EXPECT_FALSE(fs::exists(folder / gone)) << gone << "\n" << next.errors;
  EXPECT_TRUE(zv::test::FolderContents(folder) == after) << next.errors;
  EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{}) << next.errors;
}

}  // namespace
}  // namespace commit_records
