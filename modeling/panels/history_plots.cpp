#include "modeling/panels/history_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"
#include "modeling/fmodel/results_report.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/runtime.h"
#include "project/length_unit.h"
#include "project/shell_hooks.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

constexpr int kBlack = 0x000000;
constexpr int kRed = 0xFF0000;
constexpr int kBlue = 0x0000FF;
// The light plot area of the page's graphs, as their print-outs have, with a grid that stays
// behind the black profile.
constexpr int kPlotArea = 0xFFFFFF;
constexpr int kGrid = 0xD0D0D0;
// EXDTYPE items of the global and the array representative curves.
constexpr int kExdGlobal = 4;
constexpr int kExdArray = 5;

// The history index the PROFILE graph shows, as DrawHistoryView last drew it.
int shownHistoryIndex = 0;

int Page() {
  return zv::project::PanelHandle(zv::project::kSlotEXDTHD);
}

InvAnalRecord* RecordOf(int h) {
  return h >= 0 ? INV.get() : SMP.get();
}

bool RowExists(const InvAnalRecord* rec, int r) {
  return rec != nullptr && rec->rowVs.allocated() && r >= 0 && r <= rec->rowVs.rhi() &&
         rec->nLayers <= rec->rowDepth.chi() && rec->nLayers <= rec->rowVs.chi() + 1;
}

// Holds the graph's redrawing off for a drawing, with its plots deleted and x linear.
class Drawing {
 public:
  Drawing() : page_(Page()) {
    ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::RefreshGraph, 0);
    ui::DeleteGraphPlot(page_, EXDTHD_PROFILE, -1);
    ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::XMapMode, ui::MapMode::Linear);
  }
  ~Drawing() { ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::RefreshGraph, 1); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // A vertical depth axis grows downwards on the screen, as in the report; iteration numbers
  // grow upwards.
  void Axes(double xmax, double ymax, const char* xname, const char* yname, bool depth) const {
    ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::YReverse, depth ? 1 : 0);
    ui::SetAxisScalingMode(page_, EXDTHD_PROFILE, ui::Axis::X, ui::ScaleMode::Manual, 0.0, xmax);
    ui::SetAxisScalingMode(page_, EXDTHD_PROFILE, ui::Axis::Y, ui::ScaleMode::Manual, 0.0, ymax);
    ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::XName, xname);
    ui::SetCtrlAttribute(page_, EXDTHD_PROFILE, ui::Attr::YName, yname);
  }
  void Curve(const std::vector<double>& x, const std::vector<double>& y, ui::PlotStyle style,
             ui::PointStyle point, ui::LineStyle line, int color) const {
    ui::PlotXY(page_, EXDTHD_PROFILE, x.data(), y.data(), static_cast<int>(x.size()), style, point, line, 1,
               color);
  }

 private:
  int page_;
};

// The nice upper limit of 0..max.
double NiceTop(double max) {
  double lo = 0.0, hi = max;
  numerics::CalcNiceMinMax(0.0, max, 0, lo, hi);
  return hi;
}

bool Finite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

bool UsableRange(double v) {
  return std::isfinite(v) && v > 0.0;
}

// The depth where the drawing of row r ends (rowDepth column nLayers), made positive and stored:
// below the last top by half the thickness above it; a one-layer row ends at its stored
// thickness when positive, else one length unit below its top.
double DrawingEnd(InvAnalRecord& rec, int r) {
  const int n = rec.nLayers;
  double& end = rec.rowDepth[r][n];
  if (end > 0.0) return end;
  if (n >= 2) {
    end = rec.rowDepth[r][n - 1] + 0.5 * rec.rowH[r][n - 2];
  } else {
    const double h = rec.rowH[r][0];
    end = rec.rowDepth[r][0] + (h > 0.0 ? h : 1.0);
  }
  return end;
}

}  // namespace

