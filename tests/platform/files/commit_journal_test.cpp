#include "platform/files/commit_journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/descriptor_io.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"
#include "platform/files/scratch_file.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

// The names of `folder` that start with a dot: the program's own, which a finished write leaves
// none of.
std::vector<std::string> OwnNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
  return names;
}

mode_t ModeOfFile(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A rename that fails in the middle of a stage's commit (here the target turned into a folder
// after it was judged) puts back every file already replaced, the backup copy too, and leaves no
// name of the writer behind.
TEST(CommitRecord, AStepThatFailsPutsBackEveryFileTheCommitChangedAlready) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "p.da", "project v1");
  zv::test::WriteFileBytes(dir / "p.da.bkup", "project v0");
  zv::test::WriteFileBytes(dir / "a.fsp", "a v1");
  zv::test::WriteFileBytes(dir / "gone.n", "n v1");
  zv::test::WriteFileBytes(dir / "z.pfl", "z v1");
  std::string message;
  std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
  before["z.pfl"] = "not a file";
  {
    WriteStage stage;
    ASSERT_EQ(ReplaceFile((dir / "p.da").string(), "project v2", true, message), 0) << message;
    ASSERT_EQ(ReplaceFile((dir / "a.fsp").string(), "a v2", false, message), 0) << message;
    ASSERT_EQ(ReplaceFile((dir / "new.r").string(), "r v2", false, message), 0) << message;
    ASSERT_EQ(RemoveFile((dir / "gone.n").string(), message), 0) << message;
    ASSERT_EQ(ReplaceFile((dir / "z.pfl").string(), "z v2", false, message), 0) << message;
    // The last replacement cannot be put in place: its name is a folder now.
    fs::remove(dir / "z.pfl");
    fs::create_directories(dir / "z.pfl" / "inside");
    EXPECT_EQ(stage.Commit(message), -1);
  }
  EXPECT_NE(message.find((dir / "z.pfl").string() + ": cannot be replaced ("), std::string::npos) << message;
  EXPECT_EQ(message.find("not as before"), std::string::npos) << message;
  EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
  EXPECT_EQ(OwnNamesIn(dir.path()), std::vector<std::string>{});
}

// A project whose backup is a second name of the same file: the backup already is the previous
// file, and the save leaves no temporary beside it.
TEST(CommitRecord, AProjectAndItsBackupThatAreOneFileLeaveNoTemporary) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "p.da", "v1");
  fs::create_hard_link(dir / "p.da", dir / "p.da.bkup");
  std::string message;
  ASSERT_EQ(ReplaceFile((dir / "p.da").string(), "v2", true, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "v2");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "v1");
  EXPECT_EQ(OwnNamesIn(dir.path()), std::vector<std::string>{});
}

// A temporary is removed as left over only when its lock shows that its run has ended: a process
// test cannot see a run of another pid namespace or machine, whose temporary (locked here by this
// process under a pid that this namespace does not have) stays while it is held.
TEST(CommitRecord, ATemporaryStaysWhileItsRunHoldsItWhateverItsNameSays) {
  zv::test::TempDir dir;
  const std::string target = (dir / "p.fsp").string();
  std::string name = fs::path(TemporaryName(target, 0)).filename().string();
  name.replace(name.find("-" + std::to_string(::getpid()) + "-"), std::to_string(::getpid()).size() + 2,
               "-99999998-");
  zv::test::WriteFileBytes(dir / name, "a temporary of a run elsewhere");
  const int held = ::open((dir / name).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::string message;
  ASSERT_EQ(ReplaceOwnFile(target, "first", message), 0) << message;
  EXPECT_TRUE(fs::exists(dir / name)) << "its run still holds it";
  ::close(held);
  ASSERT_EQ(ReplaceOwnFile(target, "second", message), 0) << message;
  EXPECT_FALSE(fs::exists(dir / name)) << "its run has ended";
}

// A scratch name that a run killed before it removed the name left is removed by a later scratch
// file of the folder, but not while its run holds it.
TEST(CommitRecord, AScratchNameIsRemovedOnceItsRunHasEnded) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / ".zelvora-scratch.AbC123", "left");
  zv::test::WriteFileBytes(dir / ".zelvora-scratch.LiVe12", "held");
  const int held = ::open((dir / ".zelvora-scratch.LiVe12").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ScratchFile scratch;
  std::string message;
  ASSERT_EQ(scratch.Create(dir.path().string(), message), 0) << message;
  EXPECT_EQ(OwnNamesIn(dir.path()), std::vector<std::string>{".zelvora-scratch.LiVe12"});
  ::close(held);
}

