/*
 * Draws the dispersion-curve page and handles its graph, lists, rings and axis dialog.
 * DispCurvPlot rebuilds everything on each call. It refills the included and excluded lists from
 * the database pairs, then collects each pair's curve, the global curve and the array curves as
 * finite (x, y) points in the quantities DispCurvDisplay chooses. It autoscales over all of them
 * and plots the subset the DISPCURVTYPE ring selects. The list, colour and marker callbacks write
 * PMeasInfo fields directly and share styledPair, the label whose style the rings show. The axis
 * dialog edits a copy of DispCurvDisplay and replots only when its limits are accepted.
 */
#include "analysis/panels/dispcurv_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/panels/current_pair.h"
#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/records/display_settings.h"
#include "analysis/rep/curve_view.h"
#include "project/database.h"
#include "project/resource/dispcurv.h"
#include "project/resource/dsp_mscale.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/database.h"
#include "project/resource/dispcurv.h"
#include "project/resource/dsp_mscale.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/length_unit.h"
#include "project/shell_hooks.h"

using zv::project::AssignCurveColor;
using zv::project::DispAxisSettings;
using zv::project::DispCurvDisplay;
using zv::project::DispCurveRecord;
using zv::project::kAxisPhaseVelocity;
using zv::project::kBlueIndex;
using zv::project::kCurveColorCount;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

int Page() {
  return zv::project::PanelHandle(zv::project::kSlotDISPCURV);
}
int Dialog() {
  return zv::project::PanelHandle(zv::project::kSlotDSP_MSCALE);
}

/// One collected curve: finite points only.
struct Curve {
  std::vector<double> x;
  std::vector<double> y;
  // The global curve keeps this default marker and is drawn with kBlueIndex. Pair and array curves
  // overwrite both the marker and the colour.
  int marker = project::kSolidCircleMarker;
  int color = kBlueIndex;
};

/// Quantity index for the x axis (others: wavelength) and the y axis (others: velocity).
int XQuantity(int type) {
  // Types 0 to 2 name a quantity directly. Any other type falls back: for example, an XType of 7
  // puts wavelength on x.
  return type >= 0 && type <= 2 ? type : project::kAxisWavelength;
}
int YQuantity(int type) {
  // Same rule for y, where any type outside 0 to 2 plots phase velocity.
  return type >= 0 && type <= 2 ? type : kAxisPhaseVelocity;
}

template <class Value>
Value Pick(int quantity, Value vel, Value freq, Value wl) {
  // Any quantity other than phase velocity or frequency yields the wavelength value.
  return quantity == kAxisPhaseVelocity ? vel : quantity == project::kAxisFrequency ? freq : wl;
}

void AddPoint(Curve& c, double x, double y) {
  // A point with a NaN or infinite coordinate is dropped from both vectors, so x and y always keep
  // the same length.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  c.x.push_back(x);
  c.y.push_back(y);
}

Curve PairCurve(const PMeasInfo& pair, int xq, int yq) {
  Curve c;
  // The pair's Disp arrays are read from index 0 up to UsablePointCount - 1.
  const int n = UsablePointCount(pair);
  for (int j = 0; j < n; ++j) {
    const double x = Pick(xq, pair.DispVel[j], pair.DispFreq[j], pair.DispWavelength[j]);
    const double y = Pick(yq, pair.DispVel[j], pair.DispFreq[j], pair.DispWavelength[j]);
    AddPoint(c, x, y);
  }
  return c;
}

Curve CurveOf(const DispCurveRecord& curve, int xq, int yq) {
  Curve c;
  // These records are read from index 1. Taking the smallest of NumPoints and the three arrays'
  // hi() keeps every index from 1 to n within all three arrays.
  const long n = std::min<long>({curve.NumPoints, curve.Vel.hi(), curve.Freq.hi(), curve.WaveL.hi()});
  for (long i = 1; i <= n; ++i)
    AddPoint(c, Pick(xq, curve.Vel[i], curve.Freq[i], curve.WaveL[i]),
             Pick(yq, curve.Vel[i], curve.Freq[i], curve.WaveL[i]));
  return c;
}

