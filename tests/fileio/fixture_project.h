/*
 * Builds one in-memory project that holds a record of every kind the project file stores.
 * MakeFixtureProject creates the database with MakeDataBase and has the detail helpers append
 * records, in order, at the end of each of its lists. It then fills the four modeling records by
 * value and sets the source index lists. Source() bundles the database and those records into a
 * ProjectSource. It dereferences db, so it needs a FixtureProject made by MakeFixtureProject.
 */
#pragma once
// The small fixture project of the project-file tests: two measurements of two channels and
// eight frequency lines (keys 1 and 3; the second an imported one with a negative span), two
// masks, a pair record per measurement with a 2 x 3 Gabor grid, a global curve and two pair
// curves, and modeling records with small capacities and a few history rows, so that a test
// can cut or damage every byte of the whole file cheaply. Values are distinct per field.

#include <memory>
#include <string>

#include "project/records/disp_curves.h"
#include "project/records/masking_info.h"
#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "fileio/project_file.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::fileio::test {

// Sizes of the byte images of the file's fields, short for the layout sums of the tests.
inline constexpr std::size_t I = kInt32Size;
// kDoubleSize and kTextSize under one-letter names, next to I, so a test's expected offset reads
// as a short sum of field sizes.
inline constexpr std::size_t D = kDoubleSize;
inline constexpr std::size_t T = kTextSize;

// Each measurement's hardware setup, raw data and pair arrays are sized from these two counts.
inline constexpr int kFixtureChannels = 2;
inline constexpr int kFixtureLines = 8;

// The model records are held by value and the database through a unique_ptr, so Source() can only
// be called once db is set.
struct FixtureProject {
  std::unique_ptr<zv::project::DataBaseRecord> db;
  zv::model::FModelRecord fmodel;
  zv::model::FModelRecord theo;
  zv::model::InvAnalRecord smp;
  zv::model::InvAnalRecord inv;
  ModelSourceValues lists;

  ProjectSource Source() const { return {*db, fmodel, theo, smp, inv, lists}; }
};

namespace detail {

// Appends one ID, hardware, setup and raw-data record under the same key, each at the end of its
// list. A call per key therefore adds one entry to each of the four lists.
inline void AddMeasurement(zv::project::DataBaseRecord& db, int key, const std::string& measID, double span,
                           int overSampling, double unitFactor) {
  using namespace zv::project;
  auto id = std::make_unique<IDInfo>();
  id->key = key;
  zv::project::CopyTextField(id->ProjID, "Site A");
  zv::project::CopyTextField(id->measID, measID);
  zv::lists::ListInsertItem(db.IDList, std::move(id), zv::lists::kEndOfList);

  auto hw = std::make_unique<HWSetup>();
  hw->key = key;
  hw->nChannels = kFixtureChannels;
  hw->nLines = kFixtureLines;
  hw->freqSpan = span;
  // Only a negative span, as for key 3, sets the start and end frequencies and the band offset. A
  // positive span leaves them as HWSetup initialises them.
  if (span < 0.0) {
    hw->freqStart = 12.5;
    hw->freqEnd = 300.0;
    hw->bandOffset = 1;
  }
  // This gives deltaT = 0.000625 and timeLength = 0.009375. deltaF is 101 for key 1 and 103 for
  // key 3.
  hw->deltaT = 0.5 / 800.0;
  hw->timeLength = hw->deltaT * 15.0;
  hw->deltaF = 100.0 + key;
  hw->overSampling = overSampling;
  hw->coupling = {0, 1};
  hw->groundFloat = {1, 0};
  hw->inputRange = {10.0, 3.16};
  hw->spareFactor = 1.0;
  hw->trigChannel = -1;
  hw->trigSlope = 1;
  hw->trigDelay = 10.0;
  hw->trigLevel = 12.5;
  hw->averageOnOff = 1;
  hw->nAverages = 5 + key;
  zv::lists::ListInsertItem(db.HWSetupList, std::move(hw), zv::lists::kEndOfList);

  auto ms = std::make_unique<MeasSetup>();
  ms->key = key;
  // Key 3 gives a source at -3 and receivers at 3 and 6.
  ms->sourceLoc = -1.0 * key;
  ms->recLoc = {1.0 * key, 2.0 * key};
  ms->unitFactor = unitFactor;
  zv::lists::ListInsertItem(db.MeasList, std::move(ms), zv::lists::kEndOfList);

  auto rd = std::make_unique<RawData>();
  rd->key = key;
  // 2 channels x 2 x 8 lines = 32 values in each of the six arrays.
  const std::size_t n = kFixtureChannels * 2 * kFixtureLines;
  int array = 0;
  for (std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                 &rd->CrossPowerRe, &rd->CrossPowerIm}) {
    v->resize(n);
    // Key, array position and index each show in the value, so a misplaced block is visible. Key
    // 3, array 2 (LinSpecIm), i = 4 gives 3000 + 200 + 2 = 3202.
    for (std::size_t i = 0; i < n; ++i) (*v)[i] = key * 1000.0 + array * 100.0 + static_cast<double>(i) * 0.5;
    ++array;
  }
  zv::lists::ListInsertItem(db.RawDataList, std::move(rd), zv::lists::kEndOfList);
}

