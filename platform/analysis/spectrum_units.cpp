/*
 * Converts the values of a power, amplitude or ratio spectrum into the display units and scalings
 * described in the header, and names the resulting unit. SpectrumUnitConversion checks its
 * arguments and sends ratio spectra straight through the logarithm. Every other line goes through
 * InUnit, which makes it a squared Vrms value, doubles it for peak units, divides it by the noise
 * bandwidth for density units and takes the square root for amplitude units, and then the scaling
 * is applied.
 */
#include "platform/analysis/spectrum_units.h"

#include <array>
#include <cmath>
#include <limits>

namespace zv::dsp {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLoadOhms = 50.0;

// Indexed by the display unit 0..7; the range check in SpectrumUnitConversion keeps the index
// inside the table.
const std::array<const char*, 8> kUnitTexts = {"rms",          "pk",          "rms2",    "pk2",
                                               "rms/sqrt(Hz)", "pk/sqrt(Hz)", "rms2/Hz", "pk2/Hz"};

bool IsPowerUnit(int unit) {
  return unit == 2 || unit == 3 || unit == 6 || unit == 7;
}
bool IsDensityUnit(int unit) {
  return unit >= 4;
}
bool IsPeakUnit(int unit) {
  return unit == 1 || unit == 3 || unit == 5 || unit == 7;
}

double Log10OrNaN(double v) {
  return v > 0.0 && std::isfinite(v) ? std::log10(v) : kNaN;
}

// The value of one line in the display unit, before the scaling.
double InUnit(double value, int spectrumType, int unit, double densityBandwidth) {
  // Squared Vrms amplitude of the line.
  const double a2 = spectrumType == kPowerSpectrum ? value : value * value;
  // Peak units double the power, so their amplitude form becomes sqrt(2) a: 1 Vrms reads as about
  // 1.414 Vpk.
  double power = IsPeakUnit(unit) ? 2.0 * a2 : a2;
  if (IsDensityUnit(unit)) power /= densityBandwidth;
  if (IsPowerUnit(unit)) return power;
  // A plain rms amplitude spectrum is returned unchanged, not as sqrt(value^2), so a negative
  // value keeps its sign here.
  if (spectrumType == kAmplitudeSpectrum && !IsDensityUnit(unit) && !IsPeakUnit(unit)) return value;
  return power >= 0.0 ? std::sqrt(power) : kNaN;
}

}  // namespace

int ScaledWindow(double* values, int n, int windowType, WindowConstants& constants) {
  if (values == nullptr || n < 1 || windowType != 0) return -1;
  constants = WindowConstants{};
  return 0;
}

int SpectrumUnitConversion(const double* spectrum, int n, int spectrumType, int scaling, int unit, double df,
                           const WindowConstants& window, double* converted, std::string& unitText) {
  if (spectrum == nullptr || converted == nullptr || n < 1) return -1;
  if (spectrumType < kPowerSpectrum || spectrumType > kRatioSpectrum) return -1;
  if (scaling < kLinear || scaling > kDecibelMilliwatt || unit < 0 || unit > 7) return -1;

  if (spectrumType == kRatioSpectrum) {
    for (int i = 0; i < n; ++i)
      converted[i] = scaling == kLinear ? spectrum[i] : 20.0 * Log10OrNaN(spectrum[i]);
    unitText = scaling == kLinear ? "" : "dB";
    return 0;
  }

  // Noise bandwidth in Hz: a df of 2 Hz with an ENBW of 1.5 lines gives 3 Hz.
  const double bandwidth = df * window.enbw;
  const bool densityKnown = std::isfinite(bandwidth) && bandwidth > 0.0;
  const bool power = IsPowerUnit(unit);
  for (int i = 0; i < n; ++i) {
    if (IsDensityUnit(unit) && !densityKnown) {
      converted[i] = kNaN;
      continue;
    }
    const double v = InUnit(spectrum[i], spectrumType, unit, bandwidth);
    switch (scaling) {
      case kDecibel:
        converted[i] = (power ? 10.0 : 20.0) * Log10OrNaN(v);
        break;
      case kDecibelMilliwatt:
        // Example: 1 Vrms in unit 0 is 1/50 W = 20 mW, so about 13.01 dBm.
        converted[i] = 10.0 * Log10OrNaN((power ? v : v * v) / kLoadOhms * 1000.0);
        break;
      default:
        converted[i] = v;
    }
  }
  unitText = kUnitTexts[static_cast<std::size_t>(unit)];
  if (scaling == kDecibel) unitText += " dB";
  if (scaling == kDecibelMilliwatt) unitText += " dBm";
  return 0;
}

}  // namespace zv::dsp
