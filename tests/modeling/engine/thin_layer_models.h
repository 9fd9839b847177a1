#pragma once
// Layered profiles for the thin-layer tests and benchmark: sublayer tables written into a
// ThinLayerContext, and the dense matrices of its band arrays for checks against Eigen.
// SI units; the context's arrays are 1-based, the dense matrices 0-based.

#include <complex>
#include <vector>

#include <Eigen/Dense>

#include "modeling/engine/thin_layer_context.h"
#include "modeling/engine/thin_layer_matrices.h"

namespace zv::test {

struct Material {
  double vs;       // shear-wave velocity (m/s)
  double nu;       // Poisson's ratio
  double rho;      // density (kg/m^3)
  double damping;  // damping ratio
};

/// `count` sublayers of thickness h of one material.
struct Stratum {
  Material material;
  double h;
  int count;
};

/// Writes the strata from the surface down and the half-space entry below them into ctx
/// (hsFlag set). Returns the context's NLA.
inline int StackProfile(model::ThinLayerContext& ctx, const std::vector<Stratum>& strata,
                        const Material& halfSpace) {
  int total = 1;
  for (const Stratum& s : strata) total += s.count;
  model::ThinLayerResize(ctx, total);
  ctx.hsFlag = 1;
  int j = 0;
  auto put = [&](const Material& m, double h) {
    ++j;
    ctx.h[j] = h;
    ctx.mu[j] = m.rho * m.vs * m.vs;
    ctx.lambdaL[j] = model::LameLambda(ctx.mu[j], m.nu);
    ctx.damping[j] = m.damping;
    ctx.rho[j] = m.rho;
  };
  for (const Stratum& s : strata) {
    for (int i = 0; i < s.count; ++i) put(s.material, s.h);
  }
  put(halfSpace, 0.0);
  return total;
}

/// A homogeneous half-space meshed with `perWavelength` sublayers per shear wavelength at
/// frequency f down to `wavelengths` shear wavelengths, over a half-space of the same material.
inline int HomogeneousProfile(model::ThinLayerContext& ctx, const Material& m, double f, int perWavelength,
                              int wavelengths) {
  const double h = m.vs / f / perWavelength;
  return StackProfile(ctx, {{m, h, perWavelength * wavelengths}}, m);
}

/// A soft-over-stiff site with damping: 2 m at 150 m/s, 4 m at 250 m/s, half-space at 400 m/s,
/// meshed with sublayers of about `h` metres (at least one per layer) and 8 m of half-space
/// material above the half-space entry.
inline int LayeredProfile(model::ThinLayerContext& ctx, double h) {
  const Material top{150.0, 0.3, 1800.0, 0.02};
  const Material middle{250.0, 0.33, 1900.0, 0.015};
  const Material base{400.0, 0.35, 2000.0, 0.01};
  auto count = [h](double thickness) {
    return thickness / h < 1.0 ? 1 : static_cast<int>(thickness / h + 0.5);
  };
  return StackProfile(ctx,
                      {{top, 2.0 / count(2.0), count(2.0)},
                       {middle, 4.0 / count(4.0), count(4.0)},
                       {base, 8.0 / count(8.0), count(8.0)}},
                      base);
}

using DenseMatrix = Eigen::MatrixXcd;

inline std::complex<double> ToStd(numerics::DComplex z) {
  return {z.re, z.im};
}

/// Dense symmetric matrix of order n from the upper band arrays diag[i] = M(i,i) and, for each
/// listed offset d, band_d[i] = M(i, i+d) (1-based arrays, entries past column n ignored).
inline DenseMatrix DenseFromBands(int n, const numerics::DComplex* diag,
                                  const std::vector<std::pair<int, const numerics::DComplex*>>& offsets) {
  DenseMatrix m = DenseMatrix::Zero(n, n);
  if (diag) {
    for (int i = 1; i <= n; ++i) m(i - 1, i - 1) = ToStd(diag[i]);
  }
  for (const auto& [d, band] : offsets) {
    for (int i = 1; i + d <= n; ++i) {
      m(i - 1, i + d - 1) = ToStd(band[i]);
      m(i + d - 1, i - 1) = ToStd(band[i]);
    }
  }
  return m;
}

}  // namespace zv::test
