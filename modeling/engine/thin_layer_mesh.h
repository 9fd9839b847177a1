#pragma once
// Thin-layer mesh of a layered profile for one solve of the 3-D simulation: the layers are cut
// into thin sublayers whose thickness and total depth scale with the reference length lambda
// (the trial wavelength), and the sublayer table is written into a ThinLayerContext with the
// half-space entry last. Uniform mesh: sublayers of about lambda / nSubLayers in every layer.
// Graded mesh: much thinner near the surface, doubling with depth up to lambda / nSubLayers.
// Both end at the depth fDispBulb lambda. Layers 1-based (layer NL is the half-space row);
// lengths in the model's unit, moduli and densities in any consistent units.

#include "modeling/engine/thin_layer_context.h"

namespace zv::model {

/// The layer model as the mesh reads it: views of the engine's 1-based layer arrays.
/// H[NL], the thickness of the half-space row, is meshed like any layer; 0 there means that
/// the half-space row reaches down to the depth limit.
struct LayerProfile {
  int NL = 0;
  const double* H = nullptr;         // thickness
  const double* ShearMod = nullptr;  // shear modulus Rho Vs^2
  const double* Rho = nullptr;       // density
  const double* Nu = nullptr;        // Poisson's ratio
  const double* damping = nullptr;   // damping ratio
};

/// Run settings of the mesh.
struct MeshSettings {
  int nSubLayers = 16;     // sublayers per reference length
  double fDispBulb = 4.0;  // mesh depth in reference lengths
  int Enhanced3D = 0;      // 1: graded mesh, 0: uniform mesh
};

/// 0 when the profile can be meshed: at least one layer, every thickness of layers 1..NL-1
/// positive and finite, H[NL] zero or positive and finite, every shear modulus and density
/// positive and finite, every Poisson's ratio finite in (-1, 0.5) and every damping ratio
/// finite; -1 otherwise (also for a null array).
int CheckLayerProfile(const LayerProfile& layers);

/// 0 when nSubLayers >= 1 and fDispBulb is positive and finite; -1 otherwise.
int CheckMeshSettings(const MeshSettings& settings);

/// Most entries (sublayers and the half-space entry) the chosen mesh of a profile of NL layers
/// can have at any reference length, whatever the thicknesses. Measured in sublayers of the
/// zones above the depth limit (uniform mesh: fDispBulb nSubLayers of lambda / nSubLayers;
/// graded mesh: nSubLayers per zone, part of a zone in proportion), the rounding of a layer's
/// sublayer count adds at most one sublayer per layer in the uniform mesh and two (its top and
/// bottom zone) in the graded mesh, and the sublayer that reaches the depth limit at most one
/// and a half: entries <= units + NL + 1.5 (uniform) or units + 2 NL + 2 (graded). A mesh whose
/// bound is at most kMaxThinLayerEntries fits the engine at every reference length. Invalid
/// settings (CheckMeshSettings) or NL below 1 give infinity.
double MostMeshEntries(int NL, const MeshSettings& settings);

/// The largest fDispBulb with which MostMeshEntries of NL layers and the other settings stays
/// within kMaxThinLayerEntries; 0 when no positive depth does.
double MostDispBulb(int NL, const MeshSettings& settings);

/// Sublayers that a layer crosses in the graded mesh: nTop of thickness hTop in the zone mTop
/// that holds the layer's top, then every zone strictly between mTop and mBot whole, then nBot
/// of thickness hBot in the zone mBot that holds the layer's (possibly cut) bottom.
struct SublayerZones {
  int nTop = 0;
  double hTop = 0.0;
  int nBot = 0;
  double hBot = 0.0;
  int mTop = 0;
  int mBot = 0;
};

/// Entries (sublayers plus the half-space entry) of the uniform mesh at reference length
/// lambda. Counting only. Returns NLA; -1 for an invalid profile, settings or lambda (not
/// positive and finite), or a mesh of more than kMaxThinLayerEntries entries.
int FS_CalcNLA(const LayerProfile& layers, const MeshSettings& settings, double lambda);

/// Counts up to n sublayers of thickness h as FS_SetMesh adds them: each adds 1 to count and h
/// to depth; the run ends after the first one that brings depth to Dmax or beyond, or when
/// count exceeds kMaxThinLayerEntries.
void FS_CountNLA(double n, double& depth, double h, int& count, double Dmax);

/// Appends up to n sublayers of thickness h of layer `layer` to the table of ctx (entries
/// count + 1, ...; the table must be large enough), with the layer's shear modulus, density,
/// damping and Lame constant LameLambda(ShearMod, Nu), stopping as FS_CountNLA does.
void FS_SetMesh(double n, double& depth, double h, int& count, ThinLayerContext& ctx,
                const LayerProfile& layers, int layer, double Dmax);

/// Zones of layer `layer` in the graded mesh with base sublayer h0 and depth limit Dmax: zone 1
/// is h0 thick, zone m >= 2 h0 2^(m-2), capped at nSubLayers h0; each zone holds nSubLayers
/// sublayers. A layer whose top lies at Dmax or deeper gets all zeros. A part of a zone no
/// longer than 1e-9 of its sublayer thickness (rounding where a layer boundary meets a zone
/// boundary) gets no sublayers. Returns 0.
int FS_GetSubLParm(const LayerProfile& layers, int layer, int nSubLayers, double h0, double Dmax,
                   SublayerZones& z);

/// Graded mesh at reference length lambda. mode 1 counts: returns NLA (-1 as FS_CalcNLA).
/// mode 0 fills the table of ctx (sized to NLA beforehand) and returns 0.
int FS_DiscritizLayers(int mode, double lambda, const LayerProfile& layers, const MeshSettings& settings,
                       ThinLayerContext* ctx);

/// Builds the table of the chosen mesh (graded when settings.Enhanced3D is 1) into ctx:
/// counts it, sizes ctx (ThinLayerResize), fills sublayers 1..NLA-1 and gives the half-space
/// entry NLA the properties of entry NLA-1; sets hsFlag. Returns NLA; -1 (ctx.NLA unchanged)
/// for an invalid profile, settings or lambda, or a mesh of more than kMaxThinLayerEntries.
int FS_PreMesh(ThinLayerContext& ctx, const LayerProfile& layers, const MeshSettings& settings,
               double lambda);

}  // namespace zv::model
