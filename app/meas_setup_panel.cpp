/*
 * Keeps the measurement set-up page MEASSETUP and the four display windows (A and B of the
 * measurement and analysis pages) in step with the current measurement, and edits its receiver
 * geometry. UpdateMeasSetup writes the IDs into HMSETUP, refills the ID lists, sets up the chosen
 * windows and empties the graph of any window whose measurement, reference or channel changed,
 * then shows the receiver spacing. The geometry callbacks run through EditGeometry, which fetches
 * the current records, applies one edit in place and refreshes. Moves that would put two receivers
 * at one location are refused with a message, leaving the records as they were. Even spacing
 * places receiver i at source + (i + 1) × spacing.
 */
#include "app/meas_setup_panel.h"

#include "project/records/irf_velocities.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/hw_setup_panel.h"
#include "app/meas_id_commands.h"
#include "app/meas_id_list.h"
#include "project/resource/hmsetup.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

#include <algorithm>
#include <cmath>
#include <vector>

using zv::project::KeyRecords;
using zv::project::kSlotMEASSETUP;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProjID;
using zv::project::SiteCategory;
using zv::project::WavelengthFilter;

namespace zv::app {

// Each entry's value is its unit factor, which UpdateLengthUnitCallback later stores as the
// measurement's unitFactor.
void FillLengthUnitRing() {
  const int panel = PanelHandle(kSlotMEASSETUP);
  zv::ui::ClearListCtrl(panel, zv::res::MEASSETUP_LENGTHUNIT);
  for (const project::LengthUnitEntry& unit : project::LengthUnit)
    zv::ui::InsertListItem(panel, zv::res::MEASSETUP_LENGTHUNIT, -1, unit.label, unit.factor);
}

namespace {

// What a display window of the measurement or analysis page names: its measurement, reference
// channel and channel.
struct WindowSelection {
  int panel;
  // The window's ring and graph controls, read by ReadSelection and RefreshWindows.
  const WindowCtrls* window;
  std::string measurement;
  // ref and channel stay -1 until ReadSelection reads the rings.
  int ref = -1;
  int channel = -1;
};

// Four entries in this order: measurement page A and B, then analysis page A and B.
std::vector<WindowSelection> DisplayWindows() {
  std::vector<WindowSelection> windows;
  for (int page : {project::kMeasurementPage, project::kAnalysisPage}) {
    const PageCtrls& controls = PageControlsOf(page);
    for (const WindowCtrls* window : {&controls.a, &controls.b})
      windows.push_back({PanelOfPage(page), window, {}, -1, -1});
  }
  return windows;
}

void ReadSelection(WindowSelection& w) {
  int index = -1;
  // measurement stays empty when the ring has no selected entry.
  w.measurement.clear();
  if (zv::ui::GetCtrlIndex(w.panel, w.window->idRing, index) == zv::ui::kOk && index >= 0)
    zv::ui::GetLabelFromIndex(w.panel, w.window->idRing, index, w.measurement);
  zv::ui::GetCtrlVal(w.panel, w.window->refRing, w.ref);
  zv::ui::GetCtrlVal(w.panel, w.window->channelRing, w.channel);
}

// The IDs, the measurement-ID lists and the set-ups of the chosen windows.
void SetUpWindows(const std::string& projID, const std::string& measIDText, int which) {
  const int hmsetup = PanelHandle(project::kSlotHMSETUP);
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, projID);
  // PrevProjID follows the box so a later commit on PROJID compares against what the program
  // wrote.
  PrevProjID = projID;
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measIDText);
  FillMeasIDListBox(PanelHandle(project::kSlotSASW), projID);
  FillMeasIDListBox(PanelHandle(project::kSlotMEASPANEL), projID);
  // kWindowA sets up only the A windows, kWindowB only the B windows, any other value both.
  if (which != kWindowB) {
    UpdateSASWwinASetup(projID, measIDText);
    UpdateMEASwinASetup(projID, measIDText);
  }
  if (which != kWindowA) {
    UpdateSASWwinBSetup(projID, measIDText);
    UpdateMEASwinBSetup(projID, measIDText);
  }
}

// SetUpWindows, after which a window whose selection it changed no longer shows what it names:
// its graph is emptied (the callers that show the measurement redraw it).
void RefreshWindows(const std::string& projID, const std::string& measIDText, int which) {
  std::vector<WindowSelection> windows = DisplayWindows();
  // Selections are read before and after the set-up and compared per window: if window A named M1,
  // ref 0, channel 2 and now names M2, all its plots are deleted (-1).
  for (WindowSelection& w : windows) ReadSelection(w);
  SetUpWindows(projID, measIDText, which);
  for (WindowSelection& w : windows) {
    const WindowSelection before = w;
    ReadSelection(w);
    if (w.measurement != before.measurement || w.ref != before.ref || w.channel != before.channel)
      zv::ui::DeleteGraphPlot(w.panel, w.window->graph, -1);
  }
}

