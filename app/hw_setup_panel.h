#pragma once
// The hardware set-up page HWSETUP of the set-up window: showing a measurement's HWSetup, the
// channel and range rings that the hardware defaults refill, the table of frequency-line
// counts behind the FREQLINES ring (index i: 512 x 2^i lines), and the page's callbacks. The
// callbacks work on the measurement named by PROJID and MEASID of HMSETUP (copied into ProjID and
// measID first), write a committed value straight into its HWSetup and return 0 (-1 where said);
// only "Setup Hardware" derives span, steps and oversampling on the device. A change of the
// channel or line count resizes every dependent array at once and asks before measured data go.

#include <array>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/measurement_records.h"

namespace zv::app {

/// The line counts of the FREQLINES indexes 0..10.
inline constexpr std::array<int, 11> FreqLinesTable = {512,   1024,  2048,   4096,   8192,  16384,
                                                       32768, 65536, 131072, 262144, 524288};

/// The FREQLINES index of a line count: 0 up to 512, 1 for 513..1024, ..., 10 for
/// 262145..524288; counts above 524288 give 2.
int FreqLinesID(int lines);

/// The index of an input range (V) among the ranges 3.16, 1.0, 0.316, 0.1, 0.0316 and 0.01:
/// 6 up to 0.01, 5 up to 0.0316, 4 up to 0.1, 3 up to 0.316, 2 up to 1.0, 1 up to 3.16, 0
/// above (called by nobody).
int VoltRangeID(double range);

/// The INPUTCHNLLIST entry of channel c (0-based): "Ch%3d: %s, %s, %.2lf Volts" with the 1-based
/// number, "AC"/"DC", "F"/"G" and the range.
std::string InputChannelEntry(int channel, int coupling, int groundFloat, double range);

/// Refills HWSETUP for hardware defaults: the rings NCHANNELS1 ("%3d", values 1..n), NCHANNELS2,
/// NCHANNELS4 ("All Channels" -1 first) and NCHANNELS5 ("Free Run" -1 first) with values 0..n-1,
/// INPUTRANGE with the upper limit of each of the first nRanges device ranges, then the values of
/// the record (coupling AC, grounded, range 5.0 where the ring has it, trigger controls dimmed
/// for free run, span, lines, averaging).
void ShowHWSetupDefaults(const project::HWSetup& hw, int nRanges);

/// Shows the HWSetup of the measurement on HWSETUP: span, lines, record time, steps, the settings
/// of the channel chosen in NCHANNELS4 (channel 1 for "All Channels"), the channel list, trigger
/// and averaging. Nothing for unknown IDs; "Software configuation for the hardware was not
/// completed." when the measurement has no HWSetup.
void UpdateHWSetup(const std::string& projID, const std::string& measIDText);

/// Copies PROJID and MEASID of HMSETUP into ProjID and measID and finds the measurement's
/// records; returns its key, or -1 when the IDs name none.
int ReadCurrentMeasurement(project::KeyRecords& records);

/// "The measured data of [<measID>] will be cleared. Do you want to proceed ?"; 1 for Yes.
int ConfirmDataLoss(const std::string& measIDText);

/// The question a change of the line count, or "Setup Hardware", must ask: true when the key's
/// raw data hold values or the key has pair records.
bool LineChangeDiscardsData(int key);

/// Refills NCHANNELS2 ("%d", values 0..n-1), NCHANNELS4 ("All Channels" -1 first) and NCHANNELS5
/// ("Free Run" -1 first) for n channels and selects the record's reference and trigger channel.
void FillChannelRings(const project::HWSetup& hw);

/// NCHANNELS5 shows the trigger channel `channel` (-1 "Free Run"), with TRIGGERDELAY,
/// TRIGGERLEVEL and TRIGGERSLOPE dimmed for free run and enabled for a channel.
void ShowTriggerChannel(int channel);

/// Rebuilds INPUTCHNLLIST: one spaced entry per channel with the channel's range as item value.
void FillInputChannelList(const project::HWSetup& hw);

/// The steps that follow from an acquired set-up's span and line count: deltaT = 0.5 / span (s),
/// deltaF = span / lines (Hz) and timeLength = 2 x lines x deltaT = 1 / deltaF (s). Nothing for a
/// span that is not above 0 (imported spectra keep their files' steps) or a line count below 1.
void DeriveSteps(project::HWSetup& hw);

/// INPUTRANGE shows the smallest offered range at or above `range`, else the largest offered.
void ShowInputRange(double range);

/// The input range (V) a trigger level is judged against (TriggerLevelProblem): that of the
/// trigger channel, or for free run (or a channel the ranges lack) the largest of them.
double TriggerChannelRange(const std::vector<double>& inputRange, int trigChannel);

/// Shows HMSETUP with the given tab page (kSlotHWSETUP or kSlotMEASSETUP) active; both pages stay
/// reachable.
void ShowSetupPage(int slot);

// Control callbacks of HWSETUP (commit event unless said).
int UpdateNChannelsCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int UpdateRefChannelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Returns -1 when the IDs name no measurement, and when the span is refused (not above 0 or
/// above 1e9 Hz, or any new span for spectra imported from files, which keep their files' band):
/// then a message says why, FREQSPAN shows the stored span again and the record keeps it.
int UpdateFreqSpanCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int UpdateFreqLinesCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int UpdateTriggerDelayCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
int UpdateTriggerSlopeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
/// Returns -1 when the IDs name no measurement, and when the level lies beyond the trigger
/// channel's input range (TriggerLevelProblem): then TRIGGERLEVEL shows the stored level again
/// and the record keeps it.
int UpdateTriggerLevelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
int UpdateNoAverageCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int UpdateAverageOnOffCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
/// Free run dims TRIGGERDELAY, TRIGGERLEVEL and TRIGGERSLOPE; a channel enables them.
int UpdateTriggerChannelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
/// ACDC, GROUNDFLOAT and INPUTRANGE (button INPUTCHNLUPD) set the channel chosen in NCHANNELS4,
/// or every channel for "All Channels", and rebuild INPUTCHNLLIST.
int UpdateACDCsettingCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
int UpdateGFsettingCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int InputChnlUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// Double click on INPUTCHNLLIST: NCHANNELS4 chooses the selected entry's channel and ACDC,
/// GROUNDFLOAT and INPUTRANGE show its settings.
int UpdateInputChnlListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);

// Callbacks of the page bound to no control.
/// ACDC, GROUNDFLOAT and INPUTRANGE show the settings of the channel chosen in NCHANNELS4;
/// nothing for "All Channels".
int UpdateInputChnlCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// InputChnlUpdateCallback (the channel list keeps the one form the configuration reads).
int UpdateInputRangeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Does nothing; returns 0.
int UpdateVoltUnitCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// Windows A and B of MEASPANEL lose their plots and get a time axis from 0 to the record time
/// (2 x lines x the sample interval) in ms and an amplitude axis from -r to +r V, r the range of
/// channel 0 (an axis whose range would be empty keeps its scale). Returns -1 when the
/// measurement has no HWSetup.
int UpdateHWSetupCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

/// "Setup Hardware": checks the page's set-up on the device and stores it with the derived
/// values. Returns 0, or -1 after "Inappropriate Hardware Parameters!" or a refusal; during a
/// measurement run "Measurement is running..." and 0, nothing changed.
int ConfigSetupCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// CLOSE of HWSETUP and CLOSE, CLOSE_2 of MEASSETUP: hides HMSETUP.
int HWSetupOKCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Menu callbacks of the Measurement menu.
/// "Hardware Setup": HMSETUP with HWSETUP active.
void SetupHDWareCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "Perform Testing": the measurement page alone, titled with the project and "Testing".
void PerformTestCallback(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace zv::app
