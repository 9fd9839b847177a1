#include "analysis/tomo/kriging.h"

#include <algorithm>
#include <cmath>
#include <map>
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

namespace {

// The indices of the samples inside the search window of node (x0, y0), in input order; the
// search of GetSamples. Returns 0, or -1 when none was found.
int WindowSamples(const double* x, const double* y, int n, const KrigBounds& bounds, double x0, double y0,
                  std::vector<int>& found, KrigWindow* window = nullptr, int* rounds = nullptr) {
  const double wx = kWindowShare * (bounds.xmax - bounds.xmin);
  const double wy = kWindowShare * (bounds.ymax - bounds.ymin);
  int eL = 0, eR = 0, eB = 0, eT = 0;
  found.clear();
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
      if (taken) found.push_back(i);
    }
    if (q1 || q2 || q3 || q4) return 0;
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

// A grid node and the index of its estimate in the grid.
struct GridNode {
  double x;
  double y;
  std::size_t index;
};

// Covariance of the exponential model without nugget: C(h) = c - γ(h) = c exp(-3 h / a).
inline double ExponentialCovariance(double h, double c, double a) {
  return c * std::exp(-3.0 * h / a);
}

// The ordinary-kriging estimates of the nodes from the s samples (x, y, z) that all their
// windows hold, in the covariance form: with K the covariances of the samples, u = K^-1 z and v
// = K^-1 1 from one Cholesky factorisation, the estimate at a node with covariances k0 to the
// samples is k0.u + (1 - k0.v) sum(u) / sum(v). This is z.w for the weights w of the variogram
// form (γ = c - C makes the two systems the same under the weights' sum of 1), and costs one
// dot product per node. Returns -1, touching nothing, when K is not positive definite within
// rounding or the solution is not finite.
int CovarianceEstimates(int s, const double* x, const double* y, const double* z, double c, double a,
                        const std::vector<GridNode>& nodes, double* k, double* gridZ,
                        KrigingSummary& result) {
  // k holds at least s x s + 1 doubles; only the lower triangle is written and read.
  for (int j = 1; j <= s; ++j)
    for (int i = j; i <= s; ++i)
      k[At(i, j, s)] = ExponentialCovariance(std::hypot(x[i - 1] - x[j - 1], y[i - 1] - y[j - 1]), c, a);
  if (zv::numerics::CholeskyDecompose(k, s) < 0) return -1;
  std::vector<double> u(static_cast<std::size_t>(s) + 1, 0.0), v(static_cast<std::size_t>(s) + 1, 1.0);
  std::copy(z, z + s, u.begin() + 1);
  zv::numerics::CholeskySolve(k, s, u.data());
  zv::numerics::CholeskySolve(k, s, v.data());
  const double sumU = std::accumulate(u.begin() + 1, u.end(), 0.0);
  const double sumV = std::accumulate(v.begin() + 1, v.end(), 0.0);
  if (!std::isfinite(sumU) || !std::isfinite(sumV) || !(sumV > 0.0)) return -1;
  for (const GridNode& node : nodes) {
    double ku = 0.0, kv = 0.0;
    for (int i = 1; i <= s; ++i) {
      const double k0 = ExponentialCovariance(std::hypot(x[i - 1] - node.x, y[i - 1] - node.y), c, a);
      ku += k0 * u[static_cast<std::size_t>(i)];
      kv += k0 * v[static_cast<std::size_t>(i)];
    }
    const double estimate = ku + (1.0 - kv) * sumU / sumV;
    if (!std::isfinite(estimate)) {
      ++result.unsolvable;
      continue;
    }
    gridZ[node.index] = estimate < 0.0 ? 0.0 : estimate;
    ++result.computed;
  }
  return 0;
}

// The estimates of the nodes whose windows all hold the samples `set` (indices into sx, sy, sz,
// in input order): their value when they are all equal, else one factored system for all of
// them; `matrix` holds at least s x s + 1 doubles for the covariance matrix. A covariance
// matrix that is not positive definite within rounding (samples closer than rounding tells
// apart) leaves the nodes blank, counted as unsolvable.
void KrigeNodes(const std::vector<int>& set, const std::vector<GridNode>& nodes,
                const std::vector<double>& sx, const std::vector<double>& sy, const std::vector<double>& sz,
                double range, double* matrix, double* gridZ, KrigingSummary& result) {
  const int s = static_cast<int>(set.size());
  std::vector<double> bx, by, bz;
  for (int i : set) {
    bx.push_back(sx[static_cast<std::size_t>(i)]);
    by.push_back(sy[static_cast<std::size_t>(i)]);
    bz.push_back(sz[static_cast<std::size_t>(i)]);
  }
  const double mean = std::accumulate(bz.begin(), bz.end(), 0.0) / s;
  if (std::all_of(bz.begin(), bz.end(), [&](double v) { return v == bz.front(); })) {
    for (const GridNode& node : nodes) gridZ[node.index] = bz.front() < 0.0 ? 0.0 : bz.front();
    result.computed += static_cast<int>(nodes.size());
    return;
  }
  double variance = 0.0;
  for (double v : bz) variance += (v - mean) * (v - mean);
  variance /= s;
  ++result.systems;
  if (CovarianceEstimates(s, bx.data(), by.data(), bz.data(), variance, range, nodes, matrix, gridZ, result) <
      0)
    result.unsolvable += static_cast<int>(nodes.size());
}

}  // namespace

int GetSamples(const double* x, const double* y, const double* z, int n, const KrigBounds& bounds, double x0,
               double y0, std::vector<double>& bx, std::vector<double>& by, std::vector<double>& bz,
               int& count, KrigWindow* window, int* rounds) {
  std::vector<int> found;
  const int status = WindowSamples(x, y, n, bounds, x0, y0, found, window, rounds);
  bx.clear();
  by.clear();
  bz.clear();
  for (int i : found) {
    bx.push_back(x[i]);
    by.push_back(y[i]);
    bz.push_back(z[i]);
  }
  count = static_cast<int>(found.size());
  return status;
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
  if (zv::numerics::ludcmp(g.data(), m, indx.data(), parity) < 0) return -1;
  for (int j = 1; j <= m; ++j)
    if (g[At(j, j, m)] == kReplacedPivot) return -1;
  zv::numerics::lubksb(g.data(), m, indx.data(), rhs.data());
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
  // The nodes by the samples of their windows: one system for each distinct set.
  std::map<std::vector<int>, std::vector<GridNode>> groups;
  std::vector<int> found;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const GridNode node{
          gridX[i], gridY[j],
          static_cast<std::size_t>(j) * static_cast<std::size_t>(nx + 1) + static_cast<std::size_t>(i)};
      gridZ[node.index] = kNoData;
      if (WindowSamples(sx.data(), sy.data(), result.samples, bounds, node.x, node.y, found) < 0 ||
          found.size() <= 2) {
        ++result.tooFew;
        continue;
      }
      groups[found].push_back(node);
    }
  }
  const double range = 0.5 * std::hypot(bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin);
  // The covariance matrix of every set in turn, in the memory that the largest one needs.
  std::size_t largest = 0;
  for (const auto& group : groups) largest = std::max(largest, group.first.size());
  std::vector<double> matrix(largest * largest + 1);
  for (const auto& [set, nodes] : groups)
    KrigeNodes(set, nodes, sx, sy, sz, range, matrix.data(), gridZ, result);
  if (summary) *summary = result;
  return 0;
}

}  // namespace zv::analysis
