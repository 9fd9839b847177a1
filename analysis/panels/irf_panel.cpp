#include "analysis/panels/irf_panel.h"

#include <array>
#include <memory>
#include <string>

#include "analysis/pair/irf_windows.h"
#include "analysis/panels/pair_selection.h"
#include "analysis/panels/gabor_panel.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/rep/unit_conversion.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

using zv::project::IrfParamSet;
using zv::project::IRFVelocities;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

using namespace zv::res;
using zv::project::kSlotIRFSETPNL;
using zv::project::PanelHandle;

constexpr std::array<int, 4> kBBVelocityFields = {IRFSETPNL_BBIRF_V1, IRFSETPNL_BBIRF_V2, IRFSETPNL_BBIRF_V3,
                                                  IRFSETPNL_BBIRF_V4};
constexpr std::array<int, 4> kSmVelocityFields = {IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3,
                                                  IRFSETPNL_SMIRF_V4};
constexpr std::array<int, 4> kSmTimeFields = {IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3,
                                              IRFSETPNL_SMIRF_T4};

// Velocity shown for a corner time of 0 by the refresh and the menu command (m/s).
constexpr double kZeroTimeVelocity = 50000.0;
// Velocity APPLY shows for a smoothed corner time <= 0.
constexpr double kApplyZeroTimeVelocity = 250000.0;

// Default corner velocities (m/s), rows 6 (mode != 0) + 3 set (0 Sm, 1 BB) + site category.
constexpr double kIRFVelPresets[12][4] = {
    {1250, 1200, 15, 7.5},    {4000, 3950, 550, 500},   {3000, 2950, 550, 500}, {1000, 950, 110, 100},
    {3000, 2950, 1550, 1500}, {2000, 1950, 1050, 1000}, {15, 7.5, 5, 2.5},      {500, 250, 10, 5},
    {500, 250, 100, 5},       {350, 250, 10, 5},        {1000, 500, 20, 10},    {1000, 500, 20, 10},
};

std::array<double*, 4> Times(IrfParamSet& p, bool backbone) {
  if (backbone) return {&p.BBT1, &p.BBT2, &p.BBT3, &p.BBT4};
  return {&p.SmT1, &p.SmT2, &p.SmT3, &p.SmT4};
}

const std::array<double, 4>& Velocities(bool backbone) {
  return backbone ? IRFVelocities.BB : IRFVelocities.Sm;
}

// One window's corner times from IRFVelocities over spacing d.
void VelocityTimes(IrfParamSet& p, bool backbone, double d) {
  const std::array<double*, 4> times = Times(p, backbone);
  for (std::size_t k = 0; k < 4; ++k)
    *times[k] = zv::numerics::NiceNumber(d / (Velocities(backbone)[k] / zv::project::LengthUnitFactor), 4);
}

// d / T in each velocity field of one window, `zeroTime` where T is 0.
void ShowVelocities(int irf, IrfParamSet& p, bool backbone, double d, double zeroTime) {
  const std::array<double*, 4> times = Times(p, backbone);
  const std::array<int, 4>& fields = backbone ? kBBVelocityFields : kSmVelocityFields;
  for (std::size_t k = 0; k < 4; ++k)
    zv::ui::SetCtrlVal(irf, fields[k], *times[k] == 0.0 ? zeroTime : d / *times[k]);
}

void ShowSmoothedTimes(int irf, const IrfParamSet& p) {
  const std::array<double, 4> times = {p.SmT1, p.SmT2, p.SmT3, p.SmT4};
  for (std::size_t k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, kSmTimeFields[k], times[k]);
}

// The windows and mode of a pair record on the panel: d / T in the velocity fields (`zeroTime`
// for a time of 0), the smoothed times, IRFMODE.
void ShowRecord(int irf, IrfParamSet& p, double d) {
  const double zeroTime = kZeroTimeVelocity / zv::project::LengthUnitFactor;
  ShowVelocities(irf, p, true, d, zeroTime);
  ShowVelocities(irf, p, false, d, zeroTime);
  ShowSmoothedTimes(irf, p);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, p.IRFMODE);
}

