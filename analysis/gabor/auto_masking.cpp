#include "analysis/gabor/auto_masking.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/gabor/gabor_scale.h"
#include "platform/analysis/analysis.h"
#include "numerics/nice_numbers.h"

using zv::project::kGaborDivisionsMax;
using zv::project::MaskingInfo;
using zv::project::PMeasInfo;

namespace zv::analysis {
namespace {

constexpr int kMaxGroups = 10;      // peaks, and valleys, kept of each kind
constexpr int kMaxNoise = 10;       // noise peaks kept
constexpr double kValleyDepth = 5;  // a valley dips at least this far below 100
constexpr double kValleyVelocity = 1e-5;
// Levels of the strongest group's time profile that bound its arrival: the BB window's outer
// corners where the profile falls to 92, its inner ones where it falls to 93.
constexpr double kOuterLevel = 92.0;
constexpr double kInnerLevel = 93.0;
constexpr double kTopFifth = 0.8;
constexpr double kWeakBackbone = 0.25;
constexpr double kNoiseShare = 0.3;

int Row(double location) {
  return static_cast<int>(location + 0.5);
}

// Detected peaks sorted by amplitude, the largest first, at most `count`.
std::vector<zv::dsp::DetectedPeak> Strongest(std::vector<zv::dsp::DetectedPeak> peaks, int count) {
  std::stable_sort(peaks.begin(), peaks.end(),
                   [](const auto& a, const auto& b) { return a.amplitude > b.amplitude; });
  if (static_cast<int>(peaks.size()) > count) peaks.resize(static_cast<std::size_t>(count));
  return peaks;
}

// Flags lines first..last, those below the band's first line `band` and beyond the flags left out.
void FlagLineRange(std::vector<int>& flags, long band, long first, long last) {
  const long n = static_cast<long>(flags.size());
  for (long i = std::max({first, band, 0L}); i <= last && i < n; ++i) flags[static_cast<std::size_t>(i)] = 1;
}

// The impulse response the noise search reads, with its line count and sample interval.
struct NoiseRecord {
  std::vector<double> ir;  // 2 x lines samples
  int lines = 0;
  double dt = 0.0;
};

// The record's own impulse response when its data fill its lines. Data that fill only the first
// L lines (an import into a longer record) are transformed from those lines alone, as a record
// of L lines whose spectrum ends at the band's last line (sample interval 0.5 / ((L - 1) df), as
// the import gives such a record): otherwise the step from the last line with data to the empty
// lines above it rings through the whole response, and the part the Sm window removes would
// hold that ringing instead of the record's noise.
NoiseRecord NoiseRecordOf(const PMeasInfo& pair, const AutoMaskInputs& inputs) {
  NoiseRecord record;
  const int lines = inputs.lines;
  const int band = inputs.dataLines;
  if (band >= lines) {
    if (lines >= 2 && pair.IrRe.size() >= 2 * static_cast<std::size_t>(lines))
      record = {
          {pair.IrRe.begin(), pair.IrRe.begin() + 2 * static_cast<std::ptrdiff_t>(lines)}, lines, inputs.dt};
    return record;
  }
  const auto count = static_cast<std::size_t>(band);
  if (band < 2 || !(inputs.df > 0.0) || pair.TransRe.size() < count || pair.TransIm.size() < count)
    return record;
  std::vector<double> re(2 * count, 0.0);
  std::vector<double> im(2 * count, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    re[k] = pair.TransRe[k];
    im[k] = pair.TransIm[k];
    if (k > 0) {
      re[2 * count - k] = re[k];
      im[2 * count - k] = -im[k];
    }
  }
  zv::dsp::InvFFT(re.data(), im.data(), 2 * band);
  record = {std::move(re), band, 0.5 / ((band - 1) * inputs.df)};
  return record;
}

}  // namespace

WaveGroupTable IdentifyWaveGroup(int nF, int nT, double dT, const project::GaborMapTable& map,
                                 double threshold, double spacing, double smV1, double smV4) {
  WaveGroupTable table;
  if (nF < 1 || nT < 1 || nF > kGaborDivisionsMax || nT > kGaborDivisionsMax) return table;
  table.nF = nF;
  table.nT = nT;
  table.scaled.resize(static_cast<std::size_t>(nF) * nT);
  for (int t = 0; t < nT; ++t)
    for (int f = 0; f < nF; ++f) table.scaled[static_cast<std::size_t>(t) * nF + f] = map[f][t];
  ScalezArray(table.scaled.data(), nF, nT, threshold);

  table.peakLevel.resize(static_cast<std::size_t>(nF));
  table.peakTime.resize(static_cast<std::size_t>(nF));
  std::vector<double> row(static_cast<std::size_t>(nT));
  for (int f = 0; f < nF; ++f) {
    for (int t = 0; t < nT; ++t)
      row[static_cast<std::size_t>(t)] = table.scaled[static_cast<std::size_t>(t) * nF + f];
    double max = 0.0, min = 0.0;
    int maxIndex = 0, minIndex = 0;
    zv::dsp::MaxMin1D(row.data(), nT, max, maxIndex, min, minIndex);
    table.peakTime[static_cast<std::size_t>(f)] = max == min ? nT : maxIndex;
    table.peakLevel[static_cast<std::size_t>(f)] = max;
  }

  std::vector<zv::dsp::DetectedPeak> found;
  zv::dsp::PeakDetector(table.peakLevel.data(), nF, threshold, 5, found);
  for (const auto& p : Strongest(found, kMaxGroups)) {
    WaveGroup g;
    g.row = std::clamp(Row(p.location), 0, nF - 1);
    g.level = table.peakLevel[static_cast<std::size_t>(g.row)];
    g.curvature = p.secondDerivative;
    const double v = spacing / (table.peakTime[static_cast<std::size_t>(g.row)] * dT);
    // Outside the gate the group is rejected: a negative velocity, whatever the sign of d.
    g.velocity = smV4 <= v && v < smV1 ? v : -std::abs(v);
    table.groups.push_back(g);
    ++table.nPeaks;
  }
  std::vector<double> reflected(table.peakLevel.size());
  for (std::size_t f = 0; f < reflected.size(); ++f) reflected[f] = 100.0 - table.peakLevel[f];
  zv::dsp::PeakDetector(reflected.data(), nF, kValleyDepth, 3, found);
  for (const auto& p : Strongest(found, kMaxGroups)) {
    WaveGroup g;
    g.peak = false;
    g.row = std::clamp(Row(p.location), 0, nF - 1);
    g.level = -table.peakLevel[static_cast<std::size_t>(g.row)];
    g.curvature = p.secondDerivative;
    g.velocity = kValleyVelocity;
    table.groups.push_back(g);
    ++table.nValleys;
  }
  std::stable_sort(table.groups.begin(), table.groups.end(),
                   [](const WaveGroup& a, const WaveGroup& b) { return a.row < b.row; });
  return table;
}

std::vector<NoisePeak> IdentifyBGNoise(const PMeasInfo& pair, const AutoMaskInputs& inputs) {
  std::vector<NoisePeak> noise;
  const NoiseRecord record = NoiseRecordOf(pair, inputs);
  const int lines = record.lines;
  const int n = 2 * lines;
  if (lines < 2 || !(record.dt > 0.0) || !std::isfinite(record.dt)) return noise;
  std::array<long, 4> corner{};
  for (int k = 0; k < 4; ++k) {
    const double tk = zv::numerics::NiceNumber(inputs.spacing / inputs.smV[static_cast<std::size_t>(k)], 4);
    const double x = tk / record.dt + 0.5;
    corner[static_cast<std::size_t>(k)] = std::isfinite(x) ? static_cast<long>(std::clamp(x, -1e9, 1e9)) : 0;
  }
  const long i1 = corner[0], i2 = corner[1], i3 = corner[2], i4 = corner[3];
  const double d1 = i2 - i1 == 0 ? 1.0 : static_cast<double>(i2 - i1);
  const double d2 = i4 - i3 == 0 ? 1.0 : static_cast<double>(i4 - i3);
  const bool complement = pair.IrfParam.IRFMODE != 0;
  std::vector<double> re(static_cast<std::size_t>(n));
  std::vector<double> im(static_cast<std::size_t>(n), 0.0);
  constexpr double kPi = std::numbers::pi;
  for (long i = 0; i < n; ++i) {
    double w = 0.0;
    if (!complement) {
      if (i < i1)
        w = 0.0;
      else if (i <= i2)
        w = 0.5 * (1.0 + std::cos(kPi * (i2 - i) / d1));
      else if (i <= i3)
        w = 1.0;
      else if (i <= i4)
        w = 0.5 * (1.0 + std::cos(kPi * (i - i3) / d2));
      else
        w = 0.0;
    } else {
      if (i < i1)
        w = 1.0;
      else if (i <= i2)
        w = 0.5 * (1.0 + std::cos(kPi * (i - i1) / d1));
      else if (i <= i3)
        w = 0.0;
      else if (i <= i4)
        w = 0.5 * (1.0 + std::cos(kPi * (i4 - i) / d2));
      else
        w = 1.0;
    }
    re[static_cast<std::size_t>(i)] = record.ir[static_cast<std::size_t>(i)] * (1.0 - w);
  }
  zv::dsp::FFT(re.data(), im.data(), n);
  const int first = std::clamp(inputs.firstLine, 0, lines);
  std::vector<double> magnitude(static_cast<std::size_t>(lines));
  double largest = 0.0;
  for (int k = 0; k < lines; ++k) {
    magnitude[static_cast<std::size_t>(k)] =
        std::hypot(re[static_cast<std::size_t>(k)], im[static_cast<std::size_t>(k)]);
    if (k >= std::max(first, 2)) largest = std::max(largest, magnitude[static_cast<std::size_t>(k)]);
  }
  std::vector<zv::dsp::DetectedPeak> found;
  zv::dsp::PeakDetector(magnitude.data() + first, lines - first, kNoiseShare * largest, 3, found);
  const int taken = std::min(static_cast<int>(found.size()), kMaxNoise);
  for (int j = 0; j < taken; ++j) {
    const auto& p = found[found.size() - 1 - static_cast<std::size_t>(j)];
    const int line = first + Row(p.location);
    if (line < lines) noise.push_back({line, p.amplitude, p.secondDerivative});
  }
  std::stable_sort(noise.begin(), noise.end(),
                   [](const NoisePeak& a, const NoisePeak& b) { return a.amplitude < b.amplitude; });
  return noise;
}

void RejectNoiseGroups(WaveGroupTable& table, const std::vector<NoisePeak>& noise, double df, double dF,
                       double finalFreq, double threshold) {
  std::vector<WaveGroup>& groups = table.groups;
  if (groups.empty()) return;
  // A noise peak belongs to a group only when the group's band reaches it. The band of a peak
  // ends at a valley of the row profile or where the profile falls to background (the rows
  // FlagRows masks as background), so another valley or a background row between the group and
  // the noise frequency separates the two and the noise peak rejects nothing. The walk alone
  // does not see this: past the second of two valleys its last peak is still the one before
  // both, and a small ripple peak with no valley above it reaches across background rows up to
  // a valley among the noise rows at the top of the band. A noise peak up there would then
  // reject the strongest group, or a ripple whose band, bounded by no valley, runs from row 1
  // to the top, and the whole pair would be masked.
  auto separated = [&](const WaveGroup& group, double fN) {
    const double fg = group.row * dF;
    const double lo = std::min(fg, fN);
    const double hi = std::max(fg, fN);
    for (const WaveGroup& other : groups)
      if (!other.peak && other.row != group.row && lo < other.row * dF && other.row * dF < hi) return true;
    for (std::size_t r = 0; r < table.peakLevel.size(); ++r) {
      const double f = static_cast<double>(r) * dF;
      if (static_cast<int>(r) != group.row && lo <= f && f <= hi && table.peakLevel[r] <= threshold)
        return true;
    }
    return false;
  };
  auto reject = [&](WaveGroup& g, double fN) {
    if (separated(g, fN)) return false;
    g.velocity = -std::abs(g.velocity);
    return true;
  };
  for (const NoisePeak& entry : noise) {
    const double fN = entry.line * df;
    double lastPeak = groups.front().peak ? -1.0 : 0.0;
    double lastValley = groups.front().peak ? 0.0 : -1.0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const double f = groups[g].row * dF;
      if (groups[g].peak) {
        if (lastValley <= fN && fN <= f) {
          reject(groups[g], fN);
          break;
        }
        lastPeak = f;
      } else {
        if (lastPeak <= fN && fN <= f) {
          std::size_t before = 0;  // the first group when no peak lies before
          for (std::size_t h = g; h-- > 0;)
            if (groups[h].peak) {
              before = h;
              break;
            }
          reject(groups[before], fN);
          break;
        }
        lastValley = f;
      }
    }
    WaveGroup& last = groups.back();
    if (last.peak && last.row * dF <= fN && fN <= finalFreq && reject(last, fN)) break;
  }
}

