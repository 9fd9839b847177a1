#include "platform/files/file_hold.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "numerics/outside_input.h"
#include "platform/files/file_names.h"
#include "platform/files/commit_journal.h"
#include "platform/files/descriptor_io.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// The holds taken while a WriteStage is open, which last until it ends.
struct StageHolds {
  bool open = false;
  std::vector<std::string> keys;
};

StageHolds& OpenStageHolds() {
  static StageHolds stage;
  return stage;
}

// A file this run holds against other runs: its lock name, open, shared by the FileHolds and the
// stage that hold it.
struct Held {
  int fd = -1;
  std::shared_ptr<OpenFolder> folder;  ///< the lock name's, which reaches it by its own name
  std::string lock;                    ///< the lock name's path
  bool byName = false;                 ///< no lock of the system works: the lock name is the hold
  int holders = 0;
};

// A lock name: its folder, open, and its name there, so that it is reached however long the
// folder's path is; its path for messages.
struct LockPlace {
  std::shared_ptr<OpenFolder> folder;
  std::string name;
  std::string path;
};

std::map<std::string, Held>& Holds() {
  static std::map<std::string, Held> holds;
  return holds;
}

}  // namespace

std::string StoredName(const std::string& target) {
  const std::string typed = fs::path(target).filename().string();
  struct stat file {};
  if (::lstat(target.c_str(), &file) != 0) return typed;
  DIR* dir = ::opendir(FolderOf(target).c_str());
  if (dir == nullptr) return typed;
  // The name reached the file without an entry of its very bytes: the medium ignores the case of
  // letters. Its entry is the one that reaches the same file or, where the medium makes its
  // numbers per name (FUSE), the one spelled alike but for the case of letters.
  std::string sameFile;
  std::vector<std::string> alike;
  bool asTyped = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == typed) {
      asTyped = true;
      break;
    }
    if (name == "." || name == "..") continue;
    const bool spelledAlike = SameAsciiLetters(name, typed);
    if (spelledAlike) alike.emplace_back(name);
    if (!sameFile.empty() || (!spelledAlike && entry->d_ino != file.st_ino)) continue;
    struct stat other {};
    if (::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) == 0 &&
        other.st_dev == file.st_dev && other.st_ino == file.st_ino)
      sameFile = name;
  }
  ::closedir(dir);
  if (asTyped) return typed;
  if (!sameFile.empty()) return sameFile;
  return alike.size() == 1 ? alike.front() : typed;
}

namespace {

// The key of a held file: its folder (device and inode, however it is reached) and the file's name
// as the folder stores it.
std::string HoldKey(const std::string& target, const std::string& stored) {
  struct stat st {};
  if (::stat(FolderOf(target).c_str(), &st) != 0) return (FolderOf(target) / stored).string();
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + stored;
}

// The permission bits of the lock name of `target`: read and write for whoever may write the file
// (for a new file, whoever may write it once it is made), whatever the umask, so that a lock
// name left by a run that was killed never keeps out another user who may write the file.
mode_t LockMode(const std::string& target) {
  mode_t mode = 0;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 0777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const mode_t writers = mode & 0222;
  return writers | (writers << 1) | 0600;
}

// Who owns the lock name, for a message: "owned by <user>"; empty when it cannot be told.
std::string OwnerOf(const LockPlace& lock) {
  struct stat st {};
  if (StatIn(*lock.folder, lock.name, st) != 0) return {};
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    return "owned by " + zv::numerics::QuotedInput(found->pw_name);
  return "owned by user " + std::to_string(st.st_uid);
}

// When this run started (UTC), from the system's count since its start; empty when unknown.
std::string RunStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long ticks = 0;
  // The start time is the 22nd field; the state, the 3rd, follows the name.
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
  std::ifstream system("/proc/stat");
  unsigned long long boot = 0;
  for (std::string key; system >> key;) {
    if (key == "btime") {
      system >> boot;
      break;
    }
  }
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (ticks == 0 || boot == 0 || perSecond <= 0) return {};
  const std::time_t started =
      static_cast<std::time_t>(boot + ticks / static_cast<unsigned long long>(perSecond));
  std::tm utc{};
  char text[32];
  if (::gmtime_r(&started, &utc) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0)
    return {};
  return text;
}

// What a lock name records of the run that made it: its machine, process and start, one a line.
std::string HolderRecord() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string("machine ") + host + "\nprocess " + std::to_string(::getpid()) + "\nstarted " +
         RunStart() + "\n";
}

