/*
 * Builds and evaluates a synthetic site. Setup validates the settings; for a layered site it also
 * builds a frequency-velocity table from one 2-D kernel call per log-spaced wavelength, then
 * computes monotone Hermite slopes. Settings, table and slopes are replaced only after every step
 * succeeds, so a failed Setup keeps the previous site. PhaseVelocity interpolates the table or
 * evaluates the closed form, and Propagation, TransferFunction and Describe are built on it.
 * SourceTaper and PropagationAt are static and need no set-up.
 */
#include "sim/site_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modeling/engine/sasw2d.h"
#include "numerics/range.h"
#include "sim/site_settings.h"

namespace zv::sim {
namespace {

constexpr double kPi = std::numbers::pi;

bool Positive(double v) {
  // Rejects NaN and infinities as well as zero and negatives; a plain v > 0 would let infinity
  // through.
  return std::isfinite(v) && v > 0.0;
}

// Fundamental-mode V at each wavelength of the grid, one 2-D kernel call per wavelength;
// (f, V) pairs with V > 0, sorted by frequency, duplicates in frequency dropped.
int LayeredTable(const SiteSettings& s, std::vector<double>& f, std::vector<double>& v,
                 std::string& message) {
  int n = static_cast<int>(s.layers.size());
  // Indexed 1..n, with layer i at index i, as the loop below fills them.
  numerics::DVector H = numerics::dvector(1, n), Vs = numerics::dvector(1, n), Vp = numerics::dvector(1, n),
                    Mu = numerics::dvector(1, n), Rho = numerics::dvector(1, n),
                    Emod = numerics::dvector(1, n), Nu = numerics::dvector(1, n);
  // The density is converted from t/m^3 to kg/m^3: 1.8 becomes 1800.
  const double rho = s.density * 1000.0;  // kg/m^3
  for (int i = 1; i <= n; ++i) {
    const SiteLayer& layer = s.layers[static_cast<std::size_t>(i - 1)];
    // The last layer is the half-space; its stored thickness is ignored and 1.0 is passed in its
    // place.
    H[i] = i < n ? layer.thickness : 1.0;
    Vs[i] = layer.vs;
    Nu[i] = s.poisson;
    Rho[i] = rho;
    // Vp is derived from Vs and Poisson's ratio. With nu = 1/3 the factor is sqrt((4/3)/(1/3)) =
    // 2, so a Vs of 150 gives a Vp of 300.
    Vp[i] = layer.vs * std::sqrt(2.0 * (1.0 - s.poisson) / (1.0 - 2.0 * s.poisson));
    Mu[i] = rho * layer.vs * layer.vs;
    Emod[i] = 2.0 * Mu[i] * (1.0 + s.poisson);
  }
  std::vector<std::pair<double, double>> points;
  // Wavelength i is 0.25 * 2000^(i/239), which runs from 0.25 m at i = 0 to 500 m at i = 239.
  const double step = std::log(kMaxWavelength / kMinWavelength) / (kWavelengthCount - 1);
  for (int i = 0; i < kWavelengthCount; ++i) {
    int one = 1;
    // Only index 1 of x and vel is used, one-based like the vectors above.
    double x[2] = {0.0, kMinWavelength * std::exp(step * i)};
    double vel[2] = {0.0, 0.0};
    try {
      model::FS_SASW2D(&n, H.base(), Vs.base(), Vp.base(), Mu.base(), Rho.base(), Emod.base(), Nu.base(),
                       &one, x, vel);
    } catch (...) {
      // A kernel call that throws loses only that wavelength; the loop goes on to the next.
      vel[1] = 0.0;  // no value at this wavelength
    }
    // Frequency is velocity over wavelength: 300 m/s at 10 m gives 30 Hz.
    if (Positive(vel[1])) points.emplace_back(vel[1] / x[1], vel[1]);
  }
  std::sort(points.begin(), points.end());
  f.clear();
  v.clear();
  for (const auto& [fi, vi] : points) {
    // Keeps the first pair of each frequency, which is the lowest velocity after sorting. This
    // makes f strictly increasing, which the divisions by interval width in MonotoneSlopes and
    // PhaseVelocity require.
    if (!f.empty() && fi <= f.back()) continue;
    f.push_back(fi);
    v.push_back(vi);
  }
  // Fewer than two points leave no interval to interpolate over.
  if (f.size() < 2) {
    message = "the layered site gives no dispersion curve";
    return -1;
  }
  return 0;
}

// Fritsch-Carlson slopes of a monotone piecewise-cubic Hermite interpolant through (x, y).
// Fritsch, F. N. and Carlson, R. E. (1980), Monotone piecewise cubic interpolation, SIAM J.
// Numer. Anal. 17(2), 238-246, doi:10.1137/0717021.
std::vector<double> MonotoneSlopes(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = x.size();
  // Requires n >= 2, which LayeredTable ensures; delta[i] is the secant slope of interval i.
  std::vector<double> delta(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) delta[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  std::vector<double> m(n);
  m[0] = delta[0];
  m[n - 1] = delta[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i)
    m[i] = delta[i - 1] * delta[i] <= 0.0 ? 0.0 : 0.5 * (delta[i - 1] + delta[i]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // A flat interval forces both end slopes to 0 so the cubic stays flat there.
    if (delta[i] == 0.0) {
      m[i] = 0.0;
      m[i + 1] = 0.0;
      continue;
    }
    const double a = m[i] / delta[i];
    const double b = m[i + 1] / delta[i];
    const double r = a * a + b * b;
    if (r > 9.0) {  // outside the circle of radius 3 the cubic can overshoot
      // For a = b = 3, r is 18 and t = 3/sqrt(18) ≈ 0.707, so both ratios shrink to about 2.12,
      // onto the circle.
      const double t = 3.0 / std::sqrt(r);
      m[i] = t * a * delta[i];
      m[i + 1] = t * b * delta[i];
    }
  }
  return m;
}

}  // namespace

std::string SiteSettings::Validate() const {
  if (model == VelocityModel::kLayered) {
    if (layers.empty()) return "the site has no layers";
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (!Positive(layers[i].vs)) return "a layer's Vs is not positive";
      // The last layer's thickness is not checked, matching its half-space treatment in
      // LayeredTable.
      if (i + 1 < layers.size() && !Positive(layers[i].thickness))
        return "a layer's thickness is not positive";
    }
    // nu must stay below 0.5 because the Vp factor divides by 1 - 2 nu.
    if (!(poisson >= 0.0 && poisson < 0.5)) return "Poisson's ratio is outside 0..0.5";
    if (!Positive(density)) return "the density is not positive";
  } else if (!Positive(c0) || !Positive(cInf) || !Positive(fc)) {
    return "c0, cInf and fc must be positive";
  }
  if (receivers.empty()) return "the site has no receivers";
  for (double x : receivers) {
    if (!Positive(x)) return "a receiver distance is not positive";
  }
  // Amplitude, damping and noise may be zero but not negative or non-finite.
  if (!(std::isfinite(amplitude) && amplitude >= 0.0)) return "the amplitude is negative";
  if (!(std::isfinite(damping) && damping >= 0.0)) return "the damping ratio is negative";
  if (!(std::isfinite(noiseRms) && noiseRms >= 0.0)) return "the noise rms is negative";
  return {};
}

int Site::Setup(const SiteSettings& settings, std::string& message) {
  message = settings.Validate();
  if (!message.empty()) return -1;
  std::vector<double> f;
  std::vector<double> v;
  if (settings.model == VelocityModel::kLayered && LayeredTable(settings, f, v, message) != 0) return -1;
  // Members are assigned only here, after validation and the table have both succeeded.
  settings_ = settings;
  tableF_ = std::move(f);
  tableV_ = std::move(v);
  // The closed form leaves the table empty, so no slopes are computed.
  slopes_ = tableF_.empty() ? std::vector<double>{} : MonotoneSlopes(tableF_, tableV_);
  return 0;
}

double Site::PhaseVelocity(double f) const {
  const SiteSettings& s = settings_;
  if (s.model == VelocityModel::kClosedForm) {
    const double r = f / s.fc;
    // At f = fc, r is 1, so the defaults give 150 + 250/2 = 275 m/s.
    return s.cInf + (s.c0 - s.cInf) / (1.0 + r * r);
  }
  // A layered site whose table is empty gives 0 here, which PropagationAt turns into a zero
  // response.
  if (tableF_.empty()) return 0.0;
  if (f <= tableF_.front()) return tableV_.front();
  if (f >= tableF_.back()) return tableV_.back();
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(tableF_.begin(), tableF_.end(), f) - tableF_.begin()) - 1;
  const double h = tableF_[i + 1] - tableF_[i];
  const double t = (f - tableF_[i]) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  // Cubic Hermite basis on t in 0..1: t = 0 yields tableV_[i] and t = 1 yields tableV_[i + 1].
  return (2 * t3 - 3 * t2 + 1) * tableV_[i] + (t3 - 2 * t2 + t) * h * slopes_[i] +
         (-2 * t3 + 3 * t2) * tableV_[i + 1] + (t3 - t2) * h * slopes_[i + 1];
}

