/*
 * Draws one display window. DoPlotting_Sub looks up the measurement's records by key, checks that
 * the pair can be drawn and computes the chosen quantity into the window's trace rows. On the
 * analysis page it fills further rows with the pair record's extra curves. The range rule
 * (GetMinMaxString) and TypeRange set the axis limits; the axes, read-outs, masking rectangles,
 * curves and markers follow in that order. A Gabor Spectrum on the analysis page goes to
 * DrawGaborMap instead, which plots the stored map as an intensity image.
 */
#include "app/display_engine.h"

#include <algorithm>
#include <cmath>

#include "analysis/gabor/gabor_maps.h"
#include "analysis/masks/mask_pick.h"
#include "analysis/pair/irf_windows.h"
#include "analysis/panels/current_pair.h"
#include "analysis/panels/pair_display.h"
#include "analysis/panels/gabor_panel.h"
#include "project/records/display_settings.h"
#include "project/database.h"
#include "app/display_controls.h"
#include "analysis/pair/display_quantities.h"
#include "app/display_range.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "platform/analysis/spectrum_units.h"
#include "platform/ui/graph.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::analysis::QuantityPlan;
using zv::project::DataBase;
using zv::project::GetKeyFromID;
using zv::project::kFreqRespAmp;
using zv::project::kGaborSpectrum;
using zv::project::kLinearSpectrumAmp;
using zv::project::kWaveformPage;
using zv::project::MeasDispInfo;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::Printf;
using zv::project::ProjID;
using zv::project::WorkArrays;

