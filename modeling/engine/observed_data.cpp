/*
 * Copies the observed points of a run into the engine state, from the sampling points or from the
 * composite points, sets the diagonal of Cd from their standard deviations, and then calls
 * ShapeUpdateMatrices.
 */
#include "modeling/engine/observed_data.h"

#include <algorithm>
#include <cstdlib>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/run_settings.h"

namespace zv::model {

void FS_SetUpObsData(int curveType) {
  const RunSettingsRecord& s = RunSettings;
  // The composite branch is taken only for curve type 2 outside a 2-D run; for example, curve type
  // 2 with AnalType -2 still takes the sampling points.
  const bool global = curveType != 2 || std::abs(s.AnalType) == 2;
  const int n = global ? Eng.NSAMP : Eng.NCOMP;
  // A negative count gives no points, and a count beyond room.data is cut to it.
  Eng.NOBS = Eng.ND = Eng.NDATA = std::clamp<int>(n, 0, static_cast<int>(Eng.room.data));
  if (global) {
    for (int i = 1; i <= Eng.NOBS; ++i) {
      Eng.obsvel[i] = Eng.SampVel[i];
      Eng.ObsFreq[i] = Eng.SampFreq[i];
      Eng.ObsWaveL[i] = Eng.CalcWaveL[i] = Eng.SampWaveL[i];
      if (s.AnalType <= 0) continue;
      if (Eng.SampStd[i] == 0.0 || DataCovOption == 1)
        Eng.SampStd[i] = Eng.SampVel[i] * DataUncertaintyFactor;
      // Applied after the default above, so option -1 sets every SampStd to 1.0, including one
      // just derived.
      if (DataCovOption == -1) Eng.SampStd[i] = 1.0;
      Eng.Cd[i] = Eng.SampStd[i] * Eng.SampStd[i];
    }
  } else {
    for (int k = 1; k <= Eng.NOBS; ++k) {
      Eng.obsvel[k] = Eng.CompVel[k];
      Eng.ObsFreq[k] = Eng.CompX[k];
      Eng.ObsWaveL[k] = Eng.CalcWaveL[k] = Eng.CompVel[k] / Eng.CompX[k];
      if (Eng.CompStd[k] == 0.0 || DataCovOption == 1) {
        Eng.CompStd[k] = Eng.CompVel[k] * DataUncertaintyFactor;
      } else if (DataCovOption == -1) {
        Eng.CompStd[k] = 1.0;
      }
      Eng.Cd[k] = Eng.CompStd[k] * Eng.CompStd[k];
    }
  }
  // Called last, once NOBS and Cd hold the new points.
  ShapeUpdateMatrices();
}

}  // namespace zv::model
