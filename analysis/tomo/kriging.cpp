#include "analysis/tomo/kriging.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "numerics/linalg.h"

namespace zv::analysis {
namespace {

// Initial search window as a share of the region's width and height, and the step by which a
// side moves out per round, as a share of the initial window.
constexpr double kWindowShare = 0.15;
constexpr double kGrowthShare = 0.2;
// ludcmp puts this value in place of an exactly zero pivot.
constexpr double kReplacedPivot = 1.0e-20;

// Element (i, j), 1-based, of the flat column-major n x n matrix of the toolkit.
inline std::size_t At(int i, int j, int n) {
  return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i);
}

bool FiniteWidth(double lo, double hi) {
  return std::isfinite(lo) && std::isfinite(hi) && hi > lo;
}

struct Sample {
  double x;
  double y;
  double z;
};

// The finite samples, those at one (x, y) merged into one with their mean z, in the order of
// each group's first sample.
std::vector<Sample> MergedSamples(const double* x, const double* y, const double* z, int n) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i])) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
  struct Group {
    int first;
    Sample sample;
  };
  std::vector<Group> groups;
  for (std::size_t k = 0; k < order.size();) {
    const int head = order[k];
    double sum = 0.0;
    int first = head;
    std::size_t e = k;
    for (; e < order.size() && x[order[e]] == x[head] && y[order[e]] == y[head]; ++e) {
      sum += z[order[e]];
      first = std::min(first, order[e]);
    }
    groups.push_back({first, {x[head], y[head], sum / static_cast<double>(e - k)}});
    k = e;
  }
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.first < b.first; });
  std::vector<Sample> merged;
  merged.reserve(groups.size());
  for (const Group& g : groups) merged.push_back(g.sample);
  return merged;
}

}  // namespace

double Variogram(int model, double h, double c0, double c, double a) {
  switch (model) {
    case kSpherical: {
      if (h >= a) return c0 + c;
      const double r = h / a;
      return c0 + c * (1.5 * r - 0.5 * r * r * r);
    }
    case kExponential:
      return c0 + c * (1.0 - std::exp(-3.0 * h / a));
    case kGaussian:
      return c0 + c * (1.0 - std::exp(-3.0 * h * h / (a * a)));
    default:
      return c0 + c;
  }
}

int GetSamples(const double* x, const double* y, const double* z, int n, const KrigBounds& bounds, double x0,
               double y0, std::vector<double>& bx, std::vector<double>& by, std::vector<double>& bz,
               int& count, KrigWindow* window, int* rounds) {
  const double wx = kWindowShare * (bounds.xmax - bounds.xmin);
  const double wy = kWindowShare * (bounds.ymax - bounds.ymin);
  int eL = 0, eR = 0, eB = 0, eT = 0;
  bx.clear();
  by.clear();
  bz.clear();
  count = 0;
  for (int round = 1; round <= kMaxWindowRounds; ++round) {
    KrigWindow w;
    w.left = std::max(x0 - 0.5 * wx - kGrowthShare * wx * eL, bounds.xmin);
    w.right = std::min(x0 + 0.5 * wx + kGrowthShare * wx * eR, bounds.xmax);
    w.bottom = std::max(y0 - 0.5 * wy - kGrowthShare * wy * eB, bounds.ymin);
    w.top = std::min(y0 + 0.5 * wy + kGrowthShare * wy * eT, bounds.ymax);
    if (window) *window = w;
    if (rounds) *rounds = round;
    bool q1 = false, q2 = false, q3 = false, q4 = false;
    for (int i = 0; i < n; ++i) {
      const double xi = x[i];
      const double yi = y[i];
      const bool right = x0 < xi && xi <= w.right;
      const bool left = w.left <= xi && xi <= x0;
      const bool up = y0 < yi && yi <= w.top;
      const bool down = w.bottom <= yi && yi <= y0;
      bool taken = true;
      if (right && up) {
        q1 = true;
      } else if (left && up) {
        q2 = true;
      } else if (left && down) {
        q3 = true;
      } else if (right && down) {
        q4 = true;
      } else {
        taken = false;
      }
      if (taken) {
        bx.push_back(xi);
        by.push_back(yi);
        bz.push_back(z[i]);
      }
    }
    if (q1 || q2 || q3 || q4) {
      count = static_cast<int>(bx.size());
      return 0;
    }
    // Each empty quadrant pushes out its two sides by one step; all four are empty here, so
    // every side moves out by two steps.
    eL += 2;
    eR += 2;
    eB += 2;
    eT += 2;
    if (w.left <= bounds.xmin && w.right >= bounds.xmax && w.bottom <= bounds.ymin && w.top >= bounds.ymax)
      return -1;
  }
  return -1;
}

