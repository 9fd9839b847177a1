#include "modeling/panels/starting_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/database.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "project/shell_hooks.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/fmodel/starting_layers.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/modeling_snapshot.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/smp_candidates.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

constexpr int kCommit = ui::kEventCommit;

// The Poisson's ratio and damping of every layer of a laid-out starting table.
constexpr double kStartingPoissonRatio = 0.3333;
constexpr double kStartingDamping = 0.02;

int Fm() {
  return zv::project::PanelHandle(zv::project::kSlotFMODELING);
}

void OpenFModelPanel() {
  OpenFModelParamCallback(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_PRF_DISPCV, kCommit,
                          nullptr, 0, 0);
}

// The length unit of MEASSETUP: its index and metres per unit.
struct LengthUnit {
  int index = 0;
  double factor = 1.0;
};

LengthUnit ReadLengthUnit() {
  const int meassetup = zv::project::PanelHandle(zv::project::kSlotMEASSETUP);
  LengthUnit unit;
  ui::GetCtrlVal(meassetup, MEASSETUP_LENGTHUNIT, unit.factor);
  ui::GetCtrlIndex(meassetup, MEASSETUP_LENGTHUNIT, unit.index);
  return unit;
}

// The set-up of the measurement whose IDs HMSETUP shows, or null.
zv::project::MeasSetup* CurrentMeasurementSetup() {
  const int hmsetup = zv::project::PanelHandle(zv::project::kSlotHMSETUP);
  ui::GetCtrlVal(hmsetup, HMSETUP_PROJID, zv::project::ProjID);
  ui::GetCtrlVal(hmsetup, HMSETUP_MEASID, zv::project::measID);
  const int key = zv::project::GetKeyFromID(zv::project::ProjID, zv::project::measID);
  zv::project::KeyRecords records;
  std::string projID, measIDText;
  if (key > 0 && zv::project::GetInfoFromKey(key, projID, measIDText, records) == key) return records.meas;
  return nullptr;
}

}  // namespace

double LargestIncludedArrayWavelength() {
  const zv::analysis::RepCurveData data = zv::analysis::DatabaseRepCurveData();
  double largest = 0.0;
  const int count = zv::lists::ListNumItems(data.arrays);
  for (int position = 1; position <= count; ++position) {
    const zv::project::ADisp* curve = zv::lists::ListGetItem(data.arrays, position);
    if (curve == nullptr || curve->NumPoints < 1) continue;
    zv::project::PMeasInfo* pair = nullptr;
    if (zv::analysis::CheckifIncluded(data.pairs, curve->Key, curve->Chan1, curve->Chan2, pair) != 1)
      continue;
    const int last = static_cast<int>(std::min<long>(curve->NumPoints, curve->WaveL.hi()));
    for (int i = 1; i <= last; ++i)
      if (std::isfinite(curve->WaveL[i])) largest = std::max(largest, curve->WaveL[i]);
  }
  return largest;
}

int LayOutStartingTable(const std::vector<double>& thickness, double vs, double density) {
  if (!FModelParam || !TheoDispInfo || !INV || !SMP) return -1;
  const int fm = Fm();
  // A refused layout puts back what the chain replaced on its way, the inversion too, whose
  // files then stay.
  const DroppedInversionWatch dropped;
  const ModelingSnapshot before = SaveModelingState();
  OpenFModelPanel();
  ui::SetCtrlVal(fm, FMODELING_NLAYERS, static_cast<int>(thickness.size()));
  UpdateFModelNLayersCallback(fm, FMODELING_NLAYERS, kCommit, nullptr, 0, 0);
  for (std::size_t i = 0; i < thickness.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const double values[6] = {thickness[i], 0.0, vs, density, kStartingPoissonRatio, kStartingDamping};
    for (int column = 1; column <= 6; ++column)
      ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {column, row}, values[column - 1]);
  }
  ui::SetCtrlVal(fm, FMODELING_GLOBAL_ARRAY, 2);
  const bool taken = DispCurveLoadCallback(fm, FMODELING_LOADDISPCURV, kCommit, nullptr, 0, 0) == 0 &&
                     FM_GlobalArrayDispOption(fm, FMODELING_GLOBAL_ARRAY, kCommit, nullptr, 0, 0) == 0 &&
                     FM_DispCurvUpdateCallback(fm, FMODELING_UPDATE, kCommit, nullptr, 0, 0) == 0;
  if (!taken) {
    RestoreModelingState(before);
    SetFModelParam();
  }
  FModelParmCloseCallback(fm, FMODELING_CLOSE, kCommit, nullptr, 0, 0);
  return taken ? 0 : -1;
}

