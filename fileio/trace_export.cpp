/*
 * Turns a pair record or a measurement's raw data into the text rows of exported trace files.
 * PairTraceFiles and RawTraceFiles build `TraceFile`s through AddRow, and BandRows limits
 * frequency rows to the measurement band. ExdText walks the pair list on its own. RawTraceFiles
 * picks a list of codes for a display type and calls GetPlotInfo once per code; each call fills
 * the shared x, y1 and y2 vectors, which are then written as rows. Indices past an array's end
 * read as 0 through At, except in the Gabor map and the raw-data arrays, which are indexed
 * directly.
 */
#include "fileio/trace_export.h"

#include <algorithm>
#include <cmath>

#include "analysis/pair/display_quantities.h"
#include "fileio/number_text.h"
#include "fileio/trace_text.h"
#include "platform/analysis/analysis.h"
#include "platform/analysis/pretrigger.h"
#include "platform/analysis/spectrum_units.h"
#include "project/display_state.h"
#include "project/frequency_band.h"

namespace zv::fileio {

using zv::project::HWSetup;
using zv::project::PMeasInfo;

namespace {

// Gabor map slots by the phase option that chooses them: original, enhanced, backbone.
constexpr int kGaborSlotOf[3] = {0, 2, 1};

// Gives 0.0 for a negative index or one at or past the end, so shorter arrays pad rows with zeros;
// with v.size() == 3, At(v, 5) is 0.
double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}

// Keeps `rows` equal to the number of rows appended to `text`.
void AddRow(TraceFile& f, std::initializer_list<double> values) {
  f.text += TraceRow(values);
  ++f.rows;
}

// The lines a file of a frequency quantity holds: those of the measurement's band, from its first
// line to the last line with data, that line included, and below `limit`. A file holds no row of
// a line outside the band, so that importing it gives the same band again.
struct RowLines {
  int first = 0;
  int count = 0;
};
// The end is the lesser of the band's data line count and `limit`, and the count is clamped at 0
// when the end lies before firstLine. For example, firstLine 10, DataLineCount 400 and limit 256
// give first 10 and count 246.
RowLines BandRows(const zv::project::FrequencyBand& band, int limit) {
  const int end = std::min(band.DataLineCount(), limit);
  return {band.firstLine, std::max(end - band.firstLine, 0)};
}

}  // namespace

std::vector<TraceFile> PairTraceFiles(int displayType, const HWSetup& hw, const PMeasInfo& pair,
                                      int gaborOption) {
  std::vector<TraceFile> files;
  // Display types 3 and 4 produce the same four files.
  if (displayType == 3 || displayType == 4) {
    TraceFile tfp{"TFp", {}, 0}, tfa{"TFa", {}, 0}, sm{"hyxSM", {}, 0}, hyx{"hyx", {}, 0};
    // The limit is TransRe's length, so rows stop where the transfer function ends; other arrays
    // that are shorter add zeros.
    const RowLines rows = BandRows(zv::project::MeasurementBand(hw), static_cast<int>(pair.TransRe.size()));
    for (int i = rows.first; i < rows.first + rows.count; ++i) {
      const double f = i * hw.deltaF;
      AddRow(tfp, {f, At(pair.PhaseWrapped, i), At(pair.SmPhaseWrapped, i), At(pair.PhaseOriginal, i),
                   At(pair.PhaseEnhanced, i)});
      AddRow(tfa, {f, At(pair.TransMag, i), At(pair.SmMag, i)});
      AddRow(sm, {f, At(pair.SmSpecRe, i), At(pair.SmSpecIm, i)});
      AddRow(hyx, {f, At(pair.TransRe, i), At(pair.TransIm, i)});
    }
    files = {std::move(tfp), std::move(tfa), std::move(sm), std::move(hyx)};
  } else if (displayType == 9) {
    TraceFile ir{"ir", {}, 0};
    // The row count is 2 x nLines (a negative nLines counts as 0), capped at IrRe's length and
    // computed in long. For example, nLines 512 with 800 values gives 800 rows.
    const int rows = std::min<long>(2L * std::max(hw.nLines, 0), static_cast<long>(pair.IrRe.size()));
    for (int i = 0; i < rows; ++i)
      AddRow(ir, {i * hw.deltaT, At(pair.IrRe, i), At(pair.IrIm, i), At(pair.SmIrRe, i), At(pair.SmIrIm, i)});
    files.push_back(std::move(ir));
  } else if (displayType == 10) {
    TraceFile gab{"gab", {}, 0};
    const zv::project::GaborConfigSet& g = pair.GaborConfig;
    // Division counts are clamped to 0..kGaborDivisionsMax; a count of 0 gives no rows.
    const int nf = std::clamp(g.FREQDIV, 0, zv::project::kGaborDivisionsMax);
    const int nt = std::clamp(g.TIMEDIV, 0, zv::project::kGaborDivisionsMax);
    // nt points span INITTIME to FINALTIME with both ends included: 0 to 1 s with nt 5 gives dt
    // 0.25.
    const double dt = nt >= 2 ? (g.FINALTIME - g.INITTIME) / (nt - 1) : 0.0;
    const double df = nf >= 2 ? (g.FINALFREQ - g.INITFREQ) / (nf - 1) : 0.0;
    // gaborOption is clamped to 0..2 and mapped to a slot, so option 1 (enhanced) reads slot 2 and
    // option 2 (backbone) reads slot 1.
    const auto& map = pair.GaborMap[static_cast<std::size_t>(kGaborSlotOf[std::clamp(gaborOption, 0, 2)])];
    // Frequency is the outer loop, so time varies fastest within each frequency.
    for (int i = 0; i < nf; ++i)
      for (int j = 0; j < nt; ++j)
        AddRow(gab, {g.INITFREQ + i * df, g.INITTIME + j * dt,
                     map[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]});
    files.push_back(std::move(gab));
  }
  return files;
}

