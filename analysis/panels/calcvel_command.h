#pragma once
// The batch command "calcVel" (no arguments): averages the dispersion points of the included
// receiver pairs into the global and array representative curves by replaying the buttons of
// the representative-curve panel (REPDISPCURV, CDISP_CALCUPD, CDISPCANCEL), shows the
// dispersion-curve page with the composite and array curves, and saves the project.

#include "project/batch_registry.h"

namespace zv::analysis {

/// Runs one "calcVel" command. Succeeds when the global curve has at least one point ("57
/// global points, 3 array curves"); fails when it has none or the save failed. A project file
/// the save could not write (zv::project::ProjectSaveFault), settings the panel refuses and no
/// included pair with points fail the line before the averaging and its question, changing
/// nothing. The averaging
/// lays the starting model out anew from the curves; when that replaced an adopted starting
/// model or dropped an inversion, the outcome says so ("; the starting model was laid out anew
/// from the curves, the inversion's 6 rows (INV 0–5) were dropped").
zv::project::CommandResult RunCalcVelCommand(const zv::project::BatchCall& call);

/// Registers the command with the batch processor. Returns 0, or -1.
int RegisterCalcVelCommand();

}  // namespace zv::analysis
