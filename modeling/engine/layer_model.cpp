/*
 * Builds the engine's layer model and, for inversions, its model-parameter tables. FS_PrelimAnal
 * sets NL and reads the layers through FS_ReadLayerProp, which completes a missing Vp, Vs,
 * Poisson's ratio or density. FS_ReadModelParmF marks the free parameters in ParmTable, removes
 * constrained layers and numbers the rest. FS_SystemSetup then copies their values into rModel,
 * PriorModel and UFModel, and FS_Setup_Cm builds the diagonal prior covariance. The order matters:
 * ParmTable and NP must be final before those two read them. RunInputs carries the
 * constrained-layer lists.
 */
#include "modeling/engine/layer_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/first_guess.h"
#include "modeling/engine/observed_data.h"
#include "modeling/engine/run_settings.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

RunSetupInputs RunInputs;

namespace {

double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}

long ParmIndex(int kind, int layer) {
  return static_cast<long>(kind - 1) * Eng.NL + layer;
}

// A token read as a decimal integer: an optional sign and the digits that follow; 0 when it
// starts with no number or does not fit an int.
int TokenNumber(std::string_view token) {
  // std::from_chars does not accept a leading '+', so one is removed first: "+7" gives 7. "12a"
  // gives 12; "abc" or an out-of-range value gives 0.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

// Fixes the listed layers' parameters of one kind; numbers outside 1..NL are reported.
void TakeOutConstrained(const std::string& text, int kind, const char* name) {
  for (const int n : RetrieveLayerNoFromStr(text)) {
    if (n < 1 || n > Eng.NL) {
      ShowEngineMessage(kWarningTitle, "The layer with the constraint of " + std::string(name) + ", " +
                                           std::to_string(n) + ", is not valid.");
      continue;
    }
    // Zeroed before numbering, so a constrained layer never gets a parameter number.
    Eng.ParmTable[ParmIndex(kind, n)] = 0;
  }
}

}  // namespace

double UnitWeightDensity(double vs) {
  const double low = 87.6 * std::pow(20.0, 0.35);
  const double high = 549.3 * std::pow(20.0, 0.2);
  // Density rises linearly with vs between the two reference speeds and is capped at 125 / 32.2.
  const double rho = (50.0 + 75.0 * (vs - low) / (high - low)) / 32.2;
  return std::min(rho, 125.0 / 32.2);
}

int FS_PrelimAnal() {
  const int nl = FModelParam ? FModelParam->nLayers : 0;
  // NL is clamped to 0..room.layers; an absent FModelParam gives 0 layers.
  Eng.NL = std::clamp<int>(nl, 0, static_cast<int>(Eng.room.layers));
  const bool inversion = RunSettings.ParamMode == 1;
  switch (RunSettings.StartProfileMode) {
    case 1:
    case 2: {
      const bool empirical = RunSettings.StartProfileMode == 1;
      FS_SetUpObsData(1);
      // The analytical start profile allocates two layers more than NL.
      FS_AllocatePropLayer(empirical ? Eng.NL : Eng.NL + 2);
      FS_ReadLayerProp();
      if (empirical) {
        FS_EmpPrePrf();
      } else {
        FS_AnalPrePrf(DepthToWaveLRatio);
      }
      if (inversion) {
        FS_AllocateModelInfo(1, Eng.NL);
        FS_ReadModelParmF();
      }
      break;
    }
    default: {
      FS_AllocatePropLayer(Eng.NL);
      FS_ReadLayerProp();
      if (inversion) {
        FS_AllocateModelInfo(1, Eng.NL);
        FS_ReadModelParmF();
      }
      const LayerArrays layers = EngineLayerArrays();
      double top = 0.0;
      for (int i = 1; i <= Eng.NL; ++i) {
        // Each layer is assigned its property at its mid-depth: H = 2, 4 gives 1 and 4.
        FS_PropLayer(top, top + 0.5 * Eng.H[i], i, Eng.Vs[i], layers);
        top += Eng.H[i];
      }
      break;
    }
  }
  return 0;
}

void FS_ReadLayerProp() {
  // TheoDispInfo is preferred when it exists; entries past a vector's end read 0.
  const FModelRecord* t = TheoDispInfo ? TheoDispInfo.get() : FModelParam.get();
  if (!t) return;
  for (int i = 1; i <= Eng.NL; ++i) {
    Eng.H[i] = At(t->layerH, i - 1);
    Eng.Vp[i] = At(t->layerVp, i - 1);
    Eng.Vs[i] = At(t->layerVs, i - 1);
    Eng.Rho[i] = At(t->layerRho, i - 1);
    Eng.Nu[i] = At(t->layerNu, i - 1);
    Eng.damping[i] = At(t->layerDamping, i - 1);
    const double vp = Eng.Vp[i];
    const double vs = Eng.Vs[i];
    const double nu = Eng.Nu[i];
    // Vs = Vp √((1 - 2ν) / (2(1 - ν))): Vp 1000 with ν 0.25 gives about 577.
    if (vs == 0.0 && vp != 0.0 && nu != 0.0) {
      // Vp and Poisson's ratio given: Vs follows from them.
      Eng.NuGiven[i] = 1;
      Eng.Vs[i] = vp * std::sqrt((1.0 - 2.0 * nu) / (2.0 * (1.0 - nu)));
    } else if (vp == 0.0 || (vs != 0.0 && nu != 0.0)) {
      Eng.NuGiven[i] = 1;
      Eng.Vp[i] = vs * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
    } else {
      Eng.NuGiven[i] = 0;
      const double r2 = (vp / vs) * (vp / vs);
      // Vp and Vs given with ν 0 yields a derived ν: Vp/Vs = 2 gives r2 = 4 and ν = 1/3, and
      // NuGiven 0 records that.
      Eng.Nu[i] = (r2 - 2.0) / (r2 - 1.0) / 2.0;
    }
    // A zero density is estimated from Vs and flagged, so SMPBlock writes 0.0 for it.
    if (Eng.Rho[i] == 0.0) {
      Eng.RhoEstimated[i] = 1;
      Eng.Rho[i] = UnitWeightDensity(Eng.Vs[i]);
    } else {
      Eng.RhoEstimated[i] = 0;
    }
  }
}

