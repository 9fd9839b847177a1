#pragma once
// Texts of the representative-curve files: the global curve (.gcd), the array curves (.icd)
// and the receiver description both the .icd and the forward model take: line 1 the number of
// distinct receiver offsets from the source above 0 and the offsets ascending ("%d\t", then
// "%lf\t" each), line 2 the number of pairs and per pair the 1-based positions of its two
// offsets among them ("%d\t", then "%d  %d\t" each). Numbers are printed in the "C" locale.
// Texts of any length; lines end in '\n'.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/rep/rep_curves.h"

namespace zv::analysis {

/// When no slot equals value, writes value into the first slot holding 0.0 (so 0.0 itself is
/// never added).
void InsertRecLocInArray(int n, double* slots, double value);

/// The 0-based position of the first slot equal to value, 1 when none is.
void ChannelNOofRecLoc(int n, const double* slots, double value, int& index);

/// Both receiver lines (without line ends) of pairs whose receivers lie at the offsets
/// (a_k, b_k) from the source (signed). No pair: both lines empty.
void ReceiverArrayLines(const std::vector<std::pair<double, double>>& offsets, std::string& line1,
                        std::string& line2);

/// The pairs that the .icd and the forward model describe: included, with points, with a
/// set-up and with an array curve, in list order; each with its curve and offsets.
struct DescribedPair {
  const project::PMeasInfo* pair = nullptr;
  const project::DispCurveRecord* curve = nullptr;
  double offsetA = 0.0;  ///< receiver location of channel A minus source location
  double offsetB = 0.0;
};
std::vector<DescribedPair> DescribedPairs(const RepCurveData& data);

/// The receiver lines of DescribedPairs.
void GetReceiverArrays(const RepCurveData& data, std::string& line1, std::string& line2);

/// Project and measurement ID shown for a curve's key.
using CurveIDs = std::function<std::pair<std::string, std::string>(int key)>;

/// The global-curve section as it is written to a .gcd or .red file: per curve "ProjID:%s,
/// MeasID: %s", the point count and per point "%12.7lf %12.7lf %12.7lf %12.7lf 1 3 " (velocity,
/// frequency, wavelength, SD of velocity).
std::string SaveGCD(const CurveList* global, const CurveIDs& ids);

/// The array-curve section as it is written to a .icd or .red file: nothing for an empty array
/// list; else "1", the receiver lines, the
/// reference curve's point count n and an empty line, then the blocks "[Velocity]", "[StdDev
/// of Velocity]", "[Amplitude]", "[StdDev of Amplitude]", each with rows i = n..1 (the
/// reference frequency, then each column's value; 0.0000000 beyond a column's points) and an
/// empty line.
std::string SaveICD(const RepCurveData& data);

/// The combined file: "*GCD", the global section, two empty lines, "*ICD", the array section.
std::string RedText(const RepCurveData& data, const CurveIDs& ids);

}  // namespace zv::analysis
