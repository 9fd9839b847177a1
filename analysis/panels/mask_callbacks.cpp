/*
 * Connects the masking controls of the analysis panel to the mask editor and to the graph markers.
 * Each command callback acts only on commit and finds window A's pair through MaskingPair. It then
 * reads the three masking fields and passes them, with the band end, to NewMask, UpdateMask,
 * DeleteMask or ResetMasks. When the editor returns 0 it clears markers and fields as the command
 * requires and redraws the pair's analysis. The two frequency callbacks instead move marker 1 or 2
 * of the active graph onto the entered frequency through PlaceMaskMarker, and TRACE_ONOFF, read
 * anew on every call, decides which window each step works on.
 */
#include "analysis/panels/mask_callbacks.h"

#include <algorithm>

#include "analysis/panels/mask_editor.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/pair_selection.h"
#include "project/database.h"
#include "project/frequency_band.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/model.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/display_state.h"

using zv::project::PickedMask;

namespace zv::analysis {

namespace {

using namespace zv::res;

// Handle of the analysis panel, looked up on each call rather than kept.
int Sasw() {
  return zv::project::PanelHandle(zv::project::kSlotSASW);
}

// The TRACE_ONOFF value: 1 selects window B and 0 window A; MarkersOff treats any other value as
// both.
int Trace() {
  int trace = 0;
  zv::ui::GetCtrlVal(Sasw(), SASW_TRACE_ONOFF, trace);
  return trace;
}

// The graph of the window the masking works on.
int ActiveGraph() {
  return Trace() == 1 ? SASW_DISPLAY_B : SASW_DISPLAY_A;
}

// The upper end (Hz) of the frequency band of the pair's measurement, to which a mask's final
// frequency is cut whatever the window shows (a time axis, a zoom); 0 without a set-up.
double BandEnd(const PairSelection& pair) {
  const int key = zv::project::GetKeyFromID(pair.projID, pair.measID);
  zv::project::HWSetup* hw = nullptr;
  if (key < 0 || !zv::project::DataBase ||
      zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, hw) <= 0)
    return 0.0;
  return zv::project::MeasurementBand(*hw).end;
}

// Refuses on window B alone; otherwise the pair of the active window. -1 when refused or none.
int MaskingPair(PairSelection& pair) {
  if (Trace() == 1) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, "Masking is enabled only on Window A.");
    return -1;
  }
  return LookupCurrentPair(0, pair);
}

// A mask added, changed or removed is part of the pair's analysis: the pair gets its record
// (when it has none yet), whose unwrapping the redraw then refreshes with the masks. Only a
// command that changed the masks comes here; a refusal adds no record.
void RedrawAnalysedPair(const PairSelection& pair) {
  project::PMeasInfo* record = nullptr;
  GetOrCreatePairRecord(pair.projID, pair.measID, pair.chA, pair.chB, record);
  RedrawAnalysisPage();
}

struct Fields {
  double fi = 0.0;
  double ff = 0.0;
  int jumps = 0;
};

Fields ReadFields() {
  Fields f;
  zv::ui::GetCtrlVal(Sasw(), SASW_MASKING_FREQINIT, f.fi);
  zv::ui::GetCtrlVal(Sasw(), SASW_MASKING_FREQFINAL, f.ff);
  zv::ui::GetCtrlVal(Sasw(), SASW_MASKING_JUMPNO, f.jumps);
  return f;
}

// Moves marker `cursor` only on commit and only when MARKERS_ONOFF is 2, the dual-marker state.
// The initial field drives cursor 1 and the final field cursor 2, cut to the band end: with ff
// 5000 and a band ending at 4000, the marker goes to the 4000 Hz point while the field still shows
// 5000. It always returns 0, so a field the marker cannot follow is never refused.
int MarkerEntry(int cursor, int event) {
  if (event != zv::ui::kEventCommit) return 0;
  int markers = 0;
  zv::ui::GetCtrlVal(Sasw(), SASW_MARKERS_ONOFF, markers);
  if (markers != 2) return 0;
  const Fields fields = ReadFields();
  const int graph = ActiveGraph();
  // The fields are frequencies: a window that draws over time has no point for them.
  int type = 0;
  zv::ui::GetCtrlVal(Sasw(), graph == SASW_DISPLAY_B ? SASW_DISPBTYPE : SASW_DISPATYPE, type);
  if (!zv::project::DrawsOverFrequency(type)) return 0;
  PairSelection pair;
  const zv::project::MeasDispInfo* info =
      graph == SASW_DISPLAY_B ? zv::project::MeasDispInfoB.get() : zv::project::MeasDispInfoA.get();
  // Both the window's record and a current pair are needed; the pair serves only to find the band
  // end.
  if (info != nullptr && LookupCurrentPair(graph, pair) == 0)
    PlaceMaskMarker(graph, *info, cursor, cursor == 1 ? fields.fi : std::min(fields.ff, BandEnd(pair)),
                    info->DeltaF);
  return 0;
}

}  // namespace

