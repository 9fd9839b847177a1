/*
 * Holds the waveform parameters in the global PulseParm and moves them between it and the PULSE
 * panel. SetPulseParm writes the record out and derives the time step and record length.
 * GetPulseParm and the points callback read the controls back. The browse dialog stores its path
 * only in PulseSourcePath, apart from the record. The waveform menu command fills the panel before
 * showing it, and the other commands return without acting.
 */
#include "modeling/panels/pulse_panel.h"

#include <algorithm>

#include "project/resource/pulse.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/panels/fmodel_panel.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/display_state.h"
#include "project/shell_hooks.h"

namespace zv::model {

PulseParmRecord PulseParm;
std::string PulseSourcePath;

namespace {

// Title of the popups of the source-function dialog.
constexpr char kPulsePopupTitle[] = "Zuzurur 2.0";
// Longest path the record keeps (its field holds 260 characters with the terminator).
constexpr std::size_t kMaxPathLength = 259;

int Pulse() {
  return zv::project::PanelHandle(zv::project::kSlotPULSE);
}

// NPOINTS, CFREQ and FREQSPAN of the panel into the record.
void ReadPointsAndFrequencies(int panel) {
  using namespace zv::res;
  // Reads only the three numeric fields; deltaT and totalT keep their old values until
  // SetPulseParm recomputes them.
  zv::ui::GetCtrlVal(panel, PULSE_NPOINTS, PulseParm.nPoints);
  zv::ui::GetCtrlVal(panel, PULSE_CFREQ, PulseParm.cFreq);
  zv::ui::GetCtrlVal(panel, PULSE_FREQSPAN, PulseParm.freqSpan);
}

}  // namespace

void InitializePulseParm() {
  // Value-initializing restores the member defaults: shape 1, 100 Hz, a span of 1,000 Hz, 1,024
  // points, and both derived times 0.
  PulseParm = PulseParmRecord{};
  PulseSourcePath.clear();
}

std::string GetNiceTimeStr(double seconds) {
  if (seconds >= 1.0) return zv::project::Printf("%.2lf sec", seconds);
  if (seconds >= 0.001) return zv::project::Printf("%.2lf msec", seconds * 1000.0);
  return zv::project::Printf("%.2lf usec", seconds * 1000000.0);
}

void SetPulseParm() {
  using namespace zv::res;
  const int panel = Pulse();
  zv::ui::SetCtrlVal(panel, PULSE_SHAPE, PulseParm.shape);
  // The file control is written only for shape 0, so under another shape it keeps whatever it
  // showed before.
  if (PulseParm.shape == 0) zv::ui::SetCtrlVal(panel, PULSE_FILE, PulseParm.sourceFile);
  zv::ui::SetCtrlVal(panel, PULSE_CFREQ, PulseParm.cFreq);
  zv::ui::SetCtrlVal(panel, PULSE_FREQSPAN, PulseParm.freqSpan);
  zv::ui::SetCtrlVal(panel, PULSE_NPOINTS, PulseParm.nPoints);
  // Derived from the span just before display: a span of 1,000 Hz gives 0.0005 s ("0.50 msec"),
  // and with 1,024 points totalT is 0.512 s ("512.00 msec").
  PulseParm.deltaT = 0.5 / PulseParm.freqSpan;
  PulseParm.totalT = PulseParm.deltaT * PulseParm.nPoints;
  zv::ui::SetCtrlVal(panel, PULSE_DELTAT, GetNiceTimeStr(PulseParm.deltaT));
  zv::ui::SetCtrlVal(panel, PULSE_TOTALT, GetNiceTimeStr(PulseParm.totalT));
}

void GetPulseParm() {
  using namespace zv::res;
  const int panel = Pulse();
  zv::ui::GetCtrlVal(panel, PULSE_SHAPE, PulseParm.shape);
  if (PulseParm.shape == 0) {
    zv::ui::GetCtrlVal(panel, PULSE_FILE, PulseParm.sourceFile);
    // Cut to the record's limit of 259 characters; shorter paths are kept as read.
    PulseParm.sourceFile.resize(std::min(PulseParm.sourceFile.size(), kMaxPathLength));
  }
  ReadPointsAndFrequencies(panel);
}

void LoadSrcFunction(const std::string& path) {
  // Only the first 259 characters are kept, and PulseParm.sourceFile is left unchanged.
  PulseSourcePath = path.substr(0, kMaxPathLength);
}

int Pulse_SrcShapeCallback(int panel, int control, int event, void*, int, int) {
  // Updates only the shape in the record; the panel is not refreshed.
  if (event == zv::ui::kEventCommit) zv::ui::GetCtrlVal(panel, control, PulseParm.shape);
  return 0;
}

int Pulse_NPointsCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  // Reads the panel that raised the event. SetPulseParm then writes the whole record back to
  // PULSE, so the shape and file controls show the record's values and both times are recomputed.
  ReadPointsAndFrequencies(panel);
  SetPulseParm();
  return 0;
}

