/*
 * Draws the EXDTHD page's graph: the experimental dispersion curves (the included pairs' points,
 * and the global and per-pair array curves of FModelParam) and the theoretical curves of
 * TheoDispInfo. The axes use the quantities and limits held in EXDTHDScale. ExdThdCurvPlot reads
 * the page's selectors and sets up the axes. It then stages every available curve into Curve
 * vectors and autoscales over all of them, whether plotted or not. Only then does it plot the
 * curves the selectors choose, with graph refresh switched off meanwhile. The axis dialog copies
 * EXDTHDScale into EXD_SCALE and writes accepted edits back before a redraw, while the colour and
 * marker rings store into a record and redraw.
 */
#include "modeling/panels/exdthd_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/panels/rep_curve_data.h"
#include "project/records/display_settings.h"
#include "analysis/rep/curve_view.h"
#include "project/database.h"
#include "project/resource/exd_scale.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/database.h"
#include "project/resource/exd_scale.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/records/exdthd_scale.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/length_unit.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;
using zv::project::DispAxisSettings;

// Velocities not above this count as empty slots: array curves, and a theoretical global curve,
// skip such points, and the NaN test `!(v > kTiny)` also skips NaN.
constexpr double kTiny = 1e-10;

// Panel handles from the project's slots; callers treat a handle <= 0 as a panel that is not
// loaded.
int Page() {
  return zv::project::PanelHandle(zv::project::kSlotEXDTHD);
}
int Dialog() {
  return zv::project::PanelHandle(zv::project::kSlotEXD_SCALE);
}

// Only 0, 1 and 2 are valid axis quantities (see Pick); any other stored type falls back to the
// caller's default, so a corrupt XType still indexes the limit arrays within range.
int Quantity(int type, int fallback) {
  return type >= 0 && type <= 2 ? type : fallback;
}

// 0 selects velocity, 1 frequency, and any other value wavelength.
double Pick(int q, double vel, double freq, double wl) {
  return q == 0 ? vel : q == 1 ? freq : wl;
}

// Bounds-checked read: an index outside the vector yields 0.0, so counts larger than the stored
// vectors give zero values instead of reading past the end.
double At(const std::vector<double>& v, long i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}

// x and y are parallel and always the same length, because Add pushes to both or to neither;
// marker and color are indices resolved only when plotting.
struct Curve {
  std::vector<double> x, y;
  int marker = zv::project::kSolidCircleMarker;
  int color = zv::project::kBlueIndex;
};

// Every curve is built before anything is plotted, so autoscaling can see all of them; hasGlobal
// is set only when the record has at least one global point.
struct Staged {
  Curve global;
  bool hasGlobal = false;
  std::vector<Curve> composite, arrays, theory;
};

// A point is dropped when either chosen coordinate is NaN or infinite, which keeps x and y paired.
void Add(Curve& c, int xq, int yq, double vel, double freq, double wl) {
  const double x = Pick(xq, vel, freq, wl), y = Pick(yq, vel, freq, wl);
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  c.x.push_back(x);
  c.y.push_back(y);
}

// The global curve (all its points) and the array curves (points above 1e-10) of a record.
Curve GlobalCurve(const FModelRecord& r, int xq, int yq, bool onlyNonZero) {
  Curve c{{}, {}, r.plotMarker, r.plotColor};
  // onlyNonZero is false for the experimental global curve, so its zero velocities are plotted; it
  // is true for the theoretical one.
  for (long p = 0; p < r.nDispPointsG; ++p) {
    const double v = At(r.velocityG, p);
    if (onlyNonZero && !(v > kTiny)) continue;
    Add(c, xq, yq, v, At(r.frequencyG, p), At(r.wavelengthG, p));
  }
  return c;
}

