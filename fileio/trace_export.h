#pragma once
// Text of the exported files that come from analysis records: the trace files of the pair
// display types (3 and 4 frequency response, 9 impulse response, 10 Gabor spectrum) and the
// experimental dispersion curves (*.exd). Trace values are written as the shortest exponent
// text that reads back to the same double, the .exd rows with "%lg", in the C locale.
// Frequencies in Hz, times in seconds, phases in degrees, lengths in the current unit.

#include <string>
#include <vector>

#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "project/display_state.h"

namespace zv::fileio {

/// One exported file: its extension (without the point), its text and its row count.
struct TraceFile {
  std::string extension;
  std::string text;
  int rows = 0;
};

/// The files of a pair display type, in their order: 3 and 4 give TFp (wrapped, enhanced
/// wrapped, unwrapped original, unwrapped enhanced phase), TFa (magnitude, enhanced magnitude),
/// hyxSM and hyx (enhanced and plain transfer function), each with rows i = i0 .. i1 (the lines
/// of MeasurementBand from its first to its last line with data; no row of a line outside the
/// band, so that the file imported again gives the same band) holding frequency i·deltaF and the
/// record's values at index i; 9 gives ir (time i·deltaT, impulse response, enhanced
/// impulse response) over 2 x nLines rows; 10 gives gab (frequency, time, level) over FREQDIV x
/// TIMEDIV rows, time fastest, from the map chosen by `gaborOption` (0 original, 1 enhanced,
/// 2 backbone; a grid of fewer than two divisions has step 0). Rows stop where the record's
/// arrays end. Other types give no file.
std::vector<TraceFile> PairTraceFiles(int displayType, const zv::project::HWSetup& hw,
                                      const zv::project::PMeasInfo& pair, int gaborOption);

/// The .exd text of every pair record of `db` that is included: per pair "ID : <measID>_[A:B]",
/// the point count, the marker and colour lines, a column header and one row per point with
/// velocity, frequency, wavelength and the magnitude its phase option names (0 transfer
/// function, 1 enhanced, other backbone) at the point's position. Empty when no pair is included.
std::string ExdText(const zv::project::DataBaseRecord& db);

/// Codes of GetPlotInfo beyond the display types: the real and imaginary parts of the linear
/// spectrum (H) and of the cross power (gyx).
inline constexpr int kPlotLinearSpectrumParts = 21;
inline constexpr int kPlotCrossPowerParts = 23;

/// One exported quantity of a measurement's raw data for channel `ch` against reference `ref`:
/// code 0 the time trace ((i - P)·deltaT with the display's pretrigger samples P, N rows), 1
/// and 2 the phase and amplitude of the linear spectrum, 21 its parts, 5 the square root of the
/// auto power (i·deltaF, rows of the lines of the band from its first line up to the last line
/// with data, below nLines); 6, 7 and 23 the phase, amplitude and parts of the cross power
/// K = C_ch·conj(C_ref)/A_0 over the band (rows from its first line, at its start frequency, up
/// to the last line with data, that line included), 0 where A_0 is 0; 8 the coherence
/// |K|²/(A_ref·A_ch), 0 where a denominator is 0 (rows as for code 5).
/// Amplitudes go through the display's unit conversion with the window's unit, scaling and
/// step (dB of 0 gives NaN). Fills x, y1 (and y2 for 21 and 23) and the extension; returns the
/// row count, or -1 for a code not listed or a pair the records cannot draw.
int GetPlotInfo(int ref, int ch, int code, const zv::project::RawData& raw, const zv::project::HWSetup& hw,
                const zv::project::MeasDispInfo& display, std::vector<double>& x, std::vector<double>& y1,
                std::vector<double>& y2, std::string& extension);

/// The files of a raw-data display type (0, 1, 2, 5, 6, 7, 8) in their order; none for others or
/// when the records cannot draw the pair.
std::vector<TraceFile> RawTraceFiles(int displayType, const zv::project::HWSetup& hw,
                                     const zv::project::RawData& raw, int ref, int ch,
                                     const zv::project::MeasDispInfo& display);

}  // namespace zv::fileio
