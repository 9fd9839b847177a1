// Speed of the thin-layer modal engine: Bessel and Hankel evaluations, one modal solve of a
// homogeneous half-space meshed as the 3-D simulation meshes it (16 sublayers per wavelength,
// 4 wavelengths deep), and the displacements of a line of nodes under a disk load.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "modeling/engine/bessel.h"
#include "modeling/engine/thin_layer_context.h"
#include "tests/modeling/engine/thin_layer_models.h"

using zv::numerics::DComplex;

namespace {

using namespace zv::model;

const zv::test::Material kSoil{200.0, 0.25, 1800.0, 0.02};
constexpr double kFrequency = 20.0;

void BM_BesselAndHankel(benchmark::State& state) {
  const double modulus = static_cast<double>(state.range(0));
  const DComplex z{0.9 * modulus, -0.3 * modulus};
  for (auto _ : state) {
    DComplex J0, J1, H0, H1, R;
    Bessel(z, J0, J1, R);
    Hankel(z, H0, H1, R, 2);
    benchmark::DoNotOptimize(J1);
    benchmark::DoNotOptimize(H0);
  }
}
BENCHMARK(BM_BesselAndHankel)->Arg(1)->Arg(8)->Arg(15)->Arg(60);

// One modal solve; the argument is the number of sublayers per shear wavelength.
void BM_ModalSolve(benchmark::State& state) {
  const int perWavelength = static_cast<int>(state.range(0));
  ThinLayerContext ctx;
  const double omega = 2.0 * std::acos(-1.0) * kFrequency;
  for (auto _ : state) {
    zv::test::HomogeneousProfile(ctx, kSoil, kFrequency, perWavelength, 4);
    benchmark::DoNotOptimize(ThinLayerSolveModes(ctx, omega * omega));
  }
  state.counters["nDof"] = ctx.nDof;
}
BENCHMARK(BM_ModalSolve)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Displacements at the 16 grid nodes of one trial wavelength (spacing a quarter wavelength).
void BM_Displacements(benchmark::State& state) {
  ThinLayerContext ctx;
  zv::test::HomogeneousProfile(ctx, kSoil, kFrequency, 16, 4);
  const double omega = 2.0 * std::acos(-1.0) * kFrequency;
  ThinLayerSolveModes(ctx, omega * omega);
  const double lambda = kSoil.vs / kFrequency;
  std::vector<double> pos(17);
  for (int i = 1; i <= 16; ++i) pos[i] = 0.25 * lambda * i;
  std::vector<DComplex> disp(17);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ThinLayerDisplacements(ctx, pos.data(), 16, 1e-4 * lambda, 1, 1, disp.data()));
  }
}
BENCHMARK(BM_Displacements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
