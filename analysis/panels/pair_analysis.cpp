/*
 * Locates a receiver pair's data and maintains its analysis record, PMeasInfo, in PMeasInfoList.
 * FindPairData checks the key, the channels, the receiver locations and the sizes of the raw
 * cross-power arrays, then bundles pointers to them. Every other entry point starts from it, so
 * nothing is computed or stored for a pair it rejects. A record is built by sizing its arrays,
 * setting defaults, filling spectra and running CalcPairIRF, which then windows and unwraps the
 * pair with its masks and band lines.
 */
#include "analysis/panels/pair_analysis.h"

#include <cmath>
#include <memory>

#include "analysis/pair/irf_windows.h"
#include "analysis/pair/pair_spectra.h"
#include "project/records/display_settings.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "project/frequency_band.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/analysis/analysis.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/ui/runtime.h"

using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

// Index of the first value of channel c's row in a raw-data array.
std::size_t RowStart(const zv::project::HWSetup& hw, int c) {
  // Each channel's row holds 2 * FullTimeLines(nLines) values, so channel c starts c such rows
  // into the array.
  return static_cast<std::size_t>(c) * 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(hw.nLines));
}

// The four pointers address the real and imaginary rows of channel A, then those of channel B;
// they stay valid only while the raw arrays are not resized.
CrossPowerRows RowsOf(const PairData& data) {
  const zv::project::RawData& raw = *data.raw;
  const std::size_t a = RowStart(*data.hw, data.chA);
  const std::size_t b = RowStart(*data.hw, data.chB);
  return {raw.CrossPowerRe.data() + a, raw.CrossPowerIm.data() + a, raw.CrossPowerRe.data() + b,
          raw.CrossPowerIm.data() + b};
}

// A record fits when TransRe holds 2n values and MaskFlag and DispVel hold n each, with n =
// FullTimeLines(lines); callers resize or skip when it does not fit.
bool ArraysHoldLines(const PMeasInfo& r, int lines) {
  const std::size_t n = static_cast<std::size_t>(zv::dsp::FullTimeLines(lines));
  return r.TransRe.size() == 2 * n && r.MaskFlag.size() == n && r.DispVel.size() == n;
}

}  // namespace

// Absolute distance between the two receivers' locations; SourceDistance measures from receiver A
// to the source.
double PairData::Spacing() const {
  return std::fabs(ms->recLoc[static_cast<std::size_t>(chB)] - ms->recLoc[static_cast<std::size_t>(chA)]);
}

double PairData::SourceDistance() const {
  return std::fabs(ms->recLoc[static_cast<std::size_t>(chA)] - ms->sourceLoc);
}

int FindPairData(const std::string& projID, const std::string& measIDText, int chA, int chB, PairData& data) {
  if (!zv::project::DataBase) return -1;
  const int key = zv::project::GetKeyFromID(projID, measIDText);
  if (key < 0) return -1;
  zv::project::KeyRecords records;
  zv::project::GetInfoFromKey(key, zv::project::ProjID, zv::project::measID, records);
  if (records.hw == nullptr || records.meas == nullptr || records.raw == nullptr) return -1;
  const zv::project::HWSetup& hw = *records.hw;
  const int channels = hw.nChannels;
  // Both channels must exist and the set-up must have at least one line before any row offset is
  // taken.
  if (hw.nLines < 1 || chA < 0 || chB < 0 || chA >= channels || chB >= channels) return -1;
  if (records.meas->recLoc.size() < static_cast<std::size_t>(channels)) return -1;
  // The rows of every channel must hold the 2L bins the impulse response reads.
  const std::size_t needed = RowStart(hw, channels - 1) + 2 * static_cast<std::size_t>(hw.nLines);
  if (records.raw->CrossPowerRe.size() < needed || records.raw->CrossPowerIm.size() < needed) return -1;
  data = PairData{key, records.hw, records.meas, records.raw, chA, chB};
  return 0;
}