std::string ExdText(const zv::project::DataBaseRecord& db) {
  std::string text;
  const int count = zv::lists::ListNumItems(db.PMeasInfoList);
  // List positions run from 1 to the item count.
  for (int position = 1; position <= count; ++position) {
    const PMeasInfo* p = zv::lists::ListGetItem(db.PMeasInfoList, position);
    // Skips missing records, records whose Included is not exactly 1, and negative point counts; a
    // count of 0 still writes the header block with no rows.
    if (p == nullptr || p->Included != 1 || p->NumDispPoints < 0) continue;
    std::string measID;
    zv::project::IDInfo* id = nullptr;
    // measID stays empty when no ID entry carries the pair's key.
    if (zv::project::FindFirstByKey(db.IDList.get(), p->Key, id) > 0)
      measID = zv::project::FieldString(id->measID);
    // PhaseOption 0 selects TransMag, 1 selects SmMag, and any other value selects BBMag.
    const std::vector<double>& amplitude = p->PhaseOption == 0   ? p->TransMag
                                           : p->PhaseOption == 1 ? p->SmMag
                                                                 : p->BBMag;
    text += "ID : " + measID + "_[" + std::to_string(p->ChA) + ":" + std::to_string(p->ChB) + "]\n";
    text += "No. of Points in Dispersion Curve : " + std::to_string(p->NumDispPoints) + "\n";
    text += "markerType: 0\nmarkerLine: 0\n";
    text += "colorType: " + std::to_string(p->Color) + "\n";
    text += "     Vel         Freq       waveL       TRFamp\n";
    // "%lg \t%lg \t%lg \t%lg \n"
    for (int i = 0; i < p->NumDispPoints; ++i)
      text += GeneralText(At(p->DispVel, i)) + " \t" + GeneralText(At(p->DispFreq, i)) + " \t" +
              GeneralText(At(p->DispWavelength, i)) + " \t" + GeneralText(At(amplitude, i)) + " \n";
  }
  return text;
}

namespace {

// Converts n amplitudes or powers in place as the display converts them.
void ConvertUnits(std::vector<double>& values, int n, int spectrumType, const zv::project::MeasDispInfo& d) {
  zv::dsp::WindowConstants window;
  zv::dsp::ScaledWindow(values.data(), n, 0, window);
  std::string unitText;
  zv::dsp::SpectrumUnitConversion(values.data(), n, spectrumType, d.LogLinear, d.VoltUnit, d.DeltaF, window,
                                  values.data(), unitText);
}

}  // namespace

