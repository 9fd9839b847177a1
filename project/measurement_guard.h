#pragma once
// The guard of a measurement run: from Start to Stop (also while the run is paused) the run
// records with one set-up into one measurement, so every command that would change that set-up,
// make another measurement current, replace the project or end the program asks this guard
// first and does nothing when it refuses.

namespace zv::project {

/// Text of a command refused during a measurement run (titled with the program title).
inline constexpr char kMeasurementRunningText[] = "Measurement is running...";

/// While a measurement run is going or paused (MeasRunning 1): shows kMeasurementRunningText
/// and returns true (the caller changes nothing). Otherwise false.
bool RefuseDuringMeasurement();

}  // namespace zv::project