/// Manual limits the graph can show: min < max, and min > 0 on a logarithmic axis.
bool Showable(double lo, double hi, int log) {
  // For example, limits of 0 to 100 on a log axis are refused. NaN or infinite limits are refused
  // too.
  return lo < hi && (log != 1 || lo > 0.0) && std::isfinite(lo) && std::isfinite(hi);
}

void SetAxis(ui::Axis axis, int autoScale, int log, double lo, double hi) {
  const int page = Page();
  // Autoscale is set first, so manual limits that Showable refuses leave the axis autoscaled
  // rather than on its previous range.
  ui::SetAxisScalingMode(page, DISPCURV_GRAPH, axis, ui::ScaleMode::AutoScale, 0.0, 0.0);
  if (autoScale != 1 && Showable(lo, hi, log))
    ui::SetAxisScalingMode(page, DISPCURV_GRAPH, axis, ui::ScaleMode::Manual, lo, hi);
}

void SetupAxes(const DispAxisSettings& s) {
  const int page = Page();
  // The stored limits are kept per quantity, so each axis reads the pair of limits for the
  // quantity it now shows.
  const int xq = XQuantity(s.XType), yq = YQuantity(s.YType);
  ui::SetCtrlAttribute(page, DISPCURV_GRAPH, ui::Attr::XMapMode,
                       s.XLinLog == 1 ? ui::MapMode::Log : ui::MapMode::Linear);
  ui::SetCtrlAttribute(page, DISPCURV_GRAPH, ui::Attr::YMapMode,
                       s.YLinLog == 1 ? ui::MapMode::Log : ui::MapMode::Linear);
  SetAxis(ui::Axis::X, s.XAutoScale, s.XLinLog, s.XMin[xq], s.XMax[xq]);
  SetAxis(ui::Axis::Y, s.YAutoScale, s.YLinLog, s.YMin[yq], s.YMax[yq]);
  const std::string unit = zv::project::LengthUnitSymbol(zv::project::LengthUnitFactor);
  ui::SetCtrlAttribute(page, DISPCURV_GRAPH, ui::Attr::XName, DispAxisName(xq, unit));
  ui::SetCtrlAttribute(page, DISPCURV_GRAPH, ui::Attr::YName, DispAxisName(yq, unit));
}

/// Autoscale of one axis over every collected curve's values on it.
void Autoscale(ui::Axis axis, int log, const std::vector<const Curve*>& curves, double& storedMin,
               double& storedMax) {
  std::vector<const std::vector<double>*> values;
  for (const Curve* c : curves) values.push_back(axis == ui::Axis::X ? &c->x : &c->y);
  // When AutoscaleLimits forms no limits, both the stored limits and the axis mode stay as they
  // were.
  const AxisLimits limits = AutoscaleLimits(values, log == 1);
  if (!limits.formed) return;
  storedMin = limits.lo;
  // The stored limits are written even if Showable then refuses them for the graph.
  storedMax = limits.hi;
  if (Showable(limits.lo, limits.hi, log))
    ui::SetAxisScalingMode(Page(), DISPCURV_GRAPH, axis, ui::ScaleMode::Manual, limits.lo, limits.hi);
}

void Plot(const Curve& c, int colorIndex) {
  // Empty curves draw nothing. The marker is clamped to the valid marker range, so a stored marker
  // of -3 draws as style 0.
  if (c.x.empty()) return;
  ui::PlotXY(Page(), DISPCURV_GRAPH, c.x.data(), c.y.data(), static_cast<int>(c.x.size()),
             ui::PlotStyle::Scatter,
             static_cast<ui::PointStyle>(std::clamp(c.marker, 0, project::kCurveMarkerCount - 1)),
             ui::LineStyle::Solid, 1, project::CurveColorOf(colorIndex));
}

int RestoreRefresh(int result) {
  // Turns graph refresh back on and returns `result` unchanged. Every exit of DispCurvPlot after
  // refresh is turned off goes through here.
  ui::SetCtrlAttribute(Page(), DISPCURV_GRAPH, ui::Attr::RefreshGraph, 1);
  return result;
}

