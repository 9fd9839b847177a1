// The inversion-result pages: for every history row of INV from 0 to the last iteration the
// last inversion completed, a profile page (S- and P-wave velocity with two-standard-deviation
// bounds, resolution, mass density and Poisson's ratio against depth) and a dispersion-fit page
// (experimental representative curves and the row's theoretical curves).

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/shell_globals.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/popups.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/ps_primitives.h"
#include "plot/report/report_graph.h"
#include "plot/report/report_pages.h"

namespace zv::plot::report {

namespace {

using zv::model::InvAnalRecord;
using zv::numerics::DMatrix;

// Returned by At for an index outside the matrix; the comparisons below treat it as failing every
// test.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Velocities at or below this are left out of the curves, and wavelengths at or below it are left
// out of the ranges.
constexpr double kVelocityFloor = 1.0e-5;

// The lowest finite frequency above 0 of a curve, 0 without one: the start of a logarithmic
// frequency axis whose nice minimum came out as 0 (the curve need not be sorted).
float LowestPositive(const std::vector<float>& values) {
  // The value 0 marks "none yet"; for example, {0, 3.2, NaN, 1.5} yields 1.5.
  float lowest = 0.0f;
  for (float v : values)
    if (std::isfinite(v) && v > 0.0f && (lowest == 0.0f || v < lowest)) lowest = v;
  return lowest;
}

// An entry of a history matrix; not a number outside the matrix (the graphs leave it out).
double At(const DMatrix& m, long row, long column) {
  // Checked against rlo..rhi and clo..chi, so r - 1 = -1 or the column past the last layer gives
  // NaN instead of reading out of range.
  if (row < m.rlo() || row > m.rhi() || column < m.clo() || column > m.chi()) return kNaN;
  return m[row][column];
}

// Only the upper nice bound of CalcNiceMinMax in mode 0 is kept; every axis here starts at 0.
double NiceMax(double lo, double hi) {
  double niceLo = 0.0;
  double niceHi = 0.0;
  zv::numerics::CalcNiceMinMax(lo, hi, 0, niceLo, niceHi);
  return niceHi;
}

// Smallest and largest finite values of the arrays; false when there are none.
bool FiniteRange(std::initializer_list<const std::vector<float>*> arrays, double& lo, double& hi) {
  // lo and hi are overwritten by the first finite value and left untouched when there is none, so
  // the caller uses them only on true.
  bool any = false;
  for (const std::vector<float>* a : arrays)
    for (float v : *a) {
      if (!std::isfinite(v)) continue;
      lo = any ? std::min(lo, static_cast<double>(v)) : v;
      hi = any ? std::max(hi, static_cast<double>(v)) : v;
      any = true;
    }
  return any;
}

// The profile columns hold two entries per layer (its top and its bottom), which draws a step
// profile; resolution and midDepth hold one entry per layer.
struct ProfileColumns {
  std::vector<float> depth;
  std::vector<float> vs, vsLow, vsHigh;
  std::vector<float> vp, vpLow, vpHigh;
  std::vector<float> rho, nu;
  std::vector<float> resolution, midDepth;
};

ProfileColumns RowProfile(const InvAnalRecord& inv, int r) {
  ProfileColumns c;
  for (int j = 0; j < inv.nLayers; ++j) {
    // A UF_VS above 1 is used as the prior deviation itself; otherwise it scales the previous
    // row's Vs, and row 0 gets 0. For example, UF_VS 0.1 with a previous Vs of 200 gives 20.
    const double prior = inv.UF_VS > 1.0 ? inv.UF_VS : (r == 0 ? 0.0 : inv.UF_VS * At(inv.rowVs, r - 1, j));
    const double resolution = At(inv.rowResolution, r, j);
    // A prior of 20 with resolution 0.75 gives s = sqrt(400 × 0.25) = 10.
    const double s = std::sqrt(prior * prior * (1.0 - resolution));
    const double nu = At(inv.rowNu, r, j);
    // s is scaled by the Vp/Vs ratio for Poisson's ratio nu; nu 0.25 gives sqrt(1.5 / 0.5) ≈ 1.73,
    // so p ≈ 17.3 for s = 10. A nu of 0.5 or more gives p = 0 instead of dividing by zero or
    // taking the root of a negative number.
    const double p = nu >= 0.5 ? 0.0 : s * std::sqrt((2.0 - 2.0 * nu) / (1.0 - 2.0 * nu));
    const double vs = At(inv.rowVs, r, j);
    const double vp = At(inv.rowVp, r, j);
    const double top = At(inv.rowDepth, r, j);
    // The bottom of layer j is column j + 1, so rowDepth needs nLayers + 1 columns; a missing last
    // column makes the bottom NaN.
    const double bottom = At(inv.rowDepth, r, j + 1);
    // The same values at the top and at the bottom draw each layer as a vertical segment.
    for (double d : {top, bottom}) {
      c.depth.push_back(static_cast<float>(d));
      c.vs.push_back(static_cast<float>(vs));
      c.vsLow.push_back(static_cast<float>(vs - 2.0 * s));
      c.vsHigh.push_back(static_cast<float>(vs + 2.0 * s));
      c.vp.push_back(static_cast<float>(vp));
      c.vpLow.push_back(static_cast<float>(vp - 2.0 * p));
      c.vpHigh.push_back(static_cast<float>(vp + 2.0 * p));
      c.rho.push_back(static_cast<float>(At(inv.rowRho, r, j)));
      c.nu.push_back(static_cast<float>(nu));
    }
    c.resolution.push_back(static_cast<float>(resolution));
    c.midDepth.push_back(static_cast<float>((top + bottom) / 2.0));
  }
  return c;
}

// Each column is 18 tall and placed at x, with the value axis running from 0 to xMax and depth
// from 0 to depthMax.
void Column(float width, float x, int xDivisions, float depthMax, float xMax, const char* xLabel,
            const char* yLabel) {
  SetAxSize(width, 18.0f, x, 2.5f);
  SetTics(xDivisions, NdivVal(depthMax), 2, 2);
  SetAxRange(0.0f, xMax, 0.0f, depthMax);
  SetLabel(xLabel, yLabel, "");
  ps_font("Courier", 0.15f);
}

void Profile(const std::vector<float>& x, const std::vector<float>& depth, int yLabels) {
  PlotGraf(x, depth, static_cast<int>(x.size()), 1, 1, 1, yLabels, 0, kProfileMode);
}

// Thin dashed line style, set again before each bound curve.
void Bounds() {
  ps_line_width(0.1f);
  ps_dashed_line(0.3f, 0.1f, 0.0f);
}

void ProfilePage(const InvAnalRecord& inv, int r, float depthMax, const ProfileUnitTexts& units) {
  // Rows outside rowRMS give NaN, and the header then shows "-" in place of the error.
  const double rowRms = (r >= inv.rowRMS.lo() && r <= inv.rowRMS.hi()) ? inv.rowRMS[r] : kNaN;
  PageFooter();
  PageHeader(std::isfinite(rowRms) ? FormatC("Iteration No. : %d ....... [RMS Error = %g]", r, rowRms)
                                   : FormatC("Iteration No. : %d ....... [RMS Error = -]", r));
  const ProfileColumns c = RowProfile(inv, r);

  double lo = 0.0;
  double hi = 0.0;
  // The bounds are included so the dashed curves fit the frame; the axis maximum is 0 when no
  // value is finite.
  const float vsMax =
      FiniteRange({&c.vs, &c.vsLow, &c.vsHigh}, lo, hi) ? static_cast<float>(NiceMax(lo, hi)) : 0.0f;
  Column(4.8f, 2.0f, 4, depthMax, vsMax, units.sWave, units.depth);
  ps_solid_line();
  // The Vs curve is thick and solid, and it is the only profile drawn with depth labels (yLabels
  // 1).
  ps_line_width(0.5f);
  Profile(c.vs, c.depth, 1);
  Bounds();
  Profile(c.vsLow, c.depth, 0);
  Bounds();
  Profile(c.vsHigh, c.depth, 0);

  const float vpMax =
      FiniteRange({&c.vp, &c.vpLow, &c.vpHigh}, lo, hi) ? static_cast<float>(NiceMax(lo, hi)) : 0.0f;
  Column(4.8f, 7.0f, 4, depthMax, vpMax, units.pWave, units.depth);
  ps_line_width(0.5f);
  ps_solid_line();
  Profile(c.vp, c.depth, 0);
  Bounds();
  Profile(c.vpHigh, c.depth, 0);
  Bounds();
  Profile(c.vpLow, c.depth, 0);

  // Resolution runs on a fixed 0..1 axis, one point per layer at the layer's mid-depth.
  Column(1.3f, 12.0f, 1, depthMax, 1.0f, "Resol.", "");
  ps_solid_line();
  ps_gray(0.0f);
  PlotGraf_DispCurv_Lin(c.resolution, c.midDepth, static_cast<int>(c.resolution.size()), 1, 1, 8, nullptr,
                        0.0f, 0.0f, 1, 0, 0, 0, kProfileMode);

  // The density axis starts from 0, so negative and non-finite densities cannot lower its maximum.
  double rhoLargest = 0.0;
  for (float v : c.rho)
    if (std::isfinite(v)) rhoLargest = std::max(rhoLargest, static_cast<double>(v));
  Column(1.3f, 13.5f, 1, depthMax, static_cast<float>(NiceMax(0.0, rhoLargest)), "Mass D.", "");
  ps_solid_line();
  Profile(c.rho, c.depth, 0);

  // Poisson's ratio runs on a fixed 0..0.5 axis.
  Column(1.3f, 15.0f, 1, depthMax, 0.5f, "P.Ratio", "");
  ps_solid_line();
  Profile(c.nu, c.depth, 0);
}

// The experimental curves of the fit page, as the ranges were taken.
std::vector<CurvePoints> ExperimentalCurves(bool global, DispersionRanges& ranges, bool& refused) {
  // refused is set only when the list is empty; a list whose entries are all skipped returns no
  // curves with refused false.
  std::vector<CurvePoints> curves;
  refused = false;
  const auto take = [&](const zv::project::DispCurveRecord& rec) {
    CurvePoints curve;
    const long n = std::min({static_cast<long>(rec.NumPoints), rec.Freq.hi(), rec.Vel.hi(), rec.WaveL.hi()});
    for (long i = 1; i <= n; ++i) {
      // The ranges and the curve test different conditions: a point with velocity 5e-6 and
      // wavelength 10 enters the ranges but is not drawn.
      if (rec.Vel[i] > 0.0 && rec.WaveL[i] > kVelocityFloor)
        ranges.Add(rec.WaveL[i], rec.Freq[i], rec.Vel[i]);
      if (rec.Vel[i] > kVelocityFloor) curve.Add(rec.WaveL[i], rec.Freq[i], rec.Vel[i]);
    }
    curves.push_back(std::move(curve));
  };
  if (global) {
    const auto* list = zv::project::DataBase ? zv::project::DataBase->GDispList.get() : nullptr;
    const int count = zv::lists::ListNumItems(list);
    if (count == 0) {
      refused = true;
      return curves;
    }
    // As on the dispersion pages, only the last global record is used.
    const zv::project::GDisp* last = zv::lists::ListGetItem(list, count);
    if (last != nullptr && last->NumPoints > 0) take(*last);
    return curves;
  }
  const auto* list = zv::project::DataBase ? zv::project::DataBase->ADispList.get() : nullptr;
  const int count = zv::lists::ListNumItems(list);
  if (count == 0) {
    refused = true;
    return curves;
  }
  for (int position = 1; position <= count; ++position) {
    const zv::project::ADisp* rec = zv::lists::ListGetItem(list, position);
    if (rec != nullptr && rec->Key > 0 && CheckADisp(rec->Key) == 1 && rec->NumPoints > 0) take(*rec);
  }
  return curves;
}

// The row's theoretical curves: one global curve, or one per receiver pair of the array curves.
std::vector<CurvePoints> TheoreticalCurves(const InvAnalRecord& inv, int r) {
  // Dereferenced without a check; PrintPsSwavePrf returns before this when TheoDispInfo is null.
  const zv::model::FModelRecord& t = *zv::model::TheoDispInfo;
  const bool global = t.dispCurvType == 1;
  const int curvesCount = global ? 1 : t.nDispCurves;
  const int pointCount = global ? t.nDispPointsG : t.nDispPoints;
  std::vector<CurvePoints> curves;
  for (int c = 1; c <= curvesCount; ++c) {
    CurvePoints curve;
    for (int p = 0; p < pointCount; ++p) {
      // Array entries are interleaved by point; with 3 curves, point 2 of curve 2 is entry 2 × 3 +
      // 1 = 7. The frequency column is p for every curve.
      const long e = global ? p : static_cast<long>(p) * t.nDispCurves + (c - 1);
      const double v = At(inv.rowVel, r, e);
      // An entry outside the matrix gives NaN, which fails the floor test, so that point is
      // dropped.
      if (v > kVelocityFloor) curve.Add(At(inv.rowWaveL, r, e), At(inv.rowFreq, r, p), v);
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

// The graphs of a fit page on the ranges given; a frequency minimum of 0 is replaced in them.
class FitPage {
 public:
  // Holds a reference, so a frequency minimum that Lower replaces stays in the caller's ranges for
  // later curves and rows.
  FitPage(DispersionRanges& ranges, const DispUnitTexts& units) : r_(ranges), units_(units) {}

  void Upper(const CurvePoints& c, const char* legend, float legendY, int labels, int style) {
    SetAxSize(15.0f, 9.0f, 2.0f, 14.0f);
    SetTics(NdivVal(static_cast<float>(r_.niceWmax)), NdivVal(static_cast<float>(r_.niceVmax)), 2, 2);
    SetAxRange(static_cast<float>(r_.niceWmin), static_cast<float>(r_.niceWmax), 0.0f,
               static_cast<float>(r_.niceVmax));
    SetLabel(units_.wavelength, units_.velocity, "Experimental vs. Theoretical Dispersion Curves");
    ps_font("Courier", 0.15f);
    PlotGraf_DispCurv_Log(c.wavelength, c.velocity, c.Count(), 1, 1, 0, legend, r_.legendX, legendY, labels,
                          labels, labels, style);
  }

  void Lower(const CurvePoints& c, int labels, int style) {
    SetAxSize(15.0f, 9.0f, 2.0f, 2.5f);
    // Only this curve's frequencies are searched; the replacement happens for the first curve with
    // a positive frequency, after which niceFmin is no longer 0.
    const float lowest = LowestPositive(c.frequency);
    if (r_.niceFmin == 0.0 && lowest > 0.0f) {
      r_.niceFmin = lowest;
      // Mode 1 recomputes both bounds starting from the replaced minimum.
      zv::numerics::CalcNiceMinMax(r_.niceFmin, r_.niceFmax, 1, r_.niceFmin, r_.niceFmax);
    }
    SetTics(NdivVal(static_cast<float>(r_.niceFmax)), NdivVal(static_cast<float>(r_.niceVmax)), 2, 2);
    SetAxRange(static_cast<float>(r_.niceFmin), static_cast<float>(r_.niceFmax), 0.0f,
               static_cast<float>(r_.niceVmax));
    SetLabel("Frequency, Hz", units_.velocity, "");
    PlotGraf_DispCurv_Log(c.frequency, c.velocity, c.Count(), 1, 1, 0, nullptr, 0.0f, 0.0f, labels, labels, 0,
                          style);
  }

 private:
  DispersionRanges& r_;
  DispUnitTexts units_;
};

}  // namespace

// Each row gets a profile page and then a fit page; returns false before drawing when there is no
// inversion, no theoretical info, or no experimental curve.
bool PrintPsSwavePrf() {
  PageFooter();
  const InvAnalRecord* inv = zv::model::INV.get();
  if (inv == nullptr || zv::model::TheoDispInfo == nullptr || inv->nPoints <= 0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kNoInversionText);
    return false;
  }
  std::string projectId;
  std::string measurementId;
  zv::project::KeyRecords records;
  double unitFactor = zv::project::LengthUnitFactor;
  // The units are those of the measurement with key 1, or the global length unit when that key
  // does not resolve.
  if (zv::project::GetInfoFromKey(1, projectId, measurementId, records) != -1 && records.meas != nullptr)
    unitFactor = records.meas->unitFactor;

  const bool global = zv::model::TheoDispInfo->dispCurvType == 1;
  DispersionRanges experimental;
  bool refused = false;
  const std::vector<CurvePoints> observed = ExperimentalCurves(global, experimental, refused);
  // Refused, or a global curve without points: nothing to compare the rows with.
  if (refused || observed.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kNoInversionText);
    return false;
  }
  experimental.Finish(true);

  // Depth extent of row 0, shared by every row.
  const int nl = inv->nLayers;
  // d is the bottom of the last layer in row 0. For depths 10 and 14 the extent is 14 + 0.5 × 4 =
  // 16, rounded up by NiceMax; a d of 1 or less is used as is, and NaN gives 0.
  const double d = At(inv->rowDepth, 0, nl);
  const double extent = d > 1.0 ? d + 0.5 * (d - At(inv->rowDepth, 0, nl - 1)) : d;
  const float depthMax = std::isfinite(extent) ? static_cast<float>(NiceMax(0.0, extent)) : 0.0f;

  const ProfileUnitTexts profileUnits = ProfileUnitTextsOf(unitFactor);
  const DispUnitTexts dispUnits = DispersionUnitTexts(unitFactor);
  // For example, LastInvIteration 7 with rowRMS.hi() 5 gives rows 0..5; a negative value gives row
  // 0 only.
  const int lastRow =
      std::clamp(zv::model::LastInvIteration, 0, static_cast<int>(std::max(inv->rowRMS.hi(), 0L)));
  for (int r = 0; r <= lastRow; ++r) {
    ProfilePage(*inv, r, depthMax, profileUnits);
    ps_newpage();
    PageFooter();

    const std::vector<CurvePoints> theoretical = TheoreticalCurves(*inv, r);
    DispersionRanges rowRanges;
    // When no experimental point entered the ranges, each row builds its own ranges from its
    // theoretical curves.
    if (experimental.points == 0) {
      for (const CurvePoints& c : theoretical)
        for (int i = 0; i < c.Count(); ++i) {
          const auto at = static_cast<std::size_t>(i);
          if (c.wavelength[at] > kVelocityFloor)
            rowRanges.Add(c.wavelength[at], c.frequency[at], c.velocity[at]);
        }
      rowRanges.Finish(true);
    }
    FitPage page(experimental.points > 0 ? experimental : rowRanges, dispUnits);
    for (const CurvePoints& c : observed) {
      // Experimental curves are drawn with style 2 and labels; theoretical curves with style 1 and
      // no labels, their legend one row lower.
      page.Upper(c, "Experimental", 7.9f, 1, 2);
      page.Lower(c, 1, 2);
    }
    for (const CurvePoints& c : theoretical) {
      page.Upper(c, "Theoretical", 7.6f, 0, 1);
      page.Lower(c, 0, 1);
    }
    // Each row ends on a new page, so every row takes exactly two pages.
    ps_newpage();
  }
  return true;
}

}  // namespace zv::plot::report
