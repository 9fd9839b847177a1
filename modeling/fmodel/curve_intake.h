#pragma once
// Taking the representative curves into the dispersion part of a forward-model record: the
// global curves (velocity, frequency, wavelength per point), the array curves of the included
// receiver pairs in list order, and the receiver description of those pairs (a receiver line
// "count, distances ascending" and a pair line "count, then two 1-based receiver numbers per
// pair"; tokens split at blanks, commas, tabs and line ends). Curves here are 0-based.

#include <string>
#include <vector>

#include "modeling/records/fmodel_record.h"

namespace zv::model {

inline constexpr char kNoCurvesInMemoryText[] = "No dispersion curves available in memory.";
inline constexpr char kNoReceiverSetupText[] = "Please configure the receiver setup.";

struct ExperimentalCurve {
  std::vector<double> frequency;
  std::vector<double> velocity;
  std::vector<double> wavelength;  ///< may be shorter than the others when unused
};

struct ExperimentalCurves {
  std::vector<ExperimentalCurve> global;  ///< every global curve of the project
  bool anyArrayCurve = false;             ///< the array-curve list holds a curve at all
  std::vector<ExperimentalCurve> arrays;  ///< the curves of the included pairs, in pair order
  std::string receiverLine;
  std::string pairLine;
};

/// Splits a line into tokens at blanks, commas, tabs, carriage returns and line feeds.
std::vector<std::string> SplitCurveTokens(const std::string& line);

/// The decimal number at the start of a token (C locale), 0 when the token has none.
double LeadingNumber(const std::string& token);

/// Copies the curves into r: the global curves (each from entry 0; the last one's count stands)
/// with the wavelength range over all of them as the x range (xDomainType 1); then receivers,
/// pairs and the array curves, all pairs sharing the first curve's frequencies, with incRatio
/// and each pair's x limits; DispCurvInfo := 1. Only min(curves, pairs announced) curves are
/// stored; a curve shorter than the first gives no values past its own points. Returns 0, or -1
/// with `message` set (empty for "no array curve at all"), r keeping what was copied.
int TakeExperimentalCurves(FModelRecord& r, const ExperimentalCurves& in, std::string& message);

/// How many measured values (nonzero velocities) of r's array curves lie outside `pairs` pairs
/// of `points` points: what ReshapeArrayCurves to those counts would drop.
long long ArrayValuesBeyond(const FModelRecord& r, int pairs, int points);

/// Gives r's array curves `pairs` pairs of `points` points (both at least 0), keeping the value
/// of every pair and point that both shapes have at its place in the new layout (point p of
/// pair c at p * pairs + c) and 0 elsewhere; the capacities grow to the new counts.
void ReshapeArrayCurves(FModelRecord& r, int pairs, int points);

/// The constant ratio of successive x values of a geometric sampling between the first and the
/// last of n points: (larger / smaller)^(1 / (n - 1)); 1.0 for fewer than two points or an end
/// that is not positive.
double GeometricRatio(double first, double last, int n);

/// Lower and upper x limit of each pair over its points with a positive velocity; a pair
/// without one gets 1.0e35 and 0.0.
void PairLimits(const FModelRecord& r, int pair, double& lo, double& hi);

}  // namespace zv::model
