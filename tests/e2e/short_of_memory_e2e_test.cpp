// Runs of the real program short of memory (ulimit -v): a project of 128 pairs and each of the
// commands that work on all of it (masking, calcVel, preInversion, inversion, report), swept over
// address-space limits from the least at which the project opens upwards, and a project of 512
// pairs whose preInversion is swept from there in finer steps. No run ends in the C++ runtime
// (status 134, "terminate called ..."): a line that cannot get the memory it needs fails saying
// "not enough memory" once, its folder is as before it, and the run goes on with the next line
// (the project is put back within the memory its open took).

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

// The line after the one swept: it reads nothing the project lacks, writes nothing and fails at any
// limit, so that whether the run went on shows and the folder stays as the swept line left it.
constexpr char kNextLine[] = "import missing m9 2 4\n";

// The lines swept, in the order a site takes them: line i runs on s<i>.da (see MakeSite).
const std::vector<std::string> kLines = {"masking 4-8m 0 2500 2400 35 30\n", "calcVel\n",
                                         "preInversion 2 0 1\n", "inversion\n", "report r.ps\n"};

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

// Makes s0.da ... s<last>.da in `dir`: s0.da a project of `pairs` pairs, the first of them masked;
// s<i>.da is s<i-1>.da after the steps that lead to kLines[i] (the other pairs masked, the global
// curve, the starting model, the inversion).
void MakeSite(const fs::path& dir, int pairs, std::size_t last) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  fs::copy_file(examples / "demo_start.da", dir / "s0.da");
  for (int i = 1; i <= 4; ++i)
    fs::copy_file(examples / ("pair" + std::to_string(i) + ".hyx"),
                  dir / ("pair" + std::to_string(i) + ".hyx"));
  std::string make =
      "import pair1 2-4m 2 4\nimport pair2 4-8m 4 8\nimport pair3 8-16m 8 16\nimport pair4 16-32m 16 32\n";
  for (int i = 5; i <= pairs; ++i)
    make += "import pair" + std::to_string(i % 4 + 1) + " x" + std::to_string(i) + " 2 4\n";
  make += "masking 2-4m 0 2500 2400 35 30\n";
  zv::test::ProgramRun run = RunLimited(dir, "s0.da", make, 0);
  ASSERT_EQ(run.status, 0) << run.errors;

  const std::vector<std::string> steps = {
      "masking 4-8m 0 2500 2400 35 30\nmasking 8-16m 0 2500 2400 35 30\n"
      "masking 16-32m 0 2500 2400 35 30\n",
      kLines[1], kLines[2], kLines[3]};
  for (std::size_t i = 1; i <= last; ++i) {
    const std::string from = "s" + std::to_string(i - 1) + ".da";
    const std::string to = "s" + std::to_string(i) + ".da";
    fs::copy_file(dir / from, dir / to);
    run = RunLimited(dir, to, steps[i - 1], 0);
    ASSERT_EQ(run.status, 0) << run.errors;
  }
}

// The least limit lowKb + k * stepKb (up to highKb) at which `project` opens, 0 when none does.
// Found by halving: a limit above one at which the project opens opens it too.
long LeastOpeningLimit(const fs::path& work, const fs::path& project, long lowKb, long highKb, long stepKb) {
  fs::remove_all(work);
  fs::create_directory(work);
  fs::copy_file(project, work / "w.da");
  const auto opens = [&work](long limit) {
    return RunLimited(work, "w.da", "* nothing\n", limit).status == 0;
  };
  long low = 0;  // steps: at `low` it does not open (or it is the first), at `high` it does
  long high = (highKb - lowKb) / stepKb;
  if (!opens(lowKb + high * stepKb)) return 0;
  if (opens(lowKb)) return lowKb;
  while (high - low > 1) {
    const long middle = (low + high) / 2;
    (opens(lowKb + middle * stepKb) ? high : low) = middle;
  }
  return lowKb + high * stepKb;
}

struct SweepCounts {
  int failedShort = 0;
  int succeeded = 0;
};

