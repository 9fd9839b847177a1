#pragma once
// Validation of a candidate phase mask (initial and final frequency in Hz, jump count) against
// the masks of its receiver pair. The result is a set of flags: 1 the initial frequency equals
// a mask's, 2 the final frequency equals a mask's, 4 the jump count equals a mask's, 8 the range
// is empty or meets a mask (an end inside it, ends included, or enclosing it).

#include <span>

#include "project/records/masking_info.h"

namespace zv::analysis {

inline constexpr int kMaskSameInit = 1;
inline constexpr int kMaskSameFinal = 2;
inline constexpr int kMaskSameJumps = 4;
inline constexpr int kMaskBadRange = 8;

/// The flags of (freqInit, freqFinal, jumps) against `pairMasks`: 8 first when the two
/// frequencies are not both 0 and freqFinal <= freqInit; then freqFinal is limited to `bandEnd`
/// (the upper end of the measurement's band; the limited value is written back) and compared with
/// every mask.
int CheckMaskingData(std::span<const MaskingInfo* const> pairMasks, int jumps, double freqInit,
                     double& freqFinal, double bandEnd);

}  // namespace zv::analysis
