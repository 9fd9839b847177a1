// Refreshing one receiver pair as the analysis page does on every redraw: UpdatePMeasDataNode
// fills H, its magnitude and phase and the impulse response (one inverse FFT of 2L points),
// then windows both impulse responses (two forward FFTs of 2L points) and unwraps three phases.
// A pure delay of 2 % of the record at 4,096 and 524,288 lines (the largest line count).
#include <benchmark/benchmark.h>

#include "analysis/panels/pair_analysis.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "tests/util/pair_models.h"

namespace {

void RefreshBenchmark(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  zv::project::CreateDataBase();
  zv::project::SiteCategoryPreset(zv::project::kGeotechnicalSite, zv::project::IRFVelocities);
  // 1 ms samples; receivers 5 m apart, the delay inside both windows of the geotechnical site.
  const int key = zv::test::AddPairMeasurement({"bench", 2, lines, 1e-3, {5.0, 10.0}, 0.0});
  zv::test::SetPureDelay(key, 0, 1, 20);
  zv::project::PMeasInfo* record = nullptr;
  if (zv::analysis::SetupPMeasDataNode("ProjID", "bench", 0, 1, record) < 0) {
    state.SkipWithError("the pair record could not be made");
    return;
  }
  for (auto _ : state) {
    const int rc = zv::analysis::UpdatePMeasDataNode("ProjID", "bench", 0, 1, *record);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(record->PhaseEnhanced.data());
  }
  state.counters["lines"] = lines;
  zv::project::MeasInfo_ListDispose();
}

BENCHMARK(RefreshBenchmark)->Arg(4096)->Arg(524288)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
