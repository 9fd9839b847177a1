#pragma once
// The axis settings of the EXD/THD graph of the modeling and inversion page: the layout of the
// dispersion-curve graph's settings (quantities 0 phase velocity, 1 frequency, 2 wavelength;
// limits per quantity). One record for the program run, not saved.

#include <memory>

#include "project/records/display_settings.h"

namespace zv::model {

/// The EXD/THD graph's axis settings; null before start-up and after shut-down.
extern std::unique_ptr<zv::project::DispAxisSettings> EXDTHDScale;

/// Creates EXDTHDScale zero-filled with the start values (wavelength over phase velocity, x
/// logarithmic, both autoscaled).
void SetupEXDTHDScale();

/// Releases EXDTHDScale.
void FreeEXDTHDScale();

}  // namespace zv::model
