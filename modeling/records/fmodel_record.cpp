/*
 * Owns the two FModelRecord globals and builds them. MakeDefaultFModelRecord sets the parameter
 * defaults, and MakeTheoDispRecord derives a theoretical record from a model's capacities and run
 * settings; both finish with SetDispersionDefaults. AllocateFModelArrays sizes the arrays from the
 * capacity fields and discards their contents. The Grow functions lengthen arrays by doubling and
 * keep their contents. Capacities are set before allocation, and SetDispersionDefaults grows
 * capacities before it writes receiver and pair entries, so every write stays within the vector
 * sizes.
 */
#include "modeling/records/fmodel_record.h"

#include <algorithm>
#include <climits>
#include <string>

#include "numerics/numeric_error.h"

namespace zv::model {

std::unique_ptr<FModelRecord> FModelParam;
std::unique_ptr<FModelRecord> TheoDispInfo;

namespace {

void (*g_modelSourceListsReset)() = nullptr;

// Default capacities of a fresh parameter record.
constexpr int kDefaultCapLayers = 50;
constexpr int kDefaultCapCurves = 20;
constexpr int kDefaultCapReceivers = 16;
constexpr int kDefaultCapPoints = 200;
constexpr int kDefaultCapArrayData = 4000;

// Discards every entry and zero-fills the vector to the new length; a negative capacity gives an
// empty vector.
template <class T>
void Recreate(std::vector<T>& v, int capacity) {
  v.assign(static_cast<std::size_t>(std::max(capacity, 0)), T{});
}

// Keeps the existing entries; only the added ones are zero.
template <class T>
void Lengthen(std::vector<T>& v, int capacity) {
  v.resize(static_cast<std::size_t>(std::max(capacity, 0)), T{});
}

// Doubles `capacity` until `count` fits and lengthens the arrays it bounds, keeping their
// entries. Returns 1 when it grew, else 0.
template <class... Arrays>
int GrowKeeping(int& capacity, long long count, Arrays&... arrays) {
  // DoubledCapacity throws before any array changes, so a failed growth leaves the record as it
  // was.
  const int grown = DoubledCapacity(capacity, count);
  if (grown == capacity) return 0;
  (Lengthen(arrays, grown), ...);
  capacity = grown;
  return 1;
}

// Settings shared by both records' defaults: curve counts, receivers and pairs.
void SetDispersionDefaults(FModelRecord& r) {
  // A record copied from a model with capacities below the defaults still gets room for them.
  GrowPointCapacity(r, 50);
  GrowReceiverCapacity(r, 8);
  // 50 points on 7 curves need 350 array entries; with the default capacity of 4000, nothing grows
  // here.
  GrowArrayDataCapacity(r, 50 * 7);
  GrowCurveCapacity(r, 7);
  // The layer arrays grow only when nLayers exceeds capLayers; a default record's 10 layers fit in
  // 50.
  GrowLayerCapacity(r, r.nLayers);
  r.DispCurvInfo = 1;
  r.incRatio = 1.07;
  r.nDispPointsG = 50;
  r.xDomainType = 1;
  r.xMinGlobal = 1.0;
  r.xMaxGlobal = 100.0;
  r.nReceivers = 8;
  double loc = 0.5;
  // Receivers are placed at 0.5, 1, 2, 4, 8, 16, 32 and 64, each twice the one before; the writes
  // stay within the 8 receivers made room for above.
  for (int i = 0; i < r.nReceivers; ++i, loc *= 2.0) r.receiverLoc[i] = loc;
  r.nDispPoints = 50;
  r.nDispCurves = 7;
  // Pairs of neighbouring receivers, 1:2 up to 7:8, given as 1-based numbers into receiverLoc.
  for (int i = 0; i < r.nDispCurves; ++i) {
    r.pairRec1[i] = i + 1;
    r.pairRec2[i] = i + 2;
  }
}

}  // namespace

void SetModelSourceListsReset(void (*reset)()) {
  g_modelSourceListsReset = reset;
}

// Every capacity field must be set before the call: each vector is rebuilt to exactly its
// capacity, so the sizes and capacity fields agree afterwards.
void AllocateFModelArrays(FModelRecord& r) {
  for (auto* v : {&r.layerH, &r.layerVp, &r.layerVs, &r.layerRho, &r.layerNu, &r.layerDamping})
    Recreate(*v, r.capLayers);
  for (auto* v : {&r.velocityG, &r.frequencyG, &r.wavelengthG, &r.xArray}) Recreate(*v, r.capPoints);
  Recreate(r.receiverLoc, r.capReceivers);
  Recreate(r.velocityA, r.capArrayData);
  Recreate(r.wavelengthA, r.capArrayData);
  Recreate(r.pairRec1, r.capCurves);
  Recreate(r.pairRec2, r.capCurves);
  Recreate(r.pairXMin, r.capCurves);
  Recreate(r.pairXMax, r.capCurves);
}

FModelRecord MakeDefaultFModelRecord() {
  FModelRecord r;
  r.capLayers = kDefaultCapLayers;
  r.capCurves = kDefaultCapCurves;
  r.capReceivers = kDefaultCapReceivers;
  r.capPoints = kDefaultCapPoints;
  r.capArrayData = kDefaultCapArrayData;
  // The arrays must exist at their capacities before SetDispersionDefaults writes receiver
  // locations and pairs into them.
  AllocateFModelArrays(r);
  r.analysis = 3;
  r.nSubLayers = 16;
  r.fDispBulb = 1.75;
  r.nLayers = 10;
  r.dispCurvType = 2;
  r.GlobalRecType = 3;
  r.GlobalRec1Loc = 1.0;
  r.GlobalRec2Loc = 2.0;
  r.plotColor = 2;
  r.plotMarker = 12;
  SetDispersionDefaults(r);
  return r;
}

FModelRecord MakeTheoDispRecord(const FModelRecord& model) {
  FModelRecord r;
  r.capLayers = model.capLayers;
  r.capCurves = model.capCurves;
  r.capReceivers = model.capReceivers;
  r.capPoints = model.capPoints;
  r.capArrayData = model.capArrayData;
  // Only the model's sizes are taken, not its array contents: the theoretical arrays start
  // zero-filled.
  AllocateFModelArrays(r);
  r.analysis = model.analysis;
  r.nSubLayers = model.nSubLayers;
  r.fDispBulb = model.fDispBulb;
  r.nLayers = model.nLayers;
  r.dispCurvType = 1;
  r.GlobalRecType = 0;
  r.GlobalRec1Loc = 0.0;
  r.GlobalRec2Loc = 0.0;
  r.plotColor = 0;
  r.plotMarker = 11;
  SetDispersionDefaults(r);
  return r;
}

void InitializeFModel() {
  FModelParam = std::make_unique<FModelRecord>(MakeDefaultFModelRecord());
  // The reset runs only once FModelParam holds the new record.
  if (g_modelSourceListsReset) g_modelSourceListsReset();
}

void InitializeTheoDispInfo() {
  if (FModelParam) {
    TheoDispInfo = std::make_unique<FModelRecord>(MakeTheoDispRecord(*FModelParam));
  } else {
    // Without FModelParam, the theoretical record is derived from a temporary default record, and
    // FModelParam stays null.
    TheoDispInfo = std::make_unique<FModelRecord>(MakeTheoDispRecord(MakeDefaultFModelRecord()));
  }
}

void FinalizeFModel() {
  FModelParam.reset();
}

void FinalizeTheoDispInfo() {
  TheoDispInfo.reset();
}

int DoubledCapacity(int capacity, long long count) {
  // Example: capacity 20 and count 50 double through 40 to 80, which is returned; capacity 0
  // starts doubling from 1.
  if (count <= capacity) return capacity;
  long long grown = std::max(capacity, 1);
  while (grown < count) grown *= 2;
  // The loop ends at a value of at least count, so any count above INT_MAX throws.
  if (grown > INT_MAX)
    throw numerics::NumericalFailure("Cannot hold " + std::to_string(count) + " entries in a record.");
  return static_cast<int>(grown);
}

int GrowLayerCapacity(FModelRecord& r, int count) {
  // The six layer arrays share capLayers, so they always grow together.
  return GrowKeeping(r.capLayers, count, r.layerH, r.layerVp, r.layerVs, r.layerRho, r.layerNu,
                     r.layerDamping);
}

int GrowCurveCapacity(FModelRecord& r, int count) {
  return GrowKeeping(r.capCurves, count, r.pairRec1, r.pairRec2, r.pairXMin, r.pairXMax);
}

int GrowReceiverCapacity(FModelRecord& r, int count) {
  return GrowKeeping(r.capReceivers, count, r.receiverLoc);
}

int GrowPointCapacity(FModelRecord& r, int count) {
  return GrowKeeping(r.capPoints, count, r.velocityG, r.frequencyG, r.wavelengthG, r.xArray);
}

int GrowArrayDataCapacity(FModelRecord& r, long long count) {
  return GrowKeeping(r.capArrayData, count, r.velocityA, r.wavelengthA);
}

}  // namespace zv::model
