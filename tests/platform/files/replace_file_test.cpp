#include "platform/files/replace_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/own_temporaries.h"
#include "tests/util/file_size_limit.h"
#include "tests/util/ordinary_user.h"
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

// The backup copy is the writer's own name: a link there is never written through, and any name
// there that is not a regular file refuses the save with its reason; nothing is written then.
TEST(ReplaceFile, ABackupNameThatIsNotARegularFileRefusesTheSaveAndNothingIsWritten) {
  zv::test::TempDir dir;
  fs::create_directory(dir / "other");
  zv::test::WriteFileBytes(dir / "other" / "notes.txt", "the user's notes");
  zv::test::WriteFileBytes(dir / "p.da", "before");
  const std::string project = (dir / "p.da").string();
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a link to another file", [](const fs::path& b) { fs::create_symlink("other/notes.txt", b); },
       "a symbolic link, not a file that can be replaced"},
      {"a dangling link", [](const fs::path& b) { fs::create_symlink("other/new.txt", b); },
       "a symbolic link, not a file that can be replaced"},
      {"a folder", [](const fs::path& b) { fs::create_directory(b); },
       "a folder, not a file that can be replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path backup = dir / "p.da.bkup";
    c.make(backup);
    const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
    const std::map<std::string, std::string> otherBefore = zv::test::FolderContents(dir / "other");
    std::string message;
    EXPECT_EQ(ReplaceFile(project, "after", true, message), -1);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find(backup.string()), std::string::npos) << message;
    EXPECT_EQ(message.find(backup.string()), message.rfind(backup.string())) << "named once: " << message;
    EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
    EXPECT_EQ(zv::test::FolderContents(dir / "other"), otherBefore) << "nothing written through the link";
    fs::remove(backup);
  }
}

// A replaced file and its backup copy keep the permission bits of the file replaced, whatever
// an earlier backup had, also when the name is a link.
TEST(ReplaceFile, TheFileAndItsBackupKeepTheModeOfTheFileReplaced) {
  zv::test::TempDir dir;
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  zv::test::WriteFileBytes(dir / "private.da", "v1");
  ::chmod((dir / "private.da").c_str(), 0600);
  zv::test::WriteFileBytes(dir / "old.da", "v1");
  zv::test::WriteFileBytes(dir / "old.da.bkup", "v0");
  ::chmod((dir / "old.da").c_str(), 0640);
  ::chmod((dir / "old.da.bkup").c_str(), 0666);
  zv::test::WriteFileBytes(dir / "real.da", "v1");
  ::chmod((dir / "real.da").c_str(), 0600);
  fs::create_symlink("real.da", dir / "link.da");
  struct Case {
    const char* written;
    const char* file;
    mode_t mode;
  };
  for (const Case& c : {Case{"private.da", "private.da", 0600}, Case{"old.da", "old.da", 0640},
                        Case{"link.da", "real.da", 0600}}) {
    SCOPED_TRACE(c.written);
    std::string message;
    ASSERT_EQ(ReplaceFile((dir / c.written).string(), "v2", true, message), 0) << message;
    EXPECT_EQ(mode(dir / c.file), c.mode);
    EXPECT_EQ(mode(dir / (std::string(c.file) + ".bkup")), c.mode);
    EXPECT_EQ(zv::test::ReadFileBytes(dir / (std::string(c.file) + ".bkup")), "v1");
  }
}

// The backup keeps the previous file's bytes whatever is written afterwards in place: through the
// file's name, and through another name the previous file had.
TEST(ReplaceFile, TheBackupKeepsThePreviousBytesWhateverIsWrittenInPlaceAfterwards) {
  zv::test::TempDir dir;
  std::string message;
  zv::test::WriteFileBytes(dir / "p.da", "v1");
  ASSERT_EQ(ReplaceFile((dir / "p.da").string(), "v2", true, message), 0) << message;
  zv::test::WriteFileBytes(dir / "p.da", "edited");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "v1");
  ASSERT_EQ(ReplaceFile((dir / "p.da").string(), "v3", true, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "edited");

  zv::test::WriteFileBytes(dir / "q.da", "w1");
  fs::create_hard_link(dir / "q.da", dir / "other.da");
  ASSERT_EQ(ReplaceFile((dir / "q.da").string(), "w2", true, message), 0) << message;
  zv::test::WriteFileBytes(dir / "other.da", "changed through the other name");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "q.da.bkup"), "w1");
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "q.da"), "w2");
}