// The run a lock name records, for a message: "run 12 on machine "m" (started ...)"; "a run this
// program cannot name" when it records nothing that can be read.
std::string RecordedHolder(int fd) {
  unsigned char bytes[512];
  const long long got = ReadFull(fd, bytes);
  const std::string text(reinterpret_cast<const char*>(bytes), got > 0 ? static_cast<std::size_t>(got) : 0);
  std::string machine, process, started;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("machine ")) machine = line.substr(8);
    if (line.starts_with("process ")) process = line.substr(8);
    if (line.starts_with("started ")) started = line.substr(8);
  }
  if (process.empty()) return "a run this program cannot name";
  std::string holder = "run " + zv::numerics::QuotedInput(process);
  if (!machine.empty()) holder += " on machine " + zv::numerics::QuotedInput(machine);
  if (!started.empty()) holder += " (started " + started + ")";
  return holder;
}

// Locks the open lock name `fd` (`name`) with a lock of the system. flock first; where the system
// refuses it for any reason but another holder, on a descriptor open for writing (which NFS wants
// for an exclusive lock), which then takes the place of `fd`, with flock and then with fcntl.
// 0 when locked, 1 when another run holds it, 2 when no lock of the system works there; -1 with
// `why` when the lock name cannot be opened for writing; 3 when it was replaced meanwhile.
int SystemLock(const LockPlace& lock, int& fd, std::string& why) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (errno == EWOULDBLOCK) return 1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
    const int writable =
        ::openat(lock.folder->fd, lock.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (writable < 0) {
      const int error = errno;
      if (error == ENOENT) return 3;
      const std::string owner = OwnerOf(lock);
      why = (owner.empty() ? "" : "(" + owner + ") ") +
            "cannot be opened for writing, which the lock of its " + "folder needs (" + ErrnoText(error) +
            ")";
      return -1;
    }
    struct stat before {};
    struct stat now {};
    if (::fstat(fd, &before) != 0 || ::fstat(writable, &now) != 0 || before.st_dev != now.st_dev ||
        before.st_ino != now.st_ino) {
      ::close(writable);
      return 3;
    }
    ::close(fd);
    fd = writable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EWOULDBLOCK) return 1;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &whole) == 0) return 0;
  if (errno == EACCES || errno == EAGAIN) return 1;
  return 2;
}

// Takes the lock name `name` of a file whose lock gets the permission bits `mode`. Where a lock of
// the system works, the lock name is locked (made when missing); its holder removes it when it
// lets go, and a lock name removed while this run opened it is made again. Where none works, the
// hold is the lock name made by this run: one that exists holds the file for the run it records,
// until that run removes it (or a user, once the run is known to have ended). 0 when this run
// holds the file; 1 when another run does; -1 with `why` (what is wrong with the lock name).
int Lock(const LockPlace& lock, mode_t mode, Held& held, std::string& why) {
  const std::string& name = lock.path;
  const int at = lock.folder->fd;
  for (int tries = 0; tries < 100; ++tries) {
    // No open of a name that is not a file: a pipe would wait for a writer, a device act.
    struct stat named {};
    if (StatIn(*lock.folder, lock.name, named) == 0 && !S_ISREG(named.st_mode)) {
      why = std::string("is ") + KindOf(named.st_mode) + ", not a file";
      return -1;
    }
    // Claimed, not registered, until made: the name may be another run's lock.
    bool registered = false;
    {
      const StopDeferred deferred;
      registered = ClaimOwnName(name);
    }
    int fd = ::openat(at, lock.name.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (made && registered) OwnNameMade(name);
    if (!made) {
      const int error = errno;
      {
        const StopDeferred deferred;
        if (registered) ForgetOwnName(name);
      }
      registered = false;
      if (error != EEXIST) {
        why = "cannot be made (" + ErrnoText(error) + ")";
        return -1;
      }
      fd = ::openat(at, lock.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT) continue;  // its holder let go of it meanwhile
        if (openError == ELOOP) {
          why = "is a symbolic link, not a file";
          return -1;
        }
        const std::string owner = OwnerOf(lock);
        why = (owner.empty() ? "" : "(" + owner + ") ") + "cannot be opened (" + ErrnoText(openError) + ")";
        return -1;
      }
    } else {
      // A medium that keeps no permission bits keeps its own; what the lock name records only
      // serves the message of a run that meets it.
      ::fchmod(fd, mode);
      const std::string record = HolderRecord();
      WriteAll(fd, {reinterpret_cast<const unsigned char*>(record.data()), record.size()});
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const int error = errno;
      ::close(fd);
      why = opened.st_mode != 0 ? std::string("is ") + KindOf(opened.st_mode) + ", not a file"
                                : "cannot be examined (" + ErrnoText(error) + ")";
      return -1;
    }
    int locked = -1;
    bool byName = false;
    {
      // A lock name this run made stays registered only while it is this run's.
      std::optional<StopDeferred> deferred;
      if (made) deferred.emplace();
      locked = SystemLock(lock, fd, why);
      if (locked == 2 && made) {
        locked = 0;  // held by having made it
        byName = true;
      }
      if (locked != 0 && registered) ForgetOwnName(name);
    }
    if (locked == 2) {
      why = "exists, and no lock of the system works in its folder: it holds the file for " +
            RecordedHolder(fd) + "; once that run has ended, remove the lock file by hand";
      ::close(fd);
      return -1;
    }
    if (locked != 0) {
      ::close(fd);
      if (locked == 3) continue;
      return locked;
    }
    struct stat now {};
    if (::fstat(fd, &opened) == 0 && StatIn(*lock.folder, lock.name, now) == 0 &&
        opened.st_dev == now.st_dev && opened.st_ino == now.st_ino) {
      if (!registered) {
        const StopDeferred deferred;
        RegisterOwnName(name);
      }
      held.fd = fd;
      held.folder = lock.folder;
      held.lock = name;
      held.byName = byName;
      return 0;
    }
    {
      const StopDeferred deferred;
      if (registered) ForgetOwnName(name);
    }
    ::close(fd);  // its holder removed it meanwhile
  }
  return 1;
}

