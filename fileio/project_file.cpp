#include "fileio/project_file.h"

#include <new>

#include "fileio/analysis_section.h"

namespace zv::fileio {

namespace {

void StoreProject(ByteWriter& out, const ProjectSource& project) {
  StoreMHWSetup(out, project.db);
  StoreRawData(out, project.db);
  StoreAnalysis(out, project.db);
  StoreModeling(out, project.fmodel, project.theo, project.smp, project.inv, project.lists,
                project.wavelengthFilter, project.lastInvIteration, project.lastRowFromItems);
}

// The buffer given back last. A new buffer of many megabytes is mapped page by page as it is
// first written, which costs about as much as writing the file; a buffer used before is not.
ByteBuffer& SpareBuffer() {
  thread_local ByteBuffer spare;
  return spare;
}

}  // namespace

ByteBuffer EncodeProject(const ProjectSource& project, std::uint64_t* hash) {
  // A first pass counts the bytes, so that the image is written into one buffer of its size
  // instead of one that grows (and is copied) as it fills.
  ByteWriter size(ByteWriter::Mode::Measure);
  StoreProject(size, project);
  const std::size_t needed = size.Size();
  ByteBuffer& spare = SpareBuffer();
  ByteBuffer storage;
  if (spare.capacity() >= needed) {
    storage = std::move(spare);
  } else {
    // Room to grow for the next saves of a project that grows: memory not written to is not
    // taken from the system.
    spare = ByteBuffer();
    storage.reserve(needed + needed / 2);
  }
  ByteWriter out(std::move(storage));
  StoreProject(out, project);
  if (hash != nullptr) *hash = out.Hash();
  return out.Take();
}

ProjectImageDigest DigestProject(const ProjectSource& project) {
  ByteWriter hashed(ByteWriter::Mode::Hash);
  StoreProject(hashed, project);
  return {hashed.Size(), hashed.Hash()};
}

bool EncodesAs(const ProjectSource& project, std::span<const unsigned char> bytes) {
  ByteWriter compared(bytes);
  StoreProject(compared, project);
  return compared.Matches();
}

void RecycleProjectBytes(ByteBuffer&& bytes) {
  ByteBuffer& spare = SpareBuffer();
  if (bytes.capacity() > spare.capacity()) spare = std::move(bytes);
}

void ReleaseSpareProjectBytes() {
  SpareBuffer() = ByteBuffer();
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
