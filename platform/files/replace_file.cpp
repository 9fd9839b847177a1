#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <vector>

#include "numerics/outside_input.h"
#include "platform/files/file_names.h"
#include "platform/files/commit_journal.h"
#include "platform/files/descriptor_io.h"
#include "platform/files/file_access.h"
#include "platform/files/file_hold.h"
#include "platform/files/followed_links.h"
#include "platform/files/own_temporaries.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

// Symbolic links followed from a name before it counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

// A temporary file of this run, reached from its open folder. It stays open and locked from its
// making until it is renamed into place or removed, so that no other run takes it for one a run
// that has ended left (RemoveLeftTemporaries).
struct Temporary {
  std::shared_ptr<OpenFolder> folder;
  std::string name;  ///< in its folder
  std::string path;  ///< registered (RegisterOwnName)
  int fd = -1;
  unsigned long long inode = 0;
  bool own = true;  ///< false once it is in place or removed
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd >= 0) ::close(fd);
  }
};
using TemporaryPtr = std::shared_ptr<Temporary>;

// A replacement written to its temporary, or a removal, not yet put in place.
struct Waiting {
  std::string path;  ///< as the caller named it, for messages
  std::string target;
  TemporaryPtr temporary;  ///< null for a removal
  bool backup = false;
  bool remove = false;
  std::function<void()> placed;
};

// The stage open now: its waiting replacements and the first write that failed in it.
struct Stage {
  bool open = false;
  std::vector<Waiting> waiting;
  std::string failure;
};

Stage& OpenStage() {
  static Stage stage;
  return stage;
}

// The user command open now: the files whose backup it has made (or found nothing to copy for).
struct Command {
  bool open = false;
  std::set<std::string> backedUp;
};

Command& OpenCommand() {
  static Command command;
  return command;
}

// Files whose backup copy the next command that replaces them keeps (KeepBackupForNextCommand).
std::set<std::string>& KeptBackups() {
  static std::set<std::string> kept;
  return kept;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// 0; or -1 with the message naming `path` where the sticky folder of `file` (of the kind `st`)
// lets only another user replace or remove it (KeptByStickyFolder).
int KeptFromThisUser(const std::string& path, const std::string& file, const struct stat& st,
                     std::string& message) {
  const std::string kept = KeptByStickyFolder(file, st);
  if (kept.empty()) return 0;
  message = zv::numerics::QuotedInput(path) + ": " + kept;
  return -1;
}

// The permission bits a new file gets: those of the file it replaces, else 0666 less the umask.
// Another user's file keeps its bits where the new file keeps its group (the folder gives its
// files its own group, or the file's group is this user's), so that a team's project stays
// writable by the team whatever the umask of the member who saves it. Elsewhere, and in a sticky
// folder every user may write (where anyone may plant a file), another user's file gives none of
// the bits the umask removes either (a 0666 file gives 0644 under umask 022). A file is this
// user's where its owner is the one the medium gives the files this run makes (`own`, that of the
// new file): a share shows the server's numbers, which need not be this machine's.
mode_t NewFileMode(const std::string& target, uid_t own) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) return 0666 & ~mask;
  const mode_t mode = existing.st_mode & 0777;
  if (existing.st_uid == ::geteuid() || existing.st_uid == own) return mode;
  struct stat folder {};
  if (::stat(FolderOf(target).c_str(), &folder) != 0) return mode & ~mask;
  const bool dropFolder = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  const gid_t group = (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : ::getegid();
  return !dropFolder && group == existing.st_gid ? mode : (mode & ~mask);
}

