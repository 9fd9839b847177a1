#include "modeling/engine/thin_layer_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeling/engine/thin_layer_matrices.h"

namespace zv::model {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Zones further down than this many are never scanned: every zone holds at least one sublayer,
// so a mesh reaching them exceeds the table limit anyway.
constexpr int kMaxZones = kMaxThinLayerEntries + 2;

bool PositiveFinite(double x) {
  return std::isfinite(x) && x > 0.0;
}

// Thickness with which layer i is meshed: the half-space row with H = 0 reaches down without
// bound (the mesh stops it at the depth limit).
double MeshThickness(const LayerProfile& layers, int i) {
  if (i == layers.NL && layers.H[i] == 0.0) return kUnbounded;
  return layers.H[i];
}

bool ValidLambda(const MeshSettings& settings, double lambda) {
  return PositiveFinite(lambda) && PositiveFinite(settings.fDispBulb * lambda) &&
         PositiveFinite(lambda / settings.nSubLayers);
}

// Adds (ctx non-null) or counts (ctx null) up to n sublayers of thickness h of layer `layer`.
void AddSublayers(double n, double& depth, double h, int& count, double Dmax, ThinLayerContext* ctx,
                  const LayerProfile* layers, int layer) {
  for (double i = 0.0; i < n; i += 1.0) {
    if (count >= kMaxThinLayerEntries) {
      ++count;  // over the limit: the caller refuses the mesh
      return;
    }
    if (ctx) {
      if (count + 1 > ctx->NLA) return;
      const int e = count + 1;
      ctx->h[e] = h;
      ctx->mu[e] = layers->ShearMod[layer];
      ctx->rho[e] = layers->Rho[layer];
      ctx->damping[e] = layers->damping[layer];
      ctx->lambdaL[e] = LameLambda(layers->ShearMod[layer], layers->Nu[layer]);
    }
    ++count;
    depth += h;
    if (depth >= Dmax) return;
  }
}

// Uniform mesh: counts (ctx null) or fills the table; returns the sublayer count or -1.
int UniformMesh(const LayerProfile& layers, const MeshSettings& settings, double lambda,
                ThinLayerContext* ctx) {
  const double Dmax = settings.fDispBulb * lambda;
  const double h0 = lambda / settings.nSubLayers;
  int last = layers.NL;
  double bottom = 0.0;
  for (int i = 1; i <= layers.NL; ++i) {
    bottom += MeshThickness(layers, i);
    if (bottom > Dmax) {
      last = i;
      break;
    }
  }
  double depth = 0.0;
  int count = 0;
  for (int i = 1; i <= last; ++i) {
    const double t = MeshThickness(layers, i);
    double n = kUnbounded;
    double h = h0;
    if (std::isfinite(t)) {
      n = std::max(1.0, std::floor(t / h0 + 0.5));
      h = t / n;
    }
    AddSublayers(n, depth, h, count, Dmax, ctx, &layers, i);
    if (count > kMaxThinLayerEntries - 1) return -1;
  }
  return count;
}

double ZoneThickness(int m, double h0, int nSubLayers) {
  if (m <= 1) return h0;
  return std::min(std::ldexp(h0, m - 2), nSubLayers * h0);
}

// Zone holding depth x (start <= x < start + thickness); 0 when it lies beyond kMaxZones.
int LocateZone(double x, double h0, int nSubLayers, double& start) {
  start = 0.0;
  for (int m = 1; m <= kMaxZones; ++m) {
    const double z = ZoneThickness(m, h0, nSubLayers);
    if (start + z > x) return m;
    start += z;
  }
  return 0;
}

// Sublayers (count, thickness) that fill a length L of a zone with sublayer thickness hz. A
// length of at most kRoundingPart hz is what rounding leaves where a layer boundary falls on a
// zone boundary (the running sums of thicknesses and of zones differ in the last bits, e.g. a
// boundary at 30 m summed to 29.999999999999996): it gets no sublayer, since one that thin
// would make the thin-layer matrices singular to working precision.
constexpr double kRoundingPart = 1e-9;

void ZonePart(double L, double hz, int& n, double& h) {
  if (L > kRoundingPart * hz) {
    n = static_cast<int>(std::max(1.0, std::floor(L / hz + 0.5)));
    h = L / n;
  } else {
    n = 0;
    h = 0.0;
  }
}

// Graded mesh: counts (ctx null) or fills the table; returns the sublayer count or -1.
int GradedMesh(const LayerProfile& layers, const MeshSettings& settings, double lambda,
               ThinLayerContext* ctx) {
  const int nSub = settings.nSubLayers;
  const double Dmax = settings.fDispBulb * lambda;
  const double h0 = lambda / nSub;
  double depth = 0.0;
  int count = 0;
  for (int i = 1; i <= layers.NL; ++i) {
    SublayerZones z;
    if (FS_GetSubLParm(layers, i, nSub, h0, Dmax, z) != 0) return -1;
    if (z.nTop > 0) AddSublayers(z.nTop, depth, z.hTop, count, Dmax, ctx, &layers, i);
    for (int m = z.mTop + 1; m < z.mBot && count <= kMaxThinLayerEntries; ++m) {
      AddSublayers(nSub, depth, ZoneThickness(m, h0, nSub) / nSub, count, Dmax, ctx, &layers, i);
    }
    if (z.mBot > z.mTop) AddSublayers(z.nBot, depth, z.hBot, count, Dmax, ctx, &layers, i);
    if (count > kMaxThinLayerEntries - 1) return -1;
  }
  return count;
}

bool ValidInput(const LayerProfile& layers, const MeshSettings& settings, double lambda) {
  return CheckLayerProfile(layers) == 0 && CheckMeshSettings(settings) == 0 && ValidLambda(settings, lambda);
}

// Counts (ctx null) or fills the chosen mesh; returns the sublayer count or -1.
int ChosenMesh(const LayerProfile& layers, const MeshSettings& settings, double lambda,
               ThinLayerContext* ctx) {
  return settings.Enhanced3D == 1 ? GradedMesh(layers, settings, lambda, ctx)
                                  : UniformMesh(layers, settings, lambda, ctx);
}

// Sublayers of the graded mesh's zones down to the depth D (in units of the base sublayer h0):
// nSubLayers per zone, part of a zone in proportion. Counting stops once it passes `enough`.
double GradedUnits(int nSubLayers, double D, double enough) {
  double units = 0.0;
  double start = 0.0;
  for (int m = 1; start < D && units <= enough; ++m) {
    const double z = ZoneThickness(m, 1.0, nSubLayers);
    units += nSubLayers * std::min(D - start, z) / z;
    start += z;
  }
  return units;
}

// The depth (in units of h0) down to which the graded mesh's zones hold `units` sublayers.
double GradedDepth(int nSubLayers, double units) {
  double start = 0.0;
  for (int m = 1;; ++m) {
    const double z = ZoneThickness(m, 1.0, nSubLayers);
    if (units <= nSubLayers) return start + units / nSubLayers * z;
    units -= nSubLayers;
    start += z;
  }
}

// Entries beyond the zones' sublayers that the layers' rounding and the last sublayer can add.
double RoundingEntries(int NL, int Enhanced3D) {
  return Enhanced3D == 1 ? 2.0 * NL + 2.0 : NL + 1.5;
}

}  // namespace