int GetPlotInfo(int ref, int ch, int code, const zv::project::RawData& raw, const HWSetup& hw,
                const zv::project::MeasDispInfo& display, std::vector<double>& x, std::vector<double>& y1,
                std::vector<double>& y2, std::string& extension) {
  // The part codes are checked for drawability as their base quantities: 21 as 1 and 23 as 6.
  const int drawType = code == kPlotLinearSpectrumParts ? 1 : code == kPlotCrossPowerParts ? 6 : code;
  // Unlisted codes return -1 before any data is read.
  if (!(code == 0 || code == 1 || code == 2 || code == 5 || code == 6 || code == 7 || code == 8 ||
        code == kPlotLinearSpectrumParts || code == kPlotCrossPowerParts))
    return -1;
  if (zv::analysis::CheckDrawable(hw, raw, ref, ch, drawType) < 0) return -1;
  const int n = zv::analysis::RecordLength(hw);
  // cb and rb are the offsets of channels ch and ref in arrays laid out n values per channel; n
  // 1024 with ch 2 gives cb 2048.
  const std::size_t cb = static_cast<std::size_t>(ch) * static_cast<std::size_t>(n);
  const std::size_t rb = static_cast<std::size_t>(ref) * static_cast<std::size_t>(n);
  const zv::project::FrequencyBand band = zv::project::MeasurementBand(hw);
  // The spectra's rows run over the band's lines with data (of the record's nLines).
  const RowLines rows = BandRows(band, hw.nLines);
  y2.clear();
  if (code == 0) {
    extension = "tim";
    // The time axis is shifted so that sample p sits at t = 0; p 100 with deltaT 0.001 starts x at
    // -0.1.
    const int p = zv::dsp::PretriggerSamples(hw.trigDelay, n);
    x.resize(static_cast<std::size_t>(n));
    y1.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      x[static_cast<std::size_t>(i)] = (i - p) * hw.deltaT;
      y1[static_cast<std::size_t>(i)] = raw.TimeData[cb + static_cast<std::size_t>(i)];
    }
    return n;
  }
  if (code == 1 || code == 2 || code == 5 || code == kPlotLinearSpectrumParts) {
    extension = code == 1 ? "Hp" : code == 2 ? "Ha" : code == 5 ? "Gxx" : "H";
    x.resize(static_cast<std::size_t>(rows.count));
    y1.resize(static_cast<std::size_t>(rows.count));
    if (code == kPlotLinearSpectrumParts) y2.resize(static_cast<std::size_t>(rows.count));
    for (int r = 0; r < rows.count; ++r) {
      const int i = rows.first + r;
      const std::size_t k = cb + static_cast<std::size_t>(i);
      const double re = raw.LinSpecRe[k], im = raw.LinSpecIm[k];
      const std::size_t u = static_cast<std::size_t>(r);
      x[u] = i * hw.deltaF;
      // The phase is in degrees, and a zero spectrum value gives 0 instead of atan2(0, 0).
      if (code == 1) y1[u] = re == 0.0 && im == 0.0 ? 0.0 : std::atan2(im, re) * 180.0 / M_PI;
      if (code == 2) y1[u] = std::hypot(re, im);
      if (code == 5) y1[u] = std::sqrt(raw.AutoPower[k]);
      if (code == kPlotLinearSpectrumParts) {
        y1[u] = re;
        y2[u] = im;
      }
    }
    // Only the amplitudes (codes 2 and 5) go through unit conversion; the phase and the parts stay
    // raw.
    if (code == 2 || code == 5) ConvertUnits(y1, rows.count, zv::dsp::kAmplitudeSpectrum, display);
    return rows.count;
  }
  // Cross power of ch and ref through channel 0, and the coherence.
  const auto cross = [&](int i, double& kr, double& ki) {
    const std::size_t u = static_cast<std::size_t>(i);
    const double a0 = raw.AutoPower[u];
    kr = ki = 0.0;
    if (a0 == 0.0) return false;
    double zr = 0.0, zi = 0.0;
    zv::dsp::CxMul(raw.CrossPowerRe[cb + u], raw.CrossPowerIm[cb + u], raw.CrossPowerRe[rb + u],
                   -raw.CrossPowerIm[rb + u], zr, zi);
    kr = zr / a0;
    ki = zi / a0;
    return true;
  };
  if (code == 8) {
    extension = "coh";
    x.resize(static_cast<std::size_t>(rows.count));
    y1.resize(static_cast<std::size_t>(rows.count));
    for (int r = 0; r < rows.count; ++r) {
      const int i = rows.first + r;
      const std::size_t u = static_cast<std::size_t>(r);
      const std::size_t line = static_cast<std::size_t>(i);
      double kr = 0.0, ki = 0.0;
      const double ar = raw.AutoPower[rb + line], ac = raw.AutoPower[cb + line];
      x[u] = i * hw.deltaF;
      // The coherence is |K|² / (A_ref·A_ch), and it is 0 when any of the three powers is 0.
      y1[u] = cross(i, kr, ki) && ar != 0.0 && ac != 0.0 ? (kr * kr + ki * ki) / (ar * ac) : 0.0;
    }
    return rows.count;
  }
  // The cross power's rows run to the last line with data, that line included, and its x from
  // the band's start.
  extension = code == 6 ? "Gp" : code == 7 ? "Ga" : "gyx";
  // The limit equals DataLineCount, so nLines does not shorten the cross-power rows the way it
  // shortens the spectrum rows.
  const RowLines crossRows = BandRows(band, band.DataLineCount());
  x.assign(static_cast<std::size_t>(crossRows.count), 0.0);
  y1.assign(static_cast<std::size_t>(crossRows.count), 0.0);
  if (code == kPlotCrossPowerParts) y2.assign(static_cast<std::size_t>(crossRows.count), 0.0);
  for (int r = 0; r < crossRows.count; ++r) {
    const std::size_t u = static_cast<std::size_t>(r);
    // x counts from band.start, not from firstLine·deltaF.
    x[u] = band.start + r * hw.deltaF;
    double kr = 0.0, ki = 0.0;
    // Rows where channel 0's power is 0 keep the zeros set by assign.
    if (!cross(crossRows.first + r, kr, ki)) continue;
    if (code == 6) y1[u] = std::atan2(ki, kr) * 180.0 / M_PI;
    if (code == 7) y1[u] = std::hypot(kr, ki);
    if (code == kPlotCrossPowerParts) {
      y1[u] = kr;
      y2[u] = ki;
    }
  }
  // Code 7 is converted as a power spectrum, unlike the amplitude spectra of codes 2 and 5.
  if (code == 7) ConvertUnits(y1, crossRows.count, zv::dsp::kPowerSpectrum, display);
  return crossRows.count;
}