namespace zv::app {
namespace {

// The colour of a single curve; pair curves take their colours from kPairCurveColors.
constexpr int kCurveColor = 0x0000FF;
// A pair's curves: original blue, enhanced dark green, backbone dark red.
constexpr std::array<int, 3> kPairCurveColors = {0x0000FF, 0x008000, 0x800000};

// The types the analysis page draws as up to three curves of a pair.
bool IsPairCurveType(int type) {
  return type == project::kFreqRespPhase || type == kFreqRespAmp || type == project::kImpulseResponse;
}
constexpr int kMarker1Color = 0xFF00FF;
constexpr int kMarker2Color = 0xFF0000;
constexpr int kMarkerCrosshair = 1;
constexpr int kMarkerPointStyle = 3;
constexpr int kGaborCursorColor = 0x00FF00;
constexpr int kGaborCursorCrosshair = 4;
constexpr int kGaborCursorPointStyle = 1;
constexpr int kGaborHighColor = 0xFFFF00;
// The Gabor map lies over its division indexes; the read-outs give the range they span.
constexpr char kGaborFrequencyAxisName[] = "Frequency division";
constexpr char kGaborTimeAxisName[] = "Time division";
// The coherence axis: -0.1 to 1.1 in steps of 0.1.
constexpr double kCoherenceMargin = 0.1;
constexpr int kCoherenceDivisions = 12;

// Axis limits, factors and unit texts of one drawing.
struct AxisSet {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  double xFactor = 1.0, yFactor = 1.0;
  std::string xUnit, yUnit;
};

// Both division counts must lie in 2..kGaborDivisionsMax: the map's axes run from 0 to DIV-1, and
// z holds TIMEDIV*FREQDIV values.
bool GaborDivisionsValid(const zv::project::PMeasInfo& pair) {
  const auto& g = pair.GaborConfig;
  return g.TIMEDIV >= 2 && g.TIMEDIV <= zv::project::kGaborDivisionsMax && g.FREQDIV >= 2 &&
         g.FREQDIV <= zv::project::kGaborDivisionsMax;
}

// The y axis of the types whose range is not the range rule's alone.
void TypeRange(int type, const QuantityPlan& plan, const std::array<double*, 3>& ys,
               const std::array<int, 3>& shown, MeasDispInfo& info, AxisSet& axes) {
  std::string prefix;
  // Phase gets a fixed axis of -180..180 degrees, also stored as the record's frequency-category
  // (index 1) limits.
  if (plan.fixedPhase) {
    axes.ymin = -180.0;
    axes.ymax = 180.0;
    info.YMin[1] = -180.0;
    info.YMax[1] = 180.0;
    zv::numerics::GetUnitStr(180.0, prefix, axes.yFactor);
    axes.yUnit = "deg";
  } else if (plan.fixedUnit) {
    axes.ymin = 0.0;
    axes.ymax = 1.0;
    info.YMin[1] = 0.0;
    info.YMax[1] = 1.0;
    zv::numerics::GetUnitStr(1.0, prefix, axes.yFactor);
    axes.yUnit.clear();
  } else if (info.LogLinear != 0) {
    // In dB and dBm the range rule's limits of the converted curve stand: a floor at 0, or the
    // linear ratio's range, would leave a curve of negative levels off the axis.
  } else if (type == kFreqRespAmp) {
    // From 0 to the nice maximum of the unconverted curves above their first ten lines (point
    // i - i0 is line i).
    double b = -1.0e10;
    for (std::size_t k = 0; k < ys.size(); ++k) {
      if (shown[k] != 1) continue;
      for (int i = std::max(plan.i0, 10); i < plan.i1; ++i)
        if (std::isfinite(ys[k][i - plan.i0]) && ys[k][i - plan.i0] > b) b = ys[k][i - plan.i0];
    }
    axes.ymin = 0.0;
    axes.ymax = 1.0;
    if (b > 0.0) zv::numerics::CalcNiceMinMax(0.0, b, 0, axes.ymin, axes.ymax);
    // With no positive finite value the axis stays 0..1. The minimum is forced back to 0 whatever
    // CalcNiceMinMax returned.
    axes.ymin = 0.0;
    axes.yFactor = 1.0;
    info.YMin[1] = 0.0;
    info.XMax[0] = 0.0;
    info.XMax[1] = 0.0;
    axes.yUnit.clear();
  } else if (type == kLinearSpectrumAmp || type == project::kPowerSpectrum ||
             type == project::kCrossPowerAmp || type == kGaborSpectrum) {
    // All of these types but the linear spectrum also floor the stored minimum at 0.
    if (type != kLinearSpectrumAmp) info.YMin[1] = 0.0;
    axes.ymin = 0.0;
    // An amplitude of 0 throughout (no auto power to relate it to) still gets an axis of its
    // own, 0 to 1, rather than keeping the one drawn before.
    if (!(axes.ymax > axes.ymin)) {
      axes.ymax = 1.0;
      info.YMax[1] = 1.0;
    }
  }
}

// A quantity followed by its unit in brackets, such as "Time (sec)"; an empty unit adds no
// brackets.
std::string AxisName(const std::string& quantity, const std::string& unit) {
  return unit.empty() ? quantity : quantity + " (" + unit + ")";
}

// The read-outs show each limit divided by its factor: an xmax of 2000 with an xFactor of 1000
// reads "2" followed by the unit.
void WriteReadouts(int panel, const WindowCtrls& w, const AxisSet& axes) {
  if (w.xMin == 0) return;  // a panel without read-outs
  zv::ui::SetCtrlVal(panel, w.xMin, Printf("%g", axes.xmin / axes.xFactor));
  zv::ui::SetCtrlVal(panel, w.xMaxUnit, Printf("%g %s", axes.xmax / axes.xFactor, axes.xUnit.c_str()));
  zv::ui::SetCtrlVal(panel, w.yMin, Printf("%g", axes.ymin / axes.yFactor));
  zv::ui::SetCtrlVal(panel, w.yMax, Printf("%g", axes.ymax / axes.yFactor));
  zv::ui::SetCtrlVal(panel, w.yUnit, axes.yUnit);
}

void SetAxes(int panel, int graph, int type, const AxisSet& axes) {
  using zv::ui::Attr;
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XDivisions, 10);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YDivisions, 10);
  // A limit pair that is empty or reversed leaves that axis's scaling as it was.
  if (axes.xmax > axes.xmin)
    zv::ui::SetAxisScalingMode(panel, graph, zv::ui::Axis::X, zv::ui::ScaleMode::Manual, axes.xmin,
                               axes.xmax);
  if (type == project::kCoherence) {
    // A coherence of 0 or 1 would lie on the frame: the axis goes one division further each way.
    zv::ui::SetCtrlAttribute(panel, graph, Attr::YDivisions, kCoherenceDivisions);
    zv::ui::SetAxisScalingMode(panel, graph, zv::ui::Axis::Y, zv::ui::ScaleMode::Manual, -kCoherenceMargin,
                               1.0 + kCoherenceMargin);
  } else if (axes.ymax > axes.ymin) {
    zv::ui::SetAxisScalingMode(panel, graph, zv::ui::Axis::Y, zv::ui::ScaleMode::Manual, axes.ymin,
                               axes.ymax);
  }
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YMapMode, zv::ui::MapMode::Linear);
  // Gains of 1/factor make the axis labels show the same scaled numbers as the read-outs.
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XAxisGain, 1.0 / axes.xFactor);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YAxisGain, 1.0 / axes.yFactor);
  // The label format is judged on the unscaled maximum: above 1000 the labels are scientific.
  zv::ui::SetCtrlAttribute(
      panel, graph, Attr::YLabelFormat,
      axes.ymax <= 1000.0 ? zv::ui::LabelFormat::Floating : zv::ui::LabelFormat::Scientific);
  // Category 0 is a time axis, except for the Gabor Spectrum, whose x axis is frequency.
  const bool time = project::AxisCategory(type) == 0 && type != kGaborSpectrum;
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XName, AxisName(time ? "Time" : "Frequency", axes.xUnit));
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YName,
                           AxisName(project::kDisplayTypeLabels[type], axes.yUnit));
}

