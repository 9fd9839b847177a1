// Runs of the real program by several users on one project in a folder they share: a team's
// folder, whose files belong to the team's group, and a drop folder (sticky, every user may write
// it), where only a file's owner may replace it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "tests/util/background_run.h"
#include "tests/util/fault_injection.h"
#include "tests/util/file_acls.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace shared_folders {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kFirstUser = 65534;
constexpr unsigned kSecondUser = 65533;
constexpr unsigned kTeam = 65530;

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs several users";
    const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    fs::copy_file(examples / "demo_start.da", folder / "demo.da");
    fs::copy_file(examples / "pair1.hyx", folder / "pair1.hyx");
    fs::permissions(folder / "pair1.hyx", fs::perms(0644));
  }

  // Runs `commands` on demo.da as `user` (a member of `groups`) with the umask `mask`; the command
  // file and the run's output stay outside the folder.
  zv::test::ProgramRun RunAs(unsigned user, const std::vector<unsigned>& groups, unsigned mask,
                             const std::string& commands, const std::string& start = "auto old demo.da") {
    zv::test::TempDir logs;
    fs::permissions(logs.path(), fs::perms(0777));
    zv::test::WriteFileBytes(logs / "run.cmd", commands);
    fs::permissions(logs / "run.cmd", fs::perms(0644));
    return zv::test::RunCaptured("cd " + zv::test::ShellQuoted(folder.path().string()) + " && " +
                                     zv::test::AsUser(user, groups, mask) +
                                     " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 "
                                     "timeout 60 " +
                                     zv::test::ShellQuoted(program.path().string()) + " " + start + " " +
                                     zv::test::ShellQuoted((logs / "run.cmd").string()),
                                 logs.path());
  }

  // The permission bits of `name` in the folder.
  mode_t ModeOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat((folder / name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }

  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  zv::test::TempDir folder;
  zv::test::ProgramForEveryUser program{ZV_PROGRAM_PATH};
};

// In a team's folder (setgid, the team's group), members whose umasks are 022 and 002 save one
// project in turn: each save succeeds, and the project and its backup stay writable by the team.
TEST_F(SharedFolder, MembersOfATeamWithAnyUmaskSaveOneProjectInTurn) {
  ASSERT_EQ(::chown(folder.path().c_str(), 0, kTeam), 0);
  ASSERT_EQ(::chmod(folder.path().c_str(), 02775), 0);
  ASSERT_EQ(::chown((folder / "demo.da").c_str(), kFirstUser, kTeam), 0);
  ASSERT_EQ(::chmod((folder / "demo.da").c_str(), 0664), 0);
  struct Turn {
    unsigned user;
    unsigned mask;
  };
  int turn = 0;
  for (const Turn t : {Turn{kSecondUser, 022}, Turn{kFirstUser, 022}, Turn{kSecondUser, 002},
                       Turn{kFirstUser, 002}, Turn{kSecondUser, 022}}) {
    const std::string id = "m" + std::to_string(++turn);
    SCOPED_TRACE("turn " + id + " of user " + std::to_string(t.user));
    const zv::test::ProgramRun run =
        RunAs(t.user, {kTeam}, t.mask, "import pair1 " + id + " 2 4\nmasking " + id + " 0 2500 2400 35 30\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ModeOf("demo.da"), 0664u);
    EXPECT_EQ(ModeOf("demo.da.bkup"), 0664u);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "demo.da").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kTeam);
  }
}

