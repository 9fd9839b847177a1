/*
 * Checks a mask entry by itself, then sets one flag bit per kind of conflict with the pair's
 * existing masks, OR-ing across all of them.
 */
#include "analysis/pair/mask_check.h"

#include <algorithm>
#include <cmath>

using zv::project::MaskingInfo;

namespace zv::analysis {

const char* MaskEntryFault(double fi, double ff, int jumps) {
  // NaN and infinite ends fail isfinite; requiring ff above fi also rejects a 0..0 range.
  const bool usable = std::isfinite(fi) && std::isfinite(ff) && fi >= 0.0 && ff > fi;
  if (!usable) return kMaskMarkersText;
  if (jumps < 0) return kMaskJumpsText;
  return nullptr;
}

int CheckMaskingData(std::span<const MaskingInfo* const> pairMasks, int jumps, double fi, double& ff,
                     double bandEnd) {
  int flags = 0;
  // The empty-range test uses the unclamped ff; clamping to bandEnd afterwards means fi 10 and ff
  // 50 with bandEnd 40 are compared as 10..40.
  if (!(fi == 0.0 && ff == 0.0) && ff <= fi) flags |= kMaskBadRange;
  ff = std::min(ff, bandEnd);
  for (const MaskingInfo* mask : pairMasks) {
    if (fi == mask->FreqInit) flags |= kMaskSameInit;
    if (ff == mask->FreqFinal) flags |= kMaskSameFinal;
    if (jumps == mask->JumpNo) flags |= kMaskSameJumps;
    const bool initInside = fi >= mask->FreqInit && fi <= mask->FreqFinal;
    const bool finalInside = ff >= mask->FreqInit && ff <= mask->FreqFinal;
    // A mask 10..20 inside a 5..25 candidate meets neither end test but is enclosed.
    const bool encloses = fi < mask->FreqInit && mask->FreqFinal < ff;
    if (initInside || finalInside || encloses) flags |= kMaskBadRange;
  }
  return flags;
}

}  // namespace zv::analysis
