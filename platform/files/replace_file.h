#pragma once
// Files replaced whole and safely. The new contents go to a temporary file beside the file they
// replace, are flushed to the disk and renamed over it only when every byte was written, so a
// write that fails part way (a full disk, a file-size limit) leaves the previous file as it
// was. The new file gets the permission bits of the file replaced, less those the umask removes
// where that file is another user's and the new file does not keep its group or lies in a sticky
// folder every user may write (owner, group and further hard links are not kept: the file is a
// new one). The backup copy of a file without another name is
// that file itself under the backup name (its bytes, permission bits, owner and times); a file
// with further hard links is copied, with its permission bits, so that no other name can change
// the backup. A name that is a symbolic
// link is written to the file the link leads to, and the link stays; a name that exists and is
// not a regular file (a folder, a device, a pipe), or a file that may not be written (read-only,
// or without the right), is refused before anything is written. The backup copy is a name the
// writer makes itself: it is written only as a regular file of its own, never through a link.
// Where the medium keeps ACLs, the new file has the access ACL of the file replaced or, made new,
// what its folder's default ACL gives (zv::files::GiveAccess).
// While a WriteStage is open, replacements and removals wait: each replacement is written whole
// to its temporary, the stage's Commit puts all of them in place, and Discard (or the stage's
// end without a Commit) removes them, every file staying as it was. Messages quote the path as
// given (zv::numerics::QuotedInput). The temporaries have short names of their own
// (zv::files::TemporaryName): any name the folder takes can be written, with its backup copy when
// "<name>.bkup" fits too; a backup name that cannot exist refuses the save before anything is
// written.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/file_hold.h"

namespace zv::files {

/// Suffix of the backup copy of a file about to be replaced.
inline constexpr char kBackupSuffix[] = ".bkup";

/// The file a write to `path` replaces: `path` itself, or the file at the end of its symbolic
/// links (which need not exist yet). Returns 0 with `target` set; -1 with a message when the name
/// may not be replaced: it is not a regular file, the file is read-only or may not be written,
/// its sticky folder lets only another user replace it (zv::files::KeptByStickyFolder), or the
/// links lead to no file (a loop).
int ReplaceTarget(const std::string& path, std::string& target, std::string& message);

/// A name the program makes itself beside the files it writes (a backup copy, a result file named
/// after the project): the name as it stands in its folder, never followed through a link (the
/// folders on the way may be links). Returns 0 when it is free, or a regular file that may be
/// replaced, and its folder may be written; -1 with a message naming it otherwise (a link, a
/// folder or any other kind, a read-only file, another user's file that its sticky folder keeps,
/// a folder that cannot be written).
int OwnTarget(const std::string& path, std::string& message);

/// Writes `text` as the new contents of the program's own name `path` (OwnTarget), as ReplaceFile
/// does, without a backup copy.
int ReplaceOwnFile(const std::string& path, std::string_view text, std::string& message);

/// Writes `bytes` as the new contents of `path` (of its ReplaceTarget): into a temporary file
/// beside the target with the previous file's permissions, flushed and synced; then, when
/// `backup` is set and the target exists, the target is kept as its name + ".bkup" (replaced
/// the same way: the target linked or copied to a temporary, synced and renamed), and the
/// temporary is renamed over the target. Inside a WriteStage those last
/// two steps wait for the stage's Commit. Returns 0, or -1 with a message naming the path; the
/// previous file and its backup copy are then untouched and no temporary is left.
int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message);
int ReplaceFile(const std::string& path, std::string_view text, bool backup, std::string& message);
/// The same, calling `placed` right after the new contents are in place (inside a WriteStage at
/// its Commit; never when they are not put in place). A later replacement of the same file in the
/// stage takes the place of this one's call.
int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message, std::function<void()> placed);

/// Removes `path` when it names a regular file (a name that does not exist is nothing to remove;
/// a symbolic link or any other kind is left as it is: what it leads to is not the writer's).
/// Inside a WriteStage the removal waits for the stage's Commit, and a later replacement of the
/// same name in the stage takes its place. Returns 0, or -1 with a message naming the path (at once
/// for another user's file that its sticky folder keeps from this user).
int RemoveFile(const std::string& path, std::string& message);

