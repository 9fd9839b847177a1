// A 3-D inversion of array curves on the small case of the inversion fixture.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/engine/inversion_run.h"
#include "modeling/engine/result_writers.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/inversion_fixture.h"

namespace zv::model {
namespace {

class Inversion3D : public EngineRun {
 protected:
  void TearDown() override {
    EngineRun::TearDown();
    ResetInversionState();
  }
};

TEST_F(Inversion3D, ArrayCurvesOfTheSmallCaseGiveBackItsProfile) {
  const std::vector<double> observed = small3d::ObservedCurves();
  ASSERT_EQ(observed.size(), 12u);
  // The 3-D curves differ from the 2-D seeds (near-field and mode effects) but stay close.
  const std::vector<double> seeds = small3d::Seeds();
  for (std::size_t i = 0; i < observed.size(); ++i) EXPECT_NEAR(observed[i], seeds[i], 0.2 * seeds[i]) << i;

  ASSERT_EQ(small3d::PrepareInversion(observed, 1.15, 3), 0);
  ASSERT_EQ(FS_RunIAnal(), 0);
  ASSERT_EQ(LastInvIteration, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(INV->rowVs[3][i], small3d::kVs[static_cast<std::size_t>(i)],
                0.02 * small3d::kVs[static_cast<std::size_t>(i)])
        << "layer " << i + 1;
  std::ifstream in("zelvora.fmp");
  std::stringstream text;
  text << in.rdbuf();
  const std::string fmp = text.str();
  int labelled = 0;
  for (std::size_t at = fmp.find("(3-D Inversion)"); at != std::string::npos;
       at = fmp.find("(3-D Inversion)", at + 1))
    ++labelled;
  EXPECT_EQ(labelled, 3) << "iterations 1 to 3 carry the run's label";
}

}  // namespace
}  // namespace zv::model
