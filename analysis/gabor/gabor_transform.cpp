#include "analysis/gabor/gabor_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using zv::project::GaborConfigSet;
using zv::project::kGaborDivisionsMax;

namespace zv::analysis {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Lanes of the column sums: at least the 50 columns, a multiple of eight doubles.
constexpr int kLanes = 56;
// Bins summed by Horner's rule before a block is joined to the others through z^kBlock, which
// keeps the rounding error of one sum near kBlock + bins / kBlock units in the last place.
constexpr int kBlock = 256;
// Bins whose Gaussian weight is computed by a running product between two exact evaluations.
constexpr int kWeightStride = 64;

double BinAngular(std::int64_t i, int n, double dt) {
  return kTwoPi * static_cast<double>(i) / (n * dt);
}

bool InsideFilter(std::int64_t i, int n, double dt, double w0, double sigma) {
  const double w = BinAngular(i, n, dt);
  return w0 - sigma <= w && w <= w0 + sigma;
}

double GaussWeight(std::int64_t i, int n, double dt, double w0, double sigma, double beta) {
  const double x = (BinAngular(i, n, dt) - w0) / sigma;
  return std::exp(-beta * x * x);
}

// e^(i 2 pi r / n) for an integer r reduced modulo n to the nearer half turn.
void UnitRoot(std::int64_t r, int n, double& re, double& im) {
  r %= n;
  if (r < 0) r += n;
  if (2 * r > n) r -= n;
  const double angle = kTwoPi * static_cast<double>(r) / n;
  re = std::cos(angle);
  im = std::sin(angle);
}

struct Lanes {
  alignas(64) double zr[kLanes] = {};
  alignas(64) double zi[kLanes] = {};
  alignas(64) double br[kLanes] = {};  // z^kBlock
  alignas(64) double bi[kLanes] = {};
  alignas(64) double sr[kLanes] = {};  // the sums
  alignas(64) double si[kLanes] = {};
};

// Under ThreadSanitizer the clones' resolver, which the loader runs before the sanitizer's
// runtime is set up, is instrumented and crashes the program at start: that build has the
// default code only.
#if defined(__SANITIZE_THREAD__)
#define ZV_HORNER_CLONES
#else
#define ZV_HORNER_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif

// Horner's rule for p(z) = sum c_j z^j, j = 0..count-1, at every lane; the result is added to
// acc x zb (the outer Horner step over the blocks).
ZV_HORNER_CLONES void HornerBlock(const double* cr, const double* ci, int count, Lanes& lanes) {
  alignas(64) double pr[kLanes] = {};
  alignas(64) double pi[kLanes] = {};
  for (int j = count - 1; j >= 0; --j) {
    const double a = cr[j];
    const double b = ci[j];
    for (int m = 0; m < kLanes; ++m) {
      const double nr = pr[m] * lanes.zr[m] - pi[m] * lanes.zi[m] + a;
      const double ni = pr[m] * lanes.zi[m] + pi[m] * lanes.zr[m] + b;
      pr[m] = nr;
      pi[m] = ni;
    }
  }
  for (int m = 0; m < kLanes; ++m) {
    const double nr = lanes.sr[m] * lanes.br[m] - lanes.si[m] * lanes.bi[m] + pr[m];
    const double ni = lanes.sr[m] * lanes.bi[m] + lanes.si[m] * lanes.br[m] + pi[m];
    lanes.sr[m] = nr;
    lanes.si[m] = ni;
  }
}

// The weighted bins kLo..kHi as coefficients c_j = w_(kLo+j) X_(kLo+j). The weights between
// exact evaluations follow the ratio of neighbouring Gaussian values, itself a geometric
// sequence: g(j+1) / g(j) = q_j, q_(j+1) = q_j r with r = exp(-2 beta (dw / sigma)^2).
void WeightedBins(const double* re, const double* im, std::int64_t kLo, std::int64_t kHi, int n, double dt,
                  double w0, double sigma, double beta, std::vector<double>& cr, std::vector<double>& ci) {
  const std::int64_t count = kHi - kLo + 1;
  cr.resize(static_cast<std::size_t>(count));
  ci.resize(static_cast<std::size_t>(count));
  const double dw = kTwoPi / (n * dt);
  const double u = dw / sigma;
  const double r = std::exp(-2.0 * beta * u * u);
  double g = 0.0;
  double q = 0.0;
  for (std::int64_t j = 0; j < count; ++j) {
    const std::int64_t k = kLo + j;
    if (j % kWeightStride == 0) {
      g = GaussWeight(k, n, dt, w0, sigma, beta);
      const double x = (BinAngular(k, n, dt) - w0) / sigma;
      q = std::exp(-beta * (2.0 * x * u + u * u));
    } else {
      g *= q;
      q *= r;
    }
    cr[static_cast<std::size_t>(j)] = g * re[k];
    ci[static_cast<std::size_t>(j)] = g * im[k];
  }
}

}  // namespace

