#include "fileio/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "numerics/outside_input.h"

namespace zv::fileio {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// The permission bits a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t NewFileMode(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all bytes to an open descriptor; false with errno set on failure.
bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Copies `from` to `to` through a temporary file beside `to`.
int CopyFile(const std::string& from, const std::string& to, std::string& message) {
  ByteBuffer bytes;
  if (ReadWholeFile(from, bytes, message) < 0) return -1;
  return ReplaceFile(to, bytes, false, message);
}

}  // namespace

int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    message = zv::model::QuotedInput(path) + ": not a file that can be read";
    return -1;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = zv::model::QuotedInput(path) + ": cannot be opened for reading";
    return -1;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    message = zv::model::QuotedInput(path) + ": its size cannot be read";
    return -1;
  }
  try {
    bytes.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    message = zv::model::QuotedInput(path) + ": too large to be read into memory";
    return -1;
  }
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    message = zv::model::QuotedInput(path) + ": cannot be read";
    return -1;
  }
  return 0;
}

int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    message = zv::model::QuotedInput(path) + ": cannot be written (" + ErrnoText(errno) + ")";
    return -1;
  }
  temporary = name.data();
  const bool written = WriteAll(fd, bytes) && ::fchmod(fd, NewFileMode(path)) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    message = zv::model::QuotedInput(path) + ": cannot be written (" +
              ErrnoText(written ? errno : writeError) + ")";
    return -1;
  }
  std::error_code error;
  if (backup && fs::exists(target, error)) {
    const std::string copy = path + kBackupSuffix;
    std::string copyMessage;
    if (CopyFile(path, copy, copyMessage) < 0) {
      ::unlink(temporary.c_str());
      message = "the backup copy " + zv::model::QuotedInput(copy) + " cannot be made: " + copyMessage;
      return -1;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    message = zv::model::QuotedInput(path) + ": cannot be replaced (" + ErrnoText(renameError) + ")";
    return -1;
  }
  // The rename itself reaches the disk with the folder.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return 0;
}

}  // namespace zv::fileio