void ShowPair(int irf, const std::string& measIDText, int chA, int chB) {
  zv::ui::SetCtrlVal(irf, IRFSETPNL_MEASID, measIDText);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_REFCHNL, chA + 1);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_DSPCHNL, chB + 1);
}

// A pair that cannot be shown leaves the panel naming none, so that no command acts on the pair
// it showed before.
void ShowNoPair(int irf) {
  zv::ui::SetCtrlVal(irf, IRFSETPNL_MEASID, "");
}

void ReadLengthUnit() {
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_LENGTHUNIT,
                     zv::project::LengthUnitFactor);
}

// The IDs shown in PROJID and MEASID of HMSETUP.
void IdsOfSetupWindow(std::string& projID, std::string& measIDText) {
  const int hmsetup = PanelHandle(zv::project::kSlotHMSETUP);
  zv::ui::GetCtrlVal(hmsetup, HMSETUP_PROJID, projID);
  zv::ui::GetCtrlVal(hmsetup, HMSETUP_MEASID, measIDText);
}

// The pair shown on the panel, on which its commands act: the project of HMSETUP, MEASID,
// REFCHNL - 1 and DSPCHNL - 1.
PairSelection PanelPair() {
  PairSelection pair;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotHMSETUP), HMSETUP_PROJID, pair.projID);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_MEASID, pair.measID);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_REFCHNL, pair.chA);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_DSPCHNL, pair.chB);
  --pair.chA;
  --pair.chB;
  return pair;
}

// While it lives, the pair commands of the panel leave the current IDs (ProjID, measID) as
// they found them.
class KeepCurrentIds {
 public:
  KeepCurrentIds() : projID_(zv::project::ProjID), measID_(zv::project::measID) {}
  ~KeepCurrentIds() {
    zv::project::ProjID = projID_;
    zv::project::measID = measID_;
  }
  KeepCurrentIds(const KeepCurrentIds&) = delete;
  KeepCurrentIds& operator=(const KeepCurrentIds&) = delete;

 private:
  std::string projID_;
  std::string measID_;
};

// The data of the pair the panel names; -1 when it names none the data can support.
int PanelPairData(const PairSelection& pair, PairData& data) {
  if (pair.measID.empty()) return -1;
  return FindPairData(pair.projID, pair.measID, pair.chA, pair.chB, data);
}

void Refuse(const char* message) {
  zv::ui::MessagePopup(zv::project::ProgramTitle, message);
}

constexpr char kNoPanelPairText[] =
    "The panel names no receiver pair: show the pair in window A of the analysis page first.";

// The last step of OK and APPLY: windows and phases (not forced), the three Gabor maps, then the
// analysis page.
void RefilterAndRedraw(const PairData& data, PMeasInfo& record) {
  CalcPairIRF(0, data, record);
  RefreshPairGaborMaps(record, GaborInputsOf(*data.hw, *data.ms, data.chA, data.chB));
  RedrawAnalysisPage();
}

}  // namespace

double IRFVelPreset(int k, int set, int mode, int siteCategory) {
  if (k < 1 || k > 4 || siteCategory < 0 || siteCategory > 2 || set < 0 || set > 1) return 0.0;
  const int row = 6 * (mode != 0 ? 1 : 0) + 3 * set + siteCategory;
  return kIRFVelPresets[row][k - 1];
}

double GetIRFVEL(int k, int set) {
  const int irf = PanelHandle(kSlotIRFSETPNL);
  int mode = 0;
  int site = 0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_SITECAT, site);
  return IRFVelPreset(k, set, mode, site);
}

int CalcIRF(int force, int /*panel*/) {
  PairSelection pair;
  if (LookupCurrentPair(0, pair) < 0) return -1;
  return CalcPairIRF(force, pair.projID, pair.measID, pair.chA, pair.chB);
}