std::vector<int> RetrieveLayerNoFromStr(std::string_view text) {
  std::vector<int> numbers;
  constexpr std::string_view kSeparators = " ,\t\n";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(kSeparators, at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
    // Tokens lie between separators: "1, 3  5" gives 1, 3, 5. A token that is not a number gives
    // 0, which TakeOutConstrained reports as invalid.
    numbers.push_back(TokenNumber(text.substr(start, end - start)));
    at = end;
  }
  return numbers;
}

void FS_ReadModelParmF() {
  // AnalType ≤ 0 or no INV leaves the parameter table and the bounds untouched.
  if (RunSettings.AnalType <= 0 || !INV) return;
  const InvAnalRecord& inv = *INV;
  Eng.LB_H = inv.LB_H;
  Eng.UB_H = inv.UB_H;
  Eng.LB_VS = inv.LB_VS;
  Eng.UB_VS = inv.UB_VS;
  const int nl = Eng.NL;
  for (long k = 1; k <= 4L * nl; ++k) Eng.ParmTable[k] = 0;
  // MODELPARM 2 or 3 frees the thickness of layers 1..NL-1, never the last layer; 1 or 3 frees Vs
  // of every layer.
  if (inv.MODELPARM == 2 || inv.MODELPARM == 3)
    for (int i = 1; i < nl; ++i) Eng.ParmTable[ParmIndex(1, i)] = 1;
  if (inv.MODELPARM == 1 || inv.MODELPARM == 3)
    for (int i = 1; i <= nl; ++i) Eng.ParmTable[ParmIndex(2, i)] = 1;
  // Constraints are applied before numbering, so they remove parameters rather than renumber them.
  TakeOutConstrained(RunInputs.constrainedVs, 2, "Vs");
  TakeOutConstrained(RunInputs.constrainedH, 1, "H");

  Eng.NP = 0;
  for (int i = 1; i <= nl; ++i) {
    for (int kind = 1; kind <= 2; ++kind) {
      int& entry = Eng.ParmTable[ParmIndex(kind, i)];
      // Numbering runs layer by layer, H before Vs, and stops at room.params: NL = 2 with
      // MODELPARM 3 gives H1 = 1, Vs1 = 2, Vs2 = 3.
      if (entry != 0 && Eng.NP < Eng.room.params) entry = ++Eng.NP;
    }
    // Kinds 3 and 4 never become parameters here.
    Eng.ParmTable[ParmIndex(3, i)] = 0;
    Eng.ParmTable[ParmIndex(4, i)] = 0;
  }
  FS_AllocateModelInfo(2, Eng.NP);
  ShapeUpdateMatrices();
  for (int i = 1; i <= nl; ++i) {
    Eng.UncH[i] = inv.UF_H;
    Eng.UncVs[i] = inv.UF_VS;
  }
  FS_SystemSetup();
  FS_Setup_Cm();
}

void FS_SystemSetup() {
  for (int kind = 1; kind <= 4; ++kind) {
    for (int i = 1; i <= Eng.NL; ++i) {
      const int m = Eng.ParmTable[ParmIndex(kind, i)];
      // Only entries numbered 1..NP are copied; 0 means not a parameter.
      if (m < 1 || m > Eng.NP) continue;
      const double value = kind == 1 ? Eng.H[i] : kind == 2 ? Eng.Vs[i] : kind == 3 ? Eng.Vp[i] : Eng.Rho[i];
      Eng.rModel[m] = value;
      Eng.PriorModel[m] = value;
      // The uncertainty factor is UncH for thickness and UncVs for every other kind.
      Eng.UFModel[m] = kind == 1 ? Eng.UncH[i] : Eng.UncVs[i];
    }
  }
}

int FS_ModelNoToLayerNo(int number, int* layer, int* kind) {
  *layer = 1;
  *kind = 1;
  for (int i = 1; i <= Eng.NL; ++i)
    for (int k = 1; k <= 4; ++k)
      if (Eng.ParmTable[ParmIndex(k, i)] == number) {
        *layer = i;
        *kind = k;
        return 1;
      }
  return 0;
}

void FS_Setup_Cm() {
  const int np = Eng.NP;
  if (np < 1) return;
  Eng.Cm.Shape(np, np);
  for (int j = 1; j <= np; ++j)
    for (int i = 1; i <= np; ++i) Eng.Cm(i, j) = 0.0;
  // A negative first uncertainty factor leaves Cm all zeros.
  if (Eng.UFModel[1] < 0.0) return;
  for (int i = 1; i <= np; ++i) {
    // A factor below 1 is a fraction of the value: 0.1 with Vs 200 gives σ = 20 and Cm = 400. A
    // factor of 1 or more is σ itself.
    const double sigma = Eng.UFModel[i] < 1.0 ? Eng.UFModel[i] * Eng.rModel[i] : Eng.UFModel[i];
    Eng.Cm(i, i) = sigma * sigma;
  }
}

}  // namespace zv::model