// Makes a new temporary name of `target` in its folder (removing those of the same file that
// ended runs left) with `make`, which makes the name given to it in the folder given and returns
// a descriptor open on it, or fails with errno set (-1). The name stays registered, its file open
// and locked, until it is renamed into place or removed (RemoveTemporary). Null with errno set
// when no name can be made.
template <class Make>
TemporaryPtr NewTemporary(const std::string& target, Make make) {
  RemoveLeftTemporaries(target);
  const std::shared_ptr<OpenFolder> folder = OpenFolderOf(FolderOf(target).string());
  if (!folder) return nullptr;
  static unsigned long made = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string path = TemporaryName(target, NameNumber(made, tries));
    const std::string name = fs::path(path).filename().string();
    // Registered first, so that a stop while it is made (which may block) leaves nothing.
    const bool registered = RegisterOwnName(path);
    const int fd = make(folder->fd, name.c_str());
    if (fd >= 0) {
      auto temporary = std::make_shared<Temporary>();
      temporary->folder = folder;
      temporary->name = name;
      temporary->path = path;
      temporary->fd = fd;
      ::flock(fd, LOCK_EX | LOCK_NB);
      struct stat st {};
      if (::fstat(fd, &st) == 0) temporary->inode = static_cast<unsigned long long>(st.st_ino);
      return temporary;
    }
    const int error = errno;
    if (registered) {
      const StopDeferred deferred;
      ForgetOwnName(path);
    }
    errno = error;
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

// A new temporary file of `target`, open for writing; null with errno set.
TemporaryPtr CreateTemporary(const std::string& target) {
  return NewTemporary(target, [](int folder, const char* name) {
    return ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
}

// Removes the temporary `temporary` of this run (unless it was put in place).
void RemoveTemporary(const TemporaryPtr& temporary) {
  if (!temporary || !temporary->own) return;
  {
    const StopDeferred deferred;
    ::unlinkat(temporary->folder->fd, temporary->name.c_str(), 0);
    ForgetOwnName(temporary->path);
  }
  temporary->own = false;
  if (temporary->fd >= 0) ::close(temporary->fd);
  temporary->fd = -1;
}

// The temporary `temporary` is in place under another name: it is no longer this run's.
void Placed(const TemporaryPtr& temporary) {
  ForgetOwnName(temporary->path);
  temporary->own = false;
  ::close(temporary->fd);
  temporary->fd = -1;
}

// Writes `bytes` into a new temporary file beside `target` with the access of the file `like` it
// takes the place of (NewFileMode, GiveAccess); 0 with it, or -1 with a message naming `path`
// (nothing is left behind).
int WriteTemporary(const std::string& path, const std::string& target, std::span<const unsigned char> bytes,
                   const std::string& like, TemporaryPtr& temporary, std::string& message) {
  temporary = CreateTemporary(target);
  if (!temporary) {
    message = zv::numerics::QuotedInput(path) + ": cannot be written (" + ErrnoText(errno) + ")";
    return -1;
  }
  const int fd = temporary->fd;
  struct stat made {};
  const uid_t own = ::fstat(fd, &made) == 0 ? made.st_uid : ::geteuid();
  const bool written =
      WriteAll(fd, bytes) && GiveAccess(fd, like, NewFileMode(like, own)) && ::fsync(fd) == 0;
  const int writeError = errno;
  // The lock stays with a second descriptor; the close of the written one tells its own failure.
  temporary->fd = written ? ::dup(fd) : -1;
  const bool closed = ::close(fd) == 0 && (!written || temporary->fd >= 0);
  const int error = written ? errno : writeError;
  if (!written || !closed) {
    RemoveTemporary(temporary);
    message = zv::numerics::QuotedInput(path) + ": cannot be written (" + ErrnoText(error) + ")";
    temporary.reset();
    return -1;
  }
  return 0;
}

// Reads a whole regular file in one go; false with a message when it cannot be read, or when it
// does not hold the bytes its size promised (it changed while it was read).
bool ReadAll(const std::string& path, std::unique_ptr<unsigned char[]>& bytes, std::size_t& size,
             std::string& message) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  bool read = fd >= 0 && ::fstat(fd, &st) == 0;
  int whole = 1;
  if (read) {
    try {
      bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      ::close(fd);
      message = zv::numerics::QuotedInput(path) + ": too large to be read into memory";
      return false;
    }
    size = static_cast<std::size_t>(st.st_size);
    whole = ReadExactly(fd, {bytes.get(), size});
    read = whole >= 0;
  }
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!read) {
    message = zv::numerics::QuotedInput(path) + ": cannot be read (" + ErrnoText(error) + ")";
    return false;
  }
  if (whole == 0) {
    message = zv::numerics::QuotedInput(path) + ": it changed while it was copied (it no longer holds the " +
              std::to_string(size) + " bytes it held when the copy began)";
    return false;
  }
  return true;
}

// The temporary and the rename need the right to write in the target's folder: 0, or -1 with
// a message naming `path`, and the target's folder too when a link led elsewhere.
int WritableFolder(const std::string& path, const std::string& target, std::string& message) {
  const fs::path folder = FolderOf(target);
  const std::string itsFolder =
      FolderOf(path) == folder ? std::string("its folder")
                               : "the folder " + zv::numerics::QuotedInput(folder.string()) + " it leads to";
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    message = zv::numerics::QuotedInput(path) + ": " + itsFolder + " does not exist";
    return -1;
  }
  if (!S_ISDIR(st.st_mode)) {
    message = zv::numerics::QuotedInput(path) + ": " + zv::numerics::QuotedInput(folder.string()) +
              " is a file, not a folder";
    return -1;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    message = zv::numerics::QuotedInput(path) + ": cannot be written in " + itsFolder + " (" +
              ErrnoText(errno) + ")";
    return -1;
  }
  return 0;
}

