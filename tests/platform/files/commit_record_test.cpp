// The records of interrupted commits as input: what a record must be for a run to act on it, and
// what a repair may change.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/files/own_temporaries.h"
#include "tests/platform/files/commit_record_fuzz.h"
#include "tests/util/exfat_stick.h"
#include "tests/util/fuzz_corpus.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

// Collects the repair notices while it lives.
class NoticeCapture {
 public:
  NoticeCapture() {
    Notices().clear();
    SetRepairNotice([](const std::string& text) { Notices().push_back(text); });
  }
  ~NoticeCapture() { SetRepairNotice(nullptr); }
  NoticeCapture(const NoticeCapture&) = delete;
  NoticeCapture& operator=(const NoticeCapture&) = delete;
};

// A file of a commit: its contents before (empty: none) and after (a removal: none).
struct Planned {
  std::string name;
  std::string before;
  std::string after;
  bool remove = false;
};

// Makes the files of `files` in `folder`, their new contents under temporaries of this run, and a
// commit of them with its record; carries out its first `done` steps as the writer does, then
// leaves the record as a run killed there does.
void Interrupt(const fs::path& folder, const std::vector<Planned>& files, std::size_t done) {
  static unsigned long n = 9000;
  CommitRecord commit;
  commit.folders.push_back(OpenFolderOf(folder.string()));
  ASSERT_TRUE(commit.folders.front());
  for (const Planned& file : files) {
    if (!file.before.empty()) zv::test::WriteFileBytes(folder / file.name, file.before);
    CommitStep step;
    step.name = file.name;
    step.remove = file.remove;
    if (!file.remove) {
      step.temporary = fs::path(TemporaryName((folder / file.name).string(), n++)).filename().string();
      zv::test::WriteFileBytes(folder / step.temporary, file.after);
    }
    commit.steps.push_back(step);
  }
  ASSERT_EQ(BeginCommit(commit), 0);
  const int at = commit.folders.front()->fd;
  for (std::size_t i = 0; i < done; ++i) {
    const CommitStep& step = commit.steps[i];
    if (step.aside && !step.keep.empty()) {
      ASSERT_EQ(::renameat(at, step.name.c_str(), at, step.keep.c_str()), 0);
    }
    if (!step.remove) {
      ASSERT_EQ(::renameat(at, step.temporary.c_str(), at, step.name.c_str()), 0);
    } else if (!step.aside) {
      ASSERT_EQ(::unlinkat(at, step.name.c_str(), 0), 0);
    }
  }
  LeaveCommit(commit);
}

// The record a killed run left in `folder`.
fs::path RecordIn(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().ends_with(".journal")) return entry.path();
  return {};
}

// "<inode>:<owner>:<size>:<seconds>:<nanoseconds>" of `path`, as a record names a file.
std::string IdentityField(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_uid) + ":" + std::to_string(st.st_size) +
         ":" + std::to_string(st.st_mtim.tv_sec) + ":" + std::to_string(st.st_mtim.tv_nsec);
}

constexpr char kTemporary[] = ".zelvora-0123456789abcdef-1-1";
constexpr char kKept[] = ".zelvora-0123456789abcdef-1-2.kept";

std::string FolderLine(const std::string& absolute, const std::string& record = ".zelvora-1-1.journal") {
  return "folder 1 2 1 " + absolute + " " + record + "\n";
}

// The folder line of the folder `path` as its record gives it.
std::string FolderLineOf(const fs::path& path, const std::string& record) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return "folder " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " 1 " +
         fs::absolute(path).string() + " " + record + "\n";
}

std::string StepLine(const std::string& kind, const std::string& name, const std::string& temporary,
                     const std::string& keep, std::size_t folder = 0) {
  const std::string id = "7:0:2:0:0";
  return "step " + std::to_string(folder) + " " + kind + " " + name + " " + temporary + " " +
         (temporary == "\\-" ? "-" : id) + " " + keep + " " + (keep == "\\-" ? "-" : id) + "\n";
}

std::string RecordText(const std::string& lines) {
  return std::string("zelvora commit record 2\n") + lines + "end\n";
}

