/*
 * Sizes, allocates and lays out a run's working memory, and keeps the run clock. FS_InitVars
 * derives each array's room from FModelParam and INV. FS_AllocMemoryBlocks runs Layout twice: once
 * with null bases to count each block's elements against the memory limit, then with the new
 * blocks' bases to bind Eng's views in the same order. ShapeUpdateMatrices later re-lays the
 * NP/NDATA matrices inside that room. FS_ReportTime(0) and then FS_ReportTime(1) frame a run and
 * produce TimeText.
 */
#include "modeling/engine/engine_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

EngineState Eng;
int HaltProcessFlag = 0;
int LastRunHalted = 0;
int DataCovOption = 1;                // the INVERSION panel's CD_COV default
double DataUncertaintyFactor = 0.05;  // the INVERSION panel's UF_VPH default
double DepthToWaveLRatio = 0.0;
std::string TimeText;

namespace {

// Compared against the byte total of every run; SetEngineMemoryLimit swaps it.
std::size_t memoryLimit = kEngineMemoryLimit;

// Sizes are counted in 64 bits and saturate far below overflow, so that an absurd run is
// refused by the limit instead of wrapping round.
constexpr long long kHuge = LLONG_MAX / 64;

// A non-positive factor gives 0, so a negative count claims no room; a product past kHuge stays at
// kHuge.
long long Mul(long long a, long long b) {
  if (a <= 0 || b <= 0) return 0;
  if (a > kHuge / b) return kHuge;
  return a * b;
}

// Inputs are at most kHuge, so the sum stays far below LLONG_MAX before it is capped.
long long Add(long long a, long long b) {
  return std::min(kHuge, a + b);
}

// Counts a block's elements (base null) or points the views at their room (base set).
template <class T>
struct Carver {
  T* base = nullptr;
  long long used = 0;

  // Each view takes n + 1 elements because index 0 exists unused, so n = 5 advances used by 6. The
  // offset is the running count, so counting and binding must visit views in the same order.
  void Vec(EngineArray<T>& a, long long n) {
    if (base) a.Bind(base + used, static_cast<long>(n));
    used = Add(used, Add(n, 1));
  }
  // Takes rows x cols + 1 elements, since (1, 1) sits at index 1.
  void Mat(EngineMatrix<T>& m, long long rows, long long cols) {
    if (base) m.Bind(base + used, static_cast<long>(rows), static_cast<long>(cols));
    used = Add(used, Add(Mul(rows, cols), 1));
  }
};

// One integer block and four double blocks, the five blocks of EngineMemoryBlocks.
struct Carvers {
  Carver<int> ints;
  Carver<double> dbl[4];
};

// The arrays of the tables, block by block, in order.
void Layout(const EngineRoom& r, EngineState& e, Carvers& c) {
  const long long L = r.layers, S = r.samples, D = r.data, P = r.params;
  Carver<int>& i = c.ints;
  i.Vec(e.NuGiven, L);
  i.Vec(e.RhoEstimated, L);
  i.Vec(e.SampSlotCount, S);
  i.Vec(e.SampSlot, Mul(S, r.slots));
  i.Vec(e.CompPointNo, Mul(r.points, r.curves));
  // One receiver set-up each, matching NRS = 1 after allocation.
  i.Vec(e.RSOffset, 1);
  i.Vec(e.RSNData, 1);
  i.Vec(e.RSFirst, 1);
  i.Vec(e.RSLast, 1);
  i.Vec(e.UsedSlot, r.slots);
  i.Vec(e.CalcFailed, D);
  i.Vec(e.ParmTable, Mul(4, L));

  Carver<double>& d1 = c.dbl[0];
  for (EDArray* a :
       {&e.H, &e.Vs, &e.Vp, &e.ShearMod, &e.YoungMod, &e.Rho, &e.Nu, &e.damping, &e.UncH, &e.UncVs})
    d1.Vec(*a, L);
  for (EDArray* a : {&e.SampVel, &e.SampFreq, &e.SampWaveL, &e.SampStd}) d1.Vec(*a, S);
  for (EDArray* a : {&e.CompVel, &e.CompX, &e.CompStd}) d1.Vec(*a, r.composite);

  Carver<double>& d2 = c.dbl[1];
  for (EDArray* a : {&e.obsvel, &e.ObsFreq, &e.ObsWaveL, &e.CalcWaveL, &e.VelPlus, &e.AmpPlus, &e.VelMinus,
                     &e.AmpMinus, &e.Cd})
    d2.Vec(*a, D);
  d2.Vec(e.R1, r.slots);
  d2.Vec(e.R2, r.slots);
  d2.Vec(e.RecLoc, r.receivers);
  d2.Vec(e.compvel, D);
  d2.Vec(e.compamp, D);

  Carver<double>& d3 = c.dbl[2];
  for (EDArray* a : {&e.UFModel, &e.rModel, &e.PriorModel}) d3.Vec(*a, P);
  d3.Mat(e.Cm, P, P);
  d3.Mat(e.InvH, P, P);
  d3.Mat(e.G, D, P);
  d3.Vec(e.DeltaVel, D);

  Carver<double>& d4 = c.dbl[3];
  d4.Mat(e.Weight, P, D);
  d4.Vec(e.DataRes, D);
  d4.Mat(e.ModelRes, P, P);
  d4.Vec(e.DeltaModel, P);
  d4.Vec(e.InvCd, D);
  d4.Mat(e.InvCm, P, P);
  d4.Mat(e.Gt_Cdi, P, D);
  d4.Mat(e.Hessian, P, P);
}

// Only the first n entries count; a shorter vector counts just what it holds.
long long CountNonZero(const std::vector<double>& v, long long n) {
  const long long end = std::min<long long>(n, static_cast<long long>(v.size()));
  long long count = 0;
  for (long long k = 0; k < end; ++k)
    if (v[static_cast<std::size_t>(k)] != 0.0) ++count;
  return count;
}

EngineClock& Clock() {
  static EngineClock clock;
  return clock;
}

// Seconds since local midnight; localtime_r fills a local struct.
int SystemSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int startSeconds = 0;
int endSeconds = 0;

}  // namespace