// The first i in 0..npts-2 with x[i] <= v < x[i+1], else 1 (clamped to the curve).
int CursorIndex(const double* x, int npts, double v) {
  for (int i = 0; i + 1 < npts; ++i)
    if (x[i] <= v && v < x[i + 1]) return i;
  return std::min(1, npts - 1);
}

// Puts up to two markers on the first curve (info.Plot[0]), marker 1 at a third of the x span and
// marker 2 at two thirds. With xmin 0 and xmax 300 they sit at the points nearest below 100 and
// 200.
void PlaceMarkers(int panel, int graph, const MeasDispInfo& info, const double* x, int npts,
                  const AxisSet& axes) {
  // Marker counts outside 0..2 are clamped.
  const int markers = std::clamp(info.Markers, 0, 2);
  zv::ui::SetCtrlAttribute(panel, graph, zv::ui::Attr::NumCursors, markers);
  if (markers == 0) return;
  const double span = axes.xmax - axes.xmin;
  const int i1 = CursorIndex(x, npts, axes.xmin + span / 3.0);
  SetGraphCursorRoutine(panel, graph, info.Plot[0], i1, 1, kMarkerCrosshair, kMarker1Color, 1,
                        kMarkerPointStyle, 1);
  if (markers == 2) {
    const int i2 = CursorIndex(x, npts, axes.xmin + 2.0 * span / 3.0);
    SetGraphCursorRoutine(panel, graph, info.Plot[0], i2, 2, kMarkerCrosshair, kMarker2Color, 1,
                          kMarkerPointStyle, 1);
  }
}

