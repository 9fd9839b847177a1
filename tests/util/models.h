#pragma once
// Layered soil models for the dispersion tests and benchmarks, held the way the engine holds
// them: 1-based range vectors (element 1 the top layer, the last one the half-space) of
// thickness (m), Vs and Vp (m/s), density (kg/m^3), Poisson's ratio, shear and Young's moduli.

#include <vector>

#include "numerics/range.h"

namespace zv::test {

struct LayeredModel {
  int nLayers = 0;
  numerics::DVector H, Vs, Vp, Mu, Rho, Emod, Nu;
};

/// A model from per-layer thickness, Vp, Vs and density (the half-space's thickness is carried
/// along and has no meaning); Poisson's ratio is derived from Vp / Vs, moduli from Vs and density.
LayeredModel ModelFromVp(const std::vector<double>& h, const std::vector<double>& vp,
                         const std::vector<double>& vs, const std::vector<double>& rho);

/// The same from Poisson's ratio instead of Vp (Vp derived from it).
LayeredModel ModelFromNu(const std::vector<double>& h, const std::vector<double>& vs,
                         const std::vector<double>& nu, const std::vector<double>& rho);

/// A normally dispersive soil profile of n layers (the last the half-space), about 30 m of soil
/// over stiffer ground: Vs from 150 to 450 m/s growing with depth, unsaturated Poisson's ratio
/// 0.3 above the water table at 6 m, 0.45 below. The benchmark's 7- and 20-layer models.
LayeredModel velocityModel(int n);

/// n values from lo to hi, evenly spaced on a log scale (both ends included).
std::vector<double> LogSpaced(double lo, double hi, int n);

/// Fundamental-mode phase velocity at each wavelength, one wavelength per FS_SASW2D call as the
/// engine calls it; the first non-zero return code is returned (0 when all calls succeeded).
int FundamentalCurve(LayeredModel& m, const std::vector<double>& wavelengths,
                     std::vector<double>* velocities);

}  // namespace zv::test
