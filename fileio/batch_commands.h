#pragma once
// The batch commands of the project-file side: `import` fills the text-import dialog as the
// user would (two channels, the dialog's other defaults) and presses OK; `export` sets window A
// of the analysis page to the measurement, channels and display type it names and writes the
// trace as Trace A does, without questions. Both replay the callbacks bound to those controls.
// RegisterImportCallbacks and RegisterExportCallbacks register them with the batch processor.

#include "project/batch_registry.h"

namespace zv::fileio {

/// `import` <file stem> <measurement ID> <receiver 1> <receiver 2>: imports "<stem>.hyx" (relative
/// to the working directory unless absolute; the extension in any case, "pair.Hyx" too) as a
/// two-channel measurement with the source at 0 and the receivers at the given locations. Fails
/// with "no file <stem>.hyx (or .Hyx) in <folder>" when there is no such file, and naming both
/// when two differ only in the case of the extension. Succeeds when the measurement exists
/// afterwards with imported rows that are not all zero.
zv::project::CommandResult BatchImport(const zv::project::BatchCall& call);

/// `export` <output> <measurement ID> <channel A> <channel B> <display index>: the arguments are
/// checked (CheckExportArguments), window A shows the measurement's channels and the display type,
/// and SaveTraceA writes the files. Succeeds when every file was written.
zv::project::CommandResult BatchExport(const zv::project::BatchCall& call);

}  // namespace zv::fileio
