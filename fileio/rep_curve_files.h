#pragma once
// The save buttons of the representative-curve panel: the global curve to a .gcd file, the
// array curves to a .icd file, both to a .red file (texts of analysis/rep/curve_files.h). The
// file dialogs start in ProjectDir; a .gcd or .icd that exists is overwritten only after the
// question, a .red silently. A file is replaced safely (temporary file renamed over it), so a
// failed write leaves an earlier file as it was. Callbacks act on commit and return 0, or -1
// when the overwrite is declined or the file cannot be written (after a message).

namespace zv::fileio {

int SaveGCDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SaveICDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SaveREDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Registers the three callbacks. Returns 0 or the first failure.
int RegisterRepCurveFileCallbacks();

}  // namespace zv::fileio
