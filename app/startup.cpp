/*
 * Brings the program up and takes it down again. StartUp registers the callbacks and resource,
 * fills a fresh PanelHandles table through LoadAllPanels, connects the shell and modeling hooks,
 * lists the acquisition devices and then runs InitVariables, which reads panel handles and the
 * chosen device and so must come last. ClearAllMemories undoes this: it stops a run, frees the
 * arrays and modeling records, discards the panels, drops the table and disconnects the hooks.
 * ProgramStarted tests the table, so it turns false at that point. The two hook functions share
 * g_hooksConnected and g_previousSink, which lets them be called in any number and order.
 */
#include "app/startup.h"

#include "app/display_windows.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "project/records/disp_curves.h"
#include "project/records/display_settings.h"
#include "project/records/masking_info.h"
#include "analysis/rep/curve_view.h"
#include "app/batch.h"
#include "platform/files/commit_journal.h"
#include "app/data_model.h"
#include "project/database.h"
#include "app/device.h"
#include "app/display_setup.h"
#include "app/hw_setup_panel.h"
#include "app/main_window.h"
#include "app/meas_setup_panel.h"
#include "app/measurement_run.h"
#include "project/measurement_setup.h"
#include "app/callbacks.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "fileio/unsaved_changes.h"
#include "fileio/project_commands.h"
#include "app/meas_id_list.h"
#include "app/measurement_defaults.h"
#include "app/callbacks.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/panels/engine_pages.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/pulse_panel.h"
#include "modeling/records/exdthd_scale.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/records/inv_record.h"
#include "numerics/run_error.h"
#include "platform/daq/daqmx.h"
#include "project/shell_hooks.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::AcqConfig;
using zv::project::InstallShellHooks;
using zv::project::kSlotABOUTPNL;
using zv::project::kSlotANALRESULT;
using zv::project::kSlotASAVEDLG;
using zv::project::kSlotCDISPPNL;
using zv::project::kSlotDEVPANEL;
using zv::project::kSlotDSP_MSCALE;
using zv::project::kSlotEXD_SCALE;
using zv::project::kSlotFMODELING;
using zv::project::kSlotGABORPNL;
using zv::project::kSlotHMSETUP;
using zv::project::kSlotINVERSION;
using zv::project::kSlotIRFSETPNL;
using zv::project::kSlotLOADTXDATA;
using zv::project::kSlotMEASPANEL;
using zv::project::kSlotMEASSETUP;
using zv::project::kSlotMSCALEPNL;
using zv::project::kSlotPANEL;
using zv::project::kSlotPULSE;
using zv::project::kSlotSASW;
using zv::project::kSlotTMGRAFPNL;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::PanelHandles;
using zv::project::ProgramTitle;
using zv::project::ProjID;
using zv::project::SetMeasDispInfoDefaults;

