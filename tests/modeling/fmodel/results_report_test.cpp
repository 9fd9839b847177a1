// The text of the results report: golden sections of a two-layer history row, the band of the
// S-wave velocities, the obs columns from the experimental curve in every layout.

#include "modeling/fmodel/results_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zv::model {
namespace {

// INV with row 0 (the starting model: 3 m of 150 m/s over 10 m of 300 m/s) and row 1 (160 and
// 310 m/s, resolutions 0.75 and 0.5), UF_VS 0.05, and a two-point curve in each row.
InvAnalRecord TwoLayerHistory() {
  InvAnalRecord r = MakeDefaultInvAnalRecord(false);
  r.capLayers = 4;
  r.capRows = 2;
  r.capPoints = 4;
  r.capArrayData = 8;
  // The capacities set above size the arrays, so the row, layer and point indices below must stay
  // within them.
  AllocateInvAnalArrays(r);
  r.nLayers = 2;
  r.nPoints = 2;
  r.nCurves = 1;
  r.UF_VS = 0.05;
  const double vs[2][2] = {{150.0, 300.0}, {160.0, 310.0}};
  for (int row = 0; row <= 1; ++row) {
    for (int i = 0; i < 2; ++i) {
      r.rowH[row][i] = i == 0 ? 3.0 : 10.0;
      r.rowVp[row][i] = i == 0 ? 300.0 : 600.0;
      r.rowVs[row][i] = vs[row][i];
      r.rowRho[row][i] = 1.8;
      r.rowNu[row][i] = 0.3333;
      r.rowDamping[row][i] = 0.02;
    }
    r.rowFreq[row][0] = 10.0;
    r.rowFreq[row][1] = 5.0;
    r.rowVel[row][0] = 205.0;
    r.rowVel[row][1] = 240.0;
    r.rowWaveL[row][0] = 20.5;
    r.rowWaveL[row][1] = 48.0;
  }
  // Only row 1 gets resolutions; row 0 is the starting model.
  r.rowResolution[1][0] = 0.75;
  r.rowResolution[1][1] = 0.5;
  return r;
}

// The experimental global curve (two points) and array curves (two points on two pairs).
FModelRecord Experimental() {
  FModelRecord f = MakeDefaultFModelRecord();
  f.nDispPointsG = 2;
  // Only the global curve is filled; the array curves keep their defaults until a test grows and
  // fills them.
  GrowPointCapacity(f, 2);
  f.wavelengthG[0] = 20.0, f.frequencyG[0] = 10.0, f.velocityG[0] = 200.0;
  f.wavelengthG[1] = 50.0, f.frequencyG[1] = 5.0, f.velocityG[1] = 250.0;
  return f;
}

// dispCurvType and analysis pick the table layout: (1, 2) gives the global curve by wavelength,
// (1, 3) frequency first, (2, 3) the per-pair array tables.
FModelRecord Theo(int dispCurvType, int analysis) {
  FModelRecord t = MakeDefaultFModelRecord();
  t.dispCurvType = dispCurvType;
  t.analysis = analysis;
  return t;
}

TEST(ResultsReport, LayerPropertiesOfAnIterationCarryTheTwoSigmaBand) {
  // Resolution 0.75 leaves 1 − 0.75 = 0.25 under the root; Cs(Upper) is 160 + 2·3.75 = 167.5, and
  // layer 2 gives 310 ± 2·10.607, i.e. 331.213 and 288.787; depths accumulate the thicknesses, 0
  // then 3.
  const InvAnalRecord r = TwoLayerHistory();
  // Layer 1: s = 0.05 x 150, sigma = 7.5 x sqrt(0.25) = 3.75; layer 2: s = 15, sigma = 15 sqrt(0.5).
  EXPECT_EQ(ResultSectionText(0, 1, r, Experimental(), Theo(1, 2)),
            "Layer No.    Depth       Thick.        Cp           Cs       Cs(Upper)    Cs(Lower)     Rho     "
            "     Nu  "
            "     damping\n"
            "--------- ----------- ----------- ----------- ----------- ----------- ----------- ----------- "
            "----------- "
            "-----------\n"
            "    1        0.000        3.000      300.000     160.000     167.500     152.500     1.800      "
            " 0.333    "
            "   0.020\n"
            "    2        3.000       10.000      600.000     310.000     331.213     288.787     1.800      "
            " 0.333    "
            "   0.020\n");
  EXPECT_DOUBLE_EQ(VsSigma(r, 1, 1, true), 3.75);
  EXPECT_DOUBLE_EQ(VsSigma(r, 1, 2, true), 15.0 * std::sqrt(0.5));
  EXPECT_EQ(VsSigma(r, 0, 1, true), 0.0);   // the starting model has no band
  EXPECT_EQ(VsSigma(r, 1, 1, false), 0.0);  // nor has a candidate
}

TEST(ResultsReport, TheProfileIsAStaircaseRepeatingItsLastDepthThenAnEmptyLine) {
  // Row 0 has no band, so all three velocity columns agree; each layer gives its top and bottom
  // depth, and the bottom is 3 + 10 = 13.
  EXPECT_EQ(ResultSectionText(1, 0, TwoLayerHistory(), Experimental(), Theo(1, 2)),
            "    Velocity    Upper V.    Lower V.      Depth\n"
            "    --------    --------    --------    ---------\n"
            "   150.00000   150.00000   150.00000      0.00000\n"
            "   150.00000   150.00000   150.00000      3.00000\n"
            "   300.00000   300.00000   300.00000      3.00000\n"
            "   300.00000   300.00000   300.00000     13.00000\n"
            "   300.00000   300.00000   300.00000     13.00000\n"
            "\n");
}

TEST(ResultsReport, TheDispersionColumnsTakeObsFromTheExperimentalCurveAndCalFromTheRow) {
  // The obs columns come from Experimental's global curve and the cal columns from row 1's rowFreq
  // and rowVel.
  EXPECT_EQ(ResultSectionText(2, 1, TwoLayerHistory(), Experimental(), Theo(1, 2)),
            "wavelength  freq(obs)   vel(obs)  freq(cal) vel(cal)   \n"
            "   20.00000    10.00000   200.00000    10.00000   205.00000   \n"
            "   50.00000     5.00000   250.00000     5.00000   240.00000   \n");
  // The 3-D layout of the global curve: frequency, obs wavelength and velocity, cal pair.
  EXPECT_EQ(ResultSectionText(2, 1, TwoLayerHistory(), Experimental(), Theo(1, 3)),
            "     freq.    wavel(obs)   vel(obs)  wavel(cal) vel(cal)   \n"
            "   10.00000    20.00000   200.00000    20.50000   205.00000\n"
            "    5.00000    50.00000   250.00000    48.00000   240.00000\n");
}

TEST(ResultsReport, ArrayTablesReadTheExperimentalEntryOfEachPair) {
  InvAnalRecord r = TwoLayerHistory();
  r.nCurves = 2;
  // Row values run point by point with the curves inside, so index 1 is point 0 of curve 1;
  // indices 2 and 3 stay zero and print as 0.00000 at 5 Hz.
  r.rowVel[1][1] = 241.0;  // point 0, curve 1
  r.rowWaveL[1][1] = 24.1;
  FModelRecord f = Experimental();
  f.nDispPoints = 2;
  f.nDispCurves = 2;
  GrowArrayDataCapacity(f, 4);
  f.xArray.assign(f.xArray.size(), 0.0);
  f.xArray[0] = 10.0;
  f.xArray[1] = 5.0;
  // The experimental entries use the same order: 200 and 201 are point 0 of pairs 1 and 2, 202 and
  // 203 point 1.
  for (int e = 0; e < 4; ++e) {
    f.velocityA[static_cast<std::size_t>(e)] = 200.0 + e;
    f.wavelengthA[static_cast<std::size_t>(e)] = 20.0 + e;
  }
  const std::string text = ResultSectionText(2, 1, r, f, Theo(2, 3));
  EXPECT_EQ(text.substr(0, text.find("....")),
            "      freq.    vel(obs)    vel(cal)    vel(obs)    vel(cal) \n"
            "   10.00000   200.00000   205.00000   201.00000   241.00000 \n"
            "    5.00000   202.00000     0.00000   203.00000     0.00000 \n");
  // After the dotted rule the same entries follow again in the wavelength layout.
  EXPECT_NE(
      text.find("...................................................\n\n"
                " waveL(obs)   vel(obs)  waveL(calc)   vel(calc)    waveL(obs)   vel(obs)  waveL(calc)   "
                "vel(calc)   \n"
                "   20.00000   200.00000    20.50000   205.00000      21.00000   201.00000    24.10000   "
                "241.00000   \n"),
      std::string::npos)
      << text;
}

TEST(ResultsReport, TheResolutionCountsLayersFromZeroAndAnUnknownSectionIsEmpty) {
  const InvAnalRecord r = TwoLayerHistory();
  EXPECT_EQ(ResultSectionText(3, 1, r, Experimental(), Theo(1, 2)),
            "     Layer   Resolution\n"
            "     -----  ------------\n"
            "        0     0.750000\n"
            "        1     0.500000\n");
  // A section number outside 0..3 gives empty text, and so does a row beyond the history's two
  // rows.
  EXPECT_EQ(ResultSectionText(4, 1, r, Experimental(), Theo(1, 2)), "");
  EXPECT_EQ(ResultSectionText(-1, 1, r, Experimental(), Theo(1, 2)), "");
  EXPECT_EQ(ResultSectionText(0, 7, r, Experimental(), Theo(1, 2)), "");  // no such row
}

TEST(ResultsReport, ACandidateRowHasBoundsEqualToItsVelocity) {
  const InvAnalRecord r = TwoLayerHistory();  // row 1 read as an SMP row
  // Row index -1 takes the candidate reading, which has no band, so both bounds print as the
  // velocity.
  const std::string text = ResultSectionText(0, -1, r, Experimental(), Theo(1, 2));
  EXPECT_NE(text.find("     160.000     160.000     160.000"), std::string::npos) << text;
  EXPECT_NE(text.find("     310.000     310.000     310.000"), std::string::npos) << text;
}

TEST(ResultsReport, TheWholeReportIsTheFourSectionsEachFollowedByThreeLineEnds) {
  const InvAnalRecord r = TwoLayerHistory();
  const FModelRecord f = Experimental();
  const FModelRecord t = Theo(1, 2);
  std::string expected;
  // Every section, the empty ones included, is followed by three line ends.
  for (int s = 0; s < 4; ++s) expected += ResultSectionText(s, 1, r, f, t) + "\n\n\n";
  EXPECT_EQ(ResultReportText(1, r, f, t), expected);
}

}  // namespace
}  // namespace zv::model
