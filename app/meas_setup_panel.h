#pragma once
// The measurement set-up page MEASSETUP: the length-unit ring (its table in project/length_unit.h),
// the refresh every change of the current measurement ends with (UpdateMeasSetup) and the
// site-category presets of the impulse-response window velocities.

#include <optional>
#include <string>
#include <vector>

#include "project/length_unit.h"

namespace zv::app {

/// Clears LENGTHUNIT of MEASSETUP and fills it with the four units.
void FillLengthUnitRing();

/// Which display windows UpdateMeasSetup refreshes.
enum WindowSelector { kWindowA = 0, kWindowB = 1, kBothWindows = 2 };

/// Shows the IDs in PROJID and MEASID of HMSETUP, refills the measurement-ID lists of both
/// display pages for the project, then the selection controls of window A (0), window B (1) or
/// both (any other value) on both pages; MEASSETUP then shows the measurement's receivers: its
/// spacing in EVENSPACING when they lie at an even spacing from the source, else (in even mode)
/// individual receivers. A window whose measurement, channel or reference channel this changes is
/// emptied: it no longer shows what it names until it is drawn again.
void UpdateMeasSetup(std::string projID, std::string measIDText, int which);

/// SiteCategory := SITECAT of IRFSETPNL; categories 0, 1 and 2 set IRFVelocities to their preset.
void SetupSiteCategory();

/// Shows the controls of a spacing mode on MEASSETUP: even (1) shows EVENSPACING and hides the
/// single receiver's location, its channel and their label; the other modes the reverse.
void ShowSpacingMode(int panel, int mode);

/// Receiver locations at an even spacing from the source: recLoc[i] = sourceLoc + (i + 1) x
/// spacing for every channel i below `channels` that recLoc holds.
void ApplyEvenSpacing(std::vector<double>& recLoc, double sourceLoc, double spacing, int channels);

/// The spacing d of receivers at an even spacing from the source (recLoc[i] = sourceLoc + (i + 1)
/// x d for the first `channels` receivers, to a relative 1e-9), none for another layout or no
/// receiver.
std::optional<double> EvenSpacingOf(const std::vector<double>& recLoc, double sourceLoc, int channels);

/// A receiver among the first `channels` that lies at the place of another: with `receiver` >= 0
/// one at that receiver's place, else the second of the first two that share a place; -1 none.
int CoincidentReceiver(const std::vector<double>& recLoc, int channels, int receiver);

// Control callbacks of MEASSETUP (commit event unless said); each works on the measurement named
// by PROJID and MEASID of HMSETUP and, except RSpacingOptionCallback and UpdateWLenFilterCallback,
// ends with UpdateMeasSetup of both windows (keeping the spacing mode). They return 0. An edit
// that would put two receivers at one place is refused with a message and changes nothing.
/// unitFactor := LENGTHUNIT (stored lengths are not converted).
int UpdateLengthUnitCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// sourceLoc := SRCLOC.
int UpdateSrcLocCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// recLoc[NCHANNELS3] := CHNLLOC.
int UpdateChnlLocCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// CHNLLOC shows recLoc[NCHANNELS3].
int UpdateChnlLocInfoCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
/// Individual mode: source and the chosen receiver from SRCLOC and CHNLLOC; even mode: every
/// receiver at the EVENSPACING spacing from the stored source.
int UpdateSingleChanelLocCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2);
/// Bound to no control: every receiver at the EVENSPACING spacing from the stored source (the
/// even mode of SINGLECHNLLOCUPDATE), then the refresh.
int UpdateEvenSpacingCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
/// Bound to no control; does nothing and returns 0.
int SetupDeltaXCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// Double click on RECLOCLIST: a receiver entry chooses its channel in NCHANNELS3 and shows its
/// location; the source entry does nothing.
int UpdateRecLocListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Even mode shows EVENSPACING and hides CHNLLOC, NCHANNELS3 and TEXTMSG_53; other modes reverse.
int RSpacingOptionCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// WavelengthFilter := HYX_WLENFILTER, shown in WLENGTHFILTER of LOADTXDATA as well.
int UpdateWLenFilterCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Menu "Measurement Setup": HMSETUP with MEASSETUP active.
void SetupMeasSetupCallback(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace zv::app