// Every name a record gives is a plain name in its folder, kept and new files have names of the
// program's own form that no step has, and a record is no longer or bigger than a commit's: any
// other text is refused before anything is done, with a short reason.
TEST(CommitRecordText, ARecordIsTakenOnlyWithPlainNamesOfItsOwnFormAndTheSizeOfACommit) {
  const std::string folder = FolderLine("/tmp/f");
  const std::string replace = StepLine("replace", "a.da", kTemporary, kKept);
  std::vector<RecordFolder> folders;
  std::vector<CommitStep> steps;
  std::string why;
  ASSERT_TRUE(ParseCommitRecord(RecordText(folder + replace), folders, steps, why)) << why;
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].keep, kKept);
  std::string manySteps;
  for (std::size_t i = 0; i <= kMostCommitSteps; ++i)
    manySteps += StepLine("replace", "f" + std::to_string(i),
                          ".zelvora-0123456789abcdef-1-" + std::to_string(100 + i), "\\-");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a file in a subfolder", RecordText(folder + StepLine("replace", "sub/a.da", kTemporary, kKept))},
      {"the folder above", RecordText(folder + StepLine("remove", "..", "\\-", kKept))},
      {"a kept name outside the folder",
       RecordText(folder + StepLine("remove", "a.da", "\\-", "../home/thesis.txt"))},
      {"an absolute kept name", RecordText(folder + StepLine("remove", "a.da", "\\-", "/home/u/thesis.txt"))},
      {"another project as the kept file",
       RecordText(folder + StepLine("replace", "a.da", kTemporary, "b.da"))},
      {"another project as the new file", RecordText(folder + StepLine("replace", "a.da", "b.da", kKept))},
      {"a kept name that is a step's name",
       RecordText(folder + StepLine("replace", "a.da", kTemporary, kKept) +
                  StepLine("remove", kKept, "\\-", kKept))},
      {"a file named twice", RecordText(folder + replace + replace)},
      {"a relative folder", RecordText(FolderLine("tmp/f") + replace)},
      {"a record name of another form", RecordText(FolderLine("/tmp/f", "a.da") + replace)},
      {"a step of a folder it does not name",
       RecordText(folder + StepLine("replace", "a.da", kTemporary, kKept, 1))},
      {"more steps than a commit has", RecordText(folder + manySteps)},
      {"a text bigger than any record",
       RecordText(folder + replace) + std::string(LongestCommitRecord(), '\n')},
      {"no end", std::string("zelvora commit record 2\n") + folder + replace},
      {"an identity that is no number",
       RecordText(folder + "step 0 replace a.da " + kTemporary + " 7:0:x:0:0 " + kKept + " 7:0:2:0:0\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    why.clear();
    EXPECT_FALSE(ParseCommitRecord(c.text, folders, steps, why));
    EXPECT_FALSE(why.empty());
    EXPECT_LT(why.size(), 200u) << why;
  }
}

// Records planted in a folder in this user's name, which would send the repair outside the
// folder, onto another project or into a second folder: no file changes, and each is said once.
TEST(CommitRecordText, APlantedRecordChangesNoFileOutsideItsCommit) {
  zv::test::TempDir dir;
  const fs::path shared = dir / "shared";
  const fs::path elsewhere = dir / "private";
  fs::create_directories(shared);
  fs::create_directories(elsewhere);
  zv::test::WriteFileBytes(dir / "thesis.txt", "thesis");
  zv::test::WriteFileBytes(elsewhere / "secret.txt", "secret");
  zv::test::WriteFileBytes(shared / "a.da", "a1");
  zv::test::WriteFileBytes(shared / "b.da", "b1");
  zv::test::WriteFileBytes(shared / kTemporary, "xx");
  const std::string a = IdentityField(shared / "a.da");
  const std::string here = FolderLineOf(shared, ".zelvora-1-1.journal");
  const auto step = [](const std::string& kind, const std::string& name, const std::string& temporary,
                       const std::string& newId, const std::string& keep, const std::string& keptId,
                       std::size_t folder = 0) {
    return "step " + std::to_string(folder) + " " + kind + " " + name + " " + temporary + " " + newId + " " +
           keep + " " + keptId + "\n";
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a kept name up and out of the folder",
       RecordText(here + step("replace", "a.da", kTemporary, a, "../thesis.txt",
                              IdentityField(dir / "thesis.txt")))},
      {"an absolute kept name",
       RecordText(here + step("remove", "a.da", "\\-", "-", (dir / "thesis.txt").string(),
                              IdentityField(dir / "thesis.txt")))},
      {"another project as the kept file",
       RecordText(here + step("replace", "a.da", kTemporary, a, "b.da", IdentityField(shared / "b.da")))},
      {"the project as its own kept file", RecordText(here + step("remove", "a.da", "\\-", "-", "a.da", a))},
      {"a second folder without its record",
       RecordText(here + FolderLineOf(elsewhere, ".zelvora-1-2.journal") +
                  step("replace", "a.da", kTemporary, IdentityField(shared / kTemporary), "\\-", "-") +
                  step("replace", "secret.txt", ".zelvora-0123456789abcdef-1-3",
                       IdentityField(elsewhere / "secret.txt"), "\\-", "-", 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NoticeCapture notices;
    zv::test::WriteFileBytes(shared / ".zelvora-1-1.journal", c.text);
    const auto beforeElsewhere = zv::test::FolderContents(elsewhere);
    RecoverInterruptedCommit((shared / "a.da").string());
    RecoverInterruptedCommit((shared / "a.da").string());
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "thesis.txt"), "thesis");
    EXPECT_EQ(zv::test::ReadFileBytes(elsewhere / "secret.txt"), "secret");
    EXPECT_EQ(zv::test::ReadFileBytes(shared / "a.da"), "a1");
    EXPECT_EQ(zv::test::ReadFileBytes(shared / "b.da"), "b1");
    EXPECT_EQ(zv::test::FolderContents(elsewhere), beforeElsewhere);
    EXPECT_LE(Notices().size(), 1u);
    fs::remove(shared / ".zelvora-1-1.journal");
    zv::test::WriteFileBytes(shared / kTemporary, "xx");
  }
}

