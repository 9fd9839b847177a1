#include "fileio/project_file.h"

#include <new>

#include "fileio/analysis_section.h"

namespace zv::fileio {

ByteBuffer EncodeProject(const ProjectSource& project) {
  ByteWriter out;
  StoreMHWSetup(out, project.db);
  StoreRawData(out, project.db);
  StoreAnalysis(out, project.db);
  StoreModeling(out, project.fmodel, project.theo, project.smp, project.inv, project.lists,
                project.wavelengthFilter, project.lastInvIteration, project.lastRowFromItems);
  return out.Take();
}

ProjectDecode DecodeProject(std::span<const unsigned char> bytes, const DuplicateIdHandler& onDuplicate) {
  ProjectDecode result;
  ByteReader in(bytes);
  ProjectData& data = result.data;
  try {
    data.db = zv::project::MakeDataBase();
    const char* section = "in the set-up section";
    if (ReadMHWSetup(in, *data.db, data.setup, onDuplicate) == 0) {
      section = "in the raw-data section";
      if (ReadRawData(in, *data.db, data.setup) == 0) {
        section = "in the analysis section";
        if (ReadAnalysis(in, *data.db, {}, &result.notes) == 0) {
          section = "in the modeling section";
          data.modeling = ReadModeling(in, data.model);
        }
      }
    }
    in.AddContext(section);
  } catch (const std::bad_alloc&) {
    in.Fail(ReadStatus::Damaged, "not enough memory for the records the file describes");
  }
  result.status = in.Status();
  result.message = in.Message();
  if (result.status != ReadStatus::Ok) {
    result.data = ProjectData{};
    result.notes.clear();
  }
  return result;
}

}  // namespace zv::fileio