// A regular file at `current` (reached from `path`) that the writer may replace: 0, or -1 with a
// message naming `path`.
int ReplaceableFile(const std::string& path, const std::string& current, const struct stat& st,
                    std::string& message) {
  // Write bits of no one mark a file not to be changed, even for a user whom the system
  // would let write it.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    message = zv::numerics::QuotedInput(path) + ": the file is read-only";
    return -1;
  }
  if (::access(current.c_str(), W_OK) != 0) {
    message = zv::numerics::QuotedInput(path) + ": the file may not be written (" + ErrnoText(errno) + ")";
    return -1;
  }
  return KeptFromThisUser(path, current, st, message);
}

// Why the last part of `path` cannot be a name in its folder: it has more bytes than the folder's
// file system takes; empty when it fits.
std::string NameTooLong(const std::string& path) {
  const std::size_t length = fs::path(path).filename().string().size();
  long most = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  if (length <= static_cast<std::size_t>(most)) return {};
  return "its name is too long (" + std::to_string(length) + " bytes; a name in its folder has at most " +
         std::to_string(most) + ")";
}

// `reason` without the leading quoted `path`, for a message that names the path already.
std::string WithoutPath(const std::string& reason, const std::string& path) {
  const std::string named = zv::numerics::QuotedInput(path) + ": ";
  return reason.starts_with(named) ? reason.substr(named.size()) : reason;
}

// The message of a backup copy of `target` that cannot be made for `reason`.
std::string BackupFailure(const std::string& target, const std::string& reason) {
  const std::string backup = target + kBackupSuffix;
  return "the backup copy " + zv::numerics::QuotedInput(backup) +
         " cannot be made: " + WithoutPath(reason, backup);
}

// A name the program makes, never followed through a link: 0 when it is free or a regular file
// that may be replaced, else -1 with a message naming it.
int OwnName(const std::string& path, std::string& message) {
  if (const std::string tooLong = NameTooLong(path); !tooLong.empty()) {
    message = zv::numerics::QuotedInput(path) + ": " + tooLong;
    return -1;
  }
  // Reached from its folder, so that only the name's length matters.
  const std::shared_ptr<OpenFolder> folder = OpenFolderOf(FolderOf(path).string());
  struct stat st {};
  if (!folder || StatIn(*folder, fs::path(path).filename().string(), st) != 0) {
    if (errno == ENOENT || !folder) return 0;
    message = zv::numerics::QuotedInput(path) + ": cannot be examined (" + ErrnoText(errno) + ")";
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    message =
        zv::numerics::QuotedInput(path) + ": " + KindOf(st.st_mode) + ", not a file that can be replaced";
    return -1;
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    message = zv::numerics::QuotedInput(path) + ": the file is read-only";
    return -1;
  }
  if (::faccessat(folder->fd, fs::path(path).filename().c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) {
    message = zv::numerics::QuotedInput(path) + ": the file may not be written (" + ErrnoText(errno) + ")";
    return -1;
  }
  return KeptFromThisUser(path, path, st, message);
}

void RemoveTemporaries(const std::vector<Waiting>& list) {
  for (const Waiting& w : list) RemoveTemporary(w.temporary);
}

// Whether the replacement `w` makes a backup copy: not when the user command open has made (or
// had nothing to make) one of its target already, nor when the backup there is kept for it.
bool BackupDue(const Waiting& w) {
  const Command& command = OpenCommand();
  return w.backup && !w.remove && command.backedUp.count(w.target) == 0 && KeptBackups().count(w.target) == 0;
}

enum class Linked { kNo, kYes, kAlready };

// The backup copy of `target` as a second name of the file itself, `temporary`, beside the backup
// name `backup`: the file is never written again (a replacement puts a new file in its place),
// so once the new contents are in place the backup is the previous file, its bytes and
// permission bits, without a byte being copied. Only for a file that has no other name, so that
// nothing else can change the copy; kAlready when the backup name is that file already (nothing to
// make), kNo when no such name can be made (the caller then copies the bytes).
Linked LinkBackup(const std::string& target, const std::string& backup, TemporaryPtr& temporary) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Linked::kNo;
  const std::shared_ptr<OpenFolder> folder = OpenFolderOf(FolderOf(backup).string());
  struct stat earlier {};
  if (folder && StatIn(*folder, fs::path(backup).filename().string(), earlier) == 0 &&
      earlier.st_dev == st.st_dev && earlier.st_ino == st.st_ino)
    return Linked::kAlready;
  // On FUSE and network media no second name of the file is made: there it may be a name this
  // user cannot remove again (another user's file in a sticky folder of the server).
  if (st.st_nlink != 1 || FolderOf(target) != FolderOf(backup) || !folder || !OnLocalFileSystem(folder->fd))
    return Linked::kNo;
  // A second name of the file, a temporary of the backup's own.
  const std::string name = fs::path(target).filename().string();
  TemporaryPtr made = NewTemporary(backup, [&name](int at, const char* link) {
    if (::linkat(at, name.c_str(), at, link, 0) != 0) return -1;
    const int fd = ::openat(at, link, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      ::unlinkat(at, link, 0);
      errno = error;
    }
    return fd;
  });
  if (!made) return Linked::kNo;
  // The previous file's bytes reach the disk as a written copy's would.
  if (::fsync(made->fd) != 0) {
    RemoveTemporary(made);
    return Linked::kNo;
  }
  temporary = std::move(made);
  return Linked::kYes;
}