// One user command makes one backup: the first save inside a scope copies the file as it was
// before the command, later ones leave that copy; a save that was refused makes none, so the
// next one still does. After the scope each save makes its own again.
TEST(BackupScope, OneCommandMakesOneBackupOfTheFileAsItWasBeforeIt) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "p.da", "before");
  const std::string project = (dir / "p.da").string();
  std::string message;
  {
    const BackupScope command;
    ASSERT_EQ(ReplaceFile(project, "first", true, message), 0) << message;
    const BackupScope inner;  // joins the command
    ASSERT_EQ(ReplaceFile(project, "second", true, message), 0) << message;
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "second");
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "before");
  }
  ASSERT_EQ(ReplaceFile(project, "third", true, message), 0) << message;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da.bkup"), "second");

  fs::create_directory(dir / "p.da.bkup.folder");
  fs::remove(dir / "p.da.bkup");
  fs::create_symlink("p.da.bkup.folder", dir / "p.da.bkup");
  {
    const BackupScope command;
    EXPECT_EQ(ReplaceFile(project, "refused", true, message), -1);
    EXPECT_EQ(ReplaceFile(project, "refused again", true, message), -1) << "no backup was made, none skipped";
  }
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "p.da"), "third");
}

// Removals wait in a stage like replacements; a later replacement of the name takes the place of
// its removal. Only regular files are removed: a link stays, and so does what it leads to.
TEST(RemoveFile, ARegularFileGoesALinkStaysAndAStageWaitsForItsCommit) {
  zv::test::TempDir dir;
  zv::test::WriteFileBytes(dir / "a.fsp", "old");
  zv::test::WriteFileBytes(dir / "b.fdp", "old");
  zv::test::WriteFileBytes(dir / "kept.txt", "user");
  fs::create_symlink("kept.txt", dir / "c.pfl");
  std::string message;
  {
    WriteStage stage;
    ASSERT_EQ(RemoveFile((dir / "a.fsp").string(), message), 0);
    ASSERT_EQ(RemoveFile((dir / "b.fdp").string(), message), 0);
    ASSERT_EQ(ReplaceFile((dir / "b.fdp").string(), "new", false, message), 0) << message;
    ASSERT_EQ(RemoveFile((dir / "c.pfl").string(), message), 0);
    ASSERT_EQ(RemoveFile((dir / "none.r").string(), message), 0);
    EXPECT_TRUE(fs::exists(dir / "a.fsp")) << "nothing goes before the commit";
    ASSERT_EQ(stage.Commit(message), 0) << message;
  }
  EXPECT_EQ(zv::test::FolderContents(dir.path()),
            (std::map<std::string, std::string>{
                {"b.fdp", "new"}, {"c.pfl", "link to kept.txt"}, {"kept.txt", "user"}}));
}

