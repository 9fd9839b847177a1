/*
 * Grows the arrays of the INV and SMP history records and of TheoDispInfo so they can hold the
 * counts a run is about to write. New capacities are set to count + 1, and a count of INT_MAX or
 * more throws NumericalFailure. UpdateTheoDispArray first sizes the curve arrays, then zeroes the
 * entries in use, then takes the layer count from FModelParam. FS_AllocateModelInfo stores count
 * in NLM only when kind is 1.
 */
#include "modeling/records/array_growth.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "numerics/numeric_error.h"

namespace zv::model {

int NLM = 0;

void FS_AllocateModelInfo(int kind, int count) {
  if (kind == 1) NLM = count;
}

void FS_AllocateObsData(int /*count*/) {}
void FS_AllocatePropLayer(int /*count*/) {}
void FS_DeAllocatePropLayer() {}
void FS_DeAllocateRecSetup() {}
void FS_DeAllocateObsData() {}
void DeAllocatePropLayer() {}
void DeAllocateModelInfo() {}
void DeAllocateObsData() {}
void DeAllocateRecSetup() {}

namespace {

// count + 1 as a capacity; a count that leaves no room in an int is a failed run.
int CapacityAbove(long long count) {
  // Example: a count of 5 gives a capacity of 6. INT_MAX itself is refused because count + 1 would
  // not fit in an int.
  if (count >= INT_MAX) throw numerics::NumericalFailure("A record cannot hold the counts of this run.");
  return static_cast<int>(count + 1);
}

void UpdateHistoryRecord(InvAnalRecord* r) {
  if (r == nullptr) return;
  bool grew = false;
  auto raise = [&grew](int& capacity, long long count) {
    // A capacity only rises, and only when the count exceeds it; a count equal to the capacity
    // leaves it alone.
    if (count > capacity) {
      capacity = CapacityAbove(count);
      grew = true;
    }
  };
  raise(r->capRows, r->runCount);
  // The array data holds every curve's points, so nPoints 200 and nCurves 5 need 1000 values. The
  // product is taken in long long so it cannot overflow an int first.
  raise(r->capArrayData, static_cast<long long>(r->nPoints) * r->nCurves);
  raise(r->capLayers, r->nLayers);
  raise(r->capPoints, r->nPoints);
  // AllocateInvAnalArrays is called once, after every capacity has been checked, and only if at
  // least one grew.
  if (grew) AllocateInvAnalArrays(*r);
}

void Recreate(std::vector<double>& v, int capacity) {
  // Discards the old contents: every entry becomes 0, and a negative capacity gives an empty
  // vector.
  v.assign(static_cast<std::size_t>(std::max(capacity, 0)), 0.0);
}

// Zeroes the first `count` entries (never beyond the array).
void ZeroFirst(std::vector<double>& v, long long count) {
  // A negative count zeroes nothing.
  const auto n = static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(v.size())));
  std::fill(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
}

}  // namespace

void FS_UpdateINVarray() {
  UpdateHistoryRecord(INV.get());
}

void FS_UpdateSMParray() {
  UpdateHistoryRecord(SMP.get());
}

void UpdateTheoDispArray() {
  if (!TheoDispInfo) return;
  FModelRecord& t = *TheoDispInfo;
  bool pointsGrew = false;
  if (t.dispCurvType == 2) {
    const long long values = static_cast<long long>(t.nDispCurves) * t.nDispPoints;
    if (values > t.capArrayData) {
      t.capArrayData = CapacityAbove(values);
      Recreate(t.velocityA, t.capArrayData);
      Recreate(t.wavelengthA, t.capArrayData);
    }
    if (t.nDispPoints > t.capPoints) {
      // For array curves the point capacity grows through DoubledCapacity, not CapacityAbove.
      t.capPoints = DoubledCapacity(t.capPoints, t.nDispPoints);
      pointsGrew = true;
    }
  } else if (t.dispCurvType == 1 && t.nDispPointsG > t.capPoints) {
    t.capPoints = CapacityAbove(t.nDispPointsG);
    pointsGrew = true;
  }
  // Recreating also zeroes these arrays, xArray included.
  if (pointsGrew)
    for (auto* v : {&t.velocityG, &t.frequencyG, &t.wavelengthG, &t.xArray}) Recreate(*v, t.capPoints);
  // Grown first, so the entries in use are all inside their arrays.
  if (t.dispCurvType == 2) {
    const long long values = static_cast<long long>(t.nDispCurves) * t.nDispPoints;
    ZeroFirst(t.velocityA, values);
    ZeroFirst(t.wavelengthA, values);
    ZeroFirst(t.xArray, t.nDispPoints);
  } else if (t.dispCurvType == 1) {
    for (auto* v : {&t.velocityG, &t.frequencyG, &t.wavelengthG}) ZeroFirst(*v, t.nDispPointsG);
  }
  if (!FModelParam) return;
  // The layer count is copied before the capacity check, so capLayers is measured against the
  // forward model's count. Without FModelParam, nLayers keeps its old value.
  t.nLayers = FModelParam->nLayers;
  if (t.nLayers > t.capLayers) {
    t.capLayers = CapacityAbove(t.nLayers);
    for (auto* v : {&t.layerH, &t.layerVp, &t.layerVs, &t.layerRho, &t.layerNu, &t.layerDamping})
      Recreate(*v, t.capLayers);
  }
}

}  // namespace zv::model