// In a drop folder, a save of a file that belongs to another user (who let every user write it)
// is refused before the program makes any name beside it, naming the file it cannot replace:
// the project itself, or the backup copy another user left there.
TEST_F(SharedFolder, ASaveOfAnotherUsersFileInADropFolderIsRefusedBeforeItMakesAName) {
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  struct Case {
    const char* name;
    const char* others;  ///< the file of the other user
  };
  for (const Case c : {Case{"the project", "demo.da"}, Case{"its backup", "demo.da.bkup"}}) {
    SCOPED_TRACE(c.name);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename() != "pair1.hyx" && entry.path().filename() != "demo.da") fs::remove(entry);
    if (std::string(c.others) == "demo.da.bkup") fs::copy_file(folder / "demo.da", folder / c.others);
    for (const char* name : {"demo.da", "demo.da.bkup"}) {
      if (!fs::exists(folder / name)) continue;
      const bool others = std::string(name) == c.others;
      ASSERT_EQ(::chown((folder / name).c_str(), others ? kSecondUser : kFirstUser,
                        others ? kSecondUser : kFirstUser),
                0);
      ASSERT_EQ(::chmod((folder / name).c_str(), 0666), 0);
    }
    const std::set<std::string> before = Names();
    const std::string project = zv::test::ReadFileBytes(folder / "demo.da");
    const zv::test::ProgramRun run =
        RunAs(kFirstUser, {}, 022, "import pair1 m 2 4\nmasking m 0 2500 2400 35 30\n");
    EXPECT_NE(run.status, 0) << run.errors;
    const std::size_t named = run.errors.find((folder / c.others).string());
    EXPECT_NE(named, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("the file belongs to another user", named), std::string::npos) << run.errors;
    EXPECT_EQ(Names(), before) << "no name of the other user's file is left\n" << run.errors;
    EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da"), project);
  }
}

// A project shared by ACLs keeps them through the saves of everyone who shares it: one shared
// with a colleague by a named entry (saved by its maker and by the colleague), and in a team's
// folder run by a default ACL, one the maker made with `auto new` and one the shell made, each
// saved by a colleague whose umask is 022 and then by the maker again. The entry stays effective
// rw- on the project and its backup, and every save succeeds.
TEST_F(SharedFolder, ATeamsAclEntriesStayThroughTheSavesOfEveryoneWhoSharesTheProject) {
  if (!zv::test::KeepsAcls(folder.path())) GTEST_SKIP() << "the test folder's file system keeps no ACLs";
  constexpr char kTeamAcl[] = "user::rwx,group::rwx,group:65530:rwx,mask::rwx,other::---";
  struct Save {
    unsigned user;
    const char* start;  ///< the program's first words
  };
  struct Case {
    const char* name;
    bool teamFolder;    ///< run by a default ACL giving the team rwx; else shared with one colleague
    const char* made;   ///< how demo.da is made: "root" (given to the maker), "shell" or "program"
    const char* entry;  ///< the entry that must stay, effective rw-
    std::vector<Save> saves;
  };
  const std::vector<Case> cases = {
      {"a named entry",
       false,
       "root",
       "user:65533:rw-",
       {{kFirstUser, "auto old demo.da"}, {kSecondUser, "auto old demo.da"}}},
      {"auto new in a team's folder",
       true,
       "program",
       "group:65530:rwx",
       {{kSecondUser, "auto old demo.da"}, {kFirstUser, "auto old demo.da"}}},
      {"the shell's file in a team's folder",
       true,
       "shell",
       "group:65530:rwx",
       {{kSecondUser, "auto old demo.da"}, {kFirstUser, "auto old demo.da"}}},
  };
  fs::rename(folder / "demo.da", folder / "start.da");
  fs::permissions(folder / "start.da", fs::perms(0644));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"demo.da", "demo.da.bkup"}) fs::remove(folder / name);
    ASSERT_EQ(::chown(folder.path().c_str(), 0, c.teamFolder ? 0 : kFirstUser), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), c.teamFolder ? 0770 : 02770), 0);
    ASSERT_TRUE(zv::test::SetAclText(
        folder.path(), c.teamFolder ? kTeamAcl : "user::rwx,user:65533:rwx,group::rwx,mask::rwx,other::---"));
    ASSERT_TRUE(zv::test::SetAclText(folder.path(), c.teamFolder ? kTeamAcl : "", true));
    const std::vector<unsigned> groups =
        c.teamFolder ? std::vector<unsigned>{kTeam} : std::vector<unsigned>{};
    if (std::string(c.made) == "root") {
      fs::copy_file(folder / "start.da", folder / "demo.da");
      ASSERT_EQ(::chown((folder / "demo.da").c_str(), kFirstUser, kFirstUser), 0);
      ASSERT_TRUE(zv::test::SetAclText(folder / "demo.da",
                                       "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::---"));
    } else {
      const bool shell = std::string(c.made) == "shell";
      const zv::test::TempDir logs;
      const zv::test::ProgramRun made =
          shell ? zv::test::RunCaptured("cd " + zv::test::ShellQuoted(folder.path().string()) + " && " +
                                            zv::test::AsUser(kFirstUser, groups, 022) +
                                            " sh -c 'cat start.da > demo.da'",
                                        logs.path())
                : RunAs(kFirstUser, groups, 022, "", "auto new demo");
      ASSERT_EQ(made.status, 0) << made.errors;
    }
    int turn = 0;
    for (const Save& s : c.saves) {
      const std::string id = "m" + std::to_string(++turn);
      SCOPED_TRACE("save " + id + " by user " + std::to_string(s.user));
      const zv::test::ProgramRun run =
          RunAs(s.user, groups, 022, "import pair1 " + id + " 2 4\nmasking " + id + " 0 2500 2400 35 30\n",
                s.start);
      EXPECT_EQ(run.status, 0) << run.errors;
      for (const char* name : {"demo.da", "demo.da.bkup"}) {
        const std::string acl = zv::test::AclText(folder / name);
        EXPECT_NE(acl.find(c.entry), std::string::npos) << name << ": " << acl;
        EXPECT_NE(acl.find("mask::rw-"), std::string::npos) << name << ": " << acl;
      }
    }
  }
}

