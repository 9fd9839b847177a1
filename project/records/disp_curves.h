#pragma once
// Representative dispersion curves and their averaging settings. A GDisp is the global curve
// (key 0, named after the project), an ADisp the curve of one receiver pair; both share one
// layout with six 1-based arrays [1..capacity] (frequency in Hz, phase velocity in length unit
// per second, wavelength in length unit, amplitude, and the standard deviations of velocity and
// amplitude); entries past the point count mean nothing. CDispParameter holds the averaging
// settings. The field order is the order of the records' image in the project file.

#include <memory>

#include "project/records/text_field.h"
#include "numerics/range.h"

namespace zv::project {

struct DispCurveRecord {
  int Key = 0;                  ///< GDisp: 0 (no measurement); ADisp: the pair's measurement key
  int NumPoints = 0;            ///< points in use
  int Chan1 = 0;                ///< GDisp: a flag, 1; ADisp: channel A of the pair (0-based)
  int Chan2 = 0;                ///< GDisp: a flag, 1; ADisp: channel B of the pair (0-based)
  int TomoFlag = 0;             ///< GDisp: 1 when the curve is offered to the tomography view; ADisp: 0
  TextField Name{};             ///< GDisp: the project ID; ADisp: empty
  double Position = 0.0;        ///< position along the line (tomography view)
  zv::numerics::DVector Freq;   ///< [1..] frequency
  zv::numerics::DVector Vel;    ///< [1..] phase velocity
  zv::numerics::DVector WaveL;  ///< [1..] wavelength
  zv::numerics::DVector Amp;    ///< [1..] amplitude (stays 0 in a GDisp)
  zv::numerics::DVector VelSD;  ///< [1..] standard deviation of the velocity
  zv::numerics::DVector AmpSD;  ///< [1..] standard deviation of the amplitude
};

using GDisp = DispCurveRecord;
using ADisp = DispCurveRecord;

/// Gives the record six zero-filled arrays [1..capacity] (previous contents dropped) and sets
/// NumPoints to capacity. A capacity below 0 counts as 0.
void AllocateDispArrays(DispCurveRecord& record, int capacity);

/// Releases the six arrays of the record; the record stays.
void FreeDispArrays(DispCurveRecord& record);

/// A new global curve: key 0, flags 1 and 1, tomography flag 1, position 0.0, the given name
/// (cut to its field) and `capacity` zero points.
std::unique_ptr<GDisp> MakeGlobalDisp(std::string_view projectID, int capacity);

/// A new array curve of a receiver pair: key, channels, point count `capacity` and six
/// zero-filled arrays [1..capacity] (the averaging passes nA of its settings).
std::unique_ptr<ADisp> AllocateADispArray(int key, int chA, int chB, int capacity);

/// The averaging settings of the representative curves.
struct CDispParameterRecord {
  int nG = 0;             ///< bins of the global curve
  int nA = 0;             ///< bins of the array curves
  int nSpanG = 0;         ///< global fitting-window divisor
  int nSpanA = 0;         ///< array fitting-window divisor
  int domain = 0;         ///< 1 frequency, any other value wavelength
  double ratioG = 0.0;    ///< global bin spacing: 1 equal, -1 logarithmic, else a ratio
  double ratioA = 0.0;    ///< array bin spacing
  int polyG = 0;          ///< global polynomial order (number of coefficients)
  int pairPolyOrder = 0;  ///< order given to a listed pair whose PolyOrder is 0
  int pairPolyAux = 0;    ///< copied into PolyAux together with a defaulted PolyOrder
};

/// The averaging settings; null before start-up and after shut-down.
extern std::unique_ptr<CDispParameterRecord> CDispParameter;

/// Creates CDispParameter with its defaults: 50, 30, 40, 40, domain 1, ratios 1.07 and 1.13,
/// orders 4 and 5, 0.
void SetupCDispParameter();

}  // namespace zv::project
