// Fuzz entry point of the project-file reader. Built by the CMake option ZV_BUILD_FUZZ: with
// clang as a libFuzzer target, otherwise with the replay program of
// tests/fileio/fuzz_replay_main.cpp (to reproduce a crash found elsewhere).

#include <cstddef>
#include <cstdint>

#include "tests/fileio/project_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zv::fileio::fuzz::FuzzProjectFile(std::span<const unsigned char>(data, size));
  return 0;
}
