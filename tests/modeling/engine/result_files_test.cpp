#include "modeling/engine/result_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using ResultFiles = EngineRun;

TEST(ResultBaseNames, EveryProjectIdBecomesABareFileName) {
  struct Case {
    const char* id;
    const char* name;
  };
  const Case cases[] = {
      {"site7", "site7"}, {"../x", "___x"}, {"a/b", "a_b"},  {"C:\\d\\e", "C__d_e"},
      {"", "zelvora"},    {"..", "__"},     {"a\nb", "a_b"}, {".hidden.v2", "_hidden.v2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string name = ResultBaseName(c.id);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(std::filesystem::path(name).filename().string(), name);
  }
}

TEST_F(ResultFiles, AForwardRunCreatesItsFourFilesAndAnInversionItsSeven) {
  ASSERT_EQ(Setup(2, 0), 0);
  FS_CloseFiles(2);
  EXPECT_EQ(Files(), (std::vector<std::string>{"site7.fdp", "site7.fmp", "site7.fsp", "site7.n", "site7.pcm",
                                               "site7.pfl", "site7.r"}));
  for (const std::string& name : Files()) EXPECT_EQ(std::filesystem::file_size(name), 0u) << name;

  // A forward run after the inversion creates neither .n nor .fsp nor .r.
  for (const std::string& name : Files()) std::filesystem::remove(name);
  ASSERT_EQ(Setup(1, 0, {"site8", "", ""}), 0);
  FS_CloseFiles(1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"site8.fdp", "site8.fmp", "site8.pcm", "site8.pfl"}));
}

// The run's files are built where no name of the folder is opened: a link, a pipe or a user's
// file with the name of a scratch file of the earlier code stays as it was, and nothing writes
// through the link. The pipe has a reader that never waits, so that a writer could not hang; a
// run that opened it for reading would, and the alarm then ends the test.
TEST_F(ResultFiles, TheRunOpensNoNameOfTheFolderButItsTargets) {
  ::alarm(60);
  std::filesystem::create_directory(dir / "outside");
  zv::test::WriteFileBytes(dir / "outside" / "victim.txt", "keep");
  std::filesystem::create_symlink("outside/victim.txt", "site7.fsp.tmp");
  ASSERT_EQ(::mkfifo("site7.fdp.tmp", 0644), 0);
  const int reader = ::open("site7.fdp.tmp", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  zv::test::WriteFileBytes("site7.pfl.tmp", "the user's file");
  ASSERT_EQ(Setup(2, 0), 0);
  FS_CloseFiles(2);
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
  ::close(reader);
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "outside" / "victim.txt"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink("site7.fsp.tmp"));
  EXPECT_TRUE(std::filesystem::is_fifo("site7.fdp.tmp"));
  ::alarm(0);
  EXPECT_EQ(zv::test::ReadFileBytes("site7.pfl.tmp"), "the user's file");
  EXPECT_EQ(Files(), (std::vector<std::string>{"outside", "site7.fdp", "site7.fdp.tmp", "site7.fmp",
                                               "site7.fsp", "site7.fsp.tmp", "site7.n", "site7.pcm",
                                               "site7.pfl", "site7.pfl.tmp", "site7.r"}));
}

// The files beside a project are those of one run: a forward run after an inversion replaces
// the four it writes and removes the inversion's .fsp, .n and .r. Runs under a hold put nothing
// in place until their files are put there.
TEST_F(ResultFiles, AnotherRunsFilesTakeThePlaceOfTheWholeSet) {
  ASSERT_EQ(Setup(2, 0), 0);
  ASSERT_TRUE(AppendResultFile("fsp", "inversion\n"));
  FS_CloseFiles(2);
  ASSERT_EQ(Files().size(), 7u);
  ResultFileSet held;
  {
    const ResultFileHold hold;
    ASSERT_EQ(Setup(1, 0), 0);
    ASSERT_TRUE(AppendResultFile("pfl", "candidate\n"));
    FS_CloseFiles(1);
    EXPECT_EQ(zv::test::ReadFileBytes("site7.fsp"), "inversion\n") << "a held run puts nothing in place";
    std::vector<ResultFileSet> sets = TakeHeldResultFiles();
    ASSERT_EQ(sets.size(), 1u);
    held = std::move(sets.front());
  }
  PutResultFiles(held);
  EXPECT_EQ(Files(), (std::vector<std::string>{"site7.fdp", "site7.fmp", "site7.pcm", "site7.pfl"}));
  EXPECT_EQ(zv::test::ReadFileBytes("site7.pfl"), "candidate\n");
  EXPECT_EQ(LastResultFilesText(), (dir / "site7.fdp, .fmp, .pfl, .pcm").string());
}

TEST_F(ResultFiles, ProjectIdsWithFoldersOrDotsStayInTheWorkingDirectory) {
  for (const char* id : {"../x", "a/b", "C:\\d\\e", "", "..", "p\nq"}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(Setup(1, 0, {id, "", ""}), 0);
    const std::string base = ResultBaseName(id);
    FS_CloseFiles(1);
    for (const char* ext : {"fdp", "fmp", "pfl", "pcm"})
      EXPECT_TRUE(std::filesystem::exists(base + "." + ext));
    for (const std::string& name : Files()) std::filesystem::remove(name);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no folder was made either
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.fdp"));
}

TEST_F(ResultFiles, PreviousFilesStayWholeUntilTheRunEnds) {
  zv::test::WriteFileBytes("site7.fdp", "previous run\n");
  zv::test::WriteFileBytes("site7.pfl", "previous profile\n");
  ASSERT_EQ(Setup(1, 0), 0);
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "previous run\n");

  ASSERT_TRUE(AppendResultFile("fdp", "new block\n"));
  std::string soFar;
  ASSERT_TRUE(ResultFileSoFar("fdp", soFar));
  EXPECT_EQ(soFar, "new block\n");
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "previous run\n");
  EXPECT_FALSE(AppendResultFile("fsp", "x"));  // not a file of a forward run

  FS_CloseFiles(1);
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "new block\n");
  EXPECT_EQ(zv::test::ReadFileBytes("site7.pfl"), "");
  EXPECT_FALSE(AppendResultFile("fdp", "late"));
}

// A run that cannot make its first file does not start: one message names the file and the
// reason, and no file of the run is open for the writers.
TEST_F(ResultFiles, AnUnwritableDirectoryGivesOneMessageAndTheRunDoesNotStart) {
  // A working directory that no longer exists refuses every new file, whoever runs the test.
  const std::filesystem::path gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  popups.ExpectMessage("Error in opening file site7.fdp: no scratch file can be made in its folder");
  EXPECT_EQ(Setup(1, 0), -1);
  EXPECT_EQ(popups.Shown().size(), 1u);
  EXPECT_TRUE(LastRunFilesFailed);
  EXPECT_FALSE(AppendResultFile("fmp", "x"));
  FS_CloseFiles(1);
  std::filesystem::current_path(dir.path());

  // The message names a result folder as every message names a path: an escape in it escaped.
  const std::string missing = (dir.path() / "gone\x1b[2J").string();
  popups.ExpectMessage("Error in opening file " + dir.path().string() +
                       "/gone\\x1b[2J/site7.fdp: its folder does not exist");
  EXPECT_EQ(Setup(1, 0, {"site7", "", "", missing}), -1);
  FS_CloseFiles(1);
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace zv::model
