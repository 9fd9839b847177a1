// Fuzz entry point of the .fmd and .red readers. Built by the CMake option ZV_BUILD_FUZZ: with
// clang as a libFuzzer target, otherwise as a program that replays the files named on its
// command line. The test suite runs the same body over the readers' fixtures.

#include <cstdio>

#include "tests/modeling/fmodel/fmodel_readers_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zv::test::FuzzForwardModelReaders(data, size)) {
    std::fprintf(stderr, "a forward-model file read back differently or changed a refused record\n");
    __builtin_trap();
  }
  return 0;
}