bool StartingTableAccepted(const std::vector<double>& thickness, double vs, double density,
                           FModelRecord* laidOut) {
  if (!FModelParam || !TheoDispInfo || !INV || !SMP) return false;
  FModelRecord record;
  if (!CurvesWouldLoad(&record)) return false;
  // The panel shows the record's analysis type and mesh when the layout opens it, and reads them
  // back with the new table into the record that took the curves, as array curves.
  record.analysis = FModelParam->analysis;
  record.nSubLayers = FModelParam->nSubLayers;
  record.fDispBulb = FModelParam->fDispBulb;
  record.dispCurvType = 2;
  const int n = std::min(static_cast<int>(thickness.size()), kMaxLayers);
  GrowLayerCapacity(record, n);
  record.nLayers = n;
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    record.layerH[at] = thickness[at];
    record.layerVp[at] = 0.0;
    record.layerVs[at] = vs;
    record.layerRho[at] = density;
    record.layerNu[at] = kStartingPoissonRatio;
    record.layerDamping[at] = kStartingDamping;
  }
  std::string fault = AnalysisTypeFault(record);
  if (const char* table = fault.empty() ? LayerTableFault(record) : nullptr) fault = table;
  if (fault.empty()) fault = MeshSettingsFault(record);
  if (!fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return false;
  }
  if (laidOut != nullptr) *laidOut = std::move(record);
  return true;
}

namespace {

// The layer table AutoSetupStartingModelParameters lays out: the depth it used, the
// thicknesses, the depth of the layers above the half-space and the starting values.
struct StartingLayout {
  double depth = 0.0;
  std::vector<double> thickness;
  double total = 0.0;
  StartingLayerDefaults defaults{};
};

// The thicknesses of the table's first NLAYERS rows, as typed.
std::vector<double> TableThicknesses() {
  int n = 0;
  ui::GetCtrlVal(Fm(), FMODELING_NLAYERS, n);
  int rows = 0;
  ui::GetNumTableRows(Fm(), FMODELING_SOILPROFILE, rows);
  std::vector<double> h;
  for (int row = 1; row <= std::min(n, rows); ++row) {
    double value = 0.0;
    ui::GetTableCellVal(Fm(), FMODELING_SOILPROFILE, {1, row}, value);
    h.push_back(value);
  }
  return h;
}

// Plans the layout without changing anything: false when there is no depth for the generated
// layering (after kNoMaxDepthText when MAXDEPTH gave it; curves without an included array curve
// give none, and the averaging that had nothing to lay a model out from says nothing of the
// depth the user has not been asked for), or when the generated layering would break the limits
// of a starting table (after its message). Only the generated layering needs a depth; "Given"
// keeps the forward model's thicknesses.
bool PlanStartingLayout(int flag, StartingLayout& plan) {
  const int fm = Fm();
  if (!FModelParam) return false;
  if (flag == 1) {
    plan.depth = 0.5 * LargestIncludedArrayWavelength();
  } else {
    ui::GetCtrlVal(fm, FMODELING_MAXDEPTH, plan.depth);
  }
  int layering = 0;
  ui::GetCtrlVal(fm, FMODELING_AUTOLAYERTYPE, layering);
  if (layering == 0 && (!(plan.depth > 0.0) || !std::isfinite(plan.depth))) {
    if (flag != 1) ui::MessagePopup(zv::project::ProgramTitle, kNoMaxDepthText);
    return false;
  }
  plan.defaults = StartingDefaultsForUnit(ReadLengthUnit().index);
  if (layering == 0) {
    double h1 = plan.defaults.firstThickness;
    if (h1 > 0.3 * plan.depth) h1 = numerics::NiceNumber(0.3 * plan.depth, 1);
    // The generated layering keeps to the limits of the batch's: its layer count and the length
    // of every layer, the half-space's too.
    GeneratedLayers generated;
    std::string fault;
    if (GenerateStartingLayers(h1, plan.depth, generated, fault)) {
      plan.thickness = std::move(generated.thickness);
      plan.total = generated.total;
      plan.thickness.push_back(plan.total * 1000.0);
      fault = StartingThicknessFault(plan.thickness);
    }
    if (!fault.empty()) {
      fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
      ui::MessagePopup(zv::project::ProgramTitle, fault + ".");
      return false;
    }
  } else {
    plan.thickness = TableThicknesses();
    // The kept layers' depth: every thickness but the last, which is the half-space.
    for (std::size_t i = 0; i + 1 < plan.thickness.size(); ++i) plan.total += plan.thickness[i];
  }
  return true;
}

// Lays the planned table out: false when the layout was refused, with the records, the lists,
// the measurement's unit factor, MAXDEPTH and TOTALDEPTH as they were.
bool LayOutPlanned(int flag, const StartingLayout& plan) {
  const int fm = Fm();
  double shownDepth = 0.0, shownTotal = 0.0;
  ui::GetCtrlVal(fm, FMODELING_MAXDEPTH, shownDepth);
  ui::GetCtrlVal(fm, FMODELING_TOTALDEPTH, shownTotal);
  OpenFModelPanel();
  const LengthUnit unit = ReadLengthUnit();
  zv::project::MeasSetup* meas = CurrentMeasurementSetup();
  const double measFactor = meas != nullptr ? meas->unitFactor : 0.0;
  if (meas != nullptr) meas->unitFactor = unit.factor;
  if (flag == 1) ui::SetCtrlVal(fm, FMODELING_MAXDEPTH, plan.depth);
  ui::SetCtrlVal(fm, FMODELING_TOTALDEPTH, plan.total);
  if (LayOutStartingTable(plan.thickness, plan.defaults.vs, plan.defaults.density) < 0) {
    if (meas != nullptr) meas->unitFactor = measFactor;
    ui::SetCtrlVal(fm, FMODELING_MAXDEPTH, shownDepth);
    ui::SetCtrlVal(fm, FMODELING_TOTALDEPTH, shownTotal);
    return false;
  }
  // The history the modeling page showed is gone with the new forward model.
  zv::project::ShowProjectState(zv::project::kModelingView);
  return true;
}

// AutoSetupStartingModelParameters with its refusal: false when the plan or the layout was
// refused, nothing then changed.
bool LayOutStartingModel(int flag, double& depth) {
  StartingLayout plan;
  const bool planned = PlanStartingLayout(flag, plan);
  depth = plan.depth;
  return planned && LayOutPlanned(flag, plan);
}

}  // namespace