double Site::SourceTaper(double f) {
  if (f <= kSourceLow || f >= kSourceHigh) return 0.0;
  // At f = 3.5 Hz, halfway up the lower taper, the result is 0.5 * (1 - cos(pi/2)) = 0.5.
  if (f < kSourceFlatLow)
    return 0.5 * (1.0 - std::cos(kPi * (f - kSourceLow) / (kSourceFlatLow - kSourceLow)));
  if (f <= kSourceFlatHigh) return 1.0;
  return 0.5 * (1.0 + std::cos(kPi * (f - kSourceFlatHigh) / (kSourceHigh - kSourceFlatHigh)));
}

std::complex<double> Site::PropagationAt(double f, double x, double v, double damping) {
  // A zero result keeps the division by v and the 1/x spreading away from zero and negative
  // inputs.
  if (!(v > 0.0) || !(x > 0.0)) return {0.0, 0.0};
  const double travel = 2.0 * kPi * f * x / v;  // radians of phase over the distance
  // The magnitude is x^-1/2 * e^(-damping * travel) and the phase is -travel; at 4 m with no
  // damping the magnitude is 0.5.
  return std::polar(std::sqrt(1.0 / x) * std::exp(-damping * travel), -travel);
}

std::complex<double> Site::Propagation(double f, double x) const {
  return PropagationAt(f, x, PhaseVelocity(f), settings_.damping);
}

std::complex<double> Site::TransferFunction(double f, double xNear, double xFar) const {
  const std::complex<double> near = Propagation(f, xNear);
  // A zero near response, for example with no velocity, gives zero instead of a division by zero.
  return near == std::complex<double>{} ? std::complex<double>{} : Propagation(f, xFar) / near;
}

std::string Site::Describe(double fMin, double fMax, double df) const {
  std::string text = "# Synthetic site of the simulated acquisition device\n";
  text += SiteSettingsText(settings_);
  text += "# frequency (Hz)  phase velocity (m/s)\n";
  // The 1e-9 df slack keeps fMax in the output when accumulated rounding puts fMin + i df just
  // above it.
  for (int i = 0; fMin + i * df <= fMax + 1e-9 * df; ++i) {
    const double f = fMin + i * df;
    text += FormatNumber(f) + " " + FormatNumber(PhaseVelocity(f)) + "\n";
  }
  return text;
}

}  // namespace zv::sim
