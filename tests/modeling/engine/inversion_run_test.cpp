/*
 * Exercises the inversion driver FS_RunIAnal end to end on a three-layer profile. The fixture's
 * SetUp evaluates the true profile with the engine's 2-D kernel at 30 wavelengths, and each test
 * then inverts that curve from an altered start. Every run follows one call order: set layers and
 * curve, set INV and the data-covariance globals, copy FModelParam into TheoDispInfo, call
 * FS_AllocMemoryBlocks, then call FS_RunIAnal. Checks read INV's per-iteration rows,
 * LastInvIteration and the result files in the working folder, parsed with Read and Count.
 * TearDown clears the process-wide inversion state, so no test sees another's labels, counters or
 * uncertainty factor.
 */
#include "modeling/engine/inversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/result_writers.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

// Fields are in the order H, Vp, Vs, density, Poisson's ratio; a Vp of 0 leaves Vp to follow from
// the ratio, and the last row's H of 0 marks the half-space.
const std::vector<LayerRow> kTruth = {
    {2.3, 0, 150, 1.8, 0.3333}, {4.7, 0, 250, 1.8, 0.3333}, {0, 0, 400, 1.8, 0.3333}};

class InversionDriver : public EngineRun {
 protected:
  void SetUp() override {
    EngineRun::SetUp();
    FModelParam->analysis = 2;
    // 1.1 · 36^(i/29) runs log-spaced from 1.1 m at i = 0 to 39.6 m at i = 29.
    for (int i = 0; i < 30; ++i) wavelengths.push_back(1.1 * std::pow(36.0, i / 29.0));
    // This runs after analysis is set to 2, so every test starts with the truth's 2-D curve in
    // observed.
    observed = Synthetic(kTruth);
  }
  void TearDown() override {
    EngineRun::TearDown();
    ResetInversionState();
  }

  // Velocities of `rows` at the wavelengths, from the 2-D kernel of the engine.
  std::vector<double> Synthetic(const std::vector<LayerRow>& rows) {
    SetLayers(rows);
    // Every point gets 200 m/s as its observed value; the returned velocities come from the
    // kernel's output, not from these.
    SetGlobalCurve(std::vector<double>(wavelengths.size(), 200.0), wavelengths);
    EXPECT_EQ(Setup(2, 0), 0);
    // The kernel's buffers are 1-based: size n + 1 with slot 0 unused, which is why the result
    // starts at begin() + 1.
    std::vector<double> v(wavelengths.size() + 1, 0.0), a(v);
    EXPECT_EQ(FS_rWave3D(v.data(), a.data()), 0);
    FS_CloseFiles(2);
    // Removing the forward run's files keeps its blocks out of the counts that the inversion tests
    // make on the same file names.
    for (const std::string& f : Files()) std::filesystem::remove(f);
    return {v.begin() + 1, v.end()};
  }

  // Runs an inversion from `start` with `niter` iterations and Vs as the model parameters.
  int Invert(std::vector<LayerRow> start, int niter) {
    SetLayers(start);
    SetGlobalCurve(observed, wavelengths);
    INV->MODELPARM = 1;
    INV->UF_VS = 0.05;
    INV->runCount = niter;
    DataCovOption = 1;
    DataUncertaintyFactor = 0.05;
    *TheoDispInfo = *FModelParam;
    // Here -1 stands for a failed allocation; a -1 from FS_RunIAnal itself comes back the same
    // way.
    if (FS_AllocMemoryBlocks() != 0) return -1;
    return FS_RunIAnal();
  }