// A name whose link leads into another folder is refused naming that folder, not the link's.
TEST(ReplaceFile, ALinkIntoAFolderThatCannotTakeTheFileNamesThatFolder) {
  zv::test::TempDir dir;
  fs::create_directory(dir / "ro");
  fs::create_symlink("gone/p.da", dir / "lost.da");
  fs::create_symlink("ro/p.da", dir / "ro.da");
  std::string message;
  EXPECT_EQ(ReplaceFile((dir / "lost.da").string(), "x", false, message), -1);
  EXPECT_NE(message.find("the folder " + (dir / "gone").string() + " it leads to does not exist"),
            std::string::npos)
      << message;
  // Root may write in any folder: the refusal is met by an ordinary user.
  ::chmod((dir / "ro").c_str(), 0555);
  const zv::test::ChildOutcome child = zv::test::RunAsOrdinaryUser([&] {
    std::string refusal;
    if (ReplaceFile((dir / "ro.da").string(), "x", false, refusal) != -1) return 1;
    std::fputs(refusal.c_str(), stderr);
    return 0;
  });
  ::chmod((dir / "ro").c_str(), 0755);
  EXPECT_EQ(child.status, 0) << child.errors;
  EXPECT_NE(child.errors.find("cannot be written in the folder " + (dir / "ro").string() + " it leads to"),
            std::string::npos)
      << child.errors;
  EXPECT_FALSE(fs::exists(dir / "ro" / "p.da"));
}

// In a drop folder (sticky, every user may write it), a file of another user may be written but
// not replaced or removed by this user: every way the writer takes to such a file (a save with its
// backup, a file of its own name, a removal, alone or in a stage, and a backup name that is
// another user's file) is refused naming the file, before any name is made beside it. A file of
// this user is written as elsewhere.
TEST(ReplaceFile, AnotherUsersFileInADropFolderIsRefusedBeforeANameIsMade) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs files of another user";
  constexpr uid_t kOtherUser = 65533;
  zv::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms(01777));
  for (const char* name : {"theirs.da", "ProjID.fdp", "mine.da.bkup"}) {
    zv::test::WriteFileBytes(dir / name, "theirs");
    ASSERT_EQ(::chown((dir / name).c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod((dir / name).c_str(), 0666), 0);
  }
  zv::test::WriteFileBytes(dir / "mine.da", "mine");
  zv::test::WriteFileBytes(dir / "own.da", "own");
  for (const char* name : {"mine.da", "own.da"})
    ASSERT_EQ(::chown((dir / name).c_str(), zv::test::kOrdinaryUserId, zv::test::kOrdinaryUserId), 0);
  const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
  struct Case {
    const char* name;
    const char* refused;  ///< the file named
    std::function<int(std::string&)> write;
  };
  const std::string theirs = (dir / "theirs.da").string();
  const std::string results = (dir / "ProjID.fdp").string();
  const std::vector<Case> cases = {
      {"a save", "theirs.da", [&](std::string& m) { return ReplaceFile(theirs, "new", true, m); }},
      {"a save's check", "theirs.da",
       [&](std::string& m) {
         std::string target;
         return ReplaceTarget(theirs, target, m);
       }},
      {"a name of its own", "ProjID.fdp", [&](std::string& m) { return ReplaceOwnFile(results, "new", m); }},
      {"a name of its own judged", "ProjID.fdp", [&](std::string& m) { return OwnTarget(results, m); }},
      {"a removal", "ProjID.fdp", [&](std::string& m) { return RemoveFile(results, m); }},
      {"a removal judged", "ProjID.fdp", [&](std::string& m) { return RemovableName(results, m); }},
      {"a stage", "ProjID.fdp",
       [&](std::string& m) {
         WriteStage stage;
         if (ReplaceFile((dir / "own.da").string(), "new", false, m) != 0) return 0;
         RemoveFile(results, m);
         return stage.Commit(m);
       }},
      {"another user's backup", "mine.da.bkup",
       [&](std::string& m) { return ReplaceFile((dir / "mine.da").string(), "new", true, m); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zv::test::ChildOutcome child = zv::test::RunAsOrdinaryUser([&] {
      std::string message;
      if (c.write(message) != -1) return 1;
      std::fputs(message.c_str(), stderr);
      return 0;
    });
    EXPECT_EQ(child.status, 0) << child.errors;
    const std::size_t named = child.errors.find((dir / c.refused).string());
    EXPECT_NE(named, std::string::npos) << child.errors;
    EXPECT_NE(child.errors.find("the file belongs to another user (", named), std::string::npos)
        << child.errors;
    EXPECT_NE(
        child.errors.find("which lets only the file's owner or the folder's owner replace or remove it"),
        std::string::npos)
        << child.errors;
    EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
  }
  const zv::test::ChildOutcome child = zv::test::RunAsOrdinaryUser([&] {
    std::string message;
    if (ReplaceFile((dir / "own.da").string(), "new", true, message) == 0) return 0;
    std::fputs(message.c_str(), stderr);
    return 1;
  });
  EXPECT_EQ(child.status, 0) << child.errors;
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "own.da"), "new");
}