// Shows the receiver spacing of the measurement on the page, so that Update with nothing changed
// keeps its receivers where they are: EVENSPACING holds the spacing of receivers that lie at an
// even spacing from the source. When they do not and the page shows a measurement anew (not after
// an edit of its own), even mode gives way to individual receivers, which show the locations.
void ShowReceiverSpacing(const std::string& projID, const std::string& measIDText, bool shownAnew) {
  KeyRecords records;
  std::string project, measurement;
  // Nothing is shown without a MeasSetup and a hardware record, since the spacing needs both the
  // locations and the channel count.
  if (GetInfoFromKey(project::GetKeyFromID(projID, measIDText), project, measurement, records) <= 0 ||
      records.meas == nullptr || records.hw == nullptr)
    return;
  const int panel = PanelHandle(kSlotMEASSETUP);
  // Source 0 with receivers {2, 4, 6} gives spacing 2; {2, 5, 6} gives none.
  const std::optional<double> spacing =
      EvenSpacingOf(records.meas->recLoc, records.meas->sourceLoc, records.hw->nChannels);
  if (spacing) {
    zv::ui::SetCtrlVal(panel, zv::res::MEASSETUP_EVENSPACING, *spacing);
    return;
  }
  int mode = 0;
  zv::ui::GetCtrlVal(panel, zv::res::MEASSETUP_RSPACING, mode);
  // Only when the page shows a measurement anew and even mode (1) is on does the option switch to
  // individual receivers; after the page's own edits the mode is left as it is.
  if (shownAnew && mode == 1) {
    zv::ui::SetCtrlVal(panel, zv::res::MEASSETUP_RSPACING, 0);
    ShowSpacingMode(panel, 0);
  }
}

}  // namespace

void UpdateMeasSetup(std::string projID, std::string measIDText, int which) {
  // Windows are refreshed first, then the spacing is shown with shownAnew true.
  RefreshWindows(projID, measIDText, which);
  ShowReceiverSpacing(projID, measIDText, true);
}

std::optional<double> EvenSpacingOf(const std::vector<double>& recLoc, double sourceLoc, int channels) {
  // Negative channel counts count as 0, and never more receivers than recLoc holds.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(channels, 0)), recLoc.size());
  if (n == 0) return std::nullopt;
  // The first receiver fixes the spacing; each later one must lie at source + (i + 1) × spacing.
  const double spacing = recLoc[0] - sourceLoc;
  for (std::size_t i = 1; i < n; ++i) {
    const double expected = sourceLoc + static_cast<double>(i + 1) * spacing;
    // A layout converted between units carries the rounding of each location.
    const double tolerance = 1e-9 * std::max({std::fabs(expected), std::fabs(recLoc[i]), 1.0});
    if (!(std::fabs(recLoc[i] - expected) <= tolerance)) return std::nullopt;
  }
  return spacing;
}

// With receiver ≥ 0: the first other receiver at exactly its location, or -1 (also when receiver ≥
// n). With receiver < 0: the smallest j equal to some earlier receiver. For {1, 2, 1, 3}, receiver
// 2 gives 0 and -1 gives 2. Comparison is exact.
int CoincidentReceiver(const std::vector<double>& recLoc, int channels, int receiver) {
  const int n = std::min(std::max(channels, 0), static_cast<int>(recLoc.size()));
  const auto at = [&recLoc](int i) { return recLoc[static_cast<std::size_t>(i)]; };
  if (receiver >= 0) {
    for (int i = 0; i < n && receiver < n; ++i)
      if (i != receiver && at(i) == at(receiver)) return i;
    return -1;
  }
  for (int j = 1; j < n; ++j)
    for (int i = 0; i < j; ++i)
      if (at(i) == at(j)) return j;
  return -1;
}

void SetupSiteCategory() {
  // The SITECAT ring is read into SiteCategory, whose preset velocities then fill IRFVelocities.
  zv::ui::GetCtrlVal(PanelHandle(project::kSlotIRFSETPNL), zv::res::IRFSETPNL_SITECAT, SiteCategory);
  zv::project::SiteCategoryPreset(SiteCategory, zv::project::IRFVelocities);
}