  // A file that cannot be opened reads as an empty string, which the tests treat as no blocks
  // written.
  static std::string Read(const std::string& name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches are counted too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  std::vector<double> wavelengths;
  std::vector<double> observed;
};

TEST_F(InversionDriver, ASyntheticCurveIsInvertedBackToItsProfile) {
  for (double v : observed) ASSERT_GT(v, 0.0);
  std::vector<LayerRow> start = kTruth;
  for (LayerRow& r : start) r.vs = 250.0;
  // An empty label makes iteration 0's block carry "()", which is checked below.
  RunLabel.clear();
  ASSERT_EQ(Invert(start, 5), 0);
  EXPECT_EQ(LastInvIteration, 5);
  // RMS must fall strictly at each of the five updates, and the last must be at most 5 % of row
  // 0's.
  for (int k = 1; k <= 5; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
  EXPECT_LE(INV->rowRMS[5], 0.05 * INV->rowRMS[0]);
  // Tolerances widen with depth, from 0.5 % for the top layer to 2 % for the half-space.
  const double tolerance[] = {0.005, 0.01, 0.02};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(INV->rowVs[5][i], kTruth[static_cast<std::size_t>(i)].vs,
                tolerance[i] * kTruth[static_cast<std::size_t>(i)].vs)
        << "layer " << i + 1;
  // Every evaluated model left one block in each file; the update its .n and .r blocks.
  const std::string fdp = Read("zelvora.fdp");
  // .fdp and .pfl get six blocks, iteration 0 plus five updates, while .fsp and .pcm get one block
  // per update only.
  EXPECT_EQ(Count(fdp, "Iteration no. :"), 6);
  EXPECT_EQ(Count(fdp, "Iteration no. :  0 () ..."), 1) << "iteration 0 carries the previous label";
  EXPECT_EQ(Count(fdp, "(2-D Inversion)"), 5);
  EXPECT_EQ(Count(Read("zelvora.fsp"), "Iteration no. :"), 5);
  const std::string pcm = Read("zelvora.pcm");
  // MODELPARM 1 makes Vs the only parameter kind, so no thickness block appears.
  EXPECT_EQ(Count(pcm, "Model Parameter : Shear Wave Velocity\n"), 5);
  EXPECT_EQ(Count(pcm, "Model Parameter : Thickness"), 0);
  EXPECT_EQ(Count(Read("zelvora.pfl"), "Iteration no. :"), 6);
}

TEST_F(InversionDriver, NoIterationsGiveRowZeroOnlyAndAPerfectStartStillRunsIterationOne) {
  // A runCount of 0 evaluates only the starting model, giving one .fdp block and an empty .fsp.
  ASSERT_EQ(Invert(kTruth, 0), 0);
  EXPECT_EQ(LastInvIteration, 0);
  EXPECT_EQ(Count(Read("zelvora.fdp"), "Iteration no. :"), 1);
  EXPECT_EQ(Read("zelvora.fsp"), "");
  ASSERT_EQ(Invert(kTruth, 1), 0);
  // From the truth, row 0's RMS is at most 2e-4 (1e-6 of 200 m/s), yet the driver still performs
  // iteration 1 and keeps every Vs within 0.1 %.
  EXPECT_LE(INV->rowRMS[0], 1e-6 * 200.0);
  EXPECT_EQ(LastInvIteration, 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(INV->rowVs[1][i], kTruth[static_cast<std::size_t>(i)].vs,
                1e-3 * kTruth[static_cast<std::size_t>(i)].vs);
}

TEST_F(InversionDriver, ABoundBelowTheTruthHoldsTheParameterUntilTheRunIsTrapped) {
  std::vector<LayerRow> start = kTruth;
  for (LayerRow& r : start) r.vs = 250.0;
  // The bound of 350 lies below the half-space's true 400, so updates push that layer into the
  // bound; the driver warns by popup and on stderr and ends with -1 before the tenth iteration.
  INV->UB_VS = 350.0;
  popups.ExpectMessage("Warning: Increase the uncertainty factor for shear wave velocity:");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Invert(start, 10), -1);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("decrease the maximum constraint for shear wave velocity"),
      std::string::npos);
  ASSERT_GE(LastInvIteration, 3);
  EXPECT_LT(LastInvIteration, 10);
  // Index 2 is the half-space; every written row must stay at or under the bound and keep a finite
  // RMS.
  for (int k = 1; k <= LastInvIteration; ++k) {
    EXPECT_LE(INV->rowVs[k][2], 350.0) << k;
    EXPECT_TRUE(std::isfinite(INV->rowRMS[k])) << k;
  }
  EXPECT_EQ(INV->rowVs[LastInvIteration][2], 350.0) << "the half-space sits on its bound";
}

TEST_F(InversionDriver, AStartAboveItsBoundIsBroughtBackWithinIt) {
  std::vector<LayerRow> start = kTruth;
  // Layer 1 starts at 500, above its bound of 450; iteration 1 must already respect the bound, and
  // the run still converges to 150 within 2 %.
  start[0].vs = 500.0;
  INV->UB_VS = 450.0;
  ASSERT_EQ(Invert(start, 4), 0);
  EXPECT_LE(INV->rowVs[1][0], 450.0);
  for (int k = 1; k <= 4; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
  EXPECT_NEAR(INV->rowVs[4][0], 150.0, 0.02 * 150.0);
}

TEST_F(InversionDriver, ResultFilesRepeatTheLayersAsEnteredAndThePosteriorWithinItsPrior) {
  ASSERT_EQ(Invert(kTruth, 1), 0);
  // .fsp: Vp follows from the given Poisson's ratio and is written as 0.0.
  std::istringstream fsp(Read("zelvora.fsp"));
  std::string line;
  std::getline(fsp, line);
  // An rfind at position 0 tests that the line starts with the given header.
  EXPECT_EQ(line.rfind("Iteration no. :  1 (2-D Inversion) ... RMS error (Vel=", 0), 0u) << line;
  for (int i = 0; i < 3; ++i) {
    std::getline(fsp, line);
    std::istringstream fields(line);
    double h = 0, vp = -1, vs = 0, rho = 0, nu = 0, damping = 0;
    // Columns are read as H, Vp, Vs, density, Poisson's ratio and damping.
    fields >> h >> vp >> vs >> rho >> nu >> damping;
    EXPECT_EQ(vp, 0.0) << line;
    EXPECT_EQ(rho, 1.8) << line;
    EXPECT_EQ(nu, 0.3333) << line;
  }
  // .pcm: postV/priV of every Vs parameter in (0, 1].
  std::istringstream pcm(Read("zelvora.pcm"));
  int rows = 0;
  while (std::getline(pcm, line)) {
    std::istringstream fields(line);
    int layer = 0;
    double ratio = 0.0;
    // Titles and headers fail to parse as an integer followed by a number and are skipped; the
    // three remaining rows are one per layer's Vs.
    if (!(fields >> layer >> ratio)) continue;
    ++rows;
    EXPECT_GT(ratio, 0.0) << line;
    EXPECT_LE(ratio, 1.0) << line;
  }
  EXPECT_EQ(rows, 3);
  const std::string r = Read("zelvora.r");
  EXPECT_EQ(Count(r, "Model Parameter = Shear Wave Velocity\n"), 1);
  EXPECT_EQ(Count(r, "Backus-Gilbert spread function ... "), 1);
  // The .n block header follows two blank lines.
  EXPECT_EQ(Count(Read("zelvora.n"), "\n\nIteration no. :  1 ...\n"), 1);
}

TEST_F(InversionDriver, AnUpdateWithoutUsableDataEndsTheRunAndKeepsRowZero) {
  std::vector<LayerRow> start = kTruth;
  for (LayerRow& r : start) r.vs = 250.0;
  SetLayers(start);
  SetGlobalCurve(observed, wavelengths);
  INV->MODELPARM = 1;
  INV->UF_VS = 0.05;
  INV->runCount = 3;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.0;  // every variance 0
  *TheoDispInfo = *FModelParam;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  // With zero variances the update has no usable data, so the popup is shown and the run returns
  // -1 with only iteration 0 recorded and no .fsp block.
  popups.ExpectMessage("Warning: No velocities are calculated at all the given frequencies.");
  EXPECT_EQ(FS_RunIAnal(), -1);
  EXPECT_EQ(LastInvIteration, 0);
  EXPECT_GT(INV->rowRMS[0], 0.0);
  EXPECT_EQ(Count(Read("zelvora.fdp"), "Iteration no. :"), 1);
  EXPECT_EQ(Read("zelvora.fsp"), "");
}

TEST_F(InversionDriver, EachBlockOfTheFilesHoldsItsRowAndAFitAtTheToleranceStopsTheRun) {
  std::vector<LayerRow> start = kTruth;
  // Every layer starts 10 % above the truth.
  for (LayerRow& r : start) r.vs *= 1.1;
  ASSERT_EQ(Invert(start, 2), 0);
  ASSERT_EQ(LastInvIteration, 2);
  // .fdp: the calculated velocities of block k (fifth column) are row k's.
  std::istringstream fdp(Read("zelvora.fdp"));
  std::string line;
  // The block counter starts at -1 so the first header makes it block 0; point restarts at each
  // header.
  int block = -1;
  std::size_t point = 0;
  int compared = 0;
  while (std::getline(fdp, line)) {
    if (line.rfind("Iteration no. :", 0) == 0) {
      ++block;
      point = 0;
      continue;
    }
    std::istringstream fields(line);
    std::vector<double> v;
    double x = 0.0;
    while (fields >> x) v.push_back(x);
    // Only lines of exactly five numbers are data rows; v[0] is the wavelength and v[4] the
    // calculated velocity.
    if (v.size() != 5) continue;
    EXPECT_NEAR(v[4], INV->rowVel[block][static_cast<long>(point)], 5e-6) << block << " " << point;
    EXPECT_NEAR(v[0], wavelengths[point], 5e-6);
    ++point;
    ++compared;
  }
  // Three blocks (iterations 0, 1 and 2) of 30 points each.
  EXPECT_EQ(compared, 3 * 30);
  // .pfl: 2 NL - 1 lines a block; .fmp: no band around the starting model.
  const std::string pfl = Read("zelvora.pfl");
  // The text is cut through the first newline of the first blank-line pair; with NL 3 the block
  // has 2·3 − 1 = 5 profile lines plus two more.
  const std::string firstBlock = pfl.substr(0, pfl.find("\n\n") + 1);
  EXPECT_EQ(Count(firstBlock, "\n"), 2 + 5) << firstBlock;
  std::istringstream fmp(Read("zelvora.fmp"));
  int layers = 0;
  while (std::getline(fmp, line) && layers < 3) {
    std::istringstream fields(line);
    std::vector<double> v;
    double x = 0.0;
    while (fields >> x) v.push_back(x);
    // Lines of ten numbers are layer rows; the first three belong to the starting model, whose
    // band columns 5 and 6 must equal its value in column 4.
    if (v.size() != 10) continue;
    ++layers;
    EXPECT_EQ(v[5], v[4]) << line;
    EXPECT_EQ(v[6], v[4]) << line;
  }
  EXPECT_EQ(layers, 3);

  // From the truth the first update fits within the tolerance: its row is the last.
  ASSERT_EQ(Invert(kTruth, 3), 0);
  EXPECT_LE(INV->rowRMS[1], 1.0e-5);
  EXPECT_EQ(LastInvIteration, 1);
  // Two blocks show that the second run's files replaced the first run's.
  EXPECT_EQ(Count(Read("zelvora.fdp"), "Iteration no. :"), 2);
}

// Golden blocks of a two-layer inversion of six points, generated once by this code and checked
// by hand against the formats of the files; they pin the formats (field widths, precisions,
// titles, column order, blank lines) of .fsp, .pcm, .n and .r. With ZV_WRITE_GOLDEN set the test
// writes them instead.
TEST_F(InversionDriver, ATwoLayerInversionWritesItsGoldenFiles) {
  // Two layers and six wavelengths doubling from 1 to 32 m; MODELPARM 3 inverts layer 1's H and
  // both layers' Vs, three parameters in all.
  wavelengths = {1.0, 2.0, 4.0, 8.0, 16.0, 32.0};
  SetLayers({{3.0, 0, 200, 1.8, 0.3333}, {0, 0, 300, 1.8, 0.3333}});
  SetGlobalCurve({160, 175, 200, 240, 280, 300}, wavelengths);
  INV->MODELPARM = 3;
  INV->UF_H = 0.2;
  INV->UF_VS = 0.05;
  INV->runCount = 1;
  DataCovOption = 1;
  DataUncertaintyFactor = 0.05;
  *TheoDispInfo = *FModelParam;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  ASSERT_EQ(FS_RunIAnal(), 0);
  for (const char* ext : {"fsp", "pcm", "n", "r"}) {
    const std::string written = Read(std::string("zelvora.") + ext);
    const std::string name = std::string("inversion/two_layers.") + ext;
    // With the variable set, the files are written in binary into the test-data folder so their
    // bytes match later comparisons exactly, and this comparison is skipped.
    if (std::getenv("ZV_WRITE_GOLDEN") != nullptr) {
      std::ofstream(std::filesystem::path(ZV_TEST_DATA_DIR) / name, std::ios::binary) << written;
      continue;
    }
    EXPECT_EQ(written, Read(zv::test::DataPath(name).string())) << ext;
  }
  // In the model-space form each resolution is 1 - postV/priV, the data and model resolutions
  // have one trace, and the .fmp band is the posterior's two standard deviations.
  const auto rows = [](const std::string& text, std::size_t fields) {
    std::vector<std::vector<double>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream numbers(line);
      std::vector<double> row;
      double x = 0.0;
      while (numbers >> x) row.push_back(x);
      // Keeping only lines with the given number of fields separates data rows from titles and
      // headers.
      if (row.size() == fields) out.push_back(row);
    }
    return out;
  };
  const auto pcm = rows(Read("zelvora.pcm"), 6);  // layer, postV/priV, Var., Std Dev., bounds
  const auto r = rows(Read("zelvora.r"), 7);      // No., depth, G(maxWaveL), G(diagonal), Diagonal, BG, DIR
  const auto n = rows(Read("zelvora.n"), 4);
  const auto fmp = rows(Read("zelvora.fmp"), 10);
  ASSERT_EQ(pcm.size(), 3u);
  ASSERT_EQ(r.size(), 3u);
  // There is one .n row per data point, and one .pcm and one .r row per parameter.
  ASSERT_EQ(n.size(), 6u);
  ASSERT_EQ(fmp.size(), 4u);  // two layers in each of the two blocks
  double dataTrace = 0.0, modelTrace = 0.0;
  // Summing column 3 of .n gives the data resolution trace and summing the .r diagonal gives the
  // model's; the two must agree to 1e-6 relative.
  for (const auto& row : n) dataTrace += row[3];
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(r[k][4], 1.0 - pcm[k][1], 1e-5) << k;  // .pcm prints five decimals
    modelTrace += r[k][4];
  }
  EXPECT_NEAR(dataTrace, modelTrace, 1e-6 * modelTrace);
  for (std::size_t layer = 0; layer < 2; ++layer) {
    // .fmp rows 2 and 3 form the iteration-1 block; the band's upper edge must lie two posterior
    // standard deviations (.pcm column 3) above Cs.
    const std::vector<double>& f = fmp[2 + layer];                     // iteration 1
    EXPECT_NEAR(f[6] - f[4], 2.0 * pcm[1 + layer][3], 1e-3) << layer;  // Cs(Upper) - Cs
  }
}

