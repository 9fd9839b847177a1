/*
 * Holds the labels and classifiers of the display types, and the settings of windows A and B. The
 * label array, AxisCategory and DrawsOverFrequency all depend on the numeric order of DisplayType.
 */
#include "project/display_state.h"

namespace zv::project {

// Indexed by DisplayType value, so kDisplayTypeLabels[kCoherence] is "Coherence"; a new type needs
// a label here and a larger array size.
const std::array<const char*, 11> kDisplayTypeLabels = {"Time Trace",
                                                        "Linear Spectrum (Phase)",
                                                        "Linear Spectrum (Amp)",
                                                        "Freq Resp (Phase)",
                                                        "Freq Resp (Amp)",
                                                        "Power Spectrum",
                                                        "Cross Power Spectrum (Phase)",
                                                        "Cross Power Spectrum (Amplitude)",
                                                        "Coherence",
                                                        "Impulse Response",
                                                        "Gabor Spectrum"};

std::unique_ptr<MeasDispInfo> MeasDispInfoA;
std::unique_ptr<MeasDispInfo> MeasDispInfoB;

// The result picks the slot of the XMin, YMin, XMax and YMax pairs: types 0 and 9 share slot 0,
// and types 1 to 8 and 10 share slot 1.
int AxisCategory(int displayType) {
  return displayType == kTimeTrace || displayType == kImpulseResponse ? 0 : 1;
}

// A range test, so types 1 to 8 must stay next to each other in the enum.
bool DrawsOverFrequency(int displayType) {
  return displayType >= kLinearSpectrumPhase && displayType <= kCoherence;
}

bool IsChannelOnlyType(int displayType) {
  return displayType == kTimeTrace || displayType == kLinearSpectrumPhase ||
         displayType == kLinearSpectrumAmp || displayType == kPowerSpectrum;
}

void SetMeasDispInfoDefaults(MeasDispInfo& info) {
  // Assigning a value-initialised record zeroes Plot, the limits and DeltaF before the two
  // autoscales are set.
  info = MeasDispInfo{};
  info.AutoScaleX = 1;
  info.AutoScaleY = 1;
}

}  // namespace zv::project