void Unlock(const Held& held) {
  {
    const StopDeferred deferred;
    ::unlinkat(held.folder->fd, fs::path(held.lock).filename().c_str(), 0);
    ForgetOwnName(held.lock);
  }
  ::close(held.fd);
}

void ReleaseHold(const std::string& key) {
  std::map<std::string, Held>& holds = Holds();
  const auto found = holds.find(key);
  if (found == holds.end() || --found->second.holders > 0) return;
  Unlock(found->second);
  holds.erase(found);
}

void ReleaseHolds(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) ReleaseHold(key);
}

}  // namespace

FileHold::~FileHold() {
  if (!key_.empty()) ReleaseHold(key_);
}

int FileHold::Take(const std::string& path, std::string& message, bool writer) {
  if (!key_.empty()) return 0;
  std::string target;
  if (ReplaceTarget(path, target, message) < 0) return -1;
  // Two spellings of one file (a medium that ignores the case of letters) are one hold.
  const std::string stored = StoredName(target);
  const std::string key = HoldKey(target, stored);
  std::map<std::string, Held>& holds = Holds();
  auto found = holds.find(key);
  if (found == holds.end()) {
    Held held;
    const std::string lock = LockName((FolderOf(target) / stored).string());
    std::string why;
    int locked = -1;
    if (const std::shared_ptr<OpenFolder> folder = OpenFolderOf(FolderOf(target).string())) {
      locked = Lock({folder, fs::path(lock).filename().string(), lock}, LockMode(target), held, why);
    } else {
      why = "cannot be made: its folder cannot be opened (" + ErrnoText(errno) + ")";
    }
    if (locked != 0) {
      message = locked > 0 ? zv::numerics::QuotedInput(path) +
                                 " is being saved by another run of this program (it holds the lock file " +
                                 zv::numerics::QuotedInput(lock) + ")."
                           : zv::numerics::QuotedInput(path) +
                                 ": cannot be held against other runs: the lock file " +
                                 zv::numerics::QuotedInput(lock) + " " + why;
      return -1;
    }
    // Where the lock name is the hold, no lock tells a temporary of a run that has ended: every
    // run that wrote the file held it before this one, so theirs all go.
    if (held.byName && writer) RemoveEarlierHoldersTemporaries(target);
    found = holds.emplace(key, std::move(held)).first;
    // A save of this file that a killed run left half done is put right before anything else.
    RecoverInterruptedCommit(target);
  }
  ++found->second.holders;
  key_ = key;
  StageHolds& stage = OpenStageHolds();
  if (stage.open && std::find(stage.keys.begin(), stage.keys.end(), key) == stage.keys.end()) {
    stage.keys.push_back(key);
    ++found->second.holders;
  }
  return 0;
}

void HoldForStage() {
  OpenStageHolds() = StageHolds{true, {}};
}

void ReleaseStageHolds() {
  const std::vector<std::string> keys = std::move(OpenStageHolds().keys);
  OpenStageHolds() = StageHolds{};
  ReleaseHolds(keys);
}

}  // namespace zv::files
