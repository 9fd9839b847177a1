#include "platform/files/scratch_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files/descriptor_io.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace {

constexpr char kScratchPrefix[] = ".zelvora-scratch.";

std::string Reason(int error) {
  return std::strerror(error);
}

// Removes the scratch names in `folder` that runs which have ended left (killed between making a
// name and removing it).
void RemoveLeftScratchFiles(const std::string& folder) {
  RemoveLeftNames(folder, [](std::string_view name) { return name.starts_with(kScratchPrefix); });
}

// Whether `folder` lies on a medium of this machine's kernel (OnLocalFileSystem).
bool LocalFolder(const std::string& folder) {
  const int at = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool local = at < 0 || OnLocalFileSystem(at);
  if (at >= 0) ::close(at);
  return local;
}

// The folder a scratch file of `folder` is made in: `folder` itself, unless a FUSE driver or a
// network share serves it, which keeps a file removed while it is open under a name of its own or
// loses it (fusefat cannot read it back); then the system's folder for temporary files, where that
// lies on a medium of this machine.
std::string ScratchFolder(const std::string& folder) {
  if (LocalFolder(folder)) return folder;
  std::error_code error;
  const std::string temporary = std::filesystem::temp_directory_path(error).string();
  return !error && LocalFolder(temporary) ? temporary : folder;
}

}  // namespace

ScratchFile::~ScratchFile() {
  Close();
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int ScratchFile::Create(const std::string& folder, std::string& message) {
  Close();
  const std::string where = ScratchFolder(folder.empty() ? std::string(".") : folder);
  RemoveLeftScratchFiles(where);
  // A file without a name where the system makes one: nothing of it can be left.
  int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    fd_ = fd;
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
    message = "no scratch file can be made in its folder (" + Reason(errno) + ")";
    return -1;
  }
  static unsigned long made = 0;
  for (int tries = 0; tries < 100; ++tries) {
    // A name of this run's own, registered before it is made so that a stop while it is made
    // (which may block) leaves nothing; created exclusively (an existing file or link of that name
    // makes it try another name, never open it).
    const std::string name =
        (std::filesystem::path(where) /
         (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-" + std::to_string(made++)))
            .string();
    const bool registered = RegisterOwnName(name);
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int error = errno;
    if (fd >= 0) {
      // Locked while it lives, so that a run killed before the name went is known to have ended.
      ::flock(fd, LOCK_EX | LOCK_NB);
      ::unlink(name.c_str());
    }
    if (registered) {
      const StopDeferred deferred;
      ForgetOwnName(name);
    }
    if (fd >= 0) {
      fd_ = fd;
      return 0;
    }
    if (error != EEXIST) {
      message = "no scratch file can be made in its folder (" + Reason(error) + ")";
      return -1;
    }
  }
  message = "no scratch file can be made in its folder (" + Reason(EEXIST) + ")";
  return -1;
}

int ScratchFile::Append(std::string_view bytes, std::string& message) {
  if (fd_ < 0) {
    message = "the scratch file is not open";
    return -1;
  }
  if (!WriteAll(fd_, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))) {
    message = "the scratch file cannot be written (" + Reason(errno) + ")";
    return -1;
  }
  return 0;
}

int ScratchFile::ReadAll(std::string& bytes, std::string& message) const {
  bytes.clear();
  if (fd_ < 0) {
    message = "the scratch file is not open";
    return -1;
  }
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      message = "the scratch file cannot be read back (" + Reason(errno) + ")";
      return -1;
    }
    if (n == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

void ScratchFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace zv::files