// A record is acted on only where this user's runs wrote it, or where it is a team's: in a folder
// that is not sticky, of the folder's group. Another user's record in a shared folder is left, and
// said once.
TEST(CommitRecordText, AnotherUsersRecordInASharedFolderIsNotActedOn) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs to give a record to another user";
  }
  struct Case {
    const char* what;
    mode_t folderMode;
    gid_t folderGroup;
    bool another;
    bool actedOn;
  };
  const Case cases[] = {{"this user's, in a shared folder", 01777, 0, false, true},
                        {"another user's, in a shared folder", 01777, 0, true, false},
                        {"a colleague's, in the team's folder", 02775, 65534, true, true},
                        {"another group's, in a folder that is not sticky", 0775, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::test::TempDir dir;
    const fs::path folder = dir / "f";
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, c.folderGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    Interrupt(folder, {{"a.da", "a1", "a2"}, {"b.da", "b1", "b2"}}, 1);
    const fs::path record = RecordIn(folder);
    ASSERT_FALSE(record.empty());
    if (c.another) {
      ASSERT_EQ(::chown(record.c_str(), 65534, 65534), 0);
    }
    NoticeCapture notices;
    RecoverInterruptedCommit((folder / "a.da").string());
    RecoverInterruptedCommit((folder / "b.da").string());
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "a.da"), c.actedOn ? "a1" : "a2");
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "b.da"), "b1");
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices().front().find(c.actedOn ? "was undone" : "not acted on"), std::string::npos)
        << Notices().front();
    EXPECT_EQ(fs::exists(record), !c.actedOn);
  }
}

// Records other users' runs wrote in one folder (a drop folder everyone writes) are said in one
// line with their number, however many there are and however often the run opens the file.
TEST(CommitRecordText, OtherUsersRecordsInOneFolderAreSaidInOneLine) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs to give records to other users";
  }
  zv::test::TempDir dir;
  const fs::path folder = dir / "drop";
  fs::create_directories(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  for (int i = 0; i < 5; ++i) Interrupt(folder, {{"a.da", "a1", "a" + std::to_string(i + 2)}}, 0);
  int records = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.path().string().ends_with(".journal")) continue;
    ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    ++records;
  }
  ASSERT_EQ(records, 5);
  NoticeCapture notices;
  RecoverInterruptedCommit((folder / "a.da").string());
  RecoverInterruptedCommit((folder / "a.da").string());
  ASSERT_EQ(Notices().size(), 1u) << Notices().back();
  EXPECT_NE(Notices().front().find("5 records of interrupted saves in the folder " + folder.string() +
                                   " were not written by this user's runs and are not acted on"),
            std::string::npos)
      << Notices().front();
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "a.da"), "a1");
}

