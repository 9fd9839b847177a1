#include "platform/files/file_hold.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"
#include "tests/util/exfat_stick.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

// Two users other than root, for the cases where one user's lock meets another's save.
constexpr uid_t kFirstUser = 65534;
constexpr uid_t kSecondUser = 65533;

// Runs `body` in a child process as `user` (root only) with the umask `mask`, bounded by 20 s:
// its exit status, 124 when it hung, -1 when it ended otherwise.
int RunAs(uid_t user, mode_t mask, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(20);
    if (user != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                                ::setresuid(user, user, user) != 0))
      ::_exit(3);
    ::umask(mask);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return 124;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the hold of `path` and ends the process at once, as a killed run would: its lock name
// stays. 0 when it took the hold.
int TakeAndDie(const std::string& path) {
  static FileHold* leaked = new FileHold;
  std::string message;
  const int status = leaked->Take(path, message) == 0 ? 0 : 1;
  if (status != 0) std::fprintf(stderr, "%s\n", message.c_str());
  ::_exit(status);
}

// A lock name that is no file (a pipe, a folder, a link, a device) is refused at once, naming it
// and saying what it is: no open of it waits, and nothing is held through it.
TEST(FileHold, ALockNameThatIsNoFileIsRefusedAtOnceNamingIt) {
  zv::test::TempDir dir;
  const std::string path = (dir / "p.da").string();
  zv::test::WriteFileBytes(path, "project");
  const std::string lock = LockName(path);
  zv::test::WriteFileBytes(dir / "elsewhere", "");
  struct Case {
    const char* kind;
    std::function<int()> make;
  };
  const Case cases[] = {
      {"a pipe", [&] { return ::mkfifo(lock.c_str(), 0666); }},
      {"a folder", [&] { return ::mkdir(lock.c_str(), 0777); }},
      {"a symbolic link", [&] { return ::symlink((dir / "elsewhere").c_str(), lock.c_str()); }},
      {"a device", [&] { return ::mknod(lock.c_str(), S_IFCHR | 0666, ::makedev(1, 3)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.make() != 0) {
      EXPECT_EQ(std::string(c.kind), "a device") << "cannot be made: " << std::strerror(errno);
      continue;  // a device needs root's rights
    }
    const auto start = std::chrono::steady_clock::now();
    const int status = RunAs(::geteuid(), 022, [&] {
      FileHold hold;
      std::string message;
      if (hold.Take(path, message) == 0) return 1;
      const bool named = message.find(path + ": cannot be held against other runs: the lock file " + lock +
                                      " is " + c.kind + ", not a file") != std::string::npos;
      if (!named) std::fprintf(stderr, "%s\n", message.c_str());
      return named ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: held through it; 2: another message; 124: it waited";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    fs::remove(lock);
  }
}

// The lock name gets read and write bits for whoever may write the file (and only for them),
// whatever the umask of the run that makes it: a lock left by a killed run of one user never keeps out
// another who may write the file; a private file's lock stays private. (In a folder every user may
// write and that is not sticky, so that the other user may replace the file at all.)
TEST(FileHold, TheLockNameTakesTheWriteBitsOfTheFileWhateverTheUmask) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs two users";
  zv::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms(0777));
  struct Case {
    mode_t file;
    mode_t lock;
  };
  for (const Case c : {Case{0666, 0666}, Case{0664, 0660}, Case{0644, 0600}, Case{0600, 0600}}) {
    SCOPED_TRACE(std::to_string(c.file));
    const std::string path = (dir / ("p" + std::to_string(c.file) + ".da")).string();
    zv::test::WriteFileBytes(path, "project");
    ASSERT_EQ(::chown(path.c_str(), kFirstUser, kFirstUser), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.file), 0);
    ASSERT_EQ(RunAs(kFirstUser, 077, [&] { return TakeAndDie(path); }), 0);
    struct stat st {};
    ASSERT_EQ(::stat(LockName(path).c_str(), &st), 0) << "a killed run leaves its lock name";
    EXPECT_EQ(st.st_mode & 0777, c.lock);
    if ((c.file & 0006) != 0006) continue;
    // Another user who may write the file takes the hold the killed run left.
    const int status = RunAs(kSecondUser, 077, [&] {
      FileHold hold;
      std::string message;
      if (hold.Take(path, message) == 0) return 0;
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    });
    EXPECT_EQ(status, 0);
  }
}

// A lock name this user cannot open (another user's, planted beside the user's own project in a
// drop folder, or left by an earlier version) is refused at once, naming the lock file and its
// owner.
TEST(FileHold, ALockNameThisUserCannotOpenIsRefusedNamingItAndItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs two users";
  zv::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms(01777));
  const std::string path = (dir / "p.da").string();
  zv::test::WriteFileBytes(path, "project");
  ASSERT_EQ(::chown(path.c_str(), kFirstUser, kFirstUser), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const std::string lock = LockName(path);
  zv::test::WriteFileBytes(lock, "");
  ASSERT_EQ(::chown(lock.c_str(), kSecondUser, kSecondUser), 0);
  ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  const int status = RunAs(kFirstUser, 022, [&] {
    FileHold hold;
    std::string message;
    if (hold.Take(path, message) == 0) return 1;
    const bool named = message.find(path + ": cannot be held against other runs: the lock file " + lock +
                                    " (owned by user " + std::to_string(kSecondUser)) != std::string::npos &&
                       message.find("cannot be opened (Permission denied)") != std::string::npos;
    if (!named) std::fprintf(stderr, "%s\n", message.c_str());
    return named ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
}

// Two names that are two files are two holds; two spellings of one file on a medium that ignores
// the case of letters (exFAT, here through FUSE) are one hold.
TEST(FileHold, TwoSpellingsOfOneFileAreOneHoldAndTwoFilesTwo) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "big.da", "one");
  zv::test::WriteFileBytes(dir / "BIG.DA", "two");
  const auto otherTakes = [](const fs::path& path) {
    return RunAs(::geteuid(), 022, [&] {
      FileHold hold;
      std::string message;
      if (hold.Take(path.string(), message) == 0) return 0;
      std::fprintf(stderr, "%s\n", message.c_str());
      return message.find(" is being saved by another run of this program") != std::string::npos ? 1 : 2;
    });
  };
  std::string message;
  {
    FileHold hold;
    ASSERT_EQ(hold.Take((dir / "big.da").string(), message), 0) << message;
    EXPECT_EQ(otherTakes(dir / "BIG.DA"), 0) << "two files, two holds";
  }
  zv::test::ExfatStick stick;
  if (!stick.Ready()) GTEST_SKIP() << stick.Why();
  zv::test::WriteFileBytes(stick.path() / "BIG.DA", "one");
  ASSERT_EQ(zv::test::ReadFileBytes(stick.path() / "big.da"), "one") << "the medium ignores case";
  EXPECT_EQ(StoredName((stick.path() / "big.da").string()), "BIG.DA");
  EXPECT_EQ(StoredName((stick.path() / "BIG.DA").string()), "BIG.DA");
  for (const auto& [mine, theirs] :
       {std::pair<std::string, std::string>{"big.da", "BIG.DA"}, {"BIG.DA", "Big.Da"}}) {
    SCOPED_TRACE(mine + " and " + theirs);
    // The holder is a process of its own, so that the other one does not start with its holds.
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      ::close(held[0]);
      FileHold hold;
      std::string refused;
      const char taken = hold.Take((stick.path() / mine).string(), refused) == 0 ? 'h' : 'x';
      if (::write(held[1], &taken, 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    ::close(held[1]);
    char taken = 0;
    ASSERT_EQ(::read(held[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'h');
    EXPECT_EQ(otherTakes(stick.path() / theirs), 1);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(held[0]);
  }
}

}  // namespace
}  // namespace zv::files