int GaborFftLength(int lines) {
  return lines < 1 ? 0 : 2 * lines;
}

double GaborHalfWidth(double band, double fLow, double fHigh) {
  if (!(band < 1.0)) return std::nan("");
  const double fLowUsed = fLow == 0.0 ? 0.01 : fLow;
  const double sigma = std::numbers::pi * (fHigh - fLow) * std::log10((1.0 + band) / (1.0 - band)) /
                       std::log10(fHigh / fLowUsed);
  if (!std::isfinite(sigma) || sigma <= 0.0) return std::nan("");
  return sigma;
}

void GaussFilter(double fc, double band, double beta, double fLow, double fHigh, double dt, int n,
                 double* weights) {
  if (weights == nullptr || n < 1) return;
  const double sigma = GaborHalfWidth(band, fLow, fHigh);
  const double w0 = kTwoPi * fc;
  for (int i = 0; i < n; ++i)
    weights[i] = !std::isnan(sigma) && InsideFilter(i, n, dt, w0, sigma)
                     ? GaussWeight(i, n, dt, w0, sigma, beta)
                     : 0.0;
}

void CalcEnvelope(const GaborRowFilter& filter, const double* re, const double* im, int n, double dt,
                  std::span<const int> samples, std::span<double> envelope, EnvelopeScratch& scratch) {
  const std::size_t count = std::min(samples.size(), envelope.size());
  std::fill_n(envelope.begin(), count, 0.0);
  const std::int64_t kMax = n / 2 - 1;
  if (re == nullptr || im == nullptr || kMax < 1 || !std::isfinite(dt) || dt <= 0.0 ||
      std::isnan(filter.sigma))
    return;

  // The weighted bins form one run; start from the estimate and settle on the exact rule.
  const double w0 = kTwoPi * filter.fc;
  const double sigma = filter.sigma;
  const double dw = BinAngular(1, n, dt);
  const double lo = std::clamp(std::floor((w0 - sigma) / dw), 1.0, static_cast<double>(kMax));
  const double hi = std::clamp(std::ceil((w0 + sigma) / dw), 1.0, static_cast<double>(kMax));
  std::int64_t kLo = static_cast<std::int64_t>(lo);
  std::int64_t kHi = static_cast<std::int64_t>(hi);
  while (kLo > 1 && InsideFilter(kLo - 1, n, dt, w0, sigma)) --kLo;
  while (kLo <= kMax && !InsideFilter(kLo, n, dt, w0, sigma)) ++kLo;
  while (kHi < kMax && InsideFilter(kHi + 1, n, dt, w0, sigma)) ++kHi;
  while (kHi >= kLo && !InsideFilter(kHi, n, dt, w0, sigma)) --kHi;
  if (kLo > kHi) return;
  WeightedBins(re, im, kLo, kHi, n, dt, w0, sigma, filter.beta, scratch.re, scratch.im);
  const std::int64_t bins = kHi - kLo + 1;
  const std::int64_t blocks = (bins + kBlock - 1) / kBlock;

  // The samples in groups of kLanes, each sample's sum in a lane of its own. The sum over bins
  // kLo..kHi is z^kLo times the polynomial of the weighted bins in z = e^(i 2 pi m / n); the
  // factor has modulus 1 and is left out.
  std::array<std::size_t, kLanes> slot{};
  for (std::size_t first = 0; first < count; first += kLanes) {
    Lanes lanes;
    int used = 0;
    for (std::size_t j = first; j < std::min(count, first + kLanes); ++j) {
      const int m = samples[j];
      if (m < 0 || m >= n) continue;
      UnitRoot(m, n, lanes.zr[used], lanes.zi[used]);
      UnitRoot(static_cast<std::int64_t>(m) * kBlock, n, lanes.br[used], lanes.bi[used]);
      slot[static_cast<std::size_t>(used)] = j;
      ++used;
    }
    if (used == 0) continue;
    for (std::int64_t b = blocks - 1; b >= 0; --b) {
      const std::int64_t at = b * kBlock;
      const int size = static_cast<int>(std::min<std::int64_t>(kBlock, bins - at));
      HornerBlock(scratch.re.data() + at, scratch.im.data() + at, size, lanes);
    }
    for (int u = 0; u < used; ++u) {
      const double value = std::sqrt(lanes.sr[u] * lanes.sr[u] + lanes.si[u] * lanes.si[u]);
      envelope[slot[static_cast<std::size_t>(u)]] = std::isfinite(value) ? value : 0.0;
    }
  }
}

