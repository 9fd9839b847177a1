#include "platform/files/scratch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/util/exfat_stick.h"
#include "tests/util/sshfs_share.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

// A scratch file opens no name of its folder: links, pipes and files of any name there stay as
// they are, the folder holds nothing new while the file is open (so a run killed then leaves
// nothing), and what was appended reads back whole.
TEST(ScratchFile, ItLivesOnlyAsTheOpenFileAndTouchesNoNameOfItsFolder) {
  zv::test::TempDir dir;
  fs::create_directory(dir / "outside");
  zv::test::WriteFileBytes(dir / "outside" / "victim.txt", "keep");
  fs::create_symlink("outside/victim.txt", dir / ".zelvora-scratch.link");
  ASSERT_EQ(::mkfifo((dir / "ProjID.fsp.tmp").c_str(), 0644), 0);
  zv::test::WriteFileBytes(dir / "ProjID.fdp.tmp", "the user's file");
  const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());

  std::string message;
  ScratchFile first, second;
  ASSERT_EQ(first.Create(dir.path().string(), message), 0) << message;
  ASSERT_EQ(second.Create(dir.path().string(), message), 0) << message;
  ASSERT_EQ(first.Append("Iteration no. :  1\n", message), 0) << message;
  ASSERT_EQ(first.Append(std::string(100000, 'x'), message), 0) << message;
  ASSERT_EQ(second.Append("other", message), 0) << message;
  EXPECT_EQ(zv::test::FolderContents(dir.path()), before);

  std::string text;
  ASSERT_EQ(first.ReadAll(text, message), 0) << message;
  EXPECT_EQ(text, "Iteration no. :  1\n" + std::string(100000, 'x'));
  ASSERT_EQ(second.ReadAll(text, message), 0) << message;
  EXPECT_EQ(text, "other");
  ScratchFile moved = std::move(first);
  ASSERT_EQ(moved.ReadAll(text, message), 0) << message;
  EXPECT_EQ(text.size(), 100019u);
  EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): a moved-from file is closed
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "outside" / "victim.txt"), "keep");

  EXPECT_EQ(ScratchFile().Create((dir / "missing").string(), message), -1);
  EXPECT_NE(message.find("No such file"), std::string::npos) << message;
}

// On media a FUSE driver serves, where a file removed while it is open is kept under a name of the
// driver's or lost (fusefat: it could not be read back), scratch files read back whole and leave
// no name in the folder, while they are open or after.
TEST(ScratchFile, OnFuseMediaItReadsBackWholeAndLeavesNoName) {
  const auto check = [](const fs::path& folder) {
    fs::create_directory(folder);
    std::string message;
    std::string big(70000, 'x');
    big += "end";
    {
      ScratchFile first, second;
      ASSERT_EQ(first.Create(folder.string(), message), 0) << message;
      ASSERT_EQ(second.Create(folder.string(), message), 0) << message;
      ASSERT_EQ(first.Append(big, message), 0) << message;
      ASSERT_EQ(second.Append("other", message), 0) << message;
      std::string text;
      ASSERT_EQ(first.ReadAll(text, message), 0) << message;
      EXPECT_TRUE(text == big) << text.size() << " bytes";
      ASSERT_EQ(second.ReadAll(text, message), 0) << message;
      EXPECT_EQ(text, "other");
      EXPECT_EQ(zv::test::FolderContents(folder), (std::map<std::string, std::string>{}));
    }
    EXPECT_EQ(zv::test::FolderContents(folder), (std::map<std::string, std::string>{}));
  };
  bool any = false;
  std::string why;
  for (const zv::test::StickFormat format :
       {zv::test::StickFormat::kFatThroughFusefat, zv::test::StickFormat::kExfat}) {
    zv::test::ExfatStick stick(format);
    if (!stick.Ready()) {
      why += stick.Why() + "; ";
      continue;
    }
    SCOPED_TRACE(format == zv::test::StickFormat::kExfat ? "exFAT" : "FAT through fusefat");
    check(stick.path() / "site");
    any = true;
  }
  zv::test::SshfsShare share;
  if (share.Ready()) {
    SCOPED_TRACE("a share over SSH");
    check(share.path() / "site");
    any = true;
  } else {
    why += share.Why();
  }
  if (!any) GTEST_SKIP() << why;
}

}  // namespace
}  // namespace zv::files
