#pragma once
// A synthetic test site with a known answer: a surface source at 0 m and receivers on a line,
// a phase-velocity curve V(f), geometric spreading, material damping and a zero-phase source
// pulse. Frequencies in Hz, distances in m, velocities in m/s, amplitudes in volts.
//   Receiver spectrum U(f, x) = S(f) (1/x)^(1/2) exp(-2 pi f xi x / V(f)) exp(-i 2 pi f x / V(f)),
// so a farther receiver lags: the phase of U(f, x2) / U(f, x1) is -2 pi f (x2 - x1) / V(f).
// The simulated acquisition device and the demo data share this one definition of the truth.

#include <complex>
#include <string>
#include <vector>

namespace zv::sim {

/// One layer of a layered site: thickness (m; ignored for the last layer, the half-space) and
/// S-wave velocity (m/s).
struct SiteLayer {
  double thickness = 0.0;
  double vs = 0.0;
};

enum class VelocityModel {
  kLayered,     ///< fundamental Rayleigh mode of the layers (2-D kernel)
  kClosedForm,  ///< V(f) = cInf + (c0 - cInf) / (1 + (f / fc)^2)
};

/// Everything that defines a site; the defaults are the reference site of the demo data.
struct SiteSettings {
  VelocityModel model = VelocityModel::kLayered;
  std::vector<SiteLayer> layers = {{2.0, 150.0}, {4.0, 220.0}, {8.0, 300.0}, {0.0, 450.0}};
  double poisson = 1.0 / 3.0;                            ///< Poisson's ratio of every layer
  double density = 1.8;                                  ///< t/m^3, every layer
  double c0 = 400.0;                                     ///< closed form: velocity at 0 Hz
  double cInf = 150.0;                                   ///< closed form: velocity at high frequency
  double fc = 20.0;                                      ///< closed form: corner frequency
  std::vector<double> receivers = {2.0, 4.0, 6.0, 8.0};  ///< distance of receiver k from the source
  double amplitude = 1.0;  ///< sum of the line amplitudes at 1 m without damping (V), a bound of the peak
  double damping = 0.02;   ///< material damping ratio xi
  double noiseRms = 2e-4;  ///< rms of the white noise added to every sample (V)
  unsigned long long seed = 20261214;  ///< seed of the noise generator

  /// Empty when the settings describe a site, else the reason they do not.
  std::string Validate() const;
};

/// The band of the source: zero below 2 Hz and above 150 Hz, 1 from 5 to 100 Hz, raised-cosine
/// tapers in between.
inline constexpr double kSourceLow = 2.0;
inline constexpr double kSourceFlatLow = 5.0;
inline constexpr double kSourceFlatHigh = 100.0;
inline constexpr double kSourceHigh = 150.0;

/// Wavelength grid of the layered V(f) table: kWavelengthCount points, log-spaced.
inline constexpr double kMinWavelength = 0.25;
inline constexpr double kMaxWavelength = 500.0;
inline constexpr int kWavelengthCount = 240;

class Site {
 public:
  /// Sets up the site: validates the settings and, for a layered site, computes the V(f) table
  /// (one 2-D kernel call per wavelength). Returns 0, or -1 with the reason in message.
  int Setup(const SiteSettings& settings, std::string& message);

  const SiteSettings& settings() const { return settings_; }

  /// Phase velocity at f (m/s); monotone (Fritsch-Carlson) interpolation of the table, held at
  /// its end values outside it. For the closed form, the formula.
  double PhaseVelocity(double f) const;

  /// Taper of the source band at f, 0..1.
  static double SourceTaper(double f);

  /// U(f, x) / S(f): spreading, damping and phase of a receiver at distance x > 0.
  std::complex<double> Propagation(double f, double x) const;

  /// The same for a known phase velocity v at f and a damping ratio; 0 for v or x not positive.
  static std::complex<double> PropagationAt(double f, double x, double v, double damping);

  /// U(f, xFar) / U(f, xNear), the transfer function between two receivers.
  std::complex<double> TransferFunction(double f, double xNear, double xFar) const;

  /// The V(f) table (ascending frequency) of a layered site; empty for the closed form.
  const std::vector<double>& TableFrequencies() const { return tableF_; }
  const std::vector<double>& TableVelocities() const { return tableV_; }

  /// The site's profile and V(f) as text (the file written beside demo data): the settings in
  /// the settings format, then "frequency velocity" lines from fMin to fMax in steps of df.
  std::string Describe(double fMin, double fMax, double df) const;

 private:
  SiteSettings settings_;
  std::vector<double> tableF_;
  std::vector<double> tableV_;
  std::vector<double> slopes_;  // derivative of V at each table point
};

}  // namespace zv::sim
