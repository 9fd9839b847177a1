#pragma once
// The engine's result files (.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r), named after the project ID,
// in the run's result folder: the folder of the current project file, so that projects of one
// project ID in different folders keep their own files (the working folder while the folder is
// empty). A run creates each of its files as an empty temporary beside its target
// (FS_OpenFiles); the writers append to the temporaries; FS_CloseFiles, at the end of every run,
// replaces each target with its temporary's contents (zv::files::ReplaceFile, so a target named
// through a link, refused or held back in a write stage is treated as every file is) and removes
// the temporary. A previous run's files stay whole until the new run ends.
// Extensions are given without the dot ("fdp").

#include <string>
#include <string_view>
#include <vector>

namespace zv::model {

/// Base of every result-file name of the run (a bare file name, see ResultBaseName).
extern std::string BaseFileName;
/// Folder of the run's result files (set with BaseFileName); empty: the working folder.
extern std::string ResultFolder;

/// The project ID made a bare file name: '/', '\', ':' and control characters become '_',
/// and so do leading dots; an empty result becomes "zelvora". Every result writer names its
/// file through this.
std::string ResultBaseName(std::string_view projectId);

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

/// The file a writer appends to: the run's temporary of that extension; "" when the run did
/// not create it (the writer reports "Error in opening file %s\n" with ResultFileName).
std::string ResultFileWritePath(std::string_view ext);

/// Extensions of the files a run creates, in creation order: run mode 2 ".fsp" first, then
/// .fdp, .fmp, .pfl, .pcm, then .n and .r when their flags are set.
std::vector<std::string> ResultFileExtensions(int runMode, int nFlag, int rFlag);

/// Creates the run's temporaries (any left open by an earlier run are discarded first). A
/// temporary that cannot be created shows "Error in opening file %s\n" with the target name
/// and the later files are not created; the run goes on.
void FS_OpenFiles(int runMode);

/// Replaces each target of the run with its temporary's contents; one that cannot be replaced
/// shows the same message with the reason. Afterwards the run has no files open.
void FS_CloseFiles(int runMode);

/// Removes the temporaries of the run without touching the targets (a refused run).
void DiscardResultFiles();

}  // namespace zv::model
