// zelvora4p1 started with a project file as its only argument, without a window: it opens the
// file and ends, since nothing waits for input. Popups go to stderr (questions answered Yes);
// a project that cannot be opened makes the run end with status 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fileio/project_file.h"
#include "tests/fileio/fixture_project.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

namespace fs = std::filesystem;

using zv::test::ProgramRun;

// Runs the program in `folder` with one argument.
ProgramRun RunProgram(const fs::path& folder, const std::string& argument) {
  return zv::test::RunCaptured("cd " + zv::test::ShellQuoted(folder.string()) + " && ZELVORA_NO_WINDOW=1 " +
                                   zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " " +
                                   zv::test::ShellQuoted(argument),
                               folder);
}

TEST(OpenProjectFromTheCommandLine, OpensTheFixtureProjectAndEndsWithoutAWindow) {
  zv::test::TempDir temp;
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), temp / "site.da");
  const ProgramRun run = RunProgram(temp.path(), "site.da");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("Error in reading"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("does not exist"), std::string::npos) << run.errors;
}

TEST(OpenProjectFromTheCommandLine, ReadsTheFileAndAnswersItsQuestionsUnattended) {
  // The same measurement ID twice: the question shows that the program reads the file, the
  // exit status that it read all of it.
  test::FixtureProject p = test::MakeFixtureProject();
  zv::project::CopyTextField(zv::lists::ListGetItem(p.db->IDList, 2)->measID, "m1");
  // The second measurement's pair record and curve name its stored key, which the answer drops.
  zv::lists::ListRemoveItem(p.db->PMeasInfoList, 2);
  zv::lists::ListRemoveItem(p.db->ADispList, 2);
  const ByteBuffer bytes = EncodeProject(p.Source());
  zv::test::TempDir temp;
  zv::test::WriteFileBytes(temp / "twice.da", std::string(bytes.begin(), bytes.end()));
  const ProgramRun run = RunProgram(temp.path(), "twice.da");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("The same measurement ID is in the list. Overwrite it ?"), std::string::npos)
      << run.errors;
}

TEST(OpenProjectFromTheCommandLine, ADamagedOrMissingFileEndsTheRunWithAFailure) {
  zv::test::TempDir temp;
  const std::string fixture = zv::test::ReadFileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  zv::test::WriteFileBytes(temp / "cut.da", fixture.substr(0, fixture.size() / 2));
  ProgramRun run = RunProgram(temp.path(), "cut.da");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("Error in reading the file."), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cut.da"), std::string::npos) << run.errors;

  run = RunProgram(temp.path(), "missing.da");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("File does not exist."), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace zv::fileio