// Writes the backup copies of the replacements that ask for one (of each target as it is now,
// with its permission bits) to temporaries of their own; -1 with a message (and none left) when
// one cannot be made.
int WriteBackups(const std::vector<Waiting>& list, std::vector<Waiting>& backups, std::string& message) {
  for (const Waiting& w : list) {
    struct stat st {};
    if (!BackupDue(w) || ::stat(w.target.c_str(), &st) != 0) continue;
    Waiting copy;
    copy.path = w.target + kBackupSuffix;
    copy.target = copy.path;
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
    std::string reason;
    Linked linked = Linked::kNo;
    if (OwnName(copy.path, reason) < 0 ||
        ((linked = LinkBackup(w.target, copy.target, copy.temporary)) == Linked::kNo &&
         (!ReadAll(w.target, bytes, size, reason) ||
          WriteTemporary(copy.path, copy.target, {bytes.get(), size}, w.target, copy.temporary, reason) <
              0))) {
      RemoveTemporaries(backups);
      backups.clear();
      message = BackupFailure(w.target, reason);
      return -1;
    }
    if (linked != Linked::kAlready) backups.push_back(std::move(copy));
  }
  return 0;
}

// The index of `folder` in `commit` (added when it is not there yet).
std::size_t FolderIndex(CommitRecord& commit, const std::shared_ptr<OpenFolder>& folder) {
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (commit.folders[i]->device == folder->device && commit.folders[i]->inode == folder->inode) return i;
  commit.folders.push_back(folder);
  return commit.folders.size() - 1;
}

std::string NamedFiles(const std::vector<std::string>& paths) {
  std::string text;
  for (std::size_t i = 0; i < paths.size(); ++i)
    text += (i == 0 ? "" : ", ") + zv::numerics::QuotedInput(paths[i]);
  return text;
}

// Where the hidden name that keeps the file `step` replaces while the commit runs is taken by a
// file of another user (made there after the name was chosen), so that the file could not go
// aside: the message naming that file and its owner; else empty.
std::string TakenKeptName(const CommitRecord& commit, const CommitStep& step) {
  struct stat st {};
  if (!step.aside || step.keep.empty() || StatIn(*commit.folders[step.folder], step.keep, st) != 0 ||
      st.st_uid == ::geteuid())
    return {};
  return zv::numerics::QuotedInput((fs::path(commit.folders[step.folder]->path) / step.keep).string()) +
         ": the name under which the save keeps " + zv::numerics::QuotedInput(step.Path(commit.folders)) +
         " while it puts the new file in place is taken by a file of another user (" + UserName(st.st_uid) +
         ")";
}

