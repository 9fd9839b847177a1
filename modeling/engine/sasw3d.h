#pragma once
// 3-D simulation of the two-receiver test: a vertical harmonic load on a small disk at the
// source on the surface of a layered half-space, the vertical surface displacement along a
// line of nodes running outward from it, and the field test's reduction: the phase lag of each
// node is unwrapped along the line and the phase difference of a receiver pair gives its
// apparent wavelength L = 360 dR / dphi and phase velocity V = L f. The trial wavelength that
// sizes the node grid and the mesh is iterated until it agrees with L. Arrays 1-based;
// frequency in Hz, lengths in the model's unit, phases in degrees (lag, growing with distance).
// A velocity (and amplitude ratio) of 0 means "no calculated value".

#include <functional>
#include <memory>
#include <vector>

#include "modeling/engine/pointer_list.h"
#include "modeling/engine/receiver_setup.h"
#include "modeling/engine/thin_layer_context.h"
#include "modeling/engine/thin_layer_mesh.h"
#include "numerics/complex.h"
#include "numerics/range.h"

namespace zv::model {

/// Most grid nodes of one solve: a receiver farther out than this many quarter wavelengths
/// (or a trial wavelength that small against the receiver distances) fails the solve.
inline constexpr int kMaxSpatialNodes = 20000;
/// Most solves of one call, and the largest relative change of the apparent wavelength against
/// the starting wavelength that still allows another solve.
inline constexpr int kMaxSolves3D = 5;
inline constexpr double kMaxWavelengthChange3D = 5.0;
/// Disk radius of the load in starting wavelengths.
inline constexpr double kDiskRadius3D = 1e-4;

/// What the kernel reads of the engine for a run: the layer model and the run settings.
struct Sasw3DInputs {
  LayerProfile layers;
  MeshSettings mesh;
  double Tol3D = 0.2;  // largest relative change of the wavelength accepted (0.2 forward, 0.01 inversion)
};

/// One entry of the node list: a grid node (pairSlot 0) or a receiver (receiverEnd 1 or 2 of
/// pair slot pairSlot) at a distance from the source.
struct SpatialNode {
  double position = 0.0;
  int pairSlot = 0;
  int receiverEnd = 0;
};

/// Replacement of the per-frequency solve: fills nodeDisp[1..nNodes] for nodePos[1..nNodes]
/// at frequency f, trial wavelength lambda and disk radius a, and returns the status (1
/// success). Empty: the kernel solves. A seam for tests of the iteration.
using Sasw3DSolveHook = std::function<int(double f, double lambda, double a, const double* nodePos,
                                          int nNodes, numerics::DComplex* nodeDisp)>;

/// The first solve of the last call, kept for the next call: the other pairs of the same point
/// start from the same solve. Its inputs (as one row of numbers), status, modes and the
/// displacements of nodes 1..nDone.
struct Sasw3DFirstSolve {
  std::vector<double> key;
  int status = 0;
  int nDone = 0;
  ThinLayerContext modes;
  numerics::DCVector disp;
};

/// Per-call state of the kernel, kept by its caller (one per worker thread of a point loop).
/// Holds the current receiver set-up, the node tables and displacements of the last solve, the
/// thin-layer contexts and the work space, which grow on demand and are reused. The counters
/// of the last solve (nSpatialNodes, nNodes, refNodeIndex, nDof, slotCount) are what the engine
/// keeps process-wide; it copies them from here after a call.
struct Sasw3DContext {
  CurrentReceivers receivers;  // the current receiver set-up (SetupReceiverSlots / ...Pairs)

  int slotCount = 0;      // C = max(3, NPAIRCUR): slots of the call, stride of nodeIndex
  int nSpatialNodes = 0;  // grid nodes of the last solve
  int nNodes = 0;         // distinct node positions of the last solve
  int refNodeIndex = 0;   // node of the second receiver of standard slot 3 (4 lambda)
  int nDof = 0;           // DOFs of the last mesh
  int nSolves = 0;        // solves made by the last call
  int nEvaluated = 0;     // nodes 1..nEvaluated (up to the pair's second receiver) were solved

  numerics::DVector nodePos;    // 1..nNodes, strictly ascending
  numerics::IVector nodeIndex;  // 1..2C: node of receiver end e of slot s at (e-1) C + s, 0 none
  numerics::DCVector nodeDisp;  // 1..nEvaluated, vertical displacement
  numerics::DVector nodePhase;  // 1..nEvaluated, phase lag (degrees), unwrapped
  int nodeCapacity = 0;

  ThinLayerContext thinLayer;  // solves after the first
  Sasw3DFirstSolve first;      // the first solve
  std::unique_ptr<LList<SpatialNode>> nodeList;
  std::vector<double> scratchKey;
  long solvesComputed = 0;  // modal solves made
  long solvesReused = 0;    // first solves taken over from the call before