// Array values are interleaved by pair: point p of curve k sits at p*stride+k, so stride must be
// the owning record's curve count, while curves may be smaller.
std::vector<Curve> ArrayCurves(const FModelRecord& r, int curves, int stride, int xq, int yq) {
  std::vector<Curve> out;
  for (int k = 0; k < curves; ++k) {
    Curve c{{}, {}, r.plotMarker, r.plotColor};
    for (long p = 0; p < r.nDispPoints; ++p) {
      // Example: stride 7, curve k=2, point p=3 gives index 23.
      const long at = p * stride + k;
      const double v = At(r.velocityA, at);
      if (!(v > kTiny)) continue;
      // xArray[p] is shared by all curves and is passed in the frequency slot, so the frequency
      // quantity of an array point is its x sample.
      Add(c, xq, yq, v, At(r.xArray, p), At(r.wavelengthA, at));
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Yields one curve per included pair with usable points, in pair-list order (positions are
// 1-based); null, excluded or empty pairs add nothing.
void StageComposite(Staged& s, int exdType, int xq, int yq) {
  const zv::analysis::RepCurveData data = zv::analysis::DatabaseRepCurveData();
  const int count = zv::lists::ListNumItems(data.pairs);
  const bool grayPairs = exdType == 4 || exdType == 5;
  for (int position = 1; position <= count; ++position) {
    zv::project::PMeasInfo* pair = zv::lists::ListGetItem(data.pairs, position);
    if (pair == nullptr) continue;
    zv::project::KeyRecords records;
    zv::project::GetInfoFromKey(pair->Key, zv::project::ProjID, zv::project::measID, records);
    // Only the first n entries of the pair's DispVel, DispFreq and DispWavelength are read.
    const int n = zv::analysis::UsablePointCount(*pair);
    if (pair->Included != 1 || n <= 0) continue;
    Curve c;
    c.marker = pair->Marker;
    zv::project::AssignCurveColor(pair->Color);
    c.color = grayPairs ? zv::project::kLightGrayIndex : pair->Color;
    for (int j = 0; j < n; ++j) Add(c, xq, yq, pair->DispVel[j], pair->DispFreq[j], pair->DispWavelength[j]);
    s.composite.push_back(std::move(c));
  }
}

// The theory curves are read with the theory record's own stride but capped at the experimental
// pair count; a dispCurvType other than 1 or 2 stages no theory curve.
Staged Stage(int exdType, int xq, int yq) {
  Staged s;
  // Dereferenced without checks: ExdThdCurvPlot returns early unless both records exist.
  const FModelRecord& f = *FModelParam;
  const FModelRecord& t = *TheoDispInfo;
  if (f.nDispPointsG >= 1) {
    s.global = GlobalCurve(f, xq, yq, false);
    s.hasGlobal = true;
  }
  StageComposite(s, exdType, xq, yq);
  if (f.dispCurvType == 2) s.arrays = ArrayCurves(f, f.nDispCurves, f.nDispCurves, xq, yq);
  if (t.dispCurvType == 2)
    s.theory = ArrayCurves(t, std::min(f.nDispCurves, t.nDispCurves), t.nDispCurves, xq, yq);
  else if (t.dispCurvType == 1)
    s.theory.push_back(GlobalCurve(t, xq, yq, true));
  return s;
}

// Manual limits are usable only if finite and strictly increasing, with a positive low end on a
// log axis; for example, lo 0 and hi 100 on a log axis are rejected.
bool Showable(double lo, double hi, int log) {
  return std::isfinite(lo) && std::isfinite(hi) && lo < hi && (log != 1 || lo > 0.0);
}

// Limits are indexed by the axis quantity, so each quantity keeps its own range; stored limits
// that are not showable fall back to autoscaling rather than raising an error.
void SetupAxes(const DispAxisSettings& a, int xq, int yq) {
  const int page = Page();
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::XMapMode,
                       a.XLinLog == 1 ? ui::MapMode::Log : ui::MapMode::Linear);
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::YMapMode,
                       a.YLinLog == 1 ? ui::MapMode::Log : ui::MapMode::Linear);
  const struct {
    ui::Axis axis;
    int autoScale, log;
    double lo, hi;
  } axes[] = {{ui::Axis::X, a.XAutoScale, a.XLinLog, a.XMin[static_cast<std::size_t>(xq)],
               a.XMax[static_cast<std::size_t>(xq)]},
              {ui::Axis::Y, a.YAutoScale, a.YLinLog, a.YMin[static_cast<std::size_t>(yq)],
               a.YMax[static_cast<std::size_t>(yq)]}};
  for (const auto& ax : axes) {
    // Each axis is reset to autoscale first, so a previous manual range never lingers when the new
    // limits are refused.
    ui::SetAxisScalingMode(page, EXDTHD_GRAPH, ax.axis, ui::ScaleMode::AutoScale, 0.0, 0.0);
    if (ax.autoScale != 1 && Showable(ax.lo, ax.hi, ax.log))
      ui::SetAxisScalingMode(page, EXDTHD_GRAPH, ax.axis, ui::ScaleMode::Manual, ax.lo, ax.hi);
  }
  // Axis titles carry the project's current length-unit symbol, so they follow a unit change on
  // the next redraw.
  const std::string unit = zv::project::LengthUnitSymbol(zv::project::LengthUnitFactor);
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::XName, zv::analysis::DispAxisName(xq, unit));
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::YName, zv::analysis::DispAxisName(yq, unit));
}

