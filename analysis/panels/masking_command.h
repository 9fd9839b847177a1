#pragma once
// The batch command "masking" (measurement ID, window mode, four values): makes the measurement
// current, sets the smoothed impulse-response window of its pair in window A (times in seconds
// when the first value is at most 10, else corner velocities), turns the pair's phase into
// dispersion points and saves the project, by replaying the callbacks the window uses.

#include "project/batch_registry.h"

namespace zv::analysis {

/// Runs one "masking" command. Succeeds when the pair has at least one dispersion point ("212
/// dispersion points"); fails, changing nothing, for a missing or malformed argument or an IRF
/// mode other than 0 or 1; fails for an unknown measurement ID, a refusal of the IRF panel or of
/// the dispersion button, no point, or a failed save; stops the run when the project holds no
/// measurement.
zv::project::CommandResult RunMaskingCommand(const zv::project::BatchCall& call);

/// Registers the command with the batch processor. Returns 0, or -1.
int RegisterMaskingCommand();

}  // namespace zv::analysis
