#pragma once
// A new measurement's records with the defaults of the chosen device: the Init functions give a
// record the defaults of a new measurement and refill the panel controls that depend on them.

#include "project/measurement_setup.h"

namespace zv::app {

/// Hardware defaults for the chosen device (rate, category and ranges re-read from the device
/// chosen in DEVPANEL): couplings and grounding by category, the device's largest range, span,
/// 512 lines with the record time and frequency step of those lines, free run, averaging 5; the
/// channel and range rings of HWSETUP are refilled.
void InitHWSetup(project::HWSetup& hw);
/// Source and receivers at 0, unit factor 1.0; refills LENGTHUNIT. Without the key's HWSetup:
/// "Software configuation for the hardware was not completed." and the record stays unchanged.
void InitMeasSetup(project::MeasSetup& ms);
/// Checks that the record's key has a HWSetup (the same message otherwise).
void InitRawData(project::RawData& rd);

/// The usual sequence for a registered key: HWSetup (nChannels, defaults), MeasSetup and
/// RawData, each set up, initialised and appended when new.
void CreateMeasurementRecords(int key, int nChannels);

/// The message shown wherever a key lacks its HWSetup.
inline constexpr char kHardwareNotConfiguredText[] =
    "Software configuation for the hardware was not completed.";

}  // namespace zv::app