double AutoSetupStartingModelParameters(int flag) {
  double depth = 0.0;
  LayOutStartingModel(flag, depth);
  return depth;
}

int AdoptBestCandidate() {
  if (!SMP) return -1;
  const int fm = Fm();
  int n = 0;
  ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_ALPHA_POINT, n);
  int best = 0;
  double least = 1e30;
  for (int i = 1; i <= n; ++i) {
    int index = -1;
    if (ui::GetIndexFromValue(fm, FMODELING_COPYPRF, index, -i) != 0 || index < 0) continue;
    if (!SMP->rowRMS.allocated() || i > SMP->rowRMS.hi()) break;
    const double rms = SMP->rowRMS[i];
    if (rms > 0.0 && rms < least) {
      best = i;
      least = rms;
    }
  }
  if (best == 0 || !FModelParam) return -1;
  int index = -1;
  ui::GetIndexFromValue(fm, FMODELING_COPYPRF, index, -best);
  ui::SetCtrlIndex(fm, FMODELING_COPYPRF, index);
  // The copy writes the candidate into the record (and, with UPDATERHONU, densities and
  // Poisson's ratios into its row): a refused table puts both back.
  const FModelRecord record = *FModelParam;
  const InvAnalRecord candidates = *SMP;
  UpdateFModelNLayersCallback(fm, FMODELING_COPYPRF, kCommit, nullptr, 0, 0);
  CopyFromGivenPRFCallback(fm, FMODELING_COPYPRF, kCommit, nullptr, 0, 0);
  ApplyDefaultVal2ColCallback(fm, FMODELING_UPDATE_PROFILE2, kCommit, nullptr, 0, 0);
  const int read = FM_DispCurvUpdateCallback(fm, FMODELING_UPDATE, kCommit, nullptr, 0, 0);
  if (read < 0) {
    *FModelParam = record;
    *SMP = candidates;
  } else {
    PutCandidateResultFiles(best);
  }
  FModelParmCloseCallback(fm, FMODELING_CLOSE, kCommit, nullptr, 0, 0);
  return read < 0 ? -1 : best;
}

int RunAutoPreInversion() {
  if (AdoptBestCandidate() < 0) return -1;
  // The adopted candidate is the model the next inversion starts from: the rows of the inversion
  // before it are no longer the project's (the search has taken them off the lists already).
  LastInvIteration = 0;
  ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotMEASPANEL), MEASPANEL_SAVE, kCommit);
  return 0;
}

int SetupLayeringCallback(int, int, int event, void*, int, int) {
  if (event != kCommit) return 0;
  if (RefuseDuringRun()) return -1;
  // The depth, the table it gives and the curves it loads are judged before the question.
  StartingLayout plan;
  if (!PlanStartingLayout(0, plan) ||
      !StartingTableAccepted(plan.thickness, plan.defaults.vs, plan.defaults.density))
    return -1;
  const InversionDropConsent consent;
  if (!consent) return -1;
  if (!LayOutPlanned(0, plan)) return -1;
  ui::SetCtrlVal(Fm(), FMODELING_MAXDEPTH, plan.depth);
  return 0;
}

int RegisterStartingModelCallbacks() {
  // The forward model is not replaced under a running computation; the inversion it drops is
  // asked about before the averaging.
  zv::analysis::AveragingHooks hooks;
  hooks.mayDropInversion = [] { return RunActive() || static_cast<bool>(InversionDropConsent()); };
  hooks.afterAveraging = [] {
    if (RefuseDuringRun()) return;
    const InversionDropConsent asked{InversionDropConsent::Asked{}};
    AutoSetupStartingModelParameters(1);
  };
  hooks.heldInversion = &HeldInversionRows;
  hooks.droppedInversion = &DroppedInversionRows;
  zv::analysis::SetAveragingHooks(hooks);
  return ui::RegisterCtrlCallback("SetupLayeringCallback", &SetupLayeringCallback);
}

}  // namespace zv::model
