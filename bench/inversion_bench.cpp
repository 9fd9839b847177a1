// A whole 2-D inversion through RunInvAnal, headless (no panels; the result files go to a
// temporary folder): the 10-layer soil model's curve at 50 wavelengths from 1 to 60 m,
// thicknesses and S-wave velocities as model parameters (19), five iterations from 1.2 times
// the true velocities. Also the small 3-D array case of the inversion tests (three layers, two
// receiver pairs at six frequencies, Vs as the model parameters) from 1.15 times the truth over
// three iterations.

#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace {

using namespace zv::model;

struct Session {
  zv::test::TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
  Session() {
    InitializeFModel();
    InitializeTheoDispInfo();
    InitializeInvAnal();
    std::filesystem::current_path(dir.path());
  }
  ~Session() {
    std::filesystem::current_path(previous);
    FreeMemoryBlocks();
    FinalizeFModel();
    FinalizeTheoDispInfo();
    FinalizeInvAnal();
  }
};

void BM_Inversion2D(benchmark::State& state) {
  Session session;
  zv::test::LayeredModel m = zv::test::velocityModel(10);
  const std::vector<double> wavelengths = zv::test::LogSpaced(1.0, 60.0, 50);
  std::vector<double> velocities;
  zv::test::FundamentalCurve(m, wavelengths, &velocities);
  FModelRecord& f = *FModelParam;
  f.analysis = 2;
  f.dispCurvType = 1;
  f.DispCurvInfo = 1;
  f.GlobalRecType = 3;
  f.nDispPointsG = static_cast<int>(wavelengths.size());
  GrowPointCapacity(f, f.nDispPointsG);
  for (std::size_t i = 0; i < wavelengths.size(); ++i) {
    f.velocityG[i] = velocities[i];
    f.wavelengthG[i] = wavelengths[i];
    f.frequencyG[i] = velocities[i] / wavelengths[i];
  }
  INV->MODELPARM = 3;
  INV->UF_H = 0.2;
  INV->UF_VS = 0.05;
  INV->runCount = 5;
  INV->ModelSourceIndex = 0;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.05;
  int rc = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.nLayers = m.nLayers;
    GrowLayerCapacity(f, m.nLayers);
    for (int i = 1; i <= m.nLayers; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      f.layerH[k] = i == m.nLayers ? 1.0 : m.H[i];
      f.layerVp[k] = 0.0;
      f.layerVs[k] = 1.2 * m.Vs[i];
      f.layerRho[k] = m.Rho[i];
      f.layerNu[k] = m.Nu[i];
      f.layerDamping[k] = 0.01;
    }
    state.ResumeTiming();
    rc = RunInvAnal();
    benchmark::DoNotOptimize(rc);
  }
  state.counters["rc"] = rc;
  state.counters["iterations"] = LastInvIteration;
  state.counters["rms0"] = INV->rowRMS[0];
  state.counters["rms_last"] = INV->rowRMS[LastInvIteration];
}
BENCHMARK(BM_Inversion2D)->Unit(benchmark::kMillisecond);

void BM_Inversion3DSmall(benchmark::State& state) {
  Session session;
  const std::vector<double> observed = small3d::ObservedCurves();
  if (observed.empty()) {
    state.SkipWithError("the small 3-D case has no curves");
    return;
  }
  int rc = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rc = small3d::PrepareInversion(observed, 1.15, 3);
    state.ResumeTiming();
    if (rc == 0) rc = FS_RunIAnal();
    benchmark::DoNotOptimize(rc);
  }
  state.counters["rc"] = rc;
  state.counters["iterations"] = LastInvIteration;
  state.counters["rms0"] = INV->rowRMS[0];
  state.counters["rms_last"] = INV->rowRMS[LastInvIteration];
}
BENCHMARK(BM_Inversion3DSmall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