// Through a read-only mount an interrupted save awaits repair, said as read-only (also to root,
// who may write any folder that can be written); the files and the record stay as they are.
TEST(CommitRecordText, AnInterruptedSaveThroughAReadOnlyMountIsSaidAsReadOnly) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs to mount a folder read-only";
  }
  zv::test::TempDir dir;
  const fs::path folder = dir / "f";
  const fs::path mount = dir / "ro";
  fs::create_directories(folder);
  fs::create_directories(mount);
  Interrupt(folder, {{"a.da", "a1", "a2"}, {"b.da", "b1", "b2"}}, 1);
  const std::string at = zv::test::ShellQuoted(mount.string());
  if (std::system(("mount --bind " + zv::test::ShellQuoted(folder.string()) + " " + at +
                   " 2>/dev/null && mount -o remount,ro,bind " + at + " 2>/dev/null")
                      .c_str()) != 0) {
    (void)std::system(("umount " + at + " 2>/dev/null").c_str());
    GTEST_SKIP() << "no read-only bind mount here";
  }
  {
    NoticeCapture notices;
    RecoverInterruptedCommit((mount / "a.da").string());
    EXPECT_EQ(std::system(("umount " + at).c_str()), 0);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices().front().find("awaits repair"), std::string::npos) << Notices().front();
    EXPECT_NE(Notices().front().find(mount.string() + " is on a read-only medium or mount"),
              std::string::npos)
        << Notices().front();
    EXPECT_EQ(Notices().front().find("a user who may write"), std::string::npos) << Notices().front();
  }
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "a.da"), "a2");
  EXPECT_FALSE(RecordIn(folder).empty());
}

// On a write-protected stick (exFAT through FUSE mounted read-only), whose files all have the
// owner its mount gives, the user's own interrupted save awaits repair, said as read-only.
TEST(CommitRecordText, TheUsersOwnRecordOnAWriteProtectedStickAwaitsRepair) {
  zv::test::ExfatStick stick;
  if (!stick.Ready()) {
    GTEST_SKIP() << stick.Why();
  }
  ASSERT_TRUE(stick.Remount("uid=65534"));
  Interrupt(stick.path(), {{"a.da", "a1", "a2"}, {"b.da", "b1", "b2"}}, 1);
  ASSERT_TRUE(stick.Remount("ro,uid=65534"));
  NoticeCapture notices;
  RecoverInterruptedCommit((stick.path() / "a.da").string());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_NE(Notices().front().find("awaits repair"), std::string::npos) << Notices().front();
  EXPECT_NE(Notices().front().find("is on a read-only medium or mount"), std::string::npos)
      << Notices().front();
  EXPECT_EQ(zv::test::ReadFileBytes(stick.path() / "a.da"), "a2");
}

// A record an earlier version of the program wrote (as it wrote it, a run killed after the first
// step of its commit) is said once as an interrupted save this version does not repair, naming
// each copy it kept and the file it belongs to, and removed; the files and the copies stay.
TEST(CommitRecordText, ARecordOfAnEarlierVersionIsSaidOnceNamingItsCopiesAndRemoved) {
  zv::test::TempDir dir;
  const std::string pid = std::to_string(::getpid());
  const std::string temporary = ".zelvora-0123456789abcdef-" + pid + "-6";
  const std::string kept = ".zelvora-0123456789abcdef-" + pid + "-7.kept";
  const std::string keptAside = ".zelvora-fedcba9876543210-" + pid + "-8.kept";
  const std::string record = ".zelvora-" + pid + "-5.journal";
  zv::test::WriteFileBytes(dir / "a.da", "a1");
  fs::create_hard_link(dir / "a.da", dir / kept);
  zv::test::WriteFileBytes(dir / temporary, "a2");
  zv::test::WriteFileBytes(dir / keptAside, "b1");  // b.fsp renamed aside, its removal's first step
  struct stat folderStat {};
  ASSERT_EQ(::stat(dir.path().c_str(), &folderStat), 0);
  const auto inode = [](const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return std::to_string(st.st_ino);
  };
  zv::test::WriteFileBytes(
      dir / record, "zelvora commit record 1\nfolder " + std::to_string(folderStat.st_dev) + " " +
                        std::to_string(folderStat.st_ino) + " " + fs::absolute(dir.path()).string() + " " +
                        record + "\nstep 0 replace a.da " + temporary + " " + inode(dir / temporary) + " " +
                        kept + " " + inode(dir / kept) + " linked\nstep 0 remove b.fsp \\- 0 " + keptAside +
                        " " + inode(dir / keptAside) + " aside\nend\n");
  NoticeCapture notices;
  RecoverInterruptedCommit((dir / "a.da").string());
  RecoverInterruptedCommit((dir / "a.da").string());
  ASSERT_EQ(Notices().size(), 1u) << Notices().back();
  const std::string& said = Notices().front();
  EXPECT_NE(
      said.find("an interrupted save of an earlier version of this program is not repaired by this version"),
      std::string::npos)
      << said;
  for (const std::string& named :
       {(dir / kept).string() + " (kept of " + (dir / "a.da").string() + ")",
        (dir / temporary).string() + " (new contents of " + (dir / "a.da").string() + ")",
        (dir / keptAside).string() + " (kept of " + (dir / "b.fsp").string() + ")", (dir / record).string()})
    EXPECT_NE(said.find(named), std::string::npos) << named << "\n" << said;
  EXPECT_FALSE(fs::exists(dir / record));
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "a.da"), "a1");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / temporary), "a2");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / keptAside), "b1");
  EXPECT_TRUE(fs::exists(dir / kept));
}

