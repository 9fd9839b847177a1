// The result-file blocks and history rows of whole forward runs: exact text where the values
// are known in closed form (a homogeneous half-space), the layout of the 3-D and array blocks,
// and runs above every default capacity.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/engine/history_rows.h"
#include "modeling/engine/result_writers.h"
#include "modeling/panels/forward_run_panel.h"
#include "tests/modeling/panels/forward_run_fixture.h"

namespace zv::model {
namespace {

// Adds only the clearing of RunLabel. That global goes into the parentheses of every header, so
// clearing it keeps one test's label out of the next test's files.
class ResultBlocks : public ForwardRunTest {
 protected:
  void TearDown() override {
    RunLabel.clear();
    ForwardRunTest::TearDown();
  }
};

int CountLines(const std::string& text) {
  // Counts newline characters, so a last line that has none is not counted.
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ResultBlocks, AHalfSpaceWritesItsCurveLayerTableAndProfileExactly) {
  // c = 0.919401686762 x 200 at every wavelength; Vp = 200 sqrt(3).
  SetModel({{0.0, 0.0, 200.0, 1800.0, 0.25, 0.01}});
  // The two points give the table's wavelengths 5 and 10, and each frequency is velocity over
  // wavelength: 183.88034 / 5 = 36.77607.
  SetGenerated(2, 1, 5.0, 10.0, 2, 1.0);
  PressRun();
  EXPECT_EQ(ReadFile("site7.fdp"),
            "Iteration no. :  0 () ... RMS error (Vel=183.88)\n"
            "wavelength  freq(obs)   vel(obs)  freq(cal) vel(cal)   \n"
            "    5.00000    36.77607   183.88034    36.77607   183.88034   \n"
            "   10.00000    18.38803   183.88034    18.38803   183.88034   \n");
  // Thickness 0 marks the layer as the half-space, and both Cs bounds repeat its Vs of 200.
  EXPECT_EQ(
      ReadFile("site7.fmp"),
      "Iteration no. :  0 () ... RMS error (Vel=183.88)\n"
      "Layer No.    Depth       Thick.        Cp           Cs      Cs(Lower)   Cs(Upper)     Rho          Nu"
      "       damping\n"
      "--------- ----------- ----------- ----------- ----------- ----------- ----------- ----------- "
      "-----------"
      " -----------\n"
      "    1        0.000        0.000      346.410     200.000     200.000     200.000  1800.000       0.250"
      "       0.010\n"
      "\n");
  // The profile lists the half-space once, at depth 0, and ends with a blank line.
  EXPECT_EQ(ReadFile("site7.pfl"),
            "Iteration no. :  0 () ... RMS error (Vel=183.88)\n"
            "Velocity  Depth\n"
            "   200.00000      0.00000\n"
            "\n");
}

TEST_F(ResultBlocks, ACandidateRunCarriesItsNegativeRowAndTheLastInversionsLabel) {
  // The first field is the thickness, 0 for the half-space, so the tops lie at 0, 2 and 2 + 3 = 5
  // m.
  SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.01},
            {3.0, 0.0, 200.0, 1800.0, 0.3, 0.01},
            {0.0, 0.0, 300.0, 1800.0, 0.3, 0.01}});
  SetGenerated(2, 1, 2.0, 8.0, 3, 1.0);
  RunLabel = "INV 3";
  // Run number -2 appears as -2 in the header, with RunLabel in the parentheses.
  ASSERT_EQ(RunFModel(0, -2), 0);
  for (const char* name : {"site7.fdp", "site7.fmp", "site7.pfl"})
    EXPECT_EQ(ReadFile(name).rfind("Iteration no. : -2 (INV 3) ... RMS error (Vel=", 0), 0u) << name;
  // Three layers: two lines for each of the first two and one for the half-space.
  const std::string pfl = ReadFile("site7.pfl");
  // The count is two header lines, five steps (150 at 0 and 2, 200 at 2 and 5, 300 at 5) and a
  // closing blank line.
  EXPECT_EQ(CountLines(pfl), 2 + 5 + 1);
  // These are the last two profile rows, Vs 200 ending at 5 m and the half-space's 300 starting
  // there, then the blank line.
  EXPECT_NE(pfl.find("   200.00000      5.00000\n   300.00000      5.00000\n\n"), std::string::npos);
  // Row 2 of SMP holds the candidate, with its drawing end 1.5 m below the half-space's top.
  EXPECT_EQ(SMP->nLayers, 3);
  // Column 2 of row 2 is the third layer's Vs of 300.
  EXPECT_EQ(SMP->rowVs[2][2], 300.0);
  EXPECT_EQ(SMP->rowDepth[2][3], 5.0);
  EXPECT_GT(SMP->rowVel[2][0], 0.0);
}

