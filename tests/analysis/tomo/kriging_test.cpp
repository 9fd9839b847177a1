// Ordinary kriging of the tomography grid: the variogram models, the kriging weights against an
// independent dense solve, exact interpolation at a sample, the search window, the grid's
// no-data nodes and the image against a solve of every node on its own.

#include "analysis/tomo/kriging.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace zv::analysis {
namespace {

// Weights and estimates come from one LU solve of a system of at most a few dozen unknowns with
// condition numbers below 1e5 here: 1e-9 relative leaves ample room for rounding.
constexpr double kTight = 1e-9;

TEST(Kriging, TheThreeVariogramModelsGiveTheirValuesAtGivenLags) {
  struct Case {
    int model;
    double h, c0, c, a, expected;
  };
  const Case cases[] = {
      {kSpherical, 0.0, 1.0, 2.0, 10.0, 1.0},
      {kSpherical, 5.0, 1.0, 2.0, 10.0, 1.0 + 2.0 * (0.75 - 0.0625)},
      {kSpherical, 10.0, 1.0, 2.0, 10.0, 3.0},
      {kSpherical, 25.0, 1.0, 2.0, 10.0, 3.0},
      {kExponential, 0.0, 0.5, 2.0, 10.0, 0.5},
      {kExponential, 10.0, 0.0, 2.0, 10.0, 2.0 * (1.0 - std::exp(-3.0))},
      {kExponential, 2.5, 0.0, 4.0, 10.0, 4.0 * (1.0 - std::exp(-0.75))},
      {kGaussian, 5.0, 0.0, 2.0, 10.0, 2.0 * (1.0 - std::exp(-0.75))},
      {kGaussian, 20.0, 1.0, 2.0, 10.0, 1.0 + 2.0 * (1.0 - std::exp(-12.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "model " << c.model << " h " << c.h);
    EXPECT_NEAR(Variogram(c.model, c.h, c.c0, c.c, c.a), c.expected, 1e-14);
  }
}

struct Configuration {
  std::vector<double> x, y, z;
};

Configuration RandomConfiguration(std::mt19937& rng, int s) {
  std::uniform_real_distribution<double> position(0.0, 50.0);
  std::uniform_real_distribution<double> velocity(100.0, 400.0);
  Configuration c;
  for (int i = 0; i < s; ++i) {
    c.x.push_back(position(rng));
    c.y.push_back(position(rng));
    c.z.push_back(velocity(rng));
  }
  return c;
}

// The ordinary-kriging system solved densely by Eigen, independently of the toolkit.
std::vector<double> DenseWeights(const Configuration& c, double sill, double range, double x0, double y0) {
  const int s = static_cast<int>(c.x.size());
  Eigen::MatrixXd g = Eigen::MatrixXd::Zero(s + 1, s + 1);
  Eigen::VectorXd rhs(s + 1);
  auto gamma = [&](double h) { return sill * (1.0 - std::exp(-3.0 * h / range)); };
  for (int i = 0; i < s; ++i) {
    for (int j = 0; j < s; ++j) g(i, j) = gamma(std::hypot(c.x[i] - c.x[j], c.y[i] - c.y[j]));
    g(i, s) = g(s, i) = 1.0;
    rhs(i) = gamma(std::hypot(c.x[i] - x0, c.y[i] - y0));
  }
  rhs(s) = 1.0;
  const Eigen::VectorXd w = g.fullPivLu().solve(rhs);
  return std::vector<double>(w.data(), w.data() + s);
}

TEST(Kriging, WeightsEqualAnIndependentDenseSolveSumToOneAndIgnoreTheSillScale) {
  std::mt19937 rng(20261215);
  std::uniform_real_distribution<double> node(0.0, 50.0);
  for (int trial = 0; trial < 20; ++trial) {
    const int s = 3 + trial % 12;
    const Configuration c = RandomConfiguration(rng, s);
    const double x0 = node(rng), y0 = node(rng), range = 35.0;
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " samples " << s);
    std::vector<double> w;
    ASSERT_EQ(KrigingWeights(kExponential, s, c.x.data(), c.y.data(), 0.0, 1.0, range, x0, y0, w), 0);
    const std::vector<double> dense = DenseWeights(c, 1.0, range, x0, y0);
    ASSERT_EQ(w.size(), dense.size());
    for (int i = 0; i < s; ++i) EXPECT_NEAR(w[i], dense[i], kTight * std::max(1.0, std::fabs(dense[i])));
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, kTight);
    std::vector<double> scaled;
    ASSERT_EQ(KrigingWeights(kExponential, s, c.x.data(), c.y.data(), 0.0, 2500.0, range, x0, y0, scaled), 0);
    for (int i = 0; i < s; ++i) EXPECT_NEAR(scaled[i], w[i], kTight * std::max(1.0, std::fabs(w[i])));
  }
}

TEST(Kriging, ANodeOnASampleReproducesItAndANegativeEstimateBecomesZero) {
  std::mt19937 rng(7);
  const Configuration c = RandomConfiguration(rng, 9);
  for (int i = 0; i < 9; ++i) {
    double estimate = 0.0;
    ASSERT_EQ(kriging(kExponential, 9, c.z.data(), c.x.data(), c.y.data(), 0.0, 300.0, 35.0, c.x[i], c.y[i],
                      estimate),
              0);
    EXPECT_NEAR(estimate, c.z[i], kTight * c.z[i]);
  }
  const double negative[] = {-120.0, -80.0, -100.0};
  double estimate = 1.0;
  ASSERT_EQ(
      kriging(kExponential, 3, negative, c.x.data(), c.y.data(), 0.0, 300.0, 35.0, 25.0, 25.0, estimate), 0);
  EXPECT_EQ(estimate, 0.0);
}

TEST(Kriging, CoincidentSamplesMakeTheSystemUnsolvableWithoutANumberComingOut) {
  const double x[] = {1.0, 1.0, 4.0};
  const double y[] = {2.0, 2.0, 5.0};
  const double z[] = {100.0, 200.0, 300.0};
  double estimate = 0.0;
  EXPECT_EQ(kriging(kExponential, 3, z, x, y, 0.0, 1.0, 10.0, 2.0, 3.0, estimate), -1);
  EXPECT_TRUE(std::isnan(estimate)) << "no-data, not a value of a singular solve";
}

// A 10 x 10 region with grid nodes on whole numbers (nx = ny = 10).
constexpr KrigBounds kRegion{0.0, 10.0, 0.0, 10.0};
constexpr int kN = 10;

std::vector<double> Krige(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& z, KrigingSummary* summary = nullptr) {
  std::vector<double> gx(kN + 1), gy(kN + 1), gz((kN + 1) * (kN + 1), -1.0);
  EXPECT_EQ(DoKriging(x.data(), y.data(), z.data(), static_cast<int>(x.size()), gx.data(), gy.data(), kN, kN,
                      gz.data(), kRegion, summary),
            0);
  EXPECT_EQ(gx[3], 3.0);
  EXPECT_EQ(gy[10], 10.0);
  return gz;
}

double Node(const std::vector<double>& grid, int i, int j) {
  return grid[static_cast<std::size_t>(j * (kN + 1) + i)];
}

TEST(Kriging, TheCentreOfAnEquilateralTriangleAloneInItsWindowTakesTheMean) {
  // The initial window of node (5, 5) reaches 0.75 either way; the triangle's radius is 0.3.
  const double r = 0.3, pi = std::acos(-1.0);
  std::vector<double> x, y;
  for (double deg : {90.0, 210.0, 330.0}) {
    x.push_back(5.0 + r * std::cos(deg * pi / 180.0));
    y.push_back(5.0 + r * std::sin(deg * pi / 180.0));
  }
  const std::vector<double> z = {150.0, 240.0, 330.0};
  const std::vector<double> grid = Krige(x, y, z);
  EXPECT_NEAR(Node(grid, 5, 5), 240.0, kTight * 240.0);
}

TEST(Kriging, AGridNodeOnASampleReproducesItAndTwoSamplesLeaveEveryNodeBlank) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> position(0.0, 10.0);
  std::vector<double> x = {3.0}, y = {4.0}, z = {275.0};
  // About nine samples in the initial window of a node.
  for (int i = 0; i < 400; ++i) {
    x.push_back(position(rng));
    y.push_back(position(rng));
    z.push_back(150.0 + 10.0 * x.back() + 5.0 * y.back());
  }
  KrigingSummary summary;
  const std::vector<double> grid = Krige(x, y, z, &summary);
  EXPECT_NEAR(Node(grid, 3, 4), 275.0, kTight * 275.0);
  EXPECT_EQ(summary.samples, 401);
  EXPECT_EQ(summary.computed + summary.tooFew + summary.unsolvable, (kN + 1) * (kN + 1));

