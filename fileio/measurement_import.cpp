/*
 * Turns the files named in the import dialog's rows into one measurement (a hardware set-up, a
 * measurement set-up and raw-data arrays) and stores it in the project database. The calls run in
 * order. ReadImportRows loads each named file into memory. BuildImportedMeasurement checks the
 * request with JudgeImportRequest, maps rows to channels or work spectra with PlanRows, parses and
 * cross-checks the files and fills an ImportedMeasurement. RegisterImportedMeasurement then moves
 * that into the global DataBase lists under the measurement's key. The database is untouched until
 * that last step, and a refused build leaves the output empty.
 */
#include "fileio/measurement_import.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "fileio/column_text.h"
#include "fileio/file_store.h"
#include "fileio/uff58.h"
#include "numerics/outside_input.h"
#include "platform/analysis/analysis.h"
#include "platform/analysis/full_time_lines.h"

namespace zv::fileio {

using zv::project::HWSetup;
using zv::project::MeasSetup;
using zv::project::RawData;

namespace {

// Settings every imported channel gets: AC coupling, floating input, range 5 V.
constexpr int kImportCoupling = 0;
constexpr int kImportGroundFloat = 1;
constexpr double kImportRange = 5.0;
// The trigger level is 1 % of the range of channel 0.
constexpr double kTrigLevelShare = 0.01;
// This is stored as the set-up's average count; the spectra built here come from one record per
// channel, without averaging.
constexpr int kImportAverages = 5;
// Pretrigger share of imported spectra (%).
constexpr double kSpectraTrigDelay = 10.0;
// Relative agreement of a data file's first abscissa and step with the sizing file's.
constexpr double kAgreement = 1e-6;

// Where a row goes.
enum class Target { Channel, Work0, Work1, Work2 };

// One file row of the dialog and where its values land: the row of a channel in the raw arrays, or
// one of three work spectra used only by cross power with the source recorded.
struct PlannedRow {
  int row = 0;
  Target target = Target::Channel;
  int channel = 0;
  bool optional = false;  // an empty name stands for 1 + 0i
};

// Row r of the request; an empty row for rows the request does not list.
const ImportRow& RowAt(const ImportRequest& q, int r) {
  // The static empty row lets callers read rows past the end of q.rows as unnamed and unread,
  // instead of indexing out of range.
  static const ImportRow kEmpty;
  return r >= 0 && r < static_cast<int>(q.rows.size()) ? q.rows[static_cast<std::size_t>(r)] : kEmpty;
}

bool IsSpectral(ImportDataType t) {
  return t != ImportDataType::TimeHistories;
}
bool IsTransfer(ImportDataType t) {
  return t == ImportDataType::TransferFunctions || t == ImportDataType::TransferFunctions58;
}
bool Is58(ImportDataType t) {
  return t == ImportDataType::TransferFunctions58 || t == ImportDataType::CrossPower58;
}

// Builds the plan for each type and source flag s. For example, with nch = 3, time histories and
// transfer functions with s = 1 map rows 0, 1, 2 to channels 0, 1, 2. Transfer functions with s =
// 0 map rows 0, 1 to channels 1, 2, and channel 0 is set to 1 later, so nch = 1 gives an empty
// plan. Cross power with s = 1 maps rows 0, 1, 2 to G00, G11, G10 and rows 3, 4 to channels 1, 2.
std::vector<PlannedRow> PlanRows(ImportDataType type, int nch, int s) {
  std::vector<PlannedRow> plan;
  if (type == ImportDataType::TimeHistories) {
    for (int r = 0; r < nch; ++r) plan.push_back({r, Target::Channel, r, false});
  } else if (IsTransfer(type)) {
    if (s == 0) {
      for (int r = 0; r <= nch - 2; ++r) plan.push_back({r, Target::Channel, r + 1, false});
    } else {
      for (int r = 0; r < nch; ++r) plan.push_back({r, Target::Channel, r, false});
    }
  } else if (s == 0) {
    // For cross power without the source, row 0 (channel 0) may be left empty and is then taken as
    // 1 + 0i.
    for (int r = 0; r < nch; ++r) plan.push_back({r, Target::Channel, r, r == 0});
  } else {
    plan.push_back({0, Target::Work0, 0, true});
    plan.push_back({1, Target::Work1, 0, true});
    plan.push_back({2, Target::Work2, 0, false});
    for (int r = 3; r <= nch + 1; ++r) plan.push_back({r, Target::Channel, r - 2, false});
  }
  return plan;
}

// The row whose file sizes the record: row 0, but for cross power in 58 format the G10 row (with
// the source recorded) or the G21 row (without); an empty optional row gives way to the first
// row that holds a file.
int PreferredSizingRow(ImportDataType type, int nch, int s) {
  // For example, cross power in 58 format with s = 0 and nch = 1 has only row 0, so row 0 sizes
  // the record.
  if (type == ImportDataType::CrossPower58) return s == 1 ? 2 : (nch >= 2 ? 1 : 0);
  return 0;
}

// A relative test with tolerance 1e-6 times the largest of |a|, |b| and |scale|. The scale keeps
// values near 0 from needing exact equality: start times 0 and 5e-10 agree with step 1e-3, since
// 5e-10 ≤ 1e-9.
bool Agrees(double a, double b, double scale) {
  return std::fabs(a - b) <= kAgreement * std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
}

// The sizing of a spectral record.
struct SpectralSizing {
  int lines = 0;
  double df = 0.0;
  double freqStart = 0.0;
  double freqEnd = 0.0;
  int bandOffset = 0;
  int j0 = 0;
};

// From 0 Hz the count to size on is the file's own line count. Above 0 Hz it is the number of
// steps from 0 Hz to the last frequency: f0 = 100, df = 1 and 401 lines give fLast = 500, n = 500
// and j0 = 100. FullTimeLines turns that count into the record's lines, which must lie in
// 2..kMaxImportLines.
ImportStatus SizeSpectra(const SpectrumFile& s, const std::string& name, SpectralSizing& z) {
  const int count = s.Count();
  const double df = s.df;
  const double fLast = s.f0 + (count - 1) * df;
  long long n = count;
  z.df = df;
  if (s.f0 == 0.0) {
    z.bandOffset = 0;
    z.freqStart = 0.0;
  } else {
    z.bandOffset = 1;
    z.freqStart = s.f0;
    const double lines = std::round(fLast / df);
    // The rounded count is checked before the cast, so a huge ratio is refused instead of
    // overflowing; the negated form also refuses NaN.
    if (!(lines <= 2.0 * kMaxImportLines))
      return Refuse(ImportFault::BadData, name, 0,
                    "the spectrum reaches beyond " + std::to_string(kMaxImportLines) + " lines");
    n = static_cast<long long>(lines);
  }
  long long lines = zv::dsp::FullTimeLines(static_cast<int>(std::max(n, 1LL)));
  z.freqEnd = fLast;
  // For example, if FullTimeLines gives 1024 for a 513-line file from 0 Hz, the record takes 512
  // lines and ends at 511·df.
  if (s.f0 == 0.0 && lines == 2LL * (count - 1)) {
    // A file from 0 Hz that includes the line at half the sampling rate. (A band starting above
    // 0 Hz would lose its upper lines to this rule.)
    lines = count - 1;
    z.freqEnd = (count - 2) * df;
  }
  if (lines > kMaxImportLines)
    return Refuse(ImportFault::BadData, name, 0,
                  "the spectrum needs " + std::to_string(lines) + " lines; at most " +
                      std::to_string(kMaxImportLines) + " can be imported");
  // One line more makes two: the readers' minimum falls short only for a first frequency below
  // half a step.
  if (lines < 2) return Refuse(ImportFault::BadData, name, 0, TooFewLinesText(count, count + 1L, true));
  z.lines = static_cast<int>(lines);
  z.j0 = z.freqStart == 0.0 ? 0 : static_cast<int>(zv::dsp::RoundRealToNearestInteger(z.freqStart / df));
  return {};
}

// A complex spectrum of lines 0..N/2.
struct HalfSpectrum {
  std::vector<double> re, im;
};

// Writes line j of a row of N values (and its conjugate mirror for 0 < j < N/2).
void SetLine(double* re, double* im, int n, int j, double vr, double vi) {
  re[j] = vr;
  im[j] = vi;
  if (j > 0 && j < n / 2) {
    re[n - j] = vr;
    im[n - j] = -vi;
  }
}

// Places the values of a file from line j0 on; returns the number of values above N/2.
int PlaceSpectrum(const SpectrumFile& s, int j0, int n, bool realAtZero, double* re, double* im) {
  int dropped = 0;
  for (int k = 0; k < s.Count(); ++k) {
    const long long j = static_cast<long long>(j0) + k;
    if (j > n / 2) {
      ++dropped;
      continue;
    }
    const double vi = realAtZero && j == 0 ? 0.0 : s.im[static_cast<std::size_t>(k)];
    SetLine(re, im, n, static_cast<int>(j), s.re[static_cast<std::size_t>(k)], vi);
  }
  return dropped;
}

// Sets the per-channel vectors to nch entries and takes the trigger level from channel 0's range:
// 5 V × 0.01 = 0.05. nch must be at least 1, which JudgeImportRequest ensures before any build.
void FillCommonHW(HWSetup& hw, int nch) {
  hw.nChannels = nch;
  hw.refChannel = 0;
  hw.coupling.assign(static_cast<std::size_t>(nch), kImportCoupling);
  hw.groundFloat.assign(static_cast<std::size_t>(nch), kImportGroundFloat);
  hw.inputRange.assign(static_cast<std::size_t>(nch), kImportRange);
  hw.spareFactor = 1.0;
  hw.trigChannel = 0;
  hw.trigSlope = 1;
  hw.trigLevel = hw.inputRange[0] * kTrigLevelShare;
  hw.averageOnOff = 1;
  hw.nAverages = kImportAverages;
}

// All six raw arrays get nch·N zeros, with channel c in elements c·N to c·N + N - 1. The time
// builder fills all of them; the spectral builder fills only the cross-power rows.
void SizeRaw(RawData& raw, std::size_t size) {
  for (std::vector<double>* v :
       {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm})
    v->assign(size, 0.0);
}

// The spectra of one record of each channel, as the measurement run computes them without
// averaging: linear spectrum X/N·√2, auto power 2|X|²/N², cross power 2·X·conj(X0)/N².
void FillTimeSpectra(RawData& raw, int nch, int n) {
  const std::size_t un = static_cast<std::size_t>(n);
  // Channel 0's transform is kept in x0re/x0im as the reference of every cross power, so channel
  // 0's own cross power equals its auto power with a zero imaginary part.
  std::vector<double> x0re(raw.TimeData.begin(), raw.TimeData.begin() + n), x0im(un, 0.0);
  zv::dsp::FFT(x0re.data(), x0im.data(), n);
  std::vector<double> xr(un), xi(un);
  const double nn = static_cast<double>(n);
  for (int c = 0; c < nch; ++c) {
    const std::size_t base = static_cast<std::size_t>(c) * un;
    if (c == 0) {
      xr = x0re;
      xi = x0im;
    } else {
      std::copy_n(raw.TimeData.begin() + static_cast<std::ptrdiff_t>(base), n, xr.begin());
      std::fill(xi.begin(), xi.end(), 0.0);
      zv::dsp::FFT(xr.data(), xi.data(), n);
    }
    for (std::size_t k = 0; k < un; ++k) {
      raw.LinSpecRe[base + k] = xr[k] / nn * std::sqrt(2.0);
      raw.LinSpecIm[base + k] = xi[k] / nn * std::sqrt(2.0);
      raw.AutoPower[base + k] = 2.0 * (xr[k] * xr[k] + xi[k] * xi[k]) / nn / nn;
      double zr = 0.0, zi = 0.0;
      zv::dsp::CxMul(xr[k], xi[k], x0re[k], -x0im[k], zr, zi);
      raw.CrossPowerRe[base + k] = 2.0 * zr / nn / nn;
      raw.CrossPowerIm[base + k] = 2.0 * zi / nn / nn;
    }
  }
}

// Every planned row must hold a file here. The first file sizes the record, and every other file
// must have the same sample count and, within Agrees, the same first time and step.
ImportStatus BuildTimeHistories(const ImportRequest& q, const std::vector<PlannedRow>& plan,
                                ImportedMeasurement& out) {
  std::vector<TimeHistoryFile> files(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const ImportRow& row = RowAt(q, plan[i].row);
    ImportStatus status = ReadTimeHistoryText(row.bytes, row.name, files[i]);
    if (!status.Ok()) return status;
  }
  const TimeHistoryFile& sizing = files.front();
  const std::string& sizingName = RowAt(q, plan.front().row).name;
  for (std::size_t i = 1; i < files.size(); ++i) {
    const std::string& name = RowAt(q, plan[i].row).name;
    if (files[i].samples.size() != sizing.samples.size())
      return Refuse(ImportFault::BadData, name, 0,
                    std::to_string(files[i].samples.size()) + " samples where " +
                        zv::numerics::QuotedInput(sizingName) + " has " +
                        std::to_string(sizing.samples.size()));
    if (!Agrees(files[i].t0, sizing.t0, sizing.dt) || !Agrees(files[i].dt, sizing.dt, sizing.dt))
      return Refuse(ImportFault::BadData, name, 0,
                    "its times differ from those of " + zv::numerics::QuotedInput(sizingName));
  }
  const int count = static_cast<int>(sizing.samples.size());
  const int n = zv::dsp::FullTimeLines(count);
  const double dt = sizing.dt;
  const int nch = q.nChannels;

  HWSetup& hw = out.hw;
  FillCommonHW(hw, nch);
  hw.nLines = n / 2;
  // The span is half the sampling rate and the step follows from N: dt = 1e-3 gives 500 Hz, and N
  // = 1024 then gives a step of 500 / 512 ≈ 0.977 Hz.
  hw.freqSpan = 0.5 / dt;
  hw.timeLength = (n - 1) * dt;
  hw.deltaF = hw.freqSpan / (n / 2);
  hw.deltaT = dt;
  hw.freqStart = 0.0;
  hw.freqEnd = hw.freqSpan;
  hw.bandOffset = 0;
  // A negative first time means samples before the trigger, which become the pretrigger share.
  hw.trigDelay = ImportTrigDelay(sizing.t0, dt, n);

  RawData& raw = out.raw;
  SizeRaw(raw, static_cast<std::size_t>(nch) * static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < plan.size(); ++i) {
    double* row =
        raw.TimeData.data() + static_cast<std::size_t>(plan[i].channel) * static_cast<std::size_t>(n);
    const std::vector<double>& samples = files[i].samples;
    std::copy(samples.begin(), samples.end(), row);
    std::fill(row + count, row + n, samples.back());  // the tail repeats the last sample
  }
  FillTimeSpectra(raw, nch, n);
  return {};
}

// Reads every named row with the text or dataset-58 reader of the type, passing the function types
// the type accepts. Empty rows stay unset; below they are either set to 1 + 0i or left at 0.
ImportStatus BuildSpectra(const ImportRequest& q, int sourceFlag, const std::vector<PlannedRow>& plan,
                          ImportedMeasurement& out) {
  const bool text = !Is58(q.type);
  const bool crossPower = !IsTransfer(q.type);
  std::vector<std::optional<SpectrumFile>> files(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const ImportRow& row = RowAt(q, plan[i].row);
    if (row.name.empty()) continue;
    SpectrumFile file;
    ImportStatus status =
        text ? ReadSpectrumText(row.bytes, row.name,
                                crossPower ? SpectrumKind::CrossPower : SpectrumKind::TransferFunction, file)
             : ReadUff58Spectrum(row.bytes, row.name,
                                 crossPower ? std::span<const int>(kCrossSpectrumTypes)
                                            : std::span<const int>(kTransferFunctionTypes),
                                 file);
    if (!status.Ok()) return status;
    files[i] = std::move(file);
  }
  // The sizing file.
  std::size_t sizingIndex = plan.size();
  const int preferred = PreferredSizingRow(q.type, q.nChannels, sourceFlag);
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].row == preferred && files[i]) sizingIndex = i;
  for (std::size_t i = 0; i < plan.size() && sizingIndex == plan.size(); ++i)
    if (files[i]) sizingIndex = i;
  if (sizingIndex == plan.size()) return Refuse(ImportFault::CannotRead, "", 0, "no file is named");
  const SpectrumFile& sizing = *files[sizingIndex];
  const std::string& sizingName = RowAt(q, plan[sizingIndex].row).name;
  // Every other file must match the sizing file's line count, and within Agrees its first
  // frequency and step.
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!files[i] || i == sizingIndex) continue;
    const SpectrumFile& f = *files[i];
    const std::string& name = RowAt(q, plan[i].row).name;
    if (f.Count() != sizing.Count())
      return Refuse(ImportFault::BadData, name, 0,
                    std::to_string(f.Count()) + " frequency lines where " +
                        zv::numerics::QuotedInput(sizingName) + " has " + std::to_string(sizing.Count()));
    if (!Agrees(f.firstAbscissa, sizing.firstAbscissa, sizing.df) || !Agrees(f.df, sizing.df, sizing.df))
      return Refuse(ImportFault::BadData, name, 0,
                    "its frequencies differ from those of " + zv::numerics::QuotedInput(sizingName));
  }
  SpectralSizing z;
  ImportStatus status = SizeSpectra(sizing, sizingName, z);
  if (!status.Ok()) return status;

  const int nch = q.nChannels;
  const int n = 2 * z.lines;
  const int half = n / 2;
  HWSetup& hw = out.hw;
  FillCommonHW(hw, nch);
  hw.nLines = z.lines;
  hw.freqSpan = -(z.lines - 1) * z.df;
  hw.deltaT = 0.5 / ((z.lines - 1) * z.df);
  hw.timeLength = (2 * z.lines - 1) * hw.deltaT;
  hw.deltaF = z.df;
  hw.overSampling = 1;
  hw.freqStart = z.freqStart;
  hw.freqEnd = z.freqEnd;
  hw.bandOffset = z.bandOffset;
  hw.trigDelay = kSpectraTrigDelay;

  RawData& raw = out.raw;
  SizeRaw(raw, static_cast<std::size_t>(nch) * static_cast<std::size_t>(n));
  const auto rowRe = [&](int c) { return raw.CrossPowerRe.data() + static_cast<std::size_t>(c) * n; };
  const auto rowIm = [&](int c) { return raw.CrossPowerIm.data() + static_cast<std::size_t>(c) * n; };
  // Work spectra of cross power with the source recorded: G00, G11, G10 as rows of N values.
  std::vector<double> workRe[3], workIm[3];
  bool workGiven[3] = {false, false, false};
  if (crossPower && sourceFlag == 1) {
    for (int w = 0; w < 3; ++w) {
      workRe[w].assign(static_cast<std::size_t>(n), 0.0);
      workIm[w].assign(static_cast<std::size_t>(n), 0.0);
    }
  }
  bool channel0Given = false;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!files[i]) continue;
    double* re = nullptr;
    double* im = nullptr;
    if (plan[i].target == Target::Channel) {
      re = rowRe(plan[i].channel);
      im = rowIm(plan[i].channel);
      if (plan[i].channel == 0) channel0Given = true;
    } else {
      const int w = static_cast<int>(plan[i].target) - static_cast<int>(Target::Work0);
      re = workRe[w].data();
      im = workIm[w].data();
      workGiven[w] = true;
    }
    out.droppedValues = PlaceSpectrum(*files[i], z.j0, n, crossPower, re, im);
  }

  if (IsTransfer(q.type) && sourceFlag == 0) {
    for (int j = 0; j <= half; ++j) SetLine(rowRe(0), rowIm(0), n, j, 1.0, 0.0);
  } else if (IsTransfer(q.type)) {
    // Every channel relative to channel 0, channel 0 last; 0 where channel 0 is 0.
    for (int c = nch - 1; c >= 0; --c) {
      for (int j = 0; j <= half; ++j) {
        const double dr = rowRe(0)[j], di = rowIm(0)[j];
        double zr = 0.0, zi = 0.0;
        if (dr != 0.0 || di != 0.0) zv::dsp::CxDiv(rowRe(c)[j], rowIm(c)[j], dr, di, zr, zi);
        SetLine(rowRe(c), rowIm(c), n, j, zr, zi);
      }
    }
  } else if (sourceFlag == 0) {
    // Channel 0 is set to 1 + 0i only from j0 up, so the lines below a band that starts above 0 Hz
    // stay 0.
    if (!channel0Given)
      for (int j = z.j0; j <= half; ++j) SetLine(rowRe(0), rowIm(0), n, j, 1.0, 0.0);
  } else {
    // A missing G00 or G11 stands for 1 + 0i from j0 up; the G10 row is never optional.
    for (int w = 0; w < 2; ++w)
      if (!workGiven[w])
        for (int j = z.j0; j <= half; ++j) SetLine(workRe[w].data(), workIm[w].data(), n, j, 1.0, 0.0);
    // G(c+1)0 · G01 / G00 = G(c+1)0 / Re G00 · conj(G10); 0 where Re G00 is 0.
    for (int c = 1; c < nch; ++c) {
      for (int j = 0; j <= half; ++j) {
        const double g00 = workRe[0][static_cast<std::size_t>(j)];
        double zr = 0.0, zi = 0.0;
        // g00 is the real part of G00. Lines where it is 0, such as those below j0 of a missing
        // G00, give 0.
        if (g00 != 0.0)
          zv::dsp::CxMul(rowRe(c)[j] / g00, rowIm(c)[j] / g00, workRe[2][static_cast<std::size_t>(j)],
                         -workIm[2][static_cast<std::size_t>(j)], zr, zi);
        SetLine(rowRe(c), rowIm(c), n, j, zr, zi);
      }
    }
    // Channel 0's row ends up holding G11, which no planned row writes there directly.
    for (int j = 0; j <= half; ++j)
      SetLine(rowRe(0), rowIm(0), n, j, workRe[1][static_cast<std::size_t>(j)],
              workIm[1][static_cast<std::size_t>(j)]);
  }
  return {};
}

}  // namespace

