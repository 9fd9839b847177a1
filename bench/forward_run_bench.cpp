// Whole forward runs through RunFModel, headless (no panels; the result files go to a temporary
// folder): a 2-D run of the 10-layer soil model at 50 points on each road, beside its 2-D kernel
// calls alone, and a 3-D array run of 6 receiver pairs at 30 frequencies at the forward-run
// tolerance (the 3-D simulation's own array benchmark, run through the engine).

#include <cmath>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace {

using namespace zv::model;

// The records as at start-up, the working directory a temporary folder, for one benchmark.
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

void SetLayers(zv::test::LayeredModel& m, double damping) {
  FModelRecord& f = *FModelParam;
  f.nLayers = m.nLayers;
  GrowLayerCapacity(f, m.nLayers);
  for (int i = 1; i <= m.nLayers; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    f.layerH[k] = i == m.nLayers ? 0.0 : m.H[i];
    f.layerVp[k] = 0.0;
    f.layerVs[k] = m.Vs[i];
    f.layerRho[k] = m.Rho[i];
    f.layerNu[k] = m.Nu[i];
    f.layerDamping[k] = damping;
  }
}

void SetGenerated(int xDomain, double xmin, double xmax, int n) {
  FModelRecord& f = *FModelParam;
  f.analysis = 2;
  f.dispCurvType = 1;
  f.DispCurvInfo = 0;
  f.xDomainType = xDomain;
  f.xMinGlobal = xmin;
  f.xMaxGlobal = xmax;
  f.nDispPointsG = n;
  f.incRatio = -1.0;
  f.GlobalRecType = 3;
}

// Argument: 1 wavelength road (1 to 100 m), 2 frequency road (2 to 80 Hz).
void BM_ForwardRun2D(benchmark::State& state) {
  Session session;
  zv::test::LayeredModel m = zv::test::velocityModel(10);
  SetLayers(m, 0.01);
  const int road = static_cast<int>(state.range(0));
  if (road == 1)
    SetGenerated(1, 1.0, 100.0, 50);
  else
    SetGenerated(2, 2.0, 80.0, 50);
  for (auto _ : state) {
    const int rc = RunFModel(0, 0);
    benchmark::DoNotOptimize(rc);
  }
  state.counters["v_first"] = TheoDispInfo->velocityG[0];
}
BENCHMARK(BM_ForwardRun2D)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same model's 2-D kernel calls alone: the 50 wavelengths of the wavelength road, or the
// bracket trials and the 100 table wavelengths of the frequency road.
void BM_Kernel2DAlone(benchmark::State& state) {
  zv::test::LayeredModel m = zv::test::velocityModel(10);
  std::vector<double> wavelengths;
  if (state.range(0) == 1) {
    wavelengths = zv::test::LogSpaced(1.0, 100.0, 50);
  } else {
    double vsMin = m.Vs[1], vsMax = m.Vs[1];
    for (int i = 2; i <= m.nLayers; ++i) {
      vsMin = std::min(vsMin, m.Vs[i]);
      vsMax = std::max(vsMax, m.Vs[i]);
    }
    std::vector<double> v;
    double lo = 1.1 * vsMin / 80.0;
    do {
      lo *= 0.7;
      wavelengths.push_back(lo);
      zv::test::FundamentalCurve(m, {lo}, &v);
    } while (v[0] / lo < 80.0);
    double hi = 1.1 * vsMax / 2.0;
    do {
      hi *= 1.3;
      wavelengths.push_back(hi);
      zv::test::FundamentalCurve(m, {hi}, &v);
    } while (v[0] / hi >= 2.0);
    for (double w : zv::test::LogSpaced(lo, hi, 100)) wavelengths.push_back(w);
  }
  std::vector<double> velocities;
  for (auto _ : state) {
    const int rc = zv::test::FundamentalCurve(m, wavelengths, &velocities);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(velocities.data());
  }
  state.counters["calls"] = static_cast<double>(wavelengths.size());
}
BENCHMARK(BM_Kernel2DAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Receivers at 1, 2, 4, ..., 64 m, the six pairs of neighbours, 30 frequencies spanning the
// 2-D wavelengths 1 to 60 m, damping 2 %.
void BM_ForwardRun3DArray(benchmark::State& state) {
  Session session;
  zv::test::LayeredModel m = zv::test::velocityModel(5);
  SetLayers(m, 0.02);
  std::vector<double> v;
  zv::test::FundamentalCurve(m, {1.0, 60.0}, &v);
  FModelRecord& f = *FModelParam;
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = -1.0;
  constexpr int kPairs = 6;
  GrowReceiverCapacity(f, kPairs + 1);
  f.nReceivers = kPairs + 1;
  for (int r = 0; r <= kPairs; ++r) f.receiverLoc[static_cast<std::size_t>(r)] = std::ldexp(1.0, r);
  GrowCurveCapacity(f, kPairs);
  f.nDispCurves = kPairs;
  for (int c = 0; c < kPairs; ++c) {
    const auto k = static_cast<std::size_t>(c);
    f.pairRec1[k] = c + 1;
    f.pairRec2[k] = c + 2;
    f.pairXMin[k] = v[1] / 60.0;
    f.pairXMax[k] = v[0] / 1.0;
  }
  f.nDispPoints = 30;
  for (auto _ : state) {
    const int rc = RunFModel(0, 0);
    benchmark::DoNotOptimize(rc);
  }
  int withVelocity = 0;
  for (int e = 1; e <= Eng.NCOMP; ++e) withVelocity += Eng.compvel[e] != 0.0 ? 1 : 0;
  state.counters["points"] = Eng.NCOMP;
  state.counters["with_velocity"] = withVelocity;
}
BENCHMARK(BM_ForwardRun3DArray)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
