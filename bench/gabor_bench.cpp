// Speed of the three-map Gabor refresh of one receiver pair with the default settings
// (50 x 50 cells, BETA 3, BAND 0.5, INITFREQ 0, FINALFREQ the span, the default final time):
// 32,768 lines (transform length 65,536) and 524,288 lines (1,048,576, the largest record of
// the hardware set-up). Targets on one core: 0.05 s and 0.2 s per refresh.

#include <cmath>
#include <numbers>
#include <random>

#include <benchmark/benchmark.h>

#include "analysis/gabor/gabor_maps.h"

using zv::project::PMeasInfo;

namespace {

using namespace zv::analysis;

// A dispersive pair (d = 30 m, V falling from 500 to 180 m/s) with a little noise, its three
// spectra alike, 100 Hz span.
PMeasInfo PairRecord(int lines, GaborPairInputs& inputs) {
  PMeasInfo record;
  SetupPairMeasArrays(record, lines);
  SetNewPairDefaults(record, 1, 75.0);
  inputs.lines = lines;
  inputs.dt = 1.0 / 200.0;
  inputs.spacing = 30.0;
  inputs.smV4 = 80.0;
  inputs.upperFrequency = 100.0;
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 0.01);
  const double df = 100.0 / lines;
  for (int i = 0; i < lines; ++i) {
    const double f = i * df;
    const double phase = -2.0 * std::numbers::pi * f * 30.0 / (180.0 + 320.0 * std::exp(-f / 15.0));
    record.TransRe[i] = std::cos(phase) + noise(random);
    record.TransIm[i] = std::sin(phase) + noise(random);
  }
  record.SmSpecRe = record.TransRe;
  record.SmSpecIm = record.TransIm;
  record.BBSpecRe = record.TransRe;
  record.BBSpecIm = record.TransIm;
  return record;
}

void BM_ThreeMapRefresh(benchmark::State& state) {
  GaborPairInputs inputs;
  PMeasInfo record = PairRecord(static_cast<int>(state.range(0)), inputs);
  for (auto _ : state) {
    record.GaborConfig.FINALTIME = 0.0;
    RefreshGaborMaps(record, inputs);
    benchmark::DoNotOptimize(record.GaborMap[0][10][10]);
  }
  state.counters["nfft"] = 2.0 * static_cast<double>(state.range(0));
}

BENCHMARK(BM_ThreeMapRefresh)->Arg(32768)->Arg(524288)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
