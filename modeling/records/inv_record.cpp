/*
 * Owns the INV and SMP history records, allocates their matrices and grows them while keeping
 * stored rows. AllocateInvAnalArrays builds every matrix from the capacity fields and drops the
 * contents. GrowInvAnalRecord raises the capacities and copies the overlap of the old and new
 * index ranges into new matrices. RenewInvAnalHistories replaces both records with fresh defaults
 * that carry over the previous settings. StoreGivenModelAsFirstRow fills row 0 of INV from
 * FModelParam, growing INV through FS_UpdateINVarray first.
 */
#include "modeling/records/inv_record.h"

#include <algorithm>

#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"

using zv::numerics::DMatrix;
using zv::numerics::dmatrix;
using zv::numerics::dvector;

namespace zv::model {

std::unique_ptr<InvAnalRecord> INV;
std::unique_ptr<InvAnalRecord> SMP;

void AllocateInvAnalArrays(InvAnalRecord& r) {
  // Bounds are inclusive, so capRows 50 gives 51 rows and capLayers 50 gives 51 columns; the extra
  // column is where rowDepth keeps the drawing end at column nLayers.
  const long rows = std::max(r.capRows, 0);
  const long layers = std::max(r.capLayers, 0);
  for (DMatrix* m :
       {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowRho, &r.rowNu, &r.rowDamping, &r.rowResolution})
    *m = dmatrix(0, rows, 0, layers);
  r.rowFreq = dmatrix(0, rows, 0, std::max(r.capPoints, 0));
  r.rowVel = dmatrix(0, rows, 0, std::max(r.capArrayData, 0));
  r.rowWaveL = dmatrix(0, rows, 0, std::max(r.capArrayData, 0));
  r.rowRMS = dvector(0, rows);
}

namespace {

// A copy of m with rows 0..rows and columns 0..cols, its stored entries kept.
DMatrix Regrown(const DMatrix& m, long rows, long cols) {
  // Only the overlap of both index ranges is copied; every other entry stays zero.
  DMatrix grown = dmatrix(0, rows, 0, cols);
  if (!m.allocated()) return grown;
  for (long r = 0; r <= std::min(rows, m.rhi()); ++r)
    for (long c = 0; c <= std::min(cols, m.chi()); ++c) grown[r][c] = m[r][c];
  return grown;
}

}  // namespace

void GrowInvAnalRecord(InvAnalRecord& r, int capRows, int capPoints, int capArrayData, int capLayers) {
  // Requests below the current capacities are raised to them, so a call can only grow the record;
  // passing 0 leaves a capacity as it is.
  capRows = std::max(r.capRows, capRows);
  capPoints = std::max(r.capPoints, capPoints);
  capArrayData = std::max(r.capArrayData, capArrayData);
  capLayers = std::max(r.capLayers, capLayers);
  // rowH alone marks whether the matrices exist; a record without it is allocated from scratch
  // instead of copied.
  const bool fresh = !r.rowH.allocated();
  if (!fresh && capRows == r.capRows && capPoints == r.capPoints && capArrayData == r.capArrayData &&
      capLayers == r.capLayers)
    return;
  r.capRows = capRows;
  r.capPoints = capPoints;
  r.capArrayData = capArrayData;
  r.capLayers = capLayers;
  if (fresh) {
    AllocateInvAnalArrays(r);
    return;
  }
  for (DMatrix* m :
       {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowRho, &r.rowNu, &r.rowDamping, &r.rowResolution})
    *m = Regrown(*m, capRows, capLayers);
  r.rowFreq = Regrown(r.rowFreq, capRows, capPoints);
  r.rowVel = Regrown(r.rowVel, capRows, capArrayData);
  r.rowWaveL = Regrown(r.rowWaveL, capRows, capArrayData);
  // rowRMS is a vector, so its stored rows are copied separately from the matrices.
  numerics::DVector rms = dvector(0, capRows);
  if (r.rowRMS.allocated())
    for (long i = 0; i <= std::min<long>(capRows, r.rowRMS.hi()); ++i) rms[i] = r.rowRMS[i];
  r.rowRMS = std::move(rms);
}

InvAnalRecord MakeDefaultInvAnalRecord(bool smp) {
  InvAnalRecord r;
  r.capLayers = 50;
  r.capCurves = 20;
  r.capPoints = 200;
  r.capArrayData = 4000;
  r.capRows = 50;
  // SMP starts with 10 ratios from 0.35 to 0.65, and INV with 5 iterations and no ratio range;
  // both fit within the 50 default rows.
  r.spareCount = smp ? 20 : 0;
  r.runCount = smp ? 10 : 5;
  r.ratioFrom = smp ? 0.35 : 0.0;
  r.ratioTo = smp ? 0.65 : 0.0;
  // Allocation comes after every capacity is set, because AllocateInvAnalArrays reads only those
  // fields.
  AllocateInvAnalArrays(r);
  r.UF_H = 0.2;
  r.UF_VS = 0.05;
  r.LB_H = 0.01;
  r.UB_H = 50.0;
  r.LB_VS = 10.0;
  r.UB_VS = 100000.0;
  r.MODELPARM = 1;
  r.ModelSourceIndex = 0;
  return r;
}

void InitializeInvAnal() {
  INV = std::make_unique<InvAnalRecord>(MakeDefaultInvAnalRecord(false));
  SMP = std::make_unique<InvAnalRecord>(MakeDefaultInvAnalRecord(true));
}

void RenewInvAnalHistories() {
  // If either record is missing, both are replaced by defaults, so the settings of the remaining
  // one are not kept.
  if (!INV || !SMP) {
    InitializeInvAnal();
    return;
  }
  for (bool smp : {false, true}) {
    std::unique_ptr<InvAnalRecord>& old = smp ? SMP : INV;
    auto fresh = std::make_unique<InvAnalRecord>(MakeDefaultInvAnalRecord(smp));
    // Counts, stored rows, spareCount and ModelSourceIndex keep their fresh defaults, so the new
    // history is empty and starts from the given model.
    fresh->runCount = old->runCount;
    fresh->ratioFrom = old->ratioFrom;
    fresh->ratioTo = old->ratioTo;
    fresh->UF_H = old->UF_H;
    fresh->UF_VS = old->UF_VS;
    fresh->LB_H = old->LB_H;
    fresh->UB_H = old->UB_H;
    fresh->LB_VS = old->LB_VS;
    fresh->UB_VS = old->UB_VS;
    fresh->MODELPARM = old->MODELPARM;
    // Rows up to runCount must exist: for example, runCount 80 raises capRows from 50 to 81, while
    // 5 or 10 leave it at 50. A negative runCount counts as 0.
    GrowInvAnalRecord(*fresh, std::max(fresh->runCount, 0) + 1, 0, 0, 0);
    // The assignment releases the previous record.
    old = std::move(fresh);
  }
}

void FinalizeInvAnal() {
  INV.reset();
  SMP.reset();
}

int StoreGivenModelAsFirstRow() {
  // nLayers 0 marks INV as holding no profile; a stored profile is never overwritten.
  if (!INV || !FModelParam || INV->nLayers != 0) return 0;
  const FModelRecord& model = *FModelParam;
  // n is the smallest of the model's layer count, its capacity and the length of layerH; for
  // example, nLayers 10 with capLayers 50 gives 10.
  const int n = std::min({model.nLayers, model.capLayers, static_cast<int>(model.layerH.size())});
  if (n <= 0) return 0;
  InvAnalRecord& inv = *INV;
  // nLayers is set before the growth because FS_UpdateINVarray sizes the layer columns from INV's
  // counts.
  inv.nLayers = n;
  // Nothing is stored yet, so a growth that drops the rows loses nothing.
  FS_UpdateINVarray();
  double depth = 0.0;
  for (int i = 0; i < n; ++i) {
    inv.rowH[0][i] = model.layerH[i];
    inv.rowVp[0][i] = model.layerVp[i];
    inv.rowVs[0][i] = model.layerVs[i];
    inv.rowRho[0][i] = model.layerRho[i];
    inv.rowNu[0][i] = model.layerNu[i];
    inv.rowDamping[0][i] = model.layerDamping[i];
    // Each layer's top is the sum of the thicknesses above it.
    inv.rowDepth[0][i] = depth;
    depth += model.layerH[i];
  }
  if (n >= 2) {
    const double last = model.layerH[n - 1];
    const double prev = model.layerH[n - 2];
    // Example: thicknesses 2, 3 and 10 give tops 0, 2 and 5; since 10 exceeds 2 * 3, the drawing
    // ends at 5 + 3 = 8, whereas a last entry of 5 would end at 10. Column n exists because
    // capLayers is at least n after the growth.
    inv.rowDepth[0][n] = inv.rowDepth[0][n - 1] + (last <= 2.0 * prev ? last : prev);
  } else if (model.layerH[0] > 0.0) {
    inv.rowDepth[0][1] = model.layerH[0];
  }
  return 1;
}

}  // namespace zv::model