TEST_F(ResultBlocks, TheThreeDimensionalGlobalBlockCountsThePairSlotsAndFillsTheUsedOnes) {
  SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02}, {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}});
  // Analysis 3 with two points gives a header that names three wavel(cal)/vel(cal) pairs, although
  // only one of them is filled.
  SetGenerated(3, 1, 2.0, 4.0, 2, 1.0);
  PressRun();
  const std::string fdp = ReadFile("site7.fdp");
  EXPECT_NE(fdp.find("\nfrequency wavel(obs)   vel(obs)  wavel(cal) vel(cal)   wavel(cal) vel(cal)   "
                     "wavel(cal) vel(cal)   \n"),
            std::string::npos);
  // Column indexes count from 0, so column 4 is the first vel(cal), and it must match the computed
  // curve to within 1e-5.
  const std::vector<double> calculated = Column(fdp, 4);
  ASSERT_EQ(calculated.size(), 2u);
  EXPECT_NEAR(calculated[0], TheoDispInfo->velocityG[0], 1e-5);
  EXPECT_EQ(Column(fdp, 5).size(), 0u) << "one used slot: five columns";
}

TEST_F(ResultBlocks, AnArrayBlockHoldsItsThreeTablesWithDashesWhereAPairHasNoDatum) {
  SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02}, {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}});
  FModelRecord& f = *FModelParam;
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = 1.0;
  // Receiver and curve capacity are grown before the indexed writes below reach indexes 0..2 and
  // 0..1.
  GrowReceiverCapacity(f, 3);
  f.nReceivers = 3;
  f.receiverLoc[0] = 1.0;
  f.receiverLoc[1] = 2.0;
  f.receiverLoc[2] = 4.0;
  GrowCurveCapacity(f, 2);
  f.nDispCurves = 2;
  // Pair entries are receiver numbers counted from 1: pair 0 joins receivers 1 and 2 (at 1 m and 2
  // m), and pair 1 joins receivers 2 and 3.
  f.pairRec1[0] = 1;
  f.pairRec2[0] = 2;
  f.pairRec1[1] = 2;
  f.pairRec2[1] = 3;
  f.pairXMin[0] = 60.0;
  f.pairXMax[0] = 100.0;
  f.pairXMin[1] = 40.0;
  f.pairXMax[1] = 60.0;
  f.nDispPoints = 3;  // 40, 70, 100 Hz: the first pair lacks 40, the second 70 and 100
  PressRun();
  const std::string fdp = ReadFile("site7.fdp");
  const std::string header = "Iteration no. :  0 () ... RMS error (Vel=";
  ASSERT_EQ(fdp.rfind(header, 0), 0u);
  // The header line is cut off so that the first table can be matched from the start of the body.
  const std::string body = fdp.substr(fdp.find('\n') + 1);
  // dash2 fills one missing obs/cal pair in a frequency table, and dash4 fills one missing pair of
  // the wavelength table.
  const std::string dash2 = "       -           -    ";
  const std::string dash4 = "      -          -           -            -       ";
  // Velocity table.
  EXPECT_EQ(
      body.rfind("      freq.    vel(obs)    vel(cal)    vel(obs)    vel(cal) \n   40.00000 " + dash2, 0),
      0u);
  EXPECT_NE(body.find(" waveL(obs)   vel(obs)  waveL(calc)   vel(calc)    waveL(obs)   vel(obs)  waveL(calc) "
                      "  vel(calc)   \n" +
                      dash4),
            std::string::npos);
  EXPECT_NE(body.find("      freq.    Amp(obs)    Amp(cal)    Amp(obs)    Amp(cal) \n   40.00000 " + dash2),
            std::string::npos);
  // Each of the three tables gives a heading, one row per point (3) and two more lines, so
  // 3·(1+3+2) = 18.
  EXPECT_EQ(CountLines(body), 3 * (1 + 3 + 2));
  // The body ends with a blank line.
  EXPECT_EQ(body.substr(body.size() - 2), "\n\n");
}