// A new file never has a permission bit the file it replaces lacks. Where that file is another
// user's, it keeps its bits only where the new file keeps its group (the folder is setgid, or the
// file's group is the saver's own) and the folder is no sticky one every user may write; else it
// lacks every bit the umask removes too.
TEST(CommitRecord, ANewFileKeepsTheBitsOfAnotherUsersFileOnlyWhereItKeepsItsGroup) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs to give a file to another user";
  }
  constexpr gid_t kOtherGroup = 65534;
  constexpr gid_t kTeam = 65533;
  struct Case {
    const char* name;
    mode_t folder;
    gid_t folderGroup;
    mode_t mode;
    bool another;
    gid_t group;
    mode_t mask;
    mode_t expected;
  };
  const gid_t mine = ::getegid();
  for (const Case& c :
       {Case{"planted", 0755, mine, 0666, true, kOtherGroup, 022, 0644},
        Case{"private", 0755, mine, 0600, true, kOtherGroup, 022, 0600},
        Case{"team", 0755, mine, 0664, true, kOtherGroup, 002, 0664},
        Case{"own", 0755, mine, 0666, false, mine, 022, 0666},
        Case{"the saver's group", 0755, mine, 0664, true, mine, 022, 0664},
        Case{"a setgid team folder", 02775, kTeam, 0664, true, kTeam, 022, 0664},
        Case{"another group in a setgid folder", 02775, kTeam, 0664, true, kOtherGroup, 022, 0644},
        Case{"a drop folder", 01777, mine, 0666, true, mine, 022, 0644}}) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), 0, c.folderGroup), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), c.folder), 0);
    const fs::path file = dir / "p.da";
    zv::test::WriteFileBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(file.c_str(), c.another ? 65534 : ::geteuid(), c.group), 0);
    const mode_t was = ::umask(c.mask);
    std::string message;
    const int status = ReplaceFile(file.string(), "new", true, message);
    ::umask(was);
    ASSERT_EQ(status, 0) << message;
    EXPECT_EQ(ModeOfFile(file), c.expected);
    EXPECT_EQ(ModeOfFile(dir / "p.da.bkup"), c.mode) << "the backup is the file replaced";
  }
}

// The program's own names (temporaries, kept names, records, the backup) never make a path the
// system takes unsavable: a file at a path of about 4,080 bytes is saved with its backup.
TEST(CommitRecord, AFileAtAPathNearTheSystemsLimitSavesWithItsBackup) {
  zv::test::TempDir dir;
  fs::path folder = dir.path();
  while (folder.string().size() < 4080 - 200 - 10) folder /= std::string(200, 'd');
  folder /= std::string(4077 - 1 - folder.string().size(), 'e');
  fs::create_directories(folder);
  const fs::path file = folder / "p.da";
  ASSERT_GE(file.string().size(), 4080u);
  ASSERT_LT(file.string().size(), 4090u);
  zv::test::WriteFileBytes(file, "v1");
  std::string message;
  ASSERT_EQ(ReplaceFile(file.string(), "v2", true, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(file), "v2");
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "p.da.bkup"), "v1");
  EXPECT_EQ(OwnNamesIn(folder), std::vector<std::string>{});
}

// A copy reads exactly the bytes the size it was given promised: a file that grew or shrank since
// is told apart, so that no backup copy is cut short.
TEST(CommitRecord, ACopyTellsAFileThatChangedSinceItsSizeWasTaken) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "f", "0123456789");
  struct Case {
    std::size_t size;
    int expected;
  };
  for (const Case& c : {Case{10, 1}, Case{6, 0}, Case{14, 0}}) {
    SCOPED_TRACE(c.size);
    const int fd = ::open((dir / "f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> bytes(c.size);
    EXPECT_EQ(ReadExactly(fd, bytes), c.expected);
    ::close(fd);
  }
  // A file the system gives no size for reads as one that grew.
  const int status = ::open("/proc/self/status", O_RDONLY);
  ASSERT_GE(status, 0);
  std::vector<unsigned char> none;
  EXPECT_EQ(ReadExactly(status, none), 0);
  ::close(status);
}

}  // namespace
}  // namespace zv::files
