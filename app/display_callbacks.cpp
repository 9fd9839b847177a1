/*
 * Handles the display controls of the measurement page, the analysis page and the waveform panel.
 * Each ring callback saves the ring's value on a left click; on commit it redraws through
 * DoPlotting or DrawWindow, and it puts the saved value back when the redraw fails or is refused.
 * DrawWindow hands one window's pair to DoPlotting_Sub, together with that window's record
 * (MeasDispInfoA or B) and its trace arrays. The setting callbacks write the volt unit, scaling,
 * markers or auto-scale into the records TRACE_ONOFF chooses, then redraw the page. Window A's
 * rings also keep the IRF and Gabor panels on window A's pair, and RegisterDisplayCallbacks binds
 * every callback to its name.
 */
#include "analysis/gabor/gabor_maps.h"
#include "analysis/panels/gabor_panel.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_engine.h"
#include "app/display_windows.h"
#include "analysis/panels/irf_panel.h"
#include "app/hw_setup_panel.h"
#include "fileio/export_commands.h"
#include "app/meas_setup_panel.h"
#include "project/measurement_guard.h"
#include "project/resource/hmsetup.h"
#include "project/resource/mscalepnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/database.h"
#include "numerics/outside_input.h"
#include "project/work_arrays.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::kAnalysisPage;
using zv::project::kSlotHMSETUP;
using zv::project::MeasDispInfo;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProjID;
using zv::project::WorkArrays;

namespace zv::app {
namespace {

// The selections from before the user's latest change, put back when a redraw fails.
int PrevChannelA = 0;
int PrevChannelB = 0;
int PrevRefChannelA = 0;
int PrevRefChannelB = 0;
int PrevMeasIndexA = 0;
int PrevMeasIndexB = 0;
int PrevTypeA = 0;
// PrevTypeB is never saved on a click, because SavedOnClick gives null for it; only a successful
// redraw or the Gabor fallback in DoPlotting writes it.
int PrevTypeB = 0;

// Which ring of a window a SelectionCallback call serves; it decides which saved value is stored
// and put back.
enum class Selection { MeasID, Channel, RefChannel, Type };

// `value` starts at `fallback`, so the fallback is the result whenever GetCtrlVal does not write
// it.
int IntVal(int panel, int control, int fallback = 0) {
  int value = fallback;
  zv::ui::GetCtrlVal(panel, control, value);
  return value;
}

// -1 when the ring gives no index; callers test for >= 0 before using the result.
int SelectedIndex(int panel, int ring) {
  int index = -1;
  zv::ui::GetCtrlIndex(panel, ring, index);
  return index;
}

// Empty when the ring has no selected item.
std::string SelectedLabel(int panel, int ring) {
  std::string label;
  const int index = SelectedIndex(panel, ring);
  if (index >= 0) zv::ui::GetLabelFromIndex(panel, ring, index, label);
  return label;
}

void SetRefresh(int panel, int graph, int on) {
  zv::ui::SetCtrlAttribute(panel, graph, zv::ui::Attr::RefreshGraph, on);
}

// Sets the global ProjID from HMSETUP's project box; every drawing calls this first.
void ReadProjID() {
  zv::ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_PROJID, ProjID);
}

// Draws window `window` (0 A, 1 B) with 0-based ring values for `ref` and `ch`. Returns -1 when
// that window has no display record, otherwise DoPlotting_Sub's result. A window without an ID
// ring (the waveform panel) shows measID.
int DrawWindow(int page, int window, int ref, int ch, int type) {
  const PageCtrls& c = PageControlsOf(page);
  const int panel = PanelOfPage(page);
  const WindowCtrls& w = window == 0 ? c.a : c.b;
  MeasDispInfo* info = window == 0 ? MeasDispInfoA.get() : MeasDispInfoB.get();
  if (info == nullptr) return -1;
  zv::numerics::DMatrix& tx = window == 0 ? WorkArrays.TraceXA : WorkArrays.TraceXB;
  zv::numerics::DMatrix& ty = window == 0 ? WorkArrays.TraceYA : WorkArrays.TraceYB;
  const std::string shown = w.idRing != 0 ? SelectedLabel(panel, w.idRing) : measID;
  return DoPlotting_Sub(panel, page, ProjID, shown, ref, ch, type, w.graph, *info, tx, ty);
}

// What a pair shown as a Gabor map lacks to be drawn: nothing, its record, or (with a record) the
// map itself.
enum class GaborMapLack { None, Record, Map };

// What the pair of a window of the analysis page that shows the Gabor Spectrum lacks for its map:
// its channels (1-based) and measurement ID in `ref`, `ch`, `shown`. The selections are only
// read: the current IDs stay.
GaborMapLack MissingGaborMap(int page, int window, int& ref, int& ch, std::string& shown) {
  if (page != kAnalysisPage) return GaborMapLack::None;
  const PageCtrls& c = PageControlsOf(page);
  const int panel = PanelOfPage(page);
  const WindowCtrls& w = window == 0 ? c.a : c.b;
  // Only the Gabor Spectrum type can lack anything; every other type lacks nothing.
  if (IntVal(panel, w.typeRing) != project::kGaborSpectrum) return GaborMapLack::None;
  std::string projID;
  // Reads the project box into a local, so the global ProjID is left untouched.
  zv::ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_PROJID, projID);
  shown = SelectedLabel(panel, w.idRing);
  ref = IntVal(panel, w.refRing);
  ch = IntVal(panel, w.channelRing);
  const int key = project::GetKeyFromID(projID, shown);
  // An ID without a key lacks nothing here; DoPlotting_Sub returns -1 for it anyway.
  if (key < 0) return GaborMapLack::None;
  std::string project;
  std::string measurement;
  project::PMeasInfo* pair = nullptr;
  int position = -1;
  project::GetPairMInfoFromKey(key, ref, ch, project, measurement, pair, position);
  // The ring values are 0-based and the message reports them 1-based: ring values 0 and 2 read as
  // 1 and 3.
  ++ref;
  ++ch;
  if (pair == nullptr) return GaborMapLack::Record;
  return zv::analysis::HoldsGaborMap(*pair) ? GaborMapLack::None : GaborMapLack::Map;
}

