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
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"

#include <cmath>
#include <vector>

namespace zv::app {

void FillLengthUnitRing() {
  const int panel = PanelHandle(kSlotMEASSETUP);
  zv::ui::ClearListCtrl(panel, zv::res::MEASSETUP_LENGTHUNIT);
  for (const LengthUnitEntry& unit : LengthUnit)
    zv::ui::InsertListItem(panel, zv::res::MEASSETUP_LENGTHUNIT, -1, unit.label, unit.factor);
}

namespace {

// What a display window of the measurement or analysis page names: its measurement, reference
// channel and channel.
struct WindowSelection {
  int panel;
  const WindowCtrls* window;
  std::string measurement;
  int ref = -1;
  int channel = -1;
};

std::vector<WindowSelection> DisplayWindows() {
  std::vector<WindowSelection> windows;
  for (int page : {kMeasurementPage, kAnalysisPage}) {
    const PageCtrls& controls = PageControlsOf(page);
    for (const WindowCtrls* window : {&controls.a, &controls.b})
      windows.push_back({PanelOfPage(page), window, {}, -1, -1});
  }
  return windows;
}

void ReadSelection(WindowSelection& w) {
  int index = -1;
  w.measurement.clear();
  if (zv::ui::GetCtrlIndex(w.panel, w.window->idRing, index) == zv::ui::kOk && index >= 0)
    zv::ui::GetLabelFromIndex(w.panel, w.window->idRing, index, w.measurement);
  zv::ui::GetCtrlVal(w.panel, w.window->refRing, w.ref);
  zv::ui::GetCtrlVal(w.panel, w.window->channelRing, w.channel);
}

// The IDs in HMSETUP, the refilled ID lists and the selection controls of the chosen windows.
void SetUpMeasurementWindows(const std::string& projID, const std::string& measIDText, int which) {
  const int hmsetup = PanelHandle(kSlotHMSETUP);
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, projID);
  PrevProjID = projID;
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measIDText);
  FillMeasIDListBox(PanelHandle(kSlotSASW), projID);
  FillMeasIDListBox(PanelHandle(kSlotMEASPANEL), projID);
  if (which != kWindowB) {
    UpdateSASWwinASetup(projID, measIDText);
    UpdateMEASwinASetup(projID, measIDText);
  }
  if (which != kWindowA) {
    UpdateSASWwinBSetup(projID, measIDText);
    UpdateMEASwinBSetup(projID, measIDText);
  }
}

}  // namespace

void UpdateMeasSetup(std::string projID, std::string measIDText, int which) {
  // A window whose selection the set-up changes no longer shows what it names: its graph is
  // emptied (the callers that show the measurement redraw it).
  std::vector<WindowSelection> windows = DisplayWindows();
  for (WindowSelection& w : windows) ReadSelection(w);
  SetUpMeasurementWindows(projID, measIDText, which);
  for (WindowSelection& w : windows) {
    const WindowSelection before = w;
    ReadSelection(w);
    if (w.measurement != before.measurement || w.ref != before.ref || w.channel != before.channel)
      zv::ui::DeleteGraphPlot(w.panel, w.window->graph, -1);
  }
}

void SetupSiteCategory() {
  zv::ui::GetCtrlVal(PanelHandle(kSlotIRFSETPNL), zv::res::IRFSETPNL_SITECAT, SiteCategory);
  zv::analysis::SiteCategoryPreset(SiteCategory, zv::analysis::IRFVelocities);
}

void ApplyEvenSpacing(std::vector<double>& recLoc, double sourceLoc, double spacing, int channels) {
  for (int i = 0; i < channels && static_cast<std::size_t>(i) < recLoc.size(); ++i)
    recLoc[static_cast<std::size_t>(i)] = sourceLoc + (i + 1) * spacing;
}