bool HasIncludedPoints(const PairList* pairs) {
  const int count = zv::lists::ListNumItems(pairs);
  for (int position = 1; position <= count; ++position) {
    const PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    // Only an Included value of 1 counts, which is the same test DispCurvPlot uses to list a pair
    // as included.
    if (pair != nullptr && pair->Included == 1 && UsablePointCount(*pair) > 0) return true;
  }
  return false;
}

/// Label of the selected item of a list; false for an empty list.
bool SelectedLabel(int list, std::string& label) {
  int count = 0;
  ui::GetNumListItems(Page(), list, count);
  // An empty list returns false before any label is asked for.
  if (count <= 0) return false;
  int index = -1;
  ui::GetCtrlIndex(Page(), list, index);
  return ui::GetLabelFromIndex(Page(), list, index, label) == ui::kOk;
}

void AppendLabel(int list, const std::string& label) {
  int count = 0;
  ui::GetNumListItems(Page(), list, count);
  // The new item goes at the end with the list's size before insertion as its value.
  ui::InsertListItem(Page(), list, -1, label, count);
}

/// The label of the pair whose colour and marker the COLOR and MARKER rings show (the last one
/// a list click, a move between the lists or a redraw put there); empty when they show none.
std::string styledPair;

/// The pair selected in a list shows its colour and marker on the rings.
int ShowSelectedStyle(int list) {
  std::string label;
  // Returns -1 for an empty list. A label without a matching pair returns 0 and leaves the rings
  // and styledPair unchanged.
  if (!SelectedLabel(list, label)) return -1;
  if (const PMeasInfo* pair = FindPairByLabel(label)) {
    ui::SetCtrlVal(Page(), DISPCURV_COLOR, pair->Color);
    ui::SetCtrlVal(Page(), DISPCURV_MARKER, pair->Marker);
    styledPair = label;
  }
  return 0;
}

/// Moves the selected item of `from` to `to`, setting the pair's Included flag. The rings then
/// show the pair `from` highlights in its place, or, when `from` is left empty, the one `to`
/// highlights.
int MoveSelected(int from, int to, int included) {
  std::string label;
  if (!SelectedLabel(from, label)) return -1;
  PMeasInfo* pair = FindPairByLabel(label);
  // A label without a matching pair returns 0 and moves nothing.
  if (pair == nullptr) return 0;
  pair->Included = included;
  int index = -1;
  // The selected index is read again here so that the delete removes exactly the row whose label
  // was taken.
  ui::GetCtrlIndex(Page(), from, index);
  ui::DeleteListItem(Page(), from, index, 1);
  AppendLabel(to, label);
  // After the delete, the rings show the row `from` now highlights. An empty `from` makes
  // ShowSelectedStyle return -1, so `to` is used instead, and its selection need not be the item
  // just moved.
  if (ShowSelectedStyle(from) < 0) ShowSelectedStyle(to);
  return 0;
}

/// Stores a ring's value into the pair whose style the rings show, in whichever list it is; -1
/// when the rings show no pair the page lists.
int StoreStyle(int ring, int PMeasInfo::*field) {
  int index = -1;
  // The stored label must still be present in one of the two lists. A redraw clears both lists
  // together with styledPair.
  if (styledPair.empty() ||
      (ui::GetIndexFromLabel(Page(), DISPCURV_LIST_INCLUDED, index, styledPair) != ui::kOk &&
       ui::GetIndexFromLabel(Page(), DISPCURV_LIST_EXCLUDED, index, styledPair) != ui::kOk))
    return -1;
  int value = 0;
  ui::GetCtrlVal(Page(), ring, value);
  // The member pointer selects Marker or Color, so both ring callbacks share this code.
  if (PMeasInfo* pair = FindPairByLabel(styledPair)) pair->*field = value;
  return 0;
}

}  // namespace