double MostMeshEntries(int NL, const MeshSettings& settings) {
  if (NL < 1 || CheckMeshSettings(settings) != 0) return kUnbounded;
  const double depth = settings.fDispBulb * settings.nSubLayers;  // in units of h0
  const double units =
      settings.Enhanced3D == 1 ? GradedUnits(settings.nSubLayers, depth, 2.0 * kMaxThinLayerEntries) : depth;
  return units + RoundingEntries(NL, settings.Enhanced3D);
}

double MostDispBulb(int NL, const MeshSettings& settings) {
  if (NL < 1 || settings.nSubLayers < 1) return 0.0;
  const double units = kMaxThinLayerEntries - RoundingEntries(NL, settings.Enhanced3D);
  if (!(units > 0.0)) return 0.0;
  const double depth = settings.Enhanced3D == 1 ? GradedDepth(settings.nSubLayers, units) : units;
  return depth / settings.nSubLayers;
}

int CheckLayerProfile(const LayerProfile& layers) {
  if (layers.NL < 1 || !layers.H || !layers.ShearMod || !layers.Rho || !layers.Nu || !layers.damping)
    return -1;
  for (int i = 1; i <= layers.NL; ++i) {
    const double h = layers.H[i];
    const bool thicknessOk = i < layers.NL ? PositiveFinite(h) : (h == 0.0 || PositiveFinite(h));
    const double nu = layers.Nu[i];
    if (!thicknessOk || !PositiveFinite(layers.ShearMod[i]) || !PositiveFinite(layers.Rho[i]) ||
        !std::isfinite(nu) || !(nu > -1.0) || !(nu < 0.5) || !std::isfinite(layers.damping[i])) {
      return -1;
    }
  }
  return 0;
}

