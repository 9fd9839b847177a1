/*
 * Keeps the tomography view in step with the project's global dispersion curves and the shared
 * TMGConfig. SetupTomografPanel sorts curves into the two lists by TomoFlag and derives the
 * ranges. SetupTMGConfig and RefreshTMGColorScale push the configuration into the controls, and
 * UpdateTMGConfig reads it back only after TomographyLimitsProblem accepts it. GenerateGridAndPlot
 * reuses the kriged grid only while TMGGridSamples equals the sample row of the curves now
 * flagged; otherwise ComputeGrid kriges anew and stores the grid and that row together. The
 * include and exclude callbacks change TomoFlag, so the next image draw sees a different sample
 * row and kriges again.
 */
#include "analysis/panels/tomography_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/lsq/index_sort.h"
#include "project/records/display_settings.h"
#include "analysis/tomo/stacked_curves.h"
#include "project/database.h"
#include "project/entry_limits.h"
#include "project/resource/tmgrafpnl.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::ColorLevel;
using zv::project::GDisp;
using zv::project::TMGConfig;
using zv::project::TMGConfigSet;
using zv::res::TMGRAFPNL_COLORSCALE;
using zv::res::TMGRAFPNL_HICOLOR;
using zv::res::TMGRAFPNL_HICOLORVAL;
using zv::res::TMGRAFPNL_INT1COLOR;
using zv::res::TMGRAFPNL_INT2COLOR;
using zv::res::TMGRAFPNL_LIST_EXCLUDED;
using zv::res::TMGRAFPNL_LIST_INCLUDED;
using zv::res::TMGRAFPNL_LOCOLOR;
using zv::res::TMGRAFPNL_LOCOLORVAL;
using zv::res::TMGRAFPNL_SRCPOS;
using zv::res::TMGRAFPNL_TOMOGRAFTYPE;
using zv::res::TMGRAFPNL_TOMOGRAPH;

