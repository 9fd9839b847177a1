#pragma once
// Registration of the pair-analysis callbacks (IRF panel, phase choices, dispersion commands,
// masking group) with the callback registry, and of the batch command "masking", called once at
// start-up.

namespace zv::analysis {

/// Returns 0, or the first negative status of a registration.
int RegisterPairAnalysisCallbacks();

}  // namespace zv::analysis
