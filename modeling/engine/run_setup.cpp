/*
 * Set-up order: result names and folder, then settings and files (FS_RetrieveSystemPM), analysis
 * sign, first guess, cleared failure flags, used slots, run clock and observed data. After the
 * files open, every failure discards them.
 */
#include "modeling/engine/run_setup.h"

#include <cstdlib>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/observed_data.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/sampling.h"
#include "modeling/records/fmodel_record.h"
#include "numerics/numeric_error.h"

namespace zv::model {

int FS_SetupRun(int runMode, int startProfileMode, const RunSetupInputs& inputs) {
  // Cleared before any return, so a refused run never reports the previous run's halt or file
  // failure.
  LastRunHalted = 0;
  LastRunFilesFailed = false;
  if (!FModelParam || !Eng.NuGiven.base()) return -1;
  RunInputs = inputs;
  BaseFileName = ResultBaseName(inputs.projectId);
  ResultFolder = inputs.resultFolder;
  if (FS_RetrieveSystemPM(runMode, startProfileMode) != 0) return -1;
  RunSettingsRecord& s = RunSettings;
  s.AnalType = s.ParamMode == 0 ? -FModelParam->analysis : FModelParam->analysis;
  try {
    if (FS_GetStartMP() != 0) {
      DiscardResultFiles();
      return -1;
    }
  } catch (const numerics::NumericalFailure& failure) {
    ShowEngineMessage(failure.what());
    DiscardResultFiles();
    return -1;
  }
  const int failed = s.RunDispCurvType == 1 ? Eng.NSAMP : Eng.NCOMP;
  // Cleared per sample for the global curve and per composite point for array curves, within the
  // array's bounds.
  for (int i = 1; i <= failed && i <= Eng.CalcFailed.hi(); ++i) Eng.CalcFailed[i] = 0;
  if (s.RunDispCurvType == 1) FS_SearchReceivers(Eng.UsedSlot.base());
  FS_ReportTime(0);
  FS_SetUpObsData(s.RunDispCurvType);
  return 0;
}

}  // namespace zv::model
