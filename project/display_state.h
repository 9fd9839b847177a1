#pragma once
// What display windows A and B show, shared by the pages that draw them and by the exports of
// what they show: the pages of the windows, the display types with their labels and axis
// categories, and the settings record of each window.

#include <array>
#include <memory>

namespace zv::project {

/// The pages with display windows A and B: the measurement page MEASPANEL, the analysis page
/// SASW and the waveform panel PULSE.
inline constexpr int kMeasurementPage = 0;
inline constexpr int kAnalysisPage = 1;
inline constexpr int kWaveformPage = 2;

/// The quantities of the display-type rings DISPATYPE and DISPBTYPE.
enum DisplayType {
  kTimeTrace = 0,
  kLinearSpectrumPhase = 1,
  kLinearSpectrumAmp = 2,
  kFreqRespPhase = 3,
  kFreqRespAmp = 4,
  kPowerSpectrum = 5,
  kCrossPowerPhase = 6,
  kCrossPowerAmp = 7,
  kCoherence = 8,
  kImpulseResponse = 9,
  kGaborSpectrum = 10,
};

/// Labels of the eleven display types in ring order.
extern const std::array<const char*, 11> kDisplayTypeLabels;

/// 0 for the time axis (time trace, impulse response), 1 for every other type.
int AxisCategory(int displayType);

/// True for the types whose curve runs over the frequency lines (1 to 8), so that a marker on it
/// sits at a frequency; the time types and the Gabor map (drawn over its divisions) are not.
bool DrawsOverFrequency(int displayType);

/// True for the types that show one channel alone (time trace, linear spectra, power spectrum).
bool IsChannelOnlyType(int displayType);

/// Values of the TRACE_ONOFF ring of both pages.
enum TraceOnOff { kTraceA = 0, kTraceB = 1, kTraceAB = 2 };

struct MeasDispInfo {
  std::array<int, 3> Plot{};  ///< handles of the curves of the window's latest drawing
  int VoltUnit = 0;           ///< VOLT_UNIT: 0 "Vrms" .. 7 "Vpk2/Hz"
  int LogLinear = 0;          ///< LOG_LINEAR: 0 "Linear", 1 "dB", 2 "dBm"
  int Markers = 0;            ///< MARKERS_ONOFF: 0 off, 1 single, 2 dual
  int AutoScaleX = 0;         ///< 1: x range from the data
  int AutoScaleY = 0;
  int Active = 0;                ///< 1: the window takes part in marker read-outs and mask drawing
  std::array<double, 2> XMin{};  ///< manual limits by AxisCategory
  std::array<double, 2> YMin{};
  std::array<double, 2> XMax{};
  std::array<double, 2> YMax{};
  double DeltaF = 0.0;  ///< frequency step (Hz) of the measurement last drawn
};

/// The settings of windows A and B; null before start-up and after shut-down.
extern std::unique_ptr<MeasDispInfo> MeasDispInfoA;
extern std::unique_ptr<MeasDispInfo> MeasDispInfoB;

/// The start values: both autoscales 1, every other field 0.
void SetMeasDispInfoDefaults(MeasDispInfo& info);

}  // namespace zv::project