inline void AddPair(zv::project::DataBaseRecord& db, int key) {
  auto r = std::make_unique<zv::project::PMeasInfo>();
  // Sizes the pair arrays for 8 lines before any value is written. The loops below follow those
  // sizes through v->size().
  zv::project::SetupPairMeasArrays(*r, kFixtureLines);
  zv::project::SetNewPairDefaults(*r, 1, 75.0);
  r->Key = key;
  r->ChA = 0;
  r->ChB = 1;
  int array = 0;
  for (std::vector<double>* v : zv::project::PairSpectrumArrays(*r)) {
    // Key 1, array 2, index 3 gives 1 + 0.02 + 0.0003 = 1.0203.
    for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = key + array * 0.01 + static_cast<double>(i) * 1e-4;
    ++array;
  }
  // Only indices 2 and 3 are masked.
  for (std::size_t i = 0; i < r->MaskFlag.size(); ++i) r->MaskFlag[i] = i >= 2 && i < 4 ? 1 : 0;
  // Writes three points to match NumDispPoints = 3. Key 1, i = 0 gives frequency 100, velocity 151
  // and wavelength 1.51.
  for (std::size_t i = 0; i < 3; ++i) {
    r->DispFreq[i] = 100.0 * (static_cast<double>(i) + 1);
    r->DispVel[i] = 150.0 + 10.0 * static_cast<double>(i) + key;
    r->DispWavelength[i] = r->DispVel[i] / r->DispFreq[i];
  }
  r->NumDispPoints = 3;
  r->IrfParam.BBT1 = 0.001;
  r->IrfParam.BBT4 = 0.02;
  r->IrfParam.SmT2 = 0.003;
  r->GaborConfig.TIMEDIV = 3;
  r->GaborConfig.FREQDIV = 2;
  r->GaborConfig.FINALTIME = 0.05;
  // Fills every map slot with the 2 x 3 grid that FREQDIV and TIMEDIV describe. Slot 1, i = 1, j =
  // 2 with key 3 gives 10 + 1 + 0.2 + 3 = 14.2.
  for (int slot = 0; slot < zv::project::kGaborMapCount; ++slot)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) r->GaborMap[slot][i][j] = slot * 10.0 + i + 0.1 * j + key;
  r->Color = 4;
  r->PolyOrder = 5;
  zv::lists::ListInsertItem(db.PMeasInfoList, std::move(r), zv::lists::kEndOfList);
}

// Walks indices 1..NumPoints, so the curve arrays are used 1-based and need NumPoints + 1 entries.
// With base 5, i = 2 gives frequency 25, velocity 202 and wavelength 8.08.
inline void FillCurve(zv::project::DispCurveRecord& c, double base) {
  for (long i = 1; i <= c.NumPoints; ++i) {
    c.Freq[i] = base + 10.0 * i;
    c.Vel[i] = 200.0 + i;
    c.WaveL[i] = c.Vel[i] / c.Freq[i];
    c.Amp[i] = 0.1 * i;
    c.VelSD[i] = 1.0 + i;
    c.AmpSD[i] = 0.01 * i;
  }
}