namespace zv::analysis {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

// Interval counts used when NX or NY is 0; with the defaults the grid has 21 by 11 nodes.
constexpr int kDefaultNX = 20;
constexpr int kDefaultNY = 10;
constexpr int kBlack = 0x000000;
constexpr int kYellow = 0xFFFF00;
// Grey draws each stacked curve's bracket to its position and blue draws the curve itself.
constexpr int kGrey = 0xC0C0C0;
constexpr int kBlue = 0x0000FF;
// Start values of the range search of the panel set-up.
constexpr double kRangeStartMin = 100000.0;

int Panel() {
  return zv::project::PanelHandle(zv::project::kSlotTMGRAFPNL);
}

// v starts at 0 and the call's status is ignored, so an unread control yields 0.
double DoubleVal(int control) {
  double v = 0.0;
  ui::GetCtrlVal(Panel(), control, v);
  return v;
}

int IntVal(int control) {
  int v = 0;
  ui::GetCtrlVal(Panel(), control, v);
  return v;
}

// GDispList is 1-based (items 1..ListNumItems); without a database the vector is empty, and items
// are pushed unchecked, so callers test each pointer.
std::vector<GDisp*> GlobalCurves() {
  std::vector<GDisp*> curves;
  if (!zv::project::DataBase) return curves;
  const auto& list = zv::project::DataBase->GDispList;
  for (int i = 1; i <= zv::lists::ListNumItems(list); ++i) curves.push_back(zv::lists::ListGetItem(list, i));
  return curves;
}

// Linear scan by name text; with duplicate names the first curve in GDispList wins.
GDisp* CurveNamed(const std::string& name) {
  for (GDisp* g : GlobalCurves())
    if (g && project::FieldText(g->Name) == name) return g;
  return nullptr;
}

// The label of the selected item of a curve list, or false for an empty list.
bool SelectedLabel(int list, std::string& label) {
  int index = -1;
  // A failed index read or a negative index means nothing is selected, which callers treat as an
  // empty list.
  if (ui::GetCtrlIndex(Panel(), list, index) != ui::kOk || index < 0) return false;
  return ui::GetLabelFromIndex(Panel(), list, index, label) == ui::kOk;
}

// Moves the selected curve from one list to the end of the other and sets its flag.
int MoveSelected(int from, int to, int flag) {
  std::string label;
  // -1 for an empty list; a label that names no curve returns 0 and leaves both lists unchanged.
  if (!SelectedLabel(from, label)) return -1;
  GDisp* curve = CurveNamed(label);
  if (curve == nullptr) return 0;
  curve->TomoFlag = flag;
  int index = 0;
  ui::GetCtrlIndex(Panel(), from, index);
  ui::DeleteListItem(Panel(), from, index, 1);
  int count = 0;
  ui::GetNumListItems(Panel(), to, count);
  // Index -1 appends, and the item's value is the target's count before insertion, matching how
  // SetupTomografPanel numbers items.
  ui::InsertListItem(Panel(), to, -1, label, count);
  return 0;
}

void Widen(double v, double& lo, double& hi) {
  // Non-finite values are skipped so NaN or infinity never become a limit; e.g. starting from lo
  // 100000 and hi 0, values 250 and 40 give lo 40 and hi 250.
  if (!std::isfinite(v)) return;
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

// The samples of the flagged curves: each curve's points sorted by wavelength, all of them then
// sorted by position.
void CollectSamples(std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
  for (const GDisp* g : GlobalCurves()) {
    const int n = g ? UsablePoints(*g) : 0;
    // Only curves flagged exactly 1 with at least one usable point contribute, each giving n
    // samples at its own position.
    if (g == nullptr || g->TomoFlag != 1 || n <= 0) continue;
    // Points are stored from index 1, so base()+1 is the first point and only the n usable ones
    // are copied before sorting by wavelength.
    std::vector<double> wl(g->WaveL.base() + 1, g->WaveL.base() + 1 + n);
    std::vector<double> vel(g->Vel.base() + 1, g->Vel.base() + 1 + n);
    sort3(n, wl.data(), vel.data(), nullptr, nullptr, 0);
    for (int k = 0; k < n; ++k) {
      x.push_back(g->Position);
      y.push_back(wl[static_cast<std::size_t>(k)]);
      z.push_back(vel[static_cast<std::size_t>(k)]);
    }
  }
  // Reorders all samples by position, carrying wavelength and velocity along; e.g. curves at 30
  // and 10 with two points each give x = 10, 10, 30, 30.
  sort3(static_cast<int>(x.size()), x.data(), y.data(), z.data(), nullptr, 0);
}

// The samples of the flagged curves as one row: positions, wavelengths, velocities.
std::vector<double> SampleRow(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& z) {
  // The row has 3N values: all positions, then wavelengths, then velocities, and any changed value
  // or order makes it differ from the stored one.
  std::vector<double> row(x);
  row.insert(row.end(), y.begin(), y.end());
  row.insert(row.end(), z.begin(), z.end());
  return row;
}

// True when the grid was kriged from the curves the project now flags: an image of another
// project, or of curves since excluded, included or averaged anew, is not theirs.
bool GridIsOfTheFlaggedCurves() {
  std::vector<double> x, y, z;
  CollectSamples(x, y, z);
  // An empty TMGGridZ never matches, even though an empty sample row would equal an empty stored
  // row.
  return !TMGConfig.TMGGridZ.empty() && SampleRow(x, y, z) == TMGConfig.TMGGridSamples;
}

// Kriges the flagged curves onto the grid of TMGConfig; -1 with its message when no image can
// be computed (the previous grid stays).
int ComputeGrid() {
  TMGConfigSet& t = TMGConfig;
  std::vector<double> x, y, z;
  CollectSamples(x, y, z);
  // Checks run in order: no flagged samples, then the limits, then the kriging itself; each
  // refusal returns before TMGConfig is touched.
  if (x.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, kNoGlobalCurveText);
    return -1;
  }
  if (const std::string problem = TomographyLimitsProblem(t); !problem.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, problem);
    return -1;
  }
  const KrigBounds bounds = get_range();
  const int nx = t.NX > 0 ? t.NX : kDefaultNX;
  const int ny = t.NY > 0 ? t.NY : kDefaultNY;
  // Grid coordinates have one more node than intervals; e.g. NX 20 and NY 10 give 21 x-nodes, 11
  // y-nodes and 231 values, all prefilled with kNoData.
  std::vector<double> gx(static_cast<std::size_t>(nx) + 1), gy(static_cast<std::size_t>(ny) + 1);
  std::vector<double> gz((static_cast<std::size_t>(nx) + 1) * (static_cast<std::size_t>(ny) + 1), kNoData);
  KrigingSummary summary;
  if (DoKriging(x.data(), y.data(), z.data(), static_cast<int>(x.size()), gx.data(), gy.data(), nx, ny,
                gz.data(), bounds, &summary) < 0) {
    ui::MessagePopup(zv::project::ProgramTitle, kTomoRangeText);
    return -1;
  }
  // The grid and its sample row are stored only after kriging succeeds, so a failure keeps the
  // previous grid.
  t.TMGGridX = std::move(gx);
  t.TMGGridY = std::move(gy);
  t.TMGGridZ = std::move(gz);
  t.TMGGridSamples = SampleRow(x, y, z);
  // The count of nodes whose system could not be solved; GenerateGridAndPlot reports it when above
  // 0.
  return summary.unsolvable;
}

}  // namespace