std::size_t SetEngineMemoryLimit(std::size_t bytes) {
  return std::exchange(memoryLimit, bytes);
}

// The outputs are reset first, so with no FModelParam the room is all zero.
void FS_InitVars(EngineRoom* room, int* nl, int* npair) {
  *room = EngineRoom{};
  *nl = 0;
  *npair = 0;
  if (!FModelParam) return;
  const FModelRecord& f = *FModelParam;
  const long long layers = std::max(f.nLayers, 0);
  const long long pointsG = std::max(f.nDispPointsG, 0);
  const long long points = std::max(f.nDispPoints, 0);
  const long long curves = std::max(f.nDispCurves, 0);
  *npair = f.GlobalRecType == 3 ? 3 : (f.GlobalRecType == 4 ? 4 : 0);
  // Composite points: with data the entries that carry a velocity; a run without data marks
  // every entry inside its pair's limits, so all of them are room.
  const long long entries = Mul(points, curves);
  // For example, 10 points, 3 curves and 12 nonzero velocities give 30 entries, 12 marked and
  // composite room 10 + 12 = 22.
  const long long marked =
      (f.DispCurvInfo == 0 && f.dispCurvType == 2) ? entries : CountNonZero(f.velocityA, entries);
  const int modelParm = INV ? INV->MODELPARM : 0;
  long long params = 0;
  // With 5 layers, MODELPARM 3 gives 4 + 5 = 9 parameters; any MODELPARM other than 1, 2 or 3
  // gives none.
  if (modelParm == 2 || modelParm == 3) params += std::max(layers - 1, 0LL);
  if (modelParm == 1 || modelParm == 3) params += layers;

  room->layers = static_cast<long>(layers);
  room->samples = static_cast<long>(std::max(pointsG, points));
  room->composite = static_cast<long>(std::min(kHuge, Add(points, marked)));
  room->data = std::max(room->samples, room->composite);
  // With no pairs and 2 curves, there are 5 slots.
  room->slots = static_cast<long>(std::max<long long>(*npair, curves + 3));
  room->params = static_cast<long>(params);
  room->points = static_cast<long>(points);
  room->curves = static_cast<long>(curves);
  // There is room for at least two receivers, even with none given.
  room->receivers = static_cast<long>(std::max<long long>(std::max(f.nReceivers, 0), 2));
  *nl = static_cast<int>(layers);
}

