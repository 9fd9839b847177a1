#pragma once
// The engine's result files (.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r), named after the project ID,
// in the run's result folder: the folder of the current project file, so that projects of one
// project ID in different folders keep their own files (the working folder while the folder is
// empty). The names are the program's own: each is written only as a regular file of its own,
// never through a link (zv::files::OwnTarget), and a run judges all of them before it starts. A
// run creates each of its files as a scratch file in that folder (FS_OpenFiles,
// zv::files::ScratchFile: never a file of the folder opened by its name); the writers append to
// them (AppendResultFile); FS_CloseFiles, at the end of every run, replaces each target with its
// scratch file's contents (zv::files::ReplaceOwnFile, held back in a write stage as every file
// is) and removes the result files of the base that the run does not write, so that the files
// beside a project are those of one run, never a mixture. The first file a run cannot make or
// write ends it with one message, and nothing of it is put in place. A previous run's files stay
// whole until the new run ends. While a
// ResultFileHold lives, the runs' files are kept in memory instead, to be put in place later
// (PutResultFiles) or never. Extensions are given without the dot ("fdp").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::model {

/// Base of every result-file name of the run (a bare file name, see ResultBaseName).
extern std::string BaseFileName;
/// Folder of the run's result files (set with BaseFileName); empty: the working folder.
extern std::string ResultFolder;
/// True when the last run set up ended because one of its result files could not be made or
/// written, or could not be put in place (cleared as a run is set up).
extern bool LastRunFilesFailed;

/// The project ID made a bare file name: '/', '\', ':' and control characters become '_',
/// and so do leading dots; an empty result becomes "zelvora". Every result writer names its
/// file through this.
std::string ResultBaseName(std::string_view projectId);

/// Why a run could not write its result files named `base` in `folder` ("Error in opening file "
/// and the reason of the first name, of the extensions a run of `runMode` writes (an inversion,
/// mode 2, writes every one), that is not the program's own to write: a link, a folder, a folder
/// that cannot be written...), or empty. Shows nothing.
std::string ResultNamesFault(const std::string& folder, const std::string& base, int runMode = 2);

/// Why the result files named `base` in `folder`, of every extension a run writes, could not be
/// removed (the reason of the first regular file whose folder cannot be written,
/// zv::files::RemovableName), or empty. Shows nothing.
std::string ResultRemovalFault(const std::string& folder, const std::string& base);

/// The target of a result file of the run: BaseFileName + "." + ext in ResultFolder.
std::string ResultFileName(std::string_view ext);

/// Extensions and folder of the files the last run wrote, for saying where they are.
struct WrittenResultFiles {
  std::string folder;             ///< where they lie (empty: none written yet)
  std::string base;               ///< BaseFileName of that run
  std::vector<std::string> exts;  ///< in creation order
};
/// The files the last run that ended (FS_CloseFiles) left in place.
const WrittenResultFiles& LastResultFiles();
/// "<base>.fdp, .fmp, ..." of `files`: the first name whole, the others by extension.
std::string ResultFileList(const WrittenResultFiles& files);
/// "<folder>/<base>.fdp, .fmp, ..." of LastResultFiles(); empty when no run wrote any.
std::string LastResultFilesText();

/// Appends `block` to the run's file of `ext`. False when the run did not create that file or it
/// cannot be written: the first such failure of a run shows "Error in writing file <name>:
/// <reason>", later ones nothing, and the run's files are then not put in place.
bool AppendResultFile(std::string_view ext, std::string_view block);
/// Whether an append of the run whose files are open failed (the run should end).
bool ResultFilesFailed();
/// What the run has written to its file of `ext` so far; false when it has no such file.
bool ResultFileSoFar(std::string_view ext, std::string& text);

/// Extensions of the files a run creates, in creation order: run mode 2 ".fsp" first, then
/// .fdp, .fmp, .pfl, .pcm, then .n and .r when their flags are set.
std::vector<std::string> ResultFileExtensions(int runMode, int nFlag, int rFlag);

/// Judges every target name of the run (zv::files::OwnTarget), then creates the run's scratch
/// files (any left open by an earlier run are discarded first). Returns 0; -1 after one message
/// "Error in opening file <name>: <reason>" for the first name refused or file that cannot be
/// created, with no file of the run open: the run must not start.
int FS_OpenFiles(int runMode);

/// The result files of one run: their folder (ResultFolder of the run), base name, the contents
/// of each file the run created, in creation order, and the extensions of the result files the
/// run does not write.
struct ResultFileSet {
  std::string folder;
  std::string base;
  std::vector<std::pair<std::string, std::string>> files;  ///< extension, contents
  std::vector<std::string> others;
};

/// Puts the run's files in place (PutResultFiles), or keeps them while a ResultFileHold lives.
/// Afterwards the run has no files open.
void FS_CloseFiles(int runMode);

/// Replaces each file of `set` with its contents and removes the result files of its base that it
/// names as others (zv::files::RemoveFile). Every name is judged first: the first that is not the
/// program's own to write shows "Error in opening file <name>: <reason>" and nothing is put in
/// place; a file that cannot be written shows "Error in writing file <reason>" and the files after
/// it are not put in place. LastResultFiles then names the files put in place.
void PutResultFiles(const ResultFileSet& set);

/// Removes the result files named `base` in `folder` ("" the working folder), of every
/// extension a run writes (zv::files::RemoveFile: regular files only; inside a write stage at its
/// Commit). A name that cannot be removed shows its reason.
void RemoveResultFiles(const std::string& folder, const std::string& base);

/// While one lives, the runs that end keep their files in memory (TakeHeldResultFiles) and put
/// nothing in place. Holds do not nest: the first one decides.
class ResultFileHold {
 public:
  ResultFileHold();
  ~ResultFileHold();
  ResultFileHold(const ResultFileHold&) = delete;
  ResultFileHold& operator=(const ResultFileHold&) = delete;

 private:
  bool owner_ = false;
};
/// The files of the runs that ended during the hold, in their order; they are then forgotten.
std::vector<ResultFileSet> TakeHeldResultFiles();

/// Closes the scratch files of the run without touching the targets (a refused run).
void DiscardResultFiles();

}  // namespace zv::model