// Whether the removal `step` in the folder `at` took the name away. A medium may take a rename of
// a file onto a second name of itself, which changes nothing, for done: the name is then removed,
// its file staying under the kept name. False with errno set when the name stays.
bool RemovalDone(int at, const CommitStep& step) {
  struct stat st {};
  const bool gone = ::fstatat(at, step.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  const bool kept = gone || !step.aside || ::fstatat(at, step.keep.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (kept && Unlinked(at, step.name)) return true;
  errno = EEXIST;
  return false;
}

// Puts the replacements in place as one: their backup copies first, then the new contents, then
// the removals, each file replaced kept (CommitRecord) until the last step is done. When a step
// fails every file already changed is put back; then tells the callers that asked. Every
// temporary is gone afterwards.
int PutInPlace(const std::vector<Waiting>& list, std::string& message) {
  std::vector<Waiting> backups;
  if (WriteBackups(list, backups, message) < 0) {
    RemoveTemporaries(list);
    return -1;
  }
  std::vector<Waiting> all = std::move(backups);
  for (const Waiting& w : list)
    if (!w.remove) all.push_back(w);
  for (const Waiting& w : list)
    if (w.remove) all.push_back(w);
  CommitRecord commit;
  std::vector<const Waiting*> of;
  for (const Waiting& w : all) {
    CommitStep step;
    step.name = StoredName(w.target);
    std::shared_ptr<OpenFolder> folder;
    if (w.remove) {
      // Only a regular file is removed, as it is now: the name may have changed since.
      folder = OpenFolderOf(FolderOf(w.target).string());
      struct stat st {};
      if (!folder || StatIn(*folder, step.name, st) != 0 || !S_ISREG(st.st_mode)) continue;
      step.remove = true;
    } else {
      folder = w.temporary->folder;
      step.temporary = w.temporary->name;
    }
    step.folder = FolderIndex(commit, folder);
    commit.steps.push_back(std::move(step));
    of.push_back(&w);
  }
  if (!commit.steps.empty() && BeginCommit(commit) != 0) {
    message = !commit.failure.empty()
                  ? commit.failure
                  : zv::numerics::QuotedInput(of.front()->path) + ": cannot be " +
                        (of.front()->remove ? "removed" : "replaced") + " (" + ErrnoText(errno) + ")";
    RemoveTemporaries(all);
    return -1;
  }
  {
    // A stop waits until every name is in place and every removal done, or every file put back.
    const StopDeferred deferred;
    for (std::size_t i = 0; i < commit.steps.size(); ++i) {
      const CommitStep& step = commit.steps[i];
      const int at = commit.folders[step.folder]->fd;
      // A file the line removes that is gone already (another run removed it) is no failure.
      bool done = (!step.aside || step.keep.empty() ||
                   ::renameat(at, step.name.c_str(), at, step.keep.c_str()) == 0 ||
                   (step.remove && errno == ENOENT)) &&
                  (step.remove ? step.aside || ::unlinkat(at, step.name.c_str(), 0) == 0 || errno == ENOENT
                               : ::renameat(at, step.temporary.c_str(), at, step.name.c_str()) == 0);
      if (done && step.remove && !RemovalDone(at, step)) done = false;
      if (done) {
        if (!step.remove) Placed(of[i]->temporary);
        continue;
      }
      message = zv::numerics::QuotedInput(of[i]->path) + ": cannot be " +
                (step.remove ? "removed" : "replaced") + " (" + ErrnoText(errno) + ")";
      if (const std::string taken = TakenKeptName(commit, step); !taken.empty()) message = taken;
      const std::vector<std::string> notBack = PutBack(commit);
      RemoveTemporaries(all);
      if (notBack.empty()) {
        EndCommit(commit, false);
      } else {
        message += "; these files could not be put back and are not as before: " + NamedFiles(notBack) +
                   " (the next run that saves them puts them back)";
        LeaveCommit(commit);
      }
      return -1;
    }
  }
  // The renames reach the disk with their folders.
  for (const auto& folder : commit.folders) ::fsync(folder->fd);
  EndCommit(commit, true);
  Command& command = OpenCommand();
  for (const Waiting& w : list) {
    // A backup kept for this command counts as the one it made.
    KeptBackups().erase(w.target);
    if (command.open && BackupDue(w)) command.backedUp.insert(w.target);
    if (!w.remove && w.placed) w.placed();
  }
  return 0;
}

// Adds `w` to the open stage: it takes the place of an earlier replacement or removal of the
// same target, keeping that one's wish for a backup.
void Wait(Stage& stage, Waiting w) {
  for (Waiting& earlier : stage.waiting) {
    if (earlier.target != w.target) continue;
    RemoveTemporary(earlier.temporary);
    w.backup = earlier.backup || w.backup;
    earlier = std::move(w);
    return;
  }
  stage.waiting.push_back(std::move(w));
}

}  // namespace

int ReplaceTarget(const std::string& path, std::string& target, std::string& message) {
  if (const std::string refused = RefusedLinkOnTheWay(path); !refused.empty()) {
    message = zv::numerics::QuotedInput(path) + ": " + refused;
    return -1;
  }
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) {
        target = current;  // a new file
        return WritableFolder(path, target, message);
      }
      message = zv::numerics::QuotedInput(path) + ": cannot be examined (" + ErrnoText(errno) + ")";
      return -1;
    }
    if (S_ISLNK(st.st_mode)) {
      std::error_code error;
      fs::path next = fs::read_symlink(current, error);
      if (error) {
        message =
            zv::numerics::QuotedInput(path) + ": its symbolic link cannot be read (" + error.message() + ")";
        return -1;
      }
      if (next.is_relative()) next = FolderOf(current) / next;
      current = next.string();
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      message =
          zv::numerics::QuotedInput(path) + ": " + KindOf(st.st_mode) + ", not a file that can be replaced";
      return -1;
    }
    if (ReplaceableFile(path, current, st, message) < 0) return -1;
    target = current;
    return WritableFolder(path, target, message);
  }
  message = zv::numerics::QuotedInput(path) + ": its symbolic links lead to no file";
  return -1;
}

