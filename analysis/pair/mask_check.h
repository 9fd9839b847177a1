#pragma once
// Validation of a candidate phase mask (initial and final frequency in Hz, jump count): the
// entry itself, and against the masks of its receiver pair. The result is a set of flags: 1 the initial
// frequency equals a mask's, 2 the final frequency equals a mask's, 4 the jump count equals a mask's, 8 the
// range is empty or meets a mask (an end inside it, ends included, or enclosing it).

#include <span>

#include "project/records/masking_info.h"

namespace zv::analysis {

inline constexpr int kMaskSameInit = 1;
inline constexpr int kMaskSameFinal = 2;
inline constexpr int kMaskSameJumps = 4;
inline constexpr int kMaskBadRange = 8;

inline constexpr char kMaskMarkersText[] = "Please set both markers properly.";
inline constexpr char kMaskJumpsText[] = "Please enter No. of jumps properly.";

/// The entry of a new or updated mask: both frequencies finite and not negative with the final
/// one above the initial one (kMaskMarkersText; a 0..0 range too), and a jump count of 0 or more
/// (kMaskJumpsText). 0 when it passes, else the message.
const char* MaskEntryFault(double freqInit, double freqFinal, int jumps);

/// The flags of (freqInit, freqFinal, jumps) against `pairMasks`: 8 first when the two
/// frequencies are not both 0 and freqFinal <= freqInit; then freqFinal is limited to `bandEnd`
/// (the upper end of the measurement's band; the limited value is written back) and compared with
/// every mask.
int CheckMaskingData(std::span<const project::MaskingInfo* const> pairMasks, int jumps, double freqInit,
                     double& freqFinal, double bandEnd);

}  // namespace zv::analysis