void ForgetTomographyGrid() {
  TMGConfigSet& t = TMGConfig;
  // Clearing the sample row with the grid makes GridIsOfTheFlaggedCurves false until the next
  // kriging; -1 deletes every plot on TOMOGRAPH.
  t.TMGGridX.clear();
  t.TMGGridY.clear();
  t.TMGGridZ.clear();
  t.TMGGridSamples.clear();
  ui::DeleteGraphPlot(Panel(), TMGRAFPNL_TOMOGRAPH, -1);
  t.TMGImagePlot = 0;
}

void ShowTomographyOfProject() {
  ForgetTomographyGrid();
  SetupTomografPanel();
}

// Aggregate order follows KrigBounds: position minimum and maximum, then wavelength minimum and
// maximum.
KrigBounds get_range() {
  const TMGConfigSet& t = TMGConfig;
  return {t.PosMin, t.PosMax, t.WlMin, t.WlMax};
}

void SetupTomografPanel() {
  TMGConfigSet& t = TMGConfig;
  const int p = Panel();
  // Emptied whatever the project holds, so that no curve of a project open before stays listed.
  ui::DeleteGraphPlot(p, TMGRAFPNL_TOMOGRAPH, -1);
  ui::ClearListCtrl(p, TMGRAFPNL_LIST_INCLUDED);
  ui::ClearListCtrl(p, TMGRAFPNL_LIST_EXCLUDED);
  t.TMGImagePlot = 0;
  // Maxima start at 0 and minima at kRangeStartMin so that Widen pulls them to the included data;
  // with no included curve PosMin stays above PosMax, which TomographyLimitsProblem refuses.
  t.PosMax = 0.0;
  t.PosMin = kRangeStartMin;
  t.VelMax = 0.0;
  t.VelMin = kRangeStartMin;
  t.WlMax = 0.0;
  t.WlMin = kRangeStartMin;
  int included = 0, excluded = 0;
  for (const GDisp* g : GlobalCurves()) {
    // Curves without usable points go to neither list.
    if (g == nullptr || UsablePoints(*g) <= 0) continue;
    const std::string name = project::FieldString(g->Name);
    // Any flag other than 1 counts as excluded, and such curves add nothing to the ranges.
    if (g->TomoFlag != 1) {
      ui::InsertListItem(p, TMGRAFPNL_LIST_EXCLUDED, -1, name, excluded++);
      continue;
    }
    ui::InsertListItem(p, TMGRAFPNL_LIST_INCLUDED, -1, name, included++);
    for (int k = 1, n = UsablePoints(*g); k <= n; ++k) {
      Widen(g->Vel[k], t.VelMin, t.VelMax);
      Widen(g->WaveL[k], t.WlMin, t.WlMax);
    }
    Widen(g->Position, t.PosMin, t.PosMax);
  }
  // Only 0 is replaced; other out-of-range counts stay and are refused later by
  // TomographyLimitsProblem.
  if (t.NX == 0) t.NX = kDefaultNX;
  if (t.NY == 0) t.NY = kDefaultNY;
  ui::SetCtrlAttribute(p, TMGRAFPNL_TOMOGRAPH, ui::Attr::XName, "Distance");
  ui::SetCtrlAttribute(p, TMGRAFPNL_TOMOGRAPH, ui::Attr::YName, "Wavelength");
  SetupTMGConfig();
}