// A missing record gets the format text with the quoted ID; a record that exists but holds no map
// gets the text that NoGaborMapText builds.
void SayGaborMapMissing(GaborMapLack lack, int ref, int ch, const std::string& shown) {
  zv::ui::MessagePopup(
      project::ProgramTitle,
      lack == GaborMapLack::Record
          ? project::Printf(kNoGaborMapsFormat, ref, ch, zv::numerics::QuotedArgument(shown).c_str())
          : zv::fileio::NoGaborMapText(ref, ch, shown));
}

// Where a left click stores a window's ring value, to be put back after a refusal or a failed
// redraw. Window B's type ring has no such slot.
int* SavedOnClick(Selection selection, int window) {
  switch (selection) {
    case Selection::Channel:
      return window == 0 ? &PrevChannelA : &PrevChannelB;
    case Selection::RefChannel:
      return window == 0 ? &PrevRefChannelA : &PrevRefChannelB;
    case Selection::MeasID:
      return window == 0 ? &PrevMeasIndexA : &PrevMeasIndexB;
    case Selection::Type:
      return window == 0 ? &PrevTypeA : nullptr;
  }
  return nullptr;
}

// The saved selection a successful redraw refreshes, or null.
int* SavedOnSuccess(Selection selection, int window) {
  // Only window B's ID and both type rings are refreshed on success; the channel and reference
  // rings keep the value saved at their click.
  if (selection == Selection::MeasID && window == 1) return &PrevMeasIndexB;
  if (selection == Selection::Type) return window == 0 ? &PrevTypeA : &PrevTypeB;
  return nullptr;
}

void ActivateWindow(int panel, const PageCtrls& c, int window) {
  if (c.traceOnOff == 0) return;  // the waveform panel has no active-window ring
  // Selects the changed window in TRACE_ONOFF, then lets TraceIDSetup act on the panel.
  zv::ui::SetCtrlVal(panel, c.traceOnOff, window);
  TraceIDSetup(panel);
}

