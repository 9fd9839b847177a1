/*
 * Builds the companion program's three files in memory from records whose every value is computed
 * from its key, channel, array and index, so a field read into the wrong place changes any
 * compared image. MakeCompanionProject fills the lists, and WriteCompanionFiles turns them into
 * bytes with the project file's own section writers before reshaping them. ShiftPairKeys steps
 * through the analysis image using fixed record sizes, so the record strides it assumes must stay
 * in step with kCompanionLines and the 3 x 3 Gabor grid that AddPair sets.
 */
#pragma once
// The companion program's files of a small project, for the import tests and the fuzz bodies:
// measurements of 2 and 3 channels with 8 lines (companion keys 1 and 2), two masks, a pair
// record per measurement with a 3 x 3 Gabor grid, a global and two array curves. The files are
// written by the project file's section writers and then given the companion layout: the
// project-ID marker dropped, one value after the raw data, pair keys stored plus one.

#include <cstring>
#include <memory>
#include <string>

#include "project/records/disp_curves.h"
#include "project/records/masking_info.h"
#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "fileio/analysis_section.h"
#include "fileio/byte_buffer.h"
#include "fileio/setup_section.h"

namespace zv::fileio::test {

// Sets every size that depends on the line count: raw arrays of nch * 2 * 8 values, pair arrays
// through SetupPairMeasArrays, and the pair-record stride in ShiftPairKeys.
inline constexpr int kCompanionLines = 8;

// The set-up file (.sms), the raw-data file (.srd) and the analysis file (.ia).
struct CompanionFiles {
  ByteBuffer sms;
  ByteBuffer srd;
  ByteBuffer ia;
};

namespace companion_detail {

// Appends one record with the same key to each of the ID, hardware, set-up and raw-data lists,
// keeping the four lists aligned by index. For key 2: freqSpan 400, deltaF 50, deltaT 0.00125 and
// timeLength 0.02.
inline void AddMeasurement(zv::project::DataBaseRecord& db, int key, int nch, double unitFactor) {
  using namespace zv::project;
  auto id = std::make_unique<IDInfo>();
  id->key = key;
  zv::project::CopyTextField(id->ProjID, "Quorvet site");
  zv::project::CopyTextField(id->measID, "line " + std::to_string(key));
  zv::lists::ListInsertItem(db.IDList, std::move(id), zv::lists::kEndOfList);

  auto hw = std::make_unique<HWSetup>();
  hw->key = key;
  hw->nChannels = nch;
  hw->nLines = kCompanionLines;
  hw->freqSpan = 200.0 * key;
  hw->deltaF = hw->freqSpan / kCompanionLines;
  hw->deltaT = 0.5 / hw->freqSpan;
  hw->timeLength = hw->deltaT * (2 * kCompanionLines);
  for (int c = 0; c < nch; ++c) {
    hw->coupling.push_back(c % 2);
    hw->groundFloat.push_back(1 - c % 2);
    hw->inputRange.push_back(1.0 + c);
  }
  hw->spareFactor = 1.0;
  // Gives -1 for key 1 and 0 for key 2.
  hw->trigChannel = key - 2;
  hw->trigSlope = 1;
  hw->trigDelay = 5.0 * key;
  hw->trigLevel = 20.0;
  hw->averageOnOff = 1;
  hw->spareFlag = 3;
  hw->nAverages = 4 + key;
  zv::lists::ListInsertItem(db.HWSetupList, std::move(hw), zv::lists::kEndOfList);

  auto ms = std::make_unique<MeasSetup>();
  ms->key = key;
  ms->sourceLoc = -2.0 * key;
  for (int c = 0; c < nch; ++c) ms->recLoc.push_back(1.5 * (c + 1) + key);
  ms->spareInt = 7;
  ms->unitFactor = unitFactor;
  zv::lists::ListInsertItem(db.MeasList, std::move(ms), zv::lists::kEndOfList);

  auto rd = std::make_unique<RawData>();
  rd->key = key;
  // Two channels give 2 * 2 * 8 = 32 values per array.
  const std::size_t n = static_cast<std::size_t>(nch) * 2 * kCompanionLines;
  int array = 0;
  for (std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                 &rd->CrossPowerRe, &rd->CrossPowerIm}) {
    v->resize(n);
    for (std::size_t i = 0; i < n; ++i)
      (*v)[i] = key * 1000.0 + array * 100.0 + static_cast<double>(i) * 0.25;
    ++array;
  }
  zv::lists::ListInsertItem(db.RawDataList, std::move(rd), zv::lists::kEndOfList);
}

inline void AddPair(zv::project::DataBaseRecord& db, int key, int chA, int chB) {
  auto r = std::make_unique<zv::project::PMeasInfo>();
  // Sizes the pair arrays for 8 lines before they are filled.
  zv::project::SetupPairMeasArrays(*r, kCompanionLines);
  r->Key = key;
  r->ChA = chA;
  r->ChB = chB;
  int array = 0;
  for (std::vector<double>* v : zv::project::PairSpectrumArrays(*r)) {
    for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = key + array * 0.01 + static_cast<double>(i) * 1e-4;
    ++array;
  }
  // Flags follow the pattern 0, 1, 0 over the indices.
  for (std::size_t i = 0; i < r->MaskFlag.size(); ++i) r->MaskFlag[i] = i % 3 == 1 ? 1 : 0;
  for (std::size_t i = 0; i < 4; ++i) {
    r->DispFreq[i] = 20.0 * (static_cast<double>(i) + 1);
    r->DispVel[i] = 120.0 + 7.0 * static_cast<double>(i) + key;
    r->DispWavelength[i] = r->DispVel[i] / r->DispFreq[i];
  }
  r->NumDispPoints = 4;
  r->IrfParam.IRFMODE = 1;
  r->IrfParam.BBT2 = 0.002 * key;
  r->IrfParam.SmT3 = 0.004;
  r->GaborConfig.TIMEDIV = 3;
  r->GaborConfig.FREQDIV = 3;
  r->GaborConfig.FINALTIME = 0.25;
  r->GaborConfig.FINALFREQ = 150.0;
  r->GaborConfig.BETA = 2.5;
  // Only the 3 x 3 corner of each map is filled, matching TIMEDIV and FREQDIV of 3. Those two
  // counts set the Gabor part of the record size, 24 * 3 * 3 = 216 bytes.
  for (int slot = 0; slot < zv::project::kGaborMapCount; ++slot)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r->GaborMap[slot][i][j] = slot * 10.0 + i + 0.1 * j + key;
  r->PhaseOption = 2;
  r->Included = 1;
  r->Marker = 3;
  r->Color = 5 + key;
  r->Spare2 = 0.5;
  r->PolyOrder = 4;
  r->PolyAux = 1;
  zv::lists::ListInsertItem(db.PMeasInfoList, std::move(r), zv::lists::kEndOfList);
}

inline void FillCurve(zv::project::DispCurveRecord& c, double base) {
  // Curve points are indexed from 1 to NumPoints.
  for (long i = 1; i <= c.NumPoints; ++i) {
    c.Freq[i] = base + 10.0 * i;
    c.Vel[i] = 200.0 + i + base;
    c.WaveL[i] = c.Vel[i] / c.Freq[i];
    c.Amp[i] = 0.1 * i;
    c.VelSD[i] = 1.0 + i;
    c.AmpSD[i] = 0.01 * i;
  }
}

}  // namespace companion_detail

