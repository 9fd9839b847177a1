#include "modeling/engine/thin_layer_mesh.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/engine/thin_layer_matrices.h"
#include "tests/modeling/engine/sasw3d_models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

using test::MakeProfile3D;
using test::Profile3D;

// Runs of equal sublayers of the table, from the surface down.
struct Run {
  int count;
  double h;
  int layer;  // layer whose shear modulus the run carries
};

void ExpectRuns(const ThinLayerContext& ctx, Profile3D& p, const std::vector<Run>& runs) {
  int e = 0;
  for (const Run& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      ++e;
      SCOPED_TRACE(e);
      ASSERT_LT(e, ctx.NLA);
      EXPECT_NEAR(ctx.h[e], run.h, 1e-12 * run.h);
      EXPECT_EQ(ctx.mu[e], p.model.Mu[run.layer]);
      EXPECT_EQ(ctx.rho[e], p.model.Rho[run.layer]);
      EXPECT_EQ(ctx.lambdaL[e], LameLambda(p.model.Mu[run.layer], p.model.Nu[run.layer]));
      EXPECT_EQ(ctx.damping[e], p.damping[run.layer]);
    }
  }
  EXPECT_EQ(e + 1, ctx.NLA);
}

// The half-space entry repeats the sublayer above it.
void ExpectHalfSpaceCopiesTheLastSublayer(const ThinLayerContext& ctx) {
  const int n = ctx.NLA;
  EXPECT_EQ(ctx.hsFlag, 1);
  EXPECT_EQ(ctx.mu[n], ctx.mu[n - 1]);
  EXPECT_EQ(ctx.rho[n], ctx.rho[n - 1]);
  EXPECT_EQ(ctx.lambdaL[n], ctx.lambdaL[n - 1]);
  EXPECT_EQ(ctx.damping[n], ctx.damping[n - 1]);
}

const std::vector<double> kVs4 = {150.0, 200.0, 250.0, 300.0, 400.0};
const std::vector<double> kNu4 = {0.3, 0.3, 0.33, 0.35, 0.4};
const std::vector<double> kRho4 = {1800.0, 1850.0, 1900.0, 1950.0, 2000.0};

// lambda 4 with 16 sublayers and depth 4 lambda: h0 = 0.25, Dmax = 16.
TEST(UniformMesh, ThinLayersKeepTheirThicknessAndTheDepthLimitCutsTheLayerCrossingIt) {
  // 1 m: 4 x 0.25; 0.1 m: one sublayer of 0.1; 3 m: 12 x 0.25; 20 m crosses 16 m: its first
  // sublayer reaching 16 m (depth 4.1 + 48 x 0.25 = 16.1) is the last; the half-space row
  // below is not meshed and the half-space entry repeats the fourth layer.
  Profile3D p = MakeProfile3D({1.0, 0.1, 3.0, 20.0, 0.0}, kVs4, kNu4, kRho4, 0.02);
  const MeshSettings settings;
  EXPECT_EQ(FS_CalcNLA(p.View(), settings, 4.0), 66);
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), settings, 4.0), 66);
  ExpectRuns(ctx, p, {{4, 0.25, 1}, {1, 0.1, 2}, {12, 0.25, 3}, {48, 0.25, 4}});
  ExpectHalfSpaceCopiesTheLastSublayer(ctx);
  EXPECT_EQ(ctx.mu[66], p.model.Mu[4]);
}

TEST(UniformMesh, AProfileShallowerThanTheLimitIsMeshedWholeWithItsHalfSpaceRow) {
  // 1 m + 2 m + a half-space row of 5 m = 8 m < 16 m: every layer meshed, the half-space row
  // by its thickness, and the half-space entry takes the half-space row's properties.
  Profile3D p =
      MakeProfile3D({1.0, 2.0, 5.0}, {150.0, 200.0, 400.0}, {0.3, 0.3, 0.4}, {1800.0, 1850.0, 2000.0}, 0.01);
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), MeshSettings{}, 4.0), 33);
  ExpectRuns(ctx, p, {{4, 0.25, 1}, {8, 0.25, 2}, {20, 0.25, 3}});
  ExpectHalfSpaceCopiesTheLastSublayer(ctx);
}

TEST(UniformMesh, AHalfSpaceRowWithoutThicknessReachesTheDepthLimit) {
  // Sublayers of a stretched layer: 1.1 m gives round(4.4) = 4 sublayers of 0.275 m.
  Profile3D p = MakeProfile3D({1.1, 0.0}, {150.0, 400.0}, {0.3, 0.4}, {1800.0, 2000.0}, 0.0);
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), MeshSettings{}, 4.0), 65);
  ExpectRuns(ctx, p, {{4, 0.275, 1}, {60, 0.25, 2}});
  double depth = 0.0;
  for (int e = 1; e < ctx.NLA; ++e) depth += ctx.h[e];
  EXPECT_NEAR(depth, 16.1, 1e-12);
}

