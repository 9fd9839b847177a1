#include "modeling/engine/result_files.h"

#include <gtest/gtest.h>

#include <cstdio>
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

  const std::string path = ResultFileWritePath("fdp");
  ASSERT_FALSE(path.empty());
  std::FILE* f = std::fopen(path.c_str(), "a");
  ASSERT_NE(f, nullptr);
  std::fputs("new block\n", f);
  std::fclose(f);
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "previous run\n");
  EXPECT_TRUE(ResultFileWritePath("fsp").empty());  // not a file of a forward run

  FS_CloseFiles(1);
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "new block\n");
  EXPECT_EQ(zv::test::ReadFileBytes("site7.pfl"), "");
  for (const std::string& name : Files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_TRUE(ResultFileWritePath("fdp").empty());
}

TEST_F(ResultFiles, AnUnwritableDirectoryGivesTheMessageAndTheRunGoesOn) {
  // A working directory that no longer exists refuses every new file, whoever runs the test.
  const std::filesystem::path gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  popups.ExpectMessage("Error in opening file site7.fdp\n");
  EXPECT_EQ(Setup(1, 0), 0);
  EXPECT_EQ(popups.Shown().size(), 1u);
  EXPECT_TRUE(ResultFileWritePath("fmp").empty());
  FS_CloseFiles(1);
  std::filesystem::current_path(dir.path());

  // The message names a result folder as every message names a path: an escape in it escaped.
  const std::string missing = (dir.path() / "gone\x1b[2J").string();
  popups.ExpectMessage("Error in opening file " + dir.path().string() + "/gone\\x1b[2J/site7.fdp\n");
  EXPECT_EQ(Setup(1, 0, {"site7", "", "", missing}), 0);
  FS_CloseFiles(1);
}

}  // namespace
}  // namespace zv::model
