// Speed of the 3-D simulation of the test on the 5-layer soil model (damping 2 %): one point
// (one frequency, one receiver pair) and an array case (6 receiver pairs at 30 frequencies),
// each at the forward-run tolerance (20 %) and the inversion tolerance (1 %). The results are
// read through ClobberMemory, not DoNotOptimize: g++ may hand a double back from DoNotOptimize's
// register alternative with another value.

#include <vector>

#include <benchmark/benchmark.h>

#include "modeling/engine/sasw3d.h"
#include "tests/modeling/engine/sasw3d_models.h"

namespace {

using namespace zv::model;

constexpr double kDamping = 0.02;

Sasw3DInputs Inputs(zv::test::Profile3D& p, double tol, int graded) {
  Sasw3DInputs in;
  in.layers = p.View();
  in.Tol3D = tol;
  in.mesh.Enhanced3D = graded;
  return in;
}

// One receiver pair at 5 and 10 m, at the frequency whose 2-D wavelength is 10 m. Arguments:
// tolerance in percent, graded mesh (0 or 1).
void BM_Sasw3DPoint(benchmark::State& state) {
  zv::test::Profile3D p = zv::test::SoilProfile3D(5, kDamping);
  const Sasw3DInputs in = Inputs(p, state.range(0) / 100.0, static_cast<int>(state.range(1)));
  Sasw3DContext ctx;
  const int count[2] = {0, 1};
  const int slots[2] = {0, 4};
  const double R1[5] = {0, 0, 0, 0, 5.0};
  const double R2[5] = {0, 0, 0, 0, 10.0};
  SetupReceiverSlots(ctx.receivers, 1, count, slots, 4, R1, R2);
  double wavelength0[2] = {0.0, 10.0};
  double freq[2] = {0.0, zv::test::Velocity2D(p, 10.0) / 10.0};
  double vel[2], ratio[2], recvAmp[3];
  for (auto _ : state) {
    ctx.first.key.clear();  // every iteration solves afresh
    FS_SASW3D(in, ctx, freq, vel, ratio, wavelength0, -1, 1, 1, 0, nullptr, recvAmp);
    benchmark::ClobberMemory();
  }
  state.counters["solves"] = ctx.nSolves;
  state.counters["velocity"] = vel[1];
  state.counters["NLA"] = ctx.nDof / 2;
}
BENCHMARK(BM_Sasw3DPoint)->Args({20, 0})->Args({1, 0})->Args({20, 1})->Unit(benchmark::kMillisecond);

// Receivers at 1, 2, 4, ..., 64 m and the six pairs of neighbours, every pair evaluated at 30
// frequencies (2-D wavelengths from 1 to 60 m). Arguments: tolerance in percent, and 1 to
// reuse the first solve of a point for its other pairs (0: every call solves afresh).
void BM_Sasw3DArray(benchmark::State& state) {
  zv::test::Profile3D p = zv::test::SoilProfile3D(5, kDamping);
  const Sasw3DInputs in = Inputs(p, state.range(0) / 100.0, 0);
  const bool reuse = state.range(1) != 0;
  constexpr int kPoints = 30;
  constexpr int kPairs = 6;
  const std::vector<double> wavelengths = zv::test::LogSpaced(1.0, 60.0, kPoints);
  std::vector<double> freqs(kPoints);
  for (int i = 0; i < kPoints; ++i) freqs[i] = zv::test::Velocity2D(p, wavelengths[i]) / wavelengths[i];
  const int rec1[kPairs + 1] = {0, 1, 2, 3, 4, 5, 6};
  const int rec2[kPairs + 1] = {0, 2, 3, 4, 5, 6, 7};
  const double positions[8] = {0, 1, 2, 4, 8, 16, 32, 64};
  const std::vector<int> hasData(kPoints * kPairs + 1, 1);
  Sasw3DContext ctx;
  SetupReceiverPairs(ctx.receivers, kPoints, kPairs, rec1, rec2, positions, 7, hasData.data());
  long solves = 0;
  int withVelocity = 0;
  for (auto _ : state) {
    solves = 0;
    withVelocity = 0;
    for (int j = 1; j <= kPoints; ++j) {
      double freq[2] = {0.0, freqs[j - 1]};
      double wavelength0[2] = {0.0, wavelengths[j - 1]};
      for (int pair = 1; pair <= kPairs; ++pair) {
        if (!reuse) ctx.first.key.clear();
        double vel[2], ratio[2], recvAmp[3];
        FS_SASW3D(in, ctx, freq, vel, ratio, wavelength0, -j, pair, 1, 0, nullptr, recvAmp);
        solves += ctx.nSolves;
        withVelocity += vel[1] != 0.0;
      }
    }
  }
  state.counters["solves"] = static_cast<double>(solves);
  state.counters["withVelocity"] = withVelocity;
  state.counters["reused"] =
      benchmark::Counter(static_cast<double>(ctx.solvesReused), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Sasw3DArray)->Args({20, 1})->Args({20, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