void SetupTMGConfig() {
  const TMGConfigSet& t = TMGConfig;
  const int p = Panel();
  ui::SetCtrlVal(p, TMGRAFPNL_DMIN, t.PosMin);
  ui::SetCtrlVal(p, TMGRAFPNL_DMAX, t.PosMax);
  ui::SetCtrlVal(p, TMGRAFPNL_NX, t.NX);
  ui::SetCtrlVal(p, TMGRAFPNL_WLMIN, t.WlMin);
  ui::SetCtrlVal(p, TMGRAFPNL_WLMAX, t.WlMax);
  ui::SetCtrlVal(p, TMGRAFPNL_NY, t.NY);
  // SRCPOS shows a selected included curve's position, so it restarts at 0 when the panel is
  // refilled.
  ui::SetCtrlVal(p, TMGRAFPNL_SRCPOS, 0.0);
  RefreshTMGColorScale();
}

std::string TomographyLimitsProblem(const TMGConfigSet& t) {
  using zv::project::WithinEntryRange;
  // Checks run in order and the first failure's message is returned.
  for (double v : {t.PosMin, t.PosMax, t.WlMin, t.WlMax})
    if (!WithinEntryRange(v)) return "The distance and wavelength limits must lie between -1e9 and 1e9.";
  // The negated comparisons also refuse equal limits, e.g. WlMin = WlMax = 5 gives kTomoRangeText.
  if (!(t.PosMax > t.PosMin) || !(t.WlMax > t.WlMin)) return kTomoRangeText;
  if (t.NX < 1 || t.NX > kMaxTomoIntervals || t.NY < 1 || t.NY > kMaxTomoIntervals)
    return zv::project::Printf("The grid intervals must lie in 1..%d.", kMaxTomoIntervals);
  // Equal velocity limits pass here, unlike the distance and wavelength ranges.
  if (!WithinEntryRange(t.VelMin) || !WithinEntryRange(t.VelMax) || t.VelMin > t.VelMax)
    return "The velocity limits must lie between -1e9 and 1e9, the minimum not above the maximum.";
  return {};
}

int UpdateTMGConfig() {
  // Read into a copy: refused limits leave the configuration as it was.
  TMGConfigSet t = TMGConfig;
  t.PosMin = DoubleVal(TMGRAFPNL_DMIN);
  t.PosMax = DoubleVal(TMGRAFPNL_DMAX);
  t.NX = IntVal(TMGRAFPNL_NX);
  t.WlMin = DoubleVal(TMGRAFPNL_WLMIN);
  t.WlMax = DoubleVal(TMGRAFPNL_WLMAX);
  t.NY = IntVal(TMGRAFPNL_NY);
  // A 0 entry becomes the default before the check, so 0 is accepted while negative counts are
  // refused.
  if (t.NX == 0) t.NX = kDefaultNX;
  if (t.NY == 0) t.NY = kDefaultNY;
  t.LOCOLOR = IntVal(TMGRAFPNL_LOCOLOR);
  t.INT1COLOR = IntVal(TMGRAFPNL_INT1COLOR);
  t.INT2COLOR = IntVal(TMGRAFPNL_INT2COLOR);
  t.HICOLOR = IntVal(TMGRAFPNL_HICOLOR);
  // The velocity range of the colours is read from the low and high colour value controls.
  t.VelMin = DoubleVal(TMGRAFPNL_LOCOLORVAL);
  t.VelMax = DoubleVal(TMGRAFPNL_HICOLORVAL);
  if (const std::string problem = TomographyLimitsProblem(t); !problem.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, problem);
    return -1;
  }
  // TMGConfig is replaced only after the check passes.
  TMGConfig = std::move(t);
  RefreshTMGColorScale();
  return 0;
}

