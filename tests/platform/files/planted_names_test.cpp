#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kVictim = 65534;
constexpr unsigned kPlanter = 65533;

// The name the run `pid` gives its temporary number `n` of `target`, with `suffix` after it.
std::string NameOfRun(const fs::path& target, long pid, unsigned long n, const std::string& suffix) {
  std::string name = fs::path(TemporaryName(target.string(), n)).filename().string();
  const std::string own = "-" + std::to_string(::getpid()) + "-";
  name.replace(name.rfind(own), own.size(), "-" + std::to_string(pid) + "-");
  return name + suffix;
}

// The process number the system gave last.
long LastPid() {
  long pid = 0;
  std::ifstream("/proc/sys/kernel/ns_last_pid") >> pid;
  return pid;
}

// In a drop folder (sticky, every user may write it), another user makes ahead of a save the
// names its run would use for its temporaries, its records and the copies it keeps of the files
// it replaces, for 400 process numbers from the next one on. The save of the user's own project
// with its backup steps past them: it succeeds, and leaves no name of its own behind.
TEST(PlantedNames, NamesAnotherUserMadeAheadOfASaveDoNotStopIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs several users";
  zv::test::TempDir top;
  ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
  const fs::path folder = top / "drop";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  const fs::path project = folder / "demo.da";
  for (const fs::path& file : {project, folder / "demo.da.bkup"}) {
    zv::test::WriteFileBytes(file, file == project ? "v1" : "v0");
    ASSERT_EQ(::chown(file.c_str(), kVictim, kVictim), 0);
  }
  std::vector<std::string> planted;
  const long next = LastPid() + 1;
  for (long pid = next; pid < next + 400; ++pid) {
    for (unsigned long n = 0; n < 4; ++n) {
      for (const fs::path& target : {project, folder / "demo.da.bkup"})
        for (const char* suffix : {"", ".kept"}) planted.push_back(NameOfRun(target, pid, n, suffix));
      for (const char* suffix : {".journal", ".journal-new"})
        planted.push_back(".zelvora-" + std::to_string(pid) + "-" + std::to_string(n) + suffix);
    }
  }
  for (const std::string& name : planted) {
    zv::test::WriteFileBytes(folder / name, "");
    ASSERT_EQ(::chown((folder / name).c_str(), kPlanter, kPlanter), 0);
    ASSERT_EQ(::chmod((folder / name).c_str(), 0644), 0);
  }
  const zv::test::ChildOutcome saved = zv::test::RunAsUser({kVictim, kVictim, {}, 022}, [&project] {
    std::string message;
    if (ReplaceFile(project.string(), "v2", true, message) == 0) return 0;
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  });
  EXPECT_EQ(saved.status, 0) << saved.errors;
  EXPECT_EQ(zv::test::ReadFileBytes(project), "v2");
  EXPECT_EQ(zv::test::ReadFileBytes(folder / "demo.da.bkup"), "v1");
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    const std::string name = entry.path().filename().string();
    if (::lstat(entry.path().c_str(), &st) == 0 && st.st_uid == kVictim && name != "demo.da" &&
        name != "demo.da.bkup")
      left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{}) << "names of the save left behind";
}

}  // namespace
}  // namespace zv::files
