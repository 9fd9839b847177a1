/*
 * Builds the engine's 1-based layered models for the tests and computes 2-D fundamental-mode
 * curves from them. Both constructors get the columns from Allocate and set thickness, Vs, Vp,
 * Poisson's ratio and density. They then leave the shear and Young's moduli to CompleteModuli,
 * which needs Vs, Rho and Nu already filled. velocityModel makes a synthetic profile and hands it
 * to ModelFromNu. FundamentalCurve passes the model's raw column pointers to FS_SASW2D, one
 * wavelength at a time.
 */
#include "tests/util/models.h"

#include <cmath>

#include "modeling/engine/sasw2d.h"

namespace zv::test {
namespace {

LayeredModel Allocate(int n) {
  LayeredModel m;
  m.nLayers = n;
  // Each of the seven columns gets indices 1..n, the engine's 1-based layout.
  for (numerics::DVector* v : {&m.H, &m.Vs, &m.Vp, &m.Mu, &m.Rho, &m.Emod, &m.Nu})
    *v = numerics::dvector(1, n);
  return m;
}

void CompleteModuli(LayeredModel& m) {
  for (int i = 1; i <= m.nLayers; ++i) {
    // With 1800 kg/m^3, 150 m/s and 0.33: Mu = 40.5 MPa and Emod = 2 × 40.5 × 1.33 ≈ 107.7 MPa.
    m.Mu[i] = m.Rho[i] * m.Vs[i] * m.Vs[i];
    m.Emod[i] = 2.0 * m.Mu[i] * (1.0 + m.Nu[i]);
  }
}

}  // namespace

LayeredModel ModelFromVp(const std::vector<double>& h, const std::vector<double>& vp,
                         const std::vector<double>& vs, const std::vector<double>& rho) {
  const int n = static_cast<int>(vs.size());
  LayeredModel m = Allocate(n);
  for (int i = 1; i <= n; ++i) {
    m.H[i] = h[i - 1];
    m.Vp[i] = vp[i - 1];
    m.Vs[i] = vs[i - 1];
    m.Rho[i] = rho[i - 1];
    const double p2 = vp[i - 1] * vp[i - 1];
    const double s2 = vs[i - 1] * vs[i - 1];
    // For example, Vp = 2 Vs gives (4 - 2) / (2 × 3) = 1/3.
    m.Nu[i] = (p2 - 2.0 * s2) / (2.0 * (p2 - s2));
  }
  CompleteModuli(m);
  return m;
}

LayeredModel ModelFromNu(const std::vector<double>& h, const std::vector<double>& vs,
                         const std::vector<double>& nu, const std::vector<double>& rho) {
  const int n = static_cast<int>(vs.size());
  LayeredModel m = Allocate(n);
  for (int i = 1; i <= n; ++i) {
    m.H[i] = h[i - 1];
    m.Vs[i] = vs[i - 1];
    m.Nu[i] = nu[i - 1];
    m.Rho[i] = rho[i - 1];
    // This inverts ModelFromVp's relation: nu = 1/3 gives sqrt(2 × (2/3) / (1/3)) = 2, so Vp = 2
    // Vs.
    m.Vp[i] = vs[i - 1] * std::sqrt(2.0 * (1.0 - nu[i - 1]) / (1.0 - 2.0 * nu[i - 1]));
  }
  CompleteModuli(m);
  return m;
}

LayeredModel velocityModel(int n) {
  constexpr double kSoilDepth = 30.0;  // m of layered soil above the half-space
  constexpr double kWaterTable = 6.0;  // m
  constexpr double kVsTop = 150.0;     // m/s
  constexpr double kVsBottom = 450.0;  // m/s, the half-space
  std::vector<double> h(n), vs(n), nu(n), rho(n);
  // Thicknesses grow linearly with depth (layer i has weight i) and add up to kSoilDepth.
  const int soil = n - 1;
  // Weights 1..soil add up to soil(soil+1)/2. For n = 7, soil = 6 and the sum is 21, so unit =
  // 30/21 and thicknesses run from about 1.43 m to 8.57 m. With n = 1 the only layer is the
  // half-space.
  const double unit = soil > 0 ? kSoilDepth / (soil * (soil + 1) / 2.0) : 0.0;
  double top = 0.0;
  for (int i = 0; i < n; ++i) {
    h[i] = i < soil ? unit * (i + 1) : 0.0;
    const double fraction = n > 1 ? static_cast<double>(i) / (n - 1) : 1.0;
    // Vs grows with the square root of the depth index, so it rises fastest near the top; the last
    // layer reaches kVsBottom.
    vs[i] = kVsTop + (kVsBottom - kVsTop) * std::sqrt(fraction);
    // Each layer is judged by its mid-depth. The half-space has h = 0, so its mid-depth is the
    // full soil depth and it gets 0.45.
    nu[i] = top + 0.5 * h[i] < kWaterTable ? 0.3 : 0.45;
    rho[i] = nu[i] < 0.4 ? 1800.0 : 2000.0;
    top += h[i];
  }
  return ModelFromNu(h, vs, nu, rho);
}

std::vector<double> LogSpaced(double lo, double hi, int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    // The value is lo × (hi/lo)^t; with n = 1 the only value is lo.
    v[i] = lo * std::pow(hi / lo, t);
  }
  return v;
}

int FundamentalCurve(LayeredModel& m, const std::vector<double>& wavelengths,
                     std::vector<double>* velocities) {
  velocities->assign(wavelengths.size(), 0.0);
  int status = 0;
  for (std::size_t i = 0; i < wavelengths.size(); ++i) {
    int one = 1;
    // FS_SASW2D takes the count and the wavelength through pointers to 1-based arrays, so element
    // 0 of x and vel is unused.
    double x[2] = {0.0, wavelengths[i]};
    double vel[2] = {0.0, 0.0};
    const int rc = model::FS_SASW2D(&m.nLayers, m.H.base(), m.Vs.base(), m.Vp.base(), m.Mu.base(),
                                    m.Rho.base(), m.Emod.base(), m.Nu.base(), &one, x, vel);
    // Later calls still run, but only the first failing code is kept.
    if (rc != 0 && status == 0) status = rc;
    (*velocities)[i] = vel[1];
  }
  return status;
}

}  // namespace zv::test