void RefreshIRFwindow(int panel) {
  PairSelection pair;
  if (panel == PanelHandle(zv::project::kSlotMEASPANEL)) {
    pair.projID = zv::project::ProjID;
    pair.measID = zv::project::measID;
    zv::ui::GetCtrlVal(panel, MEASPANEL_DISPA_REFCHNL, pair.chA);
    zv::ui::GetCtrlVal(panel, MEASPANEL_DISPACHNL, pair.chB);
  } else if (LookupCurrentPair(SASW_DISPLAY_A, pair) < 0) {
    ShowNoPair(PanelHandle(kSlotIRFSETPNL));
    return;
  }
  const int irf = PanelHandle(kSlotIRFSETPNL);
  std::unique_ptr<PMeasInfo> scratch;
  PairData data;
  const PMeasInfo* record = nullptr;
  if (zv::project::GetKeyFromID(pair.projID, pair.measID) >= 0)
    record = RecordOrScratch(pair.projID, pair.measID, pair.chA, pair.chB, data, scratch);
  if (record == nullptr) {
    ShowNoPair(irf);
    return;
  }
  ShowPair(irf, pair.measID, pair.chA, pair.chB);
  const double d = data.Spacing();
  const double r = RecordLength(data.hw->nLines, data.hw->deltaT);
  // Shown, not stored: unset windows appear as the velocities make them.
  IrfParamSet p = record->IrfParam;
  if (p.BBT4 <= 0.0) {
    p.IRFMODE = 0;
    VelocityTimes(p, true, d);
    VelocityTimes(p, false, d);
  }
  ShowRecord(irf, p, d);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_RECORDLENGTH, zv::project::Printf("* Total record length = %lg", r));
}

void ConvertIrfPanelVelocities(double oldFactor, double newFactor) {
  const int irf = PanelHandle(kSlotIRFSETPNL);
  for (const std::array<int, 4>* fields : {&kBBVelocityFields, &kSmVelocityFields})
    for (int field : *fields) {
      double v = 0.0;
      if (zv::ui::GetCtrlVal(irf, field, v) == zv::ui::kOk)
        zv::ui::SetCtrlVal(irf, field, ConvertLength(v, oldFactor, newFactor));
    }
}

int SetupSiteCatCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  zv::project::ReadSiteCategory();
  // The windows forced are those of the pair the panel shows next: window A's.
  PairSelection pair;
  if (LookupCurrentPair(SASW_DISPLAY_A, pair) == 0)
    CalcPairIRF(1, pair.projID, pair.measID, pair.chA, pair.chB);
  RefreshIRFwindow(PanelHandle(zv::project::kSlotSASW));
  return 0;
}

int CalcIRFCallback(int panel, int /*control*/, int event, void*, int, int eventData2) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  if (eventData2 != kRefreshUnseen) {
    zv::ui::DisplayPanel(irf);
    zv::ui::SetActivePanel(irf);
  }
  RefreshIRFwindow(panel);
  return 0;
}

int IRFsetupOkCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  std::array<double, 4> bb{};
  std::array<double, 4> sm{};
  int mode = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    zv::ui::GetCtrlVal(irf, kBBVelocityFields[k], bb[k]);
    zv::ui::GetCtrlVal(irf, kSmVelocityFields[k], sm[k]);
  }
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  if (bb[0] < bb[1] || bb[1] < bb[2] || bb[2] < bb[3]) {
    Refuse(kBackboneOrderText);
    return -1;
  }
  if (sm[0] < sm[1] || sm[1] < sm[2] || sm[2] < sm[3]) {
    Refuse(kSmoothedOrderText);
    return -1;
  }
  IdsOfSetupWindow(zv::project::ProjID, zv::project::measID);
  const PairSelection pair = PanelPair();
  PairData data;
  if (PanelPairData(pair, data) < 0) {
    Refuse(kNoPanelPairText);
    return -1;
  }
  ReadLengthUnit();
  // A velocity <= 0 gives its time like the others (negative, or infinite for 0), which the
  // checks below refuse.
  const double d = data.Spacing();
  const double r = RecordLength(data.hw->nLines, data.hw->deltaT);
  std::array<double, 4> bbT{};
  std::array<double, 4> smT{};
  for (std::size_t k = 0; k < 4; ++k) {
    bbT[k] = d / bb[k];
    smT[k] = d / sm[k];
  }
  // The times Apply would take are judged alike, window by window.
  for (const char* fault : {IrfCornerTimesFault(bbT, r, true), IrfCornerTimesFault(smT, r, false)})
    if (fault != nullptr) {
      Refuse(fault);
      return -1;
    }
  PMeasInfo* record = nullptr;
  if (GetOrCreatePairRecord(pair.projID, pair.measID, pair.chA, pair.chB, record) < 0) return -1;
  IrfParamSet& p = record->IrfParam;
  p.BBT1 = bbT[0];
  p.BBT2 = bbT[1];
  p.SmT1 = smT[0];
  p.SmT2 = smT[1];
  p.IRFMODE = mode;
  if (mode == 1) {
    p.BBT3 = r - p.BBT2;
    p.BBT4 = r - p.BBT1;
    p.SmT3 = r - p.SmT2;
    p.SmT4 = r - p.SmT1;
    zv::ui::SetCtrlVal(irf, IRFSETPNL_SMIRF_T3, p.SmT3);
    zv::ui::SetCtrlVal(irf, IRFSETPNL_SMIRF_T4, p.SmT4);
  } else {
    p.BBT3 = bbT[2];
    p.BBT4 = bbT[3];
    p.SmT3 = smT[2];
    p.SmT4 = smT[3];
  }
  RefilterAndRedraw(data, *record);
  return 0;
}

int UpdateIrfParamCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  const KeepCurrentIds keep;
  const PairSelection pair = PanelPair();
  PairData data;
  if (PanelPairData(pair, data) < 0) {
    Refuse(kNoPanelPairText);
    return -1;
  }
  int mode = 0;
  std::array<double, 4> entered{};
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  for (std::size_t k = 0; k < 4; ++k) zv::ui::GetCtrlVal(irf, kSmTimeFields[k], entered[k]);
  // The times OK would refuse are refused here too, before the pair is analysed.
  if (const char* fault =
          IrfCornerTimesFault(entered, RecordLength(data.hw->nLines, data.hw->deltaT), false)) {
    Refuse(fault);
    return -1;
  }
  PMeasInfo* record = nullptr;
  if (GetOrCreatePairRecord(pair.projID, pair.measID, pair.chA, pair.chB, record) < 0) return -1;
  ShowPair(irf, pair.measID, pair.chA, pair.chB);
  IrfParamSet& p = record->IrfParam;
  p.IRFMODE = mode;
  const std::array<double*, 4> times = Times(p, false);
  for (std::size_t k = 0; k < 4; ++k) *times[k] = entered[k];
  const double d = data.Spacing();
  for (std::size_t k = 0; k < 4; ++k)
    zv::ui::SetCtrlVal(irf, kSmVelocityFields[k], *times[k] <= 0.0 ? kApplyZeroTimeVelocity : d / *times[k]);
  RefilterAndRedraw(data, *record);
  return 0;
}

int DefaultIRFparmCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  const KeepCurrentIds keep;
  const PairSelection pair = PanelPair();
  PairData data;
  // The defaults only fill the panel: a pair without a record gets none here.
  if (PanelPairData(pair, data) < 0) {
    Refuse(kNoPanelPairText);
    return -1;
  }
  ShowPair(irf, pair.measID, pair.chA, pair.chB);
  ReadLengthUnit();
  const double d = data.Spacing();
  // The presets of the mode and category shown before the button changes them, in the current
  // length unit.
  std::array<double, 4> bb{};
  std::array<double, 4> sm{};
  for (int k = 1; k <= 4; ++k) {
    sm[static_cast<std::size_t>(k - 1)] = GetIRFVEL(k, 0) / zv::project::LengthUnitFactor;
    bb[static_cast<std::size_t>(k - 1)] = GetIRFVEL(k, 1) / zv::project::LengthUnitFactor;
  }
  zv::ui::SetCtrlVal(irf, IRFSETPNL_SITECAT, 0);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 1);
  for (int control : {IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4})
    zv::ui::SetCtrlAttribute(irf, control, zv::ui::Attr::Dimmed, 1);
  for (std::size_t k = 0; k < 4; ++k) {
    zv::ui::SetCtrlVal(irf, kBBVelocityFields[k], bb[k]);
    zv::ui::SetCtrlVal(irf, kSmVelocityFields[k], sm[k]);
    if (d > 0.0) zv::ui::SetCtrlVal(irf, kSmTimeFields[k], d / sm[k]);
  }
  return 0;
}

int IRFmodeCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  int mode = 0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  // Mode 0 takes all four corners of both windows from their fields again.
  if (mode == 0)
    for (int control : {IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4})
      zv::ui::SetCtrlAttribute(irf, control, zv::ui::Attr::Dimmed, 0);
  // The record takes the mode with the windows it shapes, on OK or APPLY: a cancelled panel
  // leaves the pair's mode that of its phases.
  IdsOfSetupWindow(zv::project::ProjID, zv::project::measID);
  return 0;
}

int CloseIRFCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int irf = PanelHandle(kSlotIRFSETPNL);
  zv::ui::HidePanel(irf);
  // What was typed and not taken goes: the panel shows the pair's record again.
  const KeepCurrentIds keep;
  const PairSelection pair = PanelPair();
  PairData data;
  std::unique_ptr<PMeasInfo> scratch;
  if (PanelPairData(pair, data) < 0) return 0;
  if (const PMeasInfo* record =
          RecordOrScratch(pair.projID, pair.measID, pair.chA, pair.chB, data, scratch)) {
    IrfParamSet shown = record->IrfParam;
    ShowRecord(irf, shown, data.Spacing());
  }
  return 0;
}

int IRFsetupCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2) {
  return CloseIRFCallback(panel, control, event, callbackData, eventData1, eventData2);
}

void IRFSetupCallback(int /*menuBar*/, int /*menuItem*/, void*, int /*panel*/) {
  const int irf = PanelHandle(kSlotIRFSETPNL);
  zv::ui::DisplayPanel(irf);
  zv::ui::SetActivePanel(irf);
  PairSelection pair;
  std::unique_ptr<PMeasInfo> scratch;
  PairData data;
  // Opening the panel is a look at window A's pair: it shows the pair's record, or what a first
  // analysis would make of it, and adds none.
  const PMeasInfo* record = nullptr;
  if (zv::project::DataBase && zv::lists::ListNumItems(zv::project::DataBase->MeasList) >= 1 &&
      LookupCurrentPair(SASW_DISPLAY_A, pair) == 0)
    record = RecordOrScratch(pair.projID, pair.measID, pair.chA, pair.chB, data, scratch);
  if (record == nullptr) {
    ShowNoPair(irf);
    return;
  }
  // The panel names the pair whose windows it shows, the one its commands act on.
  ShowPair(irf, pair.measID, pair.chA, pair.chB);
  const double d = data.Spacing();
  IrfParamSet p = record->IrfParam;
  for (bool backbone : {true, false}) {
    if (*Times(p, backbone)[3] <= 0.0) {
      p.IRFMODE = 0;
      VelocityTimes(p, backbone, d);
    }
  }
  ShowRecord(irf, p, d);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_RECORDLENGTH,
                     zv::project::Printf("%lg", RecordLength(data.hw->nLines, data.hw->deltaT)));
}

int RegisterIrfPanelCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("SetupSiteCatCallback", &SetupSiteCatCallback));
  keep(zv::ui::RegisterCtrlCallback("CalcIRFCallback", &CalcIRFCallback));
  keep(zv::ui::RegisterCtrlCallback("IRFsetupOkCallback", &IRFsetupOkCallback));
  keep(zv::ui::RegisterCtrlCallback("UpdateIrfParamCallback", &UpdateIrfParamCallback));
  keep(zv::ui::RegisterCtrlCallback("DefaultIRFparmCallback", &DefaultIRFparmCallback));
  keep(zv::ui::RegisterCtrlCallback("IRFmodeCallback", &IRFmodeCallback));
  keep(zv::ui::RegisterCtrlCallback("CloseIRFCallback", &CloseIRFCallback));
  keep(zv::ui::RegisterCtrlCallback("IRFsetupCancelCallback", &IRFsetupCancelCallback));
  keep(zv::ui::RegisterMenuCallback("IRFSetupCallback", &IRFSetupCallback));
  return status;
}

}  // namespace zv::analysis
