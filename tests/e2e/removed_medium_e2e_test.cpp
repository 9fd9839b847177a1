// A project whose folder goes away while a run works on it, as a stick pulled out of its port or
// a share that drops: the real program says that the folder or file is no longer there, and
// blames no other program.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/util/fault_injection.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace removed_medium {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whether the call log `log` holds a line that starts with `start`.
bool Logged(const fs::path& log, const std::string& start) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(start)) return true;
  return false;
}

// A saving line on a project as its file holds it, whose folder goes away once its save has begun
// (the run waits as it takes the hold of the file while the test moves the folder elsewhere, or
// removes it): the line fails saying that the folder does not exist, and where it says that the
// project could not be put back from its file, that the folder is no longer there; never that
// another program changed the file.
TEST(RemovedMedium, ASaveWhoseFolderWentAwayIsSaidSoAndBlamesNoOtherProgram) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "moved away");
    zv::test::TempDir dir;
    fs::create_directory(dir / "stick");
    fs::copy_file(examples / "demo_start.da", dir / "stick" / "work.da");
    fs::copy_file(examples / "pair1.hyx", dir / "pair1.hyx");
    zv::test::WriteFileBytes(dir / "make.cmd", "import pair1 m 2 4\nmasking m 0 2500 2400 35 30\n");
    const zv::test::ProgramRun made = zv::test::RunCaptured(
        "cd " + zv::test::ShellQuoted(dir.path().string()) +
            " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout 60 " +
            zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old stick/work.da make.cmd",
        dir.path());
    ASSERT_EQ(made.status, 0) << made.errors;
    zv::test::WriteFileBytes(dir / "run.cmd", "masking m 0 2500 2400 35 30\n");
    const fs::path log = dir / "calls.log";
    // The first mode set (of the lock name) waits 5 s: the save of the masking line has begun.
    const std::string command =
        "cd " + zv::test::ShellQuoted(dir.path().string()) + " && " +
        zv::test::WithFaults("fchmod:1:sleep=5", log) +
        " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout 60 " +
        zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old stick/work.da run.cmd";
    zv::test::ProgramRun run;
    std::thread running([&] { run = zv::test::RunCaptured(command, dir.path()); });
    const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end && !Logged(log, "fchmod "))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool met = Logged(log, "fchmod ");
    if (removed)
      fs::remove_all(dir / "stick");
    else
      fs::rename(dir / "stick", dir / "elsewhere");
    running.join();
    ASSERT_TRUE(met) << run.errors;
    EXPECT_NE(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("another program"), std::string::npos) << run.errors;
    // The save's own reason: the folder, or the lock name the hold makes in it, does not exist.
    EXPECT_TRUE(run.errors.find(": its folder does not exist") != std::string::npos ||
                run.errors.find("cannot be made (No such file or directory)") != std::string::npos)
        << run.errors;
    const std::size_t putBack = run.errors.find("could not be put back");
    if (putBack != std::string::npos) {
      EXPECT_NE(run.errors.find((dir / "stick").string() + " is no longer there", putBack), std::string::npos)
          << run.errors;
    }
  }
}

}  // namespace
}  // namespace removed_medium
