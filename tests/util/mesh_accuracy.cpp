/*
 * Measures how far the 3-D forward model's far-pair velocity strays from the 2-D fundamental-mode
 * velocity, over the report's profiles and wavelengths. FarPairDeviations first gets the 2-D curve
 * through FundamentalCurve. It then rebuilds the profile as the 3-D kernel's columns. For each
 * wavelength with a positive 2-D velocity, it places one receiver pair and runs FS_SASW3D at the
 * 2-D frequency v2 / wavelength. One Sasw3DContext serves every wavelength, and its receivers are
 * set up again before each run.
 */
#include "tests/util/mesh_accuracy.h"

#include "modeling/engine/receiver_setup.h"
#include "modeling/engine/sasw3d.h"
#include "tests/util/models.h"

namespace zv::test {

std::vector<MeshProfile> MeshReportProfiles() {
  // nu4 and rho4 have four entries for the four-layer profile; each vector must be as long as its
  // profile's vs, since FarPairDeviations indexes all of them by vs.size().
  const std::vector<double> nu(3, 0.33), nu4(4, 0.33), rho(3, 1800.0), rho4(4, 1800.0);
  return {{"three layers", {2.0, 4.0, 0.0}, {150.0, 250.0, 400.0}, nu, rho},
          {"stiff over soft", {2.0, 4.0, 0.0}, {300.0, 150.0, 400.0}, nu, rho},
          {"soft top", {2.0, 4.0, 8.0, 0.0}, {80.0, 120.0, 180.0, 360.0}, nu4, rho4}};
}

std::vector<double> MeshReportWavelengths() {
  // Neighbouring values differ by the ratio 20^(1/11), about 1.31, from 2 m up to exactly 40 m.
  return LogSpaced(2.0, 40.0, 12);
}

std::vector<FarPairPoint> FarPairDeviations(const MeshProfile& profile, const model::MeshSettings& mesh,
                                            double damping, const std::vector<double>& wavelengths) {
  LayeredModel m = ModelFromNu(profile.h, profile.vs, profile.nu, profile.rho);
  std::vector<double> v2;
  FundamentalCurve(m, wavelengths, &v2);

  // 1-based layer columns of the 3-D kernel.
  const int nl = static_cast<int>(profile.vs.size());
  // Element 0 is padding so that layer i sits at index i. in.layers holds raw pointers into these
  // vectors, so they must not grow once it is set.
  std::vector<double> h(1, 0.0), mu(1, 0.0), rho(1, 0.0), nu(1, 0.0), xi(1, 0.0);
  for (int i = 0; i < nl; ++i) {
    const auto k = static_cast<std::size_t>(i);
    h.push_back(profile.h[k]);
    // Shear modulus rho Vs²: 1800 kg/m^3 at 150 m/s gives 40.5e6 Pa.
    mu.push_back(profile.rho[k] * profile.vs[k] * profile.vs[k]);
    rho.push_back(profile.rho[k]);
    nu.push_back(profile.nu[k]);
    xi.push_back(damping);
  }
  model::Sasw3DInputs in;
  in.layers = model::LayerProfile{nl, h.data(), mu.data(), rho.data(), nu.data(), xi.data()};
  in.mesh = mesh;
  in.Tol3D = 0.2;

  std::vector<FarPairPoint> out;
  model::Sasw3DContext ctx;
  for (std::size_t p = 0; p < wavelengths.size(); ++p) {
    FarPairPoint point;
    point.wavelength = wavelengths[p];
    point.v2 = v2[p];
    // A wavelength without a positive 2-D velocity keeps v3 and deviation at 0.
    if (point.v2 > 0.0) {
      // One point with one explicit pair (slot 4) at 8 and 16 wavelengths.
      const int slotCount[2] = {0, 1};
      const int slots[2] = {0, 4};
      const double r1[5] = {0, 0, 0, 0, 8.0 * point.wavelength};
      const double r2[5] = {0, 0, 0, 0, 16.0 * point.wavelength};
      model::SetupReceiverSlots(ctx.receivers, 1, slotCount, slots, 4, r1, r2);
      // Element 0 of each array is unused; with v2 = 200 m/s at 10 m the run is at 20 Hz.
      double freq[2] = {0.0, point.v2 / point.wavelength};
      double vel[2] = {0.0, 0.0}, amp[2] = {0.0, 0.0}, wl[2] = {0.0, point.wavelength};
      numerics::DComplex buffer[4] = {};
      model::FS_SASW3D(in, ctx, freq, vel, amp, wl, -1, 1, 1, 0, buffer, nullptr);
      point.v3 = vel[1];
      // For example, v3 = 210 and v2 = 200 give a deviation of 0.05.
      if (point.v3 > 0.0) point.deviation = (point.v3 - point.v2) / point.v2;
    }
    out.push_back(point);
  }
  return out;
}

}  // namespace zv::test
