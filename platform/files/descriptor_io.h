#pragma once
// Writing to and reading from an open file descriptor, as the safe writer's temporaries, the
// scratch files and the readers of whole files do: every byte or a failure, a call interrupted by
// a signal taken up again.

#include <cstddef>
#include <span>

namespace zv::files {

/// Writes all of `bytes` to `fd`. False with errno set when a write fails (EIO when the system
/// takes no byte).
bool WriteAll(int fd, std::span<const unsigned char> bytes);

/// Reads into `bytes` until it is full or the file ends. The number of bytes read (fewer than
/// its size only at the end of the file), or -1 with errno set when a read fails.
long long ReadFull(int fd, std::span<unsigned char> bytes);

/// Reads `bytes` full and checks that the file ends there: 1 when it held exactly that many
/// bytes, 0 when it held fewer or more (it changed since its size was taken), -1 with errno set
/// when a read fails.
int ReadExactly(int fd, std::span<unsigned char> bytes);

}  // namespace zv::files
