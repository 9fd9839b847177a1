#include "modeling/engine/forward_run.h"

#include "project/text_format.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/run_setup.h"
#include "modeling/records/array_growth.h"

namespace zv::model {

namespace {

// True when some calculated velocity of the run is not 0 (the run's arrays start at 0).
bool AnyVelocity(const EDArray& compvel) {
  for (long i = 1; i <= compvel.hi(); ++i)
    if (compvel[i] != 0.0) return true;
  return false;
}

// The end of every forward run that was set up: release entry points, files renamed.
struct EndOfRun {
  ~EndOfRun() {
    FS_DeAllocatePropLayer();
    FS_DeAllocateObsData();
    FS_DeAllocateRecSetup();
    FS_CloseFiles(1);
  }
};

}  // namespace

int FS_fModel(int startProfileMode, int historyIndex) {
  if (FS_SetupRun(1, startProfileMode, EngineSink().SetupInputs()) != 0) return -1;
  EndOfRun end;
  double* compvel = Eng.compvel.base();
  double* compamp = Eng.compamp.base();
  const int r = RunSettings.ObsDataGiven == 0 ? FS_rWave3D_F(compvel, compamp) : FS_rWave3D(compvel, compamp);
  if (r < 0) return -1;
  // A curve without a single velocity is no result (the engine found none at any point, as when
  // a point's mesh is refused): the run fails with the engine's message, nothing is stored.
  if (!AnyVelocity(Eng.compvel)) {
    ShowEngineMessage(kNoVelocitiesTitle, kNoVelocitiesText);
    return -1;
  }

  double rmsVel = 0.0, rmsAmp = 0.0;
  FS_RMSerror(compvel, compamp, &rmsVel, &rmsAmp);
  EngineSink().RmsError(rmsVel);
  FS_RefreshDspCurve(historyIndex, compvel, rmsVel);
  FS_RefreshModelPar(historyIndex);
  // Row 0 of INV no longer starts the inversion whose iterations follow it.
  if (historyIndex >= 0) LastInvIteration = 0;
  FS_SaveDspCurve(historyIndex, compvel, compamp, rmsVel, rmsAmp);
  FS_SaveModelPar(historyIndex, rmsVel, rmsAmp);
  FS_SaveProfile(historyIndex, rmsVel, rmsAmp);
  if (ResultFilesFailed()) return -1;
  FS_ReportTime(1);
  EngineSink().Process(zv::project::Printf("End of Forward Modeling Analysis:     The computation time : %s",
                                           TimeText.c_str()));
  return 0;
}

}  // namespace zv::model