// The capacities are set before AllocateFModelArrays, which sizes the arrays from them. The counts
// written below stay within them: 3 of 4 layers, 3 of 4 receivers, 4 of 6 points, and 8 of 12
// array values.
inline zv::model::FModelRecord SmallModelRecord(bool theoretical) {
  zv::model::FModelRecord r;
  r.capLayers = 4;
  r.capCurves = 3;
  r.capReceivers = 4;
  r.capPoints = 6;
  r.capArrayData = 12;
  zv::model::AllocateFModelArrays(r);
  r.analysis = theoretical ? 2 : 3;
  r.nSubLayers = 16;
  r.fDispBulb = 1.75;
  r.nLayers = 3;
  for (int i = 0; i < r.nLayers; ++i) {
    r.layerH[i] = 1.0 + i;
    r.layerVp[i] = 300.0 + 50.0 * i;
    r.layerVs[i] = 150.0 + 25.0 * i;
    r.layerRho[i] = 1.8;
    r.layerNu[i] = 0.33;
    r.layerDamping[i] = 0.02;
  }
  r.dispCurvType = 2;
  r.DispCurvInfo = 1;
  r.incRatio = 1.07;
  r.nDispPointsG = 5;
  for (int i = 0; i < 5; ++i) {
    r.frequencyG[i] = 10.0 * (i + 1);
    r.velocityG[i] = 180.0 + i;
    r.wavelengthG[i] = r.velocityG[i] / r.frequencyG[i];
  }
  // The theoretical record gets type 0 with both locations at zero. The other gets type 3 at 1 and
  // 2.
  r.GlobalRecType = theoretical ? 0 : 3;
  r.GlobalRec1Loc = theoretical ? 0.0 : 1.0;
  r.GlobalRec2Loc = theoretical ? 0.0 : 2.0;
  r.xDomainType = 1;
  r.xMinGlobal = 1.0;
  r.xMaxGlobal = 100.0;
  r.nReceivers = 3;
  r.receiverLoc = {1.0, 2.0, 4.0, 0.0};
  r.nDispPoints = 4;
  r.nDispCurves = 2;
  for (int p = 0; p < 4; ++p) {
    r.xArray[p] = 20.0 * (p + 1);
    for (int c = 0; c < 2; ++c) {
      // velocityA is stored point-major at p * 2 + c. For the theoretical record, p = 1 and c = 1
      // give 160 + 1 + 5 + 0.5 = 166.5, and a wavelength of 166.5 / 40 = 4.1625.
      r.velocityA[p * 2 + c] = 160.0 + p + 5.0 * c + (theoretical ? 0.5 : 0.0);
      r.wavelengthA[p * 2 + c] = r.velocityA[p * 2 + c] / r.xArray[p];
    }
  }
  r.pairRec1 = {1, 2, 0};
  r.pairRec2 = {2, 3, 0};
  r.pairXMin = {1.0, 2.0, 0.0};
  r.pairXMax = {50.0, 60.0, 0.0};
  r.plotColor = theoretical ? 0 : 2;
  r.plotMarker = theoretical ? 11 : 12;
  return r;
}

