#pragma once
// Display windows A and B of the measurement page MEASPANEL and the analysis page SASW: the
// settings record of each window (shared by both pages), the quantities a window shows, and the
// refill of a window's selection controls when the current measurement changes. Channel rings
// hold the 0-based channel as value and "%3d" of the 1-based channel as label; measurement-ID
// rings hold measurement IDs as labels. Limits are indexed by AxisCategory (0 time, 1 frequency).

#include <array>
#include <memory>
#include <string>

namespace zv::app {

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

/// Refill the selection controls of one window of the analysis page for a measurement: channel
/// and reference-channel rings, the reference channel and channel 2 selected, the measurement ID
/// selected in the window's ID ring (first equal label), the settings of the window chosen by
/// TRACE_ONOFF shown. Nothing when the measurement has no hardware set-up.
void UpdateSASWwinASetup(std::string projID, std::string measIDText);
void UpdateSASWwinBSetup(std::string projID, std::string measIDText);

/// The same for the measurement page, which also refills the channel rings of HWSETUP and
/// MEASSETUP, the receiver list of MEASSETUP and shows the source location and length unit.
void UpdateMEASwinASetup(std::string projID, std::string measIDText);
void UpdateMEASwinBSetup(std::string projID, std::string measIDText);

/// The same for both windows of the waveform panel PULSE, which has channel, reference-channel
/// and type rings only (window A shows channel 1 for a type of one channel alone).
void UpdatePULSEwinSetup(std::string projID, std::string measIDText);

/// Offered set-up steps of the display records with no action: the records are created by the
/// data model's set-up and given their start values by SetMeasDispInfoDefaults.
void InitMeasDispInfo();
void SetupMeasArrays();

/// Shows on the page's setting controls the settings of the window chosen by its TRACE_ONOFF
/// and sets the Active flags (0: A active, 1: B active, 2: both shown, flags unchanged).
void TraceIDSetup(int panel);

}  // namespace zv::app