// A row with an empty name is not read. A failed read keeps readError, which
// BuildImportedMeasurement uses as its refusal detail.
std::vector<ImportRow> ReadImportRows(const std::vector<std::string>& names) {
  std::vector<ImportRow> rows(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    rows[i].name = names[i];
    if (names[i].empty()) continue;
    rows[i].read = ReadWholeFile(names[i], rows[i].bytes, rows[i].readError) == 0;
  }
  return rows;
}

// Gives the percentage of the record before time 0: round(-t0/dt) samples over N - 1. For example,
// t0 = -0.1 s, dt = 1 ms and N = 1001 give 100 samples, or 10 %. A positive t0 gives a negative
// share, and n < 2 or a non-positive or NaN dt gives 0.
double ImportTrigDelay(double t0, double dt, int n) {
  if (n < 2 || !(dt > 0.0)) return 0.0;
  const double before = static_cast<double>(zv::dsp::RoundRealToNearestInteger(-t0 / dt));
  return 100.0 * before / (n - 1);
}

// Checks the request's shape, not the files: the channel count, one location for the source plus
// one per channel, a non-empty plan, a name in each required row and at least one name overall.
// For example, cross power without the source and nch = 1 plans only the optional row 0.
ImportStatus JudgeImportRequest(const ImportRequest& q) {
  const int nch = q.nChannels;
  if (nch < 1 || nch > kMaxImportChannels)
    return Refuse(
        ImportFault::BadData, "", 0,
        std::to_string(nch) + " channels; an import takes 1 to " + std::to_string(kMaxImportChannels));
  if (static_cast<int>(q.locations.size()) < nch + 1)
    return Refuse(ImportFault::BadData, "", 0, "the locations of the source and every channel are needed");
  // The source flag counts only for spectra; time histories always plan with s = 0.
  const int s = IsSpectral(q.type) && q.sourceFlag == 1 ? 1 : 0;
  const std::vector<PlannedRow> plan = PlanRows(q.type, nch, s);
  if (plan.empty())
    return Refuse(ImportFault::BadData, "", 0,
                  "transfer functions without a recorded source need two channels");
  for (const PlannedRow& p : plan)
    if (RowAt(q, p.row).name.empty() && !p.optional)
      return Refuse(ImportFault::CannotRead, "", 0, "no file is named in row " + std::to_string(p.row + 1));
  // A row that may stay empty stands for 1 + 0i, but the record takes its size from a file:
  // an import whose every row is empty has none.
  if (std::all_of(plan.begin(), plan.end(),
                  [&](const PlannedRow& p) { return RowAt(q, p.row).name.empty(); }))
    return Refuse(ImportFault::CannotRead, "", 0,
                  "no file is named in row " + std::to_string(plan.front().row + 1) +
                      "; the import needs at least one file");
  return {};
}

