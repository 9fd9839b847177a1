/*
 * Loads and saves the companion program's files: a set-up file with its raw-data file, and an
 * analysis file. A measurement import decodes both files into a copy of the project's four
 * measurement lists, leaving the project untouched until both files have decoded. Only then does
 * InstallMeasurements move the copies into the project and record which file key became which
 * project key. A later analysis load uses that key map to point the file's pair keys at the
 * project's measurements, and then replaces the project's analysis lists only. Saving writes the
 * analysis lists with a pair-key offset of 1, and three menu callbacks are registered under fixed
 * names.
 */
#include "fileio/companion_files.h"

#include <cmath>
#include <filesystem>
#include <new>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "platform/analysis/full_time_lines.h"
#include "fileio/analysis_section.h"
#include "fileio/exd_import.h"
#include "fileio/file_store.h"
#include "platform/files/replace_file.h"
#include "fileio/project_commands.h"
#include "fileio/trace_text.h"
#include "modeling/engine/run_guard.h"
#include "project/measurement_guard.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"
#include "project/display_state.h"

namespace zv::fileio {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;
using zv::project::DataBaseRecord;
using zv::project::OwningList;
using zv::project::ProgramTitle;

namespace {

// Maps each key the last installed set-up file used to the key its entry got in the project. It is
// replaced on every install, read by LoadAnalysis and emptied by ForgetCompanionKeys.
std::map<int, int> lastKeyMap;

// Lists are 1-based. Each item is copied through its copy constructor and appended, so the copy
// keeps the order, and null items are skipped.
template <class T>
void CopyList(const OwningList<T>& from, OwningList<T>& to) {
  for (int i = 1; i <= ListNumItems(from); ++i) {
    const T* item = ListGetItem(from, i);
    if (item != nullptr) zv::lists::ListInsertItem(to, std::make_unique<T>(*item), zv::lists::kEndOfList);
  }
}

// The error_code overload makes a failing query return false instead of throwing.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Carries the reader's status and message over; the notes and inRawDataFile keep their defaults.
CompanionDecode Failure(const ByteReader& in) {
  CompanionDecode decoded;
  decoded.status = in.Status();
  decoded.message = in.Message();
  return decoded;
}

// Converts the locations of the set-ups the file filled (one per key it gave) into `unitFactor`.
void ConvertLocations(DataBaseRecord& db, const std::vector<int>& keys, double unitFactor) {
  // The keys go through a set so that a key given twice is scaled once. A set-up whose unitFactor
  // is 1.0, converted into 0.001, gets scale 1000: a location of 2.5 becomes 2500.
  for (int key : std::set<int>(keys.begin(), keys.end())) {
    zv::project::MeasSetup* ms = nullptr;
    if (zv::project::FindFirstByKey(db.MeasList.get(), key, ms) < 0 || ms->unitFactor == unitFactor) continue;
    const double scale = ms->unitFactor / unitFactor;
    ms->sourceLoc *= scale;
    for (double& r : ms->recLoc) r *= scale;
    ms->unitFactor = unitFactor;
  }
}

int LinesOf(const DataBaseRecord& db, int key) {
  zv::project::HWSetup* hw = nullptr;
  // The set-up's line count when the lookup returns a positive result, otherwise -1.
  // InstallMeasurements uses -1 to mean the key is not in the project yet.
  return zv::project::FindFirstByKey(db.HWSetupList.get(), key, hw) > 0 ? hw->nLines : -1;
}

void ShowReadError(const std::string& path, const std::string& message) {
  zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" +
                                         zv::numerics::QuotedInput(path) + ": " + message);
}

// Puts the measurements read into the project and shows them.
void InstallMeasurements(CompanionMeasurements& read) {
  using namespace zv::project;
  DataBaseRecord& project = *DataBase;
  // The pair records of a measurement overwritten start again from its new data afterwards.
  std::vector<int> replaced;
  // This must run before the lists are moved in, because afterwards every loaded key exists and
  // any key would count as replaced.
  for (int key : std::set<int>(read.setup.loadKeys.begin(), read.setup.loadKeys.end()))
    if (LinesOf(project, key) >= 0) replaced.push_back(key);
  // The decoded lists began as copies of the project's own, so replacing them wholesale keeps the
  // earlier measurements and adds the file's.
  project.IDList = std::move(read.db->IDList);
  project.HWSetupList = std::move(read.db->HWSetupList);
  project.MeasList = std::move(read.db->MeasList);
  project.RawDataList = std::move(read.db->RawDataList);
  for (int i = 1; i <= ListNumItems(project.RawDataList); ++i) {
    const std::size_t n = ListGetItem(project.RawDataList, i)->TimeData.size();
    // Auxiliary arrays are set up only for time data between 1 and kMaxFullTimeLines lines long;
    // empty or longer records are skipped.
    if (n > 0 && n <= static_cast<std::size_t>(zv::dsp::kMaxFullTimeLines))
      SetupAuxiallyArrays(static_cast<int>(n));
  }
  // The key list may not exist; when it does, it is refilled in the file's order, duplicates
  // included.
  if (LoadKeyList) {
    zv::lists::ListClear(LoadKeyList);
    for (int key : read.setup.loadKeys) zv::lists::ListInsertItem(LoadKeyList, key, zv::lists::kEndOfList);
  }
  // The map is stored before the pair records are renewed.
  lastKeyMap = read.keyMap;
  for (const int key : replaced) zv::analysis::RenewPairRecords(key);

  const std::vector<int>& keys = read.setup.loadKeys;
  // With one loaded key that entry is shown; with more than one, the second.
  const int shown = keys.size() == 1 ? keys[0] : keys[1];
  KeyRecords records;
  // Fills the ProjID and measID globals that the two Show calls read.
  GetInfoFromKey(shown, ProjID, measID, records);
  ShowMeasSetup(ProjID, measID);
  ShowHWSetup(ProjID, measID);
}

// The set-up half of a measurement import: the file applied to a copy of the project's
// measurement lists, its entries registered under `projID`, the locations converted into
// `unitFactor`.
CompanionDecode DecodeSetupFile(std::span<const unsigned char> setupFile, const DataBaseRecord& project,
                                const std::string& projID, double unitFactor,
                                const DuplicateIdHandler& onDuplicate, CompanionMeasurements& out) {
  // Working on a copy means a failed or cancelled read leaves the project as it was, and the old
  // contents of `out` are discarded.
  out.db = CopyMeasurementLists(project);
  out.setup = {};
  out.keyMap.clear();
  ByteReader setup(setupFile);
  // A negative result is a failure whose status and message the reader holds, including Cancelled
  // when the duplicate handler cancels.
  if (ReadMHWSetup(setup, *out.db, out.setup, onDuplicate, SetupLayout::Companion, projID) < 0)
    return Failure(setup);
  ConvertLocations(*out.db, out.setup.loadKeys, unitFactor);
  return {};
}

// The raw-data half: the records keyed by the set-up file's entries, then the key map.
CompanionDecode DecodeRawDataFile(std::span<const unsigned char> rawDataFile, CompanionMeasurements& read) {
  ByteReader raw(rawDataFile);
  // The raw-data records are matched against the entries the set-up half registered in read.db, so
  // that half must have decoded first.
  if (ReadRawData(raw, *read.db, read.setup, SetupLayout::Companion) < 0) {
    CompanionDecode failure = Failure(raw);
    // Tells the caller which of the two files the message is about.
    failure.inRawDataFile = true;
    return failure;
  }
  // Pairs keys by position up to the shorter list: file keys {3, 4} loaded as {7, 8} map 3→7 and
  // 4→8.
  for (std::size_t i = 0; i < read.setup.loadKeys.size() && i < read.setup.fileKeys.size(); ++i)
    read.keyMap[read.setup.fileKeys[i]] = read.setup.loadKeys[i];
  return {};
}

// Asks for an existing file; the chosen path, or empty (after "File does not exist." for a name
// that does not exist).
std::string ChooseFile(const char* pattern, const char* title) {
  std::string path;
  const int result = zv::ui::FileSelectPopup(zv::project::GetProjectDir(), pattern, pattern, title,
                                             zv::ui::FileButton::Load, false, false, true, false, path);
  if (result == zv::ui::kNoFileSelected) return {};
  // A name typed for a file that is not there, or any other result, gives the "does not exist"
  // message and an empty path.
  if (result != zv::ui::kExistingFileSelected || !FileExists(path)) {
    zv::ui::MessagePopup(ProgramTitle, kFileDoesNotExistText);
    return {};
  }
  return path;
}

}  // namespace

