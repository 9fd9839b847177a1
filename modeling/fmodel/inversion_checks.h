#pragma once
// What the settings of an inversion (INV: iterations, model parameters, uncertainty factors,
// bounds) and of the starting-model search (SMP: number of depth-to-wavelength ratios and their
// range) must hold before a run may start. Each check takes the record and reads only its
// settings; it returns "" when they pass, else the message naming the setting and its accepted
// range. The window's commands and the batch's run the same checks before anything changes.

#include <string>

#include "modeling/records/inv_record.h"

namespace zv::model {

/// Text shown when no iteration is asked for.
inline constexpr char kNoIterationsText[] = "Please enter the number of iterations.";
/// Text shown when no depth-to-wavelength ratio is asked for.
inline constexpr char kNoRatiosText[] = "Please enter the number of Depth-to-WaveL Ratios.";

/// Most iterations of an inversion, and most ratios of a starting-model search.
inline constexpr int kMaxIterations = 1000;
inline constexpr int kMaxDepthRatios = 1000;
/// Largest uncertainty factor (relative below 1, absolute from 1 on, in the unit of its value).
inline constexpr double kMaxUncertaintyFactor = 1e6;
/// Largest bound of a thickness or an S-wave velocity.
inline constexpr double kMaxBound = 1e9;
/// Largest depth-to-wavelength ratio.
inline constexpr double kMaxDepthRatio = 10.0;

/// The inversion settings of `inv`: runCount 1..1000 (kNoIterationsText below 1), then
/// InversionParameterFault.
std::string InversionSettingsFault(const InvAnalRecord& inv);

/// The inversion settings but the iteration count (what the starting-model search takes of
/// INV too): MODELPARM 1..3, UF_H and UF_VS above 0 and at most 1e6, and for H and for Vs the
/// bounds above 0, at most 1e9, the lower below the upper.
std::string InversionParameterFault(const InvAnalRecord& inv);

/// The starting-model search settings of `smp`: runCount 1..1000 (kNoRatiosText below 1) and
/// both ratios above 0 and at most 10.
std::string StartingModelSearchFault(const InvAnalRecord& smp);

/// The data uncertainty factor (UF_VPH): above 0 and at most 1e6.
std::string DataUncertaintyFault(double factor);

}  // namespace zv::model
