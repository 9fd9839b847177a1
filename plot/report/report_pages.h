#pragma once
// The page composers of the PostScript report. Each draws into the document that is open,
// starting on the current page, and reads the project (database lists, the inversion history
// INV and the theoretical-dispersion record) without changing it. Each returns whether it drew
// anything; a composer that finds nothing to draw shows its message, leaves a page holding only
// the footer and returns false.

#include <string>
#include <vector>

namespace zv::plot::report {

inline constexpr char kNoPhaseSpectraText[] = "No phase spectra are available for plotting.";
inline constexpr char kNoDispCurvesText[] = "No dispersion curves are available for plotting.";
inline constexpr char kNoInversionText[] = "No results of the inv. analysis are available for plotting.";

/// The phase spectra of every pair record, four graphs a page, with the pair's masks; leaves
/// its last page open. False when no pair record could be drawn.
bool PrintPsPhase();

/// The experimental dispersion points of the included pairs against wavelength and frequency,
/// then the same in grey under the representative curves; two pages, the second left open.
/// False when there was neither a point nor a representative curve to draw.
bool PrintPsDispCurv();

/// For every history row from 0 to the last iteration the last inversion completed, a profile
/// page and a dispersion-fit page, each row ended by a new page. False when there is no row or
/// no experimental curve to compare the rows with.
bool PrintPsSwavePrf();

// ---- Shared by the composers ------------------------------------------------------------------

/// Axis texts of the dispersion graphs for a length-unit factor (compared exactly).
struct DispUnitTexts {
  const char* wavelength;
  const char* velocity;
};
DispUnitTexts DispersionUnitTexts(double unitFactor);

/// Axis texts of the profile page for a length-unit factor (compared exactly).
struct ProfileUnitTexts {
  const char* sWave;
  const char* pWave;
  const char* depth;
};
ProfileUnitTexts ProfileUnitTextsOf(double unitFactor);

/// The points of one curve in single precision.
struct CurvePoints {
  std::vector<float> wavelength;
  std::vector<float> frequency;
  std::vector<float> velocity;
  void Add(double w, double f, double v) {
    wavelength.push_back(static_cast<float>(w));
    frequency.push_back(static_cast<float>(f));
    velocity.push_back(static_cast<float>(v));
  }
  int Count() const { return static_cast<int>(velocity.size()); }
};

/// Ranges of the experimental points and what follows from them: the nice ranges and the side
/// of the legend. Minima start at 1.0e10, maxima at 0; points that are not finite are left out.
struct DispersionRanges {
  float fmin = 1.0e10f, fmax = 0.0f;
  float wmin = 1.0e10f, wmax = 0.0f;
  float vmin = 1.0e10f, vmax = 0.0f;
  float peakWavelength = 0.0f;
  int points = 0;
  double niceFmin = 0.0, niceFmax = 0.0;
  double niceWmin = 0.0, niceWmax = 0.0;
  double niceVmax = 0.0;
  float legendX = 1.0f;

  void Add(double w, double f, double v);
  /// Nice ranges (frequency logarithmic when logFrequency, velocity linear, wavelength
  /// logarithmic) and the legend side; all stay 0 (legend at 1.0 cm) without points.
  void Finish(bool logFrequency);
};

/// The legend row of curve index k: 7.8 - 0.3 (k - 1) cm.
inline float LegendRow(int k) {
  return 7.8f - 0.3f * static_cast<float>(k - 1);
}

}  // namespace zv::plot::report