// Every number of rows 0..last of INV and of the run's result files is finite.
void ExpectFiniteRowsAndFiles(int last) {
  // Covers rows 0 to last of INV: each layer's Vs, H and Vp, and every point of every curve.
  for (int k = 0; k <= last; ++k) {
    EXPECT_TRUE(std::isfinite(INV->rowRMS[k])) << k;
    for (int j = 0; j < INV->nLayers; ++j) {
      EXPECT_TRUE(std::isfinite(INV->rowVs[k][j])) << k;
      EXPECT_TRUE(std::isfinite(INV->rowH[k][j])) << k;
      EXPECT_TRUE(std::isfinite(INV->rowVp[k][j])) << k;
    }
    for (long p = 0; p < static_cast<long>(INV->nPoints) * INV->nCurves; ++p)
      EXPECT_TRUE(std::isfinite(INV->rowVel[k][p])) << k;
  }
  for (const char* file : {"zelvora.fdp", "zelvora.fmp", "zelvora.pfl", "zelvora.fsp", "zelvora.pcm",
                           "zelvora.n", "zelvora.r"}) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string lower = text.str();
    // Lowercasing lets one search catch NaN, nan, INF or inf in any form the stream writes; any
    // substring match fails the file.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("nan"), std::string::npos) << file;
    EXPECT_EQ(lower.find("inf"), std::string::npos) << file;
  }
}

