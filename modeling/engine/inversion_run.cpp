/*
 * Runs an inversion: FS_RunIAnal sets up the run, then Iterate evaluates the starting model as
 * iteration 0 and loops over update-and-evaluate steps. Each evaluated model becomes row k of INV
 * through FS_RefreshDspCurve and FS_RefreshModelPar, and blocks appended to the result files. The
 * loop ends after runCount iterations or once the velocity RMS error is within RMSTol. After a
 * successful set-up, EndOfInversion releases the allocations and closes the files on every exit,
 * including a caught NumericalFailure. LastInvIteration advances only after all of an iteration's
 * rows and blocks are written.
 */
#include "modeling/engine/inversion_run.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "project/text_format.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/inversion_writers.h"
#include "modeling/engine/ml_update.h"
#include "modeling/engine/model_bounds.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/run_setup.h"
#include "modeling/engine/sensitivity.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "numerics/numeric_error.h"

namespace zv::model {

int LastInvIteration = 0;

namespace {

using zv::project::Printf;

// The end of every inversion that was set up: release entry points, files renamed.
struct EndOfInversion {
  // Runs when `end` leaves scope, after Iterate has returned or the catch handler has run. The
  // allocations are released before the files are closed.
  ~EndOfInversion() {
    DeAllocatePropLayer();
    DeAllocateModelInfo();
    DeAllocateObsData();
    DeAllocateRecSetup();
    FS_CloseFiles(2);
  }
};

// Evaluates the current layers; false (after its message) when halted or no point got a velocity.
bool Evaluate(double* rmsVel, double* rmsAmp) {
  double* compvel = Eng.compvel.base();
  double* compamp = Eng.compamp.base();
  if (FS_rWave3D(compvel, compamp) < 0) return false;
  FS_RMSerror(compvel, compamp, rmsVel, rmsAmp);
  // FS_RMSerror reports -1.0 when no point got a velocity; the run then ends before any row of
  // this evaluation is written.
  if (*rmsVel == -1.0) {
    ShowEngineMessage(kNoVelocitiesTitle, kNoVelocitiesText);
    return false;
  }
  EngineSink().RmsError(*rmsVel);
  return true;
}

void SetRunLabel() {
  // Only analyses 2 to 4 set a label; any other value leaves RunLabel as it was.
  switch (TheoDispInfo->analysis) {
    case 4:
      RunLabel = "Enhanced3-D Inversion";
      break;
    case 3:
      RunLabel = "3-D Inversion";
      break;
    case 2:
      RunLabel = "2-D Inversion";
      break;
    default:
      break;
  }
}

int Iterate() {
  double* compvel = Eng.compvel.base();
  double* compamp = Eng.compamp.base();
  const int niter = INV->runCount;
  // INV grows before the first row is written, so rows 0..runCount and NL layer columns exist; a
  // negative runCount is treated as 0.
  GrowHistoryRecord(*INV, std::max(niter, 0), 0, 0, Eng.NL);

  // The rows of an earlier run are no longer listed; none of this run is complete yet.
  LastInvIteration = 0;
  EngineSink().Status("Inv. Analysis: ");
  EngineSink().Process("Evaluating the initial layer system. ");
  double rmsVel = 0.0, rmsAmp = 0.0;
  if (!Evaluate(&rmsVel, &rmsAmp)) return -1;
  FS_RefreshDspCurve(0, compvel, rmsVel);
  FS_RefreshModelPar(0);
  FS_SaveDspCurve(0, compvel, compamp, rmsVel, rmsAmp);
  FS_SaveModelPar(0, rmsVel, rmsAmp);
  FS_SaveProfile(0, rmsVel, rmsAmp);
  // A failed append ends the run after the rows are written but before LastInvIteration marks
  // them.
  if (ResultFilesFailed()) return -1;
  iCurIterNo = 0;
  EngineSink().IterationDone(0);
  LastInvIteration = 0;
  // All observed points count as data for the updates; the update matrices are shaped once, before
  // the first FS_Gmatrix.
  Eng.NDATA = Eng.NOBS;
  ShapeUpdateMatrices();

  for (int k = 1; k <= niter; ++k) {
    iCurIterNo = k;
    EngineSink().Status(Printf("Inv. Analysis: Iter. No = %d", k));
    EngineSink().Process("");
    // The analysis type is taken again from TheoDispInfo at each iteration, before the label and
    // the sensitivity matrix.
    RunSettings.AnalType = TheoDispInfo->analysis;
    SetRunLabel();
    // A negative result from the sensitivity matrix or the update ends the run with -1; rows of
    // completed iterations stay.
    if (FS_Gmatrix() < 0) return -1;
    if (FS_MaxLiklihood(compvel, compamp) < 0) return -1;
    EngineSink().Process("Evaluating the updated layer system...");
    if (!Evaluate(&rmsVel, &rmsAmp)) return -1;
    FS_RefreshDspCurve(k, compvel, rmsVel);
    FS_RefreshModelPar(k);
    FS_SaveDspCurve(k, compvel, compamp, rmsVel, rmsAmp);
    FS_SaveModelPar(k, rmsVel, rmsAmp);
    FS_SaveProfile(k, rmsVel, rmsAmp);
    FS_SavePostMPar(k, rmsVel, rmsAmp);
    FS_SaveSMPfile(k, rmsVel, rmsAmp);
    if (ResultFilesFailed()) return -1;
    FS_ReportTime(1);
    EngineSink().Process("Refreshing the plots...");
    EngineSink().IterationDone(k);
    LastInvIteration = k;
    // With RMSTol 5, an RMS error of 4.8 stops the loop after this iteration's rows and blocks,
    // without the end-of-iteration message.
    if (rmsVel <= RunSettings.RMSTol) break;
    EngineSink().Process(
        Printf("End of the iteration No. %d:     The computation time : %s", k, TimeText.c_str()));
  }
  return 0;
}

}  // namespace

int FS_RunIAnal() {
  if (!INV || !TheoDispInfo || !FModelParam) return -1;
  // A refused set-up returns before `end` exists, so nothing is released or closed here.
  if (FS_SetupRun(2, 0, EngineSink().SetupInputs()) != 0) return -1;
  EndOfInversion end;
  try {
    return Iterate();
  } catch (const numerics::NumericalFailure& failure) {
    ShowEngineMessage(kUpdateFailureTitle, failure.what());
    return -1;
  }
}

}  // namespace zv::model