TEST(UniformMesh, CountingStopsAtTheDepthLimit) {
  double depth = 15.0;
  int count = 3;
  FS_CountNLA(100.0, depth, 0.4, count, 16.0);  // 15.4, 15.8, 16.2
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(depth, 16.2, 1e-12);
  // A run that starts at the limit still adds its first sublayer.
  FS_CountNLA(5.0, depth, 0.4, count, 16.0);
  EXPECT_EQ(count, 7);
}

// lambda 16 with 16 sublayers: h0 = 1, zones [0,1) [1,2) [2,4) [4,8) [8,16) [16,32) [32,48)
// [48,64) with sublayers 1/16, 1/16, 1/8, 1/4, 1/2, 1, 1, 1; depth limit 64.
TEST(GradedMesh, SublayersDoubleWithDepthUpToAWavelengthOverSixteen) {
  Profile3D p = MakeProfile3D({0.0}, {200.0}, {0.25}, {1800.0}, 0.0);
  MeshSettings settings;
  settings.Enhanced3D = 1;
  EXPECT_EQ(FS_DiscritizLayers(1, 16.0, p.View(), settings, nullptr), 129);
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), settings, 16.0), 129);
  ExpectRuns(ctx, p, {{32, 1.0 / 16, 1}, {16, 1.0 / 8, 1}, {16, 0.25, 1}, {16, 0.5, 1}, {48, 1.0, 1}});
  ExpectHalfSpaceCopiesTheLastSublayer(ctx);
}

TEST(GradedMesh, ALayerBoundaryInsideAZoneSplitsIt) {
  // Layer 1 (3 m) covers zones 1 and 2 and half of zone 3 [2,4): 16 + 16 + 8 sublayers; the
  // half-space row takes the other half of zone 3 (8 x 1/8) and zones 4..8 whole.
  Profile3D p = MakeProfile3D({3.0, 0.0}, {150.0, 400.0}, {0.3, 0.4}, {1800.0, 2000.0}, 0.02);
  SublayerZones z;
  ASSERT_EQ(FS_GetSubLParm(p.View(), 1, 16, 1.0, 64.0, z), 0);
  EXPECT_EQ(z.mTop, 1);
  EXPECT_EQ(z.nTop, 16);
  EXPECT_EQ(z.hTop, 1.0 / 16);
  EXPECT_EQ(z.mBot, 3);
  EXPECT_EQ(z.nBot, 8);
  EXPECT_EQ(z.hBot, 1.0 / 8);
  ASSERT_EQ(FS_GetSubLParm(p.View(), 2, 16, 1.0, 64.0, z), 0);
  EXPECT_EQ(z.mTop, 3);
  EXPECT_EQ(z.nTop, 8);
  EXPECT_EQ(z.mBot, 9);  // the limit lies on the top of zone 9: nothing of it
  EXPECT_EQ(z.nBot, 0);

  MeshSettings settings;
  settings.Enhanced3D = 1;
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), settings, 16.0), 129);
  ExpectRuns(
      ctx, p,
      {{32, 1.0 / 16, 1}, {8, 1.0 / 8, 1}, {8, 1.0 / 8, 2}, {16, 0.25, 2}, {16, 0.5, 2}, {48, 1.0, 2}});
}

TEST(GradedMesh, LayersBelowTheDepthLimitAreNotMeshed) {
  // Layer 1 (100 m) crosses the limit of 64 m; the half-space row starts below it.
  Profile3D p = MakeProfile3D({100.0, 0.0}, {150.0, 400.0}, {0.3, 0.4}, {1800.0, 2000.0}, 0.0);
  SublayerZones z;
  ASSERT_EQ(FS_GetSubLParm(p.View(), 2, 16, 1.0, 64.0, z), 0);
  EXPECT_EQ(z.nTop + z.nBot + z.mTop + z.mBot, 0);
  MeshSettings settings;
  settings.Enhanced3D = 1;
  ThinLayerContext ctx;
  ASSERT_EQ(FS_PreMesh(ctx, p.View(), settings, 16.0), 129);
  EXPECT_EQ(ctx.mu[129], p.model.Mu[1]);
}

