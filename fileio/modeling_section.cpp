#include "fileio/modeling_section.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "modeling/fmodel/fmodel_checks.h"

namespace zv::fileio {

using zv::model::FModelRecord;
using zv::model::InvAnalRecord;
using zv::numerics::DMatrix;
using zv::numerics::DVector;

namespace {

// Capacities of the records: this program's defaults are 50 layers, 20 pairs, 16 receivers,
// 200 points, 4000 array values and 50 history rows, and they grow by doubling (or to the
// counts of a run) from there. Arrays stored to capacity are also bounded by the bytes left;
// the others only by these.
constexpr long long kMaxCapacity = 1 << 20;
// Rows of a history: NITER and ALPHA_POINT take at most 1000, and a run keeps its rows 0..k
// below capRows, so no record this program writes has more than rows 0..1001.
constexpr long long kMaxHistoryRowCapacity = 1001;
// Doubles of the history matrices of one InvAnalRecord (256 MiB). The defaults need about
// 440 000, 1000 rows at the default capacities about 8.6 million; a 1000-row history may hold
// about 33 000 doubles per row (some 4000 layers, or 16 000 curve values).
constexpr long long kMaxHistoryDoubles = 1LL << 25;

std::size_t Count(long long n) {
  return static_cast<std::size_t>(std::max(n, 0LL));
}

// Element (r, c) of a matrix, 0.0 outside it: a record whose counts exceed its capacities is
// still written without reading past its storage.
double Cell(const DMatrix& m, long r, long c) {
  if (r < m.rlo() || r > m.rhi() || c < m.clo() || c > m.chi()) return 0.0;
  return m[r][c];
}
double Cell(const DVector& v, long i) {
  return i < v.lo() || i > v.hi() ? 0.0 : v[i];
}

// The images of C and D visit the history entries of rows 0..lastRow in one order, written or
// read. Record is InvAnalRecord or const InvAnalRecord; visit(matrix, row, column).
template <class Record, class Visit>
void VisitHistory(Record& r, long lastRow, Visit visit) {
  auto profile = {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowRho, &r.rowNu, &r.rowDamping};
  for (long row = 0; row <= lastRow; ++row)
    for (long j = 0; j <= r.nLayers; ++j)
      for (auto* m : profile) visit(*m, row, j);
  for (long row = 0; row <= lastRow; ++row)
    for (long j = 0; j < r.nPoints; ++j) visit(r.rowFreq, row, j);
  const long values = static_cast<long>(r.nPoints) * r.nCurves;
  for (long row = 0; row <= lastRow; ++row)
    for (long j = 0; j < values; ++j) {
      visit(r.rowVel, row, j);
      visit(r.rowWaveL, row, j);
    }
}

// Doubles the history entries of a record take in the file (rmsHist and resolHist apart).
long long HistoryDoubles(const InvAnalRecord& r) {
  const long long rows = static_cast<long long>(r.runCount) + 1;
  return rows * (static_cast<long long>(r.nLayers) + 1) * 7 + rows * r.nPoints +
         rows * r.nPoints * r.nCurves * 2;
}

// ---- reading ---------------------------------------------------------------------------------

bool Capacity(ByteReader& in, int& value, long long low, const char* what) {
  return in.Int32(value, what) && in.InRange(value, low, kMaxCapacity, what);
}

// Items 2..41 of image A or B into r, whose capLayers the caller has read. For B, `model` is
// the record of image A, whose capacities stand in for stored zeros.
bool ReadFModelBody(ByteReader& in, FModelRecord& r, const FModelRecord* model) {
  if (!in.InRange(r.capLayers, 1, kMaxCapacity, "layer capacity")) return false;
  if (!Capacity(in, r.capCurves, 0, "pair capacity") ||
      !Capacity(in, r.capReceivers, 0, "receiver capacity") ||
      !Capacity(in, r.capPoints, 0, "point capacity") ||
      !Capacity(in, r.capArrayData, 0, "array-data capacity"))
    return false;
  in.Int32(r.analysis, "the analysis type");
  in.Int32(r.nSubLayers, "the sublayer count");
  in.Double(r.fDispBulb, "the displacement-bulb factor");
  in.Int32(r.nLayers, "the layer count");
  if (!in.InRange(r.nLayers, 0, r.capLayers, "layer count")) return false;
  if (!in.Need(6LL * r.capLayers, kDoubleSize, "layer values")) return false;
  for (auto* v : {&r.layerH, &r.layerVp, &r.layerVs, &r.layerRho, &r.layerNu, &r.layerDamping}) {
    v->assign(Count(r.capLayers), 0.0);
    in.Doubles(*v, Count(r.capLayers), "the layer profile");
  }
  in.Int32(r.dispCurvType, "the curve type");
  in.Int32(r.DispCurvInfo, "the data flag");
  in.Double(r.incRatio, "the increment ratio");
  in.Int32(r.nDispPointsG, "the global point count");
  if (!in.InRange(r.nDispPointsG, 0, r.capPoints, "global point count")) return false;
  if (!in.Need(3LL * r.capPoints, kDoubleSize, "global-curve values")) return false;
  for (auto* v : {&r.velocityG, &r.frequencyG, &r.wavelengthG}) {
    v->assign(Count(r.capPoints), 0.0);
    in.Doubles(*v, Count(r.capPoints), "the global curve");
  }
  in.Int32(r.GlobalRecType, "the receiver type");
  in.Double(r.GlobalRec1Loc, "the first receiver distance");
  in.Double(r.GlobalRec2Loc, "the second receiver distance");
  in.Int32(r.xDomainType, "the x-range quantity");
  in.Double(r.xMinGlobal, "the x-range start");
  in.Double(r.xMaxGlobal, "the x-range end");
  in.Int32(r.nReceivers, "the receiver count");
  if (model != nullptr && r.capReceivers == 0) r.capReceivers = model->capReceivers;
  if (!in.InRange(r.nReceivers, 0, r.capReceivers, "receiver count") ||
      !in.Need(r.capReceivers, kDoubleSize, "receiver locations"))
    return false;
  r.receiverLoc.assign(Count(r.capReceivers), 0.0);
  in.Doubles(r.receiverLoc, Count(r.capReceivers), "the receiver locations");
  in.Int32(r.nDispPoints, "the array point count");
  if (model != nullptr && r.capArrayData == 0) r.capArrayData = model->capArrayData;
  if (!in.InRange(r.nDispPoints, 0, r.capPoints, "array point count")) return false;
  r.xArray.assign(Count(r.capPoints), 0.0);
  r.velocityA.assign(Count(r.capArrayData), 0.0);
  r.wavelengthA.assign(Count(r.capArrayData), 0.0);
  in.Int32(r.nDispCurves, "the pair count");
  if (model != nullptr && r.capCurves == 0) r.capCurves = model->capCurves;
  if (!in.InRange(r.nDispCurves, 0, r.capCurves, "pair count")) return false;
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (!in.InRange(values, 0, r.capArrayData, "array-curve values")) return false;
  if (model == nullptr || values != 0) {
    in.Doubles(r.xArray, Count(r.nDispPoints), "the array-curve frequencies");
    in.Doubles(r.velocityA, Count(values), "the array-curve velocities");
    in.Doubles(r.wavelengthA, Count(values), "the array-curve wavelengths");
  }
  if (!in.Need(r.capCurves, 2 * kInt32Size + 2 * kDoubleSize, "pair entries")) return false;
  r.pairRec1.assign(Count(r.capCurves), 0);
  r.pairRec2.assign(Count(r.capCurves), 0);
  r.pairXMin.assign(Count(r.capCurves), 0.0);
  r.pairXMax.assign(Count(r.capCurves), 0.0);
  in.Int32s(r.pairRec1, Count(r.capCurves), "the first receivers of the pairs");
  in.Int32s(r.pairRec2, Count(r.capCurves), "the second receivers of the pairs");
  in.Doubles(r.pairXMin, Count(r.capCurves), "the pairs' lower limits");
  in.Doubles(r.pairXMax, Count(r.capCurves), "the pairs' upper limits");
  in.Int32(r.plotColor, "the plot colour");
  return in.Int32(r.plotMarker, "the plot marker");
}

// Items 2..25 of image C or D into r, whose capLayers the caller has read.
bool ReadInvAnalBody(ByteReader& in, InvAnalRecord& r) {
  // A record holds at most kMaxLayers layers, and a run grows the columns to its count + 1.
  if (!in.InRange(r.capLayers, 0, zv::model::kMaxLayers + 1LL, "history layer capacity")) return false;
  in.Int32(r.capCurves, "the history pair capacity");
  if (!Capacity(in, r.capPoints, 0, "history point capacity") ||
      !Capacity(in, r.capArrayData, 0, "history array-data capacity") ||
      !Capacity(in, r.capRows, 0, "history row capacity"))
    return false;
  in.Int32(r.spareCount, "the reserved count");
  in.Int32(r.nLayers, "the history layer count");
  in.Int32(r.nCurves, "the history curve count");
  in.Int32(r.runCount, "the history row count");
  in.Int32(r.nPoints, "the history point count");
  if (!in.InRange(r.runCount, 0, kMaxCapacity, "history row count")) return false;
  // The file holds capRows RMS errors. A run count above the row capacity (written by earlier
  // versions, whose panel reading did not grow the rows) grows it as a run's resize would.
  const int storedRms = r.capRows;
  if (r.runCount > r.capRows) r.capRows = r.runCount + 1;
  if (!in.InRange(r.capRows, 0, kMaxHistoryRowCapacity, "history row capacity")) return false;
  const long long rows = static_cast<long long>(r.capRows) + 1;
  const long long matrixDoubles =
      rows * (8LL * (r.capLayers + 1LL) + (r.capPoints + 1LL) + 2LL * (r.capArrayData + 1LL) + 1);
  if (!in.InRange(matrixDoubles, 0, kMaxHistoryDoubles, "size of the history matrices")) return false;
  if (!in.InRange(r.nLayers, 0, r.capLayers, "history layer count") ||
      !in.InRange(r.nCurves, 0, kMaxCapacity, "history curve count") ||
      !in.InRange(r.nPoints, 0, r.capPoints + 1LL, "history point count") ||
      !in.InRange(static_cast<long long>(r.nPoints) * r.nCurves, 0, r.capArrayData + 1LL,
                  "history curve values"))
    return false;
  in.Double(r.ratioFrom, "the first depth-to-wavelength ratio");
  in.Double(r.ratioTo, "the last depth-to-wavelength ratio");
  const long long resolution = (static_cast<long long>(r.runCount) + 1) * r.nLayers;
  if (!in.Need(HistoryDoubles(r) + storedRms + resolution, kDoubleSize, "history values")) return false;
  zv::model::AllocateInvAnalArrays(r);
  VisitHistory(r, r.runCount,
               [&in](DMatrix& m, long row, long j) { in.Double(m[row][j], "a history value"); });
  for (long i = 0; i < storedRms; ++i) in.Double(r.rowRMS[i], "an RMS error");
  for (long row = 0; row <= r.runCount; ++row)
    for (long j = 0; j < r.nLayers; ++j) in.Double(r.rowResolution[row][j], "a resolution");
  in.Double(r.UF_H, "UF_H");
  in.Double(r.UF_VS, "UF_VS");
  in.Double(r.LB_H, "LB_H");
  in.Double(r.UB_H, "UB_H");
  in.Double(r.LB_VS, "LB_VS");
  in.Double(r.UB_VS, "UB_VS");
  in.Int32(r.MODELPARM, "MODELPARM");
  return in.Int32(r.ModelSourceIndex, "the starting-model source");
}

// A ModelSourceIndex names a row the records hold: -k row k of SMP, +k row k of INV.
bool NamesHeldRow(ByteReader& in, int value, const InvAnalRecord& smp, const InvAnalRecord& inv,
                  const char* what) {
  if (value < 0) return in.InRange(-static_cast<long long>(value), 1, smp.capRows, what);
  return in.InRange(value, 0, inv.capRows, what);
}

bool ReadValueList(ByteReader& in, std::vector<int>& values, int minCount, const char* what) {
  int n = 0;
  if (!in.Int32(n, what) || !in.InRange(n, minCount, INT_MAX, what) || !in.Need(n, kInt32Size, what))
    return false;
  values.assign(Count(n), 0);
  return in.Int32s(values, Count(n), what);
}

// Reads the presence word of an image: true with `present` false when the data ends here, or
// when it stores 0 as the last word of the data; a 0 with data after it is Damaged.
bool PresenceWord(ByteReader& in, int& value, bool& present, const char* what) {
  present = false;
  if (in.AtEnd()) return true;
  if (!in.Int32(value, what)) return false;
  if (value != 0) {
    present = true;
    return true;
  }
  if (in.AtEnd()) return true;
  return in.Fail(ReadStatus::Damaged, std::string("data after an empty ") + what);
}

}  // namespace

void StoreFModelImage(ByteWriter& out, const FModelRecord& r, bool theoretical) {
  out.Int32(r.capLayers);
  out.Int32(r.capCurves);
  out.Int32(r.capReceivers);
  out.Int32(r.capPoints);
  out.Int32(r.capArrayData);
  out.Int32(r.analysis);
  out.Int32(r.nSubLayers);
  out.Double(r.fDispBulb);
  out.Int32(r.nLayers);
  for (const auto* v : {&r.layerH, &r.layerVp, &r.layerVs, &r.layerRho, &r.layerNu, &r.layerDamping})
    out.Doubles(*v, Count(r.capLayers));
  out.Int32(r.dispCurvType);
  out.Int32(r.DispCurvInfo);
  out.Double(r.incRatio);
  out.Int32(r.nDispPointsG);
  for (const auto* v : {&r.velocityG, &r.frequencyG, &r.wavelengthG}) out.Doubles(*v, Count(r.capPoints));
  out.Int32(r.GlobalRecType);
  out.Double(r.GlobalRec1Loc);
  out.Double(r.GlobalRec2Loc);
  out.Int32(r.xDomainType);
  out.Double(r.xMinGlobal);
  out.Double(r.xMaxGlobal);
  out.Int32(r.nReceivers);
  out.Doubles(r.receiverLoc, Count(r.capReceivers));
  out.Int32(r.nDispPoints);
  out.Int32(r.nDispCurves);
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (!theoretical || values != 0) {
    out.Doubles(r.xArray, Count(r.nDispPoints));
    out.Doubles(r.velocityA, Count(values));
    out.Doubles(r.wavelengthA, Count(values));
  }
  out.Int32s(r.pairRec1, Count(r.capCurves));
  out.Int32s(r.pairRec2, Count(r.capCurves));
  out.Doubles(r.pairXMin, Count(r.capCurves));
  out.Doubles(r.pairXMax, Count(r.capCurves));
  out.Int32(r.plotColor);
  out.Int32(r.plotMarker);
}

namespace {

// Image C or D with the history rows 0..lastRow, lastRow standing as the record's count.
void StoreInvAnalRows(ByteWriter& out, const InvAnalRecord& r, int lastRow) {
  out.Int32(r.capLayers);
  out.Int32(r.capCurves);
  out.Int32(r.capPoints);
  out.Int32(r.capArrayData);
  out.Int32(r.capRows);
  out.Int32(r.spareCount);
  out.Int32(r.nLayers);
  out.Int32(r.nCurves);
  out.Int32(lastRow);
  out.Int32(r.nPoints);
  out.Double(r.ratioFrom);
  out.Double(r.ratioTo);
  VisitHistory(r, lastRow, [&out](const DMatrix& m, long row, long j) { out.Double(Cell(m, row, j)); });
  for (long i = 0; i < r.capRows; ++i) out.Double(Cell(r.rowRMS, i));
  for (long row = 0; row <= lastRow; ++row)
    for (long j = 0; j < r.nLayers; ++j) out.Double(Cell(r.rowResolution, row, j));
  out.Double(r.UF_H);
  out.Double(r.UF_VS);
  out.Double(r.LB_H);
  out.Double(r.UB_H);
  out.Double(r.LB_VS);
  out.Double(r.UB_VS);
  out.Int32(r.MODELPARM);
  out.Int32(r.ModelSourceIndex);
}

}  // namespace

void StoreInvAnalImage(ByteWriter& out, const InvAnalRecord& r) {
  StoreInvAnalRows(out, r, r.runCount);
}

void StoreModelSourceValues(ByteWriter& out, const ModelSourceValues& lists) {
  for (const std::vector<int>* values : {&lists.iterNo, &lists.copyPrf}) {
    out.Int32(static_cast<int>(values->size()));
    out.Int32s(*values, values->size());
  }
  if (lists.invSmp.empty()) {
    out.Int32(1);
    out.Int32(0);
  } else {
    out.Int32(static_cast<int>(lists.invSmp.size()));
    out.Int32s(lists.invSmp, lists.invSmp.size());
  }
}

ModelSourceHighlights OpenedHighlights(const ModelSourceValues& lists, int lastRow) {
  const auto first = [](const std::vector<int>& items) { return items.empty() ? -1 : 0; };
  const auto row = std::find(lists.iterNo.begin(), lists.iterNo.end(), lastRow);
  const int iterNo = row != lists.iterNo.end() ? static_cast<int>(row - lists.iterNo.begin())
                                               : static_cast<int>(lists.iterNo.size()) - 1;
  return {iterNo, first(lists.copyPrf), 0};
}

int LastRowOfItems(const std::vector<int>& iterNo, int rowCount) {
  int last = 0;
  for (int v : iterNo) last = std::max(last, v);
  return std::clamp(last, 0, std::max(rowCount, 0));
}

void StoreModeling(ByteWriter& out, const FModelRecord& fmodel, const FModelRecord& theo,
                   const InvAnalRecord& smp, const InvAnalRecord& inv, const ModelSourceValues& lists,
                   double wavelengthFilter, int lastInvIteration, bool lastRowFromItems) {
  StoreFModelImage(out, fmodel, false);
  StoreFModelImage(out, theo, true);
  StoreInvAnalImage(out, smp);
  // Every row of the last inversion is kept, whatever the iteration count says by now.
  const int lastRow = std::clamp(lastInvIteration, 0, std::max(inv.capRows, 0));
  const int rows = std::max(inv.runCount, lastRow);
  StoreInvAnalRows(out, inv, rows);
  StoreModelSourceValues(out, lists);
  const double filter = std::isfinite(wavelengthFilter) ? wavelengthFilter : 0.0;
  const bool highlighted = lists.highlighted.has_value();
  const bool writeRow =
      highlighted || (lastRow != 0 && !(lastRowFromItems && LastRowOfItems(lists.iterNo, rows) == lastRow));
  if (filter != 0.0 || writeRow) out.Double(filter);
  if (writeRow) out.Int32(lastRow);
  if (highlighted)
    for (int index : *lists.highlighted) out.Int32(index);
}

SectionResult ReadModeling(ByteReader& in, ModelingRecords& out) {
  out = ModelingRecords{};
  bool present = false;

  auto fmodel = std::make_unique<FModelRecord>();
  if (!PresenceWord(in, fmodel->capLayers, present, "forward-model image") || !present) return kFModelAbsent;
  if (!ReadFModelBody(in, *fmodel, nullptr)) {
    in.AddContext("in the forward-model parameters");
    return kFModelAbsent;
  }
  out.fmodel = std::move(fmodel);

  auto theo = std::make_unique<FModelRecord>();
  if (in.AtEnd()) return kTheoDispAbsent;
  if (!in.Int32(theo->capLayers, "theoretical-dispersion image")) return kTheoDispAbsent;
  if (theo->capLayers == 0) {
    // An empty image may still carry its items 2..9 before the data ends.
    if (!in.AtEnd()) {
      FModelRecord ignored;
      for (int* item : {&ignored.capCurves, &ignored.capReceivers, &ignored.capPoints, &ignored.capArrayData,
                        &ignored.analysis, &ignored.nSubLayers})
        in.Int32(*item, "the theoretical-dispersion image");
      in.Double(ignored.fDispBulb, "the theoretical-dispersion image");
      in.Int32(ignored.nLayers, "the theoretical-dispersion image");
      if (in.Ok() && !in.AtEnd())
        in.Fail(ReadStatus::Damaged, "data after an empty theoretical-dispersion image");
    }
    return kTheoDispAbsent;
  }
  if (!ReadFModelBody(in, *theo, out.fmodel.get())) {
    in.AddContext("in the theoretical dispersion record");
    return kTheoDispAbsent;
  }
  out.theo = std::move(theo);

  auto smp = std::make_unique<InvAnalRecord>();
  if (!PresenceWord(in, smp->capLayers, present, "starting-model image") || !present) return kSmpAbsent;
  if (!ReadInvAnalBody(in, *smp)) {
    in.AddContext("in the starting-model record");
    return kSmpAbsent;
  }
  auto inv = std::make_unique<InvAnalRecord>();
  if (!in.Int32(inv->capLayers, "the inversion image") || !ReadInvAnalBody(in, *inv)) {
    in.AddContext("in the inversion record");
    return kSmpAbsent;
  }
  if (!NamesHeldRow(in, smp->ModelSourceIndex, *smp, *inv, "starting-model source of SMP") ||
      !NamesHeldRow(in, inv->ModelSourceIndex, *smp, *inv, "starting-model source of INV"))
    return kSmpAbsent;
  out.smp = std::move(smp);
  out.inv = std::move(inv);

  if (in.AtEnd()) return kListsAbsent;
  ModelSourceValues lists;
  if (!ReadValueList(in, lists.iterNo, 0, "ITERNO items") ||
      !ReadValueList(in, lists.copyPrf, 0, "COPYPRF items") ||
      !ReadValueList(in, lists.invSmp, 1, "INV_SMP items"))
    return kListsAbsent;
  // The first INV_SMP value stands for the given model and is not used.
  for (const std::vector<int>* values : {&lists.iterNo, &lists.copyPrf, &lists.invSmp})
    for (std::size_t i = values == &lists.invSmp ? 1 : 0; i < values->size(); ++i)
      if (!NamesHeldRow(in, (*values)[i], *out.smp, *out.inv, "model-source item")) return kListsAbsent;
  if (!in.AtEnd()) {
    double filter = 0.0;
    if (!in.Double(filter, "the wavelength filter")) return kListsAbsent;
    if (!std::isfinite(filter)) {
      in.Fail(ReadStatus::Damaged, "a wavelength filter that is not a number");
      return kListsAbsent;
    }
    out.wavelengthFilter = filter;
  }
  if (!in.AtEnd()) {
    int lastRow = 0;
    if (!in.Int32(lastRow, "the last row of the inversion history") ||
        !in.InRange(lastRow, 0, std::max(out.inv->runCount, 0), "the last row of the inversion history"))
      return kListsAbsent;
    out.lastInvIteration = lastRow;
  }
  if (!in.AtEnd()) {
    ModelSourceHighlights highlighted{};
    const std::vector<int>* items[] = {&lists.iterNo, &lists.copyPrf, &lists.invSmp};
    for (std::size_t k = 0; k < highlighted.size(); ++k) {
      const long long n = static_cast<long long>(items[k]->size());
      if (!in.Int32(highlighted[k], "the highlighted item of a model-source list") ||
          !in.InRange(highlighted[k], n == 0 ? -1 : 0, n - 1, "the highlighted item of a model-source list"))
        return kListsAbsent;
    }
    lists.highlighted = highlighted;
    if (!in.AtEnd()) {
      in.Fail(ReadStatus::Damaged, "data after the end of the project");
      return kListsAbsent;
    }
  }
  out.lists = std::move(lists);
  return kSectionComplete;
}

}  // namespace zv::fileio
