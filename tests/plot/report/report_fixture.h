#pragma once
// A project for the report pages, built by the tests: three measurements m1 to m3 (401
// lines of 0.5 Hz, span 200 Hz, the second 150 Hz), six pair records in this order
//   1  m1 0:1  included, mask 20..40 Hz (1 jump)
//   2  m1 0:2  excluded from the curves
//   3  freed   (key -999)
//   4  m2 0:1  included, mask 120..180 Hz (2 jumps), beyond the 150 Hz span
//   5  m2 1:2  included
//   6  m3 0:1  included
// with wrapped phases and dispersion points on SiteVelocity, a global and two array
// representative curves, and the INV history of a real inversion of two iterations over the
// global curve. The commands are driven as the menu does, the file dialog scripted.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "project/shell_globals.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::test {

class ReportProject : public DispersionProject {
 public:
  /// Keys of m1, m2 and m3 (the start-up measurement holds key 1).
  std::vector<int> keys;

 protected:
  static constexpr double kDf = 0.5;
  static constexpr int kLines = 401;

  void SetUp() override {
    zv::model::ResetInversionState();
    DispersionProject::SetUp();
    if (HasFatalFailure()) return;
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    projectPath = (dir / "site7.da").string();
    zv::project::CurrentProjectPath = projectPath;
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, "site7");
    BuildProject();
    if (HasFatalFailure()) return;
    RunInversion();
  }

  void TearDown() override {
    std::filesystem::current_path(previousDir);
    DispersionProject::TearDown();
    zv::model::ResetInversionState();
  }

  static double Wrap(double degrees) { return std::remainder(degrees, 360.0); }

  /// Wrapped phase of pair `p` at line i, and that of its smoothed spectrum.
  static double PhaseA(int p, int i) { return Wrap(5.0 - 20.0 * p - 3.7 * (p + 1) * i); }
  static double PhaseB(int p, int i) { return Wrap(15.0 - 20.0 * p - 3.7 * (p + 1) * i); }

  void BuildProject() {
    keys.clear();
    for (const char* id : {"m1", "m2", "m3"}) {
      const int key = AddMeasurement(id, {2.0, 4.0, 8.0});
      keys.push_back(key);
      zv::project::KeyRecords r;
      std::string proj, meas;
      ASSERT_EQ(zv::project::GetInfoFromKey(key, proj, meas, r), key);
      r.hw->deltaF = kDf;
      r.hw->nLines = kLines;
      r.hw->freqSpan = keys.size() == 2 ? 150.0 : 200.0;
      r.hw->freqEnd = 0.0;
      r.meas->unitFactor = 1.0;
    }
    struct PairSpec {
      int key, chA, chB, included;
    };
    const PairSpec specs[] = {{0, 0, 1, 1}, {0, 0, 2, 0}, {0, 1, 2, 1},
                              {1, 0, 1, 1}, {1, 1, 2, 1}, {2, 0, 1, 1}};
    int p = 0;
    for (const PairSpec& s : specs) {
      zv::project::PMeasInfo& pair =
          AddPair(keys[static_cast<std::size_t>(s.key)], s.chA, s.chB, 5.0, 50.0, s.included);
      pair.PhaseWrapped.resize(1024);
      pair.SmPhaseWrapped.resize(1024);
      for (int i = 0; i < 1024; ++i) {
        pair.PhaseWrapped[static_cast<std::size_t>(i)] = PhaseA(p, i);
        pair.SmPhaseWrapped[static_cast<std::size_t>(i)] = PhaseB(p, i);
      }
      ++p;
    }
    Pair(3).Key = -999;  // the freed record
    AddMask(keys[0], 0, 1, 20.0, 40.0, 1);
    AddMask(keys[1], 0, 1, 120.0, 180.0, 2);
    AddGlobal(10);
    AddArray(keys[0], 0, 1);
    AddArray(keys[1], 0, 1);
  }

  void AddMask(int key, int chA, int chB, double fi, double ff, int jumps) {
    auto m = std::make_unique<zv::project::MaskingInfo>();
    m->Key = key;
    m->ChA = chA;
    m->ChB = chB;
    m->FreqInit = fi;
    m->FreqFinal = ff;
    m->JumpNo = jumps;
    zv::lists::ListInsertItem(Db().MaskingInfoList.get(), std::move(m), zv::lists::kEndOfList);
  }

  // Two iterations of the inversion command over the global curve, from Vs 250 everywhere.
  void RunInversion() {
    zv::model::FModelRecord& f = *zv::model::FModelParam;
    const double h[] = {2.0, 4.0, 5.0};
    f.nLayers = 3;
    zv::model::GrowLayerCapacity(f, 3);
    for (std::size_t i = 0; i < 3; ++i) {
      f.layerH[i] = h[i];
      f.layerVp[i] = 0.0;
      f.layerVs[i] = 250.0;
      f.layerRho[i] = 1.8;
      f.layerNu[i] = 0.3333;
      f.layerDamping[i] = 0.01;
    }
    const zv::project::GDisp& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
    f.analysis = 2;
    f.dispCurvType = 1;
    f.DispCurvInfo = 1;
    f.GlobalRecType = 3;
    f.nDispPointsG = g.NumPoints;
    zv::model::GrowPointCapacity(f, f.nDispPointsG);
    for (int i = 0; i < g.NumPoints; ++i) {
      f.velocityG[static_cast<std::size_t>(i)] = g.Vel[i + 1];
      f.wavelengthG[static_cast<std::size_t>(i)] = g.WaveL[i + 1];
      f.frequencyG[static_cast<std::size_t>(i)] = g.Freq[i + 1];
    }
    zv::model::SetFModelParam();
    const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, 2);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_MODELPARM, 1);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VS, 0.05);
    ASSERT_EQ(zv::ui::CallCtrlCallback(inversion, zv::res::INVERSION_RUN_INV, zv::ui::kEventCommit), 0);
    ASSERT_EQ(zv::model::LastInvIteration, 2);
    ASSERT_EQ(zv::model::INV->runCount, 2);
  }

  /// Runs a PRINTPS item as the menu does, the dialog answered with `path` (empty: cancelled).
  void PrintFromMenu(int item, const std::string& path, const std::string& dialogTitle) {
    popups.ExpectFileSelect(path.empty() ? zv::ui::kNoFileSelected : zv::ui::kNewFileSelected, path,
                            dialogTitle);
    MenuItem(item);
  }

  static void MenuItem(int item) {
    int bar = 0;
    ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }

  /// Pair records drawn on the phase pages, and the inversion rows drawn.
  static int PhasePages(int drawn) { return (drawn + 3) / 4; }
  static int InversionPages(int rows) { return 2 * rows + 1; }

  TempDir dir;
  std::filesystem::path previousDir;
  std::string projectPath;
};

}  // namespace zv::test
