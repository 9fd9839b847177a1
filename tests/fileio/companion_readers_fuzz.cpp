// Fuzz entry point of one companion-file reader, chosen at build time: ZV_FUZZ_SRD for the
// raw-data file, ZV_FUZZ_IA for the analysis file, ZV_FUZZ_EXD for the first version's
// dispersion-curve text, otherwise the set-up file. Built by the CMake
// option ZV_BUILD_FUZZ: with clang as a libFuzzer target, otherwise as a program that replays
// the files named on its command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fileio/companion_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
#if defined(ZV_FUZZ_SRD)
  zv::fileio::fuzz::FuzzRawDataFile(bytes);
#elif defined(ZV_FUZZ_IA)
  zv::fileio::fuzz::FuzzAnalysisFile(bytes);
#elif defined(ZV_FUZZ_EXD)
  zv::fileio::fuzz::FuzzExdFile(bytes);
#else
  zv::fileio::fuzz::FuzzSetupFile(bytes);
#endif
  return 0;
}

#ifndef ZV_LIBFUZZER
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::printf("%s: read\n", argv[i]);
  }
  return 0;
}
#endif
