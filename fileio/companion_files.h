#pragma once
// The files of the companion program Quorvet, imported into the open project: its set-up file
// (*.sms) with the raw-data file of the same name (*.srd), and its analysis file (*.ia). They
// have the layouts of the project file's sections 1 to 3 with the differences of
// SetupLayout::Companion and AnalysisLayout (a plain project ID, nothing after a negative span,
// one value after the raw-data records, pair keys stored plus one). Each import reads its files
// whole into fresh records, asking its questions as it reads, and changes the project only when
// everything was read and checked; a refused file leaves the project exactly as it was.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "project/database.h"
#include "fileio/analysis_section.h"
#include "fileio/byte_buffer.h"
#include "fileio/setup_section.h"

namespace zv::fileio {

inline constexpr char kRawDataFilePattern[] = "*.srd";
inline constexpr char kAnalysisFilePattern[] = "*.ia";

/// Result of a decode: Ok, or the status and the reader's message (with the byte offset).
struct CompanionDecode {
  ReadStatus status = ReadStatus::Ok;
  std::string message;
  bool inRawDataFile = false;      ///< the raw-data file failed (else the set-up or analysis file)
  std::vector<std::string> notes;  ///< what the read left out of a file it accepted, to be shown
};

/// The measurement records of a set-up and raw-data file pair applied to a copy of a project's
/// measurement lists (IDs, hardware set-ups, measurement set-ups, raw data; the analysis lists
/// stay empty), with the keys given to the file's entries.
struct CompanionMeasurements {
  std::unique_ptr<zv::project::DataBaseRecord> db;
  SetupSectionState setup;
  std::map<int, int> keyMap;  ///< the file's key of each entry -> the key it got
};

/// A copy of the four measurement lists of `project` in a new database (analysis lists empty).
std::unique_ptr<zv::project::DataBaseRecord> CopyMeasurementLists(const zv::project::DataBaseRecord& project);

/// Reads a set-up file and its raw-data file into a copy of `project`'s measurement lists. The
/// file's measurements join the project `projID`: they are registered under that project ID
/// (the file's own, when it is empty), and those whose measurement ID the project holds already
/// are put to `onDuplicate`. The locations the file holds are converted from its length-unit
/// factor (which must be a positive number) into `unitFactor` (value x file factor / unitFactor)
/// and stored with it.
CompanionDecode DecodeCompanionMeasurements(std::span<const unsigned char> setupFile,
                                            std::span<const unsigned char> rawDataFile,
                                            const zv::project::DataBaseRecord& project,
                                            const std::string& projID, double unitFactor,
                                            const DuplicateIdHandler& onDuplicate,
                                            CompanionMeasurements& out);

/// Reads an analysis file against the measurements of `project` into the masks, pair records and
/// curves of `out` (a new database holding copies of `project`'s IDs and hardware set-ups, which
/// size the pair records). Keys go through `keyMap` (a key it does not hold is kept).
CompanionDecode DecodeCompanionAnalysis(std::span<const unsigned char> analysisFile,
                                        const zv::project::DataBaseRecord& project,
                                        const std::map<int, int>& keyMap,
                                        std::unique_ptr<zv::project::DataBaseRecord>& out);

/// The map of the last measurement import (the file's keys to the project's), kept for the
/// program run; ForgetCompanionKeys empties it.
const std::map<int, int>& CompanionKeyMap();
void ForgetCompanionKeys();

/// The set-up file of a measurement import: processes pending events, then reads the set-up
/// file at `path` (*.sms) into `read`, applied to a copy of the open project's measurement lists:
/// the file's measurements join the project of the PROJID box of HMSETUP (registered under its
/// project ID; a measurement ID the project holds already is put to the user) and their
/// locations are converted into the current length unit. The project itself is not changed;
/// LoadPrevRawData installs `read` once the raw-data file has been read as well. A missing file
/// gives "File does not exist." naming it, a refused one "Error in reading the file." with the
/// path, the reason and the byte offset; Cancel at the new-ID prompt shows nothing more. Returns
/// 0, or -1.
int LoadMHWSetup(const std::string& path, CompanionMeasurements& read);

/// The measurement import of `rawDataPath` (*.srd) with the set-up file beside it (the path with
/// the extension "sms", read by LoadMHWSetup); a refused raw-data file gives "Error in reading
/// the file." with the path, the reason and the byte offset, and Cancel at the new-ID prompt
/// abandons the whole import. Otherwise the measurements join the project (LoadKeyList and the
/// key map refilled, pair records of an overwritten measurement resized to its new line count),
/// the set-up panels show the first entry (N = 1) or the second, and the display windows of both
/// pages are redrawn (ShowProjectState). Returns 0, or -1 with the project unchanged.
int LoadPrevRawData(const std::string& rawDataPath);

/// The analysis import of `path` (*.ia): every mask, pair record and curve of the project is
/// replaced by the file's, and the display windows and the dispersion-curve page show them
/// (ShowProjectState). Returns 0, or -1 (message shown) with the project unchanged.
int LoadAnalysis(const std::string& path);

/// Writes the project's analysis section (every mask, pair record and curve) to `path` in the
/// companion program's analysis-file layout (*.ia: a pair record's key stored plus one), which
/// LoadAnalysis reads back. The file is replaced only when
/// complete. Returns 0, or -1 (message shown) with any previous file untouched.
int SaveAnalysis(const std::string& path);

/// File > Import > "Measurements from [Quorvet]": the "Open File" dialog ("*.srd") in ProjectDir,
/// then LoadPrevRawData.
void Load_PrevRawDataCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// File > Import > "Analysis Data from [Quorvet]": the "Load Interpretation and Analysis" dialog
/// ("*.ia"), then LoadAnalysis.
void Load_Analysis(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the two menu callbacks and that of the .exd import. Returns 0 or the first failure.
int RegisterCompanionImportCallbacks();

}  // namespace zv::fileio
