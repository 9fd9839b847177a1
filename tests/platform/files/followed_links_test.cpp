#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/replace_file.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;
constexpr uid_t kThirdUser = 65533;

// A link `link` to `to`, owned by `owner`.
void LinkOf(uid_t owner, const fs::path& to, const fs::path& link) {
  fs::create_symlink(to, link);
  ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

// Whether ReplaceTarget refuses `path`, naming `link` as another user's link in a shared folder;
// the reason goes to stderr when it says something else.
bool RefusedAt(const fs::path& path, const fs::path& link) {
  std::string target;
  std::string message;
  if (ReplaceTarget(path.string(), target, message) == 0) {
    std::fprintf(stderr, "%s leads to %s\n", path.c_str(), target.c_str());
    return false;
  }
  const bool named = message.find(path.string() + ": the symbolic link " + link.string() +
                                  " belongs to another user") != std::string::npos;
  if (!named) std::fprintf(stderr, "%s\n", message.c_str());
  return named;
}

// In a sticky folder every user may write, a link that belongs to neither the user nor the
// folder's owner is not followed, at any step of the way to the file: the last name, a folder on
// the way, a link another link leads to, a folder left again with "..". The user's own links, the
// folder owner's and those in other folders are followed.
TEST(FollowedLinks, AnotherUsersLinkInASharedFolderIsNotFollowedAtAnyStep) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs links of another user";
  zv::test::TempDir dir;
  const fs::path mine = dir / "private";
  const fs::path shared = dir / "shared";
  fs::create_directories(mine / "sub");
  fs::create_directory(shared);
  fs::permissions(mine, fs::perms(0700));
  fs::permissions(shared, fs::perms(01777));
  zv::test::WriteFileBytes(mine / "secret", "root's own");

  LinkOf(kOtherUser, mine / "secret", shared / "r.ps");
  LinkOf(kOtherUser, mine, shared / "d");
  LinkOf(kOtherUser, mine / "sub", shared / "up");
  LinkOf(0, shared / "r.ps", dir / "mine.ps");
  EXPECT_TRUE(RefusedAt(shared / "r.ps", shared / "r.ps"));
  EXPECT_TRUE(RefusedAt(shared / "d" / "secret", shared / "d"));
  EXPECT_TRUE(RefusedAt(dir / "mine.ps", shared / "r.ps"));
  EXPECT_TRUE(RefusedAt(shared / "up" / ".." / "secret", shared / "up"));
  std::string message;
  EXPECT_EQ(ReplaceFile((shared / "r.ps").string(), "report", false, message), -1);
  EXPECT_EQ(zv::test::ReadFileBytes(mine / "secret"), "root's own");

  // Followed: the user's own link there, and another user's in a folder that is not shared.
  const fs::path open = dir / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms(0777));
  LinkOf(0, mine / "secret", shared / "own.ps");
  LinkOf(kOtherUser, mine / "secret", open / "their.ps");
  for (const fs::path& path : {shared / "own.ps", open / "their.ps"}) {
    std::string target;
    EXPECT_EQ(ReplaceTarget(path.string(), target, message), 0) << message;
    EXPECT_EQ(target, (mine / "secret").string());
  }

  // As another user: the folder owner's link is followed, a third user's is not.
  fs::permissions(mine, fs::perms(0777));
  fs::permissions(mine / "secret", fs::perms(0666));
  LinkOf(kThirdUser, mine / "secret", shared / "third.ps");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
      ::_exit(3);
    std::string target;
    std::string reason;
    if (ReplaceTarget((shared / "own.ps").string(), target, reason) != 0) ::_exit(4);
    ::_exit(RefusedAt(shared / "third.ps", shared / "third.ps") ? 0 : 5);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace zv::files
