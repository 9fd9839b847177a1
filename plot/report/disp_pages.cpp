// The dispersion-curve pages: the experimental points of every included pair against
// wavelength and frequency (first page), then the same points in grey under the array and the
// global representative curves (second page).

#include <algorithm>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/shell_globals.h"
#include "platform/ui/popups.h"
#include "plot/ps_document.h"
#include "plot/ps_primitives.h"
#include "plot/report/report_graph.h"
#include "plot/report/report_pages.h"

namespace zv::plot::report {

namespace {

// Values passed as the last argument of SetAxSize for the upper (wavelength) graph and the lower
// graph of each page; every graph in this file uses one of the two.
constexpr float kUpperY = 14.0f;
constexpr float kLowerY = 2.5f;

// One included pair as it will be drawn: its points in list order, the measurement ID used as its
// legend, and the unit factor that DispersionUnitTexts turns into axis-label units.
struct Contributor {
  CurvePoints points;
  std::string measurementId;
  double unitFactor = 1.0;
};

// Sets up the wavelength frame again before each curve, so every curve on the graph shares the
// same nice wavelength range and a velocity axis that always starts at 0.
void WavelengthAxes(const DispersionRanges& r, float y, const DispUnitTexts& units, const char* title) {
  SetAxSize(15.0f, 9.0f, 2.0f, y);
  SetTics(NdivVal(static_cast<float>(r.niceWmax)), NdivVal(static_cast<float>(r.niceVmax)), 2, 2);
  SetAxRange(static_cast<float>(r.niceWmin), static_cast<float>(r.niceWmax), 0.0f,
             static_cast<float>(r.niceVmax));
  SetLabel(units.wavelength, units.velocity, title);
  ps_font("Courier", 0.15f);
  ps_solid_line();
}

// The point count comes from v, so x must hold at least v.size() entries; the style argument is 0
// on the first page, 2 for pairs on the second, and 1 for representative curves.
void LogCurve(const std::vector<float>& x, const std::vector<float>& v, int k, const char* legend,
              float legendX, float legendY, int style) {
  PlotGraf_DispCurv_Log(x, v, static_cast<int>(v.size()), 1, 1, k, legend, legendX, legendY, 1, 1, 1, style);
}

// Points 1..n of a representative curve, within the arrays it holds.
CurvePoints RepresentativePoints(const zv::project::DispCurveRecord& c) {
  CurvePoints points;
  // The arrays are 1-based, and n is capped by the upper bound of each array; for example,
  // NumPoints 40 with Vel.hi() 35 gives 35 points, and a count of 0 or less gives none.
  const long n = std::min({static_cast<long>(c.NumPoints), c.Freq.hi(), c.Vel.hi(), c.WaveL.hi()});
  for (long i = 1; i <= n; ++i) points.Add(c.WaveL[i], c.Freq[i], c.Vel[i]);
  return points;
}

}  // namespace

// Returns true when any graph was drawn; otherwise it shows kNoDispCurvesText once.
bool PrintPsDispCurv() {
  PageFooter();
  // With no database, pairs is null and goes to ListNumItems as such.
  const auto* pairs = zv::project::DataBase ? zv::project::DataBase->PMeasInfoList.get() : nullptr;
  const int count = zv::lists::ListNumItems(pairs);
  if (count == 0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kNoDispCurvesText);
    return false;
  }

