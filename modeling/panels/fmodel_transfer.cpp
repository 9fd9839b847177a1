// Moving values between FMODELING and FModelParam, with the checks a run relies on.

#include <algorithm>
#include <string>
#include <utility>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/stored_settings.h"
#include "project/text_format.h"
#include "modeling/engine/run_settings.h"
#include "modeling/fmodel/curve_intake.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/fmodel_panel_p.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/popups.h"
#include "platform/ui/ui_types.h"

namespace zv::model {

using namespace fmpanel;
using namespace zv::res;

namespace {

// The six layer arrays in table column order.
std::vector<double>* LayerColumn(FModelRecord& r, int column) {
  // Maps a 1-based table column (1..6) to its layer array. Column is not range-checked, so callers
  // must stay within 1..6.
  std::vector<double>* columns[] = {&r.layerH,   &r.layerVp, &r.layerVs,
                                    &r.layerRho, &r.layerNu, &r.layerDamping};
  return columns[column - 1];
}

// Controls shown only for global curves (type 1); kArrayFace holds those shown for every other
// type.
constexpr int kGlobalFace[] = {
    FMODELING_GLOBAL_REC_TYPE, FMODELING_XMAX_TXT_4, FMODELING_XMAX_TXT_3,   FMODELING_XMAX_TXT_2,
    FMODELING_R1_LOC,          FMODELING_R2_LOC,     FMODELING_XDOMAIN_TYPE, FMODELING_XMIN_TXT,
    FMODELING_XMAX_TXT,        FMODELING_XMIN,       FMODELING_XMAX};
constexpr int kArrayFace[] = {FMODELING_NRECEIVERS, FMODELING_XMAX_TXT_5, FMODELING_NDISPCURVES,
                              FMODELING_RECEIVERLOC};

void ApplyFace(int type, bool withPairTable) {
  const int global = type == 1 ? 1 : 0;
  for (int control : kGlobalFace) zv::ui::SetCtrlAttribute(Fm(), control, zv::ui::Attr::Visible, global);
  for (int control : kArrayFace) zv::ui::SetCtrlAttribute(Fm(), control, zv::ui::Attr::Visible, 1 - global);
  // The pair table is toggled only on request; SetFModelParam_D passes false, so its own refresh
  // leaves the table's visibility alone.
  if (withPairTable)
    zv::ui::SetCtrlAttribute(Fm(), FMODELING_DISPCURVINFO, zv::ui::Attr::Visible, 1 - global);
}

void LabelRange(int domain) {
  // Domain 2 gets frequency labels; any other value gets wavelength labels.
  const bool frequency = domain == 2;
  zv::ui::SetCtrlVal(Fm(), FMODELING_XMIN_TXT, frequency ? "Min. Freq. : " : "Min. WaveL : ");
  zv::ui::SetCtrlVal(Fm(), FMODELING_XMAX_TXT, frequency ? "Max. Freq. : " : "Max. WaveL : ");
}

// Refuses with the message when there is one.
int Refuse(const char* message) {
  // A null message means no fault, giving 0 and no popup. Otherwise the popup is shown and -1
  // returned, so a fault function's result can be passed straight in.
  if (message == nullptr) return 0;
  Message(message);
  return -1;
}

std::string HeldCurvesText(const FModelRecord& r) {
  return zv::project::Printf("The forward model holds measured array curves of %d pairs at %d points",
                             r.nDispCurves, r.nDispPoints);
}

// Used when the caller did not ask for drops to be confirmed, so the values are kept and the user
// is told that Update can drop them.
std::string DropRefusalText(const FModelRecord& r) {
  return HeldCurvesText(r) +
         "; the pairs or points of the panel leave some of them out. Update drops them, after a question.";
}

std::string DropQuestionText(const FModelRecord& r, int pairs, int points) {
  return HeldCurvesText(r) +
         zv::project::Printf(". Keep %d pairs at %d points and drop the rest?", pairs, points);
}

}  // namespace

int GetFModelParam_AS() {
  // With no record there is nothing to read into; -1 is returned without a message.
  if (!FModelParam) return -1;
  // Read into a copy: the record takes the panel only once it is judged.
  FModelRecord r = *FModelParam;
  const int fm = Fm();
  // Each fallback is the record's own value, so a control that cannot be read leaves that field
  // unchanged.
  r.analysis = IntVal(fm, FMODELING_ANALYSISTYPE, r.analysis);
  r.nSubLayers = IntVal(fm, FMODELING_E3D_NSUBL, r.nSubLayers);
  r.fDispBulb = DoubleVal(fm, FMODELING_E3D_FDB, r.fDispBulb);
  // Table rows beyond kMaxLayers are ignored.
  const int n = std::min(Rows(fm, FMODELING_SOILPROFILE), kMaxLayers);
  // Capacity is grown before the loop writes indices 0..n-1, so table row k lands at index k - 1.
  GrowLayerCapacity(r, n);
  r.nLayers = n;
  for (int row = 1; row <= n; ++row)
    for (int column = 1; column <= 6; ++column)
      (*LayerColumn(r, column))[At(row - 1)] = Cell(fm, FMODELING_SOILPROFILE, column, row);
  // The checks run in order (analysis type, layer table, mesh). The first fault refuses, and
  // FModelParam is left untouched because only the copy was filled.
  if (const std::string type = AnalysisTypeFault(r); !type.empty()) return Refuse(type.c_str());
  if (int s = Refuse(LayerTableFault(r)); s < 0) return s;
  if (const std::string mesh = MeshSettingsFault(r); !mesh.empty()) return Refuse(mesh.c_str());
  *FModelParam = std::move(r);
  return 0;
}

int GetFModelParam_RD(CurveDrop drop) {
  if (!FModelParam) return -1;
  // Read into a copy: the record takes the panel only once it is judged.
  FModelRecord r = *FModelParam;
  const int fm = Fm();
  r.dispCurvType = IntVal(fm, FMODELING_GLOBAL_ARRAY, r.dispCurvType);
  r.incRatio = DoubleVal(fm, FMODELING_INCRATIO, r.incRatio);
  // The receiver type is read only for global curves; array curves keep the record's value.
  if (r.dispCurvType == 1) r.GlobalRecType = IntVal(fm, FMODELING_GLOBAL_REC_TYPE, r.GlobalRecType);
  // The choice of curve type is judged before any count is read or any array is grown.
  if (const std::string choice = CurveChoiceFault(r); !choice.empty()) return Refuse(choice.c_str());
  if (r.dispCurvType == 1) {
    const int points = IntVal(fm, FMODELING_NDISPPOINTS, r.nDispPointsG);
    // Receiver locations are read only for receiver type 4.
    if (r.GlobalRecType == 4) {
      r.GlobalRec1Loc = DoubleVal(fm, FMODELING_R1_LOC, r.GlobalRec1Loc);
      r.GlobalRec2Loc = DoubleVal(fm, FMODELING_R2_LOC, r.GlobalRec2Loc);
    }
    r.xDomainType = IntVal(fm, FMODELING_XDOMAIN_TYPE, r.xDomainType);
    r.xMinGlobal = DoubleVal(fm, FMODELING_XMIN, r.xMinGlobal);
    r.xMaxGlobal = DoubleVal(fm, FMODELING_XMAX, r.xMaxGlobal);
    // A count is judged before the arrays grow to it.
    if (points < 1 || points > kMaxCurvePoints) return Refuse(kInvalidSamplingText);
    // The capacity grows only after the count passes the check above.
    GrowPointCapacity(r, points);
    r.nDispPointsG = points;
  } else {
    const int curves = IntVal(fm, FMODELING_NDISPCURVES, r.nDispCurves);
    const int points = IntVal(fm, FMODELING_NDISPPOINTS, r.nDispPoints);
    const int receivers = IntVal(fm, FMODELING_NRECEIVERS, r.nReceivers);
    // Receivers and pairs are each bounded to 1..their maximum before anything is sized.
    if (receivers < 1 || receivers > kMaxReceivers || curves < 1 || curves > kMaxPairs)
      return Refuse(kReceiverSetupText);
    // The product is taken in long long so it cannot overflow int; for example, 200 points and 50
    // pairs gives 10000, which is compared with kMaxArrayValues.
    if (points < 1 || points > kMaxCurvePoints || static_cast<long long>(points) * curves > kMaxArrayValues)
      return Refuse(kInvalidSamplingText);
    // Counts that leave measured values out take them from the record for good (the project
    // file keeps the array curves to their counts): only Update drops them, after asking.
    if (const long long dropped = ArrayValuesBeyond(r, curves, points); dropped > 0) {
      // Any caller passing a mode other than kAsk is refused rather than losing data.
      if (drop != CurveDrop::kAsk) return Refuse(DropRefusalText(r).c_str());
      // If the answer is anything but 1, the receiver and pair views are redrawn from the
      // unchanged record, so the panel shows the counts that are kept.
      if (zv::ui::ConfirmPopup(zv::project::ProgramTitle, DropQuestionText(r, curves, points)) != 1) {
        SetFModelParam_R();
        SetFModelParam_D();
        return -1;
      }
    }
    GrowReceiverCapacity(r, receivers);
    r.nReceivers = receivers;
    for (int i = 0; i < r.nReceivers; ++i) r.receiverLoc[At(i)] = Cell(fm, FMODELING_RECEIVERLOC, 1, i + 1);
    // After reshaping, the loop below runs to r.nDispCurves as ReshapeArrayCurves left it, filling
    // columns 1-4 of each pair row.
    ReshapeArrayCurves(r, curves, points);
    for (int c = 0; c < r.nDispCurves; ++c) {
      r.pairRec1[At(c)] = IntCell(fm, FMODELING_DISPCURVINFO, 1, c + 1);
      r.pairRec2[At(c)] = IntCell(fm, FMODELING_DISPCURVINFO, 2, c + 1);
      r.pairXMin[At(c)] = Cell(fm, FMODELING_DISPCURVINFO, 3, c + 1);
      r.pairXMax[At(c)] = Cell(fm, FMODELING_DISPCURVINFO, 4, c + 1);
    }
  }
  // A fresh record's flag says 1 without a curve; the curve the run uses is required only of a
  // record that holds curves (an inversion requires it always).
  if (int s = Refuse(DispersionFault(r)); s < 0) return s;
  *FModelParam = std::move(r);
  return 0;
}

void SetFModelParam_AS() {
  if (!FModelParam) return;
  const FModelRecord& r = *FModelParam;
  const int fm = Fm();
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  // Opening the record's settings empties the status and process text boxes of the EXDTHD page.
  zv::ui::ResetTextBox(exdthd, EXDTHD_STATUSMSG, "");
  zv::ui::ResetTextBox(exdthd, EXDTHD_PROCESSMSG, "");
  using zv::project::ShowStoredSetting;
  ShowStoredSetting(fm, FMODELING_ANALYSISTYPE, r.analysis);
  // The mesh fields are read back for every analysis type (the 3-D mesh of type 3 takes them
  // too): they show the record's, never those of another model.
  ShowStoredSetting(fm, FMODELING_E3D_NSUBL, r.nSubLayers);
  ShowStoredSetting(fm, FMODELING_E3D_FDB, r.fDispBulb);
  // The shown count is the smaller of the count and the capacity, capped at kMaxLayers, with a
  // negative count shown as 0; nLayers 8 with capLayers 6 shows 6 rows.
  const int n = std::clamp(std::min(r.nLayers, r.capLayers), 0, kMaxLayers);
  zv::ui::SetCtrlVal(fm, FMODELING_NLAYERS, n);
  AdjustTableSize(fm, FMODELING_SOILPROFILE, n, "L");
  for (int row = 1; row <= n; ++row)
    for (int column = 1; column <= 6; ++column)
      zv::ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {column, row},
                              (*LayerColumn(*FModelParam, column))[At(row - 1)]);
  // The "Dflt" label is set only when the default table has a row to label.
  if (Rows(fm, FMODELING_SOILPROFILE_DFLT) >= 1)
    zv::ui::SetTableRowAttribute(fm, FMODELING_SOILPROFILE_DFLT, 1, zv::ui::RowAttr::LabelText, "Dflt");
}

