// Fuzz entry point of one import reader, chosen at build time: ZV_FUZZ_UFF58 for the dataset-58
// reader, otherwise the text-column readers. Built by the CMake option ZV_BUILD_FUZZ: with clang
// as a libFuzzer target, otherwise as a program that replays the files named on its command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tests/fileio/import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
#ifdef ZV_FUZZ_UFF58
  zv::fileio::fuzz::FuzzUff58Reader(bytes);
#else
  zv::fileio::fuzz::FuzzTextReaders(bytes);
#endif
  return 0;
}
