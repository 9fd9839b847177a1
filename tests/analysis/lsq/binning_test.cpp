#include "analysis/lsq/binning.h"

#include <cmath>
#include <functional>
#include <vector>

#include "tests/util/test_util.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

using test::NearAll;

// Scattered points and the 1-based outputs of one binning.
struct Points {
  std::vector<double> x{0.0};  // element 0 unused
  std::vector<double> y{0.0};
  void Add(double xi, double yi) {
    x.push_back(xi);
    y.push_back(yi);
  }
  int n() const { return static_cast<int>(x.size()) - 1; }
};

struct Bins {
  std::vector<double> x, v, sd;
  explicit Bins(int n) : x(n + 1, -1.0), v(n + 1, -1.0), sd(n + 1, -1.0) {}
};

TEST(Binning, BinEdgesCentresAndWindowsForEverySpacing) {
  struct Case {
    const char* name;
    BinSpacing spacing;
    std::vector<double> edges;  // lo of every bin, then hi of the last
    std::vector<double> centres;
  };
  const double given[] = {0.0, 5.0, 10.0, 20.0};
  const double single[] = {0.0, 12.0};
  const Case cases[] = {
      {"equal",
       {10, 110, 10, 5, 1.0, nullptr},
       {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110},
       {15, 25, 35, 45, 55, 65, 75, 85, 95, 105}},
      {"logarithmic", {1, 100, 2, 5, -1.0, nullptr}, {1, 10, 100}, {std::sqrt(10.0), std::sqrt(1000.0)}},
      {"geometric", {1, 4, 2, 5, 2.0, nullptr}, {1, 2, 4}, {1.5, 3}},
      {"given centres", {4, 30, 3, 5, 1.07, given}, {4, 7.5, 15, 30}, {5, 10, 20}},
      {"one given centre", {4, 30, 1, 5, 1.0, single}, {4, 30}, {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> lo, centre;
    for (int i = 1; i <= c.spacing.nBins; ++i) {
      const BinGeometry g = BinAt(c.spacing, i);
      lo.push_back(g.lo);
      centre.push_back(g.centre);
      if (i > 1) {
        EXPECT_NEAR(g.lo, BinAt(c.spacing, i - 1).hi, 1e-12);
      }
      if (i == c.spacing.nBins) lo.push_back(g.hi);
    }
    EXPECT_TRUE(NearAll(c.edges, lo, 1e-12));
    EXPECT_TRUE(NearAll(c.centres, centre, 1e-12));
  }
  // Geometric growth 1.07 over 50 bins: the last bin is about 27.5 times as wide as the first.
  const BinSpacing geo{1, 100, 50, 5, 1.07, nullptr};
  const BinGeometry first = BinAt(geo, 1), last = BinAt(geo, 50);
  EXPECT_NEAR((last.hi - last.lo) / (first.hi - first.lo), std::pow(1.07, 49), 1e-9);
  EXPECT_NEAR(last.hi, 100.0, 1e-12);
  // Windows a fifth of the range wide, stretched inwards where they overhang.
  const BinSpacing eq{10, 110, 10, 5, 1.0, nullptr};
  EXPECT_EQ(BinAt(eq, 1).windowLo, -5.0 + 10.0);
  EXPECT_EQ(BinAt(eq, 1).windowHi, 30.0);
  EXPECT_EQ(BinAt(eq, 5).windowLo, 45.0);
  EXPECT_EQ(BinAt(eq, 5).windowHi, 65.0);
  EXPECT_EQ(BinAt(eq, 10).windowLo, 90.0);
  EXPECT_EQ(BinAt(eq, 10).windowHi, 115.0);
  // Logarithmic windows are formed in log10 x: 1..100 over 2 decades, nSpan 4: half a decade.
  const BinGeometry lg = BinAt({1, 100, 4, 4, -1.0, nullptr}, 2);
  EXPECT_NEAR(std::log10(lg.windowLo), 0.5, 1e-12);
  EXPECT_NEAR(std::log10(lg.windowHi), 1.0, 1e-12);
}

// Dense points of y(x) over [1, 100], equally spaced in log10 x.
Points Sample(const std::function<double(double)>& f) {
  Points p;
  for (int k = 0; k <= 200; ++k) {
    const double x = std::pow(10.0, 2.0 * k / 200.0);
    p.Add(x, f(x));
  }
  return p;
}

TEST(Binning, LocalFitsReproduceFunctionsOfTheirOrderInLogX) {
  struct Case {
    const char* name;
    std::function<double(double)> f;
    int polyOrder;
  };
  const Case cases[] = {
      {"log-linear with 2 coefficients", [](double x) { return 100.0 + 50.0 * std::log10(x); }, 2},
      {"log-quadratic with 3 coefficients",
       [](double x) { return 150.0 - 30.0 * std::log10(x) + 12.0 * std::pow(std::log10(x), 2); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Points p = Sample(c.f);
    for (const double ratio : {1.0, -1.0, 1.07}) {
      SCOPED_TRACE(::testing::Message() << "ratio " << ratio);
      const int nBins = 12;
      Bins b(nBins);
      const int valued = CompactDsp_f(b.x.data(), b.v.data(), b.sd.data(), 1.0, 100.0, nBins, 4, c.polyOrder,
                                      p.n(), p.x.data(), p.y.data(), 1, ratio, nullptr);
      EXPECT_EQ(valued, nBins);
      for (int i = 1; i <= nBins; ++i) EXPECT_NEAR(b.v[i], c.f(b.x[i]), 1e-9) << "bin " << i;
      Bins bw(nBins);
      CompactDsp_w(bw.x.data(), bw.v.data(), bw.sd.data(), 1.0, 100.0, nBins, 4, c.polyOrder, p.n(),
                   p.x.data(), p.y.data(), ratio);
      EXPECT_TRUE(NearAll(b.v, bw.v, 0.0, 1e-12));
    }
  }
}

TEST(Binning, EmptyBinsOnePointWindowsAndOneSidedWindows) {
  // Ten bins of width 10 over [10, 110); the window of each is its own bin.
  Points p;
  p.Add(32, 200);  // bin 3: two points around the centre 35
  p.Add(38, 260);
  p.Add(33, -5);   // negative: ignored entirely
  p.Add(55, 300);  // bin 5: a single point
  p.Add(71, 400);  // bin 7: two points, both below the centre 75
  p.Add(73, 410);
  Bins f(10);
  const int valued = CompactDsp_f(f.x.data(), f.v.data(), f.sd.data(), 10, 110, 10, 10, 2, p.n(), p.x.data(),
                                  p.y.data(), 1, 1.0, nullptr);
  EXPECT_EQ(valued, 2);
  const double t32 = std::log10(32.0), t38 = std::log10(38.0), tc = std::log10(35.0);
  const double line = 200.0 + (260.0 - 200.0) * (tc - t32) / (t38 - t32);
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(::testing::Message() << "bin " << i);
    EXPECT_EQ(f.x[i], 5.0 + 10.0 * i);
    switch (i) {
      case 3:
        EXPECT_NEAR(f.v[3], line, 1e-10);
        EXPECT_NEAR(f.sd[3], 30.0, 1e-10);  // values 200 and 260
        break;
      case 5:
        EXPECT_EQ(f.v[5], 300.0);
        EXPECT_EQ(f.sd[5], 0.0);
        break;
      default:  // empty, and bin 7 whose window points lie on one side of the centre
        EXPECT_EQ(f.v[i], 0.0);
        EXPECT_EQ(f.sd[i], 0.0);
    }
  }
  Bins w(10);
  CompactDsp_w(w.x.data(), w.v.data(), w.sd.data(), 10, 110, 10, 10, 2, p.n(), p.x.data(), p.y.data(), 1.0);
  EXPECT_NEAR(w.v[3], line, 1e-10);
  EXPECT_EQ(w.v[5], 0.0);  // one window point gives no value in the wavelength variant
  EXPECT_EQ(w.sd[5], 0.0);
  // Without bins nothing is made; a window divisor below 1 is refused.
  EXPECT_EQ(CompactDsp_f(f.x.data(), f.v.data(), f.sd.data(), 10, 110, 0, 10, 2, p.n(), p.x.data(),
                         p.y.data(), 1, 1.0, nullptr),
            0);
  EXPECT_EQ(CompactDsp_f(f.x.data(), f.v.data(), f.sd.data(), 10, 110, 10, 0, 2, p.n(), p.x.data(),
                         p.y.data(), 1, 1.0, nullptr),
            -1);
}

TEST(Binning, StandardDeviationsMatchADirectComputationWithTheirFloor) {
  const std::vector<std::vector<double>> sets = {
      {90, 100, 110, 120}, {250, 250, 250}, {0, 100}, {300, 301, 302, 299}};
  for (const auto& ys : sets) {
    SCOPED_TRACE(::testing::Message() << ys.size() << " values from " << ys[0]);
    Points p;
    for (std::size_t k = 0; k < ys.size(); ++k)
      p.Add(31.0 + 8.0 * (k + 0.5) / ys.size(), ys[k]);  // inside bin 3, around 35
    double mean = 0.0;
    for (double y : ys) mean += y / ys.size();
    double var = 0.0;
    for (double y : ys) var += (y - mean) * (y - mean) / ys.size();
    const double expected = std::max(std::sqrt(var), 0.05 * mean);
    Bins b(10);
    CompactDsp_f(b.x.data(), b.v.data(), b.sd.data(), 10, 110, 10, 10, 2, p.n(), p.x.data(), p.y.data(), 1,
                 1.0, nullptr);
    EXPECT_NEAR(b.sd[3], expected, 1e-9);
  }
}

TEST(Binning, GivenCentresUseTheEqualWidthWindow) {
  // Centres 5, 10, 20 over [4, 30]; nSpan 2 gives windows 13 wide, stretched at the ends.
  const double centres[] = {0.0, 5.0, 10.0, 20.0};
  const BinGeometry g1 = BinAt({4, 30, 3, 2, 1.0, centres}, 1);
  EXPECT_EQ(g1.windowLo, -1.5);
  EXPECT_EQ(g1.windowHi, 11.5 + 5.5);
  Points p;
  for (double x : {4.5, 6.0, 9.0, 12.0, 16.0, 25.0}) p.Add(x, 100.0 + 40.0 * std::log10(x));
  Bins b(3);
  CompactDsp_f(b.x.data(), b.v.data(), b.sd.data(), 4, 30, 3, 2, 2, p.n(), p.x.data(), p.y.data(), 2, 1.07,
               centres);
  EXPECT_TRUE(NearAll({5, 10, 20}, {b.x[1], b.x[2], b.x[3]}, 0.0));
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(b.v[i], 100.0 + 40.0 * std::log10(b.x[i]), 1e-10);
}

}  // namespace
}  // namespace zv::analysis