  std::vector<Contributor> contributors;
  DispersionRanges ranges;
  // Units for the second page's representative curves come from the last pair whose key resolved,
  // even if that pair is not included.
  double lastUnitFactor = zv::project::LengthUnitFactor;
  for (int position = 1; position <= count; ++position) {
    const zv::project::PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr || pair->Key <= 0) continue;
    std::string projectId;
    Contributor c;
    zv::project::KeyRecords records;
    if (zv::project::GetInfoFromKey(pair->Key, projectId, c.measurementId, records) == -1) continue;
    c.unitFactor = records.meas != nullptr ? records.meas->unitFactor : zv::project::LengthUnitFactor;
    // Set before the inclusion test, so an excluded pair can still decide the units of the
    // representative curves.
    lastUnitFactor = c.unitFactor;
    if (pair->NumDispPoints <= 0 || pair->Included == 0) continue;
    // Capping by each vector's size keeps every index below in range when NumDispPoints claims
    // more points than the vectors hold.
    const std::size_t n = std::min({static_cast<std::size_t>(pair->NumDispPoints), pair->DispVel.size(),
                                    pair->DispFreq.size(), pair->DispWavelength.size()});
    for (std::size_t i = 0; i < n; ++i) {
      c.points.Add(pair->DispWavelength[i], pair->DispFreq[i], pair->DispVel[i]);
      // One set of ranges gathers the points of every included pair, so all graphs on both pages
      // share one frame.
      ranges.Add(pair->DispWavelength[i], pair->DispFreq[i], pair->DispVel[i]);
    }
    contributors.push_back(std::move(c));
  }
  // Finished once, after all the points are in and before any graph reads its nice bounds.
  ranges.Finish(false);

  // First page: every pair with its own symbol, a legend of measurement IDs in the upper graph.
  int k = 0;
  // The legend row k advances per pair, so each measurement ID has its own row in the upper graph.
  for (const Contributor& c : contributors) {
    const DispUnitTexts units = DispersionUnitTexts(c.unitFactor);
    WavelengthAxes(ranges, kUpperY, units, "Phase-Velocity Dispersion Curve in Wavelength Domain");
    LogCurve(c.points.wavelength, c.points.velocity, k, c.measurementId.c_str(), ranges.legendX, LegendRow(k),
             0);

    SetAxSize(15.0f, 9.0f, 2.0f, kLowerY);
    SetTics(NdivVal(static_cast<float>(ranges.niceFmax)), NdivVal(static_cast<float>(ranges.niceVmax)), 2, 2);
    // A logarithmic frequency axis cannot start at 0: it starts at the lowest frequency of all
    // the pairs drawn, so that no pair's points fall left of the frame.
    if (ranges.niceFmin == 0.0 && ranges.fmin > 0.0f && ranges.fmin < 1.0e10f) ranges.niceFmin = ranges.fmin;
    SetAxRange(static_cast<float>(ranges.niceFmin), static_cast<float>(ranges.niceFmax), 0.0f,
               static_cast<float>(ranges.niceVmax));
    SetLabel("Frequency, Hz", units.velocity, "Phase-Velocity Dispersion Curve in Frequency Domain");
    ps_solid_line();
    LogCurve(c.points.frequency, c.points.velocity, k, nullptr, 0.0f, 0.0f, 0);
    ++k;
  }

  // The second page starts only after every pair has been drawn on the first.
  ps_newpage();
  PageFooter();

  // Second page: the same points in grey, then the representative curves over them.
  k = 0;
  for (const Contributor& c : contributors) {
    const DispUnitTexts units = DispersionUnitTexts(c.unitFactor);
    WavelengthAxes(ranges, kUpperY, units, "");
    LogCurve(c.points.wavelength, c.points.velocity, k, nullptr, 0.0f, 0.0f, 2);
    WavelengthAxes(ranges, kLowerY, units, "");
    LogCurve(c.points.wavelength, c.points.velocity, k, nullptr, 0.0f, 0.0f, 2);
    ++k;
  }
  // One unit text for all the representative curves, because the array and global curves carry no
  // unit factor of their own.
  const DispUnitTexts units = DispersionUnitTexts(lastUnitFactor);
  const auto* arrays = zv::project::DataBase->ADispList.get();
  const int arrayCount = zv::lists::ListNumItems(arrays);
  // k restarts at 0, so the array legends begin again at the top row.
  k = 0;
  for (int position = 1; position <= arrayCount; ++position) {
    const zv::project::ADisp* curve = zv::lists::ListGetItem(arrays, position);
    // An array curve is drawn only if its key is positive, CheckADisp returns exactly 1, and it
    // has points.
    if (curve == nullptr || curve->Key <= 0 || CheckADisp(curve->Key) != 1 || curve->NumPoints <= 0) continue;
    const CurvePoints points = RepresentativePoints(*curve);
    std::string projectId;
    std::string measurementId;
    zv::project::GetIDfromKey(curve->Key, projectId, measurementId);
    WavelengthAxes(ranges, kUpperY, units, "Array Representative Dispersion Curve");
    LogCurve(points.wavelength, points.velocity, k, measurementId.c_str(), ranges.legendX, LegendRow(k), 1);
    ++k;
  }
  const auto* globals = zv::project::DataBase->GDispList.get();
  const int globalCount = zv::lists::ListNumItems(globals);
  // Only the last record in the global list is drawn.
  const zv::project::GDisp* global = globalCount > 0 ? zv::lists::ListGetItem(globals, globalCount) : nullptr;
  const bool globalDrawn = global != nullptr && global->NumPoints > 0;
  if (globalDrawn) {
    const CurvePoints points = RepresentativePoints(*global);
    WavelengthAxes(ranges, kLowerY, units, "Global Representative Dispersion Curve");
    LogCurve(points.wavelength, points.velocity, 0, nullptr, 0.0f, 0.0f, 1);
  }
  // A non-empty contributor list means the first page was drawn; otherwise only an array or global
  // curve counts.
  const bool drawn = !contributors.empty() || k > 0 || globalDrawn;
  if (!drawn) zv::ui::MessagePopup(zv::project::ProgramTitle, kNoDispCurvesText);
  return drawn;
}

}  // namespace zv::plot::report
