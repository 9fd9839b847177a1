#pragma once
// Test fixture for the inversion kernels: an inversion run set up on a small layered model
// with a global curve (2-D analysis), the update matrices laid out for all observed points.

#include <cstddef>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/model_bounds.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/engine/run_setup.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/engine_run_fixture.h"
#include "tests/util/models.h"

namespace zv::model {

/// A small 3-D array case for inversions: three layers (2 m at 150 m/s and 4 m at 250 m/s over
/// a half-space at 400 m/s; Poisson's ratio 0.33, density 1.8, damping 0.02), receivers at 2, 4
/// and 8 m, the pairs 2-4 m and 4-8 m, six frequencies from 15 to 80 Hz (log spaced, so no
/// wavelength is a round fraction of a distance). Free functions on the records and the engine,
/// so that tests and benchmarks share it; the caller owns the records and the working folder.
namespace small3d {

inline const std::vector<double> kThickness = {2.0, 4.0, 4.0};  // the half-space's is carried along
inline const std::vector<double> kVs = {150.0, 250.0, 400.0};
inline constexpr double kNu = 0.33;
inline constexpr int kPairs = 2;

inline std::vector<double> Frequencies() {
  return zv::test::LogSpaced(15.0, 80.0, 6);
}

/// The layer table with every Vs times `vsFactor`, Poisson's ratio given (Vp 0).
inline void SetModel(FModelRecord& f, double vsFactor) {
  f.nLayers = 3;
  GrowLayerCapacity(f, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    f.layerH[i] = kThickness[i];
    f.layerVp[i] = 0.0;
    f.layerVs[i] = vsFactor * kVs[i];
    f.layerRho[i] = 1.8;
    f.layerNu[i] = kNu;
    f.layerDamping[i] = 0.02;
  }
}

/// 3-D analysis of array curves with data: `velocities` per (frequency p, pair c) at p * 2 + c.
inline void SetArrayCurves(FModelRecord& f, const std::vector<double>& velocities) {
  const std::vector<double> freq = Frequencies();
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 1;
  GrowReceiverCapacity(f, 3);
  f.nReceivers = 3;
  f.receiverLoc[0] = 2.0;
  f.receiverLoc[1] = 4.0;
  f.receiverLoc[2] = 8.0;
  GrowCurveCapacity(f, kPairs);
  f.nDispCurves = kPairs;
  for (std::size_t c = 0; c < kPairs; ++c) {
    f.pairRec1[c] = static_cast<int>(c) + 1;
    f.pairRec2[c] = static_cast<int>(c) + 2;
    f.pairXMin[c] = freq.front();
    f.pairXMax[c] = freq.back();
  }
  f.nDispPoints = static_cast<int>(freq.size());
  GrowPointCapacity(f, f.nDispPoints);
  GrowArrayDataCapacity(f, static_cast<long long>(freq.size()) * kPairs);
  for (std::size_t p = 0; p < freq.size(); ++p) {
    f.xArray[p] = freq[p];
    for (std::size_t c = 0; c < kPairs; ++c) {
      f.velocityA[p * kPairs + c] = velocities[p * kPairs + c];
      f.wavelengthA[p * kPairs + c] = velocities[p * kPairs + c] / freq[p];
    }
  }
}

/// The true profile's 2-D velocity at each frequency (its wavelength found by fixed-point steps
/// of lambda = V(lambda) / f), once per pair: the seeds of the 3-D evaluation.
inline std::vector<double> Seeds() {
  zv::test::LayeredModel m = zv::test::ModelFromNu(kThickness, kVs, {kNu, kNu, kNu}, {1.8, 1.8, 1.8});
  std::vector<double> seeds;
  for (double f : Frequencies()) {
    double lambda = 200.0 / f;
    std::vector<double> v;
    for (int step = 0; step < 40; ++step) {
      zv::test::FundamentalCurve(m, {lambda}, &v);
      lambda = v[0] / f;
    }
    for (int c = 0; c < kPairs; ++c) seeds.push_back(v[0]);
  }
  return seeds;
}

/// The observed curves: the true profile evaluated by the engine's 3-D kernel at the inversion
/// tolerance (run mode 2), each point seeded with its 2-D wavelength. Leaves the true profile
/// and its curves in FModelParam and no result files. Empty when the set-up or the evaluation
/// fails or a point has no velocity.
inline std::vector<double> ObservedCurves() {
  SetModel(*FModelParam, 1.0);
  SetArrayCurves(*FModelParam, Seeds());
  *TheoDispInfo = *FModelParam;
  if (FS_AllocMemoryBlocks() != 0 || FS_SetupRun(2, 0, {"small3d", "", ""}) != 0) return {};
  std::vector<double> v(static_cast<std::size_t>(Eng.NOBS) + 1, 0.0), a(v);
  const int rc = FS_rWave3D(v.data(), a.data());
  FS_CloseFiles(2);
  DiscardResultFiles();
  if (rc != 0 || Eng.NOBS != 6 * kPairs) return {};
  std::vector<double> observed(v.begin() + 1, v.end());
  for (double x : observed)
    if (!(x > 0.0)) return {};
  SetArrayCurves(*FModelParam, observed);
  return observed;
}

/// FModelParam set for the inversion of `observed` from every Vs times `startFactor`: MODELPARM
/// 1, UF_VS 0.05, data uncertainty 5 % of each velocity, `niter` iterations; TheoDispInfo holds
/// the same and the memory is sized. Returns FS_AllocMemoryBlocks' result.
inline int PrepareInversion(const std::vector<double>& observed, double startFactor, int niter) {
  SetModel(*FModelParam, startFactor);
  SetArrayCurves(*FModelParam, observed);
  INV->MODELPARM = 1;
  INV->UF_VS = 0.05;
  INV->runCount = niter;
  INV->ModelSourceIndex = 0;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.05;
  *TheoDispInfo = *FModelParam;
  return FS_AllocMemoryBlocks();
}

}  // namespace small3d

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
