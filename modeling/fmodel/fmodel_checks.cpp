/*
 * Judges a forward-model record before a run or a reader uses it. Each check returns a null
 * pointer or empty text when the record passes, else a fixed message or one formatted with Printf.
 * The table-wide checks (LayerTableFault, ReceiverFault, SamplingFault) call or repeat the per-row
 * and per-count checks that a reader calls line by line, so both paths judge a record alike. Loops
 * that are not preceded by a capacity check stop at the smaller of the count and the matching
 * capacity. DispersionFault is the only check that changes the record, clearing DispCurvInfo
 * before the checks it calls read it.
 */
#include "modeling/fmodel/fmodel_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "modeling/engine/run_settings.h"
#include "modeling/engine/thin_layer_mesh.h"
#include "project/text_format.h"

namespace zv::model {

namespace {

// A NaN fails both tests, since every comparison with it is false.
bool PositiveFinite(double v) {
  return std::isfinite(v) && v > 0.0;
}

// A velocity may be 0 (not given) but never negative or non-finite.
bool UsableVelocity(double v) {
  return std::isfinite(v) && v >= 0.0;
}

// Two of the three values must be nonzero, a zero counting as not given. Vp 141.4214 and Vs 100
// without nu pass (20000.01 against 20000), while Vp 141.42 fails (19999.6).
bool UsableVelocities(double vp, double vs, double nu) {
  if (!UsableVelocity(vp) || !UsableVelocity(vs) || !std::isfinite(nu)) return false;
  // Each comparison adds 1 when true, so this counts the values given.
  const int given = (vp != 0.0) + (vs != 0.0) + (nu != 0.0);
  if (given < 2) return false;
  if (nu != 0.0 && (nu < 0.0 || nu >= 0.5)) return false;
  // Without a Poisson's ratio it follows from Vp / Vs, and is negative below sqrt(2).
  if (nu == 0.0 && vp * vp < 2.0 * vs * vs) return false;
  return true;
}

bool Within(int count, int low, int high) {
  return count >= low && count <= high;
}

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

// Reads no further than capPoints even when nDispPointsG is larger; a count of 0 or below gives
// false.
bool HoldsGlobalCurve(const FModelRecord& r) {
  const int n = std::min(r.nDispPointsG, r.capPoints);
  for (int i = 0; i < n; ++i)
    if (r.velocityG[At(i)] != 0.0) return true;
  return false;
}

// The product is taken in long long with negative counts raised to 0, because 1000000 points times
// 10000 curves overflows an int; the walk stops at capArrayData.
bool HoldsArrayCurves(const FModelRecord& r) {
  const long long n = std::min<long long>(
      static_cast<long long>(std::max(r.nDispPoints, 0)) * std::max(r.nDispCurves, 0), r.capArrayData);
  for (long long i = 0; i < n; ++i)
    if (r.velocityA[static_cast<std::size_t>(i)] != 0.0) return true;
  return false;
}

}  // namespace

std::string AnalysisTypeFault(const FModelRecord& r) {
  if (r.analysis >= 2 && r.analysis <= 4) return {};
  return zv::project::Printf("The analysis type must be 2 (2D), 3 (3D) or 4 (Enhanced 3D), not %d.",
                             r.analysis);
}

std::string CurveChoiceFault(const FModelRecord& r) {
  if (r.dispCurvType != 1 && r.dispCurvType != 2)
    return zv::project::Printf("The dispersion curve must be 1 (Global) or 2 (Array), not %d.",
                               r.dispCurvType);
  // GlobalRecType is judged only for the global curve; with the array curves any value passes.
  if (r.dispCurvType == 1 && r.GlobalRecType != 3 && r.GlobalRecType != 4)
    return zv::project::Printf("The receivers must be 3 (Standard) or 4 (Given distances), not %d.",
                               r.GlobalRecType);
  return {};
}

// Judged kind by kind: a bad thickness in row 5 is reported before a bad velocity in row 1. The
// rows read stop at capLayers.
const char* LayerTableFault(const FModelRecord& r) {
  if (r.nLayers < 1) return kLayerCountText;
  const int n = std::min(r.nLayers, r.capLayers);
  for (int i = 0; i < n; ++i)
    if (!PositiveFinite(r.layerH[At(i)])) return kInvalidThicknessText;
  for (int i = 0; i < n; ++i)
    if (!UsableVelocities(r.layerVp[At(i)], r.layerVs[At(i)], r.layerNu[At(i)])) return kInvalidVelocityText;
  for (int i = 0; i < n; ++i)
    if (!PositiveFinite(r.layerRho[At(i)])) return kInvalidDensityText;
  return nullptr;
}

// Row i must lie within the three layer vectors; the order of the tests matches LayerTableFault's.
const char* LayerRowFault(const FModelRecord& r, int i) {
  if (!PositiveFinite(r.layerH[At(i)])) return kInvalidThicknessText;
  if (!UsableVelocities(r.layerVp[At(i)], r.layerVs[At(i)], r.layerNu[At(i)])) return kInvalidVelocityText;
  if (!PositiveFinite(r.layerRho[At(i)])) return kInvalidDensityText;
  return nullptr;
}

std::string MeshSettingsFault(const FModelRecord& r) {
  // The absolute value is taken, so an analysis of -3 or -4 is judged like 3 or 4.
  const int type = std::abs(r.analysis);
  if (type != 3 && type != 4) return {};
  // The engine's values for 0 (run_settings.cpp).
  constexpr int kDefaultSublayers = 16;
  constexpr double kDefaultBulb = 4.0;
  if (r.nSubLayers < 0 || r.nSubLayers > kMaxMeshSublayers)
    return zv::project::Printf("No. of Sublayers must be 0 (for %d) or lie in 1..%d.", kDefaultSublayers,
                               kMaxMeshSublayers);
  MeshSettings mesh;
  // Zeros become the engine's defaults, so the fit below judges the mesh the engine would build.
  mesh.nSubLayers = r.nSubLayers == 0 ? kDefaultSublayers : r.nSubLayers;
  mesh.fDispBulb = r.fDispBulb == 0.0 ? kDefaultBulb : r.fDispBulb;
  mesh.Enhanced3D = type == 4 ? 1 : 0;
  // A record without layers is judged as one layer.
  const int layers = std::max(r.nLayers, 1);
  if (MostMeshEntries(layers, mesh) <= kMaxThinLayerEntries) return {};
  const std::string fit = zv::project::Printf("the mesh of %d layers must fit the engine's %d entries",
                                              layers, kMaxThinLayerEntries);
  // Shown rounded down, so that the value shown passes.
  const double most = std::floor(MostDispBulb(layers, mesh) * 1000.0) / 1000.0;
  // No positive bulb fits (or the result is NaN), so only fewer sublayers can help, and the
  // message names no bulb limit.
  if (!(most > 0.0)) return "A 3-D model of so many layers has too many sublayers: " + fit + ".";
  // The message offers 0 only when the default bulb of 4 fits with these sublayers.
  MeshSettings byDefault = mesh;
  byDefault.fDispBulb = kDefaultBulb;
  const std::string zero = MostMeshEntries(layers, byDefault) <= kMaxThinLayerEntries
                               ? zv::project::Printf("be 0 (for %g) or ", kDefaultBulb)
                               : "";
  return zv::project::Printf("F. of Displ. Bulb must %slie above 0 and at most %g with %d sublayers: %s.",
                             zero.c_str(), most, mesh.nSubLayers, fit.c_str());
}

const char* GlobalReceiversFault(const FModelRecord& r) {
  if (r.dispCurvType != 1 || r.GlobalRecType != 4) return nullptr;
  // E.g. 5 and 10 pass; 10 and 5, or 0 and 10, fail.
  return PositiveFinite(r.GlobalRec1Loc) && std::isfinite(r.GlobalRec2Loc) &&
                 r.GlobalRec1Loc < r.GlobalRec2Loc
             ? nullptr
             : kReceiverSetupText;
}

const char* ReceiverCountFault(const FModelRecord& r) {
  if (r.dispCurvType != 2) return nullptr;
  // The count must lie within both the fixed limit and the record's capacity.
  return Within(r.nReceivers, 1, kMaxReceivers) && r.nReceivers <= r.capReceivers ? nullptr
                                                                                  : kReceiverSetupText;
}

const char* ReceiverLocationFault(const FModelRecord& r, int i) {
  if (r.dispCurvType != 2) return nullptr;
  if (!PositiveFinite(r.receiverLoc[At(i)])) return kReceiverSetupText;
  // Equal neighbours pass: 5, 5, 8 passes, 5, 4 fails.
  return i > 0 && r.receiverLoc[At(i)] < r.receiverLoc[At(i - 1)] ? kReceiverSetupText : nullptr;
}

const char* PairCountFault(const FModelRecord& r) {
  if (r.dispCurvType != 2) return nullptr;
  return Within(r.nDispCurves, 1, kMaxPairs) && r.nDispCurves <= r.capCurves ? nullptr : kReceiverSetupText;
}

const char* PairFault(const FModelRecord& r, int c) {
  if (r.dispCurvType != 2) return nullptr;
  const int a = r.pairRec1[At(c)];
  const int b = r.pairRec2[At(c)];
  // Receiver numbers are 1-based: with 4 receivers, (1, 4) passes while (2, 2) and (0, 3) fail.
  return Within(a, 1, r.nReceivers) && Within(b, 1, r.nReceivers) && a != b ? nullptr : kReceiverSetupText;
}

const char* ReceiverFault(const FModelRecord& r) {
  if (const char* fault = GlobalReceiversFault(r)) return fault;
  if (r.dispCurvType != 2) return nullptr;
  // The counts are checked before the loops, so the loops stay within capReceivers and capCurves.
  if (const char* fault = ReceiverCountFault(r)) return fault;
  if (const char* fault = PairCountFault(r)) return fault;
  for (int i = 0; i < r.nReceivers; ++i)
    if (const char* fault = ReceiverLocationFault(r, i)) return fault;
  for (int c = 0; c < r.nDispCurves; ++c)
    if (const char* fault = PairFault(r, c)) return fault;
  return nullptr;
}

const char* SamplingFault(const FModelRecord& r) {
  const bool generated = r.DispCurvInfo == 0;
  // Without experimental data incRatio must be positive or exactly -1.
  if (generated && !(std::isfinite(r.incRatio) && (r.incRatio > 0.0 || r.incRatio == -1.0)))
    return kInvalidSamplingText;
  if (r.dispCurvType == 1) {
    if (!Within(r.nDispPointsG, 1, kMaxCurvePoints)) return kInvalidSamplingText;
    if (generated &&
        !(PositiveFinite(r.xMinGlobal) && PositiveFinite(r.xMaxGlobal) && r.xMinGlobal <= r.xMaxGlobal))
      return kInvalidSamplingText;
    return nullptr;
  }
  if (r.dispCurvType != 2) return nullptr;
  if (!Within(r.nDispPoints, 1, kMaxCurvePoints)) return kInvalidSamplingText;
  // E.g. 1000000 points and 11 curves make 11000000 values, above kMaxArrayValues.
  if (static_cast<long long>(r.nDispPoints) * std::max(r.nDispCurves, 0) > kMaxArrayValues)
    return kInvalidSamplingText;
  if (generated) {
    for (int c = 0; c < std::min(r.nDispCurves, r.capCurves); ++c) {
      const double lo = r.pairXMin[At(c)];
      const double hi = r.pairXMax[At(c)];
      if (!(PositiveFinite(lo) && PositiveFinite(hi) && lo <= hi)) return kInvalidSamplingText;
    }
  }
  return nullptr;
}

bool HoldsExperimentalCurve(const FModelRecord& r) {
  return HoldsGlobalCurve(r) || HoldsArrayCurves(r);
}

const char* MissingCurveFault(const FModelRecord& r) {
  const bool data = r.DispCurvInfo == 1;
  // A 2-D analysis (of either sign) always uses the global curve, whatever dispCurvType says.
  if (r.dispCurvType == 1 || std::abs(r.analysis) == 2)
    return data && HoldsGlobalCurve(r) ? nullptr : kNoGlobalCurveText;
  return data && HoldsArrayCurves(r) ? nullptr : kNoArrayCurveText;
}

const char* DispersionFault(FModelRecord& r) {
  // This runs first, so SamplingFault below judges the generated ranges of a record whose flag
  // claimed data it does not hold.
  if (r.DispCurvInfo == 1 && !HoldsExperimentalCurve(r)) r.DispCurvInfo = 0;
  if (const char* fault = ReceiverFault(r)) return fault;
  if (const char* fault = SamplingFault(r)) return fault;
  return r.DispCurvInfo == 1 ? MissingCurveFault(r) : nullptr;
}

}  // namespace zv::model