/// The small project the companion files hold (length-unit factor of both set-ups as given).
inline std::unique_ptr<zv::project::DataBaseRecord> MakeCompanionProject(double unitFactor = 1.0) {
  using namespace companion_detail;
  auto db = zv::project::MakeDataBase();
  AddMeasurement(*db, 1, 2, unitFactor);
  AddMeasurement(*db, 2, 3, unitFactor);
  zv::lists::ListInsertItem(
      db->MaskingInfoList,
      std::make_unique<zv::project::MaskingInfo>(zv::project::MaskingInfo{1, 0, 1, 30.0, 60.0, 1, 2, 3}),
      zv::lists::kEndOfList);
  zv::lists::ListInsertItem(
      db->MaskingInfoList,
      std::make_unique<zv::project::MaskingInfo>(zv::project::MaskingInfo{2, 1, 2, 40.0, 90.0, 0, 1, 4}),
      zv::lists::kEndOfList);
  AddPair(*db, 1, 0, 1);
  AddPair(*db, 2, 1, 2);
  auto global = zv::project::MakeGlobalDisp("Quorvet site", 3);
  FillCurve(*global, 5.0);
  global->Position = 12.5;
  zv::lists::ListInsertItem(db->GDispList, std::move(global), zv::lists::kEndOfList);
  auto a1 = zv::project::AllocateADispArray(1, 0, 1, 2);
  FillCurve(*a1, 7.0);
  zv::lists::ListInsertItem(db->ADispList, std::move(a1), zv::lists::kEndOfList);
  auto a2 = zv::project::AllocateADispArray(2, 1, 2, 4);
  FillCurve(*a2, 9.0);
  zv::lists::ListInsertItem(db->ADispList, std::move(a2), zv::lists::kEndOfList);
  return db;
}