std::unique_ptr<DataBaseRecord> CopyMeasurementLists(const DataBaseRecord& project) {
  // Only the ID, set-up, measurement and raw-data lists are copied; the analysis lists of the
  // result start as MakeDataBase leaves them.
  std::unique_ptr<DataBaseRecord> db = zv::project::MakeDataBase();
  CopyList(project.IDList, db->IDList);
  CopyList(project.HWSetupList, db->HWSetupList);
  CopyList(project.MeasList, db->MeasList);
  CopyList(project.RawDataList, db->RawDataList);
  return db;
}

CompanionDecode DecodeCompanionMeasurements(std::span<const unsigned char> setupFile,
                                            std::span<const unsigned char> rawDataFile,
                                            const DataBaseRecord& project, const std::string& projID,
                                            double unitFactor, const DuplicateIdHandler& onDuplicate,
                                            CompanionMeasurements& out) {
  CompanionDecode decoded = DecodeSetupFile(setupFile, project, projID, unitFactor, onDuplicate, out);
  if (decoded.status != ReadStatus::Ok) return decoded;
  return DecodeRawDataFile(rawDataFile, out);
}

CompanionDecode DecodeCompanionAnalysis(std::span<const unsigned char> analysisFile,
                                        const DataBaseRecord& project, const std::map<int, int>& keyMap,
                                        std::unique_ptr<DataBaseRecord>& out) {
  // Only the ID and hardware lists are copied. The measurement lists are not, and the analysis
  // lists are filled from the file.
  out = zv::project::MakeDataBase();
  CopyList(project.IDList, out->IDList);
  CopyList(project.HWSetupList, out->HWSetupList);
  AnalysisLayout layout;
  // The file holds a pair record's key plus one (see SaveAnalysis).
  layout.pairKeyOffset = 1;
  // Keys missing from the map pass through unchanged, so an analysis file read without an earlier
  // raw-data import keeps its own keys.
  layout.mapKey = [&keyMap](int key) {
    const auto found = keyMap.find(key);
    return found == keyMap.end() ? key : found->second;
  };
  layout.checkMasks = true;
  ByteReader in(analysisFile);
  CompanionDecode decoded;
  if (ReadAnalysis(in, *out, layout, &decoded.notes) < 0) return Failure(in);
  // The file ends with its last curve.
  if (!in.AtEnd()) {
    // Trailing bytes are refused. A 1000-byte file whose analysis ends at byte 960 fails as
    // Damaged with "holds 1000 bytes where its analysis ends at byte 960".
    in.Fail(ReadStatus::Damaged, "the file holds " + std::to_string(in.Offset() + in.Remaining()) +
                                     " bytes where its analysis ends at byte " + std::to_string(in.Offset()));
    return Failure(in);
  }
  return decoded;
}

