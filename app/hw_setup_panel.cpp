/*
 * Shows a measurement's HWSetup on the HWSETUP page, keeps the page's rings and lists filled, and
 * holds the helpers that the page's callbacks share. ReadCurrentMeasurement copies HMSETUP's
 * PROJID and MEASID into the shared ProjID and measID, then returns the key whose records the
 * callbacks change. UpdateHWSetup redraws the whole page from the stored record. FillChannelRings,
 * FillInputChannelList, ShowTriggerChannel and ShowInputRange each refresh one part of the page
 * after a change. DeriveSteps computes the time and frequency steps from span and line count,
 * FreqLinesID turns a stored line count into a ring index, and ChannelValue reads one channel's
 * entry with a bounds check.
 */
#include "app/hw_setup_panel.h"

#include <algorithm>
#include <cmath>

#include "app/channel_resize.h"
#include "project/database.h"
#include "app/device.h"
#include "app/measurement_defaults.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "numerics/outside_input.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::DataBase;
using zv::project::GetInfoFromKey;
using zv::project::GetKeyFromID;
using zv::project::HWSetup;
using zv::project::KeyRecords;
using zv::project::kSlotHMSETUP;
using zv::project::kSlotHWSETUP;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::Printf;
using zv::project::ProgramTitle;
using zv::project::ProjID;

namespace zv::app {

namespace {

template <class T>
T ChannelValue(const std::vector<T>& values, int channel) {
  // A negative or out-of-range channel reads as T{}, which is 0, so such a channel shows as AC,
  // grounded, 0 V.
  return channel >= 0 && static_cast<std::size_t>(channel) < values.size() ? values[channel] : T{};
}

}  // namespace

int FreqLinesID(int lines) {
  for (std::size_t i = 0; i < FreqLinesTable.size(); ++i)
    if (lines <= FreqLinesTable[i]) return static_cast<int>(i);
  // Any count past the table's last entry falls back to index 2.
  return 2;
}

int VoltRangeID(double range) {
  // The search walks up from the smallest limit: 0.05 V first fits 0.1 at i = 2 and gives 4, while
  // 5 V fits none and gives 0.
  constexpr double kUpperLimits[] = {0.01, 0.0316, 0.1, 0.316, 1.0, 3.16};
  for (int i = 0; i < 6; ++i)
    if (range <= kUpperLimits[i]) return 6 - i;
  return 0;
}

std::string InputChannelEntry(int channel, int coupling, int groundFloat, double range) {
  // For channel 0, coupling 1, groundFloat 0 and 10 V, the entry reads "Ch  1: DC, G, 10.00
  // Volts".
  return Printf("Ch%3d: %s, %s, %.2lf Volts", channel + 1, coupling == 0 ? "AC" : "DC",
                groundFloat == 1 ? "F" : "G", range);
}

void ShowHWSetupDefaults(const HWSetup& hw, int nRanges) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  for (int ring : {HWSETUP_NCHANNELS1, HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
    zv::ui::ClearListCtrl(panel, ring);
  // The sentinel items with value -1 go in first, so index 0 of NCHANNELS4 is "All Channels" and
  // index 0 of NCHANNELS5 is "Free Run".
  zv::ui::InsertListItem(panel, HWSETUP_NCHANNELS4, -1, "All Channels", -1);
  zv::ui::InsertListItem(panel, HWSETUP_NCHANNELS5, -1, "Free Run", -1);
  for (int c = 0; c < hw.nChannels; ++c) {
    const std::string label = Printf("%3d", c + 1);
    // NCHANNELS1 holds counts (1..n) while the other rings hold 0-based channel numbers, so the
    // label "  1" has value 1 in the first ring and 0 in the rest.
    zv::ui::InsertListItem(panel, HWSETUP_NCHANNELS1, -1, label, c + 1);
    for (int ring : {HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
      zv::ui::InsertListItem(panel, ring, -1, label, c);
  }
  zv::ui::ClearListCtrl(panel, HWSETUP_INPUTRANGE);
  // Device ranges come in pairs and only each pair's odd entry, its upper limit, is offered; the
  // loop also stops at the end of the table, so an nRanges larger than the table is cut short.
  for (int r = 0; r < nRanges && 2 * r + 1 < kDeviceRangeCount; ++r) {
    const double upper = DeviceRanges[static_cast<std::size_t>(2 * r + 1)];
    zv::ui::InsertListItem(panel, HWSETUP_INPUTRANGE, -1, Printf("%g", upper), upper);
  }
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS1, hw.nChannels);
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS2, hw.refChannel);
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS4, -1);
  zv::ui::SetCtrlVal(panel, HWSETUP_ACDC, 0);
  zv::ui::SetCtrlVal(panel, HWSETUP_GROUNDFLOAT, 0);
  zv::ui::SetCtrlVal(panel, HWSETUP_INPUTRANGE, 5.0);
  // The page starts in free run, so the trigger controls stay dimmed until a channel is chosen.
  ShowTriggerChannel(-1);
  zv::ui::SetCtrlVal(panel, HWSETUP_FREQSPAN, hw.freqSpan);
  zv::ui::SetCtrlVal(panel, HWSETUP_FREQLINES, FreqLinesID(hw.nLines));
  zv::ui::SetCtrlVal(panel, HWSETUP_AVERAGEONOFF, hw.averageOnOff);
  zv::ui::SetCtrlVal(panel, HWSETUP_NAVERAGE, hw.nAverages);
}

double TriggerChannelRange(const std::vector<double>& inputRange, int trigChannel) {
  if (trigChannel >= 0 && static_cast<std::size_t>(trigChannel) < inputRange.size())
    return inputRange[static_cast<std::size_t>(trigChannel)];
  // Free run (-1), or a channel the ranges lack, uses the largest absolute range; with no ranges
  // at all the result is 0.
  double largest = 0.0;
  for (double range : inputRange) largest = std::max(largest, std::fabs(range));
  return largest;
}

int ReadCurrentMeasurement(KeyRecords& records) {
  const int hmsetup = PanelHandle(kSlotHMSETUP);
  // These reads write into the shared ProjID and measID that other code uses, and GetInfoFromKey
  // below is handed the same globals.
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, ProjID);
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measID);
  const int key = GetKeyFromID(ProjID, measID);
  // The key is returned only when GetInfoFromKey finds the records; otherwise the result is -1.
  return GetInfoFromKey(key, ProjID, measID, records) > 0 ? key : -1;
}

