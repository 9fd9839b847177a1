#pragma once
// Display windows A and B of the measurement page MEASPANEL and the analysis page SASW: the
// settings record of each window (shared by both pages), the quantities a window shows, and the
// refill of a window's selection controls when the current measurement changes. Channel rings
// hold the 0-based channel as value and "%3d" of the 1-based channel as label; measurement-ID
// rings hold measurement IDs as labels. Limits are indexed by AxisCategory (0 time, 1 frequency).

#include <string>

#include "project/display_state.h"

namespace zv::app {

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