TEST_F(InversionDriver, FailuresEndTheRunAsDecidedWithFiniteRowsAndFiles) {
  // A null popup means the run completes; result is FS_RunIAnal's expected return value and last
  // the expected LastInvIteration.
  struct Case {
    const char* name;
    std::vector<LayerRow> start;
    std::vector<double> wavelengths;
    double ufVs;
    const char* popup;  // nullptr: the run completes
    int result, last;
  };
  const std::vector<LayerRow> deep = {
      {1.0, 0, 150, 1.8, 0.3333}, {40.0, 0, 250, 1.8, 0.3333}, {0, 0, 400, 1.8, 0.3333}};
  const Case cases[] = {
      // Short wavelengths hardly reach the deep layers: without a prior the first update
      // throws the middle layer's Vs far down, and then the half-space's row of the Hessian
      // is zero.
      {"a singular Hessian",
       deep,
       {0.5, 0.6, 0.7, 0.8, 0.9, 1.0},
       -1.0,
       "Numerical run-time error...",
       -1,
       1},
      {"no velocity at iteration 0", kTruth, std::vector<double>(6, 0.0), 0.05,
       "Warning: No velocities are calculated at all the given frequencies.", -1, 0},
      {"no prior", kTruth, {}, -1.0, nullptr, 0, 2},
  };
  // Cases with an empty wavelength list reuse the fixture's full curve; the others get 200 m/s at
  // each of their own wavelengths.
  const std::vector<double> allWavelengths = wavelengths, allObserved = observed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wavelengths = c.wavelengths.empty() ? allWavelengths : c.wavelengths;
    observed = c.wavelengths.empty() ? allObserved : std::vector<double>(wavelengths.size(), 200.0);
    std::vector<LayerRow> start = c.start;
    // Every case starts 10 % above its listed Vs.
    for (LayerRow& r : start) r.vs *= 1.1;
    SetLayers(start);
    SetGlobalCurve(observed, wavelengths);
    INV->MODELPARM = 1;
    // A negative factor leaves the run without a prior covariance.
    INV->UF_VS = c.ufVs;
    INV->runCount = 2;
    DataCovOption = 1;
    DataUncertaintyFactor = 0.05;
    *TheoDispInfo = *FModelParam;
    ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
    // The value is preset to -1 so the comparison below shows that the run itself set it.
    LastInvIteration = -1;
    if (c.popup != nullptr) popups.ExpectMessage(c.popup);
    EXPECT_EQ(FS_RunIAnal(), c.result);
    // Every expected popup must have been shown.
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_EQ(LastInvIteration, c.last);
    // With a last of 0 only row 0 is checked; max keeps the range valid.
    ExpectFiniteRowsAndFiles(std::max(c.last, 0));
    if (c.popup == nullptr) {
      // Without a prior the posterior has nothing to be compared with.
      std::istringstream pcm(Read("zelvora.pcm"));
      std::string line;
      int rows = 0;
      while (std::getline(pcm, line)) {
        std::istringstream fields(line);
        int layer = 0;
        double ratio = -1.0, variance = 0.0;
        // Without a prior the ratio is written as 0 while the posterior variance stays positive;
        // the 6 rows are 3 layers in each of 2 update blocks.
        if (!(fields >> layer >> ratio >> variance)) continue;
        ++rows;
        EXPECT_EQ(ratio, 0.0) << line;
        EXPECT_GT(variance, 0.0) << line;
      }
      EXPECT_EQ(rows, 6);
    }
    // Deleting the files keeps one case's blocks out of the next case's checks.
    DiscardResultFiles();
  }
}

}  // namespace
}  // namespace zv::model
