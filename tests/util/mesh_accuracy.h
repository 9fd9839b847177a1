#pragma once
// How close the 3-D simulation comes to the 2-D curve: the far receiver pair at 8 and 16
// wavelengths of each 2-D wavelength, on a given mesh, against the fundamental-mode 2-D velocity
// at that wavelength. Lengths in m, velocities in m/s, deviations as fractions of the 2-D value.

#include <string>
#include <vector>

#include "modeling/engine/thin_layer_mesh.h"

namespace zv::test {

/// A named profile: thickness (the last, the half-space's, 0), Vs, Poisson's ratio and density
/// of each layer, top first.
struct MeshProfile {
  std::string name;
  std::vector<double> h, vs, nu, rho;
};

/// The three profiles of the mesh report: three layers (2 m at 150 and 4 m at 250 over 400),
/// stiff over soft (2 m at 300 and 4 m at 150 over 400) and a soft top (2, 4 and 8 m at 80, 120
/// and 180 over 360); Poisson's ratio 0.33, density 1800 kg/m^3 throughout.
std::vector<MeshProfile> MeshReportProfiles();

/// The wavelengths of the report: 12 from 2 to 40 m, evenly spaced on a log scale.
std::vector<double> MeshReportWavelengths();

/// Per wavelength: the 2-D velocity, the 3-D velocity of the far pair (0: none) and the
/// deviation (v3 - v2) / v2 (0 where either is missing).
struct FarPairPoint {
  double wavelength = 0.0, v2 = 0.0, v3 = 0.0, deviation = 0.0;
};

/// The far pair at each wavelength on `mesh` with every layer's damping ratio `damping` and
/// the forward run's tolerance 0.2, starting from the 2-D wavelength at the 2-D frequency.
std::vector<FarPairPoint> FarPairDeviations(const MeshProfile& profile, const model::MeshSettings& mesh,
                                            double damping, const std::vector<double>& wavelengths);

}  // namespace zv::test