TEST(GradedMesh, ALayerBoundaryOnAZoneBoundaryLeavesNoSliverOfRounding) {
  // The 20-layer soil model sums its 30 m of soil to 29.999999999999996 m, and zones end at
  // 30 m for the wavelengths 7.5, 15, 30, 60 and 120 (and at 30 m or 40 m for 10): the zone
  // part left between the two is no sublayer. The meshes still reach the depth limit, and
  // their modes solve.
  for (double damping : {0.0, 0.02}) {
    Profile3D p = test::SoilProfile3D(20, damping);
    MeshSettings settings;
    settings.Enhanced3D = 1;
    for (double lambda : {7.5, 10.0, 15.0, 30.0, 60.0, 120.0}) {
      SCOPED_TRACE(::testing::Message() << "damping " << damping << ", wavelength " << lambda);
      ThinLayerContext ctx;
      ASSERT_GT(FS_PreMesh(ctx, p.View(), settings, lambda), 0);
      double depth = 0.0;
      double thinnest = lambda;
      for (int e = 1; e < ctx.NLA; ++e) {
        depth += ctx.h[e];
        thinnest = std::fmin(thinnest, ctx.h[e]);
      }
      EXPECT_GT(thinnest, 1e-6 * lambda);
      EXPECT_NEAR(depth, 4.0 * lambda, 1e-9 * lambda);
      if (lambda == 60.0) {
        const double omega = 2.0 * std::acos(-1.0) * test::Velocity2D(p, lambda) / lambda;
        EXPECT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
      }
    }
  }
}

TEST(ThinLayerMesh, InvalidProfilesSettingsAndWavelengthsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> h, vs, nu;
  };
  const std::vector<Case> cases = {
      {"zero thickness", {0.0, 0.0}, {150.0, 400.0}, {0.3, 0.4}},
      {"negative half-space row", {1.0, -1.0}, {150.0, 400.0}, {0.3, 0.4}},
      {"Poisson's ratio 0.5", {1.0, 0.0}, {150.0, 400.0}, {0.5, 0.4}},
      {"Poisson's ratio above 0.5", {1.0, 0.0}, {150.0, 400.0}, {0.3, 0.7}},
      {"velocity not a number", {1.0, 0.0}, {nan, 400.0}, {0.3, 0.4}},
      {"thickness not a number", {nan, 0.0}, {150.0, 400.0}, {0.3, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Poisson's ratio 0.5 and above: the profile is built from Vs and rho only.
    Profile3D p = MakeProfile3D(c.h, c.vs, {0.3, 0.3}, {1800.0, 2000.0}, 0.0);
    p.model.Nu[1] = c.nu[0];
    p.model.Nu[2] = c.nu[1];
    ThinLayerContext ctx;
    EXPECT_EQ(CheckLayerProfile(p.View()), -1);
    EXPECT_EQ(FS_CalcNLA(p.View(), MeshSettings{}, 4.0), -1);
    EXPECT_EQ(FS_PreMesh(ctx, p.View(), MeshSettings{}, 4.0), -1);
    EXPECT_EQ(ctx.NLA, 0);
  }
  Profile3D good = MakeProfile3D({1.0, 0.0}, {150.0, 400.0}, {0.3, 0.4}, {1800.0, 2000.0}, 0.0);
  ThinLayerContext ctx;
  for (double lambda : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{}, lambda), -1);
  }
  EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{0, 4.0, 0}, 4.0), -1);
  EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{16, 0.0, 0}, 4.0), -1);
  // Meshes beyond the table limit are refused after counting, without building anything.
  EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{4096, 4.0, 0}, 4.0), -1);
  EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{16, 1e12, 1}, 4.0), -1);
  EXPECT_EQ(FS_PreMesh(ctx, good.View(), MeshSettings{1, 1e12, 0}, 4.0), -1);
  EXPECT_EQ(ctx.NLA, 0);
}

// The bound a run is checked against holds the mesh at every wavelength: random profiles (thin
// and thick layers, with and without a half-space thickness) meshed at wavelengths from far
// below their thinnest layer to far above their depth never have more entries.
TEST(ThinLayerMesh, NoWavelengthMeshesMoreEntriesThanTheBound) {
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int sublayerCounts[] = {1, 2, 3, 5, 16, 37};
  const double bulbs[] = {0.3, 1.0, 1.75, 4.0, 7.5};
  int meshes = 0;
  for (int profile = 0; profile < 40; ++profile) {
    const int n = 1 + static_cast<int>(unit(random) * 7);
    std::vector<double> h(static_cast<std::size_t>(n)), vs, nu, rho;
    for (int i = 0; i < n; ++i) {
      h[static_cast<std::size_t>(i)] = std::pow(10.0, -1.0 + 3.0 * unit(random));
      vs.push_back(150.0 + 50.0 * i);
      nu.push_back(0.3);
      rho.push_back(1800.0);
    }
    if (profile % 2 == 0) h.back() = 0.0;
    Profile3D p = MakeProfile3D(h, vs, nu, rho, 0.02);
    for (int nSub : sublayerCounts)
      for (double bulb : bulbs)
        for (int enhanced : {0, 1}) {
          const MeshSettings settings{nSub, bulb, enhanced};
          const double bound = MostMeshEntries(n, settings);
          for (int k = 0; k <= 120; ++k) {
            const double lambda = std::pow(10.0, -3.0 + 0.05 * k);
            const int entries = enhanced == 1 ? FS_DiscritizLayers(1, lambda, p.View(), settings, nullptr)
                                              : FS_CalcNLA(p.View(), settings, lambda);
            ASSERT_GT(entries, 0);
            ASSERT_LE(entries, bound) << "profile " << profile << ", " << nSub << " sublayers, bulb " << bulb
                                      << ", graded " << enhanced << ", lambda " << lambda;
            ++meshes;
          }
        }
  }
  EXPECT_GT(meshes, 100000);
}