void MakeTMGColorMap() {
  TMGConfigSet& t = TMGConfig;
  // The range is split into thirds; e.g. VelMin 100 and VelMax 400 give VelInt1 200 and VelInt2
  // 300.
  t.VelInt1 = t.VelMin + (t.VelMax - t.VelMin) / 3.0;
  t.VelInt2 = t.VelMin + 2.0 * (t.VelMax - t.VelMin) / 3.0;
  t.TMGColorMap = {ColorLevel{t.VelMin, t.LOCOLOR}, ColorLevel{t.VelInt1, t.INT1COLOR},
                   ColorLevel{t.VelInt2, t.INT2COLOR}, ColorLevel{t.VelMax, t.HICOLOR}};
}

void RefreshTMGColorScale() {
  MakeTMGColorMap();
  TMGConfigSet& t = TMGConfig;
  const int p = Panel();
  // The previous bar is deleted by its handle so repeated refreshes do not stack plots on
  // COLORSCALE.
  if (t.TMGScalePlot > 0) ui::DeleteGraphPlot(p, TMGRAFPNL_COLORSCALE, t.TMGScalePlot);
  t.TMGScalePlot = 0;
  // Two identical rows of the four levels.
  double bar[8];
  ui::ColorMapEntry entries[4];
  for (std::size_t k = 0; k < 4; ++k) {
    bar[k] = bar[k + 4] = t.TMGColorMap[k].value;
    entries[k] = {t.TMGColorMap[k].value, t.TMGColorMap[k].color};
  }
  const int handle = ui::PlotIntensity(p, TMGRAFPNL_COLORSCALE, bar, 4, 2, entries, 4, kBlack, true, true);
  if (handle > 0) t.TMGScalePlot = handle;
  // Cells are centred on integer nodes, so -0.5..3.5 shows all four columns and -0.5..1.5 both
  // rows.
  ui::SetAxisScalingMode(p, TMGRAFPNL_COLORSCALE, ui::Axis::X, ui::ScaleMode::Manual, -0.5, 3.5);
  ui::SetAxisScalingMode(p, TMGRAFPNL_COLORSCALE, ui::Axis::Y, ui::ScaleMode::Manual, -0.5, 1.5);
  ui::SetCtrlVal(p, TMGRAFPNL_LOCOLORVAL, t.VelMin);
  ui::SetCtrlVal(p, TMGRAFPNL_HICOLORVAL, t.VelMax);
  // The intermediate velocities are shown as text with one decimal, e.g. 233.3.
  ui::SetCtrlVal(p, res::TMGRAFPNL_INT1COLORVAL, zv::project::Printf("%.1f", t.VelInt1));
  ui::SetCtrlVal(p, res::TMGRAFPNL_INT2COLORVAL, zv::project::Printf("%.1f", t.VelInt2));
  ui::SetCtrlVal(p, TMGRAFPNL_LOCOLOR, t.LOCOLOR);
  ui::SetCtrlVal(p, TMGRAFPNL_INT1COLOR, t.INT1COLOR);
  ui::SetCtrlVal(p, TMGRAFPNL_INT2COLOR, t.INT2COLOR);
  ui::SetCtrlVal(p, TMGRAFPNL_HICOLOR, t.HICOLOR);
}

