/*
 * Loops each read or write until the whole span is handled, taking a call up again after EINTR;
 * ReadExactly reads the span through ReadFull, then tries one byte more to tell whether the file
 * ends there.
 */
#include "platform/files/descriptor_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zv::files {

bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that takes no byte would loop forever, so it fails with EIO instead.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

long long ReadFull(int fd, std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file: the short count so far is returned.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

int ReadExactly(int fd, std::span<unsigned char> bytes) {
  const long long got = ReadFull(fd, bytes);
  if (got < 0) return -1;
  if (static_cast<std::size_t>(got) < bytes.size()) return 0;
  // The extra byte tells a grown file: a 10-byte span over an 11-byte file reads 10, then 1 more,
  // and gives 0.
  unsigned char more = 0;
  for (;;) {
    const ssize_t n = ::read(fd, &more, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    return n == 0 ? 1 : 0;
  }
}

}  // namespace zv::files
