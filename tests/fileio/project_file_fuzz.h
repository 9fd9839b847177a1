#pragma once
// Fuzz body of the project-file reader, shared by the libFuzzer entry point and the regression
// test over the committed inputs: any bytes are decoded; a file that is accepted is written
// again and must read back.

#include <cstdio>
#include <span>
#include <string>

#include "fileio/project_file.h"

namespace zv::fileio::fuzz {

inline DuplicateIdChoice CancelDuplicates(const std::string&, const std::string&) {
  return {};
}

inline void FuzzProjectFile(std::span<const unsigned char> bytes) {
  const ProjectDecode decoded = DecodeProject(bytes, CancelDuplicates);
  if (decoded.status != ReadStatus::Ok || decoded.data.modeling != kSectionComplete) return;
  const ProjectData& d = decoded.data;
  const ModelingRecords& m = d.model;
  const ByteBuffer saved = EncodeProject({*d.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists,
                                          m.wavelengthFilter, m.lastInvIteration.value_or(0)});
  const ProjectDecode again = DecodeProject(saved, CancelDuplicates);
  if (again.status != ReadStatus::Ok) {
    // A file this program wrote must read back: report it as a crash.
    std::fprintf(stderr, "a written project does not read back: %s\n", again.message.c_str());
    __builtin_trap();
  }
}

}  // namespace zv::fileio::fuzz
