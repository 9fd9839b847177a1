#pragma once
// The binary project file "*.da": four sections back to back without header, marker or version
// (1 set-up, 2 raw data, 3 analysis, 4 modeling), little-endian int32 and f64, 256-byte texts.
// EncodeProject writes a whole project to a byte buffer; DecodeProject reads one into fresh
// records without touching the program's own (the project in use stays as it is until the
// caller installs what was read). Sections 1 to 3 must be complete; section 4 may end early
// where an older file ends (SectionResult). Anything else short or damaged is refused whole.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "project/database.h"
#include "fileio/byte_buffer.h"
#include "fileio/modeling_section.h"
#include "fileio/setup_section.h"

namespace zv::fileio {

/// The records of a project as the writer takes them.
struct ProjectSource {
  const zv::project::DataBaseRecord& db;
  const zv::model::FModelRecord& fmodel;
  const zv::model::FModelRecord& theo;
  const zv::model::InvAnalRecord& smp;
  const zv::model::InvAnalRecord& inv;
  const ModelSourceValues& lists;
  double wavelengthFilter = 0.0;  ///< the filter of the dispersion points (HYX_WLENFILTER)
  int lastInvIteration = 0;       ///< the last row of INV's history (LastInvIteration)
  bool lastRowFromItems = false;  ///< read from a file that left the last row to the items
};

/// A project read from a file and not yet in use.
struct ProjectData {
  std::unique_ptr<zv::project::DataBaseRecord> db;  ///< the eight lists
  SetupSectionState setup;                          ///< key list, first key, last unit factor
  SectionResult modeling = kSectionComplete;        ///< which modeling records the file holds
  ModelingRecords model;                            ///< those records (null where the file lacks them)
};

/// Result of DecodeProject: status Ok with the project, or the status and a message.
struct ProjectDecode {
  ReadStatus status = ReadStatus::Ok;
  std::string message;
  ProjectData data;
  std::vector<std::string> notes;  ///< what the read left out of a file it accepted, to be shown
};

/// The four sections of a project, in a buffer of their size. The buffer is the one last given
/// back through RecycleProjectBytes when that one is large enough (in this thread), so that
/// saving a large project again and again does not ask the system for fresh memory each time.
/// With `hash`, sets it to the ByteHash of the bytes, taken as they were written.
ByteBuffer EncodeProject(const ProjectSource& project, std::uint64_t* hash = nullptr);

/// The length and ByteHash of what EncodeProject would give; nothing is stored on the way, so it
/// needs no memory for the image.
struct ProjectImageDigest {
  std::size_t size = 0;
  std::uint64_t hash = 0;
};
ProjectImageDigest DigestProject(const ProjectSource& project);

/// Whether EncodeProject would give exactly `bytes`; nothing is stored on the way.
bool EncodesAs(const ProjectSource& project, std::span<const unsigned char> bytes);

/// Gives the buffer of an encoded project, no longer needed, back for the next EncodeProject.
void RecycleProjectBytes(ByteBuffer&& bytes);
/// Lets go of the buffer kept for the next EncodeProject (in this thread).
void ReleaseSpareProjectBytes();

/// Reads a whole project file image. `onDuplicate` is asked about ID entries whose IDs an
/// earlier entry of the same file registered (none asks when it is empty: Overwrite).
ProjectDecode DecodeProject(std::span<const unsigned char> bytes, const DuplicateIdHandler& onDuplicate = {});

}  // namespace zv::fileio
