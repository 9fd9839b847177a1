#pragma once
// The results report of the history rows on screen and on file: the ANALRESULT panel shows one
// section of the report of the row chosen in ITERNO of EXDTHD (row 0 of INV while ITERNO is
// hidden) in RESULTS, chosen by SEL_RESULT; SAVE_RESULT (of ANALRESULT and of INVERSION) writes
// all four sections to a "*.results" file, with a file dialog or, when the second event-data word
// is -1, to "<bare project name>_f.results" beside the project file (GetProjectDir), a name the
// program makes and so never writes through a link. The file is written to a temporary beside it
// and renamed over it when complete. On the last row of the last
// inversion, box and file add the note of an RMS error that rose (InversionRmsOutcome); the box
// also says where the last run's result files and the default-named report went. A row without
// a profile is nothing to report: SAVE_RESULT then says so and writes no file. When a command
// drops the project's inversion or replaces it by another, the files that describe the old one go
// (DroppedInversionWatch).

#include <string>
#include <vector>

#include "modeling/records/inv_record.h"

namespace zv::model {

/// Shown by SAVE_RESULT when the reported row holds no profile.
inline constexpr char kNoResultsText[] = "No inversion results are available for saving.";

/// Default report name without a dialog: ExtractFName of the project path, or (without a
/// project path) the result-file base of the project ID, followed by "_f.results".
std::string DefaultResultsFileName();
/// Where the report goes without a dialog: DefaultResultsFileName() in GetProjectDir(), the
/// folder of the project file (the folder the program started in while the project has no path).
std::string DefaultResultsPath();

/// Why the report DefaultResultsPath() or a result file of the project's runs (ResultNamesFault:
/// the project ID of HMSETUP in GetProjectDir()) cannot be written ("Error in opening file " and
/// the reason that names it: a link, a folder, a folder that cannot be written...), or empty. The
/// commands that write the report after a run judge the names before the run starts.
std::string ResultNamesFault();

/// Why a forward run could not write its result files (ResultNamesFault of a run of mode 1 for the
/// project ID of HMSETUP in GetProjectDir()), or empty. The forward-run commands judge the names
/// before they ask to drop the inversion.
std::string ForwardRunNamesFault();

/// Why the files that describe the project's inversion could not be removed when it is dropped
/// (RemoveDroppedInversionFiles): the reason of the first of the report DefaultResultsPath() and
/// the engine's result files of the project that is a regular file in a folder that cannot be
/// written, or empty.
std::string DroppedInversionFilesFault();

/// The outcome note for history index h: the note of InversionRmsOutcome when h is the last
/// row (> 0) of the last inversion (LastInvIteration), else empty.
std::string InversionOutcomeNote(int h);

/// Appends the text of `section` for history index h of `record` to `text` (nothing for a
/// section outside 0..3 or without the forward-model records).
void GetResultTextBox(int section, int h, std::string& text, const InvAnalRecord& record);

/// The history index the report is on: ITERNO's value when ITERNO is visible, else 0.
int ReportedHistoryIndex();

/// Refills RESULTS with the chosen section of the reported row, then its outcome note and the
/// line "Result files of the last run: <folder>/<base>.<ext>, .<ext> ..." (each when there is one).
void PutTextResultsInBox();

/// Writes the whole report of the reported row to `path`, its outcome note last; `ownName` for
/// the default name, the program's own (zv::files::ReplaceOwnFile: never written through a
/// link). Returns 0, or -1 after "Error in opening file %s\n" (a name that may not be written) or
/// "Error in writing file %s\n" (a full disk, say) with the reason (an existing file then stays
/// as it was).
int WriteResultsFile(const std::string& path, bool ownName);

/// Whether history index h names a row with a profile to report: its record holds profiles and
/// the row has a layer whose S-wave velocity is above 0.
bool HasReportedRow(int h);

/// The files that describe an inversion the project no longer holds are removed: the report
/// DefaultResultsPath() and, unless `runFilesKept` (a forward run that dropped the inversion has
/// just put its own result files in place and removed the rest), the engine's result files of
/// the project (RemoveResultFiles: the project ID of HMSETUP in GetProjectDir()). Only regular
/// files go (zv::files::RemoveFile); inside a write stage the removals wait for its Commit.
void RemoveDroppedInversionFiles(bool runFilesKept);

/// Taken by a command that may drop the project's inversion or replace it by another (a new
/// forward model laid out from the curves, a forward run into row 0, an adopted starting-model
/// candidate, an inversion run): when the command ends and the inversion it found
/// (HeldInversionRows, as the question before the command names it) is gone or its rows are no
/// longer those it found, RemoveDroppedInversionFiles(runFilesKept). A command refused or failed
/// half-way, whose inversion is back, removes nothing; a command that writes the report of the new
/// inversion writes it after. A watch taken while another one lives leaves the decision to that
/// one.
class DroppedInversionWatch {
 public:
  explicit DroppedInversionWatch(bool runFilesKept = false);
  ~DroppedInversionWatch();
  DroppedInversionWatch(const DroppedInversionWatch&) = delete;
  DroppedInversionWatch& operator=(const DroppedInversionWatch&) = delete;

 private:
  bool owner_ = false;
  std::vector<double> held_;  ///< the rows of the inversion found, empty without one
  bool runFilesKept_ = false;
};

int ResultModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// RESULT_BOX of EXDTHD: ANALRESULT shown and active, the first section chosen and filled.
int ResultBoxCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// SAVE_RESULT: writes the report file; written under the default path, the box gains the line
/// "Report file: <path>". Without a row to report (HasReportedRow) it shows kNoResultsText first
/// and writes nothing. Returns 0; -1 when there is nothing to report, cancelled, refused or not
/// written.
int SaveInvResultCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// Menu form of the report file: does nothing (SAVE_RESULT writes it). No menu item is bound to
/// it.
void SaveInvResultsCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// CLOSE of ANALRESULT: hides the panel.
int EXDTHDCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

int RegisterResultsPanelCallbacks();

}  // namespace zv::model
