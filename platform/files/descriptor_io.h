#pragma once
// Writing to an open file descriptor, as the safe writer's temporaries and the scratch files do:
// every byte or a failure, a write interrupted by a signal taken up again.

#include <span>

namespace zv::files {

/// Writes all of `bytes` to `fd`. False with errno set when a write fails (EIO when the system
/// takes no byte).
bool WriteAll(int fd, std::span<const unsigned char> bytes);

}  // namespace zv::files