  const std::vector<double> two = Krige({2.0, 7.0}, {2.0, 7.0}, {100.0, 200.0}, &summary);
  for (double v : two) EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(summary.tooFew, (kN + 1) * (kN + 1));
}

TEST(Kriging, CoincidentEqualAndNonFiniteSamplesNeverPutANumberThatIsNotOneInAComputedNode) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // Two samples at one place with different values, a group of equal values, samples that are
  // not finite.
  std::vector<double> x = {2.0, 2.0, 5.0, 8.0, 5.5, 6.0, 6.5, nan, 3.0, 9.0};
  std::vector<double> y = {2.0, 2.0, 8.0, 3.0, 5.5, 6.0, 6.5, 1.0, nan, 9.0};
  std::vector<double> z = {100.0, 300.0, 250.0, 260.0, 180.0, 180.0, 180.0, 200.0, 210.0, inf};
  KrigingSummary summary;
  const std::vector<double> grid = Krige(x, y, z, &summary);
  EXPECT_EQ(summary.samples, 6) << "three dropped, two merged";
  EXPECT_GT(summary.computed, 0);
  int blank = 0;
  for (double v : grid) {
    if (std::isnan(v)) {
      ++blank;
      continue;
    }
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 0.0);
  }
  EXPECT_EQ(blank, summary.tooFew + summary.unsolvable);

  // All found values equal (sill 0): every computed node takes the value.
  KrigingSummary equal;
  const std::vector<double> flat =
      Krige({1.0, 4.0, 7.0, 9.0}, {2.0, 8.0, 3.0, 6.0}, {180.0, 180.0, 180.0, 180.0}, &equal);
  EXPECT_GT(equal.computed, 0);
  for (double v : flat)
    if (!std::isnan(v)) {
      EXPECT_EQ(v, 180.0);
    }
}

