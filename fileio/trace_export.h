#pragma once
// Text of the exported files that come from analysis records: the trace files of the pair
// display types (3 and 4 frequency response, 9 impulse response, 10 Gabor spectrum) and the
// experimental dispersion curves (*.exd). Trace values are written as the shortest exponent
// text that reads back to the same double, the .exd rows with "%lg", in the C locale.
// Frequencies in Hz, times in seconds, phases in degrees, lengths in the current unit.

#include <string>
#include <vector>

#include "analysis/records/pmeas_info.h"
#include "app/database.h"

namespace zv::fileio {

/// One exported file: its extension (without the point), its text and its row count.
struct TraceFile {
  std::string extension;
  std::string text;
  int rows = 0;
};

/// The files of a pair display type, in their order: 3 and 4 give TFp (wrapped, enhanced
/// wrapped, unwrapped original, unwrapped enhanced phase), TFa (magnitude, enhanced magnitude),
/// hyxSM and hyx (enhanced and plain transfer function), each with rows i = 0 .. i1 - 1 (i1 =
/// round(freqEnd / deltaF), or the span's line for a positive span) holding frequency i·deltaF
/// and the record's values at index i; 9 gives ir (time i·deltaT, impulse response, enhanced
/// impulse response) over 2 x nLines rows; 10 gives gab (frequency, time, level) over FREQDIV x
/// TIMEDIV rows, time fastest, from the map chosen by `gaborOption` (0 original, 1 enhanced,
/// 2 backbone; a grid of fewer than two divisions has step 0). Rows stop where the record's
/// arrays end. Other types give no file.
std::vector<TraceFile> PairTraceFiles(int displayType, const zv::app::HWSetup& hw,
                                      const zv::analysis::PMeasInfo& pair, int gaborOption);

/// The .exd text of every pair record of `db` that is included: per pair "ID : <measID>_[A:B]",
/// the point count, the marker and colour lines, a column header and one row per point with
/// velocity, frequency, wavelength and the magnitude its phase option names (0 transfer
/// function, 1 enhanced, other backbone) at the point's position. Empty when no pair is included.
std::string ExdText(const zv::app::DataBaseRecord& db);

}  // namespace zv::fileio
