#pragma once
// The results report of the history rows on screen and on file: the ANALRESULT panel shows one
// section of the report of the row chosen in ITERNO of EXDTHD (row 0 of INV while ITERNO is
// hidden) in RESULTS, chosen by SEL_RESULT; SAVE_RESULT (of ANALRESULT and of INVERSION) writes
// all four sections to a "*.results" file, with a file dialog or, when the second event-data word
// is -1, to "<bare project name>_f.results" beside the project file (GetProjectDir). The file is
// written to a temporary beside it and renamed over it when complete. On the last row of the last
// inversion, box and file add the note of an RMS error that rose (InversionRmsOutcome); the box
// also says where the last run's result files and the default-named report went.

#include <string>

#include "modeling/records/inv_record.h"

namespace zv::model {

/// Default report name without a dialog: ExtractFName of the project path, or (without a
/// project path) the result-file base of the project ID, followed by "_f.results".
std::string DefaultResultsFileName();
/// Where the report goes without a dialog: DefaultResultsFileName() in GetProjectDir(), the
/// folder of the project file (the folder the program started in while the project has no path).
std::string DefaultResultsPath();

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

/// Writes the whole report of the reported row to `path`, its outcome note last. Returns 0, or -1
/// after "Error in opening file %s\n" (an existing file then stays as it was).
int WriteResultsFile(const std::string& path);

int ResultModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// RESULT_BOX of EXDTHD: ANALRESULT shown and active, the first section chosen and filled.
int ResultBoxCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// SAVE_RESULT: writes the report file; written under the default path, the box gains the line
/// "Report file: <path>". Returns 0; -1 when cancelled, refused or not written.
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
