#pragma once
// The project-file commands: File > New, Open, Save and Save As, and the save, save-as and
// recall buttons of the measurement page. A project is read into fresh records and put in use
// only when the whole file was read; a save goes through a temporary file and keeps one backup
// generation ("<path>.bkup"). Failures are shown in popups titled with the program title and
// leave the project, its path and the window title as they were. Control callbacks act on the
// commit event and return 0; menu callbacks take (menu bar, item, callback data, panel).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fileio/byte_buffer.h"
#include "fileio/modeling_section.h"
#include "fileio/project_file.h"
#include "fileio/setup_section.h"
#include "platform/files/replace_file.h"

namespace zv::fileio {

/// File name pattern of the project file dialogs.
inline constexpr char kProjectFilePattern[] = "*.da";

/// Messages of the commands.
inline constexpr char kFileDoesNotExistText[] = "File does not exist.";
inline constexpr char kErrorInReadingText[] = "Error in reading the file.";
inline constexpr char kOverwriteFileText[] = "The file exists. Do you want to overwrite it?";
inline constexpr char kRemoveAllText[] = "All the measurements will be removed. Do you want to proceed ?";
inline constexpr char kDuplicateIdText[] = "The same measurement ID is in the list. Overwrite it ?";
inline constexpr char kNewMeasIdText[] = "Enter a new measurement ID.";
inline constexpr char kSaveFailedText[] = "The project could not be saved.";
/// Follows the project file's quoted path when another program changed it since this program
/// opened or last saved it.
inline constexpr char kChangedOnDiskText[] = " was changed by another program since it was opened.";

/// The questions about an ID entry whose IDs are registered already: "The same measurement ID is
/// in the list. Overwrite it ?" (Yes: overwrite), else "Enter a new measurement ID." (the typed
/// ID: rename; Cancel: cancel the read).
DuplicateIdChoice AskAboutDuplicate(const std::string& projID, const std::string& measID);

/// Opens a project file: `path`, or the file chosen in the "File Open" dialog (starting in
/// ProjectDir) when there is none. The file is read whole into fresh records, which then replace
/// the database, the modeling records (defaults for those an older file lacks) and the items of
/// the model-source lists; the set-up panels show the file's first measurement, the path (made
/// absolute) becomes CurrentProjectPath and the main window is titled "<title> - <path>".
/// Returns 0 when the project was opened; -1 when the dialog was cancelled, the file does not
/// exist ("File does not exist.", with the path on the next line), cannot be read or is damaged ("Error in
/// reading the file." with the reason), or a question during the read was cancelled: the project in use is
/// then untouched.
int OpenFileProc(std::optional<std::string> path = std::nullopt);

/// Saves the project to CurrentProjectPath, or to a path chosen in the "File Save" dialog when
/// there is none (an existing file is confirmed first). A project file that another program
/// changed since this one opened or last saved it (its size or modification time differ) is
/// replaced only after "<path> was changed by another program since it was opened. Replace it?";
/// without a window the save fails with that reason. Returns 0 when written; -1 when cancelled,
/// refused or failed (a message names the path); CurrentProjectPath and the window title change
/// only with a successful write.
int SaveRawData();

/// Why SaveRawData could not write the project file under its path, as far as can be told
/// before writing (kSaveFailedText, a line end and the reason of zv::files::ReplaceTarget: a
/// read-only file, a folder that cannot be written, a name that is no file...); empty when it
/// may, or when the project has no path yet (the save then asks for one). With `hold`, the
/// save's own checks are made too, as a command that saves at its end makes them before its
/// question: the file is held against the saves of other runs of this program (*hold keeps it
/// held until the command lets it go: its save takes it again) and, without a window, a file
/// another program changed since it was opened is refused with the reason the save would give.
std::string ProjectSaveFault(std::shared_ptr<void>* hold = nullptr);

/// The program's own write of `path` (another command writing the project's file, as an
/// auto-save onto it does): when `path` names the project file whose changes by other programs
/// SaveRawData looks for, however it is spelled, the file as now written becomes the one it
/// compares with. Any other path changes nothing.
void NoteOwnProjectFileWrite(const std::string& path);

/// The project file as this run last read or saved it: its path and the length and ByteHash of
/// the bytes read or written (the digest the unsaved-changes fingerprint takes).
struct FiledProject {
  std::string path;
  std::size_t size = 0;
  std::uint64_t hash = 0;
};

/// The project's file when the project in use holds, record for record, what that file held when
/// this run last read it (by an open that asked nothing while reading) or saved it, the project
/// unchanged since. Where unsaved changes are watched the project is compared with its
/// fingerprint; where they are not (a run without a window, whose commands run one after the
/// other), a command that may change the project first forgets it (ForgetProjectAsFiled), and
/// only its save makes it so again. Empty otherwise.
std::optional<FiledProject> ProjectAsFiled();
void ForgetProjectAsFiled();

/// Reads `file` back and puts its records in use in place of the project's: the database and its
/// load keys, the modeling records and the last inversion row (the pages and the settings the
/// file does not hold are the caller's). The project's records, the buffer kept for the next save,
/// what the engine keeps for its next run (zv::model::ReleaseEngineMemory) and the candidates'
/// files of the last starting-model search are let go first, and the memory so freed at the end
/// of the heap is given back to the system, so that this needs no more memory than the open of
/// the file did.
/// Returns 0; or -1 with a message when the file holds other bytes than those read or saved
/// (another program changed it, whatever its size and time say), cannot be read or decoded, or
/// even so there is not memory enough: the project in use is then empty, as a new one is.
int ReloadFiledProject(const FiledProject& file, std::string& message);

/// As SaveRawData, always asking for the path ("File Save As"); a chosen name that cannot be
/// replaced (a folder, a read-only file) is refused before the question about an existing file.
int SaveAsRawData();

/// The project in use as the file holds it: database, modeling records (defaults stand in for
/// missing ones) and the item values of ITERNO, COPYPRF and INV_SMP. Measurements whose raw data
/// go beyond their line count are first raised to their full line count (MendRawDataLineCounts).
/// With `hash`, sets it to the ByteHash of the bytes (EncodeProject).
ByteBuffer EncodeCurrentProject(std::uint64_t* hash = nullptr);

/// The project in use encoded as a save would write it, without the mending of the raw data
/// that a save does first (so that nothing changes).
ByteBuffer EncodeProjectInUse(std::uint64_t* hash = nullptr);

/// The length and ByteHash of what EncodeProjectInUse would give (nothing is encoded into a buffer).
ProjectImageDigest DigestProjectInUse();

/// Whether EncodeProjectInUse would give exactly `bytes` (nothing is encoded into a buffer).
bool ProjectInUseEncodesAs(std::span<const unsigned char> bytes);

/// The item values of the three model-source lists as the panels hold them.
ModelSourceValues CurrentModelSourceValues();

/// Shows the parts `views` (kMeasurementsView, kDispersionView, kModelingView of
/// project/shell_hooks.h, or-ed together) of the project in use on the pages, as the project now
/// is: the measurement-ID lists of both display pages and of HMSETUP hold the measurements of the
/// project of the PROJID box (each list keeping its chosen one while the project holds it) and the
/// display windows draw what their lists name (nothing when they name none); the dispersion-curve
/// page shows the project's points, curves and lists; the modeling page its last inversion row,
/// else its forward model (zv::model::ShowLatestHistoryRow). Only in the window: a run without
/// one keeps what the pages held.
void ShowProjectState(int views);

/// File > New, File > Open and the recall button first offer to save unsaved changes
/// (OfferToSaveChanges, unsaved_changes.h); Cancel there abandons them.
/// File > New: after "All the measurements will be removed. Do you want to proceed ?" (asked
/// only when there are measurement set-ups) empties the database, the channel and ID lists of
/// the analysis page, the channel lists of MEASSETUP and the graphs, gives the forward model,
/// theoretical curves and inversion history their start-up records, shows the new project on
/// every page (ShowProjectState), shows the measurement page, forgets the project path and
/// titles the window with the program title alone.
void NewMeasurementCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// File > Open: OpenFileProc with the dialog.
void Load_RawDataCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// File > Save: SaveRawData.
void Save_RawDataCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// File > Save As: SaveAsRawData.
void SaveAs_RawDataCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// The save button of MEASPANEL (also called directly by automated save chains): SaveRawData.
int SaveRawDataCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// The save-as button: SaveAsRawData.
int SaveAsRawDataCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// The recall button: OpenFileProc with the dialog.
int RecallCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Registers the callbacks above with the callback registry. Returns 0 or the first failure.
int RegisterFileioCallbacks();

}  // namespace zv::fileio
