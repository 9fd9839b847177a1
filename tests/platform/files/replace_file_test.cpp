#include "platform/files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/util/file_size_limit.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, ALinkIsWrittenThroughAndStaysALinkWhileOtherKindsAndReadOnlyFilesAreRefused) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "real.da", "old");
  fs::create_symlink("real.da", dir / "link.da");
  fs::create_symlink("link.da", dir / "chain.da");
  fs::create_symlink("missing.da", dir / "dangling.da");
  std::string message;

  ASSERT_EQ(ReplaceFile((dir / "chain.da").string(), "new", true, message), 0) << message;
  EXPECT_TRUE(fs::is_symlink(dir / "chain.da"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.da"));
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "real.da"), "new");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "real.da.bkup"), "old") << "the backup lies beside the file";
  ASSERT_EQ(ReplaceFile((dir / "dangling.da").string(), "made", false, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "missing.da"), "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.da"));

  fs::create_directory(dir / "folder.da");
  ASSERT_EQ(::mkfifo((dir / "pipe.da").c_str(), 0644), 0);
  zv::test::WriteFileBytes(dir / "ro.da", "kept");
  fs::permissions(dir / "ro.da", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("loop2.da", dir / "loop1.da");
  fs::create_symlink("loop1.da", dir / "loop2.da");
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c :
       {Case{"folder.da", "a folder, not a file that can be replaced"},
        Case{"pipe.da", "a pipe, not a file that can be replaced"}, Case{"ro.da", "the file is read-only"},
        Case{"loop1.da", "lead to no file"}, Case{"nofolder/x.da", "its folder does not exist"},
        Case{"ro.da/x.da", "is a file, not a folder"}}) {
    SCOPED_TRACE(c.name);
    const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
    const std::string path = (dir / c.name).string();
    std::string target;
    message.clear();
    EXPECT_EQ(ReplaceTarget(path, target, message), -1);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << "the message names the path: " << message;
    message.clear();
    EXPECT_EQ(ReplaceFile(path, "new", true, message), -1);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(zv::test::FolderContents(dir.path()), before) << "nothing written, no temporary left";
  }
}

TEST(ReplaceFile, AWriteThatFailsPartWayLeavesTheEarlierFileAndNoTemporary) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "p.da", "earlier");
  const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
  std::string message;
  {
    const zv::test::FileSizeLimit limit(4096);
    EXPECT_EQ(ReplaceFile((dir / "p.da").string(), std::string(100000, 'x'), true, message), -1);
  }
  EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
  EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
}

// A stage holds every replacement back until its Commit; Discard, or its end, leaves the files
// as they were. A backup is made once, of the file as it was before the stage.
TEST(WriteStage, ReplacementsTakeEffectOnlyWhenTheStageIsCommitted) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "p.da", "before");
  zv::test::WriteFileBytes(dir / "p.da.bkup", "older");
  const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
  const std::string project = (dir / "p.da").string();
  const std::string results = (dir / "p_f.results").string();
  std::string message;

  const auto writeBoth = [&] {
    ASSERT_EQ(ReplaceFile(project, "first", true, message), 0) << message;
    ASSERT_EQ(ReplaceFile(project, "second", true, message), 0) << message;
    ASSERT_EQ(ReplaceFile(results, "results", false, message), 0) << message;
  };
  {
    WriteStage stage;
    writeBoth();
    EXPECT_EQ(zv::test::FolderContents(dir.path()).size(), before.size() + 2)
        << "two temporaries, nothing replaced yet";
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "before");
  }
  EXPECT_EQ(zv::test::FolderContents(dir.path()), before) << "a stage that ends uncommitted discards";
  {
    WriteStage stage;
    writeBoth();
    stage.Discard();
    EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
  }
  {
    WriteStage stage;
    writeBoth();
    WriteStage inner;  // joins the open stage: its Commit does nothing
    EXPECT_EQ(inner.Commit(message), 0);
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "before");
    ASSERT_EQ(stage.Commit(message), 0) << message;
  }
  EXPECT_EQ(zv::test::FolderContents(dir.path()),
            (std::map<std::string, std::string>{
                {"p.da", "second"}, {"p.da.bkup", "before"}, {"p_f.results", "results"}}));

  // A write that fails inside the stage fails its Commit, which then puts nothing in place.
  fs::create_directory(dir / "out.ps");
  const std::map<std::string, std::string> committed = zv::test::FolderContents(dir.path());
  {
    WriteStage stage;
    ASSERT_EQ(ReplaceFile(project, "third", true, message), 0) << message;
    EXPECT_EQ(ReplaceFile((dir / "out.ps").string(), "report", false, message), -1);
    message.clear();
    EXPECT_EQ(stage.Commit(message), -1);
    EXPECT_NE(message.find("a folder"), std::string::npos) << message;
  }
  EXPECT_EQ(zv::test::FolderContents(dir.path()), committed);

  // Without a stage a replacement takes effect at once.
  ASSERT_EQ(ReplaceFile(project, "now", true, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "now");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "second");
}

}  // namespace
}  // namespace zv::files
