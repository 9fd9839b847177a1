// The dispersion section of FMODELING: loading the representative curves of the project
// database, the receiver and pair counts, the curve type and the UPDATE button.

#include <algorithm>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/rep/rep_curves.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "modeling/fmodel/curve_intake.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/fmodel_panel_p.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/modeling_snapshot.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/ui_types.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"

using zv::project::DispCurveRecord;

namespace zv::model {

using namespace fmpanel;
using namespace zv::res;

namespace {

ExperimentalCurve FromRecord(const zv::project::DispCurveRecord& c) {
  ExperimentalCurve out;
  const long n = std::max(0L, std::min<long>(c.NumPoints, std::min({c.Freq.hi(), c.Vel.hi(), c.WaveL.hi()})));
  for (long i = 1; i <= n; ++i) {
    out.frequency.push_back(c.Freq[i]);
    out.velocity.push_back(c.Vel[i]);
    out.wavelength.push_back(c.WaveL[i]);
  }
  return out;
}

// The curves of the database: every global curve, and the array curve of every included pair
// that has one, in pair-list order, with the receiver description of those pairs.
ExperimentalCurves DatabaseCurves() {
  using namespace zv::analysis;
  ExperimentalCurves in;
  const RepCurveData data = DatabaseRepCurveData();
  const int nGlobal = zv::lists::ListNumItems(data.global);
  for (int position = 1; position <= nGlobal; ++position)
    if (const DispCurveRecord* g = zv::lists::ListGetItem(data.global, position))
      in.global.push_back(FromRecord(*g));
  in.anyArrayCurve = zv::lists::ListNumItems(data.arrays) > 0;
  const int nPairs = zv::lists::ListNumItems(data.pairs);
  for (int position = 1; position <= nPairs; ++position) {
    const project::PMeasInfo* pair = zv::lists::ListGetItem(data.pairs, position);
    if (pair == nullptr || pair->Included != 1) continue;
    DispCurveRecord* curve = nullptr;
    if (GetADispFromKey(data.arrays, pair->Key, pair->ChA, pair->ChB, curve) > 0 && curve != nullptr)
      in.arrays.push_back(FromRecord(*curve));
  }
  GetReceiverArrays(data, in.receiverLine, in.pairLine);
  return in;
}

// The dispersion settings of a fresh record, with DispCurvInfo 0 (the receiver type of the
// global curve and its distances stay).
void ResetDispersionPart(FModelRecord& r) {
  GrowReceiverCapacity(r, 8);
  GrowPointCapacity(r, 50);
  GrowCurveCapacity(r, 7);
  r.nReceivers = 8;
  double loc = 0.5;
  for (int i = 0; i < 8; ++i, loc *= 2.0) r.receiverLoc[At(i)] = loc;
  r.dispCurvType = 2;
  r.DispCurvInfo = 0;
  r.nDispPointsG = 50;
  r.nDispPoints = 50;
  for (int i = 0; i < 50; ++i)
    r.velocityG[At(i)] = r.frequencyG[At(i)] = r.wavelengthG[At(i)] = r.xArray[At(i)] = 0.0;
  std::fill(r.velocityA.begin(), r.velocityA.end(), 0.0);
  std::fill(r.wavelengthA.begin(), r.wavelengthA.end(), 0.0);
  r.incRatio = 1.07;
  r.xDomainType = 1;
  r.nDispCurves = 7;
  GrowArrayDataCapacity(r, 50 * 7);
  for (int i = 0; i < 7; ++i) {
    r.pairRec1[At(i)] = i + 1;
    r.pairRec2[At(i)] = i + 2;
    r.pairXMin[At(i)] = 0.0;
    r.pairXMax[At(i)] = 0.0;
  }
  r.xMinGlobal = 1.0;
  r.xMaxGlobal = 100.0;
  r.plotColor = 2;
  r.plotMarker = 12;
}

// The loading chain: a fresh record takes the curves of the database, then the panel shows its
// receivers and dispersion section (the face's pair table as it was). 0, or -1 when the curves
// were refused: the records, the last row and the model-source lists that the reset replaced
// are put back, and the panel is unchanged.
int LoadCurvesAndShowThem() {
  if (!FModelParam || !TheoDispInfo || !INV || !SMP) return -1;
  const DroppedInversionWatch dropped;
  const ModelingSnapshot before = SaveModelingState();
  ResetFModel_D();
  if (RetrieveDispCurvInfoFromMemory() == -1) {
    RestoreModelingState(before);
    return -1;
  }
  SetFModelParam_R();
  SetFModelParam_D();
  return 0;
}

}  // namespace

bool CurvesWouldLoad(FModelRecord* loaded) {
  FModelRecord trial = MakeDefaultFModelRecord();
  std::string message;
  if (TakeExperimentalCurves(trial, DatabaseCurves(), message) >= 0) {
    if (loaded != nullptr) *loaded = std::move(trial);
    return true;
  }
  if (!message.empty()) Message(message);
  return false;
}

void ResetFModel_D() {
  if (!FModelParam || FModelParam->nReceivers >= 0) {
    // InitializeFModel also empties the model-source lists, whose items name rows of the
    // history records replaced here. The inversion settings stay: they are the project's, and
    // the runs on the new curves start from them.
    InitializeFModel();
    InitializeTheoDispInfo();
    RenewInvAnalHistories();
    LastInvIteration = 0;  // the history it named is gone
  }
  ResetDispersionPart(*FModelParam);
}

int RetrieveDispCurvInfoFromMemory() {
  if (!FModelParam) return -1;
  std::string message;
  const int status = TakeExperimentalCurves(*FModelParam, DatabaseCurves(), message);
  if (status < 0 && !message.empty()) Message(message);
  return status;
}

void RetrieveDispCurvInfoFromTable() {}

int DispCurveInfoInCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || RefuseDuringRun()) return 0;
  if (!CurvesWouldLoad()) return -1;
  const InversionDropConsent consent;
  if (!consent) return -1;
  return LoadCurvesAndShowThem();
}

int DispCurveLoadCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || RefuseDuringRun()) return 0;
  if (!CurvesWouldLoad()) return -1;
  const InversionDropConsent consent;
  if (!consent) return -1;
  if (LoadCurvesAndShowThem() == -1) return -1;
  SetDispCurveType();
  return 0;
}

int FM_GlobalArrayDispOption(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !FModelParam) return 0;
  FModelParam->dispCurvType = IntVal(Fm(), FMODELING_GLOBAL_ARRAY, FModelParam->dispCurvType);
  SetFModelParam_D();
  return 0;
}

int FM_nReceiversUpdateCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  AdjustTableSize(Fm(), FMODELING_RECEIVERLOC, std::min(IntVal(Fm(), FMODELING_NRECEIVERS), kMaxReceivers),
                  "R");
  return 0;
}

int FM_nDispCurvesCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !FModelParam) return 0;
  const FModelRecord& r = *FModelParam;
  const int n = std::clamp(IntVal(Fm(), FMODELING_NDISPCURVES), 0, kMaxPairs);
  if (static_cast<long long>(std::max(r.nDispPoints, 0)) * n > kMaxArrayValues) {
    // The array curves could not hold that many pairs: the count stays.
    Message(kInvalidSamplingText);
    zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPCURVES, r.nDispCurves);
    return 0;
  }
  // The table only: the record takes the count when the panel is read (Update or a run).
  AdjustTableSize(Fm(), FMODELING_DISPCURVINFO, n, "D");
  const int shown = std::min(n, r.capCurves);
  for (int i = 0; i < shown; ++i) {
    zv::ui::SetTableCellVal(Fm(), FMODELING_DISPCURVINFO, {1, i + 1}, r.pairRec1[At(i)]);
    zv::ui::SetTableCellVal(Fm(), FMODELING_DISPCURVINFO, {2, i + 1}, r.pairRec2[At(i)]);
    zv::ui::SetTableCellVal(Fm(), FMODELING_DISPCURVINFO, {3, i + 1}, r.pairXMin[At(i)]);
    zv::ui::SetTableCellVal(Fm(), FMODELING_DISPCURVINFO, {4, i + 1}, r.pairXMax[At(i)]);
  }
  return 0;
}

int GlobalRecTypeCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !FModelParam) return 0;
  FModelRecord& r = *FModelParam;
  r.GlobalRecType = IntVal(Fm(), FMODELING_GLOBAL_REC_TYPE, r.GlobalRecType);
  if (r.GlobalRecType == 4) {
    r.GlobalRec1Loc = DoubleVal(Fm(), FMODELING_R1_LOC, r.GlobalRec1Loc);
    r.GlobalRec2Loc = DoubleVal(Fm(), FMODELING_R2_LOC, r.GlobalRec2Loc);
  }
  return 0;
}

int FM_DispCurvUpdateCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || RefuseDuringRun()) return 0;
  const int type = IntVal(Fm(), FMODELING_GLOBAL_ARRAY);
  if (GetFModelParam_AS() == -1) return -1;
  GetFModelParam_RD(CurveDrop::kAsk);
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  zv::ui::SetCtrlVal(inversion, INVERSION_UF_VS, type == 1 ? 0.005 : 0.05);
  zv::ui::SetCtrlVal(inversion, INVERSION_UF_H, type == 1 ? 0.04 : 0.2);
  return 0;
}

}  // namespace zv::model
