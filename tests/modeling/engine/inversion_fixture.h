#pragma once
// Test fixture for the inversion kernels: an inversion run set up on a small layered model
// with a global curve (2-D analysis), the update matrices laid out for all observed points.

#include <vector>

#include "modeling/engine/inversion_run.h"
#include "modeling/engine/model_bounds.h"
#include "modeling/engine/result_writers.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {

/// Puts the inversion's process-wide state back as at start-up.
inline void ResetInversionState() {
  RunLabel.clear();
  LastInvIteration = 0;
  iCurIterNo = 0;
  TrapCount = 0;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.05;
}

class InversionRun : public EngineRun {
 protected:
  /// Sets an inversion run up on `rows` with MODELPARM `modelParm` and a global curve of the
  /// given velocities and wavelengths; each point's standard deviation is 5 % of its velocity.
  void SetUpInversion(const std::vector<LayerRow>& rows, int modelParm, const std::vector<double>& velocity,
                      const std::vector<double>& wavelength) {
    SetLayers(rows);
    SetGlobalCurve(velocity, wavelength);
    FModelParam->analysis = 2;
    INV->MODELPARM = modelParm;
    INV->UF_H = 0.1;
    INV->UF_VS = 0.05;
    DataCovOption = 1;
    DataUncertaintyFactor = 0.05;
    ASSERT_EQ(Setup(2, 0), 0);
    Eng.NDATA = Eng.NOBS;
    ShapeUpdateMatrices();
    Eng.LB_H = 0.01;
    Eng.UB_H = 50.0;
    Eng.LB_VS = 10.0;
    Eng.UB_VS = 100000.0;
  }
  void TearDown() override {
    FS_CloseFiles(2);
    EngineRun::TearDown();
    ResetInversionState();
  }
};

}  // namespace zv::model