// The image kriged node by node, each node solving its own system as `kriging` does, and the
// number of distinct sample sets among the nodes that need a system.
struct PerNodeImage {
  std::vector<double> grid;
  int systems = 0;
  int unsolvable = 0;
};

PerNodeImage KrigeEachNode(const Configuration& c, const KrigBounds& b, int nx, int ny) {
  PerNodeImage image;
  const double range = 0.5 * std::hypot(b.xmax - b.xmin, b.ymax - b.ymin);
  std::set<std::vector<double>> sets;
  std::vector<double> bx, by, bz;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const double x0 = b.xmin + i * (b.xmax - b.xmin) / nx, y0 = b.ymin + j * (b.ymax - b.ymin) / ny;
      double value = kNoData;
      int count = 0;
      if (GetSamples(c.x.data(), c.y.data(), c.z.data(), static_cast<int>(c.x.size()), b, x0, y0, bx, by, bz,
                     count) == 0 &&
          count > 2) {
        const double mean = std::accumulate(bz.begin(), bz.end(), 0.0) / count;
        double variance = 0.0;
        for (double v : bz) variance += (v - mean) * (v - mean);
        variance /= count;
        if (variance == 0.0) {
          value = bz.front();
        } else {
          std::vector<double> key = bx;
          key.insert(key.end(), by.begin(), by.end());
          sets.insert(key);
          if (kriging(kExponential, count, bz.data(), bx.data(), by.data(), 0.0, variance, range, x0, y0,
                      value) < 0)
            ++image.unsolvable;
        }
      }
      image.grid.push_back(value);
    }
  }
  image.systems = static_cast<int>(sets.size());
  return image;
}