void DrawProfile(int h) {
  InvAnalRecord* rec = RecordOf(h);
  const int r = std::abs(h);
  Drawing drawing;
  if (!RowExists(rec, r) || rec->nLayers < 1) return;
  const int n = rec->nLayers;
  const double end = DrawingEnd(*rec, r);
  const bool band = h > 0;
  std::vector<double> upper(static_cast<std::size_t>(n)), lower(upper.size());
  double vmax = band ? rec->rowVs[r][0] : 0.0;
  for (int i = 1; i <= n; ++i) {
    const double vs = rec->rowVs[r][i - 1];
    const double sigma = VsSigma(*rec, r, i, band);
    upper[static_cast<std::size_t>(i - 1)] = vs + 2.0 * sigma;
    lower[static_cast<std::size_t>(i - 1)] = vs - 2.0 * sigma;
    vmax = std::max(vmax, band ? vs + 2.0 * sigma : vs);
  }
  vmax *= 1.2;
  const double dmax = 1.1 * end;
  if (!UsableRange(vmax) || !UsableRange(dmax)) return;
  std::vector<double> x, xu, xl, y;
  for (int i = 1; i <= n; ++i) {
    const double top = rec->rowDepth[r][i - 1];
    const double bottom = i == n ? end : rec->rowDepth[r][i];
    for (double depth : {top, bottom}) {
      x.push_back(rec->rowVs[r][i - 1]);
      xu.push_back(upper[static_cast<std::size_t>(i - 1)]);
      xl.push_back(lower[static_cast<std::size_t>(i - 1)]);
      y.push_back(depth);
    }
  }
  if (!Finite(x) || !Finite(y) || (band && (!Finite(xu) || !Finite(xl)))) return;
  drawing.Axes(NiceTop(vmax), NiceTop(dmax), zv::project::LengthAxisName("Shear Wave Velocity", true).c_str(),
               zv::project::LengthAxisName("Depth", false).c_str(), true);
  drawing.Curve(x, y, ui::PlotStyle::ThinLine, ui::PointStyle::NoPoint, ui::LineStyle::Solid, kBlack);
  if (!band) return;
  drawing.Curve(xl, y, ui::PlotStyle::ThinLine, ui::PointStyle::NoPoint, ui::LineStyle::Dot, kRed);
  drawing.Curve(xu, y, ui::PlotStyle::ThinLine, ui::PointStyle::NoPoint, ui::LineStyle::Dot, kRed);
}

void DrawResolution(int h) {
  InvAnalRecord* rec = RecordOf(h);
  const int r = std::abs(h);
  Drawing drawing;
  if (!RowExists(rec, r) || rec->nLayers < 1 || !rec->rowResolution.allocated() ||
      rec->rowResolution.chi() < rec->nLayers - 1)
    return;
  const int n = rec->nLayers;
  const double end = DrawingEnd(*rec, r);
  double rmax = 0.0;
  for (int i = 0; i < n; ++i) rmax = std::max(rmax, rec->rowResolution[r][i]);
  rmax *= 1.2;
  const double dmax = 1.2 * rec->rowDepth[r][n - 1];
  if (!UsableRange(rmax) || !UsableRange(dmax)) return;
  std::vector<double> x, y;
  for (int i = 1; i <= n; ++i) {
    const double bottom = i == n ? end : rec->rowDepth[r][i];
    x.push_back(rec->rowResolution[r][i - 1]);
    y.push_back(0.5 * (rec->rowDepth[r][i - 1] + bottom));
  }
  if (!Finite(x) || !Finite(y)) return;
  drawing.Axes(1.0, NiceTop(dmax), "Resolution of Vs", zv::project::LengthAxisName("Depth", false).c_str(),
               true);
  drawing.Curve(x, y, ui::PlotStyle::ConnectedPoints, ui::PointStyle::SolidCircle, ui::LineStyle::Solid,
                kBlue);
}

void DrawRMSerror(int h) {
  InvAnalRecord* rec = RecordOf(h);
  Drawing drawing;
  if (rec == nullptr || !rec->rowRMS.allocated()) return;
  // INV holds the rows of its last run up to LastInvIteration (a forward run's one row, or the
  // rows an inversion completed); rows beyond it belong to no history the project shows.
  const int first = h >= 0 ? 0 : 1;
  const int rows = h >= 0 ? LastInvIteration : rec->runCount;
  const int last = std::min<long>(rows, rec->rowRMS.hi());
  std::vector<double> x, y;
  double rmax = 0.0;
  for (int row = first; row <= last; ++row) {
    x.push_back(rec->rowRMS[row]);
    y.push_back(row);
    rmax = std::max(rmax, rec->rowRMS[row]);
  }
  rmax *= 1.2;
  const double ymax = rows + 1.0;
  if (!UsableRange(rmax) || !UsableRange(ymax) || x.empty() || !Finite(x)) return;
  drawing.Axes(NiceTop(rmax), ymax, "RMS Error", "Iteration No.", false);
  drawing.Curve(x, y, ui::PlotStyle::Scatter, ui::PointStyle::SolidCircle, ui::LineStyle::Solid, kBlue);
}

