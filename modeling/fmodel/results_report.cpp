/*
 * Builds the fixed-width text report of one history row, and the sigma of its S-wave velocities.
 * Each section builder reads the row through Cell and the experimental curve through At. Both
 * return 0 outside their data, so rows or curves of uneven length print zeros instead of failing.
 * ResultSectionText checks the row and chooses a section, and ResultReportText joins the four
 * sections in order. InversionRmsOutcome separately compares the RMS values of a run's rows.
 */
#include "modeling/fmodel/results_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "project/text_format.h"

namespace zv::model {

namespace {

using zv::project::Printf;

double At(const std::vector<double>& v, long long i) {
  return i >= 0 && i < static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0;
}

// Entry (row, column) of a history matrix, 0 outside it.
double Cell(const numerics::DMatrix& m, int row, long long column) {
  // An unallocated matrix, or any row or column outside it, reads as 0.
  if (!m.allocated() || row < m.rlo() || row > m.rhi() || column < m.clo() || column > m.chi()) return 0.0;
  return m[row][static_cast<long>(column)];
}

struct LayerBand {
  double vs, upper, lower;
};

// Layer i is 1-based, so it reads column i - 1, and the band is two sigma each side. For example,
// vs 300 with sigma 15 gives an upper of 330 and a lower of 270.
LayerBand Band(const InvAnalRecord& rec, int r, int i, bool inversionRow) {
  const double vs = Cell(rec.rowVs, r, i - 1);
  const double sigma = VsSigma(rec, r, i, inversionRow);
  return {vs, vs + 2.0 * sigma, vs - 2.0 * sigma};
}

std::string LayerProperties(const InvAnalRecord& rec, int r, bool inversionRow) {
  std::string text =
      "Layer No.    Depth       Thick.        Cp           Cs       Cs(Upper)    Cs(Lower)     Rho          "
      "Nu       "
      "damping\n"
      "--------- ----------- ----------- ----------- ----------- ----------- ----------- ----------- "
      "----------- "
      "-----------\n";
  // The depth of each layer's top is the sum of the thicknesses above it.
  double top = 0.0;
  for (int i = 1; i <= rec.nLayers; ++i) {
    const LayerBand b = Band(rec, r, i, inversionRow);
    const double h = Cell(rec.rowH, r, i - 1);
    text += Printf("%5d  ", i);
    text += Printf("%11.3lf  %11.3lf %12.3lf%12.3lf%12.3lf%12.3lf %9.3lf %11.3lf %11.3lf\n", top, h,
                   Cell(rec.rowVp, r, i - 1), b.vs, b.upper, b.lower, Cell(rec.rowRho, r, i - 1),
                   Cell(rec.rowNu, r, i - 1), Cell(rec.rowDamping, r, i - 1));
    top += h;
  }
  return text;
}

std::string Profile(const InvAnalRecord& rec, int r, bool inversionRow) {
  std::string text =
      "    Velocity    Upper V.    Lower V.      Depth\n"
      "    --------    --------    --------    ---------\n";
  const char* line = "%12.5lf%12.5lf%12.5lf %12.5lf\n";
  double top = 0.0;
  for (int i = 1; i <= rec.nLayers; ++i) {
    const LayerBand b = Band(rec, r, i, inversionRow);
    // Each layer gives two rows, at its top and at its bottom, so a plot of the rows draws steps.
    const double bottom = top + Cell(rec.rowH, r, i - 1);
    text += Printf(line, b.vs, b.upper, b.lower, top);
    text += Printf(line, b.vs, b.upper, b.lower, bottom);
    top = bottom;
  }
  if (rec.nLayers > 0) {
    const LayerBand b = Band(rec, r, rec.nLayers, inversionRow);
    text += Printf(line, b.vs, b.upper, b.lower, top);
  }
  return text + "\n";
}

std::string DispersionCurve(const InvAnalRecord& rec, int r, const FModelRecord& f,
                            const FModelRecord& theo) {
  // A negative point count prints no rows, and a curve count under 1 still gives one column group.
  const int points = std::max(rec.nPoints, 0);
  const int curves = std::max(rec.nCurves, 1);
  std::string text;
  // In the 2-D global layout the obs columns are read by wavelength, and the calculated columns
  // come from rowFreq and rowVel at column p.
  if (theo.dispCurvType == 1 && std::abs(theo.analysis) == 2) {
    text = "wavelength  freq(obs)   vel(obs)  freq(cal) vel(cal)   \n";
    for (int p = 0; p < points; ++p) {
      text +=
          Printf("%11.5lf %11.5lf %11.5lf ", At(f.wavelengthG, p), At(f.frequencyG, p), At(f.velocityG, p));
      text += Printf("%11.5lf %11.5lf   ", Cell(rec.rowFreq, r, p), Cell(rec.rowVel, r, p));
      text += "\n";
    }
    return text;
  }
  // In the 1-D global layout the calculated wavelength and velocity come from rowWaveL and rowVel
  // at column p.
  if (theo.dispCurvType == 1) {
    text = "     freq.    wavel(obs)   vel(obs)  ";
    for (int c = 0; c < curves; ++c) text += "wavel(cal) vel(cal)   ";
    text += "\n";
    for (int p = 0; p < points; ++p)
      text += Printf("%11.5lf %11.5lf %11.5lf %11.5lf %11.5lf\n", At(f.frequencyG, p), At(f.wavelengthG, p),
                     At(f.velocityG, p), Cell(rec.rowWaveL, r, p), Cell(rec.rowVel, r, p));
    return text;
  }
  // Array curves: the experimental entry of point p on pair c is p * nDispCurves + c.
  const int expCurves = std::max(f.nDispCurves, 1);
  auto obsEntry = [&](int p, int c) { return static_cast<long long>(p) * expCurves + c; };
  auto calEntry = [&](int p, int c) { return static_cast<long long>(p) * curves + c; };
  text = "      freq. ";
  for (int c = 0; c < curves; ++c) text += "   vel(obs)    vel(cal) ";
  text += "\n";
  for (int p = 0; p < points; ++p) {
    text += Printf("%11.5lf ", At(f.xArray, p));
    for (int c = 0; c < curves; ++c)
      text +=
          Printf("%11.5lf %11.5lf ", At(f.velocityA, obsEntry(p, c)), Cell(rec.rowVel, r, calEntry(p, c)));
    text += "\n";
  }
  // A second table follows the dotted line: the same points shown by wavelength.
  text += "...................................................\n\n";
  for (int c = 0; c < curves; ++c) text += " waveL(obs)   vel(obs)  waveL(calc)   vel(calc)   ";
  text += "\n";
  for (int p = 0; p < points; ++p) {
    for (int c = 0; c < curves; ++c)
      text += Printf("%11.5lf %11.5lf %11.5lf %11.5lf   ", At(f.wavelengthA, obsEntry(p, c)),
                     At(f.velocityA, obsEntry(p, c)), Cell(rec.rowWaveL, r, calEntry(p, c)),
                     Cell(rec.rowVel, r, calEntry(p, c)));
    text += "\n";
  }
  return text;
}

std::string Resolution(const InvAnalRecord& rec, int r) {
  std::string text =
      "     Layer   Resolution\n"
      "     -----  ------------\n";
  for (int i = 0; i < rec.nLayers; ++i)
    text += Printf("%s%s%3d%s%9.6lf\n", "      ", "", i, "    ", Cell(rec.rowResolution, r, i));
  return text;
}

}  // namespace

double VsSigma(const InvAnalRecord& record, int r, int i, bool inversionRow) {
  // Row 0 is the starting model, which has no previous row, so it gets no sigma; neither do SMP
  // rows or layers outside 1..nLayers.
  if (!inversionRow || r < 1 || i < 1 || i > record.nLayers) return 0.0;
  const double uf = record.UF_VS;
  // A UF_VS above 1 is an absolute spread; otherwise it is a fraction of the previous row's
  // velocity. For example, 0.1 with a previous vs of 300 gives s = 30.
  const double s = uf > 1.0 ? uf : uf * Cell(record.rowVs, r - 1, i - 1);
  // A resolution of 1 or above gives no spread. For example, s 30 with resolution 0.75 gives
  // sqrt(900 x 0.25) = 15.
  const double spread = std::max(0.0, 1.0 - Cell(record.rowResolution, r, i - 1));
  const double sigma = std::sqrt(s * s * spread);
  return std::isfinite(sigma) ? sigma : 0.0;
}

std::string ResultSectionText(int section, int h, const InvAnalRecord& record,
                              const FModelRecord& experimental, const FModelRecord& theo) {
  // Only the sign of h decides whether sigma bands are computed; the same `record` is read at row
  // |h|. Rows above capRows or above rowVs's last row give empty text.
  const int r = std::abs(h);
  if (r > record.capRows || record.rowVs.rhi() < r) return {};
  const bool inversionRow = h > 0;
  switch (section) {
    case 0:
      return LayerProperties(record, r, inversionRow);
    case 1:
      return Profile(record, r, inversionRow);
    case 2:
      return DispersionCurve(record, r, experimental, theo);
    case 3:
      return Resolution(record, r);
    default:
      return {};
  }
}

RmsOutcome InversionRmsOutcome(const InvAnalRecord& inv, int last) {
  RmsOutcome outcome;
  // Row 0 is the starting model, so a run needs at least one iteration row within rowRMS.
  if (last <= 0 || !inv.rowRMS.allocated() || last > inv.rowRMS.hi()) return outcome;
  int lowest = 0;
  // The strict comparison keeps the earliest row when several share the lowest RMS. For example,
  // RMS 5.0, 3.0, 2.5, 2.8 gives row 2 as the lowest.
  for (int k = 1; k <= last; ++k)
    if (inv.rowRMS[k] < inv.rowRMS[lowest]) lowest = k;
  const double start = inv.rowRMS[0];
  const double end = inv.rowRMS[last];
  const double least = inv.rowRMS[lowest];
  outcome.rose = end > least;
  outcome.notImproved = end > start;
  // The note stays empty unless the RMS rose. In the example, 2.8 > 2.5 rose but 2.8 < 5.0 still
  // improved, so only the first clause is written.
  if (!outcome.rose) return outcome;
  outcome.note =
      Printf("RMS %.4g to %.4g; it rose from %.4g, the lowest, in iteration %d", start, end, least, lowest);
  if (outcome.notImproved) outcome.note += "; the inversion did not improve the fit";
  return outcome;
}

std::string ResultReportText(int h, const InvAnalRecord& record, const FModelRecord& experimental,
                             const FModelRecord& theo) {
  std::string text;
  for (int section = 0; section < 4; ++section)
    text += ResultSectionText(section, h, record, experimental, theo) + "\n\n\n";
  return text;
}

}  // namespace zv::model
