#pragma once
// Checks of a finished inversion as a command file leaves it: the project file's starting-model
// candidates and iterations, the results report's sections, the engine's result files, and the
// time-averaged S-wave velocity of a layered profile.

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/records/inv_record.h"

namespace zv::test {

/// A layered profile: thicknesses (the last layer reaches down without end) and S-wave velocities.
struct LayerProfile {
  std::vector<double> thickness;
  std::vector<double> vs;
};

/// z / sum(h_i / Vs_i) over the top z of the profile (the last layer taken as deep as needed).
double TimeAveragedVs(const LayerProfile& profile, double z);

/// The profile of row `row` of a history record.
LayerProfile HistoryProfile(const zv::model::InvAnalRecord& record, int row);

/// The highest row k of INV whose RMS error is above 0 (rows 0..k filled); -1 when none is.
int LastInversionRow(const zv::model::InvAnalRecord& inv);

/// Adds a test failure for every check the inversion's outcome in `folder` misses: the project
/// file `project` holds SMP rows 1..candidates with a profile and an RMS error each, INV rows
/// 0..last filled with the last RMS below row 0's; `results` holds the four report sections, each
/// followed by three line ends; the result files of `projectId` exist and are not empty. Gives
/// the inverted profile (the last INV row) in `inverted`.
void ExpectInversionOutcome(const std::filesystem::path& folder, const std::string& project,
                            const std::string& results, const std::string& projectId, int candidates,
                            LayerProfile& inverted);

}  // namespace zv::test