int GenerateGridAndPlot(int recompute) {
  TMGConfigSet& t = TMGConfig;
  ui::SetWaitCursor(1);
  int blank = 0;
  // recompute 1 skips the reuse test and always kriges.
  if (recompute == 1 || !GridIsOfTheFlaggedCurves()) {
    // Without a grid of its own curves the view shows no image rather than another one.
    if (recompute != 1) ForgetTomographyGrid();
    blank = ComputeGrid();
    if (blank < 0) {
      // The wait cursor is reset on both return paths.
      ui::SetWaitCursor(0);
      return -1;
    }
  }
  const int p = Panel();
  ui::DeleteGraphPlot(p, TMGRAFPNL_TOMOGRAPH, -1);
  // Node counts, not interval counts: 21 columns and 11 rows with the defaults.
  const int columns = static_cast<int>(t.TMGGridX.size());
  const int rows = static_cast<int>(t.TMGGridY.size());
  ui::ColorMapEntry entries[4];
  for (std::size_t k = 0; k < 4; ++k) entries[k] = {t.TMGColorMap[k].value, t.TMGColorMap[k].color};
  const int handle = ui::PlotIntensity(p, TMGRAFPNL_TOMOGRAPH, t.TMGGridZ.data(), columns, rows, entries, 4,
                                       kYellow, true, true);
  t.TMGImagePlot = handle > 0 ? handle : 0;
  // Node (i, j) lies at x = i, y = j: the axes span the nodes' cells.
  ui::SetAxisScalingMode(p, TMGRAFPNL_TOMOGRAPH, ui::Axis::X, ui::ScaleMode::Manual, -0.5, columns - 0.5);
  ui::SetAxisScalingMode(p, TMGRAFPNL_TOMOGRAPH, ui::Axis::Y, ui::ScaleMode::Manual, -0.5, rows - 0.5);
  ui::SetWaitCursor(0);
  // The blank-node message comes after the image is drawn and does not change the return value.
  if (blank > 0)
    ui::MessagePopup(
        zv::project::ProgramTitle,
        zv::project::Printf(
            "%d nodes of the image were left blank: their kriging system could not be solved.", blank));
  return 0;
}

void PlotStackedGD() {
  std::vector<const GDisp*> curves;
  for (const GDisp* g : GlobalCurves()) curves.push_back(g);
  const StackedView view = StackCurves(curves);
  // Position limits are taken from the stacked view only when it holds a curve.
  if (view.any) {
    TMGConfig.PosMin = view.posMin;
    TMGConfig.PosMax = view.posMax;
  }
  const int p = Panel();
  ui::DeleteGraphPlot(p, TMGRAFPNL_TOMOGRAPH, -1);
  // Autoscaling replaces the manual node scaling the image view sets.
  ui::SetAxisScalingMode(p, TMGRAFPNL_TOMOGRAPH, ui::Axis::X, ui::ScaleMode::AutoScale, 0.0, 0.0);
  ui::SetAxisScalingMode(p, TMGRAFPNL_TOMOGRAPH, ui::Axis::Y, ui::ScaleMode::AutoScale, 0.0, 0.0);
  for (const StackedCurve& c : view.curves) {
    // Relies on each stacked curve having at least one point.
    const std::size_t last = c.x.size() - 1;
    // The grey bracket runs from the first point across to the curve's position, along to the last
    // wavelength, then to the last point.
    const double bx[4] = {c.x[0], c.position, c.position, c.x[last]};
    const double by[4] = {c.y[0], c.y[0], c.y[last], c.y[last]};
    ui::PlotXY(p, TMGRAFPNL_TOMOGRAPH, bx, by, 4, ui::PlotStyle::ThinLine, ui::PointStyle::NoPoint,
               ui::LineStyle::Solid, 1, kGrey);
    ui::PlotXY(p, TMGRAFPNL_TOMOGRAPH, c.x.data(), c.y.data(), static_cast<int>(c.x.size()),
               ui::PlotStyle::ConnectedPoints, ui::PointStyle::SmallEmptySquare, ui::LineStyle::Solid, 1,
               kBlue);
  }
}

void DrawTomoGraf() {
  // Any value other than 1 gives the stacked view.
  if (IntVal(TMGRAFPNL_TOMOGRAFTYPE) == 1) {
    // The status is ignored because failures have already shown their message.
    GenerateGridAndPlot(0);
  } else {
    PlotStackedGD();
  }
}

void DrawTomoGrafCallback(int, int, void*, int) {
  using namespace zv::project;
  // The main window keeps the page it shows, which is there again when the view closes.
  for (int slot : {kSlotMEASSETUP, kSlotPULSE}) {
    // Only the set-up and pulse pages are hidden when they exist; the main window page stays.
    if (PanelHandle(slot) > 0) ui::HidePanel(PanelHandle(slot));
  }
  ui::DisplayPanel(Panel());
  ui::SetActivePanel(Panel());
  SetupTomografPanel();
  DrawTomoGraf();
}

