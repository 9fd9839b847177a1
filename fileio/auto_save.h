#pragma once
// Auto-save: the whole project written under a running name with two clicks, without the
// backup copy of Save. The measurement page's AUTOFILE text holds the running name ("Trace_1" at
// start-up); F10 opens the dialog ASAVEDLG with the next name whose file is not in the folder
// yet, and its Save button writes "<folder>/<name>.da" with the name the dialog shows (which
// becomes the running name) through the safe replace of platform/files. A file this run of the
// program did not write itself is replaced only after a question. The project's own path
// (CurrentProjectPath) never changes, so a later Save writes the project's own file. Control
// callbacks act on the commit event and return 0.

#include <string>

namespace zv::fileio {

/// The name that follows `current`: the text is split at '_' (leading '_' skipped), the first
/// part is the base and the second part, read as an integer (0 when it is missing or no number),
/// is counted on by one: "Trace_1" gives "Trace_2", "Site_3_b" "Site_4", "my_site_3" "my_1",
/// "Trace" "Trace_1". A text without a base (empty, or only '_') gives "Trace_1".
std::string NextAutoSaveName(const std::string& current);

/// The file the auto-save writes: `folder` joined with `name` + ".da" by the platform's separator
/// (none added when the folder ends in '/' or '\'); an empty folder means ProjectDir.
std::string AutoSavePathFor(const std::string& folder, const std::string& name);

/// Fills ASAVEDLG (PATHNAME the project folder, FILENAME and AUTOFILE the next running name whose
/// file is not in that folder) and shows it. Returns 0.
int AutoSaveDlg();

/// Writes the project (EncodeCurrentProject) to the file of PATHNAME and FILENAME, FILENAME
/// becoming the AUTOFILE text, and titles the main window with that path. A name that cannot be
/// replaced (a folder, a read-only file) is refused at once with the message below; a file there
/// that this run did not write first asks "<path> exists. Replace it?"; one it wrote is replaced
/// without a word. Written onto the open project's file, the file is noted as the program's own
/// write (NoteOwnProjectFileWrite), so that a later Save asks nothing about it. Returns 0; -1 when the answer
/// was No (nothing written) or the file could not be written: "The project could not be saved." with the
/// reason and the path is shown, and the title, CurrentProjectPath, the project and any earlier file at that
/// path stay as they were.
int AutoSaveMeasurements();

/// F10 of MEASPANEL: AutoSaveDlg.
int AutoSaveDlgCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// AUTOSAVE of ASAVEDLG: AutoSaveMeasurements.
int AutoSaveCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// CHANGEPATH: picks a folder and name in the "AutoSave ..." file dialog; the folder goes into
/// PATHNAME, the bare name into FILENAME and AUTOFILE. A cancelled dialog changes nothing.
int ChangePathCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// CLOSE: hides ASAVEDLG.
int AutoSaveCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterAutoSaveCallbacks();

}  // namespace zv::fileio