// The repair changes a file only where it is as the record left it: a file saved since by another
// program (a new file, or the file written over) is left and named once; a record whose hidden
// names the user removed while the files stayed untouched is cleared without a word.
TEST(CommitRecordText, AFileChangedAfterTheRecordIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::size_t done;
    int change;  // 0 none, 1 a.da replaced by another program, 2 a.da written over, 3 kept names removed
    const char* a;
    const char* said;
  };
  const Case cases[] = {{"saved by another program", 1, 1, "a3 by another program", "changed after it"},
                        {"written over by another program", 1, 2, "a3 written over", "changed after it"},
                        {"hidden names removed, files untouched", 0, 3, "a1", nullptr},
                        {"untouched", 1, 0, "a1", "was undone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::test::TempDir dir;
    Interrupt(dir.path(), {{"a.da", "a1", "a2"}, {"a.da.bkup", "a0", "a1"}, {"b.fsp", "b1", "b2"}}, c.done);
    if (c.change == 1) {
      zv::test::WriteFileBytes(dir / "other", c.a);
      fs::rename(dir / "other", dir / "a.da");
    } else if (c.change == 2) {
      zv::test::WriteFileBytes(dir / "a.da", c.a);
    } else if (c.change == 3) {
      for (const std::string& name : zv::test::OwnNames(dir.path()))
        if (!name.ends_with(".journal")) fs::remove(dir / name);
    }
    NoticeCapture notices;
    RecoverInterruptedCommit((dir / "a.da").string());
    RecoverInterruptedCommit((dir / "b.fsp").string());
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "a.da"), c.a);
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "a.da.bkup"), "a0");
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "b.fsp"), "b1");
    EXPECT_EQ(zv::test::OwnNames(dir.path()), std::vector<std::string>{});
    if (c.said == nullptr) {
      EXPECT_EQ(Notices(), std::vector<std::string>{});
    } else {
      ASSERT_EQ(Notices().size(), 1u);
      EXPECT_NE(Notices().front().find(c.said), std::string::npos) << Notices().front();
      if (c.change != 0) {
        EXPECT_NE(Notices().front().find((dir / "a.da").string()), std::string::npos) << Notices().front();
      }
    }
  }
}

// A later save of the project, made while the interrupted save could not be repaired, keeps the
// backup it made: here the project saved since holds "a3" and its backup is the project before
// that save, the very file the interrupted save had made the backup (before, the repair kept the
// later project but put back the backup from before the interrupted save, two saves old).
TEST(CommitRecordText, ALaterSaveOfTheProjectKeepsItsBackup) {
  zv::test::TempDir dir;
  Interrupt(dir.path(), {{"a.da.bkup", "a0", "a1"}, {"a.da", "a1", "a2"}, {"b.fsp", "b1", "b2"}}, 1);
  zv::test::WriteFileBytes(dir / "saved", "a3");
  fs::rename(dir / "saved", dir / "a.da");
  NoticeCapture notices;
  RecoverInterruptedCommit((dir / "a.da").string());
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "a.da"), "a3");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "a.da.bkup"), "a1");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "b.fsp"), "b1");
  EXPECT_EQ(zv::test::OwnNames(dir.path()), std::vector<std::string>{});
}