std::vector<int> FlagRows(const WaveGroupTable& table, double threshold) {
  const int nF = table.nF;
  std::vector<int> flags(static_cast<std::size_t>(nF), 0);
  const auto& groups = table.groups;
  const int count = static_cast<int>(groups.size());
  auto level = [&](int f) { return table.peakLevel[static_cast<std::size_t>(f)]; };
  // The nearest group of a kind before g, and after it among all but the last group.
  auto before = [&](int g, bool peak) {
    for (int h = g - 1; h >= 0; --h)
      if (groups[static_cast<std::size_t>(h)].peak == peak) return h;
    return -1;
  };
  auto after = [&](int g, bool peak) {
    for (int h = g + 1; h < count - 1; ++h)
      if (groups[static_cast<std::size_t>(h)].peak == peak) return h;
    return -1;
  };
  for (int g = 0; g < count; ++g) {
    const WaveGroup& group = groups[static_cast<std::size_t>(g)];
    if (group.peak && group.velocity <= 0.0) {
      const int v0 = before(g, false);
      const int v1 = after(g, false);
      const int lo = std::max(v0 < 0 ? 1 : groups[static_cast<std::size_t>(v0)].row, 1);
      const int hi = v1 < 0 ? nF - 1 : groups[static_cast<std::size_t>(v1)].row;
      for (int f = lo; f <= hi && f < nF; ++f)
        if (level(f - 1) >= threshold) flags[static_cast<std::size_t>(f)] = 1;
    } else if (!group.peak && group.velocity > 0.0) {
      const double l0 = std::abs(group.level);
      const int p0 = before(g, true);
      const int p1 = after(g, true);
      const int lo = std::max(p0 < 0 ? 1 : groups[static_cast<std::size_t>(p0)].row, 1);
      const double lLow = p0 < 0 ? l0 : std::abs(groups[static_cast<std::size_t>(p0)].level);
      const int hi = std::min(p1 < 0 ? nF - 1 : groups[static_cast<std::size_t>(p1)].row, nF - 1);
      const double lHigh = p1 < 0 ? l0 : std::abs(groups[static_cast<std::size_t>(p1)].level);
      const double lowT = l0 + (lLow - l0) / 3.0;
      const double highT = l0 + (lHigh - l0) / 3.0;
      for (int f = lo; f <= hi; ++f) {
        const double x = level(f - 1);
        const double upper = f <= group.row ? lowT : highT;
        if (x <= 90.0 || (l0 <= x && x <= upper)) flags[static_cast<std::size_t>(f)] = 1;
      }
    }
  }
  for (int f = 0; f < nF; ++f)
    if (level(f) <= threshold) flags[static_cast<std::size_t>(f)] = 1;
  return flags;
}

