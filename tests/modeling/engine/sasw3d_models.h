#pragma once
// Layered models for the 3-D simulation tests and benchmark: a LayeredModel with a damping
// column and the LayerProfile view the mesh and the kernel read. Arrays 1-based, the last layer
// the half-space (its thickness 0: it reaches down to the mesh's depth limit).

#include <vector>

#include "modeling/engine/sasw3d.h"
#include "tests/util/models.h"

namespace zv::test {

struct Profile3D {
  LayeredModel model;
  numerics::DVector damping;

  model::LayerProfile View() {
    return {model.nLayers,    model.H.base(),  model.Mu.base(),
            model.Rho.base(), model.Nu.base(), damping.base()};
  }
};

/// A profile from thickness, Vs, Poisson's ratio and density per layer, with one damping ratio
/// for every layer.
inline Profile3D MakeProfile3D(const std::vector<double>& h, const std::vector<double>& vs,
                               const std::vector<double>& nu, const std::vector<double>& rho,
                               double damping) {
  Profile3D p{ModelFromNu(h, vs, nu, rho), numerics::dvector(1, static_cast<long>(vs.size()))};
  p.damping.Fill(damping);
  return p;
}

/// A soft-over-stiff site: 2 m at 150 m/s, 4 m at 250 m/s over a half-space at 400 m/s.
inline Profile3D SoftOverStiff3D(double damping) {
  return MakeProfile3D({2.0, 4.0, 0.0}, {150.0, 250.0, 400.0}, {0.3, 0.33, 0.35}, {1800.0, 1900.0, 2000.0},
                       damping);
}

/// The n-layer soil model of the dispersion benchmarks with one damping ratio for every layer.
inline Profile3D SoilProfile3D(int n, double damping) {
  Profile3D p{velocityModel(n), numerics::dvector(1, n)};
  p.damping.Fill(damping);
  return p;
}

/// Fundamental-mode phase velocity of the 2-D kernel at one wavelength.
inline double Velocity2D(Profile3D& p, double wavelength) {
  std::vector<double> v;
  FundamentalCurve(p.model, {wavelength}, &v);
  return v[0];
}

}  // namespace zv::test
