#pragma once
// The save buttons of the representative-curve panel: the global curve to a .gcd file, the
// array curves to a .icd file, both to a .red file (texts of analysis/rep/curve_files.h). The
// file dialogs start in ProjectDir; a .gcd or .icd that exists is overwritten only after the
// question, a .red silently. A file is replaced safely (temporary file renamed over it), so a
// failed write leaves an earlier file as it was. With no curve to write, a button says so before
// any dialog and writes no file. Callbacks act on commit and return 0, or -1 when there is
// nothing to save, the overwrite is declined or the file cannot be written (after a message).

namespace zv::fileio {

/// Shown instead of the dialog when there is no curve to save: no global curve with points, no
/// array curve of an included pair with points, or neither (the .red).
inline constexpr char kNoGlobalCurveText[] = "No global rep. dispersion curve is available for saving.";
inline constexpr char kNoArrayCurvesText[] = "No array rep. dispersion curves are available for saving.";
inline constexpr char kNoRepCurvesText[] = "No rep. dispersion curves are available for saving.";

int SaveGCDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SaveICDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SaveREDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Registers the three callbacks. Returns 0 or the first failure.
int RegisterRepCurveFileCallbacks();

}  // namespace zv::fileio
