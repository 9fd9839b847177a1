/*
 * Computes the phase velocity and amplitude ratio that one receiver pair of one sampling point
 * sees in the 3-D simulation, by iterating on the trial wavelength. FS_SASW3D checks the input and
 * repeats SolveOnce. Each solve lays spatial nodes a quarter wavelength apart
 * (FS_GetNoSpatialNodes, FS_SetUpNodes) and takes complex displacements from the thin-layer solve
 * at the nodes up to the pair's second receiver. It turns these into unwrapped phases and derives
 * the apparent wavelength L = 360 dR / dPhase. JudgeApparentWavelength then accepts L, asks for
 * another solve with L as the trial wavelength, or gives up. The context holds the node arrays,
 * the receiver set-up and the first solve of a call, which the next call reuses when every input
 * bit matches.
 */
#include "modeling/engine/sasw3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "numerics/numeric_error.h"

using zv::numerics::DComplex;
using zv::numerics::dcvector;
using zv::numerics::dvector;

namespace zv::model {
namespace {

// Slots 1-3 are the standard pairs; slot j + 3 is receiver pair j of the set-up.
constexpr int kStandardSlots = 3;
// rel of a pair whose phase decreases between the receivers, and the solve counter that stops
// the iteration after it.
constexpr double kRelPhaseDecreasing = 999.0;
constexpr int kCounterStop = 10;

bool PositiveFinite(double x) {
  return std::isfinite(x) && x > 0.0;
}

// Grid positions (in spacings) of the standard pairs' receivers: slot s has its first receiver
// at kStandardGrid[s - 1] and its second at kStandardGrid[s].
constexpr int kStandardGrid[kStandardSlots + 1] = {2, 4, 8, 16};

// Makes the node arrays hold n nodes (growing only).
void ReserveNodes(Sasw3DContext& ctx, int n) {
  // The arrays are replaced, not copied, so old node values do not survive growth; doubling keeps
  // reallocations rare as the node count creeps up.
  if (n <= ctx.nodeCapacity) return;
  const int capacity = std::max(n, 2 * ctx.nodeCapacity);
  ctx.nodePos = dvector(1, capacity);
  ctx.nodeDisp = dcvector(1, capacity);
  ctx.nodePhase = dvector(1, capacity);
  ctx.nodeCapacity = capacity;
}

// Bitwise comparison, so -0.0 and 0.0 differ. An empty key never matches, which forces the first
// solve ever made to be computed.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return !a.empty() && a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Everything a solve depends on: frequency, trial wavelength, disk radius, mesh settings,
// layer model and node positions (the mesh and the modes follow from them).
void SolveKey(const Sasw3DInputs& in, const Sasw3DContext& ctx, double f, double lambda, double a,
              std::vector<double>& key) {
  const LayerProfile& layers = in.layers;
  key.clear();
  key.insert(key.end(), {f, lambda, a, static_cast<double>(in.mesh.nSubLayers), in.mesh.fDispBulb,
                         static_cast<double>(in.mesh.Enhanced3D), static_cast<double>(layers.NL)});
  for (const double* v : {layers.H, layers.ShearMod, layers.Rho, layers.Nu, layers.damping}) {
    key.insert(key.end(), v + 1, v + 1 + layers.NL);
  }
  key.insert(key.end(), ctx.nodePos.base() + 1, ctx.nodePos.base() + 1 + ctx.nNodes);
}

// The first solve of a call, on its own thin-layer context: when its inputs equal those of the
// previous call's first solve (another pair of the same point) the modes are kept and only the
// displacements of nodes not computed yet are added. Fills ctx.nodeDisp[1..n].
void FirstSolve(const Sasw3DInputs& in, Sasw3DContext& ctx, double f, double lambda, double a, int n,
                int& status) {
  Sasw3DFirstSolve& first = ctx.first;
  SolveKey(in, ctx, f, lambda, a, ctx.scratchKey);
  // The cached displacement buffer must already reach n nodes; otherwise the modes are solved
  // again.
  if (SameBits(ctx.scratchKey, first.key) && first.disp.size() >= n) {
    ++ctx.solvesReused;
  } else {
    first.key.clear();
    first.nDone = 0;
    first.status = 0;
    if (first.disp.size() < ctx.nodeCapacity) first.disp = dcvector(1, ctx.nodeCapacity);
    // With zero nodes this call only builds the mesh and the modes; the displacements are added
    // below for nodes 1..n. A failed solve is cached too: the same key later returns status 0
    // without retrying.
    FS_Chief(in, first.modes, f, lambda, a, ctx.nodePos.base(), 0, ctx.nodeDisp.base(), first.status);
    ++ctx.solvesComputed;
    first.key.swap(ctx.scratchKey);
  }
  // Only nodes nDone+1..n are computed. For example, with 12 nodes done and n = 20, nodes 13..20
  // are added.
  if (first.status == 1 && n > first.nDone) {
    // Every node's displacement is a sum over the same modes, independent of the other nodes.
    if (ThinLayerDisplacements(first.modes, ctx.nodePos.base() + first.nDone, n - first.nDone, a, 1, 1,
                               first.disp.base() + first.nDone) != 0) {
      first.status = 0;
    }
    first.nDone = n;
  }
  status = first.status;
  if (status == 1) std::copy(first.disp.base() + 1, first.disp.base() + 1 + n, ctx.nodeDisp.base() + 1);
}

// The pair slot evaluated by a call, or 0 when the point, ordinal or slot is not valid.
int SlotOfCall(const Sasw3DContext& ctx, int j, int pairPos) {
  const int s = CurrentSlot(ctx.receivers, j, pairPos);
  return s >= 1 && s <= ctx.receivers.NPAIRCUR ? s : 0;
}

bool ValidPairDistances(const CurrentReceivers& rc, int s) {
  if (s <= kStandardSlots) return true;
  const double r1 = rc.R1Cur[s];
  const double r2 = rc.R2Cur[s];
  return PositiveFinite(r1) && PositiveFinite(r2) && r1 < r2;
}

bool ValidInputs(const Sasw3DInputs& in) {
  return CheckLayerProfile(in.layers) == 0 && CheckMeshSettings(in.mesh) == 0 && std::isfinite(in.Tol3D) &&
         in.Tol3D >= 0.0;
}

// One solve of the iteration at trial wavelength lambda for slot s of point j; returns the step
// with the apparent wavelength L (the next trial wavelength) and, on kAccept, the velocity and
// the amplitude ratio.
Sasw3DStep SolveOnce(const Sasw3DInputs& in, Sasw3DContext& ctx, double f, double lambda, double lambda0,
                     double a, int j, int s, int& counter, double& L, double& velocity, double& ratio,
                     double* recvAmp) {
  ++counter;
  ++ctx.nSolves;
  if (!PositiveFinite(lambda)) return Sasw3DStep::kNoVelocity;
  // A quarter-wavelength spacing; with lambda = 10, dx = 2.5.
  const double dx = 0.25 * lambda;
  ctx.nSpatialNodes = FS_GetNoSpatialNodes(ctx, dx, lambda);
  if (ctx.nSpatialNodes < 0 || FS_SetUpNodes(ctx, j, dx) < 0) return Sasw3DStep::kNoVelocity;

  // The pair's receivers; only the nodes up to the second one matter for its phases.
  const int C = ctx.slotCount;
  // nodeIndex is laid out as first receivers at [1..C] and second receivers at [C+1..2C].
  const int p = ctx.nodeIndex[s];
  const int q = ctx.nodeIndex[C + s];
  // The pair needs two distinct nodes with the first receiver nearer; FS_SetUpNodes leaves a 0 for
  // slots it did not place.
  if (p < 1 || q <= p) return Sasw3DStep::kNoVelocity;
  ctx.nEvaluated = q;

  int status = 0;
  if (ctx.solveHook) {
    status = ctx.solveHook(f, lambda, a, ctx.nodePos.base(), q, ctx.nodeDisp.base());
  } else if (counter == 1) {
    FirstSolve(in, ctx, f, lambda, a, q, status);
  } else {
    FS_Chief(in, ctx.thinLayer, f, lambda, a, ctx.nodePos.base(), q, ctx.nodeDisp.base(), status);
    ++ctx.solvesComputed;
  }
  if (status != 1) return Sasw3DStep::kNoVelocity;
  // The cached first solve carries its own degree-of-freedom count; later solves use the shared
  // thin-layer context.
  ctx.nDof = counter == 1 && !ctx.solveHook ? ctx.first.modes.nDof : ctx.thinLayer.nDof;

  // Phases must be unwrapped before differencing, or a jump of 360 degrees between receivers would
  // corrupt dPhase.
  NodePhases(ctx.nodeDisp.base(), q, ctx.nodePhase.base());
  FS_PhasePlot(f, j, 1, ctx.nodePos.base(), ctx.nodePhase.base(), ctx.nodeDisp.base(), ctx.nodeIndex.base());
  UnwrapNodePhases(ctx.nodePhase.base(), q);
  FS_PhasePlot(f, j, 2, ctx.nodePos.base(), ctx.nodePhase.base(), ctx.nodeDisp.base(), ctx.nodeIndex.base());

  const double dR = ctx.nodePos[q] - ctx.nodePos[p];
  const double dPhase = ctx.nodePhase[q] - ctx.nodePhase[p];
  // For example, receivers 5 apart with dPhase = 180 degrees give L = 10.
  L = 360.0 * dR / dPhase;
  const DComplex up = ctx.nodeDisp[p];
  const DComplex uq = ctx.nodeDisp[q];
  if (recvAmp) {
    recvAmp[1] = Cabs(up);
    recvAmp[2] = Cabs(uq);
  }
  // This call can raise counter to its stop value when the phase decreases.
  const Sasw3DStep step = JudgeApparentWavelength(L, lambda, lambda0, dPhase, in.Tol3D, counter);
  if (step != Sasw3DStep::kAccept) return step;
  velocity = L * f;
  // The ratio is second receiver over first, |uq / up|.
  ratio = Cabs(Cdiv(uq, up));
  if (!std::isfinite(velocity) || !std::isfinite(ratio)) return Sasw3DStep::kNoVelocity;
  return Sasw3DStep::kAccept;
}

}  // namespace

Sasw3DStep JudgeApparentWavelength(double L, double lambda, double lambda0, double dPhase, double Tol3D,
                                   int& counter) {
  // Change relative to this solve's trial wavelength. For example, lambda = 10 and L = 10.001 give
  // 1e-4, which is accepted when Tol3D >= 1e-4.
  double rel = std::fabs(L - lambda) / lambda;
  const double rel0 = std::fabs(L - lambda0) / lambda0;
  if (dPhase < 0.0) {
    rel = kRelPhaseDecreasing;
    counter = kCounterStop;
  }
  // Acceptance allows rel0 to equal the limit; a further solve needs it strictly below the limit.
  if (rel <= Tol3D && rel0 <= kMaxWavelengthChange3D) return Sasw3DStep::kAccept;
  if (counter < kMaxSolves3D && rel0 < kMaxWavelengthChange3D) return Sasw3DStep::kSolveAgain;
  return Sasw3DStep::kNoVelocity;
}

void NodePhases(const DComplex* nodeDisp, int nNodes, double* nodePhase) {
  const double degrees = 180.0 / std::acos(-1.0);
  // The phase is the negated argument in degrees, within [-180, 180].
  for (int i = 1; i <= nNodes; ++i) nodePhase[i] = -std::atan2(nodeDisp[i].im, nodeDisp[i].re) * degrees;
}

void UnwrapNodePhases(double* nodePhase, int nNodes) {
  double offset = 0.0;
  int state = 1;
  for (int i = 1; i <= nNodes; ++i) {
    // Each crossing from positive to non-positive adds 360. For example, 170, -170 become 170,
    // 190. A first phase at or below 0 already gets +360, because state starts at 1.
    if (nodePhase[i] <= 0.0 && state == 1) {
      offset += 360.0;
      state = -1;
    }
    if (nodePhase[i] > 0.0) state = 1;
    nodePhase[i] += offset;
  }
}

int FS_GetNoSpatialNodes(const Sasw3DContext& ctx, double dx, double lambda) {
  // The nodes reach at least four wavelengths, or further for the farthest second receiver. With
  // extent 4 lambda the count is 16, the grid position of slot 3's second receiver.
  double extent = 4.0 * lambda;
  const CurrentReceivers& rc = ctx.receivers;
  for (int s = 1; s <= std::min(ctx.slotCount, rc.NPAIRCUR); ++s) {
    if (std::isfinite(rc.R2Cur[s]) && rc.R2Cur[s] > extent) extent = rc.R2Cur[s];
  }
  const double count = std::ceil(extent / dx);
  if (!(count >= 1.0 && count <= kMaxSpatialNodes)) return -1;
  return static_cast<int>(count);
}

LListNode<SpatialNode>* FS_LocateInsertNode(LList<SpatialNode>* list, double x) {
  if (!list) return nullptr;
  LListNode<SpatialNode>* after = nullptr;
  // The scan stops at the first node beyond x, so an equal position is inserted after its twin.
  // The result is nullptr when no node lies at or before x.
  for (LListNode<SpatialNode>* node = list->first; node && node->data.position <= x; node = node->next) {
    after = node;
  }
  return after;
}

int FS_SetUpNodes(Sasw3DContext& ctx, int j, double dx) {
  const CurrentReceivers& rc = ctx.receivers;
  const int C = ctx.slotCount;
  if (j < 1 || j > rc.NPTCUR || C < kStandardSlots || ctx.nSpatialNodes < kStandardGrid[kStandardSlots])
    return -1;
  if (!ctx.nodeList) ctx.nodeList = LListAlloc<SpatialNode>();
  LList<SpatialNode>* list = ctx.nodeList.get();
  LListClear(list);

  for (int i = 1; i <= ctx.nSpatialNodes; ++i) {
    const double x = i * dx;
    bool tagged = false;
    for (int s = 1; s <= kStandardSlots; ++s) {
      for (int end = 1; end <= 2; ++end) {
        // Standard receivers sit on grid nodes 2/4, 4/8 and 8/16. Node 4 and node 8 each carry two
        // tags.
        if (kStandardGrid[s - 1 + (end - 1)] != i) continue;
        PtrEnlist(list, SpatialNode{x, s, end});
        tagged = true;
      }
    }
    if (!tagged) PtrEnlist(list, SpatialNode{x, 0, 0});
  }
  for (int o = 1; o <= rc.CurSlotCount[j]; ++o) {
    const int s = CurrentSlot(rc, j, o);
    if (s <= kStandardSlots || s > C || s > rc.NPAIRCUR) continue;
    const double r1 = rc.R1Cur[s];
    const double r2 = rc.R2Cur[s];
    if (!PositiveFinite(r1) || !PositiveFinite(r2)) continue;
    // Only the pairs of point j are added, placed in position order among the grid nodes.
    PtrInsertlist(list, SpatialNode{r1, s, 1}, FS_LocateInsertNode(list, r1));
    PtrInsertlist(list, SpatialNode{r2, s, 2}, FS_LocateInsertNode(list, r2));
  }

  ReserveNodes(ctx, list->count);
  if (ctx.nodeIndex.size() < 2L * C) ctx.nodeIndex = numerics::ivector(1, 2L * C);
  ctx.nodeIndex.Fill(0);
  int n = 0;
  double previous = 0.0;
  for (const LListNode<SpatialNode>* node = list->first; node; node = node->next) {
    const SpatialNode& e = node->data;
    // Entries at one position share one node number. Since positions are positive, the first entry
    // always starts node 1.
    if (e.position != previous) {
      ++n;
      ctx.nodePos[n] = e.position;
      previous = e.position;
    }
    if (e.pairSlot > 0) ctx.nodeIndex[static_cast<long>(e.receiverEnd - 1) * C + e.pairSlot] = n;
  }
  LListClear(list);
  ctx.nNodes = n;
  // The reference node is the second receiver of slot 3, grid node 16.
  ctx.refNodeIndex = ctx.nodeIndex[C + kStandardSlots];
  return n;
}

void FS_PhasePlot(double, int, int, const double*, const double*, const DComplex*, const int*) {}

int FS_Chief(const Sasw3DInputs& in, ThinLayerContext& tl, double f, double lambda, double a,
             const double* nodePos, int nNodes, DComplex* nodeDisp, int& status) {
  status = 0;
  if (!PositiveFinite(f) || !PositiveFinite(lambda) || nNodes < 0) return -1;
  // Mesh and mode failures return 0 with status 0; only invalid arguments return -1.
  if (FS_PreMesh(tl, in.layers, in.mesh, lambda) < 0) return 0;
  const double omega = 2.0 * std::acos(-1.0) * f;
  if (ThinLayerSolveModes(tl, omega * omega) != 1) return 0;
  if (ThinLayerDisplacements(tl, nodePos, nNodes, a, 1, 1, nodeDisp) != 0) return 0;
  status = 1;
  return 0;
}

int FS_SASW3D(const Sasw3DInputs& in, Sasw3DContext& ctx, double* freq, double* vel, double* ampRatio,
              double* wavelength0, int pointSel, int pairPos, int /*extra1*/, int /*extra2*/,
              DComplex* /*responseBuf*/, double* recvAmp) {
  if (!freq || !vel || !ampRatio || !wavelength0) return -1;
  // The outputs are zeroed first, so every failure path leaves vel and ampRatio at 0.
  vel[1] = 0.0;
  ampRatio[1] = 0.0;
  ctx.nSolves = 0;
  const double f = freq[1];
  const double lambda0 = wavelength0[1];
  // The point index arrives negated in pointSel.
  const int j = -pointSel;
  // At least the three standard slots exist even when the set-up has fewer pairs.
  ctx.slotCount = std::max(kStandardSlots, ctx.receivers.NPAIRCUR);
  const int s = SlotOfCall(ctx, j, pairPos);
  if (!PositiveFinite(f) || !PositiveFinite(lambda0) || s == 0 || !ValidPairDistances(ctx.receivers, s) ||
      !ValidInputs(in)) {
    return -1;
  }
  const double a = kDiskRadius3D * lambda0;
  try {
    double lambda = lambda0;
    int counter = 0;
    // counter starts at 0 on each call, so the first solve of every call goes through the
    // FirstSolve cache.
    for (;;) {
      double L = 0.0;
      double velocity = 0.0;
      double ratio = 0.0;
      const Sasw3DStep step =
          SolveOnce(in, ctx, f, lambda, lambda0, a, j, s, counter, L, velocity, ratio, recvAmp);
      if (step == Sasw3DStep::kAccept) {
        vel[1] = velocity;
        ampRatio[1] = ratio;
        return 0;
      }
      if (step == Sasw3DStep::kNoVelocity) return 0;
      // The apparent wavelength becomes the next trial wavelength.
      lambda = L;
    }
  } catch (const numerics::NumericalFailure&) {
    return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

}  // namespace zv::model
