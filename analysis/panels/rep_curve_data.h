#pragma once
// The representative-curve kernels bound to the project database: the lists of DataBase, each
// pair's measurement set-up and frequency lines, and the curve labels "measID[a:b]" (channels
// counted from 1) through which the dispersion-curve page and the representative-curve panel
// name pairs. A pair whose channel lies outside its measurement's receiver locations counts as
// a pair without a set-up.

#include <string>

#include "analysis/rep/curve_files.h"
#include "analysis/rep/rep_curves.h"

namespace zv::analysis {

/// The database's pair and curve lists with the set-up look-up; `projectID` names a new global
/// curve. Empty lists when there is no database.
RepCurveData DatabaseRepCurveData(const std::string& projectID = "");

/// CheckifIncluded on the database's pair list.
int CheckifIncluded(int key, int chA, int chB, project::PMeasInfo*& record);

/// GetADispFromKey on the database's array-curve list.
int GetADispFromKey(int key, int chA, int chB, project::ADisp*& record);

/// The receiver lines of the included pairs with points, set-up and array curve.
void GetReceiverArrays(std::string& line1, std::string& line2);

/// "%s[%d:%d]" of a measurement ID and the pair's channels + 1.
std::string CurveLabel(const std::string& measIDText, const project::PMeasInfo& pair);

/// The first pair record named by a label: the project ID of HMSETUP PROJID (read into
/// ProjID), the label's measurement ID and channels. Null when the label or the key is unknown.
project::PMeasInfo* FindPairByLabel(const std::string& label);

}  // namespace zv::analysis