TEST(Kriging, TheImageEqualsASolveOfEveryNodeOnItsOwnWithOneFactorisationPerDistinctWindow) {
  // Curves along a line: nodes between two curves share their windows' samples; sparse long
  // wavelengths leave the upper nodes with two samples or fewer.
  Configuration curves;
  for (double position : {0.0, 2.5, 6.0, 10.0}) {
    for (int k = 0; k < 15; ++k) {
      curves.x.push_back(position);
      curves.y.push_back(0.5 * std::pow(19.0, k / 14.0));
      curves.z.push_back(140.0 + 40.0 * std::log(curves.y.back()) + 3.0 * position + 5.0 * std::sin(1.3 * k));
    }
  }
  // Scattered samples, about two in a node's first window: many nodes stay blank.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> place(0.0, 10.0);
  std::uniform_real_distribution<double> velocity(120.0, 380.0);
  Configuration scattered;
  for (int i = 0; i < 80; ++i) {
    scattered.x.push_back(place(rng));
    scattered.y.push_back(place(rng));
    scattered.z.push_back(velocity(rng));
  }
  // Two samples nearer than rounding can tell apart: their systems cannot be solved.
  Configuration touching = curves;
  touching.x.insert(touching.x.end(), {5.0, 5.0});
  touching.y.insert(touching.y.end(), {0.0, 1e-20});
  touching.z.insert(touching.z.end(), {200.0, 260.0});
  struct Case {
    const char* name;
    const Configuration& samples;
    int nx, ny;
    bool sharing;     // nodes share their window's samples
    bool unsolvable;  // some nodes' systems cannot be solved
  };
  const Case cases[] = {{"curves", curves, 20, 10, true, false},
                        {"scattered", scattered, 10, 10, false, false},
                        {"touching", touching, 20, 10, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PerNodeImage expected = KrigeEachNode(c.samples, kRegion, c.nx, c.ny);
    std::vector<double> gx(c.nx + 1), gy(c.ny + 1), gz((c.nx + 1) * (c.ny + 1), -1.0);
    KrigingSummary summary;
    ASSERT_EQ(DoKriging(c.samples.x.data(), c.samples.y.data(), c.samples.z.data(),
                        static_cast<int>(c.samples.x.size()), gx.data(), gy.data(), c.nx, c.ny, gz.data(),
                        kRegion, &summary),
              0);
    int blank = 0;
    for (std::size_t k = 0; k < gz.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "node " << k % (c.nx + 1) << ", " << k / (c.nx + 1));
      ASSERT_EQ(std::isnan(gz[k]), std::isnan(expected.grid[k])) << gz[k] << " against " << expected.grid[k];
      if (std::isnan(gz[k])) {
        ++blank;
        continue;
      }
      EXPECT_NEAR(gz[k], expected.grid[k], kTight * std::fabs(expected.grid[k]));
    }
    EXPECT_GT(blank, 0);
    EXPECT_EQ(summary.unsolvable, expected.unsolvable);
    EXPECT_EQ(summary.systems, expected.systems) << "one factorisation per distinct set of window samples";
    if (c.sharing) {
      EXPECT_LT(summary.systems, summary.computed + summary.unsolvable);
    }
    if (c.unsolvable) {
      EXPECT_GT(summary.unsolvable, 0);
    }
  }
}

TEST(Kriging, RangesWithoutWidthComputeNothing) {
  const std::vector<double> x = {1.0, 2.0, 3.0}, y = {1.0, 2.0, 3.0}, z = {1.0, 2.0, 3.0};
  const KrigBounds flat[] = {
      {5.0, 5.0, 0.0, 10.0}, {0.0, 10.0, 3.0, 3.0}, {10.0, 0.0, 0.0, 10.0}, {0.0, std::nan(""), 0.0, 10.0}};
  for (const KrigBounds& b : flat) {
    std::vector<double> gx(3, -1.0), gy(3, -1.0), gz(9, -1.0);
    EXPECT_EQ(DoKriging(x.data(), y.data(), z.data(), 3, gx.data(), gy.data(), 2, 2, gz.data(), b), -1);
    EXPECT_EQ(gz, std::vector<double>(9, -1.0)) << "the grid stays as it was";
  }
}

TEST(Kriging, TheSearchWindowGrowsTowardsTheNearestSamplesAndStopsAtTheBounds) {
  const KrigBounds region{0.0, 100.0, 0.0, 100.0};
  std::vector<double> bx, by, bz;
  int count = 0, rounds = 0;
  KrigWindow window;
  // From the corner (0, 0) the right and top sides move 0.4 x 15 = 6 per round from 7.5: the
  // far corner (100, 100) is inside in round 17.
  const double x[] = {100.0, 150.0}, y[] = {100.0, 50.0}, z[] = {300.0, 200.0};
  ASSERT_EQ(GetSamples(x, y, z, 2, region, 0.0, 0.0, bx, by, bz, count, &window, &rounds), 0);
  EXPECT_EQ(count, 1) << "the sample beyond the bounds is never taken";
  EXPECT_EQ(bz, std::vector<double>{300.0});
  EXPECT_EQ(rounds, 17);
  EXPECT_EQ(window.right, 100.0);
  EXPECT_EQ(window.left, 0.0);

  // Nothing inside the bounds: the search ends once the window covers the region.
  ASSERT_EQ(GetSamples(x + 1, y + 1, z + 1, 1, region, 50.0, 50.0, bx, by, bz, count, &window, &rounds), -1);
  EXPECT_EQ(count, 0);
  EXPECT_LT(rounds, kMaxWindowRounds);
  EXPECT_EQ(window.left, 0.0);
  EXPECT_EQ(window.top, 100.0);

  // Bounds that are not finite never count as reached: the round cap ends the search.
  const KrigBounds broken{0.0, std::nan(""), 0.0, 100.0};
  EXPECT_EQ(GetSamples(x, y, z, 1, broken, 0.0, 0.0, bx, by, bz, count, &window, &rounds), -1);
  EXPECT_EQ(rounds, kMaxWindowRounds);
}

}  // namespace
}  // namespace zv::analysis
