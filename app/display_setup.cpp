/*
 * Refills the selection rings of the display windows when the current measurement changes, and
 * mirrors a window's settings record onto a page's setting controls. The PageControls tables hold
 * the control IDs of the analysis and measurement pages, and ControlsOf picks one by panel handle.
 * Each setup first resolves the project and measurement IDs to records through FindRecords and
 * stops when there is no hardware set-up. It then fills the channel rings, selects the ID label
 * and finally writes the settings of the window chosen by TRACE_ONOFF. The measurement page also
 * refills the channel rings and receiver list of HWSETUP and MEASSETUP.
 */
#include "app/display_setup.h"

#include <algorithm>

#include "project/database.h"
#include "app/display_controls.h"
#include "app/hw_setup_panel.h"
#include "project/resource/hwsetup.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/stored_settings.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "platform/ui/runtime.h"

using zv::project::AcqConfig;
using zv::project::HWSetup;
using zv::project::KeyRecords;
using zv::project::kSlotMEASPANEL;
using zv::project::kSlotSASW;
using zv::project::kTraceA;
using zv::project::kTraceB;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;
using zv::project::PanelHandle;
using zv::project::Printf;

namespace zv::app {

namespace {

// The controls of one window of one page.
struct WindowControls {
  // Ring whose labels are measurement IDs.
  int idRing;
  // Channel ring: value is the 0-based channel, label the 1-based one.
  int channelRing;
  // Reference-channel ring, filled the same way as the channel ring.
  int refRing;
  int typeRing;
};

// Control IDs of one page; a zero autoscaleX marks the page without autoscale controls, and
// WriteSettings also uses it to tell the measurement page apart.
struct PageControls {
  WindowControls a;
  WindowControls b;
  int traceOnOff;
  int voltUnit;
  int logLinear;
  int markers;
  int autoscaleX;  ///< 0 when the page has none
  int autoscaleY;
};

// Analysis page controls; it has both autoscale switches.
const PageControls kSasw = {
    {zv::res::SASW_DISPAID, zv::res::SASW_DISPACHNL, zv::res::SASW_DISPA_REFCHNL, zv::res::SASW_DISPATYPE},
    {zv::res::SASW_DISPBID, zv::res::SASW_DISPBCHNL, zv::res::SASW_DISPB_REFCHNL, zv::res::SASW_DISPBTYPE},
    zv::res::SASW_TRACE_ONOFF,
    zv::res::SASW_VOLT_UNIT,
    zv::res::SASW_LOG_LINEAR,
    zv::res::SASW_MARKERS_ONOFF,
    zv::res::SASW_AUTOSCALE_X,
    zv::res::SASW_AUTOSCALE_Y};

// Measurement page controls; zero autoscale IDs mean those controls are skipped.
const PageControls kMeasPanel = {{zv::res::MEASPANEL_DISPAID, zv::res::MEASPANEL_DISPACHNL,
                                  zv::res::MEASPANEL_DISPA_REFCHNL, zv::res::MEASPANEL_DISPATYPE},
                                 {zv::res::MEASPANEL_DISPBID, zv::res::MEASPANEL_DISPBCHNL,
                                  zv::res::MEASPANEL_DISPB_REFCHNL, zv::res::MEASPANEL_DISPBTYPE},
                                 zv::res::MEASPANEL_TRACE_ONOFF,
                                 zv::res::MEASPANEL_VOLT_UNIT,
                                 zv::res::MEASPANEL_LOG_LINEAR,
                                 zv::res::MEASPANEL_MARKERS_ONOFF,
                                 0,
                                 0};

// The panel != 0 test keeps a zero handle from matching a slot whose handle is also 0; any other
// panel gives null.
const PageControls* ControlsOf(int panel) {
  if (panel != 0 && panel == PanelHandle(kSlotSASW)) return &kSasw;
  if (panel != 0 && panel == PanelHandle(kSlotMEASPANEL)) return &kMeasPanel;
  return nullptr;
}

// A null record writes nothing, so a window without a record leaves the controls as they were.
void WriteSettings(int panel, const PageControls& page, const project::MeasDispInfo* info) {
  if (info == nullptr) return;
  zv::ui::SetCtrlVal(panel, page.voltUnit, info->VoltUnit);
  zv::ui::SetCtrlVal(panel, page.logLinear, info->LogLinear);
  // The measurement page offers no "Dual Marker": two markers show there as "Single Marker".
  const int markers = page.autoscaleX == 0 && info->Markers > 1 ? 1 : info->Markers;
  zv::ui::SetCtrlVal(panel, page.markers, markers);
  if (page.autoscaleX != 0) {
    // Any nonzero autoscale flag is shown as 1.
    zv::ui::SetCtrlVal(panel, page.autoscaleX, info->AutoScaleX != 0 ? 1 : 0);
    zv::ui::SetCtrlVal(panel, page.autoscaleY, info->AutoScaleY != 0 ? 1 : 0);
  }
}

int TraceSelection(int panel, const PageControls& page) {
  int trace = kTraceA;
  zv::ui::GetCtrlVal(panel, page.traceOnOff, trace);
  return trace;
}

// Shows the settings of the window TRACE_ONOFF chooses: A, B, or A then B for "A&B".
void ShowSettingsByTrace(int panel, const PageControls& page, int trace) {
  // For A&B both records are written to the same controls, so the controls end up showing window
  // B's values.
  if (trace == kTraceB) {
    WriteSettings(panel, page, MeasDispInfoB.get());
    return;
  }
  WriteSettings(panel, page, MeasDispInfoA.get());
  if (trace == project::kTraceAB) WriteSettings(panel, page, MeasDispInfoB.get());
}

// Linear search for the first item whose label matches exactly; an item whose label cannot be read
// is skipped, and no match leaves the ring's selection unchanged.
void SelectLabel(int panel, int ring, const std::string& label) {
  int count = 0;
  zv::ui::GetNumListItems(panel, ring, count);
  for (int index = 0; index < count; ++index) {
    std::string item;
    if (zv::ui::GetLabelFromIndex(panel, ring, index, item) == zv::ui::kOk && item == label) {
      zv::ui::SetCtrlIndex(panel, ring, index);
      return;
    }
  }
}

// The key's records, or null when the IDs name no measurement with a hardware set-up.
bool FindRecords(const std::string& projID, const std::string& measIDText, KeyRecords& records) {
  std::string project;
  std::string measurement;
  const int key = project::GetKeyFromID(projID, measIDText);
  // The project and measurement names that are read here are discarded; success needs a positive
  // lookup result and a hardware record.
  return GetInfoFromKey(key, project, measurement, records) > 0 && records.hw != nullptr;
}

// The channel a window shows after a set-up: the second channel, or the only one.
int SecondChannel(const HWSetup& hw) {
  // Example: 4 channels give index 1 (label "  2"), 1 channel gives index 0.
  return hw.nChannels > 1 ? 1 : 0;
}

// Refills a window's channel and reference-channel rings with the measurement's channels and
// selects its reference channel and its second channel.
void FillChannelRings(int panel, int channelRing, int refRing, const HWSetup& hw) {
  // Both rings are emptied first so that labels from the previous measurement do not remain.
  zv::ui::ClearListCtrl(panel, channelRing);
  zv::ui::ClearListCtrl(panel, refRing);
  for (int c = 0; c < hw.nChannels; ++c) {
    // For c 0 the label is "  1" and the value is 0.
    const std::string label = Printf("%3d", c + 1);
    zv::ui::InsertListItem(panel, channelRing, -1, label, c);
    zv::ui::InsertListItem(panel, refRing, -1, label, c);
  }
  // Selection is by value, so the 0-based reference channel picks its own item.
  zv::ui::SetCtrlVal(panel, refRing, hw.refChannel);
  zv::ui::SetCtrlVal(panel, channelRing, SecondChannel(hw));
}

// Window A of the measurement page and of the waveform panel shows channel 1 for a type of one
// channel alone.
void FirstChannelForChannelOnlyType(int panel, int channelRing, int typeRing) {
  // kTimeTrace is the fallback type.
  int type = project::kTimeTrace;
  zv::ui::GetCtrlVal(panel, typeRing, type);
  if (project::IsChannelOnlyType(type)) zv::ui::SetCtrlVal(panel, channelRing, 0);
}

// Order: rings refilled, reference and second channel selected, ID label selected, then the
// settings of the trace shown.
void SaswWindowSetup(const WindowControls& window, const std::string& projID, const std::string& measIDText) {
  KeyRecords records;
  if (!FindRecords(projID, measIDText, records)) return;
  const int panel = PanelHandle(kSlotSASW);
  FillChannelRings(panel, window.channelRing, window.refRing, *records.hw);
  SelectLabel(panel, window.idRing, measIDText);
  ShowSettingsByTrace(panel, kSasw, TraceSelection(panel, kSasw));
}

void MeasWindowSetup(const WindowControls& window, bool windowA, const std::string& projID,
                     const std::string& measIDText) {
  using namespace zv::res;
  KeyRecords records;
  if (!FindRecords(projID, measIDText, records)) return;
  const HWSetup& hw = *records.hw;
  const int panel = PanelHandle(kSlotMEASPANEL);
  const int hwsetup = PanelHandle(project::kSlotHWSETUP);
  const int meassetup = PanelHandle(project::kSlotMEASSETUP);

  // The MEASSETUP channel selection is read before its ring is cleared so that it can be restored,
  // and only when the ring has items.
  int remembered = 0;
  int items = 0;
  zv::ui::GetNumListItems(meassetup, MEASSETUP_NCHANNELS3, items);
  if (items > 0) zv::ui::GetCtrlVal(meassetup, MEASSETUP_NCHANNELS3, remembered);

  zv::ui::ClearListCtrl(panel, window.channelRing);
  zv::ui::ClearListCtrl(panel, window.refRing);
  zv::ui::ClearListCtrl(hwsetup, HWSETUP_NCHANNELS1);
  // Channel counts up to the device's, or the measurement's when it has more (an import).
  const int offeredChannels = std::max(AcqConfig ? AcqConfig->nChannels : 0, hw.nChannels);
  for (int c = 0; c < offeredChannels; ++c)
    zv::ui::InsertListItem(hwsetup, HWSETUP_NCHANNELS1, -1, Printf("%3d", c + 1), c + 1);

  for (int ring : {HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
    zv::ui::ClearListCtrl(hwsetup, ring);
  zv::ui::ClearListCtrl(meassetup, MEASSETUP_NCHANNELS3);
  // The -1 items come first; in HWSETUP_NCHANNELS4, -1 means every channel, and in
  // HWSETUP_NCHANNELS5 it means no trigger channel.
  zv::ui::InsertListItem(hwsetup, HWSETUP_NCHANNELS4, -1, "All Channels", -1);
  zv::ui::InsertListItem(hwsetup, HWSETUP_NCHANNELS5, -1, "Free Run", -1);
  for (int c = 0; c < hw.nChannels; ++c) {
    const std::string label = Printf("%3d", c + 1);
    zv::ui::InsertListItem(panel, window.channelRing, -1, label, c);
    zv::ui::InsertListItem(panel, window.refRing, -1, label, c);
    for (int ring : {HWSETUP_NCHANNELS2, HWSETUP_NCHANNELS4, HWSETUP_NCHANNELS5})
      zv::ui::InsertListItem(hwsetup, ring, -1, label, c);
    zv::ui::InsertListItem(meassetup, MEASSETUP_NCHANNELS3, -1, label, c);
  }

  const project::MeasSetup* ms = records.meas;
  // A receiver location is 0.0 when there is no measurement record or when the channel is beyond
  // recLoc.
  auto receiver = [ms](int c) {
    return ms != nullptr && c >= 0 && static_cast<std::size_t>(c) < ms->recLoc.size() ? ms->recLoc[c] : 0.0;
  };
  zv::ui::ClearListCtrl(meassetup, MEASSETUP_RECLOCLIST);
  // The source entry has value 0, and receiver c has value c+1.
  zv::ui::InsertListItem(meassetup, MEASSETUP_RECLOCLIST, -1, Printf("S : %g", ms ? ms->sourceLoc : 0.0), 0);
  for (int c = 0; c < hw.nChannels; ++c)
    zv::ui::InsertListItem(meassetup, MEASSETUP_RECLOCLIST, -1, Printf("R%d: %g", c + 1, receiver(c)), c + 1);

  // Example: a remembered channel 5 in a 4-channel measurement is out of range, so channel 0 is
  // selected and the location is left as it was.
  if (remembered >= 0 && remembered < hw.nChannels) {
    zv::ui::SetCtrlVal(meassetup, MEASSETUP_NCHANNELS3, remembered);
    zv::ui::SetCtrlVal(meassetup, MEASSETUP_CHNLLOC, receiver(remembered));
  } else {
    zv::ui::SetCtrlVal(meassetup, MEASSETUP_NCHANNELS3, 0);
  }

  // Selects the count item whose value equals nChannels.
  zv::ui::SetCtrlVal(hwsetup, HWSETUP_NCHANNELS1, hw.nChannels);
  zv::ui::SetCtrlVal(hwsetup, HWSETUP_NCHANNELS2, hw.refChannel);
  zv::ui::SetCtrlVal(panel, window.refRing, hw.refChannel);
  zv::ui::SetCtrlVal(panel, window.channelRing, SecondChannel(hw));
  // Only window A falls back to channel 1 for a single-channel type.
  if (windowA) FirstChannelForChannelOnlyType(panel, window.channelRing, window.typeRing);
  SelectLabel(panel, window.idRing, measIDText);

  ShowTriggerChannel(hw.trigChannel);
  // Without a measurement record, the length unit and source location keep their shown values.
  if (ms != nullptr) {
    zv::project::ShowStoredSetting(meassetup, MEASSETUP_LENGTHUNIT, ms->unitFactor);
    zv::ui::SetCtrlVal(meassetup, MEASSETUP_SRCLOC, ms->sourceLoc);
  }
  ShowSettingsByTrace(panel, kMeasPanel, TraceSelection(panel, kMeasPanel));
}

}  // namespace

// Public entry points pass fixed windows to the shared setup.
void UpdateSASWwinASetup(std::string projID, std::string measIDText) {
  SaswWindowSetup(kSasw.a, projID, measIDText);
}

void UpdateSASWwinBSetup(std::string projID, std::string measIDText) {
  SaswWindowSetup(kSasw.b, projID, measIDText);
}

void UpdateMEASwinASetup(std::string projID, std::string measIDText) {
  MeasWindowSetup(kMeasPanel.a, true, projID, measIDText);
}

void UpdateMEASwinBSetup(std::string projID, std::string measIDText) {
  MeasWindowSetup(kMeasPanel.b, false, projID, measIDText);
}

// Both waveform windows get the same channel rings; the ID ring and the settings are left
// untouched.
void UpdatePULSEwinSetup(std::string projID, std::string measIDText) {
  KeyRecords records;
  if (!FindRecords(projID, measIDText, records)) return;
  const int panel = PanelHandle(project::kSlotPULSE);
  const PageCtrls& page = PageControlsOf(project::kWaveformPage);
  for (const WindowCtrls* window : {&page.a, &page.b})
    FillChannelRings(panel, window->channelRing, window->refRing, *records.hw);
  FirstChannelForChannelOnlyType(panel, page.a.channelRing, page.a.typeRing);
}

// Empty by design; see the header.
void InitMeasDispInfo() {}

void SetupMeasArrays() {}

// A panel that is neither page is ignored; the Active flags change only for A or B alone, and A&B
// leaves both flags as they were.
void TraceIDSetup(int panel) {
  const PageControls* page = ControlsOf(panel);
  if (page == nullptr) return;
  const int trace = TraceSelection(panel, *page);
  if (trace == kTraceA || trace == kTraceB) {
    if (MeasDispInfoA) MeasDispInfoA->Active = trace == kTraceA ? 1 : 0;
    if (MeasDispInfoB) MeasDispInfoB->Active = trace == kTraceB ? 1 : 0;
  }
  ShowSettingsByTrace(panel, *page, trace);
}

}  // namespace zv::app
