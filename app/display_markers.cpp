/*
 * Handles the markers (graph cursors) and the scale commands of the measurement and analysis page
 * display windows. DisplayCallback is the entry for graph events: it first makes the active
 * window's measurement the current one, then passes a commit to MarkerCommit and a right click on
 * the analysis page to RightClick. A marker's point is read from the window's trace matrices in
 * WorkArrays, using the window's MeasDispInfoA or MeasDispInfoB, and is written to that window's
 * read-out controls. On the analysis page, marker positions over frequency also fill the masking
 * fields of the SASW panel. The manual-scale callbacks store axis limits in the active window's
 * display info and then redraw the analysis page.
 */
#include <algorithm>
#include <cmath>

#include "analysis/panels/current_pair.h"
#include "analysis/panels/mask_callbacks.h"
#include "project/database.h"
#include "app/display_controls.h"
#include "app/display_engine.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "project/entry_limits.h"
#include "project/resource/mscalepnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "project/resource/mscalepnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::AxisLimitsProblem;
using zv::project::GetKeyFromID;
using zv::project::kAnalysisPage;
using zv::project::kGaborSpectrum;
using zv::project::kSlotMSCALEPNL;
using zv::project::kSlotSASW;
using zv::project::MeasDispInfo;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::Printf;
using zv::project::ProjID;
using zv::project::WorkArrays;

