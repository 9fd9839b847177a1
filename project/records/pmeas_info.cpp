/*
 * Sizes pair-analysis records and gives them their defaults. SpectrumArraysOf lists the 21 arrays
 * once, so both PairSpectrumArrays overloads and SetupPairMeasArrays walk the same set in the same
 * order. A new record takes SetupPairMeasArrays and then SetNewPairDefaults, which calls
 * SetNewPairWindows. A rebuild takes SetupPairMeasArrays alone, which keeps the windows and
 * display choices.
 */
#include "project/records/pmeas_info.h"

#include <type_traits>

#include "platform/analysis/full_time_lines.h"

namespace zv::project {

namespace {

// The 21 arrays of a record, const or not, in declared order.
template <class Record>
auto SpectrumArraysOf(Record& r) {
  using Array = std::conditional_t<std::is_const_v<Record>, const std::vector<double>, std::vector<double>>;
  // The pointer type follows the record's constness, so one list serves both overloads without a
  // cast.
  return std::array<Array*, 21>{
      &r.TransRe,  &r.TransIm,  &r.TransMag, &r.PhaseWrapped,   &r.PhaseOriginal, &r.IrRe,   &r.IrIm,
      &r.BBSpecRe, &r.BBSpecIm, &r.BBMag,    &r.BBPhaseWrapped, &r.PhaseBackbone, &r.BBIrRe, &r.BBIrIm,
      &r.SmSpecRe, &r.SmSpecIm, &r.SmMag,    &r.SmPhaseWrapped, &r.PhaseEnhanced, &r.SmIrRe, &r.SmIrIm};
}

}  // namespace

std::array<std::vector<double>*, 21> PairSpectrumArrays(PMeasInfo& record) {
  return SpectrumArraysOf(record);
}

std::array<const std::vector<double>*, 21> PairSpectrumArrays(const PMeasInfo& record) {
  return SpectrumArraysOf(record);
}

void SetupPairMeasArrays(PMeasInfo& record, int lines) {
  // With a nonpositive line count, the existing arrays stay intact instead of being emptied.
  if (lines <= 0) return;
  // For example, 1000 lines give n = 1024, so each spectrum array gets 2048 doubles and the mask
  // and point arrays 1024.
  const std::size_t n = static_cast<std::size_t>(zv::dsp::FullTimeLines(lines));
  // The points went with the old arrays.
  record.NumDispPoints = 0;
  for (std::vector<double>* array : PairSpectrumArrays(record)) array->assign(2 * n, 0.0);
  record.MaskFlag.assign(n, 0);
  record.DispVel.assign(n, 0.0);
  record.DispFreq.assign(n, 0.0);
  record.DispWavelength.assign(n, 0.0);
  GaborConfigSet& gabor = record.GaborConfig;
  // Replacing the whole set zeroes the time and frequency ranges (automatic) before the listed
  // values are set.
  gabor = GaborConfigSet{};
  gabor.TIMEDIV = 50;
  gabor.FREQDIV = 50;
  gabor.BETA = 3.0;
  gabor.BAND = 0.5;
  gabor.NCONTLEVEL = 10;
  gabor.CNTTHRESHOLD = 75.0;
}

void SetNewPairWindows(PMeasInfo& record) {
  record.IrfParam = IrfParamSet{};
  record.IrfParam.IRFMODE = 0;
  record.IrfParam.IrfValue1 = 1.0 / 64.0;
  record.IrfParam.IrfValue2 = 1.0 / 16.0;
}

void SetNewPairDefaults(PMeasInfo& record, int phaseOption, double threshold) {
  // The windows are set first; the lines after it set only fields that SetNewPairWindows leaves
  // alone.
  SetNewPairWindows(record);
  record.GaborConfig.CNTTHRESHOLD = threshold;
  record.PhaseOption = phaseOption;
  record.Included = 1;
  record.Marker = 12;
  record.Color = -1;
  record.Spare2 = 0.25;
}

void FreePairMeasSetupArrays(std::unique_ptr<PMeasInfo> record) {
  // Resetting the owning pointer frees the record together with its vectors.
  record.reset();
}

}  // namespace zv::project
