#pragma once
// The Auto button of the analysis page's masking group: automatic masking of the current
// receiver pair (the active display window's), then the IRF panel refreshed for window A.

#include "analysis/gabor/auto_masking.h"
#include "analysis/panels/pair_analysis.h"

namespace zv::analysis {

/// What a run of automatic masking reads of the pair's measurement: lines, steps and record
/// time of the hardware set-up, the signed spacing of receivers A and B, the corner velocities
/// of IRFVelocities divided by LengthUnitFactor, and the lines and upper end of the
/// measurement's band (MeasurementBand).
AutoMaskInputs AutoMaskInputsOf(const PairData& data);

/// Automatic masking of the current pair: its record (created when missing), rounds of forced
/// windows, three-map refresh and masking while the range question "Need to recalculate Gabor
/// spectrum. Allow to do it ?" is answered Yes (at most kAutoMaskMaxReruns times), then the
/// pair's masks replaced by the last round's, the windows and phases recomputed (not forced),
/// the masks' jump counts from the backbone phase and the analysis page redrawn. Nothing when
/// the pair has no measurement or data to support it. Returns 0, or -1 when nothing was done.
int AutoMasking();

/// MASKINGAUTO: AutoMasking, then RefreshIRFwindow of the analysis page. Returns 0.
int MaskingAutoCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

}  // namespace zv::analysis
