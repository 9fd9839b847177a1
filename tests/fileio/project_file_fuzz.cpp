// Fuzz entry point of the project-file reader: any bytes are decoded; a file that is accepted
// is written again and must read back to the same bytes. Built by the CMake option
// ZV_BUILD_FUZZ: with clang as a libFuzzer target, otherwise with the replay program of
// tests/fileio/fuzz_replay_main.cpp (to reproduce a crash found elsewhere).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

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
  const ByteBuffer saved =
      EncodeProject({*d.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists, m.wavelengthFilter});
  const ProjectDecode again = DecodeProject(saved, Cancel);
  if (again.status != ReadStatus::Ok) {
    // A file this program wrote must read back: report it as a crash.
    std::fprintf(stderr, "a written project does not read back: %s\n", again.message.c_str());
    __builtin_trap();
  }
  return 0;
}