void ShowSpacingMode(int panel, int mode) {
  using namespace zv::res;
  // Mode 1 shows EVENSPACING and hides the individual-receiver controls; any other mode does the
  // reverse.
  const int even = mode == 1 ? 1 : 0;
  zv::ui::SetCtrlAttribute(panel, MEASSETUP_EVENSPACING, zv::ui::Attr::Visible, even);
  for (int c : {MEASSETUP_CHNLLOC, MEASSETUP_NCHANNELS3, MEASSETUP_TEXTMSG_53})
    zv::ui::SetCtrlAttribute(panel, c, zv::ui::Attr::Visible, 1 - even);
}

// Only the first min(channels, size) entries are written: source 10, spacing 5 gives 15, 20, 25.
void ApplyEvenSpacing(std::vector<double>& recLoc, double sourceLoc, double spacing, int channels) {
  for (int i = 0; i < channels && static_cast<std::size_t>(i) < recLoc.size(); ++i)
    recLoc[static_cast<std::size_t>(i)] = sourceLoc + (i + 1) * spacing;
}

namespace {

using zv::ui::kEventCommit;

// The current measurement's records when it has a MeasSetup; null otherwise.
KeyRecords* CurrentGeometry(KeyRecords& records) {
  // Callers do nothing when this returns null.
  if (ReadCurrentMeasurement(records) < 0 || records.meas == nullptr) return nullptr;
  return &records;
}

double* ReceiverAt(project::MeasSetup& ms, int channel) {
  // Null for a channel out of range, including a negative one.
  return channel >= 0 && static_cast<std::size_t>(channel) < ms.recLoc.size()
             ? &ms.recLoc[static_cast<std::size_t>(channel)]
             : nullptr;
}

// The refresh that ends the page's own edits: the measurement stays the one shown.
void Refresh() {
  // shownAnew is false, so an edit never switches the spacing mode.
  RefreshWindows(ProjID, measID, kBothWindows);
  ShowReceiverSpacing(ProjID, measID, false);
}

// Runs edit on the current MeasSetup and refreshes the page; commit events only.
template <class Edit>
int EditGeometry(int event, Edit edit) {
  // Without a current MeasSetup nothing changes; otherwise the refresh runs even when the edit
  // refused its change.
  if (event != kEventCommit) return 0;
  KeyRecords records;
  if (CurrentGeometry(records) == nullptr) return 0;
  edit(records);
  Refresh();
  return 0;
}

// A layout of the receivers that keeps each at a place of its own: true, or false after the
// message naming the two that would meet. `moved` is the receiver the edit moves, -1 for all.
bool SeparateReceivers(const std::vector<double>& recLoc, int channels, int moved) {
  const int other = CoincidentReceiver(recLoc, channels, moved);
  if (other < 0) return true;
  // With moved = -1, other is the later receiver of the first pair, and its partner is searched
  // among receivers 0..other: {1, 2, 1} gives R1 and R3. Numbers shown are 1-based.
  const int first = moved >= 0 ? std::min(moved, other) : CoincidentReceiver(recLoc, other + 1, other);
  const int second = moved >= 0 ? std::max(moved, other) : other;
  zv::ui::MessagePopup(project::ProgramTitle,
                       project::Printf("Receivers R%d and R%d would both lie at %g: every receiver needs "
                                       "a place of its own. Nothing was changed.",
                                       first + 1, second + 1, recLoc[static_cast<std::size_t>(other)]));
  return false;
}

// Puts receiver `channel` at `location` unless another receiver lies there; false when refused.
bool MoveReceiver(KeyRecords& r, int channel, double location) {
  double* receiver = ReceiverAt(*r.meas, channel);
  // An invalid channel or an unchanged location is accepted without a check; the candidate layout
  // is checked on a copy, so a refusal leaves recLoc as it was.
  if (receiver == nullptr || *receiver == location) return true;
  std::vector<double> moved = r.meas->recLoc;
  moved[static_cast<std::size_t>(channel)] = location;
  // Without a hardware record the count is 0, no receiver is compared and the move is accepted.
  if (!SeparateReceivers(moved, r.hw != nullptr ? r.hw->nChannels : 0, channel)) return false;
  *receiver = location;
  return true;
}

int SelectedChannel(int panel) {
  int channel = -1;
  // The selector holds a 0-based receiver index, as UpdateRecLocListCallback writes it.
  zv::ui::GetCtrlVal(panel, zv::res::MEASSETUP_NCHANNELS3, channel);
  return channel;
}

}  // namespace

