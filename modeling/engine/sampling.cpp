/*
 * Builds the sampling points and receiver set-ups a run computes on, from FModelParam.
 * FS_GetStartMP fills the engine samples, either spaced by SpacePoints or copied from observed
 * data. It writes generated points back into the record, builds the array curves' composite table
 * (FS_ReadCompDispCurve) and ends with FS_PrelimAnal. The composite table maps set-up, pair and
 * point to a 1-based number through RSOffset and RSNData. Sample slots are stored with stride
 * NSAMP, which FS_SearchReceivers and FS_CheckRecNo read.
 */
#include "modeling/engine/sampling.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/run_settings.h"
#include "modeling/records/fmodel_record.h"
#include "numerics/sort.h"

using zv::numerics::DVector;
using zv::numerics::dvector;
using zv::numerics::ivector;

namespace zv::model {

namespace {

template <class T>
T At(const std::vector<T>& v, long i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

// Pair limits of the array curves: the smallest lower and the largest upper limit.
std::pair<double, double> PairRange(const FModelRecord& f) {
  // With no curves the range stays (1e36, 0); limits missing from the record read as 0.
  double lo = 1e36;
  double hi = 0.0;
  for (int c = 0; c < f.nDispCurves; ++c) {
    lo = std::min(lo, At(f.pairXMin, c));
    hi = std::max(hi, At(f.pairXMax, c));
  }
  return {lo, hi};
}

// The k-th receiver set-up of the run; null when there is none.
const RecSetup* SetupAt(int k) {
  if (!Eng.recSetups || k < 1) return nullptr;
  LListNode<std::unique_ptr<RecSetup>>* node = Eng.recSetups->first;
  for (int i = 1; node && i < k; ++i) node = node->next;
  return node ? node->data.get() : nullptr;
}

// Index of entry (pair j, point p) of set-up rs in CompPointNo.
long CompIndex(int rs, int j, int p) {
  return Eng.RSOffset[rs] + static_cast<long>(j - 1) * Eng.RSNData[rs] + p;
}

// Puts the global curve's slot in place: slot 3 is a standard pair, slot 4 the two global
// receiver distances.
void SetGlobalSlot(const FModelRecord& f) {
  // Any other GlobalRecType leaves NPAIR and the slots as they are.
  if (f.GlobalRecType == 3) {
    Eng.NPAIR = 3;
  } else if (f.GlobalRecType == 4) {
    Eng.NRECLOC = 2;
    Eng.RecLoc[1] = f.GlobalRec1Loc;
    Eng.RecLoc[2] = f.GlobalRec2Loc;
    Eng.NPAIR = 4;
    Eng.R1[4] = Eng.RecLoc[1];
    Eng.R2[4] = Eng.RecLoc[2];
  }
}

}  // namespace

void SpacePoints(int n, double xmin, double xmax, double r, double* x) {
  if (n < 1) return;
  const int gaps = n - 1;
  // r 1 spaces evenly, r -1 evenly in log10, and any other r makes each gap r times the last. x is
  // 1-based, and a single point is xmin.
  if (r == 1.0) {
    const double step = gaps > 0 ? (xmax - xmin) / gaps : 0.0;
    for (int i = 1; i <= n; ++i) x[i] = xmin + (i - 1) * step;
  } else if (r == -1.0) {
    // For example, 3 points from 1 to 100 give d = 1 and points 1, 10, 100. The logarithm needs
    // xmin and xmax above 0.
    const double d = gaps > 0 ? std::log10(xmax / xmin) / gaps : 0.0;
    for (int i = 1; i <= n; ++i) x[i] = gaps > 0 ? std::pow(10.0, std::log10(xmin) + (i - 1) * d) : xmin;
  } else {
    // a is the first gap, chosen so the gaps sum to xmax - xmin; e.g. 3 points from 0 to 3 with r
    // 2 give a = 1 and points 0, 1, 3.
    const double a = gaps > 0 ? (r - 1.0) * (xmax - xmin) / (std::pow(r, gaps) - 1.0) : 0.0;
    for (int i = 1; i <= n; ++i) x[i] = xmin + a * (std::pow(r, i - 1) - 1.0) / (r - 1.0);
  }
}

int FS_GetStartMP() {
  FModelRecord& f = *FModelParam;
  RunSettingsRecord& s = RunSettings;
  s.SamplingQty = f.xDomainType;
  // Array curves without observed data are sampled by frequency (SamplingQty other than 1).
  if (f.DispCurvInfo == 0 && f.dispCurvType == 2) s.SamplingQty = 2;

  double xmin = f.xMinGlobal;
  double xmax = f.xMaxGlobal;
  int nSamp = f.nDispPointsG;
  // Array curves take their count from nDispPoints and their range from the pair limits.
  if (f.dispCurvType != 1) {
    nSamp = f.nDispPoints;
    std::tie(xmin, xmax) = PairRange(f);
  }
  if (s.RunDispCurvType == 1) SetGlobalSlot(f);

  if (s.ObsDataGiven == 0) {
    // Clamped to the sample room; a negative count gives no samples.
    Eng.NSAMP = std::clamp<int>(nSamp, 0, static_cast<int>(Eng.room.samples));
    const int n = Eng.NSAMP;
    EDArray& target = s.SamplingQty == 1 ? Eng.SampWaveL : Eng.SampFreq;
    SpacePoints(n, xmin, xmax, f.incRatio, target.base());
    // The record's vectors are grown to n before both engine arrays are copied into them.
    if (f.dispCurvType == 2) {
      GrowPointCapacity(f, n);
      GrowArrayDataCapacity(f, n);
      for (int i = 1; i <= n; ++i) {
        f.xArray[static_cast<std::size_t>(i - 1)] = Eng.SampFreq[i];
        f.wavelengthA[static_cast<std::size_t>(i - 1)] = Eng.SampWaveL[i];
      }
    } else {
      GrowPointCapacity(f, n);
      for (int i = 1; i <= n; ++i) {
        f.frequencyG[static_cast<std::size_t>(i - 1)] = Eng.SampFreq[i];
        f.wavelengthG[static_cast<std::size_t>(i - 1)] = Eng.SampWaveL[i];
      }
    }
  } else {
    // With observed data the global vectors are read for every curve type; missing entries read as
    // 0 and standard deviations start at 0.
    Eng.NSAMP = std::clamp<int>(f.nDispPointsG, 0, static_cast<int>(Eng.room.samples));
    for (int i = 1; i <= Eng.NSAMP; ++i) {
      Eng.SampVel[i] = At(f.velocityG, i - 1);
      Eng.SampFreq[i] = At(f.frequencyG, i - 1);
      Eng.SampWaveL[i] = At(f.wavelengthG, i - 1);
      Eng.SampStd[i] = 0.0;
    }
  }
  // Each sample gets one slot, the global receiver type, stored at index i of the stride-NSAMP
  // layout.
  for (int i = 1; i <= Eng.NSAMP; ++i) {
    Eng.SampSlotCount[i] = 1;
    Eng.SampSlot[i] = f.GlobalRecType;
  }
  if (s.RunDispCurvType == 2) FS_ReadCompDispCurve();
  return FS_PrelimAnal();
}

void FS_ReadCompDispCurve() {
  FModelRecord& f = *FModelParam;
  const bool withData = RunSettings.ObsDataGiven == 1;
  // A fresh list replaces any earlier set-ups, and exactly one set-up is added.
  Eng.recSetups = LListAlloc<std::unique_ptr<RecSetup>>();
  Eng.NRS = 1;
  Eng.NCOMP = 0;

  auto rs = std::make_unique<RecSetup>();
  const int nData = std::clamp<int>(f.nDispPoints, 0, static_cast<int>(Eng.room.points));
  const int nPairs = std::clamp<int>(f.nDispCurves, 0, static_cast<int>(Eng.room.curves));
  const int nPos = std::max(f.nReceivers, 0);
  rs->nData = nData;
  rs->nPairs = nPairs;
  rs->nPositions = nPos;
  rs->positions = dvector(1, nPos);
  for (int i = 1; i <= nPos; ++i) rs->positions[i] = At(f.receiverLoc, i - 1);
  rs->firstReceiver = ivector(1, nPairs);
  rs->secondReceiver = ivector(1, nPairs);
  for (int j = 1; j <= nPairs; ++j) {
    int a = At(f.pairRec1, j - 1);
    int b = At(f.pairRec2, j - 1);
    // The nearer receiver goes first (the simulation needs 0 < R1 < R2).
    if (a >= 1 && a <= nPos && b >= 1 && b <= nPos && rs->positions[a] > rs->positions[b]) std::swap(a, b);
    rs->firstReceiver[j] = a;
    rs->secondReceiver[j] = b;
  }

  // x and y of the set-up, y of (pair j, point p) at (j - 1) nData + p.
  DVector x = dvector(1, nData);
  DVector y = dvector(1, static_cast<long>(nData) * nPairs);
  if (withData) {
    for (int p = 1; p <= nData; ++p) {
      x[p] = At(f.xArray, p - 1);
      for (int j = 1; j <= nPairs; ++j)
        y[static_cast<long>(j - 1) * nData + p] = At(f.velocityA, static_cast<long>(p - 1) * nPairs + j - 1);
    }
  } else {
    const auto [lo, hi] = PairRange(f);
    SpacePoints(nData, lo, hi, f.incRatio, x.base());
    GrowPointCapacity(f, nData);
    GrowArrayDataCapacity(f, static_cast<long long>(nData) * nPairs);
    for (int p = 1; p <= nData; ++p) {
      f.xArray[static_cast<std::size_t>(p - 1)] = x[p];
      for (int j = 1; j <= nPairs; ++j) {
        const double xp = x[p];
        // A pair is marked 1 where x lies between its own limits in either order, since the
        // product is then at most 0; e.g. x 5 with limits 2 and 8 gives -9.
        const bool inside = (xp - At(f.pairXMin, j - 1)) * (xp - At(f.pairXMax, j - 1)) <= 0.0;
        const std::size_t entry = static_cast<std::size_t>(p - 1) * nPairs + (j - 1);
        f.velocityA[entry] = inside ? 1.0 : 0.0;
        f.wavelengthA[entry] = 0.0;
        y[static_cast<long>(j - 1) * nData + p] = f.velocityA[entry];
      }
    }
  }

  Eng.RSOffset[1] = 0;
  Eng.RSNData[1] = nData;
  int k = 0;
  int first = 0;
  // Numbering runs point by point, pairs within a point, skipping zeros and stopping at the
  // composite room. For example, 2 points and 2 pairs with only (pair 2, point 1) zero number
  // entries 1, 2 and 3.
  for (int p = 1; p <= nData; ++p) {
    for (int j = 1; j <= nPairs; ++j) {
      const double v = y[static_cast<long>(j - 1) * nData + p];
      if (v == 0.0 || k >= Eng.room.composite) continue;
      ++k;
      if (first == 0) first = k;
      Eng.CompPointNo[CompIndex(1, j, p)] = k;
      if (withData) {
        Eng.CompVel[k] = v;
        Eng.CompX[k] = x[p];
        Eng.CompStd[k] = 0.0;
      }
    }
  }
  Eng.NCOMP = k;
  // When no point is numbered, First is k + 1 = 1 and Last is 0, an empty range.
  Eng.RSFirst[1] = first == 0 ? k + 1 : first;
  Eng.RSLast[1] = k;
  PtrEnlist(Eng.recSetups.get(), std::move(rs));
}

int FS_SetupReceivers(int k, std::span<CurrentReceivers* const> contexts) {
  int result = -1;
  // k 0 loads the global slots and 1..NRS that set-up with its slice of CompPointNo; any other k
  // clears Eng.current and returns -1.
  if (k == 0) {
    result = SetupReceiverSlots(Eng.current, Eng.NSAMP, Eng.SampSlotCount.base(), Eng.SampSlot.base(),
                                Eng.NPAIR, Eng.R1.base(), Eng.R2.base());
  } else if (const RecSetup* rs = k <= Eng.NRS ? SetupAt(k) : nullptr) {
    result = SetupReceiverPairs(Eng.current, rs->nData, rs->nPairs, rs->firstReceiver.base(),
                                rs->secondReceiver.base(), rs->positions.base(), rs->nPositions,
                                Eng.CompPointNo.base() + Eng.RSOffset[k]);
  } else {
    Eng.current = CurrentReceivers{};
  }
  // Each non-null context receives a copy of the receivers just set.
  for (CurrentReceivers* c : contexts)
    if (c) *c = Eng.current;
  return result;
}

void FS_SearchReceivers(int* out) {
  std::vector<char> used(static_cast<std::size_t>(std::max(Eng.NPAIR, 0)) + 1, 0);
  for (int i = 1; i <= Eng.NSAMP; ++i) {
    for (int j = 1; j <= Eng.SampSlotCount[i]; ++j) {
      const int s = Eng.SampSlot[static_cast<long>(j - 1) * Eng.NSAMP + i];
      if (s >= 1 && s <= Eng.NPAIR) used[static_cast<std::size_t>(s)] = 1;
    }
  }
  Eng.NRECUSED = 0;
  for (int s = 1; s <= Eng.NPAIR; ++s)
    if (used[static_cast<std::size_t>(s)]) out[++Eng.NRECUSED] = s;
}

double FS_CheckRecNo(int point, int slot, const double* values) {
  // values is indexed by a running count over every sample and slot entry in sample order; with
  // one slot per sample that count equals the sample number. No match gives 0.
  int c = 0;
  for (int i = 1; i <= Eng.NSAMP; ++i) {
    for (int j = 1; j <= Eng.SampSlotCount[i]; ++j) {
      ++c;
      if (i == point && Eng.SampSlot[static_cast<long>(j - 1) * Eng.NSAMP + i] == slot) return values[c];
    }
  }
  return 0.0;
}

void FS_GetFreqIDAndRecPairID(int setup, int number, int* point, int* ordinal) {
  const RecSetup* rs = setup <= Eng.NRS ? SetupAt(setup) : nullptr;
  if (!rs) return;
  for (int p = 1; p <= rs->nData; ++p) {
    // o counts only pairs with a datum at this point, giving the pair's ordinal among them. point
    // and ordinal stay unchanged when number is not found.
    int o = 0;
    for (int j = 1; j <= rs->nPairs; ++j) {
      const int e = Eng.CompPointNo[CompIndex(setup, j, p)];
      if (e == 0) continue;
      ++o;
      if (e == number) {
        *point = p;
        *ordinal = o;
        return;
      }
    }
  }
}

int FS_stackRec(double location) {
  // Locations match only by exact equality; an existing one returns its 1-based index.
  for (int i = 1; i <= Eng.NRECLOC; ++i)
    if (Eng.RecLoc[i] == location) return i;
  // Returns -1 when the list is full. Otherwise the location is appended, the list re-sorted and 0
  // returned rather than the new index.
  if (Eng.NRECLOC < 0 || Eng.NRECLOC >= Eng.RecLoc.hi()) return -1;
  Eng.RecLoc[++Eng.NRECLOC] = location;
  numerics::sort1(Eng.NRECLOC, Eng.RecLoc.base());
  return 0;
}

}  // namespace zv::model
