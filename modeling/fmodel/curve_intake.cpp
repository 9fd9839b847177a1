/*
 * Fills the dispersion part of a forward-model record from experimental curves and reshapes its
 * array curves. Array curves are stored point-major, with point p of pair c at p * pairs + c.
 * TakeExperimentalCurves works in order: it tokenizes the receiver and pair lines with
 * SplitCurveTokens and LeadingNumber, checks each count against its limit, and grows capacities
 * before writing. It then fills xArray, velocityA and wavelengthA and derives incRatio and each
 * pair's limits. ArrayValuesBeyond reports what a call to ReshapeArrayCurves with the same counts
 * would drop.
 */
#include "modeling/fmodel/curve_intake.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <charconv>
#include <optional>

#include "modeling/engine/run_settings.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "numerics/outside_input.h"

using zv::numerics::TruncatedTo;

namespace zv::model {

namespace {

std::size_t At(long long i) {
  return static_cast<std::size_t>(i);
}

double Entry(const std::vector<double>& v, std::size_t i) {
  // Reading past the end gives 0.0, so a frequency or wavelength vector shorter than the
  // velocities yields zeros rather than an out-of-range read.
  return i < v.size() ? v[i] : 0.0;
}

}  // namespace

std::vector<std::string> SplitCurveTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  for (char ch : line) {
    // Runs of separators produce no empty tokens, so "3,, 1.5" gives {"3", "1.5"}.
    if (ch == ' ' || ch == ',' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

double LeadingNumber(const std::string& token) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  // from_chars rejects a leading '+', so it is skipped here; "+2.5m" gives 2.5, while "abc" or an
  // out-of-range "1e400" gives 0.0.
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr == begin || !std::isfinite(value)) return 0.0;
  return value;
}

long long ArrayValuesBeyond(const FModelRecord& r, int pairs, int points) {
  // Bounded by the actual vector size so a stale count cannot index past velocityA; it is 0 when
  // either count is not positive, so the division below never sees zero.
  const long long held =
      std::min<long long>(static_cast<long long>(std::max(r.nDispPoints, 0)) * std::max(r.nDispCurves, 0),
                          static_cast<long long>(r.velocityA.size()));
  long long beyond = 0;
  for (long long index = 0; index < held; ++index) {
    // Decodes the point-major index, e.g. with 3 pairs index 7 is point 2 of pair 1.
    const long long point = index / r.nDispCurves;
    const long long pair = index % r.nDispCurves;
    // Only nonzero velocities count as measured values; zero-filled slots are not reported.
    if ((point >= points || pair >= pairs) && r.velocityA[At(index)] != 0.0) ++beyond;
  }
  return beyond;
}

void ReshapeArrayCurves(FModelRecord& r, int pairs, int points) {
  pairs = std::max(pairs, 0);
  points = std::max(points, 0);
  const int oldPairs = std::max(r.nDispCurves, 0);
  // With an unchanged shape nothing is copied and the values stay in place while the capacities
  // grow.
  const bool relaid = pairs != r.nDispCurves || points != r.nDispPoints;
  const std::size_t values = At(static_cast<long long>(pairs) * points);
  std::vector<double> velocity, wavelength;
  if (relaid) {
    velocity.assign(values, 0.0);
    wavelength.assign(values, 0.0);
    const long long held = std::min<long long>(static_cast<long long>(std::max(r.nDispPoints, 0)) * oldPairs,
                                               static_cast<long long>(r.velocityA.size()));
    // Old values are gathered into temporaries first, because the old and new layouts overlap in
    // the same vectors.
    for (long long index = 0; index < held; ++index) {
      const long long point = index / oldPairs;
      const long long pair = index % oldPairs;
      if (point >= points || pair >= pairs) continue;
      // Going from 3 pairs to 2, old index 7 (point 2, pair 1) lands at 2 * 2 + 1 = 5.
      velocity[At(point * pairs + pair)] = r.velocityA[At(index)];
      wavelength[At(point * pairs + pair)] = r.wavelengthA[At(index)];
    }
  }
  GrowCurveCapacity(r, pairs);
  GrowPointCapacity(r, points);
  GrowArrayDataCapacity(r, static_cast<long long>(values));
  if (relaid) {
    // The whole vector is cleared because capacity can exceed the new value count; old values
    // beyond it would otherwise remain.
    std::fill(r.velocityA.begin(), r.velocityA.end(), 0.0);
    std::fill(r.wavelengthA.begin(), r.wavelengthA.end(), 0.0);
    std::copy(velocity.begin(), velocity.end(), r.velocityA.begin());
    std::copy(wavelength.begin(), wavelength.end(), r.wavelengthA.begin());
  }
  r.nDispCurves = pairs;
  r.nDispPoints = points;
}

double GeometricRatio(double first, double last, int n) {
  const double larger = std::max(first, last);
  const double smaller = std::min(first, last);
  // !(smaller > 0.0) also catches NaN; e.g. first 5, last 40, n 4 gives 8^(1/3) = 2.
  if (n < 2 || !(smaller > 0.0) || !std::isfinite(larger)) return 1.0;
  return std::pow(larger / smaller, 1.0 / (n - 1));
}

void PairLimits(const FModelRecord& r, int pair, double& lo, double& hi) {
  lo = 1.0e35;
  hi = 0.0;
  // Expects xArray to hold nDispPoints entries and velocityA to hold nDispPoints * nDispCurves
  // entries.
  for (int p = 0; p < r.nDispPoints; ++p) {
    const long long index = static_cast<long long>(p) * r.nDispCurves + pair;
    if (!(r.velocityA[At(index)] > 0.0)) continue;
    const double x = r.xArray[At(p)];
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  }
}

int TakeExperimentalCurves(FModelRecord& r, const ExperimentalCurves& in, std::string& message) {
  message.clear();
  if (in.global.empty()) {
    message = kNoCurvesInMemoryText;
    return -1;
  }
  // If the global curves hold no points, xMinGlobal stays 1.0e36 and xMaxGlobal stays 0.
  double smallest = 1.0e36, largest = 0.0;
  for (const ExperimentalCurve& g : in.global) {
    const int n = static_cast<int>(std::min<std::size_t>(g.velocity.size(), kMaxCurvePoints));
    GrowPointCapacity(r, n);
    r.nDispPointsG = n;
    for (int j = 0; j < n; ++j) {
      r.velocityG[At(j)] = g.velocity[At(j)];
      r.frequencyG[At(j)] = Entry(g.frequency, At(j));
      r.wavelengthG[At(j)] = Entry(g.wavelength, At(j));
      // The range accumulates over every global curve, even though each curve overwrites the point
      // arrays from entry 0.
      if (r.wavelengthG[At(j)] < smallest) smallest = r.wavelengthG[At(j)];
      if (r.wavelengthG[At(j)] > largest) largest = r.wavelengthG[At(j)];
    }
  }
  r.xMinGlobal = smallest;
  r.xMaxGlobal = largest;
  r.xDomainType = 1;
  if (!in.anyArrayCurve) return -1;

  const std::vector<std::string> receivers = SplitCurveTokens(in.receiverLine);
  // Counts and receiver numbers are truncated toward zero; one beyond the integers is refused.
  const std::optional<int> receiverCount =
      TruncatedTo<int>(receivers.empty() ? 0.0 : LeadingNumber(receivers[0]));
  if (!receiverCount) {
    message = kReceiverSetupText;
    return -1;
  }
  const int nReceivers = *receiverCount;
  // A count of zero or below, or no array curves, asks for a setup rather than reporting a
  // malformed one.
  if (nReceivers <= 0 || in.arrays.empty()) {
    message = kNoReceiverSetupText;
    return -1;
  }
  if (nReceivers > kMaxReceivers) {
    message = kReceiverSetupText;
    return -1;
  }
  r.nReceivers = nReceivers;
  GrowReceiverCapacity(r, nReceivers);
  // Missing location tokens leave the earlier receiverLoc values, which the loop below still
  // checks.
  for (int i = 0; i < nReceivers && At(i + 1) < receivers.size(); ++i)
    r.receiverLoc[At(i)] = LeadingNumber(receivers[At(i + 1)]);
  for (int i = 0; i < nReceivers; ++i) {
    // A receiver at or behind the source, or out of order, cannot be simulated.
    if (!(r.receiverLoc[At(i)] > 0.0) || (i > 0 && r.receiverLoc[At(i - 1)] > r.receiverLoc[At(i)])) {
      message = kReceiverSetupText;
      return -1;
    }
  }

  const std::vector<std::string> pairs = SplitCurveTokens(in.pairLine);
  const std::optional<int> pairCount = TruncatedTo<int>(pairs.empty() ? 0.0 : LeadingNumber(pairs[0]));
  if (!pairCount || *pairCount < 0 || *pairCount > kMaxPairs) {
    message = kReceiverSetupText;
    return -1;
  }
  const int nPairs = *pairCount;
  r.nDispCurves = nPairs;
  GrowCurveCapacity(r, nPairs);
  for (int c = 0; c < nPairs; ++c) {
    // Pair c reads tokens 2c+1 and 2c+2, so "2, 1 3, 2 4" gives pairs (1,3) and (2,4); a short
    // line keeps the earlier receiver numbers, which are still range-checked.
    if (At(2 * c + 2) < pairs.size()) {
      const std::optional<int> rec1 = TruncatedTo<int>(LeadingNumber(pairs[At(2 * c + 1)]));
      const std::optional<int> rec2 = TruncatedTo<int>(LeadingNumber(pairs[At(2 * c + 2)]));
      if (!rec1 || !rec2) {
        message = kReceiverSetupText;
        return -1;
      }
      r.pairRec1[At(c)] = *rec1;
      r.pairRec2[At(c)] = *rec2;
    }
    for (int rec : {r.pairRec1[At(c)], r.pairRec2[At(c)]}) {
      if (rec < 1 || rec > nReceivers) {
        message = kReceiverSetupText;
        return -1;
      }
    }
  }

  const ExperimentalCurve& first = in.arrays.front();
  const int nPoints = static_cast<int>(std::min<std::size_t>(first.velocity.size(), kMaxCurvePoints));
  // The product is taken in long long so that large counts cannot overflow int.
  if (static_cast<long long>(nPoints) * nPairs > kMaxArrayValues) {
    message = kInvalidSamplingText;
    return -1;
  }
  r.nDispPoints = nPoints;
  GrowPointCapacity(r, nPoints);
  GrowArrayDataCapacity(r, static_cast<long long>(nPoints) * nPairs);
  // Pairs announced beyond the curves supplied get zero velocity at every point.
  const int stored = std::min(static_cast<int>(in.arrays.size()), nPairs);
  for (int k = 0; k < nPoints; ++k) {
    const double x = Entry(first.frequency, At(k));
    r.xArray[At(k)] = x;
    for (int c = 0; c < nPairs; ++c) {
      const long long index = static_cast<long long>(k) * nPairs + c;
      const double v = c < stored ? Entry(in.arrays[At(c)].velocity, At(k)) : 0.0;
      r.velocityA[At(index)] = v;
      // The x values are frequencies, so velocity 300 at 10 gives wavelength 30; a non-positive
      // frequency gives 0.
      r.wavelengthA[At(index)] = x > 0.0 ? v / x : 0.0;
    }
  }
  r.incRatio = nPoints > 0 ? GeometricRatio(r.xArray[0], r.xArray[At(nPoints - 1)], nPoints) : 1.0;
  for (int c = 0; c < nPairs; ++c) {
    double lo = 0.0, hi = 0.0;
    PairLimits(r, c, lo, hi);
    // A hi of 0 means the pair has no positive velocity, so its earlier limits are kept.
    if (hi != 0.0) {
      r.pairXMin[At(c)] = lo;
      r.pairXMax[At(c)] = hi;
    }
  }
  r.DispCurvInfo = 1;
  return 0;
}

}  // namespace zv::model
