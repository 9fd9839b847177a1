#pragma once
// The engine's result files (.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r) in the working directory,
// named after the project ID. A run creates each of its files as an empty temporary beside
// its target (FS_OpenFiles); the writers append to the temporaries; FS_CloseFiles, at the end
// of every run, renames each over its target. A previous run's files stay whole until the new
// run ends. Extensions are given without the dot ("fdp").

#include <string>
#include <string_view>
#include <vector>

namespace zv::model {

/// Base of every result-file name of the run (a bare file name, see ResultBaseName).
extern std::string BaseFileName;

/// The project ID made a bare file name: '/', '\', ':' and control characters become '_',
/// and so do leading dots; an empty result becomes "zelvora". Every result writer names its
/// file through this.
std::string ResultBaseName(std::string_view projectId);

/// The target name of a result file of the run: BaseFileName + "." + ext.
std::string ResultFileName(std::string_view ext);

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

/// Renames each temporary of the run over its target; one that cannot be renamed is removed
/// after showing the same message. Afterwards the run has no files open.
void FS_CloseFiles(int runMode);

/// Removes the temporaries of the run without touching the targets (a refused run).
void DiscardResultFiles();

}  // namespace zv::model