// Makes the ID chosen in a window's ring the current measurement and refills the set-up panels
// and the window's rings on both pages; the other window's ID ring keeps its item.
void ChooseMeasurement(int panel, const PageCtrls& c, int window) {
  ReadProjID();
  // Both indexes are read before the set-up updates refill the rings, so that the other window's
  // item can be put back afterwards.
  const int indexA = SelectedIndex(panel, c.a.idRing);
  const int indexB = SelectedIndex(panel, c.b.idRing);
  measID = SelectedLabel(panel, window == 0 ? c.a.idRing : c.b.idRing);
  zv::ui::SetCtrlVal(PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_MEASID, measID);
  UpdateMeasSetup(ProjID, measID, window == 0 ? kWindowA : kWindowB);
  UpdateHWSetup(ProjID, measID);
  const int other = window == 0 ? indexB : indexA;
  // Only a real index (>= 0) is restored.
  if (other >= 0) zv::ui::SetCtrlIndex(panel, window == 0 ? c.b.idRing : c.a.idRing, other);
}

int SelectionCallback(int panel, int control, int event, int window, Selection selection) {
  // A left click comes before the ring changes, so the stored value is the one shown before the
  // user's choice.
  if (event == zv::ui::kEventLeftClick) {
    if (int* saved = SavedOnClick(selection, window))
      *saved = selection == Selection::MeasID ? SelectedIndex(panel, control) : IntVal(panel, control);
    return 0;
  }
  if (event != zv::ui::kEventCommit) return 0;
  // During a measurement run the running measurement stays the current one.
  if (selection == Selection::MeasID && project::RefuseDuringMeasurement()) {
    // SavedOnClick is never null for an ID ring, so this dereference always has a target.
    zv::ui::SetCtrlIndex(panel, control, *SavedOnClick(selection, window));
    return 0;
  }
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  const WindowCtrls& w = window == 0 ? c.a : c.b;
  // Choosing the Gabor map of a pair that has none (no record, or a record without the map) is
  // refused: the ring goes back and the window keeps what it shows.
  int ref = 0;
  int ch = 0;
  std::string shown;
  if (selection == Selection::Type) {
    if (const GaborMapLack lack = MissingGaborMap(page, window, ref, ch, shown); lack != GaborMapLack::None) {
      zv::ui::SetCtrlVal(panel, control, window == 0 ? PrevTypeA : PrevTypeB);
      SayGaborMapMissing(lack, ref, ch, shown);
      return 0;
    }
  }
  // A change of window B's ID switches the measurement first and only then makes B active; every
  // other change activates its window first.
  const bool idOfB = selection == Selection::MeasID && window == 1;
  if (!idOfB) ActivateWindow(panel, c, window);
  if (selection == Selection::MeasID) ChooseMeasurement(panel, c, window);
  if (idOfB) ActivateWindow(panel, c, window);

  SetRefresh(panel, w.graph, 0);
  int result = -1;
  // A reference-channel change redraws only its own window, with all three rings read afresh.
  // Every other change redraws both windows and keeps this window's result.
  if (selection == Selection::RefChannel) {
    ReadProjID();
    result = DrawWindow(page, window, IntVal(panel, w.refRing), IntVal(panel, w.channelRing),
                        IntVal(panel, w.typeRing));
  } else {
    int resultA = -1;
    const int resultB = DoPlotting(page, 0, 0, 0, 0, 0, 0, 0, &resultA);
    result = window == 0 ? resultA : resultB;
  }
  // On failure the ring goes back: window B's type to PrevTypeB, every other ring to its
  // click-time value. ID rings are restored by index, the others by value.
  if (result == -1) {
    if (int* saved =
            selection == Selection::Type && window == 1 ? &PrevTypeB : SavedOnClick(selection, window)) {
      if (selection == Selection::MeasID)
        zv::ui::SetCtrlIndex(panel, control, *saved);
      else
        zv::ui::SetCtrlVal(panel, control, *saved);
    }
  } else if (int* saved = SavedOnSuccess(selection, window)) {
    *saved = selection == Selection::MeasID ? SelectedIndex(panel, control) : IntVal(panel, control);
  }
  SetRefresh(panel, w.graph, 1);
  return 0;
}

// The records TRACE_ONOFF chooses: A (0), B (1) or both (2).
template <class F>
void ForChosenWindows(int trace, F&& apply) {
  // Trace 0 applies to A only, 1 to B only, and 2 (or any other value) to both; a window without a
  // record is skipped.
  if (trace != 1 && MeasDispInfoA) apply(*MeasDispInfoA, 0);
  if (trace != 0 && MeasDispInfoB) apply(*MeasDispInfoB, 1);
}

