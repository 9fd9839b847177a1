#pragma once
// Representative dispersion curves: the dispersion points of every included receiver pair are
// averaged into one global curve (binned in frequency or in wavelength) and one array curve per
// pair, binned in frequency on the global curve's frequencies, so that every array curve of a
// calculation has one entry per global point (velocity 0 where the pair gives no value).
// Curve arrays are 1-based; the pair records' point arrays 0-based. Velocities and lengths are
// in the project's length unit, frequencies in Hz. Points that are not finite take no part.
// These functions touch no panel: what they need of a pair's measurement comes through a
// PairSiteLookup.

#include <functional>
#include <string>
#include <vector>

#include "project/records/disp_curves.h"
#include "project/records/pmeas_info.h"
#include "platform/lists/lists.h"

namespace zv::analysis {

using PairList = zv::lists::RecordList<project::PMeasInfo>;
using CurveList = zv::lists::RecordList<project::DispCurveRecord>;

/// What a pair's measurement contributes: its geometry (when it has a set-up that covers both
/// channels) and its frequency lines (for the amplitude pass).
struct PairSite {
  bool hasSetup = false;  ///< a MeasSetup holding both channels' receiver locations
  double source = 0.0;    ///< source location
  double locA = 0.0;      ///< receiver location of channel A
  double locB = 0.0;      ///< receiver location of channel B
  double df = 0.0;        ///< frequency step (Hz); 0 when unknown
  int lines = 0;          ///< the measurement's band ends at line lines-1; 0 when unknown
  int firstLine = 0;      ///< and starts at this line
};
using PairSiteLookup = std::function<PairSite(const project::PMeasInfo&)>;

/// The database lists the averaging reads and writes, and the measurement look-up.
struct RepCurveData {
  PairList* pairs = nullptr;
  CurveList* global = nullptr;  ///< GDispList
  CurveList* arrays = nullptr;  ///< ADispList
  PairSiteLookup site;          ///< null: no pair has a set-up
  std::string projectID;        ///< name of a new global curve
};

/// Number of usable dispersion points of a record: NumDispPoints bounded by its arrays.
int UsablePointCount(const project::PMeasInfo& pair);

/// 1, with the record in `record`, at the first pair of the list with the key and channels
/// whose Included is 1; 0 otherwise (`record` then means nothing).
int CheckifIncluded(const PairList* pairs, int key, int chA, int chB, project::PMeasInfo*& record);

/// Position (1-based) of the first curve of `arrays` with the key and channels, the record in
/// `record`; -1 when there is none (`record` then holds the last record looked at, or is left
/// as it was for an empty list).
int GetADispFromKey(const CurveList* arrays, int key, int chA, int chB, project::DispCurveRecord*& record);

/// Splits a curve label "measID[a:b]" into the measurement ID (the text before the last '[', so
/// that an ID holding brackets stays whole),
/// and channels a - 1 and b - 1 (digits read as atoi does). Returns 0, or -1 with the channels
/// untouched when nothing follows the ID.
int RetrieveChnlInfo(const std::string& label, int& chA, int& chB, std::string& measIDText);

/// Smallest and largest frequency and wavelength over every finite point with velocity > 0 of
/// the included pairs; 1e10 and -1.0 when there is none.
void GetMinMaxDisp(const PairList* pairs, double& fMin, double& fMax, double& wlMin, double& wlMax);

/// The included pairs with points and a set-up, ordered by ascending signed spacing
/// (locB - locA; equal spacings in heapsort order). pos, chA, chB and spacing receive [1..n]
/// (pos is the pair's 1-based list position). Returns n.
int SearchChannels(const RepCurveData& data, std::vector<double>& pos, std::vector<double>& chA,
                   std::vector<double>& chB, std::vector<double>& spacing);

/// Empties the global list and appends one new global curve of nG points named after the
/// project; returns it.
project::GDisp& InitGlobalCDisp(RepCurveData& data, int nG);

/// The first array curve of the key and pair, unchanged, or a new one of nA points appended to
/// the array list.
project::ADisp& InitArrayCDisp(RepCurveData& data, int chA, int chB, int key, int nA);

/// Builds the global curve over [xMin, xMax] of the settings' domain; with takeAll every raw
/// point is a bin of its own (and nG becomes the raw point count). The kept points (velocity
/// > 0) are stored by ascending wavelength; their ascending frequencies go to gridOut[1..n]
/// (gridOut is resized to n + 1). Returns n, 0 (nothing changed) when no included pair has
/// points.
int AverageDispG(project::CDispParameterRecord& settings, RepCurveData& data, double xMin, double xMax,
                 int takeAll, std::vector<double>& gridOut);

/// Builds or refreshes the array curve of every included pair with points and a set-up: binned
/// on grid[1..nBins] (takeAll 0: nBins entries each, frequency = grid value) or the pair's raw
/// points (takeAll 1, and nA becomes the largest pair point count).
void AverageDisp(project::CDispParameterRecord& settings, RepCurveData& data, int nBins, double fMin,
                 double fMax, int takeAll, const std::vector<double>& grid);

/// Most bins of the global curve.
inline constexpr int kMaxRepCurvePoints = 10000;

/// The settings an averaging may run with: nG 2..10000 bins, nSpanG 1..1000, polyG and the
/// pair order 1..10, and ratioG -1 (logarithmic bins), or a spacing ratio from 0.5 to 2 whose
/// nG-th power (and that of its inverse) stays within 1e300. "" when they pass, else the message
/// naming the setting and its accepted range.
std::string RepCurveSettingsFault(const project::CDispParameterRecord& settings);

/// The global curve, then (when it has points) the array curves. Returns the global point count.
int PerformAveraging(project::CDispParameterRecord& settings, RepCurveData& data, int takeAllGlobal,
                     int takeAllArray);

}  // namespace zv::analysis
