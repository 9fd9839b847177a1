// The real program on a project in a server's folder mounted over SSH through sshfs, a medium
// that gives every name of a file a number of its own (a hard link is another number), shows the
// server's owners and lets the server decide what the user may do.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/util/ordinary_user.h"
#include "tests/util/program_run.h"
#include "tests/util/sshfs_share.h"
#include "tests/util/test_util.h"

namespace ssh_share {
namespace {

namespace fs = std::filesystem;

constexpr int kRunLimitSeconds = 120;
// A masking that changes the finished demo's project.
constexpr char kOtherMasking[] = "masking 2-4m 0 2000 1900 30 25\n";
// Accounts of the system that may log in with a key (not locked) and whose numbers differ from
// the local user's: the server's account of the user, and another user of the server.
constexpr unsigned kServerAccount = 1;    // daemon
constexpr unsigned kOtherServerUser = 2;  // bin
constexpr unsigned kLocalUser = 65534;    // nobody

// The folder of the finished demo, run once for the tests of this program; empty when it failed.
const fs::path& FinishedDemo() {
  static const zv::test::TempDir dir;
  static const fs::path folder =
      zv::test::RunDemoInto(ZV_PROGRAM_PATH, dir / "demo", kRunLimitSeconds) == 0 ? dir / "demo" : fs::path();
  return folder;
}

class SshShare : public ::testing::Test {
 protected:
  void SetUp() override { fs::permissions(logs.path(), fs::perms(0777)); }

  static void PutDemo(const fs::path& folder) { zv::test::PutFinishedDemo(FinishedDemo(), folder); }

  // Runs `commands` on `project` in `folder` as the local user `user` (root: 0).
  zv::test::ProgramRun Run(const fs::path& folder, const std::string& commands, unsigned user = 0,
                           const std::string& project = "demo.da") {
    static int runs = 0;
    const fs::path commandFile = logs / ("run" + std::to_string(++runs) + ".cmd");
    zv::test::WriteFileBytes(commandFile, commands);
    fs::permissions(commandFile, fs::perms(0644));
    const std::string as = user == 0 ? std::string() : zv::test::AsUser(user, {}, 022) + " ";
    const std::string run =
        "cd " + zv::test::ShellQuoted(folder.string()) +
        " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
        std::to_string(kRunLimitSeconds) + " " + zv::test::ShellQuoted(program.path().string()) +
        " auto old " + zv::test::ShellQuoted(project) + " " + zv::test::ShellQuoted(commandFile.string());
    return zv::test::RunCaptured(as + "bash -c " + zv::test::ShellQuoted(run), logs.path());
  }

  zv::test::TempDir work;
  zv::test::TempDir logs;
  zv::test::ProgramForEveryUser program{ZV_PROGRAM_PATH};
};

// A clean `calcVel` (which drops the inversion) and a clean `preInversion` leave on the share
// exactly the files they leave on a local disk: the dropped inversion's result files and its
// report are gone there too (before, a removal went by renaming the file onto a second name of
// itself, which changes nothing there, and the line said nothing).
TEST_F(SshShare, ALineLeavesTheFilesItLeavesOnALocalDisk) {
  zv::test::SshfsShare share;
  if (!share.Ready()) GTEST_SKIP() << share.Why();
  ASSERT_FALSE(FinishedDemo().empty()) << "the demo ran";
  for (const char* line : {"calcVel\n", "preInversion 2 0 1\n"}) {
    SCOPED_TRACE(line);
    const fs::path local = work / "local";
    PutDemo(local);
    const zv::test::ProgramRun there = Run(local, line);
    ASSERT_EQ(there.status, 0) << there.errors;
    const std::map<std::string, std::string> expected = zv::test::FolderContents(local);
    ASSERT_FALSE(expected.contains("demo_f.results"));
    const fs::path shared = share.path() / "demo";
    PutDemo(shared);
    const zv::test::ProgramRun run = Run(shared, line);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(zv::test::FolderContents(shared), expected) << run.errors;
    EXPECT_EQ(zv::test::FolderContents(share.serverFolder() / "demo"), expected);
  }
}

// A server's drop folder (1777) mounted through sshfs by a local user whose account on the server
// has another number: the user's own project there saves (before, the save was refused as another
// user's file in a sticky folder, judged by the server's number of the user's account). Another
// server user's file there is tried and refused by the server: the line fails naming that file and
// the server's reason, the file is as before and no name of the save is left.
TEST_F(SshShare, InAServersDropFolderTheUsersOwnProjectSavesAndTheServerJudgesAnotherUsersFile) {
  zv::test::SshfsShare share(kServerAccount);
  if (!share.Ready()) GTEST_SKIP() << share.Why();
  ASSERT_FALSE(FinishedDemo().empty()) << "the demo ran";
  const fs::path drop = share.serverFolder();
  ASSERT_EQ(::chown(drop.c_str(), 0, 0), 0);
  fs::permissions(drop, fs::perms(01777));
  PutDemo(drop);
  zv::test::WriteFileBytes(drop / "theirs.da", zv::test::ReadFileBytes(drop / "demo.da"));
  for (const auto& entry : fs::directory_iterator(drop))
    ASSERT_EQ(::chown(entry.path().c_str(),
                      entry.path().filename() == "theirs.da" ? kOtherServerUser : kServerAccount, 0),
              0);
  fs::permissions(drop / "theirs.da", fs::perms(0666));
  fs::permissions(drop / "demo.da", fs::perms(0664));
  const std::string before = zv::test::ReadFileBytes(drop / "demo.da");
  const zv::test::ProgramRun own = Run(share.path(), kOtherMasking, kLocalUser);
  EXPECT_EQ(own.status, 0) << own.errors;
  // The user's own file, whatever number the server gives the user: its permissions are kept
  // whatever the umask (before, taken for another user's, it lost those the umask removes).
  EXPECT_EQ(fs::status(drop / "demo.da").permissions() & fs::perms::mask, fs::perms(0664));
  EXPECT_TRUE(zv::test::ReadFileBytes(drop / "demo.da") != before) << "the project was saved";
  EXPECT_TRUE(zv::test::ReadFileBytes(drop / "demo.da.bkup") == before);
  EXPECT_EQ(zv::test::OwnNames(drop, false), std::vector<std::string>{});

  const std::map<std::string, std::string> names = zv::test::FolderContents(drop);
  const zv::test::ProgramRun theirs = Run(share.path(), kOtherMasking, kLocalUser, "theirs.da");
  EXPECT_NE(theirs.status, 0);
  EXPECT_NE(theirs.errors.find("theirs.da: cannot be replaced (Permission denied)"), std::string::npos)
      << theirs.errors;
  EXPECT_EQ(zv::test::FolderContents(drop), names) << theirs.errors;
}

}  // namespace
}  // namespace ssh_share