// Example: f 1250 Hz on a curve starting at 100 Hz with df 50 gives point trunc(1150 / 50) = 23,
// and the graph cursor is set to that point.
int PlaceMaskMarker(int graph, const zv::project::MeasDispInfo& info, int cursor, double f, double df) {
  const zv::ui::ControlModel* control = zv::ui::InspectCtrl(Sasw(), graph);
  if (control == nullptr) return -1;
  // A usable curve has the wanted handle, is drawn as a curve and holds at least one x value,
  // since its first x is the marker's origin.
  auto curveOf = [control](int handle) -> const zv::ui::PlotModel* {
    for (const zv::ui::PlotModel& p : control->graph.plots)
      if (p.handle == handle && p.kind == zv::ui::PlotKind::Curve && !p.x.empty()) return &p;
    return nullptr;
  };
  int option = 0;
  zv::ui::GetCtrlVal(Sasw(), SASW_DISPCURV_OPTION, option);
  // DISPCURV_OPTION is clamped into 0..2, so an out-of-range value still picks one of the three
  // stored plots.
  int plot = info.Plot[static_cast<std::size_t>(std::clamp(option, 0, 2))];
  const zv::ui::PlotModel* curve = curveOf(plot);
  if (curve == nullptr) {
    // A window that shows no phase of the pair draws its one curve.
    plot = info.Plot[0];
    curve = curveOf(plot);
  }
  if (curve == nullptr) return -1;
  const int line = MaskMarkerLine(f, curve->x.front(), df, static_cast<int>(curve->x.size()));
  if (line < 0) return -1;
  return zv::ui::SetGraphCursorIndex(Sasw(), graph, cursor, plot, line) == zv::ui::kOk ? 0 : -1;
}

// Which windows are cleared follows Trace: 0 clears A only, 1 clears B only, and any other value
// clears both; a window without a record is skipped. The panel switch and the three fields are
// reset in every case.
void MarkersOff() {
  const int sasw = Sasw();
  const int trace = Trace();
  if (trace != 1 && zv::project::MeasDispInfoA) {
    zv::project::MeasDispInfoA->Markers = 0;
    for (int c : {SASW_DISPAMARKER1COORD, SASW_DISPAMARKER2COORD, SASW_DISPADELTAX})
      zv::ui::SetCtrlVal(sasw, c, "");
  }
  if (trace != 0 && zv::project::MeasDispInfoB) {
    zv::project::MeasDispInfoB->Markers = 0;
    for (int c : {SASW_DISPBMARKER1COORD, SASW_DISPBMARKER2COORD, SASW_DISPBDELTAX})
      zv::ui::SetCtrlVal(sasw, c, "");
  }
  zv::ui::SetCtrlVal(sasw, SASW_MARKERS_ONOFF, 0);
  zv::ui::SetCtrlVal(sasw, SASW_MASKING_FREQINIT, 0.0);
  zv::ui::SetCtrlVal(sasw, SASW_MASKING_FREQFINAL, 0.0);
  zv::ui::SetCtrlVal(sasw, SASW_MASKING_JUMPNO, 0);
}

// The cut final frequency is written back to the field before the status is checked, so a refused
// entry also shows the value the editor judged. Markers and fields are cleared and the pair
// redrawn only when NewMask returned 0.
int MaskingNewCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  PairSelection pair;
  if (MaskingPair(pair) < 0) return -1;
  Fields f = ReadFields();
  const int status = NewMask(pair, f.fi, f.ff, f.jumps, BandEnd(pair));
  zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQFINAL, f.ff);
  if (status < 0) return -1;
  MarkersOff();
  RedrawAnalysedPair(pair);
  return 0;
}

// The field is rewritten only when the cut changed ff. Without a mask picked by a right click the
// command returns -1 with no popup.
int MaskingUpdateCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  PairSelection pair;
  if (MaskingPair(pair) < 0 || !PickedMask) return -1;
  Fields f = ReadFields();
  const double entered = f.ff;
  const int status = UpdateMask(pair, f.fi, f.ff, f.jumps, BandEnd(pair), *PickedMask);
  if (f.ff != entered) zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQFINAL, f.ff);
  if (status < 0) return -1;
  MarkersOff();
  RedrawAnalysedPair(pair);
  return 0;
}

// Delete leaves markers and fields as they were; only the redraw follows a removal.
int MaskingDeleteCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  PairSelection pair;
  if (MaskingPair(pair) < 0 || !PickedMask) return -1;
  if (DeleteMask(pair, *PickedMask, BandEnd(pair)) < 0) return -1;
  RedrawAnalysedPair(pair);
  return 0;
}

int MaskingResetCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  PairSelection pair;
  if (MaskingPair(pair) < 0 || !PickedMask) return -1;
  if (ResetMasks(pair, *PickedMask, BandEnd(pair)) < 0) return -1;
  MarkersOff();
  RedrawAnalysedPair(pair);
  return 0;
}

int MaskFreqInitCallback(int, int, int event, void*, int, int) {
  return MarkerEntry(1, event);
}

int MaskFreqFinalCallback(int, int, int event, void*, int, int) {
  return MarkerEntry(2, event);
}

// Accepts every event and does nothing.
int MaskJumpNoCallback(int, int, int, void*, int, int) {
  return 0;
}

// Every callback is registered even after a failure. `keep` records only the first negative
// status, so the return names the earliest failure, and 0 means every registration succeeded.
int RegisterMaskCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("MaskingNewCallback", &MaskingNewCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskingUpdateCallback", &MaskingUpdateCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskingDeleteCallback", &MaskingDeleteCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskingResetCallback", &MaskingResetCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskFreqInitCallback", &MaskFreqInitCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskFreqFinalCallback", &MaskFreqFinalCallback));
  keep(zv::ui::RegisterCtrlCallback("MaskJumpNoCallback", &MaskJumpNoCallback));
  return status;
}

}  // namespace zv::analysis
