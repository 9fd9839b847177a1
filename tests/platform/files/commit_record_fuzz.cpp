// Fuzz entry point of the reader of commit records. Built by the CMake option ZV_BUILD_FUZZ: with
// clang as a libFuzzer target, otherwise as a program that replays the files named on its command
// line.

#include <cstddef>
#include <cstdint>

#include "tests/platform/files/commit_record_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zv::files::fuzz::FuzzCommitRecord(std::span<const unsigned char>(data, size));
  return 0;
}