// Runs `line` and kNextLine on a copy of `project` (as w.da in `work`) under `limitKb`: the run
// ends normally, the line succeeds or fails once saying "not enough memory" with the folder as
// before it, and the next line runs; or, below the least limit at which the project opens,
// nothing runs.
void RunSwept(const fs::path& work, const fs::path& project, const std::string& line, long limitKb,
              SweepCounts& counts) {
  SCOPED_TRACE("ulimit -v " + std::to_string(limitKb) + ", " + line);
  fs::remove_all(work);
  fs::create_directory(work);
  fs::copy_file(project, work / "w.da");
  const std::map<std::string, std::string> before = Contents(work);
  const zv::test::ProgramRun run = RunLimited(work, "w.da", line + kNextLine, limitKb);
  ASSERT_NE(run.status, 134) << run.errors;
  EXPECT_EQ(run.errors.find("terminate called"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("std::bad_alloc"), std::string::npos) << run.errors;
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_EQ(run.errors.find("the run stops here"), std::string::npos) << run.errors;
  if (run.errors.find("the project was not opened; the command file was not run") != std::string::npos) {
    EXPECT_TRUE(Contents(work) == before) << run.errors;
    return;
  }
  // What the run says up to the next line's report is the swept line's.
  const std::size_t next = run.errors.find("line 2: import missing m9: failed: ");
  if (next == std::string::npos) {
    ADD_FAILURE() << "the next line runs\n" << run.errors;
    return;
  }
  const std::string said = run.errors.substr(0, next);
  if (said.find(": failed: ") == std::string::npos) {
    ++counts.succeeded;
    return;
  }
  ++counts.failedShort;
  EXPECT_EQ(zv::test::TextLines(said).size(), 1u) << "said once, by the line\n" << run.errors;
  EXPECT_NE(said.find("not enough memory"), std::string::npos) << run.errors;
  EXPECT_TRUE(Contents(work) == before) << run.errors;
}

class ShortOfMemory : public testing::Test {
 protected:
  void SetUp() override {
#ifdef ZV_SHORT_OF_MEMORY_SKIPPED
    GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
#endif
  }

  zv::test::TempDir dir;
  const fs::path work = dir / "work";
};

TEST_F(ShortOfMemory, ALineWithoutTheMemoryItNeedsFailsSayingSoAndChangesNothing) {
  constexpr long kStepKb = 5000;
  constexpr int kSteps = 16;
  ASSERT_NO_FATAL_FAILURE(MakeSite(dir.path(), 128, kLines.size() - 1));
  const long least = LeastOpeningLimit(work, dir / "s0.da", 60000, 1000000, kStepKb);
  ASSERT_GT(least, 0);

  SweepCounts counts;
  for (int step = 0; step < kSteps; ++step)
    for (std::size_t i = 0; i < kLines.size(); ++i)
      ASSERT_NO_FATAL_FAILURE(
          RunSwept(work, dir / ("s" + std::to_string(i) + ".da"), kLines[i], least + step * kStepKb, counts));
  EXPECT_GT(counts.failedShort, 0) << "no line ran short of memory";
  EXPECT_GT(counts.succeeded, 0) << "no line had the memory it needs";
}

// On a large site a starting-model search leaves the engine's working memory at the end of the
// heap, above the records the put-back lets go of: limits just above the least at which the
// project opens, where the line fails for want of memory, show whether the put-back still needs
// more than the open did.
TEST_F(ShortOfMemory, APreInversionOnALargeSiteShortOfMemoryPutsTheProjectBackWithinTheMemoryOfItsOpen) {
  constexpr long kStepKb = 1000;
  constexpr int kSteps = 8;
  ASSERT_NO_FATAL_FAILURE(MakeSite(dir.path(), 512, 2));
  const fs::path project = dir / "s2.da";
  const long least = LeastOpeningLimit(work, project, 60000, 1000000, kStepKb);
  ASSERT_GT(least, 0);

  SweepCounts counts;
  for (int step = 0; step < kSteps; ++step)
    ASSERT_NO_FATAL_FAILURE(RunSwept(work, project, kLines[2], least + step * kStepKb, counts));
  EXPECT_GT(counts.failedShort, 0) << "the line never ran short of memory";
}

}  // namespace short_of_memory
}  // namespace
