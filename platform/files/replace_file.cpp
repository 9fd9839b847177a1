#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <vector>

#include "numerics/outside_input.h"
#include "platform/files/descriptor_io.h"
#include "platform/files/file_hold.h"
#include "platform/files/followed_links.h"
#include "platform/files/own_temporaries.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

// Symbolic links followed from a name before it counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

// A replacement written to its temporary, or a removal, not yet put in place.
struct Waiting {
  std::string path;  ///< as the caller named it, for messages
  std::string target;
  std::string temporary;  ///< empty for a removal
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

std::string ErrnoText(int error) {
  return std::strerror(error);
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

fs::path FolderOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The permission bits a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t NewFileMode(const std::string& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes a new temporary name of `target` in its folder (removing those of the same file that
// ended runs left) with `make`, which makes the name given to it (a descriptor or 0) or fails with
// errno set (-1); the name stays registered until it is renamed into place (ForgetOwnName) or
// removed (RemoveTemporary). What `make` returned, with the name, or -1 with errno set.
template <class Make>
int NewTemporary(const std::string& target, std::string& temporary, Make make) {
  RemoveLeftTemporaries(target);
  static unsigned long made = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = TemporaryName(target, made++);
    const StopDeferred deferred;
    const bool registered = RegisterOwnName(name);
    const int result = make(name.c_str());
    if (result >= 0) {
      temporary = name;
      return result;
    }
    const int error = errno;
    if (registered) ForgetOwnName(name);
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

// A new temporary file of `target`, open for writing: its descriptor with its name, or -1 with
// errno set.
int CreateTemporary(const std::string& target, std::string& temporary) {
  return NewTemporary(target, temporary, [](const char* name) {
    return ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
}

// Removes the temporary `name` of this run.
void RemoveTemporary(const std::string& name) {
  const StopDeferred deferred;
  ::unlink(name.c_str());
  ForgetOwnName(name);
}

// Writes `bytes` into a new temporary file beside `target` with the permission bits `mode`; 0
// with its name, or -1 with a message naming `path` (nothing is left behind).
int WriteTemporary(const std::string& path, const std::string& target, std::span<const unsigned char> bytes,
                   mode_t mode, std::string& temporary, std::string& message) {
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) {
    message = zv::numerics::QuotedInput(path) + ": cannot be written (" + ErrnoText(errno) + ")";
    return -1;
  }
  const bool written = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int error = written ? errno : writeError;
  if (!written || !closed) {
    RemoveTemporary(temporary);
    message = zv::numerics::QuotedInput(path) + ": cannot be written (" + ErrnoText(error) + ")";
    temporary.clear();
    return -1;
  }
  return 0;
}

// Reads a whole regular file in one go; false with a message when it cannot be read.
bool ReadAll(const std::string& path, std::unique_ptr<unsigned char[]>& bytes, std::size_t& size,
             std::string& message) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  bool read = fd >= 0 && ::fstat(fd, &st) == 0;
  if (read) {
    try {
      bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      ::close(fd);
      message = zv::numerics::QuotedInput(path) + ": too large to be read into memory";
      return false;
    }
    const long long got = ReadFull(fd, {bytes.get(), static_cast<std::size_t>(st.st_size)});
    read = got >= 0;
    size = read ? static_cast<std::size_t>(got) : 0;
  }
  if (fd >= 0) ::close(fd);
  if (!read) message = zv::numerics::QuotedInput(path) + ": cannot be read";
  return read;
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
  return 0;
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
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return 0;
    message = zv::numerics::QuotedInput(path) + ": cannot be examined (" + ErrnoText(errno) + ")";
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    message =
        zv::numerics::QuotedInput(path) + ": " + KindOf(st.st_mode) + ", not a file that can be replaced";
    return -1;
  }
  return ReplaceableFile(path, path, st, message);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The permission bits of the file at `target` (which exists).
mode_t ModeOf(const std::string& target) {
  struct stat st {};
  return ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 0777) : NewFileMode(target);
}

void RemoveTemporaries(const std::vector<Waiting>& list) {
  for (const Waiting& w : list)
    if (!w.temporary.empty()) RemoveTemporary(w.temporary);
}

// The rename itself reaches the disk with the folder.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Whether the replacement `w` makes a backup copy: not when the user command open has made (or
// had nothing to make) one of its target already.
bool BackupDue(const Waiting& w) {
  const Command& command = OpenCommand();
  return w.backup && !w.remove && command.backedUp.count(w.target) == 0;
}

// The backup copy of `target` as a second name of the file itself, `temporary`, beside the backup
// name `backup`: the file is never written again (a replacement puts a new file in its place),
// so once the new contents are in place the backup is the previous file, its bytes and
// permission bits, without a byte being copied. Only for a file that has no other name (but an
// earlier backup copy that this one replaces), so that nothing else can change the copy; false
// when no such name can be made (the caller then copies the bytes).
bool LinkBackup(const std::string& target, const std::string& backup, std::string& temporary) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_nlink != 1) {
    struct stat earlier {};
    if (st.st_nlink != 2 || ::lstat(backup.c_str(), &earlier) != 0 || earlier.st_dev != st.st_dev ||
        earlier.st_ino != st.st_ino)
      return false;
  }
  // A second name of the file, a temporary of the backup's own.
  std::string name;
  if (NewTemporary(backup, name, [&target](const char* made) { return ::link(target.c_str(), made); }) < 0)
    return false;
  // The previous file's bytes reach the disk as a written copy's would.
  const int synced = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  const bool ok = synced >= 0 && ::fsync(synced) == 0;
  if (synced >= 0) ::close(synced);
  if (!ok) {
    RemoveTemporary(name);
    return false;
  }
  temporary = name;
  return true;
}

// Writes the backup copies of the replacements that ask for one (of each target as it is now,
// with its permission bits) to temporaries of their own; -1 with a message (and none left) when
// one cannot be made.
int WriteBackups(const std::vector<Waiting>& list, std::vector<Waiting>& backups, std::string& message) {
  for (const Waiting& w : list) {
    if (!BackupDue(w) || !Exists(w.target)) continue;
    Waiting copy;
    copy.path = w.target + kBackupSuffix;
    copy.target = copy.path;
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
    std::string reason;
    if (OwnName(copy.path, reason) < 0 || (!LinkBackup(w.target, copy.target, copy.temporary) &&
                                           (!ReadAll(w.target, bytes, size, reason) ||
                                            WriteTemporary(copy.path, copy.target, {bytes.get(), size},
                                                           ModeOf(w.target), copy.temporary, reason) < 0))) {
      RemoveTemporaries(backups);
      backups.clear();
      message = BackupFailure(w.target, reason);
      return -1;
    }
    backups.push_back(std::move(copy));
  }
  return 0;
}

// Puts the replacements in place: their backup copies first, then the new contents, then the
// removals; then tells the callers that asked. Every temporary is gone afterwards.
int PutInPlace(const std::vector<Waiting>& list, std::string& message) {
  std::vector<Waiting> backups;
  if (WriteBackups(list, backups, message) < 0) {
    RemoveTemporaries(list);
    return -1;
  }
  std::vector<Waiting> all = std::move(backups);
  for (const Waiting& w : list)
    if (!w.remove) all.push_back(w);
  // A stop waits until every name is in place and every removal done.
  const StopDeferred deferred;
  std::set<std::string> folders;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (::rename(all[i].temporary.c_str(), all[i].target.c_str()) != 0) {
      message = zv::numerics::QuotedInput(all[i].path) + ": cannot be replaced (" + ErrnoText(errno) + ")";
      RemoveTemporaries(std::vector<Waiting>(all.begin() + static_cast<long>(i), all.end()));
      return -1;
    }
    ForgetOwnName(all[i].temporary);
    folders.insert(FolderOf(all[i].target).string());
  }
  int status = 0;
  for (const Waiting& w : list) {
    if (!w.remove) continue;
    // Only a regular file is removed, as it is now: the name may have changed since.
    struct stat st {};
    if (::lstat(w.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(w.target.c_str()) != 0 && status == 0) {
      message = zv::numerics::QuotedInput(w.path) + ": cannot be removed (" + ErrnoText(errno) + ")";
      status = -1;
    }
    folders.insert(FolderOf(w.target).string());
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  Command& command = OpenCommand();
  for (const Waiting& w : list) {
    if (command.open && BackupDue(w)) command.backedUp.insert(w.target);
    if (!w.remove && w.placed) w.placed();
  }
  return status;
}

// Adds `w` to the open stage: it takes the place of an earlier replacement or removal of the
// same target, keeping that one's wish for a backup.
void Wait(Stage& stage, Waiting w) {
  for (Waiting& earlier : stage.waiting) {
    if (earlier.target != w.target) continue;
    if (!earlier.temporary.empty()) RemoveTemporary(earlier.temporary);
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
  // What killed runs left of the backup copy goes with what they left of the file (WriteTemporary).
  if (found >= 0 && w.backup) RemoveLeftTemporaries(w.target + kBackupSuffix);
  if (found < 0 || WriteTemporary(path, w.target, bytes, NewFileMode(w.target), w.temporary, message) < 0) {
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
  if (stage.open) {
    Wait(stage, std::move(w));
    return 0;
  }
  return PutInPlace({w}, message);
}

int RemovableName(const std::string& path, std::string& message) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return WritableFolder(path, path, message);
}

bool KeepsFileNumbers(long long fileSystem) {
  constexpr long long kFat = 0x4d44;            // msdos, vfat
  constexpr long long kExfat = 0x2011bab0;      // the kernel's exFAT
  constexpr long long kFuse = 0x65735546;       // FUSE: exFAT, FAT, NTFS of a stick among others
  constexpr long long kFuseBlock = 0x65735543;  // fuseblk as some systems report it
  return fileSystem != kFat && fileSystem != kExfat && fileSystem != kFuse && fileSystem != kFuseBlock;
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
