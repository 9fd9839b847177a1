/*
 * Supplies the analysis page's drawing with a receiver pair's record and curves, and keeps the IRF
 * and Gabor panels naming the right pair. PairRecordForDisplay hands back either the stored
 * record, refreshed from the current cross powers, or a scratch record the caller owns.
 * PairCurveSwitches and PairCurve then read that record, with CurveArray mapping a display type
 * and curve index to one of the record's nine arrays. FollowPairOnIrfPanel writes the record's
 * pair and window settings onto the IRF panel, and FollowMeasurementId and ForgetPairOnPanels
 * rewrite the measurement names those panels hold.
 */
#include "analysis/panels/pair_display.h"

#include <algorithm>

#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/runtime.h"

using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

// The only display types that have pair curves; CurveArray returns nullptr for any other type, so
// PairCurve then leaves y untouched.
constexpr int kFreqRespPhase = 3;
constexpr int kFreqRespAmp = 4;
constexpr int kImpulseResponse = 9;

// Curve 0 is the unwindowed array, 1 the smoothed window's and anything else the backbone's, so a
// caller must check the curve range first, as PairCurve does.
const std::vector<double>* CurveArray(const PMeasInfo& r, int type, int curve) {
  static_assert(kFreqRespPhase == 3 && kFreqRespAmp == 4 && kImpulseResponse == 9);
  switch (type) {
    case kFreqRespPhase:
      return curve == 0 ? &r.PhaseWrapped : curve == 1 ? &r.SmPhaseWrapped : &r.BBPhaseWrapped;
    case kFreqRespAmp:
      return curve == 0 ? &r.TransMag : curve == 1 ? &r.SmMag : &r.BBMag;
    case kImpulseResponse:
      return curve == 0 ? &r.IrRe : curve == 1 ? &r.SmIrRe : &r.BBIrRe;
    default:
      return nullptr;
  }
}

}  // namespace

PMeasInfo* PairRecordForDisplay(const std::string& projID, const std::string& measIDText, int ref, int ch,
                                std::unique_ptr<PMeasInfo>& scratch) {
  PairData data;
  PMeasInfo* record = RecordOrScratch(projID, measIDText, ref, ch, data, scratch);
  // A scratch record was just built from the current data and needs no refresh. A stored record is
  // refilled from the current averaged cross powers, and a failed refill draws nothing rather than
  // stale spectra.
  if (record == nullptr || scratch) return record;
  return UpdatePMeasDataNode(projID, measIDText, ref, ch, *record) == 0 ? record : nullptr;
}

std::array<int, 3> PairCurveSwitches(const PMeasInfo& record) {
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  std::array<int, 3> on{};
  const int boxes[] = {zv::res::SASW_PHASE_ORIGINAL, zv::res::SASW_PHASE_ENHANCED,
                       zv::res::SASW_PHASE_BACKBONE};
  for (std::size_t k = 0; k < 3; ++k) zv::ui::GetCtrlVal(sasw, boxes[k], on[k]);
  // The box of the record's phase option is forced on even when unticked, so the curve its
  // dispersion points come from is always drawn; an option outside 0..2 forces nothing.
  if (record.PhaseOption >= 0 && record.PhaseOption <= 2)
    on[static_cast<std::size_t>(record.PhaseOption)] = 1;
  return on;
}

void PairCurve(const PMeasInfo& record, int type, int curve, int i0, int npts, double* y) {
  if (curve < 0 || curve > 2) return;
  const std::vector<double>* values = CurveArray(record, type, curve);
  if (values == nullptr) return;
  // Point k of a frequency curve is the record's line i0 + k, as the points of the display band.
  const int first = type == kImpulseResponse ? 0 : std::max(i0, 0);
  for (int k = 0; k < npts; ++k) {
    const std::size_t j = static_cast<std::size_t>(first + k);
    y[k] = j < values->size() ? (*values)[j] : 0.0;
  }
}

void FollowPairOnIrfPanel(const PMeasInfo& record, const std::string& measIDText, double spacing,
                          double recordLength) {
  using namespace zv::res;
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  const project::IrfParamSet& p = record.IrfParam;
  // The panel's commands act on the pair it names: it names the pair whose windows it shows.
  zv::ui::SetCtrlVal(irf, IRFSETPNL_MEASID, measIDText);
  // Channels are stored 0-based and shown 1-based, so channel 0 appears as 1.
  zv::ui::SetCtrlVal(irf, IRFSETPNL_REFCHNL, record.ChA + 1);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_DSPCHNL, record.ChB + 1);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_RECORDLENGTH,
                     zv::project::Printf("* Total record length = %lg", recordLength));
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, p.IRFMODE);
  // Only mode 0 writes the smoothed corner times; in other modes the time fields keep what they
  // showed.
  if (p.IRFMODE == 0) {
    const double times[] = {p.SmT1, p.SmT2, p.SmT3, p.SmT4};
    const int timeFields[] = {IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3, IRFSETPNL_SMIRF_T4};
    for (int k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, timeFields[k], times[k]);
  }
  // Both windows' velocities at this spacing: OK takes all eight, and one left from another
  // spacing or unit would move its window.
  const double times[] = {p.SmT1, p.SmT2, p.SmT3, p.SmT4, p.BBT1, p.BBT2, p.BBT3, p.BBT4};
  const int velocityFields[] = {IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3,
                                IRFSETPNL_SMIRF_V4, IRFSETPNL_BBIRF_V1, IRFSETPNL_BBIRF_V2,
                                IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4};
  // Velocity is spacing over time; for example, spacing 10 and T = 0.05 s shows 200. A time of
  // zero or below is skipped, which avoids dividing by zero and leaves that field's earlier value.
  for (int k = 0; k < 8; ++k)
    if (times[k] > 0.0) zv::ui::SetCtrlVal(irf, velocityFields[k], spacing / times[k]);
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotSASW), SASW_DISPCURV_OPTION,
                     record.PhaseOption);
}

void FollowMeasurementId(const std::string& projID, const std::string& oldID, const std::string& newID) {
  using namespace zv::res;
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  std::string named;
  // The IRF panel's pair lies in the project of HMSETUP, whose ID the caller gives.
  if (zv::ui::GetCtrlVal(irf, IRFSETPNL_MEASID, named) == zv::ui::kOk && named == oldID)
    zv::ui::SetCtrlVal(irf, IRFSETPNL_MEASID, newID);
  const int gabor = zv::project::PanelHandle(zv::project::kSlotGABORPNL);
  std::string project;
  zv::ui::GetCtrlVal(gabor, GABORPNL_PROJID, project);
  // The Gabor panel names its own project, so its measurement is renamed only when that project is
  // projID; the same measurement ID in another project is left alone.
  if (project == projID && zv::ui::GetCtrlVal(gabor, GABORPNL_MEASID, named) == zv::ui::kOk && named == oldID)
    zv::ui::SetCtrlVal(gabor, GABORPNL_MEASID, newID);
}

void ForgetPairOnPanels() {
  using namespace zv::res;
  // Both panels' measurement fields are emptied, so neither names a pair whose project is gone.
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotIRFSETPNL), IRFSETPNL_MEASID, "");
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotGABORPNL), GABORPNL_MEASID, "");
}

}  // namespace zv::analysis