int KrigingWeights(int model, int s, const double* x, const double* y, double c0, double c, double a,
                   double x0, double y0, std::vector<double>& w) {
  w.clear();
  if (s < 1) return -1;
  const int m = s + 1;
  std::vector<double> g(static_cast<std::size_t>(m) * static_cast<std::size_t>(m) + 1, 0.0);
  for (int i = 1; i <= s; ++i) {
    g[At(i, i, m)] = Variogram(model, 0.0, c0, c, a);
    for (int j = i + 1; j <= s; ++j) {
      const double h = std::hypot(x[i - 1] - x[j - 1], y[i - 1] - y[j - 1]);
      g[At(i, j, m)] = g[At(j, i, m)] = Variogram(model, h, c0, c, a);
    }
    g[At(i, m, m)] = g[At(m, i, m)] = 1.0;
  }
  g[At(m, m, m)] = 0.0;
  std::vector<double> rhs(static_cast<std::size_t>(m) + 1, 0.0);
  for (int i = 1; i <= s; ++i) rhs[i] = Variogram(model, std::hypot(x[i - 1] - x0, y[i - 1] - y0), c0, c, a);
  rhs[m] = 1.0;
  std::vector<int> indx(static_cast<std::size_t>(m) + 1, 0);
  double parity = 1.0;
  if (zv::model::ludcmp(g.data(), m, indx.data(), parity) < 0) return -1;
  for (int j = 1; j <= m; ++j)
    if (g[At(j, j, m)] == kReplacedPivot) return -1;
  zv::model::lubksb(g.data(), m, indx.data(), rhs.data());
  w.assign(rhs.begin() + 1, rhs.begin() + 1 + s);
  for (double v : w) {
    if (!std::isfinite(v)) {
      w.clear();
      return -1;
    }
  }
  return 0;
}

int kriging(int model, int s, const double* z, const double* x, const double* y, double c0, double c,
            double a, double x0, double y0, double& estimate) {
  std::vector<double> w;
  estimate = kNoData;
  if (KrigingWeights(model, s, x, y, c0, c, a, x0, y0, w) < 0) return -1;
  double sum = 0.0;
  for (int i = 0; i < s; ++i) sum += w[static_cast<std::size_t>(i)] * z[i];
  if (!std::isfinite(sum)) return -1;
  estimate = sum < 0.0 ? 0.0 : sum;
  return 0;
}

int DoKriging(const double* x, const double* y, const double* z, int n, double* gridX, double* gridY, int nx,
              int ny, double* gridZ, const KrigBounds& bounds, KrigingSummary* summary) {
  if (nx < 1 || ny < 1 || !FiniteWidth(bounds.xmin, bounds.xmax) || !FiniteWidth(bounds.ymin, bounds.ymax))
    return -1;
  KrigingSummary result;
  const std::vector<Sample> samples = MergedSamples(x, y, z, n);
  result.samples = static_cast<int>(samples.size());
  std::vector<double> sx, sy, sz;
  sx.reserve(samples.size());
  sy.reserve(samples.size());
  sz.reserve(samples.size());
  for (const Sample& p : samples) {
    sx.push_back(p.x);
    sy.push_back(p.y);
    sz.push_back(p.z);
  }
  for (int i = 0; i <= nx; ++i) gridX[i] = bounds.xmin + i * (bounds.xmax - bounds.xmin) / nx;
  for (int j = 0; j <= ny; ++j) gridY[j] = bounds.ymin + j * (bounds.ymax - bounds.ymin) / ny;
  const double range = 0.5 * std::hypot(bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin);
  std::vector<double> bx, by, bz;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      double& node =
          gridZ[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx + 1) + static_cast<std::size_t>(i)];
      node = kNoData;
      int count = 0;
      if (GetSamples(sx.data(), sy.data(), sz.data(), result.samples, bounds, gridX[i], gridY[j], bx, by, bz,
                     count) < 0 ||
          count <= 2) {
        ++result.tooFew;
        continue;
      }
      const double mean = std::accumulate(bz.begin(), bz.end(), 0.0) / count;
      if (std::all_of(bz.begin(), bz.end(), [&](double v) { return v == bz.front(); })) {
        node = bz.front() < 0.0 ? 0.0 : bz.front();
        ++result.computed;
        continue;
      }
      double variance = 0.0;
      for (double v : bz) variance += (v - mean) * (v - mean);
      variance /= count;
      double estimate = kNoData;
      if (kriging(kExponential, count, bz.data(), bx.data(), by.data(), 0.0, variance, range, gridX[i],
                  gridY[j], estimate) < 0) {
        ++result.unsolvable;
        continue;
      }
      node = estimate;
      ++result.computed;
    }
  }
  if (summary) *summary = result;
  return 0;
}

}  // namespace zv::analysis