// Starts from MakeDefaultInvAnalRecord and only then sets capacities and allocates. The loops run
// rows 0..runCount and layers 0..nLayers inclusive. That gives 3 rows of capRows 3 for smp, 4 of 4
// otherwise, and 3 layer entries of capLayers 3.
inline zv::model::InvAnalRecord SmallHistoryRecord(bool smp) {
  zv::model::InvAnalRecord r = zv::model::MakeDefaultInvAnalRecord(smp);
  r.capLayers = 3;
  r.capPoints = 4;
  r.capArrayData = 8;
  r.capRows = smp ? 3 : 4;
  zv::model::AllocateInvAnalArrays(r);
  r.runCount = smp ? 2 : 3;
  r.nLayers = 2;
  r.nCurves = 2;
  r.nPoints = 3;
  for (long row = 0; row <= r.runCount; ++row) {
    for (long j = 0; j <= r.nLayers; ++j) {
      r.rowDepth[row][j] = 1.5 * j;
      r.rowH[row][j] = 1.5 + row;
      // Row 1, layer 2 gives Vs 162 and Vp 324.
      r.rowVs[row][j] = 150.0 + 10.0 * row + j;
      r.rowVp[row][j] = 2.0 * r.rowVs[row][j];
      r.rowRho[row][j] = 1.8;
      r.rowNu[row][j] = 0.3;
      r.rowDamping[row][j] = 0.02;
    }
    for (long j = 0; j < r.nPoints; ++j) r.rowFreq[row][j] = 10.0 * (j + 1);
    // nPoints x nCurves = 6 values, within capArrayData 8.
    for (long j = 0; j < r.nPoints * r.nCurves; ++j) {
      r.rowVel[row][j] = 170.0 + j + row;
      r.rowWaveL[row][j] = r.rowVel[row][j] / 10.0;
    }
    for (long j = 0; j < r.nLayers; ++j) r.rowResolution[row][j] = 0.9 - 0.1 * j;
    // The RMS falls by row: 5, 2.5, 1.67 and 1.25.
    r.rowRMS[row] = 5.0 / (row + 1);
  }
  return r;
}

}  // namespace detail

/// The fixture project.
inline FixtureProject MakeFixtureProject() {
  FixtureProject p;
  p.db = zv::project::MakeDataBase();
  zv::project::DataBaseRecord& db = *p.db;
  // Keys 1 and 3 leave a gap, and the second measurement has a negative span and a unit factor of
  // 0.3048.
  detail::AddMeasurement(db, 1, "m1", 800.0, 2, 1.0);
  detail::AddMeasurement(db, 3, "m2 imported", -400.0, 1, 0.3048);
  auto mask =
      std::make_unique<zv::project::MaskingInfo>(zv::project::MaskingInfo{1, 0, 1, 100.0, 200.0, 1, 1, 2});
  zv::lists::ListInsertItem(db.MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  mask = std::make_unique<zv::project::MaskingInfo>(zv::project::MaskingInfo{3, 0, 1, 50.0, 150.0, 0, 0, 1});
  zv::lists::ListInsertItem(db.MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  // One pair record per measurement key, under the same keys.
  detail::AddPair(db, 1);
  detail::AddPair(db, 3);
  // A global curve of 4 points, filled from base 5, so its frequencies run 15, 25, 35 and 45.
  auto global = zv::project::MakeGlobalDisp("Site A", 4);
  detail::FillCurve(*global, 5.0);
  zv::lists::ListInsertItem(db.GDispList, std::move(global), zv::lists::kEndOfList);
  // The key-1 pair curve has 3 points at 17, 27 and 37.
  auto pair1 = zv::project::AllocateADispArray(1, 0, 1, 3);
  detail::FillCurve(*pair1, 7.0);
  zv::lists::ListInsertItem(db.ADispList, std::move(pair1), zv::lists::kEndOfList);
  // The key-3 pair curve is allocated with zero points and left unfilled.
  zv::lists::ListInsertItem(db.ADispList, zv::project::AllocateADispArray(3, 0, 1, 0), zv::lists::kEndOfList);

  p.fmodel = detail::SmallModelRecord(false);
  p.theo = detail::SmallModelRecord(true);
  p.smp = detail::SmallHistoryRecord(true);
  p.inv = detail::SmallHistoryRecord(false);
  // Only the inversion record gets this negative model source index. The sampling record keeps its
  // default.
  p.inv.ModelSourceIndex = -2;
  p.lists.iterNo = {0, 1, 2, 3};
  p.lists.copyPrf = {-1, -2, 1};
  p.lists.invSmp = {0, -1, -2, 1, 2, 3};
  return p;
}

}  // namespace zv::fileio::test
