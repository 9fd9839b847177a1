// Speed of the kriged tomography image on the default grid (20 x 10 intervals, 21 x 11 nodes)
// from 10 global curves at positions 0, 10, ..., 90 with 50 and with 500 points each
// (wavelengths log-spaced from 1 to 60, velocity rising with wavelength and position).
// Targets on one core: 0.05 s and 0.5 s per image.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/tomo/kriging.h"

namespace {

using namespace zv::analysis;

struct Samples {
  std::vector<double> x, y, z;
};

Samples LineOfCurves(int curves, int points) {
  Samples s;
  for (int c = 0; c < curves; ++c) {
    const double position = 10.0 * c;
    for (int k = 0; k < points; ++k) {
      const double wavelength = std::pow(60.0, static_cast<double>(k) / (points - 1));
      s.x.push_back(position);
      s.y.push_back(wavelength);
      s.z.push_back(150.0 + 60.0 * std::log10(wavelength) + 1.5 * position + 10.0 * std::sin(0.3 * c));
    }
  }
  return s;
}

void BM_KrigedImage(benchmark::State& state) {
  const Samples s = LineOfCurves(10, static_cast<int>(state.range(0)));
  constexpr int nx = 20, ny = 10;
  const KrigBounds bounds{0.0, 90.0, 1.0, 60.0};
  std::vector<double> gx(nx + 1), gy(ny + 1), gz((nx + 1) * (ny + 1));
  KrigingSummary summary;
  for (auto _ : state) {
    DoKriging(s.x.data(), s.y.data(), s.z.data(), static_cast<int>(s.x.size()), gx.data(), gy.data(), nx, ny,
              gz.data(), bounds, &summary);
    benchmark::DoNotOptimize(gz.data());
  }
  state.counters["computed"] = summary.computed;
  state.counters["blank"] = summary.tooFew + summary.unsolvable;
}

BENCHMARK(BM_KrigedImage)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
