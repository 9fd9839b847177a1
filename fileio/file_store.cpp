/*
 * Reads a whole regular file into memory in one go: ReadInto checks the path, opens it, takes the
 * size from fstat on the open descriptor, asks the caller's allocator for storage of that size and
 * fills it with one full read. The two ReadWholeFile overloads differ only in the allocator, a
 * resized ByteBuffer or a FileImage's uninitialised storage.
 */
#include "fileio/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "numerics/outside_input.h"
#include "platform/files/descriptor_io.h"

namespace zv::fileio {

namespace fs = std::filesystem;

namespace {

// Reads the regular file `path` whole into the storage `allocate(size)` returns for its size:
// 0, or -1 with a message.
template <class Allocate>
int ReadInto(const std::string& path, std::string& message, Allocate allocate) {
  std::error_code error;
  // A missing path, a folder and other non-regular files are all refused here, before an open.
  if (!fs::is_regular_file(path, error)) {
    message = zv::numerics::QuotedInput(path) + ": not a file that can be read";
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    message = zv::numerics::QuotedInput(path) + ": cannot be opened for reading";
    return -1;
  }
  int status = 0;
  struct stat st {};
  // The size is taken from the opened descriptor, so it is the size of the file actually read.
  if (::fstat(fd, &st) != 0 || st.st_size < 0) {
    message = zv::numerics::QuotedInput(path) + ": its size cannot be read";
    status = -1;
  } else {
    const auto size = static_cast<std::size_t>(st.st_size);
    unsigned char* storage = nullptr;
    try {
      storage = allocate(size);
    } catch (const std::bad_alloc&) {
      message = zv::numerics::QuotedInput(path) + ": too large to be read into memory";
      status = -1;
    }
    // A read shorter than fstat's size, as when the file shrank meanwhile, counts as failure.
    if (status == 0 && zv::files::ReadFull(fd, {storage, size}) != static_cast<long long>(size)) {
      message = zv::numerics::QuotedInput(path) + ": cannot be read";
      status = -1;
    }
  }
  ::close(fd);
  return status;
}

}  // namespace

int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message) {
  return ReadInto(path, message, [&bytes](std::size_t size) {
    bytes.resize(size);
    return bytes.data();
  });
}

int ReadWholeFile(const std::string& path, FileImage& image, std::string& message) {
  // FileImage::Allocate replaces any earlier storage and leaves the new bytes unfilled until the
  // read.
  return ReadInto(path, message, [&image](std::size_t size) { return image.Allocate(size); });
}

}  // namespace zv::fileio
