#pragma once
// Independent reference for the 2-D kernel tests: the fundamental Rayleigh mode of a layered
// half-space from the motion-stress equations, sharing nothing with the kernel.
//
// The motion-stress vector (u_x, u_z, tau_zx, tau_zz) of a plane P-SV wave obeys dy/dz = A y
// (K. Aki and P. G. Richards, Quantitative Seismology, 2nd ed., 2002, eq. 7.28). In each layer y
// is carried upwards by the matrix exponential of A (Taylor series over short steps, the two
// solution vectors re-orthonormalised after every step, which keeps their span and the sign of
// the secular determinant), starting from the two solutions that decay into the half-space.
// The secular function is the 2 x 2 determinant of the two stress components at the free
// surface; its lowest sign change below the half-space's S-wave velocity is the fundamental
// mode, located by a fine scan and bisection to 1e-13. Valid for normally dispersive models
// (fundamental mode below the half-space's S-wave velocity).

#include <vector>

#include "tests/util/models.h"

namespace zv::test {

struct ReferenceLayer {
  double h;    // thickness (m); ignored for the last layer, the half-space
  double vp;   // m/s
  double vs;   // m/s
  double rho;  // kg/m^3
};

/// Secular determinant at phase velocity c (m/s) and wavenumber k (1/m); c below the
/// half-space's S-wave velocity.
double ReferenceSecular(const std::vector<ReferenceLayer>& layers, double c, double k);

/// Fundamental-mode phase velocity at `wavelength`, or 0 when none lies below the half-space's
/// S-wave velocity.
double ReferenceFundamental(const std::vector<ReferenceLayer>& layers, double wavelength);

/// The layers of an engine-style model.
std::vector<ReferenceLayer> ReferenceLayers(const LayeredModel& m);

/// The fundamental mode of the model as the 2-D kernel sees it at `wavelength`: layers whose top
/// lies two wavelengths deep or deeper are dropped, the deepest kept layer being the half-space.
double ReferenceAtWavelength(const std::vector<ReferenceLayer>& layers, double wavelength);

}  // namespace zv::test