std::vector<int> FlagLines(const std::vector<int>& rowFlags, const PMeasInfo& pair,
                           const AutoMaskInputs& inputs, double dF) {
  const int lines = std::min(inputs.lines, inputs.dataLines);
  const int first = std::max(inputs.firstLine, 0);
  const double df = inputs.df;
  std::vector<int> flags(static_cast<std::size_t>(std::max(lines, 0)), 0);
  if (lines < 1 || first >= lines || !(df > 0.0)) return flags;
  for (int i = first; i < lines && i < static_cast<int>(pair.TransMag.size()); ++i)
    if (pair.TransMag[static_cast<std::size_t>(i)] <= 0.0) flags[static_cast<std::size_t>(i)] = 1;
  const int nF = static_cast<int>(rowFlags.size());
  double start = 0.0;
  for (int f = 0; f + 1 < nF; ++f) {
    const bool here = rowFlags[static_cast<std::size_t>(f)] != 0;
    const bool next = rowFlags[static_cast<std::size_t>(f) + 1] != 0;
    double end = -1.0;
    if (!here && next) start = f * dF;
    if (here && !next) end = f * dF;
    if (f == nF - 2 && here && next) end = (nF - 1) * dF;
    if (end >= 0.0) FlagLineRange(flags, first, static_cast<long>(start / df), static_cast<long>(end / df));
  }
  flags[static_cast<std::size_t>(lines) - 1] = 1;
  if (nF >= 1)
    FlagLineRange(flags, first, static_cast<long>(kTopFifth * (nF - 1) * dF / df),
                  static_cast<long>((nF - 1) * dF / df));
  double largest = 0.0;
  for (int i = first; i < lines && i < static_cast<int>(pair.BBMag.size()); ++i)
    largest = std::max(largest, pair.BBMag[static_cast<std::size_t>(i)]);
  for (int i = std::max(first, 1); i < lines && i < static_cast<int>(pair.BBMag.size()); ++i)
    if (pair.BBMag[static_cast<std::size_t>(i)] < kWeakBackbone * largest)
      flags[static_cast<std::size_t>(i)] = 1;
  return flags;
}

