// How close the far receiver pair (8 and 16 wavelengths) of the 3-D simulation comes to the
// 2-D curve at wavelengths 2-40 m, on the three profiles of the mesh report, for the uniform
// and the graded mesh, 16, 32 and 64 sublayers, mesh depth 1.75 (the record's default) and 4.0,
// undamped and at damping 0.02. Each case is solved once: its time, the largest and the mean
// deviation (% of the 2-D velocity, over the wavelengths with a 3-D velocity) and the number
// of wavelengths without a 3-D velocity. Arguments: profile, graded, sublayers, depth x 100,
// damping x 100.

#include <cmath>

#include <benchmark/benchmark.h>

#include "tests/util/mesh_accuracy.h"

namespace {

void BM_FarPairDeviation(benchmark::State& state) {
  const zv::test::MeshProfile profile =
      zv::test::MeshReportProfiles()[static_cast<std::size_t>(state.range(0))];
  zv::model::MeshSettings mesh;
  mesh.Enhanced3D = static_cast<int>(state.range(1));
  mesh.nSubLayers = static_cast<int>(state.range(2));
  mesh.fDispBulb = static_cast<double>(state.range(3)) / 100.0;
  const double damping = static_cast<double>(state.range(4)) / 100.0;
  const std::vector<double> wavelengths = zv::test::MeshReportWavelengths();
  std::vector<zv::test::FarPairPoint> points;
  for (auto _ : state) points = zv::test::FarPairDeviations(profile, mesh, damping, wavelengths);
  double largest = 0.0, sum = 0.0, worstWavelength = 0.0;
  int counted = 0, none = 0;
  for (const zv::test::FarPairPoint& p : points) {
    if (p.v3 <= 0.0) {
      ++none;
      continue;
    }
    ++counted;
    sum += p.deviation;
    if (std::abs(p.deviation) > std::abs(largest)) {
      largest = p.deviation;
      worstWavelength = p.wavelength;
    }
  }
  state.SetLabel(profile.name);
  state.counters["dev_max_pct"] = 100.0 * largest;
  state.counters["at_wavelength"] = worstWavelength;
  state.counters["dev_mean_pct"] = counted > 0 ? 100.0 * sum / counted : 0.0;
  state.counters["no_velocity"] = none;
}
BENCHMARK(BM_FarPairDeviation)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {16, 32, 64}, {175, 400}, {0, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
