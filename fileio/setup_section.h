#pragma once
// Sections 1 and 2 of the project file: the measurement IDs with their hardware set-ups, the
// measurement set-ups (section 1) and the raw data (section 2). Every list is an int32 count
// and that many records; a record's length follows from its own leading fields or from the
// HWSetup of its measurement (channel count, frequency lines). Keys stored in the file are not
// trusted: each ID entry is registered anew in the database being filled and the key it gets
// is pushed onto the key list, which gives the measurement set-ups and raw-data records their
// keys by position.

#include <functional>
#include <string>
#include <vector>

#include "project/database.h"
#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// What a read does with an ID entry whose project and measurement IDs are registered already.
struct DuplicateIdChoice {
  enum class Action {
    Overwrite,  ///< the entry takes the registered measurement's key and set-up
    Rename,     ///< the entry is registered under `measID` (a new measurement ID)
    Cancel,     ///< the read stops (ReadStatus::Cancelled)
  };
  Action action = Action::Cancel;
  std::string measID;
};

/// Asked with the project ID and measurement ID of the entry.
using DuplicateIdHandler =
    std::function<DuplicateIdChoice(const std::string& projID, const std::string& measID)>;

/// What the section readers hand on besides the records.
struct SetupSectionState {
  std::vector<int> loadKeys;  ///< the key given to each ID entry, in file order
  std::vector<int> fileKeys;  ///< the keys the file's ID entries store, in file order
  int firstKey = -1;          ///< key of the first ID entry; -1 when there is none
  bool unitFactorRead = false;
  double unitFactor = 1.0;  ///< unitFactor of the last measurement set-up read
};

/// The layouts of ID entries, set-up and raw-data records. The companion program's set-up
/// (*.sms) and raw-data (*.srd) files store the project ID plain, nothing after a negative span,
/// channel and line counts of at least 1 and positive length-unit factors; an ID entry whose stored key
/// another measurement holds is registered under a fresh key instead of being refused, set-up records beyond
/// the ID entries are not read (without them the file ends with its last set-up), fewer set-up records than
/// ID entries are refused, and a raw-data file is taken only when it holds one record per ID entry and one
/// value after them, and nothing more.
enum class SetupLayout { ProjectFile, Companion };

/// Channel count of the per-channel fields of a HWSetup in the file: a count of 0 or less is
/// read as 8, so it is written that way too.
int FileChannelCount(const zv::project::HWSetup& hw);

/// The project-ID field of an ID entry: the project ID, "||||" and the oversampling factor
/// printed with "%4d". A text that would not fit its 255 characters is written without the
/// marker and factor.
std::string ProjectIdFieldText(const std::string& projID, int overSampling);

/// Splits a project-ID field at the first "||||" that begins before its last four characters:
/// the project ID before it, and the integer after it as the oversampling factor (0 when no
/// integer follows). A field without such a marker is the project ID alone, with factor 0.
void SplitProjectIdField(std::string_view field, std::string& projID, int& overSampling);

/// Raises the line count of every measurement whose raw data hold a non-zero value beyond the
/// first 2 x lines x channels values of an array (only a line count that is not a power of two
/// leaves such values, and the file stores no more) to FullTimeLines(lines), the length its
/// arrays already have; nothing else changes. Returns the number of measurements raised.
int MendRawDataLineCounts(zv::project::DataBaseRecord& db);

/// Section 1: the ID entries, item i of IDList with item i of HWSetupList, then the measurement
/// set-ups with the channel count of their key's HWSetup.
void StoreMHWSetup(ByteWriter& out, const zv::project::DataBaseRecord& db);
/// Section 2: each raw-data record's key and the first 2 x lines x channels values of its six
/// arrays.
void StoreRawData(ByteWriter& out, const zv::project::DataBaseRecord& db);

/// Reads section 1 into `db` (normally an empty database), filling `state`. With a
/// `joinProjID` that is not empty every entry is registered under that project ID instead of the
/// one it stores (the measurements join that project). A registered pair of IDs is put to
/// `onDuplicate`. Returns 0, or -1 with the reader's status and message: Truncated, Damaged (a
/// count out of bounds, a negative key, a key claimed by two different IDs, more set-ups than ID
/// entries) or Cancelled.
int ReadMHWSetup(ByteReader& in, zv::project::DataBaseRecord& db, SetupSectionState& state,
                 const DuplicateIdHandler& onDuplicate, SetupLayout layout = SetupLayout::ProjectFile,
                 const std::string& joinProjID = {});
/// Reads section 2 into `db` with the keys of `state`. Returns 0, or -1 (a record beyond the ID
/// entries is Damaged; so is, in the companion layout, a record count other than the entries' or
/// a byte after the value that follows the records).
int ReadRawData(ByteReader& in, zv::project::DataBaseRecord& db, const SetupSectionState& state,
                SetupLayout layout = SetupLayout::ProjectFile);

}  // namespace zv::fileio