// Window of the analysis page: the map of the pair's PhaseOption scaled to 0..100 over the
// threshold, as an intensity plot over the division indexes.
int DrawGaborMap(int panel, int page, int graph, const zv::project::PMeasInfo& pair, MeasDispInfo& info) {
  const auto& g = pair.GaborConfig;
  // A negative slot falls back to map 0.
  const int slot = std::max(zv::analysis::GaborMapSlot(pair.PhaseOption), 0);
  // z holds one row of FREQDIV values for each time division. The stored map is indexed
  // [frequency][time], so it is transposed here.
  std::vector<double> z(static_cast<std::size_t>(g.TIMEDIV) * g.FREQDIV);
  for (int t = 0; t < g.TIMEDIV; ++t)
    for (int f = 0; f < g.FREQDIV; ++f)
      z[static_cast<std::size_t>(t) * g.FREQDIV + f] = pair.GaborMap[slot][f][t];
  analysis::ScalezArray(z.data(), g.FREQDIV, g.TIMEDIV, g.CNTTHRESHOLD);

  // The map spans the frequencies and times it was computed for.
  AxisSet axes;
  std::string prefix;
  axes.xmin = g.INITFREQ;
  axes.xmax = g.FINALFREQ;
  zv::numerics::GetUnitStr(axes.xmax, prefix, axes.xFactor);
  axes.xUnit = prefix + "Hz";
  axes.ymin = g.INITTIME;
  axes.ymax = g.FINALTIME;
  zv::numerics::GetUnitStr(axes.ymax, prefix, axes.yFactor);
  axes.yUnit = prefix + "sec";

  // Every plot goes, as before a curve drawing, so that no curve of another type stays under
  // the map.
  zv::ui::DeleteGraphPlot(panel, graph, -1);
  zv::analysis::MakeGaborColorMap();
  using zv::ui::Attr;
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XDivisions, zv::ui::kAutoDivisions);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YDivisions, zv::ui::kAutoDivisions);
  zv::ui::SetAxisScalingMode(panel, graph, zv::ui::Axis::X, zv::ui::ScaleMode::Manual, 0.0, g.FREQDIV - 1.0);
  zv::ui::SetAxisScalingMode(panel, graph, zv::ui::Axis::Y, zv::ui::ScaleMode::Manual, 0.0, g.TIMEDIV - 1.0);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XMapMode, zv::ui::MapMode::Linear);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YMapMode, zv::ui::MapMode::Linear);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XAxisGain, 1.0);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YAxisGain, 1.0);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::XName, kGaborFrequencyAxisName);
  zv::ui::SetCtrlAttribute(panel, graph, Attr::YName, kGaborTimeAxisName);
  const PageCtrls& controls = PageControlsOf(page);
  WriteReadouts(panel, WindowOfGraph(controls, graph) == 1 ? controls.b : controls.a, axes);
  // The four colour-map points come from GaborColorScale.
  std::array<zv::ui::ColorMapEntry, 4> colors;
  for (std::size_t i = 0; i < colors.size(); ++i)
    colors[i] = {zv::project::GaborColorScale.colorMap[i].value,
                 zv::project::GaborColorScale.colorMap[i].color};
  zv::ui::PlotIntensity(panel, graph, z.data(), g.FREQDIV, g.TIMEDIV, colors.data(), 4, kGaborHighColor, true,
                        true);
  // With markers on, a single free crosshair cursor takes the place of the two curve markers.
  zv::ui::SetCtrlAttribute(panel, graph, Attr::NumCursors, info.Markers != 0 ? 1 : 0);
  if (info.Markers != 0) {
    using zv::ui::CursorAttr;
    zv::ui::SetCursorAttribute(panel, graph, 1, CursorAttr::Crosshair, kGaborCursorCrosshair);
    zv::ui::SetCursorAttribute(panel, graph, 1, CursorAttr::Color, kGaborCursorColor);
    zv::ui::SetCursorAttribute(panel, graph, 1, CursorAttr::Mode, zv::ui::CursorMode::Free);
    zv::ui::SetCursorAttribute(panel, graph, 1, CursorAttr::PointStyle, kGaborCursorPointStyle);
  }
  ShowMarkerReadouts(panel, graph, &pair);
  // Always returns 0 once the pair has passed the checks in DoPlotting_Sub.
  return 0;
}

}  // namespace

// Sets a cursor's look and mode, then attaches it to point `index` of plot `plot`; the last
// parameter is ignored.
void SetGraphCursorRoutine(int panel, int graph, int plot, int index, int cursor, int crosshair, int color,
                           int mode, int pointStyle, int /*yAxis: the left axis is the only one*/) {
  using zv::ui::CursorAttr;
  zv::ui::SetCursorAttribute(panel, graph, cursor, CursorAttr::Crosshair, crosshair);
  zv::ui::SetCursorAttribute(panel, graph, cursor, CursorAttr::Color, color);
  zv::ui::SetCursorAttribute(panel, graph, cursor, CursorAttr::Mode, mode);
  zv::ui::SetCursorAttribute(panel, graph, cursor, CursorAttr::PointStyle, pointStyle);
  zv::ui::SetGraphCursorIndex(panel, graph, cursor, plot, index);
}

void DoPlotMasking(int panel, int graph) {
  const int sasw = PanelHandle(project::kSlotSASW);
  // Only the analysis page's two graphs get masks, and only with an active record and a loaded
  // database.
  if (panel == 0 || panel != sasw) return;
  const bool windowA = graph == zv::res::SASW_DISPLAY_A;
  if (!windowA && graph != zv::res::SASW_DISPLAY_B) return;
  const MeasDispInfo* info = windowA ? project::MeasDispInfoA.get() : project::MeasDispInfoB.get();
  if (info == nullptr || info->Active != 1 || !DataBase) return;
  int window = graph;
  int chA = 0;
  int chB = 0;
  zv::analysis::LookupID(ProjID, measID, window, chA, chB);
  const int key = GetKeyFromID(ProjID, measID);
  const auto* masks = DataBase->MaskingInfoList.get();
  // The mask list is 1-based. Each mask of this key and channel pair becomes a cyan rectangle from
  // FreqInit to FreqFinal across the full phase range of -180..180.
  for (int i = 1; i <= zv::lists::ListNumItems(masks); ++i) {
    const zv::project::MaskingInfo* mask = zv::lists::ListGetItem(masks, i);
    if (mask == nullptr || !zv::analysis::IsMaskOfPair(*mask, key, chA, chB)) continue;
    zv::ui::PlotRectangle(sasw, graph, mask->FreqInit, 180.0, mask->FreqFinal, -180.0, zv::ui::kColorCyan,
                          zv::ui::kColorCyan);
  }
}