int DispCurvPlot(int /*redraw*/) {
  const int page = Page();
  // Without a page, a database or display settings, the call returns before refresh is turned off,
  // so nothing needs restoring.
  if (page <= 0 || !zv::project::DataBase || !DispCurvDisplay) return -1;
  ui::SetCtrlAttribute(page, DISPCURV_GRAPH, ui::Attr::RefreshGraph, 0);
  const RepCurveData data = DatabaseRepCurveData();
  if (zv::lists::ListNumItems(data.pairs) > 0) {
    int window = 0, chA = 0, chB = 0;
    LookupID(zv::project::ProjID, zv::project::measID, window, chA, chB);
    // LookupID here only refreshes the globals ProjID and measID. When pairs exist but none is
    // included with points, the old plots and lists stay and -1 is returned.
    if (!HasIncludedPoints(data.pairs)) return RestoreRefresh(-1);
  }

  DispAxisSettings& s = *DispCurvDisplay;
  int type = 0;
  ui::GetCtrlVal(page, DISPCURV_DISPCURVTYPE, type);
  // Plots and both lists are rebuilt from scratch each call. styledPair is cleared with them, so
  // it never names an item that is gone.
  ui::DeleteGraphPlot(page, DISPCURV_GRAPH, -1);
  ui::ClearListCtrl(page, DISPCURV_LIST_INCLUDED);
  ui::ClearListCtrl(page, DISPCURV_LIST_EXCLUDED);
  styledPair.clear();
  SetupAxes(s);
  const int xq = XQuantity(s.XType), yq = YQuantity(s.YType);
  // Types 3 and 4 draw the pairs in light gray under the global or array curves.
  const bool grayPairs = type == 3 || type == 4;

  std::vector<Curve> pairCurves, arrayCurves;
  const int count = zv::lists::ListNumItems(data.pairs);
  for (int position = 1; position <= count; ++position) {
    PMeasInfo* pair = zv::lists::ListGetItem(data.pairs, position);
    if (pair == nullptr) continue;
    zv::project::KeyRecords records;
    // GetInfoFromKey writes the pair's IDs into the globals ProjID and measID, which CurveLabel
    // then reads. A pair whose key fails is neither listed nor drawn.
    if (zv::project::GetInfoFromKey(pair->Key, zv::project::ProjID, zv::project::measID, records) == -1)
      continue;
    const std::string label = CurveLabel(zv::project::measID, *pair);
    // Excluded pairs are listed but not drawn. An included pair without usable points appears in
    // neither list.
    if (pair->Included != 1) {
      AppendLabel(DISPCURV_LIST_EXCLUDED, label);
      continue;
    }
    if (UsablePointCount(*pair) <= 0) continue;
    Curve c = PairCurve(*pair, xq, yq);
    c.marker = pair->Marker;
    AssignCurveColor(pair->Color);
    c.color = grayPairs ? project::kLightGrayIndex : pair->Color;
    AppendLabel(DISPCURV_LIST_INCLUDED, label);
    int items = 0;
    ui::GetNumListItems(page, DISPCURV_LIST_INCLUDED, items);
    // Each included pair becomes the selection in turn. After the loop, the last one is selected
    // and its style is on the rings, matching styledPair.
    ui::SetCtrlIndex(page, DISPCURV_LIST_INCLUDED, items - 1);
    // The colour is brought into 0 to kCurveColorCount-1 even when negative, so -1 becomes the
    // last index. In types 3 and 4 this is the light-gray index, not the pair's own colour.
    ui::SetCtrlVal(page, DISPCURV_COLOR,
                   ((c.color % kCurveColorCount) + kCurveColorCount) % kCurveColorCount);
    ui::SetCtrlVal(page, DISPCURV_MARKER, c.marker);
    styledPair = label;
    pairCurves.push_back(std::move(c));
  }

  Curve global;
  const DispCurveRecord* first = zv::lists::ListGetItem(data.global, 1);
  // Only the first global record is used, and only when it holds points.
  const bool hasGlobal = first != nullptr && first->NumPoints > 0;
  if (hasGlobal) global = CurveOf(*first, xq, yq);

  const int arrays = zv::lists::ListNumItems(data.arrays);
  for (int position = 1; position <= arrays; ++position) {
    const DispCurveRecord* curve = zv::lists::ListGetItem(data.arrays, position);
    PMeasInfo* pair = nullptr;
    // `pair` is dereferenced only after CheckifIncluded returned 1. An array curve of an excluded
    // or unknown pair is skipped.
    if (curve == nullptr || CheckifIncluded(data.pairs, curve->Key, curve->Chan1, curve->Chan2, pair) != 1 ||
        curve->NumPoints <= 0)
      continue;
    Curve c = CurveOf(*curve, xq, yq);
    c.marker = pair->Marker;
    // The colour is wrapped into 0 to 17 by the same rule: 20 becomes 2 and -1 becomes 17.
    c.color = ((AssignCurveColor(pair->Color) % 18) + 18) % 18;
    arrayCurves.push_back(std::move(c));
  }

  // Every collected curve enters autoscaling, including ones the chosen type will not draw. The
  // limits therefore do not change with DISPCURVTYPE.
  std::vector<const Curve*> all;
  if (hasGlobal) all.push_back(&global);
  for (const Curve& c : pairCurves) all.push_back(&c);
  for (const Curve& c : arrayCurves) all.push_back(&c);
  // Autoscale writes into the live DispCurvDisplay limits of the quantities now shown, so the axis
  // dialog later shows these values.
  if (s.XAutoScale == 1) Autoscale(ui::Axis::X, s.XLinLog, all, s.XMin[xq], s.XMax[xq]);
  if (s.YAutoScale == 1) Autoscale(ui::Axis::Y, s.YLinLog, all, s.YMin[yq], s.YMax[yq]);

  // Type 0 draws pairs only, 1 the global curve, 2 the arrays, 3 pairs and global, and 4 pairs and
  // arrays.
  if (type == 0 || type == 3 || type == 4)
    for (const Curve& c : pairCurves) Plot(c, c.color);
  if ((type == 1 || type == 3) && hasGlobal) Plot(global, kBlueIndex);
  if (type == 2 || type == 4)
    for (const Curve& c : arrayCurves) Plot(c, c.color);
  return RestoreRefresh(0);
}

