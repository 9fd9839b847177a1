#pragma once
// Vertical displacement at the surface nodes of a thin-layer profile under a vertical harmonic
// load spread uniformly over a disk of radius a at the surface, by superposing all modes of the
// modal solution (FS_Wave). Time factor e^(i w t); with Im k <= 0, H0^(2)(k r) is the outgoing
// wave, so the phase lags more with distance. Distances in m, wavenumbers in 1/m; node and mode
// arrays 1-based.

#include "numerics/complex.h"

namespace zv::model {

/// Disk-load integral of one mode with wavenumber k at distance r from the centre of a disk of
/// radius a, with c = -i pi/2:
///   r > a:  I = c J1(k a) H0^(2)(k r) / k, c taken to seven digits (-1.570796 i);
///   r <= a: I = (c J0(k r) H1^(2)(k a) - 1/(k a)) / k, c to full precision, which the
///           cancellation of the 1/(k a) terms needs (J0 = 1 at r = 0, without evaluation).
/// Not-a-number when k a or k r is not a valid argument (k = 0, non-finite values).
void FS_evint(numerics::DComplex& I, numerics::DComplex k, double r, double a);

/// nodeDisp[i] = 1/(a pi) sum_m phi_m(2 responseNode) phi_m(2 loadNode) I(r_i, k_m), i = 1..nNodes,
/// over all n modes m (k_m = wavenumbers[m], phi_m(d) = modeShapes[(m-1) n + d]) at the
/// distances r_i = nodePos[i]. Returns 0; -1 (nodeDisp untouched) when a is not positive and
/// finite, n is odd or below 2, a node number lies outside 1..n/2, or a distance is negative or
/// not finite; -1 also when a displacement comes out non-finite (a zero or non-finite
/// wavenumber or mode entry): the solve has failed.
int FS_Green(const double* nodePos, int nNodes, const numerics::DComplex* wavenumbers,
             const numerics::DComplex* modeShapes, double a, int n, int loadNode, int responseNode,
             numerics::DComplex* nodeDisp);

}  // namespace zv::model
