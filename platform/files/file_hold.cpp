#include "platform/files/file_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "numerics/outside_input.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

fs::path FolderOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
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

// A file this run holds against other runs: its lock, shared by the FileHolds and the stage that
// hold it.
struct Held {
  int fd = -1;  ///< -1 where the file system has no locks
  std::string lock;
  int holders = 0;
};

std::map<std::string, Held>& Holds() {
  static std::map<std::string, Held> holds;
  return holds;
}

// The key of a held file: its folder (device and inode, however it is reached) and its name.
std::string HoldKey(const std::string& target) {
  struct stat st {};
  if (::stat(FolderOf(target).c_str(), &st) != 0) return target;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" +
         fs::path(target).filename().string();
}

// Takes the lock of `target`: an exclusive lock on its lock name, which the holder removes when it
// lets go (a lock name removed while a run waited on it is made again). 0 when this run holds it
// (also, unheld, on a file system without locks), 1 when another run does, -1 with errno set.
int Lock(const std::string& target, Held& held) {
  const std::string name = LockName(target);
  for (int tries = 0; tries < 100; ++tries) {
    const StopDeferred deferred;
    bool created = true;
    int fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
    }
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return 1;
      if (created) ::unlink(name.c_str());
      held.fd = -1;
      return 0;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      RegisterOwnName(name);
      held.fd = fd;
      held.lock = name;
      return 0;
    }
    ::close(fd);  // its holder removed it meanwhile
  }
  return 1;
}

void Unlock(const Held& held) {
  if (held.fd < 0) return;
  const StopDeferred deferred;
  ::unlink(held.lock.c_str());
  ForgetOwnName(held.lock);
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

int FileHold::Take(const std::string& path, std::string& message) {
  if (!key_.empty()) return 0;
  std::string target;
  if (ReplaceTarget(path, target, message) < 0) return -1;
  const std::string key = HoldKey(target);
  std::map<std::string, Held>& holds = Holds();
  auto found = holds.find(key);
  if (found == holds.end()) {
    Held held;
    const int locked = Lock(target, held);
    if (locked != 0) {
      message = locked > 0
                    ? zv::numerics::QuotedInput(path) + " is being saved by another run of this program."
                    : zv::numerics::QuotedInput(path) + ": cannot be held against other runs (" +
                          ErrnoText(errno) + ")";
      return -1;
    }
    found = holds.emplace(key, std::move(held)).first;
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
