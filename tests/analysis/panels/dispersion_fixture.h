#pragma once
// The program started headless (no window, no acquisition driver) with helpers that fill the
// project database with measurements, receiver pairs with dispersion points on a known curve,
// and representative curves, for the tests of the dispersion-curve page and the
// representative-curve panel. Every popup must be scripted through `popups`.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "project/records/disp_curves.h"
#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "app/measurement_defaults.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"
#include "tests/util/started_program.h"

namespace zv::test {

/// V(f) = 180 + 120 log10 f, in the project's length unit per second.
inline double SiteVelocity(double f) {
  return 180.0 + 120.0 * std::log10(f);
}

class DispersionProject : public zv::test::StartedProgram {
 protected:
  static zv::project::DataBaseRecord& Db() { return *zv::project::DataBase; }

  /// A measurement of the current project "ProjID" with receivers at `locations` (source 0),
  /// 0.25 Hz lines; returns its key.
  int AddMeasurement(const std::string& meas, const std::vector<double>& locations) {
    const int key = zv::project::InsertNewIDInfo("ProjID", meas, 0);
    zv::app::CreateMeasurementRecords(key, static_cast<int>(locations.size()));
    zv::project::MeasSetup* ms = nullptr;
    zv::project::FindFirstByKey(Db().MeasList.get(), key, ms);
    ms->recLoc = locations;
    ms->sourceLoc = 0.0;
    zv::project::HWSetup* hw = nullptr;
    zv::project::FindFirstByKey(Db().HWSetupList.get(), key, hw);
    hw->deltaF = 0.25;
    hw->nLines = 1024;
    return key;
  }

  /// A pair with points on every 0.25 Hz line from fLow to fHigh (none when fLow > fHigh).
  zv::project::PMeasInfo& AddPair(int key, int chA, int chB, double fLow = 5.0, double fHigh = 50.0,
                                  int included = 1) {
    auto p = std::make_unique<zv::project::PMeasInfo>();
    p->Key = key;
    p->ChA = chA;
    p->ChB = chB;
    zv::project::SetNewPairDefaults(*p, 1, 75.0);
    p->Included = included;
    p->SmMag.assign(2048, 1.0);
    for (double f = fLow; f <= fHigh + 1e-9; f += 0.25) {
      p->DispFreq.push_back(f);
      p->DispVel.push_back(SiteVelocity(f));
      p->DispWavelength.push_back(SiteVelocity(f) / f);
    }
    p->NumDispPoints = static_cast<int>(p->DispFreq.size());
    zv::project::PMeasInfo& ref = *p;
    zv::lists::ListInsertItem(Db().PMeasInfoList.get(), std::move(p), zv::lists::kEndOfList);
    return ref;
  }

  /// A curve of n points on SiteVelocity from f0 in steps of df.
  static void FillCurve(zv::project::DispCurveRecord& c, int n, double f0, double df) {
    for (int i = 1; i <= n; ++i) {
      const double f = f0 + df * (i - 1);
      c.Freq[i] = f;
      c.Vel[i] = SiteVelocity(f);
      c.WaveL[i] = SiteVelocity(f) / f;
      c.VelSD[i] = 5.0;
    }
  }

  zv::project::DispCurveRecord& AddGlobal(int n = 10) {
    auto g = zv::project::MakeGlobalDisp("ProjID", n);
    FillCurve(*g, n, 10.0, 4.0);
    zv::project::DispCurveRecord& ref = *g;
    zv::lists::ListInsertItem(Db().GDispList.get(), std::move(g), zv::lists::kEndOfList);
    return ref;
  }

  zv::project::DispCurveRecord& AddArray(int key, int chA, int chB, int n = 8) {
    auto a = zv::project::AllocateADispArray(key, chA, chB, n);
    FillCurve(*a, n, 6.0, 5.0);
    zv::project::DispCurveRecord& ref = *a;
    zv::lists::ListInsertItem(Db().ADispList.get(), std::move(a), zv::lists::kEndOfList);
    return ref;
  }

  static zv::project::PMeasInfo& Pair(int position) {
    return *zv::lists::ListGetItem(Db().PMeasInfoList.get(), position);
  }
};

}  // namespace zv::test