int ConfirmDataLoss(const std::string& measIDText) {
  // Callers treat the result 1 as Yes and any other result as No.
  return zv::ui::ConfirmPopup(ProgramTitle,
                              Printf("The measured data of [%s] will be cleared. Do you want to proceed ?",
                                     zv::numerics::QuotedInput(measIDText).c_str()));
}

bool LineChangeDiscardsData(int key) {
  // Raw data values decide first; failing that, the answer depends on pair records under the key,
  // and with no DataBase it is false.
  if (RawDataHasValues(key)) return true;
  zv::project::PMeasInfo* pair = nullptr;
  return DataBase && FindFirstByKey(DataBase->PMeasInfoList.get(), key, pair) > 0;
}

void FillChannelRings(const HWSetup& hw) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  // NCHANNELS1 is neither cleared nor refilled here, so its current count stays as it is.
  for (int ring : {HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
    zv::ui::ClearListCtrl(panel, ring);
  zv::ui::InsertListItem(panel, HWSETUP_NCHANNELS4, -1, "All Channels", -1);
  zv::ui::InsertListItem(panel, HWSETUP_NCHANNELS5, -1, "Free Run", -1);
  for (int c = 0; c < hw.nChannels; ++c) {
    for (int ring : {HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
      zv::ui::InsertListItem(panel, ring, -1, Printf("%d", c + 1), c);
  }
  // The selections are set after the refill, so they choose among the new items.
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS2, hw.refChannel);
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS4, -1);
  ShowTriggerChannel(hw.trigChannel);
}

void ShowTriggerChannel(int channel) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  zv::ui::SetCtrlVal(panel, HWSETUP_NCHANNELS5, channel);
  // The controls are dimmed exactly when channel is -1; any other value, in range or not, enables
  // them.
  for (int control : {HWSETUP_TRIGGERDELAY, HWSETUP_TRIGGERLEVEL, HWSETUP_TRIGGERSLOPE})
    zv::ui::SetCtrlAttribute(panel, control, zv::ui::Attr::Dimmed, channel == -1 ? 1 : 0);
}

void FillInputChannelList(const HWSetup& hw) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  zv::ui::ClearListCtrl(panel, HWSETUP_INPUTCHNLLIST);
  // There is one entry per channel up to nChannels even when the arrays are shorter, because
  // ChannelValue reads missing values as 0.
  for (int c = 0; c < hw.nChannels; ++c) {
    const double range = ChannelValue(hw.inputRange, c);
    zv::ui::InsertListItem(
        panel, HWSETUP_INPUTCHNLLIST, -1,
        InputChannelEntry(c, ChannelValue(hw.coupling, c), ChannelValue(hw.groundFloat, c), range), range);
  }
}

void DeriveSteps(HWSetup& hw) {
  // Written as !(span > 0) so that a NaN span also leaves the steps untouched.
  if (!(hw.freqSpan > 0.0) || hw.nLines < 1) return;
  // For example, a span of 1000 Hz with 1024 lines gives deltaT 0.0005 s, deltaF about 0.977 Hz
  // and timeLength 1.024 s.
  hw.deltaT = 0.5 / hw.freqSpan;
  hw.deltaF = hw.freqSpan / hw.nLines;
  hw.timeLength = 2.0 * hw.nLines * hw.deltaT;  // 1 / deltaF
}