const std::map<int, int>& CompanionKeyMap() {
  return lastKeyMap;
}

void ForgetCompanionKeys() {
  lastKeyMap.clear();
}

// Decodes only the set-up half into `read`. The caller decodes the raw data and installs both.
int LoadMHWSetup(const std::string& path, CompanionMeasurements& read) {
  if (!zv::project::DataBase) return -1;
  zv::ui::ProcessSystemEvents();
  if (!FileExists(path)) {
    zv::ui::MessagePopup(ProgramTitle,
                         std::string(kFileDoesNotExistText) + "\n" + zv::numerics::QuotedInput(path));
    return -1;
  }
  ByteBuffer bytes;
  std::string message;
  if (ReadWholeFile(path, bytes, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" + message);
    return -1;
  }
  // The measurements join the open project: they take its project ID.
  std::string projID;
  // The measurements take the project ID shown on the set-up panel.
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, projID);
  zv::ui::SetWaitCursor(1);
  const CompanionDecode decoded = DecodeSetupFile(bytes, *zv::project::DataBase, projID,
                                                  zv::project::LengthUnitFactor, AskAboutDuplicate, read);
  zv::ui::SetWaitCursor(0);
  // A cancel ends the load without a message, because the user already answered.
  if (decoded.status == ReadStatus::Cancelled) return -1;
  if (decoded.status != ReadStatus::Ok) {
    ShowReadError(path, decoded.message);
    return -1;
  }
  return 0;
}