std::vector<MaskingInfo> LinesToMasks(const std::vector<int>& lineFlags, const AutoMaskInputs& inputs) {
  std::vector<MaskingInfo> masks;
  const int lines = static_cast<int>(lineFlags.size());
  const int first = std::max(inputs.firstLine, 0);
  const double df = inputs.df;
  double start = first * df;
  for (int i = first; i + 1 < lines; ++i) {
    const bool here = lineFlags[static_cast<std::size_t>(i)] != 0;
    const bool next = lineFlags[static_cast<std::size_t>(i) + 1] != 0;
    double end = -1.0;
    if (!here && next) start = i * df;
    if (here && !next) end = i * df;
    if (i == lines - 2 && here && next) end = (lines - 1) * df;
    if (end < 0.0) continue;
    MaskingInfo m;
    m.Key = inputs.key;
    m.ChA = inputs.chA;
    m.ChB = inputs.chB;
    m.FreqInit = start;
    m.FreqFinal = std::min(end, inputs.upperFrequency);
    m.JumpNo = 0;
    m.LineInit = static_cast<int>(start / df);
    m.LineFinal = static_cast<int>(end / df);
    masks.push_back(m);
  }
  return masks;
}

AutoMaskRound AutoMaskingRound(const PMeasInfo& pair, const AutoMaskInputs& inputs) {
  AutoMaskRound round;
  const project::GaborConfigSet& g = pair.GaborConfig;
  const int nF = std::clamp(g.FREQDIV, 2, kGaborDivisionsMax);
  const int nT = std::clamp(g.TIMEDIV, 2, kGaborDivisionsMax);
  const double dF = (g.FINALFREQ - g.INITFREQ) / (nF - 1);
  const double dT = (g.FINALTIME - g.INITTIME) / (nT - 1);
  const double threshold = g.CNTTHRESHOLD;
  WaveGroupTable table = IdentifyWaveGroup(nF, nT, dT, pair.GaborMap[2], threshold, inputs.spacing,
                                           inputs.smV[0], inputs.smV[3]);
  RejectNoiseGroups(table, IdentifyBGNoise(pair, inputs), inputs.df, dF, g.FINALFREQ, threshold);
  const std::vector<int> rows = FlagRows(table, threshold);
  round.masks = LinesToMasks(FlagLines(rows, pair, inputs, dF), inputs);

  // The strongest surviving group: rejected groups count with negative levels.
  int strongestRow = 0;
  double best = 0.0;
  for (std::size_t i = 0; i < table.groups.size(); ++i) {
    WaveGroup& group = table.groups[i];
    if (group.velocity < 0.0) group.level = -std::abs(group.level);
    if (round.strongest < 0 || group.level > best) {
      round.strongest = static_cast<int>(i);
      best = group.level;
    }
  }
  if (round.strongest >= 0) strongestRow = table.groups[static_cast<std::size_t>(round.strongest)].row;

  project::IrfParamSet& w = round.windows;
  w = pair.IrfParam;
  w.IRFMODE = 0;
  const std::array<double*, 4> bb = {&w.BBT1, &w.BBT2, &w.BBT3, &w.BBT4};
  const std::array<double*, 4> sm = {&w.SmT1, &w.SmT2, &w.SmT3, &w.SmT4};
  for (std::size_t k = 0; k < 4; ++k) {
    *bb[k] = zv::numerics::NiceNumber(inputs.spacing / inputs.bbV[k], 7);
    *sm[k] = zv::numerics::NiceNumber(inputs.spacing / inputs.smV[k], 7);
  }
  auto profile = [&](int t) { return table.scaled[static_cast<std::size_t>(t) * nF + strongestRow]; };
  int peakColumn = 0;
  for (int t = 1; t < nT; ++t)
    if (profile(t) > profile(peakColumn)) peakColumn = t;
  if (profile(peakColumn) > kOuterLevel) {
    auto down = [&](double level, double& time) {
      for (int t = peakColumn; t >= 0; --t)
        if (profile(t) <= level) {
          time = t * dT;
          return;
        }
    };
    auto up = [&](double level, double& time) {
      for (int t = peakColumn; t < nT; ++t)
        if (profile(t) <= level) {
          time = t * dT;
          return;
        }
    };
    down(kOuterLevel, w.BBT1);
    down(kInnerLevel, w.BBT2);
    up(kOuterLevel, w.BBT4);
    up(kInnerLevel, w.BBT3);
    w.SmT1 = 0.0;
    w.SmT2 = w.BBT1;
    w.SmT3 = w.BBT4;
    w.SmT4 = std::min(w.SmT4, 2.0 * w.BBT4);
  }

  double tEnd = nT * dT;
  for (int t = peakColumn; t < nT; ++t)
    if (profile(t) <= threshold) {
      tEnd = t * dT;
      break;
    }
  const double ft = g.FINALTIME;
  const double r = inputs.recordTime;
  if (tEnd < 0.25 * ft && ft < 0.5 * r && 3.0 * tEnd <= r) {
    round.askRange = true;
    round.newFinalTime = 3.0 * tEnd;
  } else if (tEnd > 0.5 * ft && ft < 0.5 * r && 2.0 * tEnd <= r) {
    round.askRange = true;
    round.newFinalTime = 2.0 * tEnd;
  }
  return round;
}

