// Runs of the real program short of memory (ulimit -v): a project of 128 pairs and each of the
// commands that work on all of it (masking, calcVel, preInversion, inversion, report), swept over
// address-space limits from the least at which the project opens upwards. No run ends in the C++
// runtime (status 134, "terminate called ..."): a line that cannot get the memory it needs fails
// saying "not enough memory" once, its folder is as before it, and the run goes on with the next
// line (the project is put back within the memory its open took).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_SHORT_OF_MEMORY_SKIPPED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZV_SHORT_OF_MEMORY_SKIPPED 1
#endif
#endif

namespace {
namespace short_of_memory {

namespace fs = std::filesystem;
using zv::test::ShellQuoted;

constexpr int kPairs = 128;
// The limits swept: from the least at which the project opens, in steps of kStepKb.
constexpr long kStepKb = 5000;
constexpr int kSteps = 16;
// The line after the one swept: it reads nothing the project lacks, writes nothing and fails at any
// limit, so that whether the run went on shows and the folder stays as the swept line left it.
constexpr char kNextLine[] = "import missing m9 2 4\n";

// Runs `commands` on `project` in `folder` with the address space limited to `limitKb` (0: no
// limit).
zv::test::ProgramRun RunLimited(const fs::path& folder, const std::string& project,
                                const std::string& commands, long limitKb) {
  zv::test::WriteFileBytes(folder / "l.cmd", commands);
  const std::string limit = limitKb > 0 ? "ulimit -v " + std::to_string(limitKb) + " && " : "";
  return zv::test::RunCaptured("cd " + ShellQuoted(folder.string()) + " && " + limit +
                                   "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so exec " +
                                   ShellQuoted(ZV_PROGRAM_PATH) + " auto old " + project + " l.cmd",
                               folder);
}

std::map<std::string, std::string> Contents(const fs::path& folder) {
  return zv::test::FolderContents(folder, {"stdout.log", "stderr.log", "l.cmd"});
}

TEST(ShortOfMemory, ALineWithoutTheMemoryItNeedsFailsSayingSoAndChangesNothing) {
#ifdef ZV_SHORT_OF_MEMORY_SKIPPED
  GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
#endif
  zv::test::TempDir dir;
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  fs::copy_file(examples / "demo_start.da", dir / "s0.da");
  for (int i = 1; i <= 4; ++i)
    fs::copy_file(examples / ("pair" + std::to_string(i) + ".hyx"),
                  dir / ("pair" + std::to_string(i) + ".hyx"));
  std::string make =
      "import pair1 2-4m 2 4\nimport pair2 4-8m 4 8\nimport pair3 8-16m 8 16\nimport pair4 16-32m 16 32\n";
  for (int i = 5; i <= kPairs; ++i)
    make += "import pair" + std::to_string(i % 4 + 1) + " x" + std::to_string(i) + " 2 4\n";
  make += "masking 2-4m 0 2500 2400 35 30\n";
  zv::test::ProgramRun run = RunLimited(dir.path(), "s0.da", make, 0);
  ASSERT_EQ(run.status, 0) << run.errors;

  // The line swept on s<i>.da; s<i>.da is s<i-1>.da after the steps before line i.
  const std::vector<std::string> lines = {"masking 4-8m 0 2500 2400 35 30\n", "calcVel\n",
                                          "preInversion 2 0 1\n", "inversion\n", "report r.ps\n"};
  const std::vector<std::string> steps = {
      "masking 4-8m 0 2500 2400 35 30\nmasking 8-16m 0 2500 2400 35 30\n"
      "masking 16-32m 0 2500 2400 35 30\n",
      lines[1], lines[2], lines[3]};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string from = "s" + std::to_string(i - 1) + ".da";
    const std::string to = "s" + std::to_string(i) + ".da";
    fs::copy_file(dir / from, dir / to);
    run = RunLimited(dir.path(), to, steps[i - 1], 0);
    ASSERT_EQ(run.status, 0) << run.errors;
  }

  // The least limit (in steps) at which the project opens.
  const fs::path work = dir / "work";
  fs::create_directory(work);
  fs::copy_file(dir / "s0.da", work / "w.da");
  long least = 0;
  for (long limit = 60000; limit <= 1000000 && least == 0; limit += kStepKb)
    if (RunLimited(work, "w.da", "* nothing\n", limit).status == 0) least = limit;
  ASSERT_GT(least, 0);

  int failedShort = 0;
  int succeeded = 0;
  for (int step = 0; step < kSteps; ++step) {
    const long limit = least + step * kStepKb;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("ulimit -v " + std::to_string(limit) + ", " + lines[i]);
      fs::remove_all(work);
      fs::create_directory(work);
      fs::copy_file(dir / ("s" + std::to_string(i) + ".da"), work / "w.da");
      const std::map<std::string, std::string> before = Contents(work);
      run = RunLimited(work, "w.da", lines[i] + kNextLine, limit);
      ASSERT_NE(run.status, 134) << run.errors;
      EXPECT_EQ(run.errors.find("terminate called"), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find("std::bad_alloc"), std::string::npos) << run.errors;
      EXPECT_EQ(run.status, 1) << run.errors;
      EXPECT_EQ(run.errors.find("the run stops here"), std::string::npos) << run.errors;
      // Below the least limit at which this (larger) project opens, nothing runs.
      if (run.errors.find("the project was not opened; the command file was not run") != std::string::npos) {
        EXPECT_TRUE(Contents(work) == before) << run.errors;
        continue;
      }
      // What the run says up to the next line's report is the swept line's.
      const std::size_t next = run.errors.find("line 2: import missing m9: failed: ");
      if (next == std::string::npos) {
        ADD_FAILURE() << "the next line runs\n" << run.errors;
        continue;
      }
      const std::string said = run.errors.substr(0, next);
      if (said.find(": failed: ") == std::string::npos) {
        ++succeeded;
        continue;
      }
      ++failedShort;
      EXPECT_EQ(zv::test::TextLines(said).size(), 1u) << "said once, by the line\n" << run.errors;
      EXPECT_NE(said.find("not enough memory"), std::string::npos) << run.errors;
      EXPECT_TRUE(Contents(work) == before) << run.errors;
    }
  }
  EXPECT_GT(failedShort, 0) << "no line ran short of memory";
  EXPECT_GT(succeeded, 0) << "no line had the memory it needs";
}

}  // namespace short_of_memory
}  // namespace