// The temporaries' names add nothing to the name written: a name as long as the folder takes is
// written, with its backup copy while "<name>.bkup" fits. A name the program makes that cannot
// exist refuses the write before anything is written, saying so.
TEST(ReplaceFile, NamesAsLongAsTheFolderTakesAreWrittenAndOnesThatCannotExistAreRefused) {
  zv::test::TempDir dir;
  struct Case {
    std::size_t length;
    bool backup;
    bool own;
    const char* refused;  ///< the name refused, after the written one ("" none)
  };
  for (const Case& c : {Case{255, false, false, ""}, Case{250, true, false, ""}, Case{255, false, true, ""},
                        Case{251, true, false, ".bkup"}, Case{256, false, true, ""}}) {
    SCOPED_TRACE(std::to_string(c.length) + (c.backup ? " with its backup" : "") + (c.own ? " own" : ""));
    const std::string path = (dir / std::string(c.length, c.own ? 'o' : 'p')).string();
    if (c.backup) zv::test::WriteFileBytes(path, "before");
    const std::map<std::string, std::string> before = zv::test::FolderContents(dir.path());
    std::string message;
    const int status =
        c.own ? ReplaceOwnFile(path, "after", message) : ReplaceFile(path, "after", c.backup, message);
    if (c.length <= 255 && std::string(c.refused).empty()) {
      ASSERT_EQ(status, 0) << message;
      EXPECT_EQ(zv::test::ReadFileBytes(path), "after");
      if (c.backup) {
        EXPECT_EQ(zv::test::ReadFileBytes(path + ".bkup"), "before");
      }
    } else {
      EXPECT_EQ(status, -1);
      EXPECT_NE(message.find(path + c.refused), std::string::npos) << message;
      EXPECT_NE(message.find("its name is too long (" + std::to_string(c.length + std::strlen(c.refused)) +
                             " bytes"),
                std::string::npos)
          << message;
      EXPECT_EQ(zv::test::FolderContents(dir.path()), before);
    }
  }
}

// A hold keeps another process from the file until it ends; one taken while a stage is open lasts
// until the stage ends. The lock name is gone once nobody holds the file.
TEST(FileHold, AnotherProcessMeetsTheHoldUntilItIsReleased) {
  zv::test::TempDir dir;
  const std::string path = (dir / "p.da").string();
  zv::test::WriteFileBytes(path, "project");
  // Whether another process finds the file free (exit 0), or meets this one's hold (exit 1).
  const auto otherTakes = [&path] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(LockName(path).c_str(), O_RDONLY);
      ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string message;
  {
    FileHold hold;
    ASSERT_EQ(hold.Take(path, message), 0) << message;
    FileHold again;  // this run may take it again
    ASSERT_EQ(again.Take(path, message), 0) << message;
    EXPECT_EQ(otherTakes(), 1);
  }
  EXPECT_EQ(otherTakes(), 0);
  {
    WriteStage stage;
    {
      FileHold hold;
      ASSERT_EQ(hold.Take(path, message), 0) << message;
      ASSERT_EQ(ReplaceFile(path, "saved", true, message), 0) << message;
    }
    EXPECT_EQ(otherTakes(), 1) << "held until the stage ends";
    ASSERT_EQ(stage.Commit(message), 0) << message;
  }
  EXPECT_EQ(otherTakes(), 0);
  EXPECT_EQ(zv::test::FolderContents(dir.path()),
            (std::map<std::string, std::string>{{"p.da", "saved"}, {"p.da.bkup", "project"}}));
}

}  // namespace
}  // namespace zv::files