namespace zv::app {

// Holds 0.0 until InitVariables sets it, so code that reads it before start-up gets 0.
double PI = 0.0;

namespace {

// The panels loaded at start-up, by slot, in loading order.
struct LoadedPanel {
  // Index into PanelHandles that receives the loaded handle.
  int slot;
  // Resource identifier passed to LoadPanel from the program's resource file.
  int resourceId;
};
// LoadAllPanels loads these after PANEL and HMSETUP and their tab pages. Every entry is tried even
// when an earlier one fails.
constexpr LoadedPanel kLoadedPanels[] = {
    {kSlotABOUTPNL, zv::res::ABOUTPNL},   {kSlotMSCALEPNL, zv::res::MSCALEPNL},
    {kSlotIRFSETPNL, zv::res::IRFSETPNL}, {kSlotDSP_MSCALE, zv::res::DSP_MSCALE},
    {kSlotEXD_SCALE, zv::res::EXD_SCALE}, {kSlotLOADTXDATA, zv::res::LOADTXDATA},
    {kSlotCDISPPNL, zv::res::CDISPPNL},   {kSlotGABORPNL, zv::res::GABORPNL},
    {kSlotTMGRAFPNL, zv::res::TMGRAFPNL}, {kSlotFMODELING, zv::res::FMODELING},
    {kSlotINVERSION, zv::res::INVERSION}, {kSlotANALRESULT, zv::res::ANALRESULT},
    {kSlotPULSE, zv::res::PULSE},         {kSlotASAVEDLG, zv::res::ASAVEDLG},
    {kSlotDEVPANEL, zv::res::DEVPANEL},
};

// The slots DiscardAllPanels discards, in order (tab pages go with their parents).
constexpr int kDiscardedSlots[] = {
    kSlotPANEL,     kSlotHMSETUP,    kSlotABOUTPNL, kSlotMSCALEPNL, kSlotIRFSETPNL, kSlotDSP_MSCALE,
    kSlotEXD_SCALE, kSlotLOADTXDATA, kSlotCDISPPNL, kSlotGABORPNL,  kSlotTMGRAFPNL, kSlotFMODELING,
    kSlotINVERSION, kSlotANALRESULT, kSlotPULSE,    kSlotASAVEDLG,  kSlotDEVPANEL};

// The grid of a white plot area: light enough to stay behind the traces.
constexpr int kLightGridColor = 0xD0D0D0;

// The sink that was in place before ConnectModelingHooks; DisconnectModelingHooks puts it back.
zv::numerics::NumericalMessageSink g_previousSink;
// Makes the hook functions repeatable. Without it, a second connect would save the program's own
// popup sink as the "previous" one and lose the original.
bool g_hooksConnected = false;

// Returns a writable reference into the table, so callers can store handles through it.
// PanelHandles must exist and slot must lie inside the table; no check is done here.
int& Slot(int slot) {
  return (*PanelHandles)[static_cast<std::size_t>(slot)];
}

// The runtime's result is stored even when it fails, so a failed slot holds the negative status,
// not 0. Only a positive handle counts as success; otherwise the resource id and error text go to
// stderr.
int LoadInto(int slot, int resourceId) {
  Slot(slot) = zv::ui::LoadPanel(0, zv::res::kResourceFile, resourceId);
  if (Slot(slot) > 0) return 0;
  std::cerr << "zelvora4p1: cannot load panel " << resourceId << ": " << zv::ui::ErrorText(Slot(slot))
            << "\n";
  return -1;
}

// The parent slot must already hold a loaded panel. The runtime writes the page handle straight
// into Slot(slot), and the result is 0 only when it reports kOk.
int PageInto(int slot, int parentSlot, int tabControl, int page) {
  return zv::ui::GetPanelHandleFromTabPage(Slot(parentSlot), tabControl, page, Slot(slot)) == zv::ui::kOk
             ? 0
             : -1;
}

// The shell's work that the layers below start (redraws, set-up pages, faces, saving).
zv::project::ShellHooks ShellFunctions() {
  // Each lambda forwards to the app or fileio function of the same purpose, so the lower layers
  // never include the shell.
  project::ShellHooks hooks;
  hooks.redrawPage = [](int page) { DoPlotting(page); };
  hooks.showMeasSetup = [](const std::string& projID, const std::string& id) {
    // A set-up change from below always refreshes both display windows.
    UpdateMeasSetup(projID, id, kBothWindows);
  };
  hooks.showHWSetup = [](const std::string& projID, const std::string& id) { UpdateHWSetup(projID, id); };
  hooks.showAnalysisWindowA = [](const std::string& projID, const std::string& id) {
    UpdateSASWwinASetup(projID, id);
  };
  hooks.showWaveformWindows = [](const std::string& projID, const std::string& id) {
    UpdatePULSEwinSetup(projID, id);
  };
  hooks.fillMeasIDList = [](int panel, const std::string& projID) { FillMeasIDListBox(panel, projID); };
  hooks.readSiteCategory = [] { SetupSiteCategory(); };
  hooks.showModelingPage = [] { ShowModelingPage(); };
  hooks.showWindowFace = [](int face) { UpdateWindowFace(face); };
  hooks.showMainPage = [](int slot) { ShowMainPage(slot); };
  hooks.setModelingFace = [](int face) { SetModelingFace(face); };
  hooks.showProjectState = [](int views) { zv::fileio::ShowProjectState(views); };
  hooks.saveProject = [] { return zv::fileio::SaveRawData(); };
  // Hands the caller's hold pointer through unchanged and returns ProjectSaveFault's result.
  hooks.saveProjectFault = [](std::shared_ptr<void>* hold) { return zv::fileio::ProjectSaveFault(hold); };
  return hooks;
}

// The shell's hooks; the modeling pages report the engine's progress; numerical run-time
// messages of the engine go to a popup titled with the program title, and a new forward-model
// record empties the model-source lists.
void ConnectModelingHooks() {
  // A second call returns here, leaving the saved sink and the installed hooks as they are.
  if (g_hooksConnected) return;
  g_hooksConnected = true;
  InstallShellHooks(ShellFunctions());
  // Every command of the window is undone when it runs short of memory.
  zv::ui::SetCommandRunner(RunWindowCommand);
  // The repairs of interrupted saves are said on stderr and, with a window, there too.
  zv::files::SetRepairNotice(GatherRepairNotice);
  zv::model::InstallEnginePages();
  // SetNumericalMessageSink returns the sink it replaces; keeping it lets DisconnectModelingHooks
  // restore it.
  g_previousSink = zv::numerics::SetNumericalMessageSink(
      [](const std::string& text) { zv::ui::MessagePopup(ProgramTitle, text); });
  // A new forward-model record clears iteration list box 0.
  zv::model::SetModelSourceListsReset([] { zv::model::ClearIterBox(0); });
}

// Removes what ConnectModelingHooks installed, in roughly the same order. It does nothing when the
// hooks were never connected, as after a failed LoadAllPanels.
void DisconnectModelingHooks() {
  if (!g_hooksConnected) return;
  g_hooksConnected = false;
  // An empty ShellHooks leaves the lower layers with no shell functions to call.
  InstallShellHooks({});
  zv::ui::SetCommandRunner(nullptr);
  zv::files::SetRepairNotice(nullptr);
  zv::model::SetEngineProgress(nullptr);
  // Moves the saved sink back; the next line then leaves g_previousSink empty for a later connect.
  zv::numerics::SetNumericalMessageSink(std::move(g_previousSink));
  g_previousSink = nullptr;
  zv::model::SetModelSourceListsReset(nullptr);
}

// The display windows, whose traces are drawn in blue, dark green, dark red and black, show them
// on a white plot area with a light grid, where those colours read (the modeling page's graphs
// get theirs from StyleModelingGraphs).
void UseLightPlotAreas() {
  using namespace zv::res;
  // Pairs each display graph with the slot of the page that holds it.
  const struct {
    int slot;
    int graph;
  } graphs[] = {{kSlotMEASPANEL, MEASPANEL_DISPLAY_A}, {kSlotMEASPANEL, MEASPANEL_DISPLAY_B},
                {kSlotSASW, SASW_DISPLAY_A},           {kSlotSASW, SASW_DISPLAY_B},
                {kSlotPULSE, PULSE_DISPLAY_A},         {kSlotPULSE, PULSE_DISPLAY_B}};
  for (const auto& g : graphs) {
    // Reads the table filled by LoadAllPanels; StartUp calls this only after that succeeded.
    const int panel = PanelHandle(g.slot);
    zv::ui::SetCtrlAttribute(panel, g.graph, zv::ui::Attr::PlotBgColor, zv::ui::kColorWhite);
    zv::ui::SetCtrlAttribute(panel, g.graph, zv::ui::Attr::GridColor, kLightGridColor);
  }
}

}  // namespace

// The resource is registered only after callback registration succeeded; the first negative status
// ends start-up.
int StartRunTime() {
  if (int status = zv::app::RegisterProgramCallbacks(); status < 0) {
    std::cerr << "zelvora4p1: callback registration failed: " << zv::ui::ErrorText(status) << "\n";
    return -1;
  }
  if (int status = zv::res::RegisterResource(); status < 0) {
    std::cerr << "zelvora4p1: the user-interface resource is inconsistent: " << zv::ui::ErrorText(status)
              << "\n";
    return -1;
  }
  return 0;
}

// Status is combined with |= from values of 0 or -1, so any failure leaves it nonzero, and the
// return turns that into -1. PANEL's four tab pages are taken only if PANEL loaded. An HMSETUP
// failure forces -1 directly.
int LoadAllPanels() {
  using namespace zv::res;
  // Replaces any earlier table; the zero fill marks every slot empty, which DiscardAllPanels tests
  // with > 0.
  PanelHandles = std::make_unique<project::PanelHandleTable>();
  PanelHandles->fill(0);
  int status = LoadInto(kSlotPANEL, PANEL);
  if (status == 0) {
    status |= PageInto(kSlotMEASPANEL, kSlotPANEL, PANEL_KiroqPANEL, 0);
    status |= PageInto(kSlotSASW, kSlotPANEL, PANEL_KiroqPANEL, 1);
    status |= PageInto(project::kSlotDISPCURV, kSlotPANEL, PANEL_KiroqPANEL, 2);
    status |= PageInto(project::kSlotEXDTHD, kSlotPANEL, PANEL_KiroqPANEL, 3);
  }
  if (LoadInto(kSlotHMSETUP, HMSETUP) == 0) {
    status |= PageInto(project::kSlotHWSETUP, kSlotHMSETUP, HMSETUP_TAB, 0);
    status |= PageInto(kSlotMEASSETUP, kSlotHMSETUP, HMSETUP_TAB, 1);
  } else {
    status = -1;
  }
  for (const LoadedPanel& panel : kLoadedPanels) status |= LoadInto(panel.slot, panel.resourceId);
  return status == 0 ? 0 : -1;
}

void InitVariables() {
  using namespace zv::res;
  PI = 4.0 * std::atan2(1.0, 1.0);
  project::CurrentProjectPath.clear();
  // Until a project has a path, file dialogs start in, and automatic saves go to, the folder the
  // program was started in.
  std::error_code error;
  // With an error_code, current_path returns an empty path on failure instead of throwing, so
  // StartDir may be empty.
  project::StartDir = std::filesystem::current_path(error).string();
  project::GetProjectDir();
  ReadDeviceCapabilities();

  AcqConfig = std::make_unique<project::AcqConfigRecord>();
  // DeviceChannelCount comes from ReadDeviceCapabilities just above.
  AcqConfig->nChannels = DeviceChannelCount;
  AcqConfig->shortFlag = 1;
  AcqConfig->preview = 0;
  project::DefaultFreqLines = 512;
  project::WorkArrayLength = 1024;
  project::NumChannels = DeviceChannelCount;
  project::SampsPerChan = 1024;
  // Allocates channels x 1024 samples to match SampsPerChan. The max() turns a negative channel
  // count into an empty buffer instead of a huge size.
  project::AcqBuffer.assign(static_cast<std::size_t>(std::max(AcqConfig->nChannels, 0)) * 1024, 0.0);
  SetupGlobalArrays();
  ResetSavedSelections();

  ProjID = "ProjID";
  measID = "measID";
  // Main window title reads "<ProgramTitle> - ProjID:measID".
  zv::ui::SetPanelAttribute(
      PanelHandle(kSlotPANEL), zv::ui::Attr::Title,
      project::Printf("%s - %s:%s", ProgramTitle.c_str(), ProjID.c_str(), measID.c_str()));
  // The returned key ties the new ID entry to the measurement records created for it.
  const int key = project::InsertNewIDInfo(ProjID, measID, 0);
  CreateMeasurementRecords(key, AcqConfig->nChannels);
  project::LengthUnitFactor = 1.0;
  SetMeasDispInfoDefaults(*project::MeasDispInfoA);
  SetMeasDispInfoDefaults(*project::MeasDispInfoB);
  // The set-up panels are filled only after the records exist and the display defaults are set.
  UpdateHWSetup(ProjID, measID);
  UpdateMeasSetup(ProjID, measID, kBothWindows);

  zv::project::PickedMask = std::make_unique<zv::project::MaskingInfo>();
  zv::project::DispCurvDisplay = std::make_unique<zv::project::DispAxisSettings>();
  zv::project::SetDispAxisDefaults(*zv::project::DispCurvDisplay);
  zv::project::SetupCDispParameter();
  zv::project::CurveColorCounter = -1;
  zv::model::SetupEXDTHDScale();
  zv::model::StyleModelingGraphs();
  zv::project::GaborColorScale = zv::project::GaborColorScaleSet{};
  zv::project::SetGaborColorDefaults(zv::project::GaborColorScale);
  zv::project::TMGConfig = zv::project::TMGConfigSet{};
  zv::project::SetTMGDefaultColors(zv::project::TMGConfig);
  project::WavelengthFilter = 0.0;
  SetupSiteCategory();

  const int meassetup = PanelHandle(kSlotMEASSETUP);
  // The spacing control and the shown spacing mode are both set to 1, so they agree.
  zv::ui::SetCtrlVal(meassetup, MEASSETUP_RSPACING, 1);
  ShowSpacingMode(meassetup, 1);

  zv::model::InitializeFModel();
  zv::model::InitializeTheoDispInfo();
  zv::model::InitializeInvAnal();
  // The forward-modeling panel shows the fresh record, its dispersion section on its face.
  zv::model::SetFModelParam();
  zv::model::SetDispCurveType();
  zv::model::InitializePulseParm();
  zv::model::FreeMemoryBlocks();
}

// The runtime comes first, ProgramTitle before any panel use, and InitVariables after the device
// choice. If panels fail, ClearAllMemories releases the partial table; the hooks are not connected
// yet, so disconnecting does nothing.
int StartUp() {
  if (StartRunTime() < 0) return -1;
  ProgramTitle = project::kProgramTitleText;
  if (LoadAllPanels() < 0) {
    ClearAllMemories();
    return -1;
  }
  ConnectModelingHooks();
  UseLightPlotAreas();
  project::LoadKeyList = zv::lists::ListCreate<zv::lists::IntList>();

  // The runtime writes the device names into a 4096-character buffer. On error the list becomes
  // empty, and the last character is forced to 0 so the string ends even when it is truncated.
  std::vector<char> names(4096, '\0');
  if (zv::daq::DAQmxGetSysDevNames(names.data(), static_cast<std::uint32_t>(names.size())) < 0)
    names[0] = '\0';
  names.back() = '\0';
  DeviceName = names.data();
  DeviceCount = CountListedNames(DeviceName);

  zv::ui::DisplayPanel(PanelHandle(kSlotPANEL));
  SetupDevPanel();
  // The device panel appears only when more than one device is listed.
  if (DeviceCount > 1) zv::ui::DisplayPanel(PanelHandle(kSlotDEVPANEL));
  // The user's selection replaces the full list. The product type is read only for a non-empty
  // name.
  DeviceName = SelectedDeviceName();
  if (!DeviceName.empty()) DeviceProductType = ReadProductType(DeviceName);
  InitVariables();
  // Without a device the start page is tab 1, the SASW analysis page; with one it is tab 0, the
  // measurement page.
  zv::ui::SetActiveTabPage(PanelHandle(kSlotPANEL), zv::res::PANEL_KiroqPANEL, DeviceName.empty() ? 1 : 0);
  // The start-up project has nothing to lose until it changes.
  zv::fileio::MarkProjectSaved();
  return 0;
}

// Returns at once without a table. Slots holding 0 or a failed negative status are not passed to
// DiscardPanel. The final fill also zeroes the tab-page slots, which are not in the list.
void DiscardAllPanels() {
  if (!PanelHandles) return;
  for (int slot : kDiscardedSlots) {
    if (PanelHandle(slot) > 0) zv::ui::DiscardPanel(PanelHandle(slot));
    Slot(slot) = 0;
  }
  PanelHandles->fill(0);
}

// The run is stopped first so its loop no longer uses the arrays being freed. A second call finds
// the table gone and the hooks disconnected, so it only repeats the frees and resets.
int ClearAllMemories() {
  StopProcedure(0);  // a run still in its loop clears its task and ends at its next event check
  FreeGlobalArrays();
  zv::model::FinalizeFModel();
  zv::model::FinalizeTheoDispInfo();
  zv::model::FinalizeInvAnal();
  zv::model::FreeMemoryBlocks();
  DiscardAllPanels();
  // Dropping the table makes ProgramStarted false.
  PanelHandles.reset();
  zv::project::TMGConfig = zv::project::TMGConfigSet{};
  DisconnectModelingHooks();
  return 0;
}

void QuitApp() {
  ClearAllMemories();
  zv::ui::QuitUserInterface(0);
}

bool ProgramStarted() {
  return PanelHandles != nullptr;
}

// Every callback is registered even after a failure; keep records only the first negative status.
int RegisterShellCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("QuitCallback", &QuitCallback));
  keep(zv::ui::RegisterMenuCallback("AboutBoxCallback", &AboutBoxCallback));
  keep(zv::ui::RegisterMenuCallback("HelpCallback", &HelpCallback));
  keep(zv::ui::RegisterMenuCallback("MeasModeCallback", &MeasModeCallback));
  keep(zv::ui::RegisterMenuCallback("SetupModeCallback", &SetupModeCallback));
  keep(zv::ui::RegisterCtrlCallback("QuitProgCallback", &QuitProgCallback));
  keep(zv::ui::RegisterCtrlCallback("AboutOKCallback", &AboutOKCallback));
  keep(zv::ui::RegisterCtrlCallback("ChooseAnalysisCallback", &ChooseAnalysisCallback));
  keep(zv::ui::RegisterCtrlCallback("DeviceSetupOKCallback", &DeviceSetupOKCallback));
  keep(zv::ui::RegisterPanelCallback("AdjustMainWindowCallback", &AdjustMainWindowCallback));
  keep(zv::ui::RegisterPanelCallback("MainPanelCallback", &MainPanelCallback));
  return status;
}

}  // namespace zv::app