namespace {

using zv::ui::kEventCommit;

// The current measurement's records when it has a MeasSetup; null otherwise.
KeyRecords* CurrentGeometry(KeyRecords& records) {
  if (ReadCurrentMeasurement(records) < 0 || records.meas == nullptr) return nullptr;
  return &records;
}

double* ReceiverAt(MeasSetup& ms, int channel) {
  return channel >= 0 && static_cast<std::size_t>(channel) < ms.recLoc.size()
             ? &ms.recLoc[static_cast<std::size_t>(channel)]
             : nullptr;
}

void Refresh() {
  UpdateMeasSetup(ProjID, measID, kBothWindows);
}

// Runs edit on the current MeasSetup and refreshes the page; commit events only.
template <class Edit>
int EditGeometry(int event, Edit edit) {
  if (event != kEventCommit) return 0;
  KeyRecords records;
  if (CurrentGeometry(records) == nullptr) return 0;
  edit(records);
  Refresh();
  return 0;
}

int SelectedChannel(int panel) {
  int channel = -1;
  zv::ui::GetCtrlVal(panel, zv::res::MEASSETUP_NCHANNELS3, channel);
  return channel;
}

}  // namespace

int UpdateLengthUnitCallback(int panel, int control, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) { zv::ui::GetCtrlVal(panel, control, r.meas->unitFactor); });
}

int UpdateSrcLocCallback(int panel, int control, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) { zv::ui::GetCtrlVal(panel, control, r.meas->sourceLoc); });
}

int UpdateChnlLocCallback(int panel, int control, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
    if (double* location = ReceiverAt(*r.meas, SelectedChannel(panel)))
      zv::ui::GetCtrlVal(panel, control, *location);
  });
}

int UpdateChnlLocInfoCallback(int panel, int, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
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
  if (mode == 1)
    return UpdateEvenSpacingCallback(panel, control, event, callbackData, eventData1, eventData2);
  return EditGeometry(event, [&](KeyRecords& r) {
    zv::ui::GetCtrlVal(panel, MEASSETUP_SRCLOC, r.meas->sourceLoc);
    if (double* location = ReceiverAt(*r.meas, SelectedChannel(panel)))
      zv::ui::GetCtrlVal(panel, MEASSETUP_CHNLLOC, *location);
  });
}

int UpdateEvenSpacingCallback(int panel, int, int event, void*, int, int) {
  return EditGeometry(event, [&](KeyRecords& r) {
    double spacing = 0.0;
    zv::ui::GetCtrlVal(panel, zv::res::MEASSETUP_EVENSPACING, spacing);
    ApplyEvenSpacing(r.meas->recLoc, r.meas->sourceLoc, spacing, r.hw != nullptr ? r.hw->nChannels : 0);
  });
}

int SetupDeltaXCallback(int, int, int, void*, int, int) {
  return 0;
}

int UpdateRecLocListCallback(int panel, int control, int event, void*, int, int) {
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
  using namespace zv::res;
  if (event != kEventCommit) return 0;
  int mode = 0;
  zv::ui::GetCtrlVal(panel, control, mode);
  const int even = mode == 1 ? 1 : 0;
  zv::ui::SetCtrlAttribute(panel, MEASSETUP_EVENSPACING, zv::ui::Attr::Visible, even);
  for (int c : {MEASSETUP_CHNLLOC, MEASSETUP_NCHANNELS3, MEASSETUP_TEXTMSG_53})
    zv::ui::SetCtrlAttribute(panel, c, zv::ui::Attr::Visible, 1 - even);
  return 0;
}

int UpdateWLenFilterCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  zv::ui::GetCtrlVal(panel, control, WavelengthFilter);
  zv::ui::SetCtrlVal(PanelHandle(kSlotLOADTXDATA), zv::res::LOADTXDATA_WLENGTHFILTER, WavelengthFilter);
  return 0;
}

void SetupMeasSetupCallback(int, int, void*, int) {
  ShowSetupPage(kSlotMEASSETUP);
}

}  // namespace zv::app
