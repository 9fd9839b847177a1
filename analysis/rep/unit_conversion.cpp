/*
 * Re-expresses stored lengths of pair and curve lists in a new unit, in place. ConvertPairLengths
 * and ConvertCurveLengths walk their lists from item 1 to the item count, skip null items, and
 * pass each value through ConvertLength.
 */
#include "analysis/rep/unit_conversion.h"

#include <algorithm>

namespace zv::analysis {

double ConvertLength(double v, double oldFactor, double newFactor) {
  // Multiplies before dividing: v = 1000 with oldFactor 0.3048 and newFactor 1 gives 304.8.
  return v * oldFactor / newFactor;
}

void ConvertPairLengths(PairList* pairs, double oldFactor, double newFactor) {
  const int count = zv::lists::ListNumItems(pairs);
  for (int position = 1; position <= count; ++position) {
    project::PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr) continue;
    const int n = UsablePointCount(*pair);
    // Pair points are indexed from 0 to n - 1, unlike the 1-based curve points below.
    for (int j = 0; j < n; ++j) {
      pair->DispVel[j] = ConvertLength(pair->DispVel[j], oldFactor, newFactor);
      pair->DispWavelength[j] = ConvertLength(pair->DispWavelength[j], oldFactor, newFactor);
    }
  }
}

void ConvertCurveLengths(CurveList* curves, double oldFactor, double newFactor, bool position) {
  const int count = zv::lists::ListNumItems(curves);
  for (int p = 1; p <= count; ++p) {
    project::DispCurveRecord* curve = zv::lists::ListGetItem(curves, p);
    if (curve == nullptr) continue;
    // A curve whose arrays stop short of NumPoints is read only as far as the shortest one. For
    // example, NumPoints 50 and VelSD.hi() 40 convert points 1..40.
    const long n = std::min<long>({curve->NumPoints, curve->Vel.hi(), curve->WaveL.hi(), curve->VelSD.hi()});
    for (long i = 1; i <= n; ++i) {
      curve->Vel[i] = ConvertLength(curve->Vel[i], oldFactor, newFactor);
      curve->WaveL[i] = ConvertLength(curve->WaveL[i], oldFactor, newFactor);
      curve->VelSD[i] = ConvertLength(curve->VelSD[i], oldFactor, newFactor);
    }
    // Position changes only on request, so callers decide whether a curve's place on the line is a
    // length to convert.
    if (position) curve->Position = ConvertLength(curve->Position, oldFactor, newFactor);
  }
}

}  // namespace zv::analysis