TEST_F(ResultBlocks, RunsAboveTheDefaultCapacitiesGrowTheirRecordsAndKeepOlderRows) {
  // 60 layers and 250 points, then a 5,000-entry array run; row 0 of INV follows each.
  std::vector<ModelLayer> layers(60, ModelLayer{0.5, 0.0, 200.0, 1800.0, 0.3, 0.01});
  // Vs rises by 5 per layer, from 150 to 150 + 5·59 = 445.
  for (std::size_t i = 0; i < layers.size(); ++i) layers[i].vs = 150.0 + 5.0 * static_cast<double>(i);
  SetModel(layers);
  SetGenerated(2, 1, 0.5, 20.0, 250, -1.0);
  // Run number 1 fills row 1 of INV, with more layers and points than the default capacity.
  ASSERT_EQ(RunFModel(0, 1), 0);
  EXPECT_EQ(INV->nLayers, 60);
  EXPECT_EQ(INV->nPoints, 250);
  EXPECT_GT(INV->rowVel[1][249], 0.0);
  EXPECT_EQ(INV->rowVs[1][59], 445.0);

  FModelRecord& f = *FModelParam;
  SetModel({{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02}, {0.0, 0.0, 300.0, 1800.0, 0.3, 0.02}});
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = 1.0;
  constexpr int kPairs = 50, kPoints = 100;
  GrowReceiverCapacity(f, kPairs + 1);
  f.nReceivers = kPairs + 1;
  for (int r = 0; r <= kPairs; ++r) f.receiverLoc[static_cast<std::size_t>(r)] = 1.0 + 0.02 * r;
  GrowCurveCapacity(f, kPairs);
  f.nDispCurves = kPairs;
  for (int c = 0; c < kPairs; ++c) {
    f.pairRec1[static_cast<std::size_t>(c)] = c + 1;
    f.pairRec2[static_cast<std::size_t>(c)] = c + 2;
    // Each pair covers one point of 100 .. 199 Hz: 50 composite points in 5,000 entries.
    f.pairXMin[static_cast<std::size_t>(c)] = 100.0 + 2.0 * c - 0.5;
    f.pairXMax[static_cast<std::size_t>(c)] = 100.0 + 2.0 * c + 0.5;
  }
  // The clamps make the outermost ends exactly 100 and 199 Hz instead of 99.5 and 198.5.
  f.pairXMin[0] = 100.0;
  f.pairXMax[kPairs - 1] = 199.0;
  f.nDispPoints = kPoints;
  ASSERT_EQ(RunFModel(0, 0), 0);
  EXPECT_EQ(INV->nPoints, kPoints);
  EXPECT_EQ(INV->nCurves, kPairs);
  // There are 100 points for each of 50 pairs, so at least 5,000 array entries.
  EXPECT_GE(INV->capArrayData, kPoints * kPairs);
  EXPECT_EQ(INV->rowVs[1][59], 445.0) << "the earlier row survives the growth";
  // The layer count follows the latest run, which has two layers.
  EXPECT_EQ(INV->nLayers, 2);

  // Row 1 recalled into the smaller array run's record stops at what both hold.
  FS_RecallModelPar(1);
  EXPECT_EQ(TheoDispInfo->nLayers, 2);
  EXPECT_EQ(TheoDispInfo->layerVs[1], INV->rowVs[1][1]);
}

}  // namespace
}  // namespace zv::model
