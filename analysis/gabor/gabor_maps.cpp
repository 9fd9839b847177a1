/*
 * Computes and checks the Gabor maps of a pair record. The record's PhaseOption picks both the
 * spectrum the transform reads (TransRe/Im, SmSpec or BBSpec) and the GaborMap slot it fills.
 * CalcGaborMap zeroes lines outside the band, sets a default time range when none is set, then
 * hands over to GaborTransformMap. RefreshGaborMaps runs all three options in turn.
 */
#include "analysis/gabor/gabor_maps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/gabor/gabor_transform.h"

using zv::project::PMeasInfo;

namespace zv::analysis {

// Option 1 fills slot 2 and option 2 fills slot 1; any other option gives -1, which makes every
// caller here treat the record as holding no map.
int GaborMapSlot(int phaseOption) {
  switch (phaseOption) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return -1;
  }
}

// An all-zero map, within the configured divisions, reads as not computed.
bool HoldsGaborMap(const PMeasInfo& record) {
  const int slot = GaborMapSlot(record.PhaseOption);
  if (slot < 0) return false;
  const auto& map = record.GaborMap[static_cast<std::size_t>(slot)];
  const int rows = std::clamp(record.GaborConfig.FREQDIV, 0, project::kGaborDivisionsMax);
  const int columns = std::clamp(record.GaborConfig.TIMEDIV, 0, project::kGaborDivisionsMax);
  for (int f = 0; f < rows; ++f)
    for (int t = 0; t < columns; ++t)
      if (map[static_cast<std::size_t>(f)][static_cast<std::size_t>(t)] != 0.0) return true;
  return false;
}

// E.g. d = 10, smV4 = 100, N = 512, dt = 0.001: t3 = 0.3 and the cap 0.2 * 1.023 = 0.2046 wins. An
// infinite t3 also gives the cap.
double GaborDefaultFinalTime(const GaborPairInputs& inputs, bool zeroSpacingFallback) {
  const double recordTime = (2.0 * inputs.lines - 1.0) * inputs.dt;
  double t3 = 3.0 * inputs.spacing / inputs.smV4;
  if (inputs.spacing == 0.0) t3 = 0.0;
  if (t3 == 0.0) return zeroSpacingFallback ? 0.1 * recordTime : 0.0;
  if (!std::isfinite(t3)) return 0.2 * recordTime;
  return std::min(t3, 0.2 * recordTime);
}

// Returns -1, leaving the record untouched, on an unusable slot, divisions, line count or dt, or
// when the chosen spectrum is shorter than N lines.
int CalcGaborMap(PMeasInfo& record, const GaborPairInputs& inputs) {
  const int slot = GaborMapSlot(record.PhaseOption);
  if (slot < 0 || !GaborDivisionsUsable(record.GaborConfig) || inputs.lines < 1 ||
      !std::isfinite(inputs.dt) || inputs.dt <= 0.0)
    return -1;
  const std::vector<double>* re = &record.TransRe;
  const std::vector<double>* im = &record.TransIm;
  if (record.PhaseOption == 1) {
    re = &record.SmSpecRe;
    im = &record.SmSpecIm;
  } else if (record.PhaseOption == 2) {
    re = &record.BBSpecRe;
    im = &record.BBSpecIm;
  }
  const auto lines = static_cast<std::size_t>(inputs.lines);
  if (re->size() < lines || im->size() < lines) return -1;
  // Lines outside the measurement's band hold no data: zero in the transformed spectrum.
  std::vector<double> bandRe;
  std::vector<double> bandIm;
  const int first = std::clamp(inputs.firstLine, 0, inputs.lines);
  const int end = std::clamp(inputs.dataLines, first, inputs.lines);
  if (first > 0 || end < inputs.lines) {
    bandRe.assign(lines, 0.0);
    bandIm.assign(lines, 0.0);
    std::copy(re->begin() + first, re->begin() + end, bandRe.begin() + first);
    std::copy(im->begin() + first, im->begin() + end, bandIm.begin() + first);
    re = &bandRe;
    im = &bandIm;
  }
  project::GaborConfigSet& g = record.GaborConfig;
  // The default is written into the record's config, so later calls keep that range.
  if (g.FINALTIME == 0.0) {
    g.INITTIME = 0.0;
    g.FINALTIME = GaborDefaultFinalTime(inputs, true);
    g.FINALFREQ = inputs.upperFrequency;
  }
  return GaborTransformMap(re->data(), im->data(), inputs.lines, inputs.dt, g, record.GaborMap[slot]);
}

void RefreshGaborMaps(PMeasInfo& record, const GaborPairInputs& inputs) {
  // PhaseOption is restored because CalcGaborMap reads it to choose spectrum and slot; failures of
  // single options go unreported.
  const int kept = record.PhaseOption;
  for (const int option : {0, 1, 2}) {
    record.PhaseOption = option;
    CalcGaborMap(record, inputs);
  }
  record.PhaseOption = kept;
}

}  // namespace zv::analysis
