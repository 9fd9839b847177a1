// Fundamental-mode curves of the 2-D kernel, one wavelength per call as the engine calls it:
// a 7-layer soil model at 25 wavelengths and a 20-layer model at 60 wavelengths.
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/util/models.h"

namespace {

void CurveBenchmark(benchmark::State& state, int layers, int points, double maxWavelength) {
  zv::test::LayeredModel model = zv::test::velocityModel(layers);
  const std::vector<double> wavelengths = zv::test::LogSpaced(1.0, maxWavelength, points);
  std::vector<double> velocities;
  for (auto _ : state) {
    const int rc = zv::test::FundamentalCurve(model, wavelengths, &velocities);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(velocities.data());
  }
  state.counters["points"] = points;
  state.counters["per_point_us"] =
      benchmark::Counter(static_cast<double>(points),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SevenLayers25Wavelengths(benchmark::State& state) {
  CurveBenchmark(state, 7, 25, 100.0);
}
void BM_TwentyLayers60Wavelengths(benchmark::State& state) {
  CurveBenchmark(state, 20, 60, 200.0);
}

BENCHMARK(BM_SevenLayers25Wavelengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyLayers60Wavelengths)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