int UpdateLengthUnitCallback(int panel, int control, int event, void*, int, int) {
  // The ring's value is the factor FillLengthUnitRing inserted for that unit.
  return EditGeometry(event, [&](KeyRecords& r) { zv::ui::GetCtrlVal(panel, control, r.meas->unitFactor); });
}

int UpdateSrcLocCallback(int panel, int control, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) { zv::ui::GetCtrlVal(panel, control, r.meas->sourceLoc); });
}

int UpdateChnlLocCallback(int panel, int control, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
    double location = 0.0;
    // The receiver moves only when the location could be read.
    if (zv::ui::GetCtrlVal(panel, control, location) == zv::ui::kOk)
      MoveReceiver(r, SelectedChannel(panel), location);
  });
}

int UpdateChnlLocInfoCallback(int panel, int, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
    // Shows the stored location of the selected receiver without changing the records; the page is
    // still refreshed.
    if (double* location = ReceiverAt(*r.meas, SelectedChannel(panel)))
      zv::ui::SetCtrlVal(panel, zv::res::MEASSETUP_CHNLLOC, *location);
  });
}

int UpdateSingleChanelLocCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2) {
  using namespace zv::res;
  if (event != kEventCommit) return 0;
  int mode = 0;
  zv::ui::GetCtrlVal(panel, MEASSETUP_RSPACING, mode);
  // In even mode the button applies the spacing instead of a single receiver.
  if (mode == 1)
    return UpdateEvenSpacingCallback(panel, control, event, callbackData, eventData1, eventData2);
  return EditGeometry(event, [&](KeyRecords& r) {
    double location = 0.0;
    // A refused move also leaves the source location unread; a failed read of CHNLLOC still lets
    // the source location be taken.
    if (zv::ui::GetCtrlVal(panel, MEASSETUP_CHNLLOC, location) == zv::ui::kOk &&
        !MoveReceiver(r, SelectedChannel(panel), location))
      return;
    zv::ui::GetCtrlVal(panel, MEASSETUP_SRCLOC, r.meas->sourceLoc);
  });
}

int UpdateEvenSpacingCallback(int panel, int, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
    double spacing = 0.0;
    zv::ui::GetCtrlVal(panel, zv::res::MEASSETUP_EVENSPACING, spacing);
    // Without a hardware record no receiver is placed and the check passes.
    const int channels = r.hw != nullptr ? r.hw->nChannels : 0;
    std::vector<double> placed = r.meas->recLoc;
    ApplyEvenSpacing(placed, r.meas->sourceLoc, spacing, channels);
    // Spacing 0 puts every receiver at the source, so R1 and R2 are reported and recLoc is kept.
    if (SeparateReceivers(placed, channels, -1)) r.meas->recLoc = std::move(placed);
  });
}

// Does nothing and returns 0 for every event.
int SetupDeltaXCallback(int, int, int, void*, int, int) {
  return 0;
}

int UpdateRecLocListCallback(int panel, int control, int event, void*, int, int) {
  // Only a double click acts; entry k (k ≥ 1) stands for receiver k - 1, and entry 0 is ignored.
  if (event != zv::ui::kEventLeftDoubleClick) return 0;
  int index = -1;
  if (zv::ui::GetCtrlIndex(panel, control, index) != zv::ui::kOk || index <= 0) return 0;
  KeyRecords records;
  if (CurrentGeometry(records) == nullptr) return 0;
  const double* location = ReceiverAt(*records.meas, index - 1);
  if (location == nullptr) return 0;
  zv::ui::SetCtrlVal(panel, zv::res::MEASSETUP_NCHANNELS3, index - 1);
  zv::ui::SetCtrlVal(panel, zv::res::MEASSETUP_CHNLLOC, *location);
  Refresh();
  return 0;
}

int RSpacingOptionCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  int mode = 0;
  zv::ui::GetCtrlVal(panel, control, mode);
  // Only visibility changes; the records are untouched until a spacing or location is applied.
  ShowSpacingMode(panel, mode);
  return 0;
}

int UpdateWLenFilterCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  // The global filter is copied to LOADTXDATA's control, so both panels show the same value.
  zv::ui::GetCtrlVal(panel, control, WavelengthFilter);
  zv::ui::SetCtrlVal(PanelHandle(project::kSlotLOADTXDATA), zv::res::LOADTXDATA_WLENGTHFILTER,
                     WavelengthFilter);
  return 0;
}

void SetupMeasSetupCallback(int, int, void*, int) {
  // The menu item only brings MEASSETUP forward; its contents are set by UpdateMeasSetup.
  ShowSetupPage(kSlotMEASSETUP);
}

}  // namespace zv::app
