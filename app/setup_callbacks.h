#pragma once
// Registration of the set-up window's callbacks (HMSETUP with its pages HWSETUP and MEASSETUP,
// the function keys of MEASPANEL and the Measurement menu) with the callback registry.

namespace zv::app {

/// Registers every callback of the set-up window by its resource name. Returns 0 or the first
/// failure.
int RegisterSetupCallbacks();

}  // namespace zv::app
