#pragma once
// The phase choices of the analysis page: DISPCURV_OPTION, the phase that gives the current
// pair's dispersion points (0 "Original", 1 "Enhanced", 2 "Backbone"), and the three boxes
// PHASE_ORIGINAL, PHASE_ENHANCED and PHASE_BACKBONE, the phases the display draws. The box of
// the chosen phase is always on, and at least one box stays on.

namespace zv::analysis {

/// Why the phase option of a pair without a record cannot be chosen.
inline constexpr char kPhaseOptionNeedsRecordText[] =
    "The phase for the dispersion curve is kept with the pair's analysis, which this pair does not "
    "have yet: OK or Apply on the IRF panel, a mask or Calc. Disp. makes it.";

/// DISPCURV_OPTION: the current pair's record takes the option and its box is switched on; for a
/// pair without record the ring goes back to the value it showed before the choice (remembered on
/// the left click that precedes it) with kPhaseOptionNeedsRecordText (-1).
int DispCurveOptionCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// The three boxes: on commit the chosen phase's box goes on and, when the change left all three
/// off, the box that was on when the group got the focus comes back; on got-focus the three
/// states are remembered.
int PhaseOptionCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

/// Registers both. Returns 0 or the first failure.
int RegisterPhaseOptionCallbacks();

}  // namespace zv::analysis