void SetFModelParam_R() {
  if (!FModelParam) return;
  const FModelRecord& r = *FModelParam;
  // This uses the same clamp as the layers, so the loop never reads past capReceivers.
  const int n = std::clamp(std::min(r.nReceivers, r.capReceivers), 0, kMaxReceivers);
  zv::ui::SetCtrlVal(Fm(), FMODELING_NRECEIVERS, n);
  AdjustTableSize(Fm(), FMODELING_RECEIVERLOC, n, "R");
  for (int i = 0; i < n; ++i)
    zv::ui::SetTableCellVal(Fm(), FMODELING_RECEIVERLOC, {1, i + 1}, r.receiverLoc[At(i)]);
}

void SetFModelParam_D() {
  if (!FModelParam) return;
  const FModelRecord& r = *FModelParam;
  const int fm = Fm();
  zv::project::ShowStoredSetting(fm, FMODELING_GLOBAL_ARRAY, r.dispCurvType);
  ApplyFace(r.dispCurvType, false);
  // The pair table's range columns are always labelled as frequencies, whatever the domain type.
  zv::ui::SetTableColumnAttribute(fm, FMODELING_DISPCURVINFO, 3, zv::ui::ColumnAttr::LabelText, "Min Freq.");
  zv::ui::SetTableColumnAttribute(fm, FMODELING_DISPCURVINFO, 4, zv::ui::ColumnAttr::LabelText, "Max Freq.");
  // Pairs are clamped the same way, by capCurves and kMaxPairs.
  const int pairs = std::clamp(std::min(r.nDispCurves, r.capCurves), 0, kMaxPairs);
  zv::ui::SetCtrlVal(fm, FMODELING_NDISPCURVES, pairs);
  AdjustTableSize(fm, FMODELING_DISPCURVINFO, pairs, "D");
  for (int i = 0; i < pairs; ++i) {
    zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {1, i + 1}, r.pairRec1[At(i)]);
    zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {2, i + 1}, r.pairRec2[At(i)]);
    zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {3, i + 1}, r.pairXMin[At(i)]);
    zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {4, i + 1}, r.pairXMax[At(i)]);
  }
  zv::project::ShowStoredSetting(fm, FMODELING_GLOBAL_REC_TYPE, r.GlobalRecType);
  // The two locations are written to the panel only for receiver type 4; otherwise the controls
  // keep whatever they showed.
  if (r.GlobalRecType == 4) {
    zv::ui::SetCtrlVal(fm, FMODELING_R1_LOC, r.GlobalRec1Loc);
    zv::ui::SetCtrlVal(fm, FMODELING_R2_LOC, r.GlobalRec2Loc);
  }
  zv::project::ShowStoredSetting(fm, FMODELING_XDOMAIN_TYPE, r.xDomainType);
  zv::ui::SetCtrlVal(fm, FMODELING_XMIN, r.xMinGlobal);
  zv::ui::SetCtrlVal(fm, FMODELING_XMAX, r.xMaxGlobal);
  LabelRange(r.xDomainType);
  // One control serves both counts: nDispPointsG for global curves, nDispPoints otherwise.
  zv::ui::SetCtrlVal(fm, FMODELING_NDISPPOINTS, r.dispCurvType == 1 ? r.nDispPointsG : r.nDispPoints);
  zv::ui::SetCtrlVal(fm, FMODELING_INCRATIO, r.incRatio);
}

