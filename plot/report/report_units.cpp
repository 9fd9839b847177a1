/*
 * Picks the axis titles of the report's dispersion and profile pages from a length unit factor,
 * and gathers the value ranges of the dispersion points. DispersionRanges collects points through
 * Add, then Finish turns the raw minima and maxima into rounded axis limits and picks the legend
 * position, so Finish must come after the last Add.
 */
#include <cmath>

#include "numerics/nice_numbers.h"
#include "plot/report/report_pages.h"

namespace zv::plot::report {

DispUnitTexts DispersionUnitTexts(double unitFactor) {
  // Factors are compared exactly, so only these literal values select metres, centimetres or feet;
  // any other factor falls through to inches.
  if (unitFactor == 1.0) return {"Wavelength, m", "Phase Velocity, m/sec"};
  if (unitFactor == 0.01) return {"Wavelength, cm", "Phase Velocity, cm/sec"};
  if (unitFactor == 0.3048) return {"Wavelength, ft", "Phase Velocity, ft/sec"};
  return {"Wavelength, in", "Phase Velocity, in/sec"};
}

ProfileUnitTexts ProfileUnitTextsOf(double unitFactor) {
  if (unitFactor == 1.0) return {"S-Wave Vel., m/sec", "P-Wave Vel., m/sec", "Depth, m"};
  if (unitFactor == 0.01) return {"S-Wave Vel., cm/sec", "P-Wave Vel., cm/sec", "Depth, cm"};
  if (unitFactor == 0.3048) return {"S-Wave Vel., ft/sec", "P-Wave Vel., ft/sec", "Depth, ft"};
  return {"S-Wave Vel, in/sec", "P-Wave Vel., in/sec", "Depth, in"};
}

void DispersionRanges::Add(double w, double f, double v) {
  const float fw = static_cast<float>(w);
  const float ff = static_cast<float>(f);
  const float fv = static_cast<float>(v);
  // Values are narrowed to float first, so a double too large for float becomes infinite and the
  // whole point is skipped.
  if (!std::isfinite(fw) || !std::isfinite(ff) || !std::isfinite(fv)) return;
  fmin = std::fmin(fmin, ff);
  fmax = std::fmax(fmax, ff);
  wmin = std::fmin(wmin, fw);
  wmax = std::fmax(wmax, fw);
  vmin = std::fmin(vmin, fv);
  // Strict comparison: on equal velocity maxima the earlier point's wavelength stays the peak.
  if (fv > vmax) {
    vmax = fv;
    peakWavelength = fw;
  }
  ++points;
}

void DispersionRanges::Finish(bool logFrequency) {
  niceFmin = niceFmax = niceWmin = niceWmax = niceVmax = 0.0;
  legendX = 1.0f;
  // With no points every nice limit stays 0 and the legend stays at 1.
  if (points == 0) return;
  double unused = 0.0;
  zv::numerics::CalcNiceMinMax(fmin, fmax, logFrequency ? 1 : 0, niceFmin, niceFmax);
  zv::numerics::CalcNiceMinMax(vmin, vmax, 0, unused, niceVmax);
  zv::numerics::CalcNiceMinMax(wmin, wmax, 1, niceWmin, niceWmax);
  // Half the log of the wavelength ratio is set against the log of the peak wavelength: wmin 1,
  // wmax 100 gives about 2.30, a peak at 5 gives about 1.61, so the legend goes to 12.
  const double spread = 0.5 * std::log(static_cast<double>(wmax) / static_cast<double>(wmin));
  const double peak = std::log(static_cast<double>(peakWavelength));
  legendX = spread > peak ? 12.0f : 1.0f;
}

}  // namespace zv::plot::report