int LoadPrevRawData(const std::string& rawDataPath) {
  CompanionMeasurements read;
  // The set-up file is the raw-data path with its extension replaced by "sms", and it is read
  // first.
  if (LoadMHWSetup(PlaceFileExtName(rawDataPath, "sms"), read) < 0) return -1;
  ByteBuffer rawBytes;
  std::string message;
  if (ReadWholeFile(rawDataPath, rawBytes, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" + message);
    return -1;
  }
  zv::ui::SetWaitCursor(1);
  // The raw data decodes into the database the set-up half built, so a raw-data failure also
  // leaves the project untouched.
  const CompanionDecode decoded = DecodeRawDataFile(rawBytes, read);
  zv::ui::SetWaitCursor(0);
  if (decoded.status != ReadStatus::Ok) {
    ShowReadError(rawDataPath, decoded.message);
    return -1;
  }
  zv::ui::SetWaitCursor(1);
  // The project changes only here, after both files have decoded.
  InstallMeasurements(read);
  zv::project::RedrawPage(zv::project::kAnalysisPage);
  ShowProjectState(zv::project::kMeasurementsView);
  zv::ui::SetWaitCursor(0);
  return 0;
}

int LoadAnalysis(const std::string& path) {
  if (!zv::project::DataBase) return -1;
  ByteBuffer bytes;
  std::string message;
  if (ReadWholeFile(path, bytes, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" + message);
    return -1;
  }
  std::unique_ptr<DataBaseRecord> read;
  zv::ui::SetWaitCursor(1);
  const CompanionDecode decoded = DecodeCompanionAnalysis(bytes, *zv::project::DataBase, lastKeyMap, read);
  zv::ui::SetWaitCursor(0);
  if (decoded.status != ReadStatus::Ok) {
    ShowReadError(path, decoded.message);
    return -1;
  }
  // Only the masking, pair-measurement and two display lists are replaced; the measurements and
  // set-ups stay as they are.
  DataBaseRecord& project = *zv::project::DataBase;
  project.MaskingInfoList = std::move(read->MaskingInfoList);
  project.PMeasInfoList = std::move(read->PMeasInfoList);
  project.GDispList = std::move(read->GDispList);
  project.ADispList = std::move(read->ADispList);
  // The pairs the windows draw and the dispersion-curve page are those of the file now.
  ShowProjectState(zv::project::kMeasurementsView | zv::project::kDispersionView);
  // Notes from the read are shown after the install, one popup each, with the path in front.
  for (const std::string& note : decoded.notes)
    zv::ui::MessagePopup(ProgramTitle, zv::numerics::QuotedInput(path) + ": " + note);
  return 0;
}

int SaveAnalysis(const std::string& path) {
  if (!zv::project::DataBase) return -1;
  std::string message;
  int status = -1;
  // A bad_alloc while building or writing the image becomes an error message instead of escaping
  // the menu handler.
  try {
    ByteWriter out;
    AnalysisLayout layout;
    layout.pairKeyOffset = 1;  // the companion program stores a pair record's key plus one
    StoreAnalysis(out, *zv::project::DataBase, layout);
    status = zv::files::ReplaceFile(path, out.Bytes(), false, message);
  } catch (const std::bad_alloc&) {
    message = zv::numerics::QuotedInput(path) + ": not enough memory to write the analysis";
  }
  // Both a failed write and a failed allocation leave status at -1 and reach this message.
  if (status < 0) zv::ui::MessagePopup(ProgramTitle, "The analysis could not be saved.\n" + message);
  return status;
}

void Load_PrevRawDataCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  // Importing raw data is refused during a model run or a measurement; loading an analysis is
  // refused only during a run.
  if (zv::model::RefuseDuringRun() || zv::project::RefuseDuringMeasurement()) return;
  const std::string path = ChooseFile(kRawDataFilePattern, "Open File");
  if (path.empty()) return;
  LoadPrevRawData(path);
}

void Load_Analysis(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  if (zv::model::RefuseDuringRun()) return;
  const std::string path = ChooseFile(kAnalysisFilePattern, "Load Interpretation and Analysis");
  if (path.empty()) return;
  // The pending events are processed after the file popup closes and before the load starts.
  zv::ui::ProcessSystemEvents();
  LoadAnalysis(path);
}

int RegisterCompanionImportCallbacks() {
  int status = 0;
  // Every callback is registered even after a failure, and the first negative result is the one
  // returned.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("Load_PrevRawDataCallback", &Load_PrevRawDataCallback));
  keep(zv::ui::RegisterMenuCallback("Load_Analysis", &Load_Analysis));
  keep(zv::ui::RegisterMenuCallback("LoadExdFileMenuCallback", &LoadExdFileMenuCallback));
  return status;
}

}  // namespace zv::fileio