void ShowInputRange(double range) {
  using namespace zv::res;
  const int panel = PanelHandle(kSlotHWSETUP);
  int count = 0;
  zv::ui::GetNumListItems(panel, HWSETUP_INPUTRANGE, count);
  int chosen = -1;
  double chosenValue = 0.0;
  int largest = -1;
  double largestValue = 0.0;
  for (int i = 0; i < count; ++i) {
    double value = 0.0;
    // Items whose value cannot be read take no part in either choice.
    if (zv::ui::GetValueFromIndex(panel, HWSETUP_INPUTRANGE, i, value) != zv::ui::kOk) continue;
    if (largest < 0 || value > largestValue) {
      largest = i;
      largestValue = value;
    }
    // This keeps the smallest offered value at or above the wanted one: with 0.1, 1 and 10
    // offered, 0.5 selects 1, while 20 fits none and the fallback below takes 10.
    if (value >= range && (chosen < 0 || value < chosenValue)) {
      chosen = i;
      chosenValue = value;
    }
  }
  if (chosen < 0) chosen = largest;
  // An empty ring leaves the current selection unchanged.
  if (chosen >= 0) zv::ui::SetCtrlIndex(panel, HWSETUP_INPUTRANGE, chosen);
}

void ShowSetupPage(int slot) {
  // Both tab pages are made visible before HMSETUP is displayed; the requested page is then shown
  // on top and made active.
  for (int page : {kSlotHWSETUP, project::kSlotMEASSETUP})
    zv::ui::SetPanelAttribute(PanelHandle(page), zv::ui::Attr::Visible, 1);
  zv::ui::DisplayPanel(PanelHandle(kSlotHMSETUP));
  zv::ui::DisplayPanel(PanelHandle(slot));
  zv::ui::SetActivePanel(PanelHandle(slot));
}

void UpdateHWSetup(const std::string& projID, const std::string& measIDText) {
  using namespace zv::res;
  const int key = GetKeyFromID(projID, measIDText);
  // Unknown IDs return silently, without the message below.
  if (key < 0) return;
  std::string project;
  std::string measurement;
  KeyRecords records;
  // The IDs go into local strings, so unlike ReadCurrentMeasurement this call leaves the shared
  // ProjID and measID as they are.
  GetInfoFromKey(key, project, measurement, records);
  if (records.hw == nullptr) {
    zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
    return;
  }
  const HWSetup& hw = *records.hw;
  const int panel = PanelHandle(kSlotHWSETUP);
  int count = 0;
  int selected = 0;
  zv::ui::GetNumListItems(panel, HWSETUP_NCHANNELS4, count);
  // With an empty ring, selected stays 0, which is the first channel.
  if (count > 0) zv::ui::GetCtrlVal(panel, HWSETUP_NCHANNELS4, selected);
  // "All Channels" shows channel 0's settings.
  const int channel = selected == -1 ? 0 : selected;

  zv::ui::SetCtrlVal(panel, HWSETUP_FREQSPAN, hw.freqSpan);
  zv::ui::SetCtrlVal(panel, HWSETUP_FREQLINES, FreqLinesID(hw.nLines));
  // timeLength is stored in seconds, so 1.024 s shows as "1024 msec".
  zv::ui::SetCtrlVal(panel, HWSETUP_TIMELENGTH, Printf("%g msec", hw.timeLength * 1000.0));
  zv::ui::SetCtrlVal(panel, HWSETUP_DELTA_T, Printf("%g", hw.deltaT));
  zv::ui::SetCtrlVal(panel, HWSETUP_DELTA_F, Printf("%g", hw.deltaF));
  zv::ui::SetCtrlVal(panel, HWSETUP_ACDC, ChannelValue(hw.coupling, channel) == 0 ? 0 : 1);
  zv::ui::SetCtrlVal(panel, HWSETUP_GROUNDFLOAT, ChannelValue(hw.groundFloat, channel) == 1 ? 1 : 0);
  ShowInputRange(ChannelValue(hw.inputRange, channel));
  FillInputChannelList(hw);
  ShowTriggerChannel(hw.trigChannel);
  zv::ui::SetCtrlVal(panel, HWSETUP_TRIGGERDELAY, hw.trigDelay);
  // Any nonzero slope or averaging flag shows as 1.
  zv::ui::SetCtrlVal(panel, HWSETUP_TRIGGERSLOPE, hw.trigSlope == 0 ? 0 : 1);
  zv::ui::SetCtrlVal(panel, HWSETUP_TRIGGERLEVEL, hw.trigLevel);
  zv::ui::SetCtrlVal(panel, HWSETUP_AVERAGEONOFF, hw.averageOnOff == 0 ? 0 : 1);
  zv::ui::SetCtrlVal(panel, HWSETUP_NAVERAGE, hw.nAverages);
}

}  // namespace zv::app
