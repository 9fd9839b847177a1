// A small 3-D inversion of array curves gives the same history rows and result files, byte for
// byte, whether the points of its evaluations are solved on one thread or on four.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/engine/inversion_run.h"
#include "modeling/engine/parallel_points.h"
#include "modeling/engine/result_writers.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/inversion_fixture.h"

namespace zv::model {
namespace {

// 2 m at 150 m/s and 4 m at 250 m/s over 400 m/s, Poisson's ratio 0.33, damping 0.02.
const std::vector<LayerRow> kTruth = {
    {2.0, 0, 150, 1.8, 0.33}, {4.0, 0, 250, 1.8, 0.33}, {0, 0, 400, 1.8, 0.33}};

class ParallelInversion : public EngineRun {
 protected:
  void SetUp() override {
    EngineRun::SetUp();
    previousThreads = SetPointThreads(1);
    previousReader = SetRunModelReader(nullptr);
  }
  void TearDown() override {
    SetRunModelReader(previousReader);
    SetPointThreads(previousThreads);
    FS_CloseFiles(2);
    EngineRun::TearDown();
    ResetInversionState();
  }

  void SetModel(const std::vector<LayerRow>& rows) {
    SetLayers(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) FModelParam->layerDamping[i] = 0.02;
  }

  // Receivers at 2, 4 and 8 m, the pairs 2-4 m and 4-8 m, 6 frequencies from 15 to 80 Hz: the
  // truth's 3-D curves become the observed ones.
  void ObserveTruth() {
    SetModel(kTruth);
    FModelRecord& f = *FModelParam;
    f.analysis = 3;
    f.dispCurvType = 2;
    f.DispCurvInfo = 0;
    f.incRatio = -1.0;
    GrowReceiverCapacity(f, 3);
    f.nReceivers = 3;
    f.receiverLoc[0] = 2.0;
    f.receiverLoc[1] = 4.0;
    f.receiverLoc[2] = 8.0;
    GrowCurveCapacity(f, 2);
    f.nDispCurves = 2;
    for (std::size_t c = 0; c < 2; ++c) {
      f.pairRec1[c] = static_cast<int>(c) + 1;
      f.pairRec2[c] = static_cast<int>(c) + 2;
      f.pairXMin[c] = 15.0;
      f.pairXMax[c] = 80.0;
    }
    f.nDispPoints = 6;
    ASSERT_EQ(RunFModel(0, 0), 0);
    const FModelRecord& t = *TheoDispInfo;
    GrowPointCapacity(f, t.nDispPoints);
    f.xArray = t.xArray;
    f.velocityA = t.velocityA;
    f.wavelengthA = t.wavelengthA;
    f.DispCurvInfo = 1;
    FS_CloseFiles(1);
    for (const std::string& name : Files()) std::filesystem::remove(name);
  }

  struct Outcome {
    int rc = 0;
    int iterations = 0;
    std::vector<std::uint64_t> rows;  // bits of INV's rows
    std::map<std::string, std::string> files;
  };

  // Inversion of Vs from 1.15 times the truth, 3 iterations, with `threads` threads.
  Outcome Invert(int threads) {
    SetPointThreads(threads);
    std::vector<LayerRow> start = kTruth;
    for (LayerRow& r : start) r.vs *= 1.15;
    SetModel(start);
    InitializeInvAnal();
    RunLabel.clear();
    INV->MODELPARM = 1;
    INV->UF_VS = 0.05;
    INV->runCount = 3;
    DataCovOption = 1;
    DataUncertaintyFactor = 0.05;
    *TheoDispInfo = *FModelParam;
    Outcome o;
    if (FS_AllocMemoryBlocks() != 0) return o;
    o.rc = FS_RunIAnal();
    o.iterations = LastInvIteration;
    for (const DMatrix* m : {&INV->rowVs, &INV->rowH, &INV->rowVel, &INV->rowWaveL, &INV->rowFreq})
      for (long r = m->rlo(); r <= m->rhi(); ++r)
        for (long c = m->clo(); c <= m->chi(); ++c)
          o.rows.push_back(std::bit_cast<std::uint64_t>((*m)[r][c]));
    for (long r = INV->rowRMS.lo(); r <= INV->rowRMS.hi(); ++r)
      o.rows.push_back(std::bit_cast<std::uint64_t>(INV->rowRMS[r]));
    FS_CloseFiles(2);
    for (const std::string& name : Files()) {
      std::ifstream in(name);
      std::stringstream s;
      s << in.rdbuf();
      o.files[name] = s.str();
      std::filesystem::remove(name);
    }
    return o;
  }

  int previousThreads = 0;
  RunModelReader previousReader = nullptr;
};

TEST_F(ParallelInversion, ASmall3DInversionGivesTheSameRowsAndFilesWithOneAndFourThreads) {
  ObserveTruth();
  ASSERT_FALSE(HasFatalFailure());
  const Outcome serial = Invert(1);
  ASSERT_EQ(serial.rc, 0);
  ASSERT_EQ(serial.iterations, 3);
  EXPECT_LT(INV->rowRMS[3], INV->rowRMS[0]) << "the inversion moves towards the truth";
  ASSERT_FALSE(serial.files.empty());
  const Outcome parallel = Invert(4);
  EXPECT_EQ(parallel.rc, serial.rc);
  EXPECT_EQ(parallel.iterations, serial.iterations);
  EXPECT_EQ(parallel.rows, serial.rows);
  EXPECT_EQ(parallel.files, serial.files);
}

}  // namespace
}  // namespace zv::model