int FS_AllocMemoryBlocks() {
  EngineRoom room;
  int nl = 0;
  int npair = 0;
  FS_InitVars(&room, &nl, &npair);

  // This pass only counts; with null bases it binds nothing into scratch.
  EngineState scratch;
  Carvers count;
  Layout(room, scratch, count);
  // Saturated counts keep an absurd request above the limit.
  long long bytes = Mul(count.ints.used, sizeof(int));
  for (const Carver<double>& d : count.dbl) bytes = Add(bytes, Mul(d.used, sizeof(double)));
  if (static_cast<unsigned long long>(bytes) > memoryLimit) {
    ShowEngineMessage(kOutOfMemoryTitle, kOutOfMemoryText);
    return -1;
  }

  // The allocations go into fresh, so a failure leaves the previous blocks and Eng untouched.
  EngineMemoryBlocks fresh;
  try {
    fresh.intBlock.assign(static_cast<std::size_t>(count.ints.used), 0);
    for (int b = 0; b < 4; ++b) fresh.doubleBlock[b].assign(static_cast<std::size_t>(count.dbl[b].used), 0.0);
  } catch (const std::bad_alloc&) {
    ShowEngineMessage(kOutOfMemoryTitle, kOutOfMemoryText);
    return -1;
  } catch (const std::length_error&) {
    ShowEngineMessage(kOutOfMemoryTitle, kOutOfMemoryText);
    return -1;
  }

  // Every allocation succeeded: the new run's state replaces the previous one.
  std::swap(MemoryBlocks, fresh);
  // Resetting Eng drops every old view, the receiver set-ups and the current receivers. It must
  // come before binding, or it would wipe the new views.
  ClearEngineViews();
  Carvers bind;
  bind.ints.base = MemoryBlocks.intBlock.data();
  for (int b = 0; b < 4; ++b) bind.dbl[b].base = MemoryBlocks.doubleBlock[b].data();
  Layout(room, Eng, bind);

  Eng.room = room;
  Eng.NL = nl;
  // NSAMP comes from nDispPointsG, not from the larger sampling room.
  Eng.NSAMP = static_cast<int>(FModelParam ? std::max(FModelParam->nDispPointsG, 0) : 0);
  // Room fields are long, so counts are capped at INT_MAX.
  Eng.NCOMP = static_cast<int>(std::min<long>(room.composite, INT_MAX));
  Eng.NPAIR = npair;
  Eng.NP = static_cast<int>(std::min<long>(room.params, INT_MAX));
  Eng.NRS = 1;
  Eng.pi = std::acos(-1.0);
  Eng.NOBS = Eng.ND = Eng.NDATA = 0;
  Eng.NRECLOC = Eng.NRECUSED = 0;
  return 0;
}

void ClearEngineViews() {
  Eng = EngineState{};
}

void ShapeUpdateMatrices() {
  // Clamping to the room keeps rows x cols within each matrix's carved room, as Shape asserts:
  // NDATA 40 with data room 30 shapes G as 30 x NP. Unbound matrices are skipped.
  const long np = std::clamp<long>(Eng.NP, 0, Eng.room.params);
  const long nd = std::clamp<long>(Eng.NDATA, 0, Eng.room.data);
  for (EDMatrix* m : {&Eng.Cm, &Eng.InvH, &Eng.ModelRes, &Eng.InvCm, &Eng.Hessian})
    if (m->base()) m->Shape(np, np);
  if (Eng.G.base()) Eng.G.Shape(nd, np);
  if (Eng.Weight.base()) Eng.Weight.Shape(np, nd);
  if (Eng.Gt_Cdi.base()) Eng.Gt_Cdi.Shape(np, nd);
}

EngineClock SetEngineClock(EngineClock clock) {
  return std::exchange(Clock(), std::move(clock));
}

// Any nonzero when records the end.
void FS_ReportTime(int when) {
  const int now = Clock() ? Clock()() : SystemSeconds();
  if (when == 0) {
    startSeconds = now;
    TimeText.clear();
    return;
  }
  endSeconds = now;
  int e = endSeconds - startSeconds;
  // A run over midnight wraps: starting at 86000 and ending at 400 gives 800 seconds, shown as
  // [0hr 13min 20sec].
  if (e < 0) e += 86400;
  const int rest = e % 3600;
  TimeText = "[" + std::to_string(e / 3600) + "hr " + std::to_string(rest / 60) + "min " +
             std::to_string(rest - 60 * (rest / 60)) + "sec]";
}

}  // namespace zv::model