int CalcSpectralData(int selector, const std::string& projID, const std::string& measIDText, int chA, int chB,
                     double* out1, double* out2) {
  PairData data;
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return -1;
  return CalcSpectralData(selector, RowsOf(data), data.hw->nLines, out1, out2);
}

// Scans the whole list and keeps the last match, so with duplicate records the latest one in list
// order is returned; nullptr without a database or a match.
PMeasInfo* FindPairRecord(int key, int chA, int chB) {
  if (!zv::project::DataBase) return nullptr;
  PMeasInfo* found = nullptr;
  auto* pairs = zv::project::DataBase->PMeasInfoList.get();
  for (int p = 1; p <= zv::lists::ListNumItems(pairs); ++p) {
    PMeasInfo* item = zv::lists::ListGetItem(pairs, p);
    if (item != nullptr && item->Key == key && item->ChA == chA && item->ChB == chB) found = item;
  }
  return found;
}

std::vector<MaskBand> PairMaskBands(int key, int chA, int chB) {
  std::vector<MaskBand> bands;
  if (!zv::project::DataBase) return bands;
  auto* masks = zv::project::DataBase->MaskingInfoList.get();
  for (int p = 1; p <= zv::lists::ListNumItems(masks); ++p) {
    const project::MaskingInfo* m = zv::lists::ListGetItem(masks, p);
    if (m != nullptr && m->Key == key && m->ChA == chA && m->ChB == chB)
      bands.push_back({m->FreqInit, m->FreqFinal, m->JumpNo});
  }
  return bands;
}

void CalcPairIRF(int force, const PairData& data, PMeasInfo& record) {
  const zv::project::HWSetup& hw = *data.hw;
  if (!ArraysHoldLines(record, hw.nLines)) return;
  // A NaN first value marks an impulse response not yet computed; an impulse response that was
  // already computed is kept as it is.
  if (zv::dsp::IsNotANumber(record.IrRe[0]))
    CalcSpectralData(kSpectralImpulse, RowsOf(data), hw.nLines, record.IrRe.data(), record.IrIm.data());
  const std::vector<MaskBand> masks = PairMaskBands(data.key, data.chA, data.chB);
  PairWindowInput input;
  input.lines = hw.nLines;
  input.dt = hw.deltaT;
  input.df = hw.deltaF;
  input.spacing = data.Spacing();
  input.lengthUnitFactor = zv::project::LengthUnitFactor;
  input.force = force;
  input.velocities = project::IRFVelocities;
  input.masks = masks;
  // The windowing covers the band's lines from firstLine to lastDataLine.
  const zv::project::FrequencyBand band = zv::project::MeasurementBand(hw);
  input.firstLine = band.firstLine;
  input.lastLine = band.lastDataLine;
  WindowAndUnwrapPair(record, input);
}

int CalcPairIRF(int force, const std::string& projID, const std::string& measIDText, int chA, int chB) {
  PairData data;
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return -1;
  PMeasInfo* record = FindPairRecord(data.key, chA, chB);
  // This overload needs an existing record and never creates one.
  if (record == nullptr) return -1;
  CalcPairIRF(force, data, *record);
  return 0;
}

std::unique_ptr<PMeasInfo> MakePMeasDataNode(const std::string& projID, const std::string& measIDText,
                                             int chA, int chB) {
  PairData data;
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return nullptr;
  // The record is built outside the list, and the caller owns it until it is inserted.
  auto created = std::make_unique<PMeasInfo>();
  SetupPairMeasArrays(*created, data.hw->nLines);
  created->Key = data.key;
  created->ChA = chA;
  created->ChB = chB;
  int phaseOption = 0;
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotSASW), zv::res::SASW_DISPCURV_OPTION,
                     phaseOption);
  // A new record takes its phase option from the panel's DISPCURV_OPTION and the default threshold
  // of the Gabor color scale.
  SetNewPairDefaults(*created, phaseOption, project::GaborColorScale.defaultThreshold);
  FillPairSpectra(*created, data.hw->nLines, RowsOf(data));
  CalcPairIRF(0, data, *created);
  return created;
}

