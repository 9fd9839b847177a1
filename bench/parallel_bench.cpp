// The points of an evaluation on 1, 2, 4 and 8 threads (the argument), headless with the result
// files in a temporary folder: the 3-D array run of 6 receiver pairs at 30 frequencies at the
// forward-run tolerance, and the small 3-D inversion of the inversion tests (3 layers, Vs of
// each, 2 pairs at 6 frequencies, 3 iterations from 1.15 times the truth). Each benchmark first runs its case
// on one thread and fails when the timed runs give other numbers or files.

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/parallel_points.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/panels/forward_run_panel.h"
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
  RunModelReader reader = SetRunModelReader(nullptr);
  Session() {
    InitializeFModel();
    InitializeTheoDispInfo();
    InitializeInvAnal();
    std::filesystem::current_path(dir.path());
  }
  ~Session() {
    SetPointThreads(0);
    SetRunModelReader(reader);
    std::filesystem::current_path(previous);
    FreeMemoryBlocks();
    FinalizeFModel();
    FinalizeTheoDispInfo();
    FinalizeInvAnal();
  }
};

// What a run leaves: the bits of its numbers and its files (which are then removed).
struct Outcome {
  std::vector<std::uint64_t> numbers;
  std::map<std::string, std::string> files;
  bool operator==(const Outcome&) const = default;

  void Add(double x) { numbers.push_back(std::bit_cast<std::uint64_t>(x)); }
  void TakeFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
      std::ifstream in(entry.path());
      std::stringstream s;
      s << in.rdbuf();
      files[entry.path().filename().string()] = s.str();
    }
    for (const auto& [name, text] : files) std::filesystem::remove(name);
  }
};

void SetLayers(const std::vector<double>& h, const std::vector<double>& vs, const std::vector<double>& rho,
               const std::vector<double>& nu, double damping) {
  FModelRecord& f = *FModelParam;
  f.nLayers = static_cast<int>(vs.size());
  GrowLayerCapacity(f, f.nLayers);
  for (std::size_t k = 0; k < vs.size(); ++k) {
    f.layerH[k] = h[k];
    f.layerVp[k] = 0.0;
    f.layerVs[k] = vs[k];
    f.layerRho[k] = rho[k];
    f.layerNu[k] = nu[k];
    f.layerDamping[k] = damping;
  }
}

// Receivers at `positions`, the pairs of neighbours, each over [xmin, xmax] Hz, n frequencies.
void ArrayCurves(const std::vector<double>& positions, double xmin, double xmax, int n) {
  FModelRecord& f = *FModelParam;
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = -1.0;
  const int pairs = static_cast<int>(positions.size()) - 1;
  GrowReceiverCapacity(f, pairs + 1);
  f.nReceivers = pairs + 1;
  for (int r = 0; r <= pairs; ++r)
    f.receiverLoc[static_cast<std::size_t>(r)] = positions[static_cast<std::size_t>(r)];
  GrowCurveCapacity(f, pairs);
  f.nDispCurves = pairs;
  for (int c = 0; c < pairs; ++c) {
    const auto k = static_cast<std::size_t>(c);
    f.pairRec1[k] = c + 1;
    f.pairRec2[k] = c + 2;
    f.pairXMin[k] = xmin;
    f.pairXMax[k] = xmax;
  }
  f.nDispPoints = n;
}

// The 3-D array run of forward_run_bench: receivers at 1, 2, 4, ..., 64 m, 30 frequencies
// spanning the 2-D wavelengths 1 to 60 m of the 5-layer soil model, damping 2 %.
Outcome ArrayRun() {
  Outcome o;
  const int rc = RunFModel(0, 0);
  o.Add(rc);
  for (int e = 1; e <= Eng.NCOMP; ++e) {
    o.Add(Eng.compvel[e]);
    o.Add(Eng.compamp[e]);
  }
  o.TakeFiles();
  return o;
}

void BM_ParallelArrayRun3D(benchmark::State& state) {
  Session session;
  zv::test::LayeredModel m = zv::test::velocityModel(5);
  std::vector<double> h, vs, rho, nu;
  for (int i = 1; i <= m.nLayers; ++i) {
    h.push_back(i == m.nLayers ? 0.0 : m.H[i]);
    vs.push_back(m.Vs[i]);
    rho.push_back(m.Rho[i]);
    nu.push_back(m.Nu[i]);
  }
  SetLayers(h, vs, rho, nu, 0.02);
  std::vector<double> v;
  zv::test::FundamentalCurve(m, {1.0, 60.0}, &v);
  ArrayCurves({1, 2, 4, 8, 16, 32, 64}, v[1] / 60.0, v[0] / 1.0, 30);
  SetPointThreads(1);
  const Outcome serial = ArrayRun();
  SetPointThreads(static_cast<int>(state.range(0)));
  Outcome last;
  for (auto _ : state) last = ArrayRun();
  if (!(last == serial)) state.SkipWithError("the results differ from the serial run's");
  state.counters["points"] = Eng.NCOMP;
  state.counters["threads"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParallelArrayRun3D)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The small 3-D case of the inversion tests (small3d in the inversion fixture).
Outcome Inversion3D(const std::vector<double>& observed) {
  Outcome{}.TakeFiles();  // none left from before
  InitializeInvAnal();
  RunLabel.clear();
  Outcome o;
  o.Add(small3d::PrepareInversion(observed, 1.15, 3));
  o.Add(FS_RunIAnal());
  o.Add(LastInvIteration);
  for (const zv::numerics::DMatrix* mat : {&INV->rowVs, &INV->rowVel})
    for (long r = mat->rlo(); r <= mat->rhi(); ++r)
      for (long c = mat->clo(); c <= mat->chi(); ++c) o.Add((*mat)[r][c]);
  for (long r = INV->rowRMS.lo(); r <= INV->rowRMS.hi(); ++r) o.Add(INV->rowRMS[r]);
  FS_CloseFiles(2);
  o.TakeFiles();
  return o;
}

void BM_ParallelInversion3D(benchmark::State& state) {
  Session session;
  SetPointThreads(1);
  const std::vector<double> observed = small3d::ObservedCurves();
  if (observed.empty()) {
    state.SkipWithError("the small 3-D case has no curves");
    return;
  }
  const Outcome serial = Inversion3D(observed);
  SetPointThreads(static_cast<int>(state.range(0)));
  Outcome last;
  for (auto _ : state) last = Inversion3D(observed);
  if (!(last == serial)) state.SkipWithError("the results differ from the serial run's");
  state.counters["iterations"] = LastInvIteration;
  state.counters["points"] = Eng.NOBS;
  state.counters["threads"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParallelInversion3D)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