// lo and hi refer to EXDTHDScale's per-quantity limits, so computed limits persist and appear
// later in the axis dialog.
void Autoscale(ui::Axis axis, int log, const std::vector<const Curve*>& curves, double& lo, double& hi) {
  std::vector<const std::vector<double>*> values;
  bool positive = false;
  for (const Curve* c : curves) {
    const std::vector<double>& v = axis == ui::Axis::X ? c->x : c->y;
    values.push_back(&v);
    positive = positive || std::any_of(v.begin(), v.end(), [](double x) { return x > 0.0; });
  }
  // A log axis over data with no positive value keeps its previous limits.
  if (log == 1 && !positive) return;
  const zv::analysis::AxisLimits limits = zv::analysis::AutoscaleLimits(values, log == 1);
  // When AutoscaleLimits cannot form limits (for example, with no points at all), both the stored
  // limits and the autoscale mode set by SetupAxes stay.
  if (!limits.formed) return;
  lo = limits.lo;
  hi = limits.hi;
  // Limits are stored even when not showable, but they are applied as a manual range only when
  // Showable accepts them.
  if (Showable(lo, hi, log))
    ui::SetAxisScalingMode(Page(), EXDTHD_GRAPH, axis, ui::ScaleMode::Manual, lo, hi);
}

// Empty curves are skipped; the marker index is clamped into the valid range, so for example -3
// draws as marker 0.
void Plot(const Curve& c) {
  if (c.x.empty()) return;
  ui::PlotXY(Page(), EXDTHD_GRAPH, c.x.data(), c.y.data(), static_cast<int>(c.x.size()),
             ui::PlotStyle::Scatter,
             static_cast<ui::PointStyle>(std::clamp(c.marker, 0, zv::project::kCurveMarkerCount - 1)),
             ui::LineStyle::Solid, 1, zv::project::CurveColorOf(c.color));
}

// A choice of -1 plots every curve, a valid index plots that one curve, and any other value (such
// as -2 or an index past the end) plots nothing.
void PlotChosen(const std::vector<Curve>& curves, int choice) {
  if (choice == -1)
    for (const Curve& c : curves) Plot(c);
  else if (choice >= 0 && static_cast<std::size_t>(choice) < curves.size())
    Plot(curves[static_cast<std::size_t>(choice)]);
}

// SELDISPCURV 2 targets TheoDispInfo and any other value targets FModelParam; the member pointer
// picks colour or marker; a missing record skips the store but the graph is still redrawn.
int StoreStyle(int ring, int FModelRecord::*field) {
  const int page = Page();
  int which = 1, value = 0;
  ui::GetCtrlVal(page, EXDTHD_SELDISPCURV, which);
  ui::GetCtrlVal(page, ring, value);
  FModelRecord* r = which == 2 ? TheoDispInfo.get() : FModelParam.get();
  if (r) r->*field = value;
  ExdThdCurvPlot();
  return 0;
}

}  // namespace