void ShowDispAxisDialog() {
  const int d = Dialog();
  if (d <= 0 || !DispCurvDisplay) return;
  const DispAxisSettings& s = *DispCurvDisplay;
  // Only the limits of the currently chosen quantities are shown. Each one goes both to a text
  // field printed with %lg and to a numeric field.
  const int xq = XQuantity(s.XType), yq = YQuantity(s.YType);
  ui::SetCtrlVal(d, DSP_MSCALE_XDISPLAY_TYPE, s.XType);
  ui::SetCtrlVal(d, DSP_MSCALE_YDISPLAY_TYPE, s.YType);
  ui::SetCtrlVal(d, DSP_MSCALE_DSP_XLINEARLOG, s.XLinLog);
  ui::SetCtrlVal(d, DSP_MSCALE_DSP_YLINEARLOG, s.YLinLog);
  ui::SetCtrlVal(d, DSP_MSCALE_DSP_XAUTOSCALE, s.XAutoScale);
  ui::SetCtrlVal(d, DSP_MSCALE_DSP_YAUTOSCALE, s.YAutoScale);
  const struct {
    int text;
    int number;
    double value;
  } fields[] = {{DSP_MSCALE_DSP_XMIN, DSP_MSCALE_DSP_XMIN_NEW, s.XMin[xq]},
                {DSP_MSCALE_DSP_XMAX, DSP_MSCALE_DSP_XMAX_NEW, s.XMax[xq]},
                {DSP_MSCALE_DSP_YMIN, DSP_MSCALE_DSP_YMIN_NEW, s.YMin[yq]},
                {DSP_MSCALE_DSP_YMAX, DSP_MSCALE_DSP_YMAX_NEW, s.YMax[yq]}};
  for (const auto& f : fields) {
    ui::SetCtrlVal(d, f.text, zv::project::Printf("%lg", f.value));
    ui::SetCtrlVal(d, f.number, f.value);
  }
  ui::DisplayPanel(d);
  ui::SetActivePanel(d);
}

int SetDispCurveTypeCallback(int, int, int event, void*, int, int) {
  // The argument 1 is ignored by DispCurvPlot, which always redraws everything.
  if (event == ui::kEventCommit) DispCurvPlot(1);
  return 0;
}

