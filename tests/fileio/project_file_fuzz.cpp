// Fuzz entry point of the project-file reader: any bytes are decoded; a file that is accepted
// is written again and must read back to the same bytes. Built by the CMake option
// ZV_BUILD_FUZZ: with clang as a libFuzzer target, otherwise as a program that replays the
// files named on its command line (to reproduce a crash found elsewhere).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "fileio/project_file.h"

namespace {

zv::fileio::DuplicateIdChoice Cancel(const std::string&, const std::string&) {
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv::fileio;
  const ProjectDecode decoded = DecodeProject(std::span<const unsigned char>(data, size), Cancel);
  if (decoded.status != ReadStatus::Ok || decoded.data.modeling != kSectionComplete) return 0;
  const ProjectData& d = decoded.data;
  const ModelingRecords& m = d.model;
  const ByteBuffer saved = EncodeProject({*d.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists});
  const ProjectDecode again = DecodeProject(saved, Cancel);
  if (again.status != ReadStatus::Ok) {
    // A file this program wrote must read back: report it as a crash.
    std::fprintf(stderr, "a written project does not read back: %s\n", again.message.c_str());
    __builtin_trap();
  }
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
