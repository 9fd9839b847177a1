#pragma once
// Display units of spectra. A spectrum of spectrum type 0 (power, Vrms^2), 1 (amplitude, Vrms)
// or 2 (a ratio, the frequency response) is converted to one of eight display units and one of
// three scalings. With a the Vrms amplitude (a = sqrt(p) for a power p), df the line spacing in
// Hz and B the window's equivalent noise bandwidth in lines:
//
//   unit  text            value                 unit  text          value
//   0     Vrms            a                     2     Vrms2         a^2
//   1     Vpk             sqrt(2) a             3     Vpk2          2 a^2
//   4     Vrms/sqrt(Hz)   a / sqrt(df B)        6     Vrms2/Hz      a^2 / (df B)
//   5     Vpk/sqrt(Hz)    sqrt(2) a / sqrt(df B) 7    Vpk2/Hz       2 a^2 / (df B)
//
// Scaling 0 linear; 1 dB: 20 log10 of an amplitude unit (0, 1, 4, 5), 10 log10 of a power unit
// (2, 3, 6, 7), re 1 V; 2 dBm: 10 log10 of the power in mW into 50 ohm, the power being the
// value squared (amplitude units) or the value (power units) over 50. Type 2: linear is the
// ratio itself, dB and dBm both 20 log10 of it; the display unit does not apply.
// A logarithm of a value <= 0, or a density unit with df <= 0 (or not finite), gives NaN.
// Unit text: the unit's text without its leading "V" ("rms", "pk2/Hz"), then " dB" or " dBm";
// for type 2 "" (linear) or "dB".

#include <string>

namespace zv::dsp {

enum SpectrumType { kPowerSpectrum = 0, kAmplitudeSpectrum = 1, kRatioSpectrum = 2 };
enum SpectrumScaling { kLinear = 0, kDecibel = 1, kDecibelMilliwatt = 2 };

/// Constants of an analysis window: its equivalent noise bandwidth (in lines) and coherent gain.
struct WindowConstants {
  double enbw = 1.0;
  double coherentGain = 1.0;
};

/// Applies window `windowType` to the n values in place and gives its constants. Only the
/// rectangular window (0) exists: the values stay as they are, ENBW 1 and coherent gain 1.
/// Returns 0, or -1 (nothing written) for another window type, n < 1 or a null array.
int ScaledWindow(double* values, int n, int windowType, WindowConstants& constants);

/// Converts the n values of `spectrum` (spectrum type, see above) into `converted` (may be the
/// same array) in display unit `unit` (0..7) and `scaling` (0..2), with line spacing df and the
/// window's constants, and writes the unit text. Returns 0, or -1 (nothing written) for an
/// unknown type, unit or scaling, n < 1 or a null array.
int SpectrumUnitConversion(const double* spectrum, int n, int spectrumType, int scaling, int unit, double df,
                           const WindowConstants& window, double* converted, std::string& unitText);

}  // namespace zv::dsp