void DrawHistoryView(int h) {
  shownHistoryIndex = h;
  int view = 0;
  ui::GetCtrlVal(Page(), EXDTHD_PLOT_INV, view);
  switch (view) {
    case 0:
      DrawProfile(h);
      break;
    case 1:
      DrawResolution(h);
      break;
    case 2:
      DrawRMSerror(h);
      break;
    default:
      break;
  }
}

namespace {

// The steps both selection callbacks share.
bool ShowSelectedRow() {
  if (RefuseDuringRun() || !INV || !SMP || !TheoDispInfo) return false;
  const int page = Page();
  int h = 0;
  ui::GetCtrlVal(page, EXDTHD_ITERNO, h);
  FS_RecallDspCurve(h);
  FS_RecallModelPar(h);
  ExdThdCurvPlot();
  const InvAnalRecord& rec = h >= 0 ? *INV : *SMP;
  const int r = std::abs(h);
  if (rec.rowRMS.allocated() && r <= rec.rowRMS.hi()) ui::SetCtrlVal(page, EXDTHD_RMSERROR, rec.rowRMS[r]);
  DrawHistoryView(h);
  return true;
}

}  // namespace

void StyleModelingGraphs() {
  const int page = Page();
  for (int graph : {EXDTHD_GRAPH, EXDTHD_PROFILE}) {
    ui::SetCtrlAttribute(page, graph, ui::Attr::PlotBgColor, kPlotArea);
    ui::SetCtrlAttribute(page, graph, ui::Attr::GridColor, kGrid);
  }
  ui::SetCtrlAttribute(page, EXDTHD_PROFILE, ui::Attr::YReverse, 1);
}

void ShowLatestHistoryRow() {
  const int page = Page();
  if (page <= 0 || !INV || !SMP || !TheoDispInfo || !FModelParam) return;
  // The row ITERNO highlights; without an item the last row of the inversion's history.
  int h = LastInvIteration > 0 ? LastInvIteration : 0;
  int count = 0;
  ui::GetNumListItems(page, EXDTHD_ITERNO, count);
  if (count > 0) ui::GetCtrlVal(page, EXDTHD_ITERNO, h);
  // An inversion's row or a candidate shows in the inversion face, with its list of rows; else
  // the forward face.
  const int face = h != 0 || LastInvIteration > 0 ? 2 : 1;
  zv::project::SetModelingPageFace(face);
  ui::SetCtrlVal(page, EXDTHD_FMDORINV, face);
  const bool global = h > 0 ? FModelParam->dispCurvType == 1 : TheoDispInfo->dispCurvType != 2;
  ui::SetCtrlIndex(page, EXDTHD_THDTYPE, 1);
  ui::SetCtrlIndex(page, EXDTHD_EXDTYPE, global ? kExdGlobal : kExdArray);
  ui::SetCtrlIndex(page, EXDTHD_ARRAYDISPID, 0);
  // A forward model laid out anew has no row yet: its layer table becomes row 0, as when the
  // inversion panel opens, so that the profile drawn is that of the model shown.
  if (h == 0) StoreGivenModelAsFirstRow();
  FS_RecallDspCurve(h);
  FS_RecallModelPar(h);
  const InvAnalRecord& rec = h >= 0 ? *INV : *SMP;
  const int r = std::abs(h);
  if (rec.rowRMS.allocated() && r <= rec.rowRMS.hi()) ui::SetCtrlVal(page, EXDTHD_RMSERROR, rec.rowRMS[r]);
  ExdThdCurvPlot();
  DrawHistoryView(h);
}

void RedrawModelingGraphs() {
  if (Page() <= 0) return;
  ExdThdCurvPlot();
  DrawHistoryView(shownHistoryIndex);
}

int PlotInvResultCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ShowSelectedRow();
  return 0;
}

int InvAnalIterNoCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit && ShowSelectedRow()) PutTextResultsInBox();
  return 0;
}

int RegisterHistoryPlotCallbacks() {
  int status = ui::RegisterCtrlCallback("PlotInvResultCallback", &PlotInvResultCallback);
  if (int s = ui::RegisterCtrlCallback("InvAnalIterNoCallback", &InvAnalIterNoCallback); s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::model