// The largest depth the bound allows: within the engine's table, a little more is not; 256
// sublayers of the graded mesh at 1.75 wavelengths exceed the table at some wavelength.
TEST(ThinLayerMesh, TheMostDepthKeepsTheBoundWithinTheTable) {
  for (int enhanced : {0, 1})
    for (int nSub : {1, 16, 100, 256, 1000})
      for (int layers : {1, 10, 400}) {
        SCOPED_TRACE(testing::Message()
                     << nSub << " sublayers, " << layers << " layers, graded " << enhanced);
        const double most = MostDispBulb(layers, MeshSettings{nSub, 1.0, enhanced});
        ASSERT_GT(most, 0.0);
        EXPECT_LE(MostMeshEntries(layers, MeshSettings{nSub, most, enhanced}), kMaxThinLayerEntries + 1e-9);
        EXPECT_GT(MostMeshEntries(layers, MeshSettings{nSub, most * 1.001, enhanced}), kMaxThinLayerEntries);
      }
  EXPECT_EQ(MostDispBulb(1100, MeshSettings{16, 1.0, 1}), 0.0) << "the layers alone exceed the table";
  const MeshSettings enhanced256{256, 1.75, 1};
  EXPECT_GT(MostMeshEntries(3, enhanced256), kMaxThinLayerEntries);
  Profile3D p =
      MakeProfile3D({2.0, 4.0, 0.0}, {150.0, 250.0, 400.0}, {0.3, 0.33, 0.35}, {1800.0, 1900.0, 2000.0}, 0.0);
  EXPECT_EQ(FS_DiscritizLayers(1, 4.0, p.View(), enhanced256, nullptr), -1);
  EXPECT_LE(MostMeshEntries(3, MeshSettings{128, 1.75, 1}), kMaxThinLayerEntries);
}

// The fundamental Rayleigh mode of the meshed profile: the root with the largest real
// wavenumber among the propagating ones (no damping: real roots).
double FundamentalVelocity(ThinLayerContext& ctx, double f) {
  const double omega = 2.0 * std::acos(-1.0) * f;
  if (ThinLayerSolveModes(ctx, omega * omega) != 1) return 0.0;
  double k = 0.0;
  for (int m = 1; m <= ctx.nDof; ++m) {
    const numerics::DComplex km = ctx.wavenumbers[m];
    if (std::fabs(km.im) <= 1e-9 * std::fabs(km.re) && std::fabs(km.re) > k) k = std::fabs(km.re);
  }
  return k > 0.0 ? omega / k : 0.0;
}

TEST(ThinLayerMesh, TheMeshedFundamentalModeAgreesWithThe2DKernel) {
  // Linear sublayers make the thin-layer wave slightly fast: with lambda / 16 throughout, by a
  // few tenths of a percent while the top layer (2 m) holds several sublayers, up to about
  // 1.5 % at wavelengths of 8 m and more, where it holds only two to four; the graded mesh,
  // sixteen times finer at the top, stays within 0.05 %.
  Profile3D p = test::SoftOverStiff3D(0.0);
  struct Case {
    int graded;
    double lambda, tol;
  };
  for (const Case& c : {Case{0, 2.0, 0.01}, Case{0, 4.0, 0.01}, Case{1, 2.0, 1e-3}, Case{1, 8.0, 1e-3}}) {
    SCOPED_TRACE(::testing::Message() << "graded " << c.graded << ", wavelength " << c.lambda);
    const double v2d = test::Velocity2D(p, c.lambda);
    ThinLayerContext ctx;
    ASSERT_GT(FS_PreMesh(ctx, p.View(), MeshSettings{16, 4.0, c.graded}, c.lambda), 0);
    EXPECT_TRUE(test::NearRel(v2d, FundamentalVelocity(ctx, v2d / c.lambda), c.tol));
  }
}

}  // namespace
}  // namespace zv::model