std::vector<TraceFile> RawTraceFiles(int displayType, const HWSetup& hw, const zv::project::RawData& raw,
                                     int ref, int ch, const zv::project::MeasDispInfo& display) {
  std::vector<int> codes;
  // Types 0, 5 and 8 give one file each; types 1, 2, 6 and 7 give three files (phase, amplitude,
  // parts), whichever of the pair is asked for.
  switch (displayType) {
    case 0:
    case 5:
    case 8:
      codes = {displayType};
      break;
    case 1:
    case 2:
      codes = {1, 2, kPlotLinearSpectrumParts};
      break;
    case 6:
    case 7:
      codes = {6, 7, kPlotCrossPowerParts};
      break;
    default:
      return {};
  }
  std::vector<TraceFile> files;
  // The vectors are reused across codes; GetPlotInfo clears y2 on every call, so the choice
  // between two and three columns follows only the current code.
  std::vector<double> x, y1, y2;
  for (const int code : codes) {
    TraceFile f;
    const int count = GetPlotInfo(ref, ch, code, raw, hw, display, x, y1, y2, f.extension);
    // A code that cannot be drawn discards every file, including those already built.
    if (count < 0) return {};
    for (int i = 0; i < count; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      if (y2.empty())
        AddRow(f, {x[u], y1[u]});
      else
        AddRow(f, {x[u], y1[u], y2[u]});
    }
    files.push_back(std::move(f));
  }
  return files;
}

}  // namespace zv::fileio
