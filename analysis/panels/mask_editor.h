#pragma once
// The phase-mask editor of the analysis page, on the masks of one receiver pair in
// MaskingInfoList: new, update, delete and reset. The picked mask is the one last picked by a
// right click on window A. Frequencies in Hz; bandEnd is the upper end of the frequency band of
// the pair's measurement, to which a final frequency is cut whatever the window shows. Each
// returns 0 when it changed the list (or the IDs name no measurement), or -1 after a refusal
// shown in a popup, a pair without masks to update, delete or reset among them; a refusal
// leaves the list unchanged.

#include <vector>

#include "analysis/panels/pair_selection.h"
#include "project/records/masking_info.h"

namespace zv::analysis {

/// Title of the editor's warnings.
inline constexpr char kMaskWarningTitle[] = "Zelvora - Warning";

/// Why update, delete and reset do nothing on a pair without masks.
inline constexpr char kNoMaskToUpdateText[] = "The pair has no masking to update.";
inline constexpr char kNoMaskToDeleteText[] = "The pair has no masking to delete.";
inline constexpr char kNoMaskToResetText[] = "The pair has no masking to reset.";

/// The masks of the pair, in list order.
std::vector<project::MaskingInfo*> PairMasks(int key, int chA, int chB);

/// Appends the mask (fi, ff, jumps) of the pair: ff is cut to bandEnd (written back), then the
/// entry is judged as Update judges it (MaskEntryFault: "Please set both markers properly." for a
/// negative frequency or an empty range, a range the cut left empty or 0..0 included; "Please
/// enter No. of jumps properly." for a negative jump count), then the flags of CheckMaskingData
/// refuse ("Invalid initial freq.: overlapped !", "Invalid final freq.: overlapped !", "Invalid
/// freqeuncy range !"); the same jump count as another mask alone does not refuse.
/// The line indexes are trunc(trunc(f) / df) of the measurement's line step.
int NewMask(const PairSelection& pair, double fi, double& ff, int jumps, double bandEnd);

/// Gives the pair's first mask equal to `picked` (both frequencies and jumps) the new values, and
/// `picked` too; its line indexes stay. ff is cut to bandEnd first (written back). Refused by
/// MaskEntryFault ("Please set both markers properly." when a frequency is negative or ff <= fi,
/// "Please enter No. of jumps properly." for a negative jump count), and with "Selected masking
/// can not be updated." when the picked mask shares no frequency or jump count with the pair's
/// masks, with "The selected masking is not in the list." when none is equal, and with
/// kNoMaskToUpdateText when the pair has no mask.
int UpdateMask(const PairSelection& pair, double fi, double& ff, int jumps, double bandEnd,
               project::MaskingInfo& picked);

/// Removes the pair's first mask equal to `picked`: "The selected masking can not be deleted."
/// when the picked mask shares nothing with the pair's masks, "The selected masking is not in
/// the list.\n" when none is equal, kNoMaskToDeleteText when the pair has no mask.
int DeleteMask(const PairSelection& pair, const project::MaskingInfo& picked, double bandEnd);

/// Removes every mask of the pair, unless the picked mask's flags are the range flag alone
/// ("The selected masking can not be deleted."); kNoMaskToResetText when the pair has no mask.
int ResetMasks(const PairSelection& pair, const project::MaskingInfo& picked, double bandEnd);

/// The point of a curve of `count` points drawn from x0 Hz in steps of df (every frequency curve
/// of the display windows, from the band's first line) on which a marker at frequency f sits:
/// point trunc((f - x0) / df), limited to the curve; a frequency that is not a number gives the
/// first point. -1 without a curve (count < 1) or without a positive, finite df.
int MaskMarkerLine(double f, double x0, double df, int count);

}  // namespace zv::analysis
