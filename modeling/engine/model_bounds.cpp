/*
 * Applies a computed model change within the thickness and Vs bounds. StepFactor shortens the
 * whole step so that no parameter crosses its bound. When no step is left, each parameter is
 * clamped to its bound instead, and TrapCount counts the clamps. TrapCount carries over between
 * iterations, resets at iteration 1 and after every shortened step, and at 3 ends the inversion
 * with a warning. FS_UpdateLayerArrays then writes the parameters back into the layer arrays and
 * re-derives Vp or Poisson's ratio.
 */
#include "modeling/engine/model_bounds.h"

#include <cmath>
#include <string>

#include "project/text_format.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/layer_model.h"
#include "numerics/run_error.h"

using zv::numerics::WriteEngineOutput;

namespace zv::model {

int iCurIterNo = 0;
int TrapCount = 0;

namespace {

constexpr double kCappedNu = 0.497;

// Kind 1 uses the thickness bounds; every other kind, including 0 for an unknown parameter, uses
// the Vs bounds.
void Bounds(int kind, double* lower, double* upper) {
  if (kind == 1) {
    *lower = Eng.LB_H;
    *upper = Eng.UB_H;
  } else {
    *lower = Eng.LB_VS;
    *upper = Eng.UB_VS;
  }
}

int Trapped(bool lowerBound, int kind, double trial) {
  const char* property = kind == 1 ? "thickness" : "shear wave velocity";
  WriteEngineOutput("\n\n\n*** Warning ***\n");
  WriteEngineOutput(lowerBound
                        ? "Inversion analysis is trapped. Please increase the minimum constraint for "
                        : "Inversion analysis is trapped. Please decrease the maximum constraint for ");
  WriteEngineOutput(zv::project::Printf("%s.\n", property));
  if (lowerBound)
    ShowEngineMessage(kTrappedTitle,
                      zv::project::Printf("Warning: Reduce the uncertainty factor for %s.", property));
  else
    ShowEngineMessage(
        kTrappedTitle,
        zv::project::Printf("Warning: Increase the uncertainty factor for %s: %lf", property, trial));
  return -1;
}

}  // namespace

int ParameterKind(int p) {
  int layer = 0;
  int kind = 0;
  return FS_ModelNoToLayerNo(p, &layer, &kind) == 1 ? kind : 0;
}

// Example: rModel 10, delta 4 and lower bound 8 give trial 6, so the ratio is (10-8)/4 = 0.5. A
// parameter already past its bound gives 0, and a 0/0 ratio is skipped.
double StepFactor() {
  double s = 1.0;
  for (int p = 1; p <= Eng.NP; ++p) {
    double lower = 0.0, upper = 0.0;
    Bounds(ParameterKind(p), &lower, &upper);
    const double delta = Eng.DeltaModel[p];
    const double trial = Eng.rModel[p] - delta;
    double ratio = 0.0;
    if (trial <= lower)
      ratio = (Eng.rModel[p] - lower) / delta;
    else if (trial >= upper)
      ratio = (Eng.rModel[p] - upper) / delta;
    else
      continue;
    if (std::isnan(ratio)) continue;
    if (ratio < 0.0) ratio = 0.0;
    if (ratio < s) s = ratio;
  }
  return s;
}

int FS_ApplyModelChange() {
  if (iCurIterNo == 1) TrapCount = 0;
  const double s = StepFactor();
  if (s != 0.0) {
    for (int p = 1; p <= Eng.NP; ++p) Eng.rModel[p] -= s * Eng.DeltaModel[p];
    TrapCount = 0;
  } else {
    // A zero factor means some parameter cannot move at all. Reaching 3 traps returns before the
    // remaining parameters and the layer arrays are updated, so parameters handled earlier in this
    // loop keep their clamped values.
    for (int p = 1; p <= Eng.NP; ++p) {
      const int kind = ParameterKind(p);
      double lower = 0.0, upper = 0.0;
      Bounds(kind, &lower, &upper);
      const double trial = Eng.rModel[p] - Eng.DeltaModel[p];
      double t = trial;
      bool lowerHit = false;
      if (t <= lower) {
        t = lower;
        lowerHit = true;
        ++TrapCount;
      } else if (t >= upper) {
        t = upper;
        ++TrapCount;
      }
      if (TrapCount >= 3) return Trapped(lowerHit, kind, trial);
      Eng.rModel[p] = t;
    }
  }
  FS_UpdateLayerArrays();
  return 0;
}

void FS_UpdateLayerArrays() {
  EngineSink().Process("Updating model parameters...");
  for (int kind = 1; kind <= 4; ++kind)
    for (int i = 1; i <= Eng.NL; ++i) {
      // The table holds NL entries per kind; with NL 5, the Vs of layer 2 is entry 1*5+2 = 7, and
      // an entry of 0 or less means that property is not a parameter.
      const int p = Eng.ParmTable[static_cast<long>(kind - 1) * Eng.NL + i];
      if (p <= 0) continue;
      (kind == 1 ? Eng.H : kind == 2 ? Eng.Vs : kind == 3 ? Eng.Vp : Eng.Rho)[i] = Eng.rModel[p];
    }
  for (int j = 1; j <= Eng.NL; ++j) {
    if (Eng.NuGiven[j] == 1) {
      Eng.Vp[j] = Eng.Vs[j] * std::sqrt(2.0 * (1.0 - Eng.Nu[j]) / (1.0 - 2.0 * Eng.Nu[j]));
      continue;
    }
    // Vp/Vs of 2 gives (4-2)/(2*3) = 1/3. When Vp < Vs, say r = 0.5, nu is about 1.17; that case,
    // and a NaN, is capped at 0.497, making Vs about 0.077 Vp.
    const double r = Eng.Vp[j] / Eng.Vs[j];
    const double nu = (r * r - 2.0) / (2.0 * (r * r - 1.0));
    if (!(nu < 0.5)) {
      Eng.Nu[j] = kCappedNu;
      Eng.Vs[j] = Eng.Vp[j] * std::sqrt((1.0 - 2.0 * kCappedNu) / (2.0 - 2.0 * kCappedNu));
    } else {
      Eng.Nu[j] = nu;
    }
  }
}

}  // namespace zv::model