/// Adds `delta` to the stored key of every pair record of an analysis image, or returns false.
inline bool ShiftPairKeys(ByteBuffer& ia, int delta) {
  ByteReader in(ia);
  int p = 0;
  if (!in.Int32(p, "")) return false;
  std::size_t offset = kInt32Size + static_cast<std::size_t>(p) * 40;
  int q = 0;
  ByteReader at(std::span<const unsigned char>(ia).subspan(offset));
  if (!at.Int32(q, "")) return false;
  offset += kInt32Size;
  const std::size_t lines = kCompanionLines;
  for (int i = 0; i < q; ++i) {
    ByteReader rec(std::span<const unsigned char>(ia).subspan(offset));
    int key = 0;
    int timeDiv = 0;
    int freqDiv = 0;
    rec.Int32(key, "");
    ByteReader t(std::span<const unsigned char>(ia).subspan(offset + 96 + 364 * lines));
    ByteReader f(std::span<const unsigned char>(ia).subspan(offset + 116 + 364 * lines));
    if (!t.Int32(timeDiv, "") || !f.Int32(freqDiv, "")) return false;
    ByteWriter w;
    w.Int32(key + delta);
    std::memcpy(ia.data() + offset, w.Bytes().data(), kInt32Size);
    offset += 200 + 364 * lines + 24 * static_cast<std::size_t>(timeDiv) * static_cast<std::size_t>(freqDiv);
  }
  return true;
}

/// The three files of `db` in the companion layout.
inline CompanionFiles WriteCompanionFiles(const zv::project::DataBaseRecord& db) {
  CompanionFiles files;
  ByteWriter sms;
  StoreMHWSetup(sms, db);
  files.sms = sms.Take();
  // The project file appends "||||" and the oversampling factor ("%4d") to the project ID.
  for (std::size_t i = 0; i + 8 <= files.sms.size(); ++i)
    if (std::memcmp(files.sms.data() + i, "||||", 4) == 0) std::memset(files.sms.data() + i, 0, 8);
  ByteWriter srd;
  StoreRawData(srd, db);
  // The companion layout has one double after the raw data; the "no value after the raw data" case
  // removes exactly these 8 bytes.
  srd.Double(0.125);
  files.srd = srd.Take();
  ByteWriter ia;
  StoreAnalysis(ia, db);
  files.ia = ia.Take();
  // Stored keys become key + 1, as the companion layout expects; the result is not checked.
  ShiftPairKeys(files.ia, 1);
  return files;
}

}  // namespace zv::fileio::test
