#pragma once
// Rayleigh secular function of a stack of homogeneous, isotropic, elastic layers over a
// half-space with a free surface on top, in two stages (layer stage, half-space stage), with the
// engine's calling convention: every argument by pointer, layer arrays 1-based (p[1] is the top
// layer, p[0] is not read). Lengths in the model's length unit, velocities in length units per
// second, omega in rad/s; only density ratios matter. Method and references: secular_core.h.

#include "numerics/complex.h"

namespace zv::model {

/// Layer stage. Stacks layers 1..*nLayers (thickness H, S-wave velocity Vs, Poisson's ratio Nu,
/// density Rho) below the free surface at trial phase velocity *c and angular frequency *omega.
/// M is the caller's 4 x 4 complex work matrix (column-major, element (a, b) at M[(a-1) + 4(b-1)]):
/// it is cleared, and on return its top-left 2 x 2 block holds the condensed stiffness S of the
/// stack at the bottom of the last stacked layer; *z is the product of the eliminated pivots
/// scaled to modulus 1. *c is lowered by the factor 0.9999f (repeatedly if needed) when it equals
/// a layer's P- or S-wave velocity exactly; the lowered value stays with the caller. *stopLayer
/// is 0 when all layers were stacked, else the layer at which the motion decays by more than
/// e^18 across it: that layer was not added and is to be taken as the half-space.
/// Returns 0. A zero pivot (e.g. a zero thickness) throws NumericalFailure.
int FS_strat_(numerics::DComplex* M, double* omega, double* c, double* H, double* Vs, double* Nu, double* Rho,
              int* nLayers, int* stopLayer, numerics::DComplex* z);

/// Half-space stage. Adds the stiffness of half-space layer *layer (Vs, Nu, Rho) at trial
/// velocity *c (not lowered) to a copy of S, the top-left block of M (left unchanged), and sets
/// *F = (Re(z det) / |z det|, 0): +1 or -1 while every quantity is real, the cosine of the phase
/// of z det otherwise, NaN when z det is 0. A caller evaluating a bare half-space passes a
/// zeroed block and z = 1. Returns 0. 1 - r s = 0 throws NumericalFailure.
int FS_hspace_(numerics::DComplex* M, double* omega, double* c, int* layer, double* Vs, double* Nu,
               double* Rho, numerics::DComplex* F, numerics::DComplex* z);

}  // namespace zv::model
