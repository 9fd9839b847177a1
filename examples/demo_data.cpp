/*
 * Builds the demo's files in memory from a site set up with default settings. For each demo pair
 * it samples the site's transfer function from 0 Hz to kDemoMaxFrequency in kDemoFrequencyStep
 * steps and multiplies every value by seeded Gaussian noise. It then writes the site's layer table
 * and the phase velocity of its fundamental mode. Each pair's noise stream gets its own seed,
 * counting up from kNoiseSeed in DemoPairs order, so the files are reproducible and the pairs'
 * noise differs.
 */
#include "examples/demo_data.h"

#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>

#include "sim/site_model.h"

namespace zv::demo {

namespace {

constexpr std::uint64_t kNoiseSeed = 1717;

// With no format argument, std::to_chars writes the shortest text that reads back to the same
// double, which fits well within the 64-character buffer.
std::string Number(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Standard normal deviates from a fully specified engine (Box-Muller on 53-bit uniforms), so
// that the files come out the same with every standard library.
class Normal {
 public:
  explicit Normal(std::uint64_t seed) : engine_(seed) {}
  // Box-Muller yields two deviates from each pair of uniforms: the cosine one is returned and the
  // sine one is kept, so calls alternate between computing a pair and handing out the spare.
  double operator()() {
    if (spare_) {
      spare_ = false;
      return next_;
    }
    // Uniform never returns 0, so the logarithm below stays finite.
    const double u1 = Uniform();
    const double u2 = Uniform();
    const double r = std::sqrt(-2.0 * std::log(u1));
    const double angle = 2.0 * std::numbers::pi * u2;
    next_ = r * std::sin(angle);
    spare_ = true;
    return r * std::cos(angle);
  }

 private:
  // Uniform in (0, 1].
  double Uniform() { return (static_cast<double>(engine_() >> 11) + 1.0) * 0x1.0p-53; }

  std::mt19937_64 engine_;
  bool spare_ = false;
  double next_ = 0.0;
};

std::string PairText(const zv::sim::Site& site, const DemoPair& pair, std::uint64_t seed) {
  Normal noise(seed);
  std::string text = "# Transfer function H21 of the synthetic site, receivers at " + Number(pair.near) +
                     " m and " + Number(pair.far) + " m, source at 0 m\n";
  text += "# frequency (Hz)  real part  imaginary part\n";
  // For 200 Hz in 0.5 Hz steps this is 400, and the loop writes 401 lines, 0 Hz included.
  const int lines = static_cast<int>(std::lround(kDemoMaxFrequency / kDemoFrequencyStep));
  for (int i = 0; i <= lines; ++i) {
    const double f = i * kDemoFrequencyStep;
    const std::complex<double> h = site.TransferFunction(f, pair.near, pair.far);
    const double re = noise();
    const double im = noise();
    // The factor (1 + kDemoNoise*re) + i*kDemoNoise*im disturbs h relative to its own size; re and
    // im are drawn in that order, so swapping the draws would change every file.
    const std::complex<double> noisy = h * std::complex<double>(1.0 + kDemoNoise * re, kDemoNoise * im);
    text += Number(f) + " " + Number(noisy.real()) + " " + Number(noisy.imag()) + "\n";
  }
  return text;
}

std::string SiteText(const zv::sim::Site& site) {
  const zv::sim::SiteSettings& s = site.settings();
  const double nu = s.poisson;
  // Vp/Vs follows from Poisson's ratio alone, so it is shared by every layer; for example nu =
  // 0.25 gives sqrt(1.5 / 0.5) = sqrt(3), about 1.732.
  const double vpOverVs = std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
  std::string text = "# The synthetic site of the demo: layers over a half-space (thickness 0)\n";
  text += "# thickness (m)  Vs (m/s)  Vp (m/s)  Poisson's ratio  density (t/m^3)\n";
  for (const zv::sim::SiteLayer& layer : s.layers)
    text += Number(layer.thickness) + " " + Number(layer.vs) + " " + Number(layer.vs * vpOverVs) + " " +
            Number(nu) + " " + Number(s.density) + "\n";
  text += "# material damping ratio " + Number(s.damping) + "\n";
  text += "# frequency (Hz)  phase velocity V(f) (m/s) of the fundamental Rayleigh mode\n";
  const int lines = static_cast<int>(std::lround(kDemoMaxFrequency / kDemoFrequencyStep));
  // Starting at i = 1 leaves 0 Hz out of V(f), unlike the pair files.
  for (int i = 1; i <= lines; ++i) {
    const double f = i * kDemoFrequencyStep;
    text += Number(f) + " " + Number(site.PhaseVelocity(f)) + "\n";
  }
  return text;
}

}  // namespace

const std::vector<DemoPair>& DemoPairs() {
  // A function-local static, built on the first call and shared by every later caller.
  static const std::vector<DemoPair> pairs = {
      {"pair1", "2-4m", 2.0, 4.0},
      {"pair2", "4-8m", 4.0, 8.0},
      {"pair3", "8-16m", 8.0, 16.0},
      {"pair4", "16-32m", 16.0, 32.0},
  };
  return pairs;
}

int MakeDemoFiles(std::vector<DemoFile>& files, std::string& message) {
  zv::sim::Site site;
  // On failure the function returns before files is cleared, so the caller's vector is left as it
  // was.
  if (site.Setup(zv::sim::SiteSettings{}, message) != 0) return -1;
  files.clear();
  std::uint64_t seed = kNoiseSeed;
  for (const DemoPair& pair : DemoPairs())
    files.push_back({pair.stem + ".hyx", PairText(site, pair, seed++)});
  files.push_back({"site.txt", SiteText(site)});
  return 0;
}

}  // namespace zv::demo
