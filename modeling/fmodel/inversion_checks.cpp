/*
 * Checks the inversion and starting-model-search settings of an InvAnalRecord, each returning
 * empty text on success, else the message of the first setting that fails, built from the header's
 * limits. Within is the shared range test: finite, above 0 and at most a given limit, so NaN,
 * infinities, zero and negatives fail. InversionSettingsFault checks the iteration count and then
 * defers to InversionParameterFault, the part the search shares.
 */
#include "modeling/fmodel/inversion_checks.h"

#include <cmath>

#include "project/text_format.h"

namespace zv::model {

namespace {

using zv::project::Printf;

bool Within(double v, double most) {
  return std::isfinite(v) && v > 0.0 && v <= most;
}

std::string FactorFault(const char* name, double factor) {
  if (Within(factor, kMaxUncertaintyFactor)) return {};
  return Printf("The %s must lie above 0 and at most %g.", name, kMaxUncertaintyFactor);
}

std::string BoundsFault(const char* name, double lower, double upper) {
  // The lower bound must lie strictly below the upper: 10 to 10 fails.
  if (Within(lower, kMaxBound) && Within(upper, kMaxBound) && lower < upper) return {};
  return Printf("The bounds of %s must lie above 0 and at most %g, the lower below the upper (not %g to %g).",
                name, kMaxBound, lower, upper);
}

}  // namespace

std::string InversionSettingsFault(const InvAnalRecord& inv) {
  if (inv.runCount < 1) return kNoIterationsText;
  if (inv.runCount > kMaxIterations)
    return Printf("The number of iterations must lie in 1..%d.", kMaxIterations);
  return InversionParameterFault(inv);
}

std::string InversionParameterFault(const InvAnalRecord& inv) {
  if (inv.MODELPARM < 1 || inv.MODELPARM > 3)
    return "The model parameters must be 1 (Vs), 2 (H) or 3 (Vs&H).";
  // All four texts are built before the loop, and the first non-empty one is returned, in the
  // order H factor, Vs factor, H bounds, Vs bounds.
  for (const std::string& fault :
       {FactorFault("uncertainty factor of H", inv.UF_H), FactorFault("uncertainty factor of Vs", inv.UF_VS),
        BoundsFault("H", inv.LB_H, inv.UB_H), BoundsFault("Vs", inv.LB_VS, inv.UB_VS)})
    if (!fault.empty()) return fault;
  return {};
}

std::string StartingModelSearchFault(const InvAnalRecord& smp) {
  if (smp.runCount < 1) return kNoRatiosText;
  if (smp.runCount > kMaxDepthRatios)
    return Printf("The number of Depth-to-WaveL Ratios must lie in 1..%d.", kMaxDepthRatios);
  // The two ratios need not be ordered: 2 to 0.5 passes.
  if (!Within(smp.ratioFrom, kMaxDepthRatio) || !Within(smp.ratioTo, kMaxDepthRatio))
    return Printf("The Depth-to-WaveL Ratios must lie above 0 and at most %g (not %g to %g).", kMaxDepthRatio,
                  smp.ratioFrom, smp.ratioTo);
  return {};
}

std::string DataUncertaintyFault(double factor) {
  return FactorFault("data uncertainty factor", factor);
}

}  // namespace zv::model