int Pulse_SrcFileBrowseCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  std::string path;
  // Load dialog over every file; a chosen path reaches only PulseSourcePath, through
  // LoadSrcFunction.
  const int result = zv::ui::FileSelectPopup("", "*.*", "*.*", "Load a Source Function.",
                                             zv::ui::FileButton::Load, false, false, true, false, path);
  // A cancelled dialog changes nothing and says nothing.
  if (result == zv::ui::kExistingFileSelected)
    LoadSrcFunction(path);
  else if (result == zv::ui::kNewFileSelected)
    zv::ui::MessagePopup(kPulsePopupTitle, "File does not exist.");
  return 0;
}

int Pulse_OpenProfileRecCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  // SetFModelParam fills the forward-modeling panel from FModelParam first, so the panel appears
  // with the record's current values.
  SetFModelParam();
  const int fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  zv::ui::DisplayPanel(fmodeling);
  zv::ui::SetActivePanel(fmodeling);
  return 0;
}

// Returns 0 for every event without acting, as Pulse_SaveResultsCallback does.
int Pulse_RunWaveFormGenCallback(int, int, int, void*, int, int) {
  return 0;
}

int Pulse_SaveResultsCallback(int, int, int, void*, int, int) {
  return 0;
}

int Pulse_CloseCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(Pulse());
  return 0;
}

void Pulse_WaveformMenuCallback(int, int, void*, int) {
  using namespace zv::project;
  // Fills PULSE from the record first, so the panel shows current values and freshly derived times
  // before it appears.
  SetPulseParm();
  // The main window keeps the page it shows; the set-up window's measurement page is hidden.
  zv::ui::SetPanelAttribute(PanelHandle(kSlotMEASSETUP), zv::ui::Attr::Visible, 0);
  // The display windows show the current measurement.
  zv::project::ShowWaveformWindows(ProjID, measID);
  zv::ui::DisplayPanel(Pulse());
  zv::ui::SetActivePanel(Pulse());
  zv::project::RedrawPage(kWaveformPage);
}

void Pulse_LayeringRecMenuCallback(int, int, void*, int) {}

void Pulse_RunFullWaveMenuCallback(int, int, void*, int) {}

void Pulse_SaveResultsMenuCallback(int, int, void*, int) {}

int RegisterPulseCallbacks() {
  int status = 0;
  // Remembers only the first negative status; every later registration still runs.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("Pulse_SrcShapeCallback", &Pulse_SrcShapeCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_NPointsCallback", &Pulse_NPointsCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_SrcFileBrowseCallback", &Pulse_SrcFileBrowseCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_OpenProfileRecCallback", &Pulse_OpenProfileRecCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_RunWaveFormGenCallback", &Pulse_RunWaveFormGenCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_SaveResultsCallback", &Pulse_SaveResultsCallback));
  keep(zv::ui::RegisterCtrlCallback("Pulse_CloseCallback", &Pulse_CloseCallback));
  keep(zv::ui::RegisterMenuCallback("Pulse_WaveformMenuCallback", &Pulse_WaveformMenuCallback));
  keep(zv::ui::RegisterMenuCallback("Pulse_LayeringRecMenuCallback", &Pulse_LayeringRecMenuCallback));
  keep(zv::ui::RegisterMenuCallback("Pulse_RunFullWaveMenuCallback", &Pulse_RunFullWaveMenuCallback));
  keep(zv::ui::RegisterMenuCallback("Pulse_SaveResultsMenuCallback", &Pulse_SaveResultsMenuCallback));
  return status;
}

}  // namespace zv::model