// Returns 0 when the window was drawn or cleared. It returns -1 when the key, the hardware or raw
// record, the drawability check, the Gabor pair or the pair record fails; those failures return
// before the graph is touched.
int DoPlotting_Sub(int panel, int page, const std::string& projID, const std::string& measIDText, int ref,
                   int ch, int type, int graph, MeasDispInfo& info, zv::numerics::DMatrix& traceX,
                   zv::numerics::DMatrix& traceY) {
  // Active is set before any check, so a failed drawing still marks the record active.
  info.Active = 1;
  const int key = GetKeyFromID(projID, measIDText);
  if (key < 0) return -1;
  std::string foundProject;
  std::string foundMeasurement;
  project::KeyRecords records;
  project::GetInfoFromKey(key, foundProject, foundMeasurement, records);
  zv::project::PMeasInfo* pair = nullptr;
  int pairPosition = -1;
  GetPairMInfoFromKey(key, ref, ch, foundProject, foundMeasurement, pair, pairPosition);
  // LengthUnitFactor is read again from the measurement set-up on every drawing, before the record
  // checks.
  zv::ui::GetCtrlVal(PanelHandle(project::kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT,
                     project::LengthUnitFactor);
  if (records.hw == nullptr || records.raw == nullptr) return -1;
  project::HWSetup& hw = *records.hw;
  if (analysis::CheckDrawable(hw, *records.raw, ref, ch, type) < 0) return -1;
  // The pair pages draw the pair curves and the Gabor map; the measurement page and the waveform
  // panel the quantities of the averaged spectra.
  const bool analysisPage = page != project::kMeasurementPage && page != kWaveformPage;
  // The IRF panel follows window A's pair of the two pages, also a pair whose record the drawing
  // below makes.
  const bool followedOnIrfPanel = records.meas != nullptr && page != kWaveformPage &&
                                  WindowOfGraph(PageControlsOf(page), graph) == 0 &&
                                  records.meas->recLoc.size() > static_cast<std::size_t>(std::max(ref, ch));
  const auto followOnIrfPanel = [&](const zv::project::PMeasInfo& record) {
    if (!followedOnIrfPanel) return;
    // Receiver locations of 1.0 and 3.5 give a spacing of 2.5 for ref 0 and ch 1, in either order.
    const double spacing = std::fabs(records.meas->recLoc[static_cast<std::size_t>(ch)] -
                                     records.meas->recLoc[static_cast<std::size_t>(ref)]);
    zv::analysis::FollowPairOnIrfPanel(record, measIDText, spacing,
                                       zv::analysis::RecordLength(hw.nLines, hw.deltaT));
  };
  if (pair != nullptr) followOnIrfPanel(*pair);
  if (type == kGaborSpectrum && (pair == nullptr || !GaborDivisionsValid(*pair))) return -1;
  if (type == kGaborSpectrum && analysisPage)
    return zv::analysis::HoldsGaborMap(*pair) ? DrawGaborMap(panel, page, graph, *pair, info) : -1;

  // A type outside the drawable range clears the graph and still counts as success.
  if (type < project::kTimeTrace || type > kGaborSpectrum) {
    zv::ui::DeleteGraphPlot(panel, graph, -1);
    return 0;
  }
  const int n = analysis::RecordLength(hw);
  // The auxiliary arrays are sized to the record length before ComputeQuantity fills them.
  project::SetupAuxiallyArrays(n);
  info.DeltaF = hw.deltaF;
  // On the measurement page and the waveform panel a Gabor Spectrum gets this notice, then the
  // curve that ComputeQuantity gives.
  if (type == kGaborSpectrum) zv::ui::MessagePopup(project::ProgramTitle, kGaborNeedsMaskingText);

  QuantityPlan plan;
  double* x = traceX[0].base();
  double* y = traceY[0].base();
  ComputeQuantity(hw, *records.raw, ref, ch, type, x, y, WorkArrays.PlotVecRe.data(),
                  WorkArrays.PlotVecIm.data(), plan);

  const std::array<double*, 3> xs = {traceX[0].base(), traceX[1].base(), traceX[2].base()};
  const std::array<double*, 3> ys = {traceY[0].base(), traceY[1].base(), traceY[2].base()};
  const std::array<double*, 3> work = {WorkArrays.WorkMatrix[0].base(), WorkArrays.WorkMatrix[1].base(),
                                       WorkArrays.WorkMatrix[2].base()};
  std::array<int, 3> shown = {1, 0, 0};
  // The analysis page draws a pair's curves from its record, made or refreshed here.
  const bool MultiCurve = analysisPage && IsPairCurveType(type);
  // Owns the record that PairRecordForDisplay makes when none is stored; it lives until this
  // drawing returns.
  std::unique_ptr<zv::project::PMeasInfo> scratch;
  if (MultiCurve) {
    zv::project::PMeasInfo* record = zv::analysis::PairRecordForDisplay(projID, measIDText, ref, ch, scratch);
    if (record == nullptr) return -1;
    // Without a stored pair, the IRF panel follows the record made here.
    if (pair == nullptr) followOnIrfPanel(*record);
    shown = zv::analysis::PairCurveSwitches(*record);
    for (std::size_t k = 0; k < 3; ++k) {
      if (shown[k] != 1) continue;
      // Curve 0 already has its x row; the other curves copy it, so every curve shares the same x
      // values.
      if (k > 0) std::copy(x, x + plan.npts, xs[k]);
      zv::analysis::PairCurve(*record, type, static_cast<int>(k), plan.i0, plan.npts, ys[k]);
    }
  }
  // The x axis spans every plotted point (the range rule's y count can stop one line short).
  AxisSet axes;
  GetMinMaxString(0, plan.category, kNoConversion, info.LogLinear, xs, shown, plan.npts, info, work,
                  axes.xUnit, axes.xFactor, axes.xmin, axes.xmax);
  // Phase and 0..1 types skip the range rule for y; TypeRange alone sets their limits.
  if (!plan.fixedPhase && !plan.fixedUnit) {
    const int spectrumType = plan.category == 1 ? plan.spectrumType : kNoConversion;
    GetMinMaxString(1, plan.category, spectrumType, info.LogLinear, ys, shown, plan.n, info, work, axes.yUnit,
                    axes.yFactor, axes.ymin, axes.ymax);
  }
  TypeRange(type, plan, ys, shown, info, axes);
  // Converted types plot the converted values, over every plotted point.
  // The range rule left points 0..n-1 converted in the work rows; the rest are converted here.
  if (plan.spectrumType != -1 && type != kGaborSpectrum && plan.npts > 0) {
    // With n = 400 and npts = 401 only point 400 is converted here; points 0..399 come from the
    // work rows.
    const int done = std::clamp(plan.n, 0, plan.npts);
    for (std::size_t k = 0; k < 3; ++k) {
      if (shown[k] != 1) continue;
      std::string suffix;
      if (plan.npts > done)
        ConvertForDisplay(ys[k] + done, plan.npts - done, plan.spectrumType, info.LogLinear, info,
                          work[k] + done, suffix);
      std::copy(work[k], work[k] + plan.npts, ys[k]);
    }
  }

  zv::ui::DeleteGraphPlot(panel, graph, -1);
  // A computation without points leaves the graph empty and still returns 0.
  if (plan.npts == 0) return 0;
  SetAxes(panel, graph, type, axes);
  const PageCtrls& controls = PageControlsOf(page);
  WriteReadouts(panel, WindowOfGraph(controls, graph) == 1 ? controls.b : controls.a, axes);
  // Masks are drawn only on frequency axes, before the curves.
  if (plan.category == 1) DoPlotMasking(panel, graph);
  for (std::size_t k = 0; k < 3; ++k) {
    if (shown[k] != 1) continue;
    const int color = MultiCurve ? kPairCurveColors[k] : kCurveColor;
    const int handle = zv::ui::PlotXY(panel, graph, xs[k], ys[k], plan.npts, zv::ui::PlotStyle::ThinLine,
                                      zv::ui::PointStyle::NoPoint, zv::ui::LineStyle::Solid, 1, color);
    // A failed plot leaves the previous handle in info.Plot.
    if (handle > 0) info.Plot[k] = handle;
  }
  // The markers are placed on curve 0's x row within the axis limits.
  PlaceMarkers(panel, graph, info, x, plan.npts, axes);
  ShowMarkerReadouts(panel, graph, pair);
  return 0;
}

}  // namespace zv::app
