#pragma once
// The receiver pair a pair-level command of the analysis page works on, and the redraw of the
// page after a command changed a pair. The pair comes from a display window's selection
// (measurement ID, reference channel A, channel B; 0-based channels) through LookupID; looking
// it up makes its IDs the current ProjID and measID.

#include <string>

namespace zv::analysis {

struct PairSelection {
  std::string projID;
  std::string measID;
  int window = 0;  ///< DISPLAY_A or DISPLAY_B of the analysis page
  int chA = 0;
  int chB = 0;
};

/// The pair of `window` (SASW_DISPLAY_A or SASW_DISPLAY_B; any other value: the active window).
/// Returns 0, or -1 when the window has no measurement selected.
int LookupCurrentPair(int window, PairSelection& pair);

/// Redraws both windows of the analysis page.
void RedrawAnalysisPage();

}  // namespace zv::analysis