void EmptyMarkerReadouts(int panel, const WindowCtrls& w) {
  for (int control : {w.marker1, w.marker2, w.deltaX}) zv::ui::SetCtrlVal(panel, control, "");
}

// Window A's selections on the two pages keep the IRF panel on window A's pair without showing
// it, and those of the analysis page the Gabor panel; the waveform panel's leave them alone.
int RefreshIrfPanelAfter(int panel, int control, int event, int result) {
  // Runs after the selection callback whatever its outcome, including a refused or restored
  // choice; the result passes through unchanged.
  if (event == zv::ui::kEventCommit && PageOfPanel(panel) != project::kWaveformPage)
    zv::analysis::CalcIRFCallback(panel, control, zv::ui::kEventCommit, nullptr, 0,
                                  zv::analysis::kRefreshUnseen);
  // The Gabor panel follows window A's pair of the analysis page too.
  if (event == zv::ui::kEventCommit && PageOfPanel(panel) == kAnalysisPage)
    zv::analysis::FollowCurrentPairOnGaborPanel();
  return result;
}

}  // namespace

// Redraws both windows of a page with graph refresh off. With useArgs 0 the rings give the
// channels and types, and the arguments are ignored. Returns window B's result and stores A's in
// *resultA when that pointer is given.
int DoPlotting(int page, int useArgs, int refA, int refB, int chA, int chB, int typeA, int typeB,
               int* resultA) {
  const PageCtrls& c = PageControlsOf(page);
  const int panel = PanelOfPage(page);
  SetRefresh(panel, c.a.graph, 0);
  SetRefresh(panel, c.b.graph, 0);
  if (useArgs == 0) {
    refA = IntVal(panel, c.a.refRing);
    refB = IntVal(panel, c.b.refRing);
    chA = IntVal(panel, c.a.channelRing);
    chB = IntVal(panel, c.b.channelRing);
    typeA = IntVal(panel, c.a.typeRing);
    typeB = IntVal(panel, c.b.typeRing);
  }
  ReadProjID();
  int a = DrawWindow(page, 0, refA, chA, typeA);
  int b = DrawWindow(page, 1, refB, chB, typeB);
  // A window that shows the Gabor map and has been given a pair without one (a pick, an import)
  // shows that pair's frequency response instead, and says why.
  for (int window = 0; window < 2; ++window) {
    int& result = window == 0 ? a : b;
    int ref = 0;
    int ch = 0;
    std::string shown;
    // The fallback needs the rings to describe what was just drawn, so it is skipped when the
    // caller supplied the values.
    if (result != -1 || useArgs != 0) continue;
    const GaborMapLack lack = MissingGaborMap(page, window, ref, ch, shown);
    if (lack == GaborMapLack::None) continue;
    const WindowCtrls& w = window == 0 ? c.a : c.b;
    zv::ui::SetCtrlVal(panel, w.typeRing, project::kFreqRespPhase);
    (window == 0 ? PrevTypeA : PrevTypeB) = project::kFreqRespPhase;
    // MissingGaborMap gave 1-based channels, and the drawing takes 0-based ones.
    result = DrawWindow(page, window, ref - 1, ch - 1, project::kFreqRespPhase);
    SayGaborMapMissing(lack, ref, ch, shown);
  }
  SetRefresh(panel, c.a.graph, 1);
  SetRefresh(panel, c.b.graph, 1);
  // A measurement shown anew on the analysis page brings the Gabor panel onto its pair.
  if (page == kAnalysisPage) zv::analysis::FollowCurrentPairOnGaborPanel();
  if (resultA != nullptr) *resultA = a;
  return b;
}

