#pragma once
// The IRF settings panel IRFSETPNL: shows and edits the two impulse-response time windows of one
// receiver pair (corner velocities in length unit per second, smoothed corner times in seconds,
// window mode, site category), follows display window A, and is driven by the batch command
// "masking". Velocity and time of a corner are tied by V = d / T over the receiver spacing d.
// The panel names the pair it shows (MEASID in the project of HMSETUP, REFCHNL, DSPCHNL); OK,
// APPLY, the defaults button and CANCEL act on that pair; OK and APPLY, which store windows,
// give the pair its record when it has none (GetOrCreatePairRecord), while opening, following,
// the defaults button and CANCEL only show. While the panel names no pair OK, APPLY and the
// defaults button are refused with a message.
// Control callbacks act on commit and return 0, or -1 after a refusal (a popup titled with the
// program title); a refusal leaves the pair record unchanged.

namespace zv::analysis {

/// Event data 2 with which the display controls of window A refresh the panel unseen.
inline constexpr int kRefreshUnseen = 1963;

/// Preset velocity Vk (k 1..4) in m/s of the smoothed (set 0) or backbone (set 1) window for a
/// window mode and site category; 0.0 for a category outside 0..2 or k outside 1..4.
double IRFVelPreset(int k, int set, int mode, int siteCategory);
/// The same for the panel's current IRFMODE and SITECAT.
double GetIRFVEL(int k, int set);

/// Windows and phases of the current pair of the analysis page's active window (corner times
/// from the velocities when unset, or always with force 1). Returns 0, or -1 when there is no
/// pair, no record or no data to support it.
int CalcIRF(int force, int panel);

/// Fills the panel for window A's pair of the analysis page, or for the measurement page's
/// window A when `panel` is that page: the pair's record, or for a pair without one the settings
/// a first analysis would give it; nothing is stored (looking adds no record). When the IDs name
/// no measurement or the data cannot support the pair, the panel names no pair.
void RefreshIRFwindow(int panel);

/// The eight corner velocities the panel shows, re-expressed from the unit `oldFactor` in the unit
/// `newFactor` (metres per unit): v * old / new, so that OK takes the times they showed.
void ConvertIrfPanelVelocities(double oldFactor, double newFactor);

/// SITECAT: the site category's velocities, then the windows of window A's pair forced and the
/// panel refreshed on it.
int SetupSiteCatCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// MASKINGLIST of the analysis page and the window-A display controls (event data 2 = 1963:
/// refresh without showing).
int CalcIRFCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// OK: both velocity sets in falling order, then the corner times they give over the spacing of
/// the pair the panel names judged window by window (IrfCornerTimesFault), before its record
/// takes them.
int IRFsetupOkCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// APPLY: IRFMODE and the smoothed times as entered, once they pass IrfCornerTimesFault as OK's
/// would.
int UpdateIrfParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int DefaultIRFparmCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// IRFMODE: mode 0 undims the four corner fields of T3 and T4; the record takes the mode on OK
/// or APPLY only.
int IRFmodeCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// CANCEL: hides the panel, which shows the pair's record again (what was typed and not taken
/// goes).
int CloseIRFCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int IRFsetupCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// Menu "IR Filteration": shows the panel with the windows of window A's pair, which it names.
void IRFSetupCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the panel's callbacks. Returns 0 or the first failure.
int RegisterIrfPanelCallbacks();

}  // namespace zv::analysis