namespace zv::app {
namespace {

// A marker's place on a curve: the plot handle, the point index, and the x and y read from the
// trace matrices; valid stays false when the marker has no usable point.
struct MarkerPoint {
  bool valid = false;
  int plot = 0;
  int index = 0;
  double x = 0.0;
  double y = 0.0;
};

// The value is preset to fallback, so fallback comes back whenever the read leaves it unwritten.
int IntVal(int panel, int control, int fallback = 0) {
  int value = fallback;
  zv::ui::GetCtrlVal(panel, control, value);
  return value;
}

// Number of points of a curve on the graph, 0 when there is no such curve.
int CurvePoints(int panel, int graph, int plot) {
  // A null model means the graph control does not exist, which counts as 0 points.
  const zv::ui::ControlModel* control = zv::ui::InspectCtrl(panel, graph);
  if (control == nullptr) return 0;
  for (const zv::ui::PlotModel& p : control->graph.plots)
    if (p.handle == plot && p.kind == zv::ui::PlotKind::Curve) return static_cast<int>(p.x.size());
  return 0;
}

// The point of the window's curve that marker `cursor` sits on, with its index clamped to the
// curve; invalid when the marker is free or its curve is gone.
MarkerPoint PointOfMarker(int panel, int graph, int cursor, int window, const MeasDispInfo& info) {
  MarkerPoint point;
  // A failed index read, as for a marker not attached to a point, returns the invalid point.
  if (zv::ui::GetGraphCursorIndex(panel, graph, cursor, point.plot, point.index) != zv::ui::kOk) return point;
  // The count is capped at WorkArrayLength so the index never passes the end of a trace matrix
  // row; for example, with count 100 an index of 150 becomes 99.
  const int count = std::min(CurvePoints(panel, graph, point.plot), project::WorkArrayLength);
  if (count <= 0) return point;
  point.index = std::clamp(point.index, 0, count - 1);
  // The plot handle is matched against the window's first two plots; any other handle reads row 2.
  const int row = point.plot == info.Plot[0] ? 0 : point.plot == info.Plot[1] ? 1 : 2;
  const zv::numerics::DMatrix& tx = window == 0 ? WorkArrays.TraceXA : WorkArrays.TraceXB;
  const zv::numerics::DMatrix& ty = window == 0 ? WorkArrays.TraceYA : WorkArrays.TraceYB;
  point.x = tx[row][point.index];
  point.y = ty[row][point.index];
  point.valid = true;
  return point;
}

// Moves the marker onto the clamped index so the drawn marker and its read-out show the same
// point.
void Snap(int panel, int graph, int cursor, const MarkerPoint& p) {
  zv::ui::SetGraphCursorIndex(panel, graph, cursor, p.plot, p.index);
}

// Builds "name=x,y" in the value format; for example, x 12.5 and y 0.5 give "(X1,
// Y1)=12.50,0.5000".
std::string Pair(const char* name, const MarkerPoint& p) {
  return Printf("%s=%s,%s", name, FormatMarkerValue(p.x).c_str(), FormatMarkerValue(p.y).c_str());
}

// The pair record of the graph's receiver pair; the pair's IDs become the current ones. On the
// measurement page the analysis page's active window names the pair.
zv::project::PMeasInfo* LookUpPair(int page, int graph) {
  // On the analysis page the graph is passed to LookupID; on other pages 0 is passed.
  int window = page == kAnalysisPage ? graph : 0;
  int chA = 0;
  int chB = 0;
  zv::analysis::LookupID(ProjID, measID, window, chA, chB);
  std::string project;
  std::string measurement;
  zv::project::PMeasInfo* pair = nullptr;
  int position = -1;
  // pair starts null, and GaborReadout writes nothing when it is still null after this lookup.
  GetPairMInfoFromKey(GetKeyFromID(ProjID, measID), chA, chB, project, measurement, pair, position);
  return pair;
}

// Marker 1 of a Gabor map: the map lies over its division indexes.
void GaborReadout(int panel, int graph, int window, const WindowCtrls& w,
                  const zv::project::PMeasInfo* pair) {
  if (pair == nullptr) return;
  const auto& g = pair->GaborConfig;
  // Keeping the divisions at 2 or above also keeps the divisions below nonzero.
  if (g.FREQDIV < 2 || g.FREQDIV > zv::project::kGaborDivisionsMax || g.TIMEDIV < 2 ||
      g.TIMEDIV > zv::project::kGaborDivisionsMax)
    return;
  double cx = 0.0;
  double cy = 0.0;
  // The cursor position is in division indexes, because the map is drawn over those indexes.
  if (zv::ui::GetGraphCursor(panel, graph, 1, cx, cy) != zv::ui::kOk) return;
  // Linear map from division index to frequency; for example, INITFREQ 0, FINALFREQ 1000, FREQDIV
  // 10 and cx 4 give 400.
  const double x = g.INITFREQ + cx / g.FREQDIV * (g.FINALFREQ - g.INITFREQ);
  const double y = g.INITTIME + cy / g.TIMEDIV * (g.FINALTIME - g.INITTIME);
  // Window A uses the value formats and window B uses "%g".
  const std::string text =
      window == 0 ? Printf("(X1, Y1)=%s,%s", FormatMarkerValue(x).c_str(), FormatMarkerValue(y).c_str())
                  : Printf("(X1, Y1)=%g,%g", x, y);
  zv::ui::SetCtrlVal(panel, w.marker1, text);
}

// The read-outs of a window's markers where they sit on its curves: marker 1 (window A
// "%lg,%lg", window B the value formats), and with two markers marker 2 and the difference; a
// marker off its curve leaves its read-outs empty.
void WriteCurveReadouts(int panel, int graph, int window, const WindowCtrls& w, const MeasDispInfo& info) {
  // Marker 2 and the difference are cleared first, so no stale text remains when there is one
  // marker or marker 2 is off its curve.
  zv::ui::SetCtrlVal(panel, w.marker2, "");
  zv::ui::SetCtrlVal(panel, w.deltaX, "");
  const MarkerPoint p1 = PointOfMarker(panel, graph, 1, window, info);
  if (!p1.valid) {
    zv::ui::SetCtrlVal(panel, w.marker1, "");
    return;
  }
  zv::ui::SetCtrlVal(panel, w.marker1,
                     window == 0 ? Printf("(X1, Y1)=%g,%g", p1.x, p1.y) : Pair("(X1, Y1)", p1));
  // Marker 2 and the difference are written only in two-marker mode.
  if (info.Markers != 2) return;
  const MarkerPoint p2 = PointOfMarker(panel, graph, 2, window, info);
  if (!p2.valid) return;
  zv::ui::SetCtrlVal(panel, w.marker2, Pair("(X2, Y2)", p2));
  // The sign of the difference is kept; for example, X1 8 and X2 3 give "X2-X1=-5.0000e+00",
  // because FormatMarkerDifference tests the signed value.
  zv::ui::SetCtrlVal(panel, w.deltaX, "X2-X1=" + FormatMarkerDifference(p2.x - p1.x));
}

// Handles a marker move by the active cursor. Cursor 2 updates marker 2, the difference and the
// final masking frequency. Cursor 1 gives the Gabor read-out or snaps marker 1, fills the initial
// masking frequency and rewrites the curve read-outs. Any other cursor, a missing display info or
// markers off does nothing.
void MarkerCommit(int panel, int graph, int window) {
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  const WindowCtrls& w = window == 0 ? c.a : c.b;
  MeasDispInfo* info = window == 0 ? MeasDispInfoA.get() : MeasDispInfoB.get();
  if (info == nullptr || info->Markers <= 0) return;
  int cursor = 0;
  zv::ui::GetActiveGraphCursor(panel, graph, cursor);
  // The masking fields take a marker's position only where it is a frequency.
  const bool masking = page == kAnalysisPage && project::DrawsOverFrequency(IntVal(panel, w.typeRing));
  // The masking fields are on the SASW panel, whichever page the event came from.
  const int sasw = PanelHandle(kSlotSASW);
  // The pair is looked up on every commit, so the pair's IDs become current even when the pair is
  // not used.
  const zv::project::PMeasInfo* pair = LookUpPair(page, graph);

  if (cursor == 2) {
    const MarkerPoint p1 = PointOfMarker(panel, graph, 1, window, *info);
    const MarkerPoint p2 = PointOfMarker(panel, graph, 2, window, *info);
    // Only the marker 2 read-outs are cleared here; the marker 1 read-out keeps its text.
    if (!p1.valid || !p2.valid) {
      zv::ui::SetCtrlVal(panel, w.marker2, "");
      zv::ui::SetCtrlVal(panel, w.deltaX, "");
      return;
    }
    Snap(panel, graph, 2, p2);
    zv::ui::SetCtrlVal(panel, w.marker2, Pair("(X2, Y2)", p2));
    if (masking) zv::ui::SetCtrlVal(sasw, zv::res::SASW_MASKING_FREQFINAL, p2.x);
    zv::ui::SetCtrlVal(panel, w.deltaX, "X2-X1=" + FormatMarkerDifference(p2.x - p1.x));
    return;
  }
  if (cursor != 1) return;
  // A Gabor map has no curve to snap to and no masking frequency to fill.
  if (IntVal(panel, w.typeRing) == kGaborSpectrum) {
    GaborReadout(panel, graph, window, w, pair);
    return;
  }
  const MarkerPoint p1 = PointOfMarker(panel, graph, 1, window, *info);
  if (p1.valid) {
    Snap(panel, graph, 1, p1);
    if (masking) zv::ui::SetCtrlVal(sasw, zv::res::SASW_MASKING_FREQINIT, p1.x);
  }
  // Marker 1's point is computed again here, together with marker 2's, so all read-outs reflect
  // the snapped positions.
  WriteCurveReadouts(panel, graph, window, w, *info);
}

// Makes window `window` the active one, as a commit on its graph does.
void Activate(int panel, const PageCtrls& c, int window) {
  // The ring is set and then its callback is called directly as a commit, so its commit handling
  // runs for the chosen window.
  zv::ui::SetCtrlVal(panel, c.traceOnOff, window);
  TraceOnOffCallback(panel, c.traceOnOff, zv::ui::kEventCommit, nullptr, 0, 0);
}

void RightClick(int panel, int graph, int window) {
  const PageCtrls& c = PageControlsOf(kAnalysisPage);
  const int trace = IntVal(panel, c.traceOnOff);
  // A ring value of 1 means window B and any other value means window A; the window is switched
  // only when it differs.
  if ((trace == 1 ? 1 : 0) != window) Activate(panel, c, window);
  MeasDispInfo* info = window == 0 ? MeasDispInfoA.get() : MeasDispInfoB.get();
  if (info == nullptr) return;
  int lookupWindow = graph;
  int chA = 0;
  int chB = 0;
  zv::analysis::LookupID(ProjID, measID, lookupWindow, chA, chB);
  project::KeyRecords records;
  std::string project;
  std::string measurement;
  // The hardware record supplies deltaF for placing the markers; without that record nothing
  // happens.
  project::GetInfoFromKey(GetKeyFromID(ProjID, measID), project, measurement, records);
  if (records.hw == nullptr) return;
  const double df = records.hw->deltaF;
  int width = 0;
  zv::ui::GetCtrlAttribute(panel, graph, zv::ui::Attr::PlotAreaWidth, width);
  int mouseX = 0;
  int mouseY = 0;
  // A zero width or a failed mouse read returns before the division below.
  if (width <= 0 || zv::ui::GetRelativeMouseState(panel, graph, mouseX, mouseY) != zv::ui::kOk) return;
  // The mouse x is mapped linearly onto axis category 1's x range; for example, a range of 0 to
  // 500, a width of 250 and mouseX 100 give f 200.
  const double f = info->XMin[1] + mouseX * (info->XMax[1] - info->XMin[1]) / width;
  // Nothing changes unless PickUpMasking returns 0 and sets a picked mask.
  if (zv::analysis::PickUpMasking(f) != 0 || !zv::project::PickedMask) return;
  const zv::project::MaskingInfo& mask = *zv::project::PickedMask;
  zv::ui::SetCtrlVal(panel, zv::res::SASW_MASKING_FREQINIT, mask.FreqInit);
  zv::ui::SetCtrlVal(panel, zv::res::SASW_MASKING_FREQFINAL, mask.FreqFinal);
  zv::ui::SetCtrlVal(panel, zv::res::SASW_MASKING_JUMPNO, mask.JumpNo);
  // Turns two markers on for the clicked window only.
  TurnOnDualMarkers(window);
  // The markers frame the mask on the curve of the phase the dispersion points come from.
  zv::analysis::PlaceMaskMarker(graph, *info, 1, mask.FreqInit, df);
  zv::analysis::PlaceMaskMarker(graph, *info, 2, mask.FreqFinal, df);
}

}  // namespace

void ShowMarkerReadouts(int panel, int graph, const zv::project::PMeasInfo* pair) {
  const PageCtrls& c = PageControlsOf(PageOfPanel(panel));
  const int window = WindowOfGraph(c, graph);
  // A negative window means the control is not a display graph of this page.
  if (window < 0) return;
  const WindowCtrls& w = window == 0 ? c.a : c.b;
  const MeasDispInfo* info = window == 0 ? MeasDispInfoA.get() : MeasDispInfoB.get();
  // A marker1 control of 0 marks a page without read-outs.
  if (w.marker1 == 0 || info == nullptr) return;
  if (info->Markers > 0 && IntVal(panel, w.typeRing) != kGaborSpectrum) {
    WriteCurveReadouts(panel, graph, window, w, *info);
    return;
  }
  // In Gabor mode or with markers off, all three read-outs are emptied first; a Gabor window with
  // markers then writes marker 1.
  for (int readout : {w.marker1, w.marker2, w.deltaX}) zv::ui::SetCtrlVal(panel, readout, "");
  if (info->Markers > 0) GaborReadout(panel, graph, window, w, pair);
}

// The format is chosen by magnitude: 1234.5 gives "1234.50", 0.25 gives "0.2500", and 0.005 or 0
// give scientific form such as "5.0000e-03".
std::string FormatMarkerValue(double v) {
  const double a = std::fabs(v);
  if (a >= 1.0) return Printf("%.2f", v);
  if (a >= 0.01 && a < 1.0) return Printf("%.4f", v);
  return Printf("%.4e", v);
}

// Like FormatMarkerValue but the thresholds test the signed value, so every negative difference
// takes the scientific form.
std::string FormatMarkerDifference(double d) {
  if (d >= 1.0) return Printf("%.2f", d);
  if (d >= 0.01 && d < 1.0) return Printf("%.4f", d);
  return Printf("%.4e", d);
}

int DisplayCallback(int panel, int control, int event, void*, int, int) {
  // A discard event is ignored; for every other event the measurement ID is refreshed before the
  // graph is checked.
  if (event == zv::ui::kEventDiscard) return 0;
  const int page = PageOfPanel(panel);
  const PageCtrls& c = PageControlsOf(page);
  // A panel without the active-window ring and read-outs (the waveform panel) has nothing that a
  // marker move or a click would update.
  if (c.traceOnOff == 0) return 0;
  // Prologue: the active window's measurement becomes the current one.
  const int trace = IntVal(panel, c.traceOnOff);
  const int ring = trace == 1 ? c.b.idRing : c.a.idRing;
  int index = -1;
  zv::ui::GetCtrlIndex(panel, ring, index);
  // An empty ring (index -1) leaves measID as it was.
  if (index >= 0) zv::ui::GetLabelFromIndex(panel, ring, index, measID);

  const int window = WindowOfGraph(c, control);
  if (window < 0) return 0;
  if (event == zv::ui::kEventCommit) {
    // The clicked window is made active before its marker is handled.
    Activate(panel, c, window);
    MarkerCommit(panel, control, window);
  } else if (event == zv::ui::kEventRightClick && page == kAnalysisPage) {
    RightClick(panel, control, window);
  }
  return 0;
}

int ManualScaleCallback(int, int, int event, void*, int, int) {
  using namespace zv::res;
  if (event != zv::ui::kEventCommit) return 0;
  const int sasw = PanelHandle(kSlotSASW);
  const int scale = PanelHandle(kSlotMSCALEPNL);
  const int trace = IntVal(sasw, SASW_TRACE_ONOFF);
  // The limits go to the axis category of the active window's display type: B's type when the ring
  // is 1, otherwise A's.
  const int category = project::AxisCategory(IntVal(sasw, trace == 1 ? SASW_DISPBTYPE : SASW_DISPATYPE));
  double limits[4] = {0.0, 0.0, 0.0, 0.0};
  const int numbers[4] = {MSCALEPNL_AXISRANGE_XMIN, MSCALEPNL_AXISRANGE_XMAX, MSCALEPNL_AXISRANGE_YMIN,
                          MSCALEPNL_AXISRANGE_YMAX};
  for (int i = 0; i < 4; ++i) zv::ui::GetCtrlVal(scale, numbers[i], limits[i]);
  // Their order is the display's affair; numbers beyond the labels' reach are refused.
  for (const std::string& problem : {AxisLimitsProblem("X", limits[0], limits[1], false, false),
                                     AxisLimitsProblem("Y", limits[2], limits[3], false, false)}) {
    if (problem.empty()) continue;
    zv::ui::MessagePopup(project::ProgramTitle, problem);
    // Only the first problem is shown, and the scale panel stays open with nothing stored.
    return -1;
  }
  auto store = [&](MeasDispInfo* info) {
    if (info == nullptr) return;
    info->XMin[category] = limits[0];
    info->XMax[category] = limits[1];
    info->YMin[category] = limits[2];
    info->YMax[category] = limits[3];
  };
  // A ring value of 0 stores into A only, 1 into B only, and any other value into both.
  if (trace != 1) store(MeasDispInfoA.get());
  if (trace != 0) store(MeasDispInfoB.get());
  zv::ui::HidePanel(scale);
  DoPlotting(kAnalysisPage);
  return 0;
}

int ManualScaleCancelCallback(int, int, int event, void*, int, int) {
  // Cancel hides the panel without storing any limits.
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(PanelHandle(kSlotMSCALEPNL));
  return 0;
}

int AdjustScaleCallback(int panel, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) AdjustScale(panel);
  return 0;
}