int OwnTarget(const std::string& path, std::string& message) {
  if (const std::string refused = RefusedLinkOnTheWay(FolderOf(path).string()); !refused.empty()) {
    message = zv::numerics::QuotedInput(path) + ": " + refused;
    return -1;
  }
  if (OwnName(path, message) < 0) return -1;
  return WritableFolder(path, path, message);
}

namespace {

// Writes `bytes` into `w` (its path and wishes set) for the target `own` names: the program's own
// name, or the file ReplaceTarget finds; put in place at once or waiting in the open stage.
int Replace(Waiting w, std::span<const unsigned char> bytes, bool own, std::string& message) {
  Stage& stage = OpenStage();
  const std::string path = w.path;
  int found = own ? OwnTarget(path, message) : ReplaceTarget(path, w.target, message);
  if (own) w.target = path;
  // A backup name that cannot exist refuses the save before anything is written.
  if (const std::string tooLong =
          found < 0 || !w.backup ? std::string() : NameTooLong(w.target + kBackupSuffix);
      !tooLong.empty()) {
    message = BackupFailure(w.target, tooLong);
    found = -1;
  }
  // A save that a killed run left half done is repaired first; what killed runs left of the backup
  // copy goes with what they left of the file (WriteTemporary).
  if (found >= 0) RecoverInterruptedCommit(w.target);
  if (found >= 0 && w.backup) RemoveLeftTemporaries(w.target + kBackupSuffix);
  if (found < 0 || WriteTemporary(path, w.target, bytes, w.target, w.temporary, message) < 0) {
    if (stage.open && stage.failure.empty()) stage.failure = message;
    return -1;
  }
  if (!stage.open) return PutInPlace({w}, message);
  Wait(stage, std::move(w));
  return 0;
}

}  // namespace

int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message, std::function<void()> placed) {
  return Replace(Waiting{path, {}, {}, backup, false, std::move(placed)}, bytes, false, message);
}

int ReplaceOwnFile(const std::string& path, std::string_view text, std::string& message) {
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size());
  return Replace(Waiting{path, {}, {}, false, false, {}}, bytes, true, message);
}

int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message) {
  return ReplaceFile(path, bytes, backup, message, {});
}

int ReplaceFile(const std::string& path, std::string_view text, bool backup, std::string& message) {
  return ReplaceFile(
      path, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
      backup, message);
}