  Sasw3DSolveHook solveHook;  // tests only
};

/// Outcome of one solve of the iteration.
enum class Sasw3DStep { kAccept, kSolveAgain, kNoVelocity };

/// Judges the apparent wavelength L of solve number `counter` at trial wavelength lambda with
/// starting wavelength lambda0 and phase difference dPhase (degrees) of the receivers:
/// rel = |L - lambda| / lambda, rel0 = |L - lambda0| / lambda0; dPhase < 0 sets rel to 999 and
/// counter to 10 (no further solve). Accept when rel <= Tol3D and rel0 <= 5; otherwise solve
/// again (at L) when counter < 5 and rel0 < 5; otherwise no velocity. Non-numbers never accept.
Sasw3DStep JudgeApparentWavelength(double L, double lambda, double lambda0, double dPhase, double Tol3D,
                                   int& counter);

/// Phase lag of each node, nodePhase[i] = -atan2(Im U, Re U) 180 / pi (degrees, -180..180).
void NodePhases(const numerics::DComplex* nodeDisp, int nNodes, double* nodePhase);

/// Unwraps phases along the nodes in ascending order: offset 0 and sign state +1; a node with
/// phase <= 0 while the state is +1 adds 360 to the offset and sets the state to -1, a node
/// with phase > 0 sets it to +1; each node then gets the offset added. (A first node with
/// phase <= 0 already receives 360.)
void UnwrapNodePhases(double* nodePhase, int nNodes);

/// Grid node count for spacing dx at trial wavelength lambda: ceil(max(4 lambda, the largest
/// finite R2Cur of slots 1..slotCount) / dx). -1 when it exceeds kMaxSpatialNodes or is not a
/// number.
int FS_GetNoSpatialNodes(const Sasw3DContext& ctx, double dx, double lambda);

/// The list entry after which an entry at position x belongs to keep the list ascending: the
/// last entry whose position is not greater than x; null when every entry lies beyond x (the
/// entry then goes to the front) and on an empty list.
LListNode<SpatialNode>* FS_LocateInsertNode(LList<SpatialNode>* list, double x);

/// Node tables of point j for spacing dx and ctx.nSpatialNodes grid nodes: grid nodes at i dx
/// (i = 1..nSpatialNodes; the standard pairs at i = 2, 4 / 4, 8 / 8, 16), then the receivers
/// of every explicit pair of the point with both distances positive and finite, inserted in
/// order; equal positions share one node. Fills ctx.nodePos, ctx.nodeIndex, ctx.nNodes and
/// ctx.refNodeIndex. Returns nNodes; -1 when the point is not in the set-up.
int FS_SetUpNodes(Sasw3DContext& ctx, int j, double dx);

/// Hook called before (stage 1) and after (stage 2) the unwrapping; it does nothing.
void FS_PhasePlot(double f, int j, int stage, const double* nodePos, const double* nodePhase,
                  const numerics::DComplex* nodeDisp, const int* nodeIndex);

/// One solve at frequency f (Hz) and trial wavelength lambda with disk radius a on the work
/// space tl: meshes the profile (graded when in.mesh.Enhanced3D is 1, else uniform) with
/// reference length lambda, solves the modes at omega^2 = (2 pi f)^2 and fills
/// nodeDisp[1..nNodes] at the distances nodePos[1..nNodes], load and response at the surface.
/// status: 1 success, 0 failure (invalid profile, mesh over the size limit, failed modal
/// solution or displacements); nodeDisp is valid only for status 1. Returns 0; -1 (status 0)
/// for f or lambda not positive and finite or a negative node count.
int FS_Chief(const Sasw3DInputs& in, ThinLayerContext& tl, double f, double lambda, double a,
             const double* nodePos, int nNodes, numerics::DComplex* nodeDisp, int& status);

/// Apparent phase velocity and amplitude ratio of one receiver pair at one point of the
/// current receiver set-up ctx.receivers: f = freq[1], starting wavelength wavelength0[1],
/// point j = -pointSel, pair slot = the pairPos-th slot of point j. Disk radius 1e-4 lambda0;
/// at most kMaxSolves3D solves (FS_Chief), each at the latest apparent wavelength, until
/// JudgeApparentWavelength accepts. Each solve computes the displacements of the nodes up to
/// the pair's second receiver, the only ones its phases depend on. A first solve whose inputs
/// (f, lambda0, model, settings, node positions) equal bit for bit those of the previous
/// call's first solve on this context reuses its modes and displacements: identical results.
/// Writes vel[1] = V and ampRatio[1] = |U(R2) / U(R1)| of the accepted solve, else 0 and 0;
/// recvAmp[1..2] (when not null) = |U| at the first and second receiver after every solve that
/// succeeded. extra1, extra2 and responseBuf are not read.
/// Returns 0 when the iteration ran (with or without a velocity); -1 with vel[1] =
/// ampRatio[1] = 0 for input it cannot handle: a null freq, vel, ampRatio or wavelength0, f or
/// lambda0 not positive and finite, a point, ordinal or slot outside the set-up, an explicit
/// pair without 0 < R1 < R2 (receivers at the source), an invalid profile or settings, or a
/// Tol3D that is negative or not finite.
int FS_SASW3D(const Sasw3DInputs& in, Sasw3DContext& ctx, double* freq, double* vel, double* ampRatio,
              double* wavelength0, int pointSel, int pairPos, int extra1, int extra2,
              numerics::DComplex* responseBuf, double* recvAmp);

}  // namespace zv::model
