// The small 3-D inversion of the inversion fixture gives the same history rows and result
// files, byte for byte, whether the points of its evaluations are solved on one thread or on
// four.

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
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/inversion_fixture.h"

namespace zv::model {
namespace {

class ParallelInversion : public EngineRun {
 protected:
  void SetUp() override {
    EngineRun::SetUp();
    previousThreads = SetPointThreads(1);
  }
  void TearDown() override {
    SetPointThreads(previousThreads);
    EngineRun::TearDown();
    ResetInversionState();
  }

  struct Outcome {
    int rc = 0;
    int iterations = 0;
    std::vector<std::uint64_t> rows;  // bits of INV's rows
    std::map<std::string, std::string> files;
  };

  // The inversion from 1.15 times the truth over 3 iterations with `threads` threads.
  Outcome Invert(const std::vector<double>& observed, int threads) {
    SetPointThreads(threads);
    for (const std::string& name : Files()) std::filesystem::remove(name);
    InitializeInvAnal();
    RunLabel.clear();
    Outcome o;
    if (small3d::PrepareInversion(observed, 1.15, 3) != 0) return o;
    o.rc = FS_RunIAnal();
    o.iterations = LastInvIteration;
    for (const numerics::DMatrix* m : {&INV->rowVs, &INV->rowH, &INV->rowVel, &INV->rowWaveL, &INV->rowFreq})
      for (long r = m->rlo(); r <= m->rhi(); ++r)
        for (long c = m->clo(); c <= m->chi(); ++c)
          o.rows.push_back(std::bit_cast<std::uint64_t>((*m)[r][c]));
    for (long r = INV->rowRMS.lo(); r <= INV->rowRMS.hi(); ++r)
      o.rows.push_back(std::bit_cast<std::uint64_t>(INV->rowRMS[r]));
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
};

TEST_F(ParallelInversion, TheSmall3DInversionGivesTheSameRowsAndFilesWithOneAndFourThreads) {
  const std::vector<double> observed = small3d::ObservedCurves();
  ASSERT_EQ(observed.size(), 12u);
  const Outcome serial = Invert(observed, 1);
  ASSERT_EQ(serial.rc, 0);
  ASSERT_EQ(serial.iterations, 3);
  ASSERT_FALSE(serial.files.empty());
  const Outcome parallel = Invert(observed, 4);
  EXPECT_EQ(parallel.rc, serial.rc);
  EXPECT_EQ(parallel.iterations, serial.iterations);
  EXPECT_EQ(parallel.rows, serial.rows);
  EXPECT_EQ(parallel.files, serial.files);
}

}  // namespace
}  // namespace zv::model