// In a drop folder, another user makes the hidden name under which a save keeps the user's
// project in the instant between the save's record and that name (the run waits there): the save
// fails naming that file and its owner, not the project, and leaves the project and no name of
// its own.
TEST_F(SharedFolder, ASaveWhoseHiddenNameAnotherUserTookMeanwhileNamesThatFile) {
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  ASSERT_EQ(::chown((folder / "demo.da").c_str(), kFirstUser, kFirstUser), 0);
  const std::string project = zv::test::ReadFileBytes(folder / "demo.da");
  zv::test::TempDir logs;
  fs::permissions(logs.path(), fs::perms(0777));
  zv::test::WriteFileBytes(logs / "run.cmd", "import pair1 m 2 4\nmasking m 0 2500 2400 35 30\n");
  fs::permissions(logs / "run.cmd", fs::perms(0644));
  const auto started = std::chrono::steady_clock::now();
  const pid_t run = zv::test::StartInBackground(
      folder.path(),
      {"/bin/bash", "-c",
       zv::test::AsUser(kFirstUser, {}, 022) + " " +
           zv::test::WithFaults("link:1:sleep=3:path=.kept", {}, program.faultLibrary()) +
           " ZELVORA_NO_WINDOW=1 " + zv::test::ShellQuoted(program.path().string()) + " auto old demo.da " +
           zv::test::ShellQuoted((logs / "run.cmd").string())},
      logs / "errors");
  // The record names the hidden names; another user makes them first.
  std::vector<std::string> planted;
  while (planted.empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
      if (!entry.path().filename().string().ends_with(".journal")) continue;
      std::istringstream words(zv::test::ReadFileBytes(entry.path()));
      for (std::string word; words >> word;)
        if (word.ends_with(".kept")) planted.push_back(word);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(planted.empty()) << "no record with a hidden name was seen";
  for (const std::string& name : planted) {
    zv::test::WriteFileBytes(folder / name, "");
    ASSERT_EQ(::chown((folder / name).c_str(), kSecondUser, kSecondUser), 0);
  }
  const int status = zv::test::WaitForBackground(run, std::chrono::seconds(60), started);
  const std::string errors = zv::test::ReadFileBytes(logs / "errors");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << errors;
  const std::size_t named = errors.find((folder / planted.front()).string());
  EXPECT_NE(named, std::string::npos) << errors;
  EXPECT_NE(errors.find("taken by a file of another user", named), std::string::npos) << errors;
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da"), project);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_TRUE(st.st_uid != kFirstUser || entry.path().filename() == "demo.da") << entry.path();
  }
}

}  // namespace
}  // namespace shared_folders