int DispCurveMarkerCallback(int, int, int event, void*, int, int) {
  // On a commit this returns -1 when the rings show no pair the page lists.
  return event == ui::kEventCommit ? StoreStyle(DISPCURV_MARKER, &PMeasInfo::Marker) : 0;
}

int DispCurveColorCallback(int, int, int event, void*, int, int) {
  return event == ui::kEventCommit ? StoreStyle(DISPCURV_COLOR, &PMeasInfo::Color) : 0;
}

int ExludeDispCurveCallback(int, int, int event, void*, int, int) {
  return event == ui::kEventCommit ? MoveSelected(DISPCURV_LIST_INCLUDED, DISPCURV_LIST_EXCLUDED, 0) : 0;
}

int IncludeDispCurveCallback(int, int, int event, void*, int, int) {
  return event == ui::kEventCommit ? MoveSelected(DISPCURV_LIST_EXCLUDED, DISPCURV_LIST_INCLUDED, 1) : 0;
}

int ExcludedDispCurveListCallback(int panel, int, int event, void*, int, int) {
  // A double click on the excluded list acts as the Include button, and a single click shows the
  // pair's style.
  if (event == ui::kEventLeftDoubleClick)
    return IncludeDispCurveCallback(panel, DISPCURV_INCLUDE_BUTTON, ui::kEventCommit, nullptr, 0, 0);
  if (event == ui::kEventValueChanged || event == ui::kEventLeftClick)
    return ShowSelectedStyle(DISPCURV_LIST_EXCLUDED);
  return 0;
}

int IncludedDispCurveListCallback(int panel, int, int event, void*, int, int) {
  // A double click on the included list acts as the Exclude button.
  if (event == ui::kEventLeftDoubleClick)
    return ExludeDispCurveCallback(panel, DISPCURV_EXCLUDE_BUTTON, ui::kEventCommit, nullptr, 0, 0);
  if (event == ui::kEventValueChanged || event == ui::kEventLeftClick)
    return ShowSelectedStyle(DISPCURV_LIST_INCLUDED);
  return 0;
}

int RedrawDispCurvCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) DispCurvPlot(1);
  return 0;
}

int SetupDispCurveCallback(int panel, int control, int event, void*, int, int) {
  if (event == ui::kEventCommit) {
    double x = 0.0, y = 0.0;
    // Reads cursor 1 of the graph into the coordinate readout.
    ui::GetGraphCursor(panel, control, 1, x, y);
    ui::SetCtrlVal(panel, DISPCURV_COORD, CursorReadout(x, y));
  } else if (event == ui::kEventLeftDoubleClick) {
    ShowDispAxisDialog();
  }
  return 0;
}

int DSPManualScaleCallback(int panel, int, int event, void*, int, int) {
  if (event != ui::kEventCommit || !DispCurvDisplay) return 0;
  // Read into a copy: refused limits leave the settings, the dialog and the graph as they are.
  DispAxisSettings s = *DispCurvDisplay;
  ui::GetCtrlVal(panel, DSP_MSCALE_XDISPLAY_TYPE, s.XType);
  ui::GetCtrlVal(panel, DSP_MSCALE_YDISPLAY_TYPE, s.YType);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_XLINEARLOG, s.XLinLog);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_YLINEARLOG, s.YLinLog);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_XAUTOSCALE, s.XAutoScale);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_YAUTOSCALE, s.YAutoScale);
  // The quantities come from the newly read types, so the new limits land in the slots of the
  // quantities just chosen.
  const int xq = XQuantity(s.XType), yq = YQuantity(s.YType);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_XMIN_NEW, s.XMin[xq]);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_XMAX_NEW, s.XMax[xq]);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_YMIN_NEW, s.YMin[yq]);
  ui::GetCtrlVal(panel, DSP_MSCALE_DSP_YMAX_NEW, s.YMax[yq]);
  if (const std::string problem = DispAxisLimitsProblem(s, xq, yq); !problem.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, problem);
    return -1;
  }
  *DispCurvDisplay = s;
  ui::HidePanel(panel);
  // The dialog hides only after the limits are accepted, then the graph is redrawn with them.
  DispCurvPlot(1);
  return 0;
}