// A copy of a folder holding an interrupted save (every file number new): copied with its times
// (cp -a, a record others may write, as from a medium that keeps no modes, in a folder only its
// owner may write) the save is undone as in the folder itself; copied without them, the record and
// its kept copies are left and said once, and no file is called changed (before, every file was
// "changed after it was interrupted", the record went and the hidden names stayed for good).
TEST(CommitRecordText, ACopiedFolderIsRepairedWhereItsFilesAreMatchedAndElseLeft) {
  struct Case {
    const char* what;
    const char* copy;
    bool repaired;
  };
  for (const Case& c : {Case{"with its times", "cp -a", true}, Case{"without its times", "cp -r", false}}) {
    SCOPED_TRACE(c.what);
    zv::test::TempDir dir;
    const fs::path original = dir / "site";
    const fs::path copy = dir / "copy";
    fs::create_directory(original);
    Interrupt(original, {{"a.da.bkup", "a0", "a1"}, {"a.da", "a1", "a2"}, {"b.fsp", "b1", "b2"}}, 2);
    ASSERT_EQ(zv::test::RunCaptured(c.copy + std::string(" ") + zv::test::ShellQuoted(original.string()) +
                                        " " + zv::test::ShellQuoted(copy.string()),
                                    dir.path())
                  .status,
              0);
    fs::remove_all(original);
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(RecordIn(copy).c_str(), 0777), 0);
    const std::vector<std::string> hidden = zv::test::OwnNames(copy);
    const std::string a = zv::test::ReadFileBytes(copy / "a.da");
    NoticeCapture notices;
    RecoverInterruptedCommit((copy / "a.da").string());
    ASSERT_EQ(Notices().size(), 1u);
    const std::string& said = Notices().front();
    EXPECT_EQ(said.find("changed"), std::string::npos) << said;
    if (c.repaired) {
      EXPECT_NE(said.find("was undone"), std::string::npos) << said;
      EXPECT_EQ(zv::test::ReadFileBytes(copy / "a.da"), "a1");
      EXPECT_EQ(zv::test::ReadFileBytes(copy / "a.da.bkup"), "a0");
      EXPECT_EQ(zv::test::OwnNames(copy), std::vector<std::string>{});
    } else {
      EXPECT_NE(said.find("could not be matched"), std::string::npos) << said;
      EXPECT_NE(said.find(".kept"), std::string::npos) << said;
      EXPECT_EQ(zv::test::ReadFileBytes(copy / "a.da"), a);
      EXPECT_EQ(zv::test::OwnNames(copy), hidden);
    }
    EXPECT_EQ(zv::test::ReadFileBytes(copy / "b.fsp"), "b1");
  }
}

// On a stick that numbers its files anew at each mount and makes no second names (exFAT through
// FUSE), a commit killed part way is repaired after the stick was mounted again, whichever
// spelling of the file the next run opens: undone where a new file is not in place yet, completed,
// removals included, where every new file is.
TEST(CommitRecordText, AnInterruptedCommitOnAStickIsRepairedAfterItIsMountedAgain) {
  zv::test::ExfatStick stick;
  if (!stick.Ready()) {
    GTEST_SKIP() << stick.Why();
  }
  struct Case {
    const char* what;
    std::size_t done;
    const char* a;
    bool removed;
    const char* said;
  };
  for (const Case& c :
       {Case{"undone", 1, "a1", false, "was undone"}, Case{"completed", 2, "a2", true, "was completed"}}) {
    SCOPED_TRACE(c.what);
    const fs::path folder = stick.path() / c.what;
    fs::create_directories(folder);
    Interrupt(folder, {{"a.da", "a1", "a2"}, {"b.fsp", "b1", "b2"}, {"p.n", "n1", "", true}}, c.done);
    ASSERT_TRUE(stick.Remount());
    NoticeCapture notices;
    RecoverInterruptedCommit((folder / "A.DA").string());
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "a.da"), c.a);
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "b.fsp"), c.removed ? "b2" : "b1");
    EXPECT_EQ(fs::exists(folder / "p.n"), !c.removed);
    EXPECT_EQ(zv::test::OwnNames(folder), std::vector<std::string>{});
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices().front().find(c.said), std::string::npos) << Notices().front();
  }
}

TEST(CommitRecordText, TheFuzzBodyHoldsOverTheCommittedInputs) {
  zv::test::RunFuzzCorpus("commit_record", fuzz::FuzzCommitRecord);
}

}  // namespace
}  // namespace zv::files
