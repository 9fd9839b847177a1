#pragma once
// The current receiver pair of the pair-level operations, as the analysis page SASW shows it:
// the project ID from PROJID of HMSETUP and, per display window, the measurement ID (label of
// the selected item of DISPAID or DISPBID), channel A (the reference-channel ring) and channel B
// (the channel ring). Channels are 0-based.

#include <string>

namespace zv::analysis {

/// Reads the current pair of a window of the analysis page. `window` DISPLAY_A or DISPLAY_B of
/// SASW names the window; any other value takes the one TRACE_ONOFF chooses (1 B, else A) and
/// is overwritten with that graph. The project ID is read first; when DISPA_REFCHNL holds no
/// items the measurement ID becomes empty and nothing else is written; when the window's ID
/// ring has no selection the measurement ID becomes empty. Callers pass the globals ProjID and
/// measID to make the pair's measurement the current one.
void LookupID(std::string& projID, std::string& measIDText, int& window, int& chA, int& chB);

/// Picks the mask of the active window's pair that holds frequency f (Hz) into PickedMask.
/// Returns -1 when no mask exists, 1 when none of the pair holds f, 0 when one was picked. The
/// pair's IDs become the current ones (ProjID, measID).
int PickUpMasking(double f);

}  // namespace zv::analysis