// out is reset first and again after a refused build, so a caller never sees a half-filled
// measurement.
ImportStatus BuildImportedMeasurement(const ImportRequest& q, ImportedMeasurement& out) {
  out = ImportedMeasurement{};
  if (const ImportStatus judged = JudgeImportRequest(q); !judged.Ok()) return judged;
  const int nch = q.nChannels;
  const int s = IsSpectral(q.type) && q.sourceFlag == 1 ? 1 : 0;
  const std::vector<PlannedRow> plan = PlanRows(q.type, nch, s);
  for (const PlannedRow& p : plan) {
    const ImportRow& row = RowAt(q, p.row);
    // A named row that ReadImportRows could not read is refused here, with the read error as
    // detail, before any parsing.
    if (!row.name.empty() && !row.read) return Refuse(ImportFault::CannotRead, row.name, 0, row.readError);
  }
  const ImportStatus status =
      IsSpectral(q.type) ? BuildSpectra(q, s, plan, out) : BuildTimeHistories(q, plan, out);
  if (!status.Ok()) {
    out = ImportedMeasurement{};
    return status;
  }
  MeasSetup& ms = out.ms;
  // locations[0] is the source; the next nch values are the receivers, one per channel.
  ms.sourceLoc = q.locations[0];
  ms.recLoc.assign(q.locations.begin() + 1, q.locations.begin() + 1 + nch);
  ms.unitFactor = q.unitFactor;
  return {};
}