void UpdateJumpNo(const PMeasInfo& pair, std::vector<MaskingInfo>& masks) {
  for (MaskingInfo& m : masks) {
    const bool inside = m.LineFinal >= 0 && static_cast<std::size_t>(m.LineFinal) < pair.PhaseBackbone.size();
    const double v = inside ? pair.PhaseBackbone[static_cast<std::size_t>(m.LineFinal)] : 0.0;
    m.JumpNo = v >= 180.0 ? static_cast<int>((v - 180.0) / 360.0) + 1 : 0;
  }
}

int RunAutoMasking(PMeasInfo& pair, const AutoMaskInputs& inputs, const AutoMaskHooks& hooks,
                   std::vector<MaskingInfo>& masks) {
  int rounds = 0;
  for (int reruns = 0;; ++reruns) {
    if (hooks.prepare) hooks.prepare(pair);
    ++rounds;
    AutoMaskRound round = AutoMaskingRound(pair, inputs);
    pair.IrfParam = round.windows;
    masks = std::move(round.masks);
    if (!round.askRange || reruns >= kAutoMaskMaxReruns || !hooks.confirm || !hooks.confirm()) break;
    pair.GaborConfig.FINALTIME = round.newFinalTime;
  }
  return rounds;
}

}  // namespace zv::analysis