/// Whether RemoveFile could remove `path`: 0 when the name is no regular file (nothing to
/// remove) or its folder may be written and does not keep it from this user (a sticky folder);
/// -1 with the reason, naming `path`.
int RemovableName(const std::string& path, std::string& message);

/// What a file looks like on the disk, to tell whether another program changed it: whether it
/// exists, which file it is (device and inode: a file put in its place by a rename is another
/// one), its size and its modification time (nanoseconds). A medium that makes its device and
/// inode numbers anew at each mount (FAT, exFAT, a stick through FUSE) keeps no numbers: there,
/// stamps that differ in those alone are equal.
struct FileStamp {
  bool exists = false;
  bool numbersKept = true;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long seconds = 0;
  long long nanoseconds = 0;
  bool operator==(const FileStamp& other) const {
    return exists == other.exists && size == other.size && seconds == other.seconds &&
           nanoseconds == other.nanoseconds &&
           (!numbersKept || !other.numbersKept || (device == other.device && inode == other.inode));
  }
  /// Whether both name the same existing file, however it was reached.
  bool SameFile(const FileStamp& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
};
/// Whether a medium of the file system type `fileSystem` (statfs's f_type) keeps the device and
/// inode numbers of its files from one mount to the next.
bool KeepsFileNumbers(long long fileSystem);
/// Whether the medium of the open file or folder `fd` is a file system of this machine's kernel
/// (true where it cannot be told): not one a FUSE driver or a network share serves, where the
/// owners shown may be another machine's, a second name of a file may get a number of its own,
/// and a file removed while it is open may be kept under a name of the driver's (or lost). There
/// a backup copy is copied, not made a second name of the file.
bool OnLocalFileSystem(int fd);
/// The stamp of `path` (of the file its links lead to); `exists` false when there is none.
FileStamp StampOf(const std::string& path);

/// Why the file `path` this run read or wrote cannot be reached at all: its folder is gone (or
/// answers as a medium taken away does: no device, an I/O error, a share no longer connected, a
/// stale handle), or the file is no longer in it. Said in plain words, naming `path`; empty when
/// the file can be examined.
std::string NoLongerThere(const std::string& path);

/// The writes of one user command. While a scope is open, the first replacement of a file with a
/// backup makes the backup copy (of the file as it was before the command) and later ones of the
/// same file leave that copy as it is, however many saves the command makes. A scope opened while
/// another one is open joins it.
class BackupScope {
 public:
  BackupScope();
  ~BackupScope();
  /// The backup copy the last replacement of `path` (of its ReplaceTarget) made stays for the
  /// next command that replaces that file: its replacement makes none, and later ones do as
  /// usual. For a file written only to be worked on by the commands after it (a new project put
  /// in place of an old one, whose backup is that old one).
  static void KeepBackupForNextCommand(const std::string& path);
  BackupScope(const BackupScope&) = delete;
  BackupScope& operator=(const BackupScope&) = delete;

 private:
  bool owner_ = false;
};

/// The replacements of one command, which take effect together or not at all. One stage is open
/// at a time: a stage opened while another one is open joins it (its Commit and Discard do
/// nothing), so that the outer one decides. A stage ends with its Commit or Discard; writes after
/// that are no longer held back.
class WriteStage {
 public:
  WriteStage();
  /// Discards what was not committed.
  ~WriteStage();
  WriteStage(const WriteStage&) = delete;
  WriteStage& operator=(const WriteStage&) = delete;

  /// Puts every waiting replacement in place: first the backup copies (of each file as it was
  /// before the stage, for the files written with a backup), then the new contents (a file
  /// written more than once takes its last), then the waiting removals. Returns 0; -1 with the
  /// message when a write of the stage failed (the first failure's message) or a backup copy
  /// cannot be made, and nothing is then put in place; -1 too when a rename or removal fails:
  /// every file already changed is then put back (CommitRecord), and the message names any that
  /// could not be.
  int Commit(std::string& message);

  /// Removes every waiting replacement; every file stays as it was.
  void Discard();

 private:
  bool owner_ = false;
};

}  // namespace zv::files