int DSPManualScaleCancelCallback(int panel, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ui::HidePanel(panel);
  return 0;
}

void DispersionModeCallback(int, int, void*, int) {
  using namespace zv::project;
  // Hides the measurement set-up panel, switches the main page, and reads the project ID from
  // HMSETUP again so the title names it.
  ui::SetPanelAttribute(PanelHandle(kSlotMEASSETUP), ui::Attr::Visible, 0);
  SwitchToMainPage(kSlotDISPCURV);
  ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), HMSETUP_PROJID, ProjID);
  ui::SetPanelAttribute(PanelHandle(kSlotSASW), ui::Attr::Title,
                        Printf("%s - %s [%s]", ProgramTitle.c_str(), ProjID.c_str(), "Dispersion Curve"));
  DispCurvPlot(1);
}

void RedrawMenuCallback(int, int, void*, int) {
  DispCurvPlot(1);
}

void DispCVAxisAttrMenuCallback(int, int, void*, int) {
  ShowDispAxisDialog();
}

void CalcRepDispMenuCallback(int, int, void*, int) {
  using namespace zv::project;
  const int cdisp = PanelHandle(kSlotCDISPPNL);
  const int main = PanelHandle(kSlotPANEL);
  ui::DisplayPanel(cdisp);
  int top = 0, left = 0, width = 0;
  ui::GetPanelAttribute(main, ui::Attr::Top, top);
  ui::GetPanelAttribute(main, ui::Attr::Left, left);
  ui::GetPanelAttribute(main, ui::Attr::Width, width);
  ui::SetPanelAttribute(cdisp, ui::Attr::Top, top);
  // Places the representative-curve panel against the right edge of the main panel, aligned with
  // its top.
  ui::SetPanelAttribute(cdisp, ui::Attr::Left, left + width);
  ui::SetActivePanel(cdisp);
  int window = 0, chA = 0, chB = 0;
  LookupID(ProjID, measID, window, chA, chB);
  // The panel is filled only when the current window names a measurement whose key is found.
  // Otherwise it opens with its previous contents.
  if (!measID.empty() && GetKeyFromID(ProjID, measID) != -1) FillRepCurvePanel();
}

int RegisterDispCurvCallbacks() {
  int status = 0;
  // keep stores only the first negative status, while every registration after it still runs.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterCtrlCallback("SetDispCurveTypeCallback", &SetDispCurveTypeCallback));
  keep(ui::RegisterCtrlCallback("DispCurveMarkerCallback", &DispCurveMarkerCallback));
  keep(ui::RegisterCtrlCallback("DispCurveColorCallback", &DispCurveColorCallback));
  keep(ui::RegisterCtrlCallback("ExludeDispCurveCallback", &ExludeDispCurveCallback));
  keep(ui::RegisterCtrlCallback("IncludeDispCurveCallback", &IncludeDispCurveCallback));
  keep(ui::RegisterCtrlCallback("ExcludedDispCurveListCallback", &ExcludedDispCurveListCallback));
  keep(ui::RegisterCtrlCallback("IncludedDispCurveListCallback", &IncludedDispCurveListCallback));
  keep(ui::RegisterCtrlCallback("RedrawDispCurvCallback", &RedrawDispCurvCallback));
  keep(ui::RegisterCtrlCallback("SetupDispCurveCallback", &SetupDispCurveCallback));
  keep(ui::RegisterCtrlCallback("DSPManualScaleCallback", &DSPManualScaleCallback));
  keep(ui::RegisterCtrlCallback("DSPManualScaleCancelCallback", &DSPManualScaleCancelCallback));
  keep(ui::RegisterMenuCallback("DispersionModeCallback", &DispersionModeCallback));
  keep(ui::RegisterMenuCallback("RedrawMenuCallback", &RedrawMenuCallback));
  keep(ui::RegisterMenuCallback("DispCVAxisAttrMenuCallback", &DispCVAxisAttrMenuCallback));
  keep(ui::RegisterMenuCallback("CalcRepDispMenuCallback", &CalcRepDispMenuCallback));
  return status;
}

}  // namespace zv::analysis