int CheckMeshSettings(const MeshSettings& settings) {
  return settings.nSubLayers >= 1 && PositiveFinite(settings.fDispBulb) ? 0 : -1;
}

int FS_CalcNLA(const LayerProfile& layers, const MeshSettings& settings, double lambda) {
  if (!ValidInput(layers, settings, lambda)) return -1;
  const int count = UniformMesh(layers, settings, lambda, nullptr);
  return count < 0 ? -1 : count + 1;
}

void FS_CountNLA(double n, double& depth, double h, int& count, double Dmax) {
  AddSublayers(n, depth, h, count, Dmax, nullptr, nullptr, 0);
}

void FS_SetMesh(double n, double& depth, double h, int& count, ThinLayerContext& ctx,
                const LayerProfile& layers, int layer, double Dmax) {
  AddSublayers(n, depth, h, count, Dmax, &ctx, &layers, layer);
}

int FS_GetSubLParm(const LayerProfile& layers, int layer, int nSubLayers, double h0, double Dmax,
                   SublayerZones& z) {
  z = SublayerZones{};
  double top = 0.0;
  for (int i = 1; i < layer; ++i) top += MeshThickness(layers, i);
  if (top >= Dmax) return 0;
  const double thickness = MeshThickness(layers, layer);
  const double bottom = std::min(top + thickness, Dmax);
  double topStart = 0.0;
  double botStart = 0.0;
  z.mTop = LocateZone(top, h0, nSubLayers, topStart);
  z.mBot = LocateZone(bottom, h0, nSubLayers, botStart);
  if (z.mTop == 0 || z.mBot == 0) {
    z = SublayerZones{};
    return -1;
  }
  const double topZone = ZoneThickness(z.mTop, h0, nSubLayers);
  const double botZone = ZoneThickness(z.mBot, h0, nSubLayers);
  ZonePart(std::min(topStart + topZone - top, thickness), topZone / nSubLayers, z.nTop, z.hTop);
  ZonePart(std::min(bottom - botStart, thickness), botZone / nSubLayers, z.nBot, z.hBot);
  return 0;
}

int FS_DiscritizLayers(int mode, double lambda, const LayerProfile& layers, const MeshSettings& settings,
                       ThinLayerContext* ctx) {
  if (!ValidInput(layers, settings, lambda)) return -1;
  if (mode == 1) {
    const int count = GradedMesh(layers, settings, lambda, nullptr);
    return count < 0 ? -1 : count + 1;
  }
  if (!ctx) return -1;
  return GradedMesh(layers, settings, lambda, ctx) < 0 ? -1 : 0;
}

int FS_PreMesh(ThinLayerContext& ctx, const LayerProfile& layers, const MeshSettings& settings,
               double lambda) {
  if (!ValidInput(layers, settings, lambda)) return -1;
  const int sublayers = ChosenMesh(layers, settings, lambda, nullptr);
  if (sublayers < 1 || ThinLayerResize(ctx, sublayers + 1) != 0) return -1;
  ctx.hsFlag = 1;
  const int filled = ChosenMesh(layers, settings, lambda, &ctx);
  if (filled != sublayers) return -1;
  const int last = ctx.NLA;
  ctx.h[last] = 0.0;
  ctx.mu[last] = ctx.mu[last - 1];
  ctx.rho[last] = ctx.rho[last - 1];
  ctx.damping[last] = ctx.damping[last - 1];
  ctx.lambdaL[last] = ctx.lambdaL[last - 1];
  return last;
}

}  // namespace zv::model