int TMGrafSetupUpdateCallback(int, int, int event, void*, int, int) {
  // Only commit reads the panel; other events return 0.
  return event == ui::kEventCommit ? UpdateTMGConfig() : 0;
}

int TMGrafCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  // The type selector switches to the image only when it was drawn, so selector and graph agree.
  if (GenerateGridAndPlot(1) == 0) ui::SetCtrlVal(Panel(), TMGRAFPNL_TOMOGRAFTYPE, 1);
  return 0;
}

int SetTomografTypeCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) DrawTomoGraf();
  return 0;
}

int TMGAdjustIntenseColor(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  TMGConfigSet& t = TMGConfig;
  t.LOCOLOR = IntVal(TMGRAFPNL_LOCOLOR);
  t.INT1COLOR = IntVal(TMGRAFPNL_INT1COLOR);
  t.INT2COLOR = IntVal(TMGRAFPNL_INT2COLOR);
  t.HICOLOR = IntVal(TMGRAFPNL_HICOLOR);
  RefreshTMGColorScale();
  return 0;
}

int IncludeTomoGrafCallback(int, int, int event, void*, int, int) {
  // Flag 1 includes the curve, and the next image draw sees the changed sample row.
  return event == ui::kEventCommit ? MoveSelected(TMGRAFPNL_LIST_EXCLUDED, TMGRAFPNL_LIST_INCLUDED, 1) : 0;
}

int ExludeTomoGrafCallback(int, int, int event, void*, int, int) {
  return event == ui::kEventCommit ? MoveSelected(TMGRAFPNL_LIST_INCLUDED, TMGRAFPNL_LIST_EXCLUDED, 0) : 0;
}

int ExcludedTomoGrafListCallback(int panel, int, int event, void*, int, int) {
  // A double click; the runtime commits a list on every selection, which must not move items.
  if (event == ui::kEventLeftDoubleClick)
    return IncludeTomoGrafCallback(panel, res::TMGRAFPNL_INCLUDE_BUTTON, ui::kEventCommit, nullptr, 0, 0);
  return 0;
}

int IncludedTomoGrafListCallback(int panel, int, int event, void*, int, int) {
  if (event == ui::kEventLeftDoubleClick)
    return ExludeTomoGrafCallback(panel, res::TMGRAFPNL_EXCLUDE_BUTTON, ui::kEventCommit, nullptr, 0, 0);
  // A new selection or a click shows the curve's position; -1 when the list is empty, and nothing
  // when no curve has that name.
  if (event == ui::kEventValueChanged || event == ui::kEventLeftClick) {
    std::string label;
    if (!SelectedLabel(TMGRAFPNL_LIST_INCLUDED, label)) return -1;
    if (const GDisp* curve = CurveNamed(label)) ui::SetCtrlVal(Panel(), TMGRAFPNL_SRCPOS, curve->Position);
  }
  return 0;
}

int RegisterTomographyCallbacks() {
  int status = 0;
  // Keeps the first negative status while every later registration is still attempted.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterMenuCallback("DrawTomoGrafCallback", &DrawTomoGrafCallback));
  keep(ui::RegisterCtrlCallback("TMGrafSetupUpdateCallback", &TMGrafSetupUpdateCallback));
  keep(ui::RegisterCtrlCallback("TMGrafCallback", &TMGrafCallback));
  keep(ui::RegisterCtrlCallback("SetTomografTypeCallback", &SetTomografTypeCallback));
  keep(ui::RegisterCtrlCallback("TMGAdjustIntenseColor", &TMGAdjustIntenseColor));
  keep(ui::RegisterCtrlCallback("IncludeTomoGrafCallback", &IncludeTomoGrafCallback));
  keep(ui::RegisterCtrlCallback("ExludeTomoGrafCallback", &ExludeTomoGrafCallback));
  keep(ui::RegisterCtrlCallback("ExcludedTomoGrafListCallback", &ExcludedTomoGrafListCallback));
  keep(ui::RegisterCtrlCallback("IncludedTomoGrafListCallback", &IncludedTomoGrafListCallback));
  return status;
}

}  // namespace zv::analysis
