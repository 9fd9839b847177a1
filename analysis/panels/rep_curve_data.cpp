/*
 * Binds the representative-curve kernels to the global DataBase. DatabaseRepCurveData packages its
 * pair, global-curve and array-curve lists, with DatabaseSite as the per-pair set-up lookup, and
 * the one-argument wrappers forward to the list-taking kernels through it. CurveLabel and
 * FindPairByLabel convert between a pair record and its "measID[a:b]" label.
 */
#include "analysis/panels/rep_curve_data.h"

#include "project/database.h"
#include "project/frequency_band.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/runtime.h"

using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

PairSite DatabaseSite(const PMeasInfo& pair) {
  PairSite site;
  // Without a database the site keeps its defaults, with hasSetup false.
  if (!zv::project::DataBase) return site;
  zv::project::MeasSetup* meas = nullptr;
  if (zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), pair.Key, meas) > 0) {
    const auto count = static_cast<int>(meas->recLoc.size());
    // Both channels must index recLoc; otherwise hasSetup stays false and no locations are set,
    // though df and the line range below can still come from the hardware set-up.
    if (pair.ChA >= 0 && pair.ChA < count && pair.ChB >= 0 && pair.ChB < count) {
      site.hasSetup = true;
      site.source = meas->sourceLoc;
      site.locA = meas->recLoc[static_cast<std::size_t>(pair.ChA)];
      site.locB = meas->recLoc[static_cast<std::size_t>(pair.ChB)];
    }
  }
  zv::project::HWSetup* hw = nullptr;
  if (zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), pair.Key, hw) > 0) {
    site.df = hw->deltaF;
    // The frequency data are taken from the hardware set-up independently of the receiver check
    // above.
    const zv::project::FrequencyBand band = zv::project::MeasurementBand(*hw);
    site.firstLine = band.firstLine;
    site.lines = band.DataLineCount();
  }
  return site;
}

}  // namespace

RepCurveData DatabaseRepCurveData(const std::string& projectID) {
  RepCurveData data;
  data.projectID = projectID;
  data.site = &DatabaseSite;
  if (zv::project::DataBase) {
    data.pairs = zv::project::DataBase->PMeasInfoList.get();
    data.global = zv::project::DataBase->GDispList.get();
    data.arrays = zv::project::DataBase->ADispList.get();
  }
  return data;
}

int CheckifIncluded(int key, int chA, int chB, PMeasInfo*& record) {
  return CheckifIncluded(DatabaseRepCurveData().pairs, key, chA, chB, record);
}

int GetADispFromKey(int key, int chA, int chB, project::ADisp*& record) {
  return GetADispFromKey(DatabaseRepCurveData().arrays, key, chA, chB, record);
}

void GetReceiverArrays(std::string& line1, std::string& line2) {
  GetReceiverArrays(DatabaseRepCurveData(), line1, line2);
}

std::string CurveLabel(const std::string& measIDText, const PMeasInfo& pair) {
  return zv::project::Printf("%s[%d:%d]", measIDText.c_str(), pair.ChA + 1, pair.ChB + 1);
}

PMeasInfo* FindPairByLabel(const std::string& label) {
  int chA = 0, chB = 0;
  std::string meas;
  if (RetrieveChnlInfo(label, chA, chB, meas) != 0) return nullptr;
  // Every label lookup overwrites the global ProjID with HMSETUP's project ID and the global
  // measID with the label's measurement.
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID,
                     zv::project::ProjID);
  zv::project::measID = meas;
  const int key = zv::project::GetKeyFromID(zv::project::ProjID, meas);
  if (key < 0) return nullptr;
  const PairList* pairs = DatabaseRepCurveData().pairs;
  const int count = zv::lists::ListNumItems(pairs);
  // List positions run from 1, and the first match is returned, so a later duplicate record of the
  // same pair is never found here.
  for (int position = 1; position <= count; ++position) {
    PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair != nullptr && pair->Key == key && pair->ChA == chA && pair->ChB == chB) return pair;
  }
  return nullptr;
}

}  // namespace zv::analysis