// After the IRF and Gabor panels follow window A's new pair, a commit also refreshes the Gabor
// set-up.
int DisplayAMeasIDCallback(int panel, int control, int event, void*, int, int) {
  const int result = RefreshIrfPanelAfter(panel, control, event,
                                          SelectionCallback(panel, control, event, 0, Selection::MeasID));
  if (event == zv::ui::kEventCommit) zv::analysis::RefreshGaborSetup();
  return result;
}
// Window B's rings only redraw; the IRF and Gabor panels stay on window A's pair.
int DisplayBMeasIDCallback(int panel, int control, int event, void*, int, int) {
  return SelectionCallback(panel, control, event, 1, Selection::MeasID);
}
int DisplayAChanlCallback(int panel, int control, int event, void*, int, int) {
  return RefreshIrfPanelAfter(panel, control, event,
                              SelectionCallback(panel, control, event, 0, Selection::Channel));
}
int DisplayBChanlCallback(int panel, int control, int event, void*, int, int) {
  return SelectionCallback(panel, control, event, 1, Selection::Channel);
}
int UpdateARefChannelCallback(int panel, int control, int event, void*, int, int) {
  return RefreshIrfPanelAfter(panel, control, event,
                              SelectionCallback(panel, control, event, 0, Selection::RefChannel));
}
int UpdateBRefChannelCallback(int panel, int control, int event, void*, int, int) {
  return SelectionCallback(panel, control, event, 1, Selection::RefChannel);
}
// Window A's type ring does not move the IRF or Gabor panel.
int DisplayATypeCallback(int panel, int control, int event, void*, int, int) {
  return SelectionCallback(panel, control, event, 0, Selection::Type);
}
int DisplayBTypeCallback(int panel, int control, int event, void*, int, int) {
  return SelectionCallback(panel, control, event, 1, Selection::Type);
}

// Redraws both windows of the panel's page; B's graph refresh stays off around the whole redraw.
int DisplayBChnlCallback(int panel, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int page = PageOfPanel(panel);
  const int graph = PageControlsOf(page).b.graph;
  SetRefresh(panel, graph, 0);
  DoPlotting(page);
  SetRefresh(panel, graph, 1);
  return 0;
}

// Accepts every event without acting.
int TraceAOnOffCallback(int, int, int, void*, int, int) {
  return 0;
}

int TraceBOnOffCallback(int, int, int, void*, int, int) {
  return 0;
}

int MarkerOnOffCallback(int, int, int, void*, int, int) {
  return 0;
}

// Only a commit reaches TraceIDSetup.
int TraceOnOffCallback(int panel, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) TraceIDSetup(panel);
  return 0;
}

// Stores the unit in the records TRACE_ONOFF picks, then redraws both windows.
int VoltUnitCallback(int panel, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  const int unit = IntVal(panel, c.voltUnit);
  ForChosenWindows(IntVal(panel, c.traceOnOff), [unit](MeasDispInfo& info, int) { info.VoltUnit = unit; });
  DoPlotting(page);
  return 0;
}

int LogLinearCallback(int panel, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  const int scaling = IntVal(panel, c.logLinear);
  ForChosenWindows(IntVal(panel, c.traceOnOff),
                   [scaling](MeasDispInfo& info, int) { info.LogLinear = scaling; });
  DoPlotting(page);
  return 0;
}

int MarkersOnOffCallback(int panel, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  const int markers = IntVal(panel, c.markers);
  // Turning markers off also clears the marker read-outs of each chosen window.
  ForChosenWindows(IntVal(panel, c.traceOnOff), [&](MeasDispInfo& info, int window) {
    info.Markers = markers;
    if (markers == 0) EmptyMarkerReadouts(panel, window == 0 ? c.a : c.b);
  });
  DoPlotting(page);
  return 0;
}

int AutoScaleCallback(int panel, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  // The settings always come from the analysis page, whichever panel raised the event.
  const int sasw = PanelHandle(project::kSlotSASW);
  const PageCtrls& c = PageControlsOf(kAnalysisPage);
  // A box that cannot be read counts as automatic, through the fallback value 1.
  const int autoX = IntVal(sasw, zv::res::SASW_AUTOSCALE_X, 1);
  const int autoY = IntVal(sasw, zv::res::SASW_AUTOSCALE_Y, 1);
  ForChosenWindows(IntVal(sasw, c.traceOnOff), [&](MeasDispInfo& info, int) {
    info.AutoScaleX = autoX;
    info.AutoScaleY = autoY;
  });
  // Auto-scaling turns the markers off, in both the control and the chosen records, and clears
  // their read-outs.
  zv::ui::SetCtrlVal(sasw, c.markers, 0);
  ForChosenWindows(IntVal(sasw, c.traceOnOff), [&](MeasDispInfo& info, int window) {
    info.Markers = 0;
    EmptyMarkerReadouts(sasw, window == 0 ? c.a : c.b);
  });
  // If either axis is left manual, the scale panel opens with the current limits before the
  // redraw.
  if (autoX == 0 || autoY == 0) AdjustScale(panel);
  DoPlotting(kAnalysisPage);
  return 0;
}

