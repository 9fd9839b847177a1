#include "platform/files/file_access.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "tests/util/file_acls.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kMaker = 65534;
constexpr unsigned kColleague = 65533;
constexpr unsigned kTeam = 65530;

// One save of `file` with a backup copy by `user` (a member of `groups`) under the umask `mask`;
// the child's status, and the writer's message on stderr.
zv::test::ChildOutcome SaveAs(unsigned user, const std::vector<unsigned>& groups, int mask,
                              const fs::path& file, const std::string& text) {
  return zv::test::RunAsUser({user, user, groups, mask}, [&file, &text] {
    std::string message;
    if (ReplaceFile(file.string(), text, true, message) == 0) return 0;
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  });
}

// The access ACL a saved file and its backup copy get, in the folders teams share. The named users
// and groups of the file replaced and its mask stay whoever saves it and whatever the umask; a
// file made new in a folder with a default ACL gets what that ACL gives a file the shell makes
// there; a file without named entries gives a new file without them, whatever the folder's
// default ACL. Each case is a file (or none) and saves in turn, with the ACL after each.
TEST(FileAccess, ASaveKeepsTheAclOfTheFileItReplacesAndANewFileGetsTheFoldersDefault) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs several users";
  zv::test::TempDir dir;
  if (!zv::test::KeepsAcls(dir.path())) GTEST_SKIP() << "the test folder's file system keeps no ACLs";
  struct Save {
    unsigned user;
    int mask;
    const char* acl;  ///< of the file after the save
  };
  struct Case {
    const char* name;
    mode_t folderMode;
    const char* folderAcl;  ///< the folder's access ACL (and its default ACL where `inherit`)
    bool inherit;
    const char* fileAcl;  ///< the file's ACL before the first save; null for no file
    bool shellMade;       ///< made by the maker as the shell makes a file (open with 0666)
    std::vector<Save> saves;
  };
  constexpr char kTeamFolder[] = "user::rwx,group::rwx,group:65530:rwx,mask::rwx,other::---";
  const std::vector<Case> cases = {
      {"shared with a colleague by a named entry",
       02770,
       "user::rwx,user:65533:rwx,group::rwx,mask::rwx,other::---",
       false,
       "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::---",
       false,
       {{kMaker, 022, "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::---"},
        {kColleague, 022, "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::---"},
        {kMaker, 022, "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::---"}}},
      {"made new in a folder with a default ACL",
       0770,
       kTeamFolder,
       true,
       nullptr,
       false,
       {{kMaker, 022, "user::rw-,group::rwx,group:65530:rwx,mask::rw-,other::---"},
        {kColleague, 022, "user::rw-,group::rwx,group:65530:rwx,mask::rw-,other::---"},
        {kMaker, 022, "user::rw-,group::rwx,group:65530:rwx,mask::rw-,other::---"}}},
      {"made by the shell in a folder with a default ACL",
       0770,
       kTeamFolder,
       true,
       nullptr,
       true,
       {{kColleague, 022, "user::rw-,group::rwx,group:65530:rwx,mask::rw-,other::---"},
        {kMaker, 077, "user::rw-,group::rwx,group:65530:rwx,mask::rw-,other::---"}}},
      {"without named entries in a folder with a default ACL",
       0770,
       kTeamFolder,
       true,
       "user::rw-,group::r--,other::---",
       false,
       {{kMaker, 002, "user::rw-,group::r--,other::---"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir top;
    ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
    const fs::path folder = top / "team";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, c.inherit ? 0 : kMaker), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    ASSERT_TRUE(zv::test::SetAclText(folder, c.folderAcl));
    if (c.inherit) {
      ASSERT_TRUE(zv::test::SetAclText(folder, c.folderAcl, true));
    }
    const fs::path file = folder / "p.da";
    if (c.fileAcl != nullptr) {
      zv::test::WriteFileBytes(file, "v0");
      ASSERT_EQ(::chown(file.c_str(), kMaker, kMaker), 0);
      ASSERT_TRUE(zv::test::SetAclText(file, c.fileAcl));
    }
    if (c.shellMade) {
      const zv::test::ChildOutcome made = zv::test::RunAsUser({kMaker, kMaker, {kTeam}, 022}, [&file] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && ::write(fd, "v0", 2) == 2 && ::close(fd) == 0 ? 0 : 1;
      });
      ASSERT_EQ(made.status, 0);
    }
    std::string previous = fs::exists(file) ? zv::test::AclText(file) : std::string();
    int turn = 0;
    for (const Save& s : c.saves) {
      SCOPED_TRACE("save " + std::to_string(++turn) + " by user " + std::to_string(s.user));
      const zv::test::ChildOutcome saved =
          SaveAs(s.user, c.inherit ? std::vector<unsigned>{kTeam} : std::vector<unsigned>{}, s.mask, file,
                 "v" + std::to_string(turn));
      ASSERT_EQ(saved.status, 0) << saved.errors;
      EXPECT_EQ(zv::test::AclText(file), s.acl);
      if (!previous.empty()) {
        EXPECT_EQ(zv::test::AclText(folder / "p.da.bkup"), previous) << "the backup";
      }
      previous = zv::test::AclText(file);
    }
  }
}

}  // namespace
}  // namespace zv::files
