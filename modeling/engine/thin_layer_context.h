#pragma once
// Per-solve state of the thin-layer engine, owned by its caller: the sublayer table, the band
// matrices, the half-space constants, the modal solution and the solver's work space. Nothing
// of a solve lives anywhere else, so independent points can run on separate contexts (one per
// thread) with identical results. Vectors grow on demand and are reused: once the largest mesh
// has been seen, further solves allocate nothing. SI units; all arrays 1-based.

#include "modeling/engine/modal_solution.h"
#include "numerics/complex.h"
#include "numerics/range.h"

namespace zv::model {

/// Largest sublayer table (NLA) a context accepts (see ThinLayerResize).
inline constexpr int kMaxThinLayerEntries = 2048;

struct ThinLayerContext {
  int NLA = 0;     // sublayer-table entries, the half-space entry (the last) included
  int nDof = 0;    // 2 NLA: DOFs of the nodes, stride of modeShapes
  int hsFlag = 1;  // non-zero: entry NLA is the half-space under the mesh; 0: rigid base

  // Sublayer table, entries 1..NLA (entry NLA: the half-space's properties, thickness unused).
  numerics::DVector h;        // thickness (m)
  numerics::DVector mu;       // shear modulus (Pa)
  numerics::DVector lambdaL;  // Lame's constant (Pa), LameLambda(mu, nu)
  numerics::DVector damping;  // damping ratio
  numerics::DVector rho;      // density (kg/m^3)

  // Half-space constants (HalfSpaceConstants of entry NLA).
  numerics::DComplex muHalf{};
  numerics::DComplex vsHalf{};
  numerics::DComplex vpHalf{};

  // Upper bands of the thin-layer matrices (FS_Boupro; FS_Wave changes Adiag and Boff1).
  numerics::DCVector Adiag, Aoff2, Boff1, Boff3, Gdiag, Goff2;  // 1..nDof
  numerics::DVector Mdiag, Moff;                                // 1..NLA

  // Modal solution (FS_Wave): roots with Im k <= 0 and mode m, DOF d at (m-1) nDof + d.
  numerics::DCVector wavenumbers;  // 1..nDof
  numerics::DCVector modeShapes;   // 1..nDof^2
  int status = 0;                  // 1: the modal solution (and the displacements) succeeded; 0: failed

  ModalWork work;
  int capacity = 0;  // largest NLA the vectors hold
};

/// Sets NLA and nDof = 2 NLA and makes every vector of the context hold them (allocating only
/// when NLA exceeds all earlier sizes). The table and matrix contents are left to the caller.
/// Returns 0; -1 (context unchanged) when NLA is below 1 or above kMaxThinLayerEntries.
int ThinLayerResize(ThinLayerContext& ctx, int NLA);

/// One modal solve at the angular frequency squared omega2 (rad^2/s^2) from the sublayer table
/// of the context: half-space constants of entry NLA (when hsFlag is set), FS_Boupro, FS_Wave.
/// Sets and returns ctx.status: 1 success, 0 failure (invalid table entries such as a
/// thickness of 0, Poisson's ratio 0.5 or more, non-finite values; omega2 not positive; or a
/// modal solution that failed). Callers turn status 0 into "no velocity" (0).
int ThinLayerSolveModes(ThinLayerContext& ctx, double omega2);

/// Vertical displacements nodeDisp[1..nNodes] at the distances nodePos[1..nNodes] (m) under a
/// disk load of radius a (m) at node loadNode, observed at node responseNode (both 1 for the
/// surface), from the modal solution of the context (FS_Green). Returns 0; -1 when the context
/// holds no successful modal solution or FS_Green fails, and then also sets ctx.status to 0.
int ThinLayerDisplacements(ThinLayerContext& ctx, const double* nodePos, int nNodes, double a, int loadNode,
                           int responseNode, numerics::DComplex* nodeDisp);

}  // namespace zv::model