// -1 also covers a missing EXDTHDScale, which the header does not mention.
int ExdThdCurvPlot() {
  const int page = Page();
  if (page <= 0 || !FModelParam || !TheoDispInfo || !EXDTHDScale) return -1;
  DispAxisSettings& a = *EXDTHDScale;
  int exdType = 0, thdType = -1, arrayId = -1;
  ui::GetCtrlVal(page, EXDTHD_EXDTYPE, exdType);
  ui::GetCtrlVal(page, EXDTHD_THDTYPE, thdType);
  ui::GetCtrlVal(page, EXDTHD_ARRAYDISPID, arrayId);
  // The shared colour counter is reset to 0 once it exceeds 18, before StageComposite calls
  // AssignCurveColor.
  if (zv::project::CurveColorCounter > 18) zv::project::CurveColorCounter = 0;

  // Refresh stays off from here to the end, so the deletion and every plot appear in a single
  // repaint when it is switched back on.
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::RefreshGraph, 0);
  ui::DeleteGraphPlot(page, EXDTHD_GRAPH, -1);
  const int xq = Quantity(a.XType, zv::project::kAxisWavelength);
  const int yq = Quantity(a.YType, zv::project::kAxisPhaseVelocity);
  SetupAxes(a, xq, yq);
  const Staged s = Stage(exdType, xq, yq);

  std::vector<const Curve*> all;
  // Pointers into s remain valid because s outlives all of their uses below.
  if (s.hasGlobal) all.push_back(&s.global);
  for (const auto* group : {&s.composite, &s.arrays, &s.theory})
    for (const Curve& c : *group) all.push_back(&c);
  if (a.XAutoScale == 1)
    Autoscale(ui::Axis::X, a.XLinLog, all, a.XMin[static_cast<std::size_t>(xq)],
              a.XMax[static_cast<std::size_t>(xq)]);
  if (a.YAutoScale == 1)
    Autoscale(ui::Axis::Y, a.YLinLog, all, a.YMin[static_cast<std::size_t>(yq)],
              a.YMax[static_cast<std::size_t>(yq)]);

  // exdType 1 to 3 plot the composite curves, 2 and 4 the global curve, and 3 and 5 the array
  // curves chosen by ARRAYDISPID; 0 plots no experimental curve.
  if (exdType >= 1 && exdType <= 3)
    for (const Curve& c : s.composite) Plot(c);
  if ((exdType == 2 || exdType == 4) && s.hasGlobal) Plot(s.global);
  if (exdType == 3 || exdType == 5) PlotChosen(s.arrays, arrayId);
  // THDTYPE -2 hides the theory, -1 shows every theory curve, and an index shows that one curve.
  if (thdType != -2) PlotChosen(s.theory, thdType);
  ui::SetCtrlAttribute(page, EXDTHD_GRAPH, ui::Attr::RefreshGraph, 1);
  return 0;
}

void ShowExdThdAxisDialog() {
  const int d = Dialog();
  if (d <= 0 || !EXDTHDScale) return;
  const DispAxisSettings& s = *EXDTHDScale;
  // Limits of the stored quantities (falling back to 2 and 0) are shown, each one both as "%lg"
  // text and as a numeric entry.
  const auto xq = static_cast<std::size_t>(Quantity(s.XType, 2));
  const auto yq = static_cast<std::size_t>(Quantity(s.YType, 0));
  ui::SetCtrlVal(d, EXD_SCALE_XDISPLAY_TYPE, s.XType);
  ui::SetCtrlVal(d, EXD_SCALE_YDISPLAY_TYPE, s.YType);
  ui::SetCtrlVal(d, EXD_SCALE_DSP_XLINEARLOG, s.XLinLog);
  ui::SetCtrlVal(d, EXD_SCALE_DSP_YLINEARLOG, s.YLinLog);
  ui::SetCtrlVal(d, EXD_SCALE_DSP_XAUTOSCALE, s.XAutoScale);
  ui::SetCtrlVal(d, EXD_SCALE_DSP_YAUTOSCALE, s.YAutoScale);
  const struct {
    int text, number;
    double value;
  } fields[] = {{EXD_SCALE_DSP_XMIN, EXD_SCALE_DSP_XMIN_NEW, s.XMin[xq]},
                {EXD_SCALE_DSP_XMAX, EXD_SCALE_DSP_XMAX_NEW, s.XMax[xq]},
                {EXD_SCALE_DSP_YMIN, EXD_SCALE_DSP_YMIN_NEW, s.YMin[yq]},
                {EXD_SCALE_DSP_YMAX, EXD_SCALE_DSP_YMAX_NEW, s.YMax[yq]}};
  for (const auto& f : fields) {
    ui::SetCtrlVal(d, f.text, zv::project::Printf("%lg", f.value));
    ui::SetCtrlVal(d, f.number, f.value);
  }
  ui::DisplayPanel(d);
  ui::SetActivePanel(d);
}