void SetDispCurveType() {
  if (!FModelParam) return;
  // The curve type is written straight into the record without the checks GetFModelParam_RD
  // applies. The pair table's visibility is then set here, since SetFModelParam_D leaves it alone.
  FModelParam->dispCurvType = IntVal(Fm(), FMODELING_GLOBAL_ARRAY, FModelParam->dispCurvType);
  SetFModelParam_D();
  ApplyFace(FModelParam->dispCurvType, true);
}

void SetFModelParam() {
  // The layers are shown first, then the receivers, then the curve settings.
  SetFModelParam_AS();
  SetFModelParam_R();
  SetFModelParam_D();
}

int SetFreqWaveLTextCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  // This writes the domain and range straight into the record, unchecked, then relabels the range
  // controls to match.
  if (event != zv::ui::kEventCommit || !FModelParam) return 0;
  FModelRecord& r = *FModelParam;
  r.xDomainType = IntVal(Fm(), FMODELING_XDOMAIN_TYPE, r.xDomainType);
  r.xMinGlobal = DoubleVal(Fm(), FMODELING_XMIN, r.xMinGlobal);
  r.xMaxGlobal = DoubleVal(Fm(), FMODELING_XMAX, r.xMaxGlobal);
  LabelRange(r.xDomainType);
  return 0;
}

}  // namespace zv::model