// Returns the key (> 0), or -1 when there is no database or no key could be made. For an existing
// key the set-up, measurement and raw records are replaced in place; the old hardware set-up's
// sensorType and spareFlag and the old measurement set-up's spareInt are kept. A new key gets its
// records appended to the end of each list.
int RegisterImportedMeasurement(const std::string& projID, const std::string& measIDText,
                                ImportedMeasurement&& imported) {
  using namespace zv::project;
  if (!DataBase) return -1;
  int key = GetKeyFromID(projID, measIDText);
  const bool existed = key > 0;
  if (!existed) key = InsertNewIDInfo(projID, measIDText, 0);
  if (key <= 0) return -1;
  imported.hw.key = key;
  imported.ms.key = key;
  imported.raw.key = key;
  // Taken before the raw record is moved away, because the moved-from vector's size can no longer
  // be relied on.
  const std::size_t rawSize = imported.raw.CrossPowerRe.size();

  HWSetup* hw = nullptr;
  FindFirstByKey(DataBase->HWSetupList.get(), key, hw);
  if (hw != nullptr) {
    imported.hw.sensorType = hw->sensorType;
    imported.hw.spareFlag = hw->spareFlag;
    *hw = std::move(imported.hw);
  } else {
    zv::lists::ListInsertItem(DataBase->HWSetupList, std::make_unique<HWSetup>(std::move(imported.hw)),
                              zv::lists::kEndOfList);
  }
  MeasSetup* ms = nullptr;
  FindFirstByKey(DataBase->MeasList.get(), key, ms);
  if (ms != nullptr) {
    imported.ms.spareInt = ms->spareInt;
    *ms = std::move(imported.ms);
  } else {
    zv::lists::ListInsertItem(DataBase->MeasList, std::make_unique<MeasSetup>(std::move(imported.ms)),
                              zv::lists::kEndOfList);
  }
  RawData* raw = nullptr;
  FindFirstByKey(DataBase->RawDataList.get(), key, raw);
  if (raw != nullptr) {
    *raw = std::move(imported.raw);
  } else {
    zv::lists::ListInsertItem(DataBase->RawDataList, std::make_unique<RawData>(std::move(imported.raw)),
                              zv::lists::kEndOfList);
  }
  if (rawSize <= static_cast<std::size_t>(zv::dsp::kMaxFullTimeLines))
    SetupAuxiallyArrays(static_cast<int>(rawSize));
  if (existed) {
    // Nothing of the replaced data stays in the pair records: they start again as new ones.
    zv::analysis::RenewPairRecords(key);
  } else {
    KeyRecords records;
    GetInfoFromKey(key, ProjID, measID, records);
  }
  return key;
}

}  // namespace zv::fileio
