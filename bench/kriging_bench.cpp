// Speed of the kriged tomography image on the default grid (20 x 10 intervals, 21 x 11 nodes)
// from global curves at positions 0, 10, 20, ... (wavelengths log-spaced from 1 to 60, velocity
// rising with wavelength and position): 10 binned curves of 50 and of 500 points, and 3 curves
// that take all points, 1,500 each. Targets on one core: 0.05 s, 0.5 s and a few seconds per
// image.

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

// Arguments: the number of curves and their points.
void BM_KrigedImage(benchmark::State& state) {
  const int curves = static_cast<int>(state.range(0));
  const Samples s = LineOfCurves(curves, static_cast<int>(state.range(1)));
  constexpr int nx = 20, ny = 10;
  const KrigBounds bounds{0.0, 10.0 * (curves - 1), 1.0, 60.0};
  std::vector<double> gx(nx + 1), gy(ny + 1), gz((nx + 1) * (ny + 1));
  KrigingSummary summary;
  for (auto _ : state) {
    DoKriging(s.x.data(), s.y.data(), s.z.data(), static_cast<int>(s.x.size()), gx.data(), gy.data(), nx, ny,
              gz.data(), bounds, &summary);
    benchmark::DoNotOptimize(gz.data());
  }
  state.counters["computed"] = summary.computed;
  state.counters["blank"] = summary.tooFew + summary.unsolvable;
  state.counters["systems"] = summary.systems;
}

BENCHMARK(BM_KrigedImage)
    ->Args({10, 50})
    ->Args({10, 500})
    ->Args({3, 1500})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
