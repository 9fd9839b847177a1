/*
 * Builds the sensitivity matrix G by central differences. For each layer and each property kind
 * that ParmTable maps to a parameter column k, the property is changed in place in the engine
 * state, raised and then lowered by a step. FS_rWave3D evaluates the curve for each, and the
 * velocity difference over twice the step fills column k. The property is then stepped back to its
 * start value.
 */
#include "modeling/engine/sensitivity.h"

#include "project/text_format.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/run_settings.h"
#include "modeling/fmodel/profile_copy.h"

namespace zv::model {

namespace {

// The property of `kind` (1 H, 2 Vs, 3 Vp, 4 density) of layer i.
double& Property(int kind, int i) {
  switch (kind) {
    case 1:
      return Eng.H[i];
    case 2:
      return Eng.Vs[i];
    case 3:
      return Eng.Vp[i];
    default:
      return Eng.Rho[i];
  }
}

constexpr const char* kKindNames[] = {"", "H", "Vs", "Vp", "Rho"};

}  // namespace

void DensityAndPoissonFromVs(double vsMetresPerSecond, int unitIndex, double* rho, double* nu) {
  // Strictly above 420 counts as stiff: exactly 420 m/s gets 1800 and 0.3333333.
  const bool stiff = vsMetresPerSecond > 420.0;
  *rho = DensityInLengthUnit(stiff ? 2400.0 : 1800.0, unitIndex);
  *nu = stiff ? 0.2 : 0.3333333;
}

int FS_Gmatrix() {
  EngineSink().Process(kGmatrixText);
  const DensityUpdateSettings density = EngineSink().DensityUpdate();
  // Runs before the loop, so the density steps below are taken from the updated densities.
  if (density.update)
    for (int i = 1; i <= Eng.NL; ++i)
      DensityAndPoissonFromVs(Eng.Vs[i] * density.metresPerUnit, density.unitIndex, &Eng.Rho[i], &Eng.Nu[i]);

  double* velPlus = Eng.VelPlus.base();
  double* ampPlus = Eng.AmpPlus.base();
  double* velMinus = Eng.VelMinus.base();
  double* ampMinus = Eng.AmpMinus.base();
  for (int i = 1; i <= Eng.NL; ++i) {
    // All four steps come from the layer's start values, before any kind of the layer is
    // perturbed. Index 0 is unused.
    double step[5] = {0.0};
    for (int kind = 1; kind <= 4; ++kind) step[kind] = RunSettings.GStepFactor[kind - 1] * Property(kind, i);
    EngineSink().Process("");
    const std::string label = zv::project::Printf(kGmatrixLayerLabel, i);
    std::string suffix;
    for (int kind = 1; kind <= 4; ++kind) {
      // ParmTable is kind-major: with NL = 5, Vs of layer 2 is entry 1*5 + 2 = 7. A value of 0
      // means the property is not a parameter.
      const int k = Eng.ParmTable[static_cast<long>(kind - 1) * Eng.NL + i];
      if (k == 0) continue;
      suffix = zv::project::Printf("%s %s", suffix.c_str(), kKindNames[kind]);
      EngineSink().Process(label + suffix);
      // H of the last layer is not differentiated, so its column is not written here.
      if (kind == 1 && i == Eng.NL) continue;
      double& value = Property(kind, i);
      const double d = step[kind];
      value += d;
      if (FS_rWave3D(velPlus, ampPlus) < 0) return -1;
      value -= 2.0 * d;
      if (FS_rWave3D(velMinus, ampMinus) < 0) return -1;
      // Example: d = 5, velPlus 205, velMinus 195 gives (205 - 195) / 10 = 1.0.
      for (int n = 1; n <= Eng.NOBS; ++n) Eng.G(n, k) = (velPlus[n] - velMinus[n]) / (2.0 * d);
      // Steps the property back before the next kind, so later columns see the layer's start
      // values.
      value += d;
    }
  }
  return 0;
}

}  // namespace zv::model