bool GaborDivisionsUsable(const GaborConfigSet& config) {
  return config.TIMEDIV >= 2 && config.TIMEDIV <= kGaborDivisionsMax && config.FREQDIV >= 2 &&
         config.FREQDIV <= kGaborDivisionsMax;
}

int GaborTransformMap(const double* re, const double* im, int lines, double dt, const GaborConfigSet& config,
                      project::GaborMapTable& map) {
  if (re == nullptr || im == nullptr || lines < 1 || !GaborDivisionsUsable(config) || !std::isfinite(dt) ||
      dt <= 0.0)
    return -1;
  const int n = GaborFftLength(lines);
  const int nF = config.FREQDIV;
  const int nT = config.TIMEDIV;
  const double dT = (config.FINALTIME - config.INITTIME) / (nT - 1);
  const double dF = (config.FINALFREQ - config.INITFREQ) / (nF - 1);
  for (int f = 0; f < nF; ++f)
    for (int t = 0; t < nT; ++t) map[f][t] = 0.0;

  // Column samples; a column whose sample lies outside the transform keeps 0.
  std::array<int, kGaborDivisionsMax> column{};
  std::array<int, kGaborDivisionsMax> sample{};
  int used = 0;
  for (int t = 0; t < nT; ++t) {
    const double k = std::trunc((config.INITTIME + t * dT) / dt + 0.5);
    if (!std::isfinite(k) || k < 0.0 || k >= n) continue;
    column[used] = t;
    sample[used] = static_cast<int>(k);
    ++used;
  }

  const double sigma = GaborHalfWidth(config.BAND, config.INITFREQ, config.FINALFREQ);
  std::array<double, kGaborDivisionsMax> envelope{};
  EnvelopeScratch scratch;
  for (int f = 0; f < nF; ++f) {
    const GaborRowFilter filter{config.INITFREQ + f * dF, sigma, config.BETA};
    CalcEnvelope(filter, re, im, n, dt, std::span<const int>(sample.data(), used),
                 std::span<double>(envelope.data(), used), scratch);
    for (int j = 0; j < used; ++j)
      map[f][column[j]] = envelope[j] > 0.0 ? 20.0 * std::log10(envelope[j]) : kGaborFloorLevel;
  }
  return 0;
}

}  // namespace zv::analysis