int SetupPMeasDataNode(const std::string& projID, const std::string& measIDText, int chA, int chB,
                       PMeasInfo*& record) {
  std::unique_ptr<PMeasInfo> created = MakePMeasDataNode(projID, measIDText, chA, chB);
  if (!created) return -1;
  // The raw pointer is taken before the move, since `created` is empty afterwards; from then on
  // the list owns the record.
  PMeasInfo* appended = created.get();
  zv::lists::ListInsertItem(zv::project::DataBase->PMeasInfoList, std::move(created), zv::lists::kEndOfList);
  record = appended;
  return 0;
}

int UpdatePMeasDataNode(const std::string& projID, const std::string& measIDText, int chA, int chB,
                        PMeasInfo& record) {
  PairData data;
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return -1;
  // Arrays are resized only when they no longer fit the set-up's line count.
  if (!ArraysHoldLines(record, data.hw->nLines)) SetupPairMeasArrays(record, data.hw->nLines);
  FillPairSpectra(record, data.hw->nLines, RowsOf(data));
  CalcPairIRF(0, data, record);
  return 0;
}

int RenewPairRecords(int key) {
  if (!zv::project::DataBase) return -1;
  zv::project::KeyRecords records;
  std::string projID;
  std::string measIDText;
  if (zv::project::GetInfoFromKey(key, projID, measIDText, records) < 0 || records.hw == nullptr) return -1;
  const int lines = records.hw->nLines;
  // The pairs and masks of channels the new data no longer have go with those channels.
  zv::project::RemovePairsBeyondChannels(key, records.hw->nChannels);
  int renewed = 0;
  auto* pairs = zv::project::DataBase->PMeasInfoList.get();
  for (int p = 1; p <= zv::lists::ListNumItems(pairs); ++p) {
    PMeasInfo* record = zv::lists::ListGetItem(pairs, p);
    if (record == nullptr || record->Key != key) continue;
    // Each record of the key is resized and has its windows, Gabor threshold and map reset before
    // the refill. The count includes every record of the key, whatever the refill returns.
    SetupPairMeasArrays(*record, lines);
    zv::project::SetNewPairWindows(*record);
    record->GaborConfig.CNTTHRESHOLD = project::GaborColorScale.defaultThreshold;
    record->GaborMap = {};
    UpdatePMeasDataNode(projID, measIDText, record->ChA, record->ChB, *record);
    ++renewed;
  }
  return renewed;
}

int GetOrCreatePairRecord(const std::string& projID, const std::string& measIDText, int chA, int chB,
                          PMeasInfo*& record) {
  PairData data;
  // FindPairData runs first, so an invalid pair neither finds nor creates a record.
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return -1;
  if (PMeasInfo* found = FindPairRecord(data.key, chA, chB)) {
    record = found;
    return 0;
  }
  return SetupPMeasDataNode(projID, measIDText, chA, chB, record);
}

PMeasInfo* RecordOrScratch(const std::string& projID, const std::string& measIDText, int chA, int chB,
                           PairData& data, std::unique_ptr<PMeasInfo>& scratch) {
  // Returns the stored record, or else a new one held only by `scratch`, which is never added to
  // the list and must outlive every use of the returned pointer. `scratch` is left untouched when
  // a stored record exists, and nullptr is returned when the pair data are invalid.
  if (FindPairData(projID, measIDText, chA, chB, data) < 0) return nullptr;
  if (PMeasInfo* found = FindPairRecord(data.key, chA, chB)) return found;
  scratch = MakePMeasDataNode(projID, measIDText, chA, chB);
  return scratch.get();
}

}  // namespace zv::analysis