int RedrawGraphCallback(int panel, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) DoPlotting(PageOfPanel(panel));
  return 0;
}

// Always configures the graph on the SASW panel: two crosshair cursors in snap-to-point mode, with
// a different colour for each.
void SetDualMarkers(int graph) {
  const int sasw = PanelHandle(kSlotSASW);
  zv::ui::SetCtrlAttribute(sasw, graph, zv::ui::Attr::NumCursors, 2);
  const int colors[2] = {0xFF00FF, 0xFF0000};
  for (int cursor = 1; cursor <= 2; ++cursor) {
    zv::ui::SetCursorAttribute(sasw, graph, cursor, zv::ui::CursorAttr::Crosshair, 1);
    zv::ui::SetCursorAttribute(sasw, graph, cursor, zv::ui::CursorAttr::Color, colors[cursor - 1]);
    zv::ui::SetCursorAttribute(sasw, graph, cursor, zv::ui::CursorAttr::Mode,
                               zv::ui::CursorMode::SnapToPoint);
    zv::ui::SetCursorAttribute(sasw, graph, cursor, zv::ui::CursorAttr::PointStyle, 3);
  }
}

// Sets the markers ring to 2 and sets Markers to 2 in the display info, so later commits and
// read-outs treat the window as having two markers. A window of 0 affects A only, 1 affects B
// only, and any other value affects both existing windows.
void TurnOnDualMarkers(int window) {
  const int sasw = PanelHandle(kSlotSASW);
  zv::ui::SetCtrlVal(sasw, zv::res::SASW_MARKERS_ONOFF, 2);
  if (window != 1 && MeasDispInfoA) {
    MeasDispInfoA->Markers = 2;
    SetDualMarkers(zv::res::SASW_DISPLAY_A);
  }
  if (window != 0 && MeasDispInfoB) {
    MeasDispInfoB->Markers = 2;
    SetDualMarkers(zv::res::SASW_DISPLAY_B);
  }
}

}  // namespace zv::app
