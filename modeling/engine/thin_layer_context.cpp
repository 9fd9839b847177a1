/*
 * Drives a ThinLayerContext through one solve. ThinLayerResize sizes its vectors. The caller fills
 * the sublayer table. ThinLayerSolveModes assembles the band matrices and the modal solution, and
 * ThinLayerDisplacements turns that solution into node displacements. ctx.status links the last
 * two: only a solve that set it to 1 permits displacements, and a failed displacement call clears
 * it.
 */
#include "modeling/engine/thin_layer_context.h"

#include "modeling/engine/green.h"
#include "modeling/engine/thin_layer_matrices.h"

using zv::numerics::dcvector;
using zv::numerics::dvector;

namespace zv::model {

// kMaxThinLayerEntries: modeShapes alone takes 64 NLA^2 bytes (268 MB at 2048 entries) and a
// modal solve costs O(NLA^2) per iteration pass, so larger meshes (far beyond the 64 to a few
// hundred entries of the usual meshes) are refused.

int ThinLayerResize(ThinLayerContext& ctx, int NLA) {
  // Checked before anything is written, so a refused size leaves the context as it was.
  if (NLA < 1 || NLA > kMaxThinLayerEntries) return -1;
  const int nDof = 2 * NLA;
  // Only growth reallocates, and it discards every vector's contents. With capacity 300, NLA 200
  // allocates nothing.
  if (NLA > ctx.capacity) {
    ctx.h = dvector(1, NLA);
    ctx.mu = dvector(1, NLA);
    ctx.lambdaL = dvector(1, NLA);
    ctx.damping = dvector(1, NLA);
    ctx.rho = dvector(1, NLA);
    ctx.Adiag = dcvector(1, nDof);
    ctx.Aoff2 = dcvector(1, nDof);
    ctx.Boff1 = dcvector(1, nDof);
    ctx.Boff3 = dcvector(1, nDof);
    ctx.Gdiag = dcvector(1, nDof);
    ctx.Goff2 = dcvector(1, nDof);
    ctx.Mdiag = dvector(1, NLA);
    ctx.Moff = dvector(1, NLA);
    ctx.wavenumbers = dcvector(1, nDof);
    // Holds nDof^2 entries: NLA = 100 gives nDof = 200 and 40000 entries.
    ctx.modeShapes = dcvector(1, nDof * nDof);
    ctx.work.Reserve(nDof);
    ctx.capacity = NLA;
  }
  ctx.NLA = NLA;
  ctx.nDof = nDof;
  return 0;
}

int ThinLayerSolveModes(ThinLayerContext& ctx, double omega2) {
  // Cleared first, so every early return leaves status 0 and blocks ThinLayerDisplacements.
  ctx.status = 0;
  // NLA above capacity means the vectors are too short for the table.
  if (ctx.NLA < 1 || ctx.NLA > ctx.capacity) return 0;
  const int last = ctx.NLA;
  // Half-space constants are needed only when entry NLA is a half-space.
  if (ctx.hsFlag && HalfSpaceConstants(ctx.mu[last], ctx.rho[last], ctx.lambdaL[last], ctx.damping[last],
                                       ctx.muHalf, ctx.vsHalf, ctx.vpHalf) != 0) {
    return 0;
  }
  if (FS_Boupro(ctx.Mdiag.base(), ctx.Moff.base(), ctx.Gdiag.base(), ctx.Goff2.base(), ctx.Boff1.base(),
                ctx.Boff3.base(), ctx.Adiag.base(), ctx.Aoff2.base(), ctx.h.base(), ctx.mu.base(),
                ctx.lambdaL.base(), ctx.damping.base(), ctx.rho.base(), ctx.NLA, ctx.nDof, ctx.hsFlag) != 0) {
    return 0;
  }
  int status = 0;
  FS_Wave(ctx.wavenumbers.base(), ctx.modeShapes.base(), ctx.Mdiag.base(), ctx.Moff.base(), ctx.Gdiag.base(),
          ctx.Goff2.base(), ctx.Boff1.base(), ctx.Boff3.base(), ctx.Adiag.base(), ctx.Aoff2.base(), omega2,
          ctx.nDof, ctx.hsFlag, ctx.muHalf, ctx.vsHalf, ctx.vpHalf, status, ctx.work);
  ctx.status = status;
  return ctx.status;
}

int ThinLayerDisplacements(ThinLayerContext& ctx, const double* nodePos, int nNodes, double a, int loadNode,
                           int responseNode, numerics::DComplex* nodeDisp) {
  // Requires the last ThinLayerSolveModes call to have succeeded.
  if (ctx.status != 1) return -1;
  if (FS_Green(nodePos, nNodes, ctx.wavenumbers.base(), ctx.modeShapes.base(), a, ctx.nDof, loadNode,
               responseNode, nodeDisp) != 0) {
    // Later displacement calls then fail until another successful solve.
    ctx.status = 0;
    return -1;
  }
  return 0;
}

}  // namespace zv::model
