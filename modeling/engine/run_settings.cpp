/*
 * Fixes RunSettings for a run from FModelParam (and from TheoDispInfo in an inversion), opens the
 * run's result files, then loads the receiver geometry into Eng. A refused geometry closes the
 * just-opened files again.
 */
#include "modeling/engine/run_settings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/result_files.h"
#include "modeling/records/fmodel_record.h"

namespace zv::model {

RunSettingsRecord RunSettings;

namespace {

template <class T>
T At(const std::vector<T>& v, int i) {
  // An index outside the vector reads as T{}, which is 0 for the numbers read here.
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

}  // namespace

int FS_ReadReceiverSetup() {
  if (!FModelParam) return 0;
  const FModelRecord& f = *FModelParam;
  if (f.dispCurvType == 2) {
    const int nRec = std::clamp<int>(f.nReceivers, 0, static_cast<int>(Eng.RecLoc.hi()));
    // Slots 1 to 3 are reserved and pairs fill slot 4 onward, so at most R1.hi() - 3 pairs fit;
    // e.g. 2 curves give NPAIR 5.
    const int nPairs = std::clamp<int>(f.nDispCurves, 0, static_cast<int>(Eng.R1.hi()) - 3);
    // Every pair is checked before Eng changes, so a refused set-up leaves the previous geometry
    // in place.
    for (int j = 0; j < nPairs; ++j) {
      const int r1 = At(f.pairRec1, j);
      const int r2 = At(f.pairRec2, j);
      if (r1 < 1 || r1 > nRec || r2 < 1 || r2 > nRec) {
        ShowEngineMessage(kReceiverSetupText);
        return -1;
      }
    }
    Eng.NRECLOC = nRec;
    for (int i = 1; i <= nRec; ++i) Eng.RecLoc[i] = At(f.receiverLoc, i - 1);
    Eng.NPAIR = nPairs + 3;
    for (int s = 4; s <= Eng.NPAIR; ++s) {
      const double a = Eng.RecLoc[At(f.pairRec1, s - 4)];
      const double b = Eng.RecLoc[At(f.pairRec2, s - 4)];
      Eng.R1[s] = std::min(a, b);
      Eng.R2[s] = std::max(a, b);
    }
  } else if (f.dispCurvType == 1) {
    if (f.GlobalRecType == 3) {
      Eng.NPAIR = 3;
    } else if (f.GlobalRecType == 4) {
      Eng.NRECLOC = 2;
      Eng.RecLoc[1] = f.GlobalRec1Loc;
      Eng.RecLoc[2] = f.GlobalRec2Loc;
      Eng.NPAIR = 4;
      Eng.R1[4] = f.GlobalRec1Loc;
      Eng.R2[4] = f.GlobalRec2Loc;
    }
  }
  return 0;
}

int FS_RetrieveSystemPM(int runMode, int startProfileMode) {
  if (!FModelParam) return -1;
  const FModelRecord& f = *FModelParam;
  RunSettingsRecord& s = RunSettings;
  const bool inversion = runMode == 2;
  s.nFileFlag = inversion ? 1 : 0;
  s.Enhanced3D = (!inversion && f.analysis == 4) ? 1 : 0;
  s.ObsDataGiven = inversion ? 1 : (f.DispCurvInfo != 0 ? 1 : 0);
  s.ParamMode = inversion ? 1 : 0;
  s.rFileFlag = inversion ? 1 : 0;
  // On failure FS_OpenFiles leaves no file open, so nothing is discarded here; every later refusal
  // must discard.
  if (FS_OpenFiles(runMode) != 0) return -1;
  s.StartProfileMode = startProfileMode;
  if (inversion) DepthToWaveLRatio = 0.53;
  s.nSubLayers = f.nSubLayers == 0 ? 16 : f.nSubLayers;
  s.fDispBulb = f.fDispBulb == 0.0 ? 4.0 : f.fDispBulb;
  s.RunDispCurvType = (inversion && TheoDispInfo) ? TheoDispInfo->dispCurvType : f.dispCurvType;
  // A 2-D analysis with observed data runs on the global curve, overriding TheoDispInfo in an
  // inversion too.
  if (std::abs(f.analysis) == 2 && s.ObsDataGiven == 1) s.RunDispCurvType = 1;
  s.Tol3D = inversion ? 0.01 : 0.2;
  s.RMSTol = 1e-5;
  s.AmpScale = 1.0;
  // Only an inversion sets the derivative steps; a forward run keeps the earlier values.
  if (inversion) std::fill(std::begin(s.GStepFactor), std::end(s.GStepFactor), 6e-6);
  if (FS_ReadReceiverSetup() != 0) {
    DiscardResultFiles();
    return -1;
  }
  return 0;
}

}  // namespace zv::model