int AdjustXScaleCallback(int, int, int, void*, int, int) {
  return 0;
}

int AdjustYScaleCallback(int, int, int, void*, int, int) {
  return 0;
}

// Shows MSCALEPNL and fills its text and number boxes with the limits of one window: B when
// TRACE_ONOFF is 1, otherwise A. The limits are the record's values for the axis category of that
// window's type. The panel stays shown even when the record is missing.
void AdjustScale(int panel) {
  using namespace zv::res;
  const int scale = PanelHandle(project::kSlotMSCALEPNL);
  zv::ui::DisplayPanel(scale);
  zv::ui::SetActivePanel(scale);
  const PageCtrls& c = PageControlsOf(PageOfPanel(panel));
  const int trace = IntVal(panel, c.traceOnOff);
  const int type = IntVal(panel, trace == 1 ? c.b.typeRing : c.a.typeRing);
  const MeasDispInfo* info = trace == 1 ? MeasDispInfoB.get() : MeasDispInfoA.get();
  if (info == nullptr) return;
  const int category = project::AxisCategory(type);
  const double limits[4] = {info->XMin[category], info->XMax[category], info->YMin[category],
                            info->YMax[category]};
  const int texts[4] = {MSCALEPNL_XAXIS_MIN, MSCALEPNL_XAXIS_MAX, MSCALEPNL_YAXIS_MIN, MSCALEPNL_YAXIS_MAX};
  const int numbers[4] = {MSCALEPNL_AXISRANGE_XMIN, MSCALEPNL_AXISRANGE_XMAX, MSCALEPNL_AXISRANGE_YMIN,
                          MSCALEPNL_AXISRANGE_YMAX};
  for (int i = 0; i < 4; ++i) {
    zv::ui::SetCtrlVal(scale, texts[i], project::Printf("%g", limits[i]));
    zv::ui::SetCtrlVal(scale, numbers[i], limits[i]);
  }
}

// Sets all eight saved selections back to 0.
void ResetSavedSelections() {
  for (int* saved : {&PrevChannelA, &PrevChannelB, &PrevRefChannelA, &PrevRefChannelB, &PrevMeasIndexA,
                     &PrevMeasIndexB, &PrevTypeA, &PrevTypeB})
    *saved = 0;
}

// Registers every callback even after a failure and returns the first negative status. With
// failures of -3 and then -5 the result is -3; it is 0 when all succeed.
int RegisterDisplayCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("DisplayAMeasIDCallback", &DisplayAMeasIDCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayBMeasIDCallback", &DisplayBMeasIDCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayAChanlCallback", &DisplayAChanlCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayBChanlCallback", &DisplayBChanlCallback));
  keep(zv::ui::RegisterCtrlCallback("UpdateARefChannelCallback", &UpdateARefChannelCallback));
  keep(zv::ui::RegisterCtrlCallback("UpdateBRefChannelCallback", &UpdateBRefChannelCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayATypeCallback", &DisplayATypeCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayBTypeCallback", &DisplayBTypeCallback));
  keep(zv::ui::RegisterCtrlCallback("TraceOnOffCallback", &TraceOnOffCallback));
  keep(zv::ui::RegisterCtrlCallback("VoltUnitCallback", &VoltUnitCallback));
  keep(zv::ui::RegisterCtrlCallback("LogLinearCallback", &LogLinearCallback));
  keep(zv::ui::RegisterCtrlCallback("MarkersOnOffCallback", &MarkersOnOffCallback));
  keep(zv::ui::RegisterCtrlCallback("AutoScaleCallback", &AutoScaleCallback));
  keep(zv::ui::RegisterCtrlCallback("DisplayCallback", &DisplayCallback));
  keep(zv::ui::RegisterCtrlCallback("ManualScaleCallback", &ManualScaleCallback));
  keep(zv::ui::RegisterCtrlCallback("ManualScaleCancelCallback", &ManualScaleCancelCallback));
  return status;
}

}  // namespace zv::app