// Any change of the curve-type selector simply redraws, because ExdThdCurvPlot reads the selectors
// itself.
int SetEXDCurveTypeCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ExdThdCurvPlot();
  return 0;
}

int SetTHDCurveTypeCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ExdThdCurvPlot();
  return 0;
}

// Reacting to value changes as well as commits lets the graph follow the ring while it is turned.
int EXDTHDColorCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit && event != ui::kEventValueChanged) return 0;
  return StoreStyle(EXDTHD_COLOR, &FModelRecord::plotColor);
}

int EXDTHDMarkerCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit && event != ui::kEventValueChanged) return 0;
  return StoreStyle(EXDTHD_MARKER, &FModelRecord::plotMarker);
}

int SetupEXDTHDCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventLeftDoubleClick) ShowExdThdAxisDialog();
  return 0;
}

int EXDTHDManualScaleCallback(int, int, int event, void*, int, int) {
  const int d = Dialog();
  if (event != ui::kEventCommit || d <= 0 || !EXDTHDScale) return 0;
  // All edits go to a copy, so a refusal leaves EXDTHDScale untouched.
  DispAxisSettings s = *EXDTHDScale;
  ui::GetCtrlVal(d, EXD_SCALE_XDISPLAY_TYPE, s.XType);
  ui::GetCtrlVal(d, EXD_SCALE_YDISPLAY_TYPE, s.YType);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_XLINEARLOG, s.XLinLog);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_YLINEARLOG, s.YLinLog);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_XAUTOSCALE, s.XAutoScale);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_YAUTOSCALE, s.YAutoScale);
  // The quantities are read before the limits, so the entries land in the slots of the newly
  // chosen quantities; for example, switching XType to 1 writes XMin[1] and XMax[1].
  const int xq = Quantity(s.XType, 2);
  const int yq = Quantity(s.YType, 0);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_XMIN_NEW, s.XMin[static_cast<std::size_t>(xq)]);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_XMAX_NEW, s.XMax[static_cast<std::size_t>(xq)]);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_YMIN_NEW, s.YMin[static_cast<std::size_t>(yq)]);
  ui::GetCtrlVal(d, EXD_SCALE_DSP_YMAX_NEW, s.YMax[static_cast<std::size_t>(yq)]);
  // Judged as the dispersion page's dialog judges them: refused limits leave the settings, the
  // dialog and the graph as they are.
  if (const std::string problem = zv::project::DispAxisLimitsProblem(s, xq, yq); !problem.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, problem);
    return -1;
  }
  *EXDTHDScale = s;
  ui::HidePanel(d);
  ExdThdCurvPlot();
  return 0;
}

// Cancel only hides the dialog: its entries reach EXDTHDScale only through the OK callback.
int EXDTHDManualScaleCancelCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ui::HidePanel(Dialog());
  return 0;
}

// Every registration is attempted; the result is the first negative status, or 0.
int RegisterExdThdGraphCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterCtrlCallback("SetEXDCurveTypeCallback", &SetEXDCurveTypeCallback));
  keep(ui::RegisterCtrlCallback("SetTHDCurveTypeCallback", &SetTHDCurveTypeCallback));
  keep(ui::RegisterCtrlCallback("EXDTHDColorCallback", &EXDTHDColorCallback));
  keep(ui::RegisterCtrlCallback("EXDTHDMarkerCallback", &EXDTHDMarkerCallback));
  keep(ui::RegisterCtrlCallback("SetupEXDTHDCallback", &SetupEXDTHDCallback));
  keep(ui::RegisterCtrlCallback("EXDTHDManualScaleCallback", &EXDTHDManualScaleCallback));
  keep(ui::RegisterCtrlCallback("EXDTHDManualScaleCancelCallback", &EXDTHDManualScaleCancelCallback));
  return status;
}

}  // namespace zv::model