int RemoveFile(const std::string& path, std::string& message) {
  Waiting w{path, path, {}, false, true, {}};
  Stage& stage = OpenStage();
  // A file the folder keeps from this user is refused before any name of it is made.
  if (struct stat st{}; ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (KeptFromThisUser(path, path, st, message) < 0) {
      if (stage.open && stage.failure.empty()) stage.failure = message;
      return -1;
    }
  }
  if (stage.open) {
    Wait(stage, std::move(w));
    return 0;
  }
  return PutInPlace({w}, message);
}

int RemovableName(const std::string& path, std::string& message) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (WritableFolder(path, path, message) < 0) return -1;
  return KeptFromThisUser(path, path, st, message);
}

bool KeepsFileNumbers(long long fileSystem) {
  constexpr long long kFat = 0x4d44;            // msdos, vfat
  constexpr long long kExfat = 0x2011bab0;      // the kernel's exFAT
  constexpr long long kFuse = 0x65735546;       // FUSE: exFAT, FAT, NTFS of a stick among others
  constexpr long long kFuseBlock = 0x65735543;  // fuseblk as some systems report it
  return fileSystem != kFat && fileSystem != kExfat && fileSystem != kFuse && fileSystem != kFuseBlock;
}

bool OnLocalFileSystem(int fd) {
  struct statfs medium {};
  if (::fstatfs(fd, &medium) != 0) return true;
  constexpr long long kServed[] = {
      0x65735546,  // FUSE: sshfs, exFAT and FAT drivers, NTFS-3G among others
      0x65735543,  // fuseblk as some systems report it
      0x6969,      // NFS
      0xff534d42,  // CIFS
      0xfe534d42,  // SMB2
      0x517b,      // SMB
      0x01021997,  // 9P (shares of virtual machines and containers)
      0x00c36400,  // Ceph
      0x5346414f,  // AFS
      0x73757245,  // Coda
      0x564c,      // NCP
  };
  const long long type = static_cast<long long>(medium.f_type);
  return std::find(std::begin(kServed), std::end(kServed), type) == std::end(kServed);
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  struct statfs medium {};
  const bool numbersKept = ::statfs(path.c_str(), &medium) != 0 || KeepsFileNumbers(medium.f_type);
  return {true,
          numbersKept,
          static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::string NoLongerThere(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return {};
  const int error = errno;
  const bool gone = error == ENOENT || error == ENOTDIR || error == ENODEV || error == ENXIO ||
                    error == EIO || error == ENOTCONN || error == ESTALE;
  if (!gone) return {};
  const std::string folder = FolderOf(path).string();
  struct stat in {};
  const std::string named = zv::numerics::QuotedInput(path) + ": ";
  if (::stat(folder.c_str(), &in) != 0 || !S_ISDIR(in.st_mode))
    return named + "its folder " + zv::numerics::QuotedInput(folder) +
           " is no longer there (the medium or share that held it may have been taken away)";
  if (error != ENOENT)
    return named + "the medium or share that held it is no longer there (" + ErrnoText(error) + ")";
  return named + "the file is no longer there (it was removed, or the medium that held it was taken away)";
}

BackupScope::BackupScope() {
  Command& command = OpenCommand();
  if (command.open) return;
  command = Command{};
  command.open = true;
  owner_ = true;
}

BackupScope::~BackupScope() {
  if (owner_) OpenCommand() = Command{};
}

void BackupScope::KeepBackupForNextCommand(const std::string& path) {
  std::string target, message;
  if (ReplaceTarget(path, target, message) == 0) KeptBackups().insert(target);
}

WriteStage::WriteStage() {
  Stage& stage = OpenStage();
  if (stage.open) return;
  stage = Stage{};
  stage.open = true;
  owner_ = true;
  HoldForStage();
}

WriteStage::~WriteStage() {
  Discard();
}

int WriteStage::Commit(std::string& message) {
  if (!owner_) return 0;
  owner_ = false;
  Stage& stage = OpenStage();
  std::vector<Waiting> waiting = std::move(stage.waiting);
  const std::string failure = std::move(stage.failure);
  stage = Stage{};
  int status = -1;
  if (failure.empty()) {
    status = PutInPlace(waiting, message);
  } else {
    RemoveTemporaries(waiting);
    message = failure;
  }
  ReleaseStageHolds();
  return status;
}

void WriteStage::Discard() {
  if (!owner_) return;
  owner_ = false;
  Stage& stage = OpenStage();
  RemoveTemporaries(stage.waiting);
  stage = Stage{};
  ReleaseStageHolds();
}

}  // namespace zv::files
