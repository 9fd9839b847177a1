#pragma once
// The frequency band of a measurement, line i lying at i x deltaF Hz. Spectra imported from
// files (a negative span) hold data from the first to the last frequency of their file
// (freqStart, freqEnd): the lines of the record beyond that hold nothing, and the band is those
// lines. Acquired spectra (a positive span) hold data on every line; their band runs from 0 Hz to
// the span, or to an end frequency set below it. Every command that walks the lines of a
// measurement runs from the band's first line to its last, or to the last line with data where
// it shows or transforms the whole record; a line outside those holds no data and is never
// taken for data.

#include "project/measurement_records.h"

namespace zv::project {

struct FrequencyBand {
  double start = 0.0;     ///< Hz: the first frequency of the band
  double end = 0.0;       ///< Hz: the upper end of the band, where the analysis stops
  int firstLine = 0;      ///< the line of `start`
  int lastLine = -1;      ///< the line of `end`; -1 when the measurement has no line
  int lastDataLine = -1;  ///< the last line that holds data; -1 when the measurement has no line
  /// Lines 0..lastDataLine: the count of a quantity shown from 0 Hz up to the last line with data.
  int DataLineCount() const { return lastDataLine + 1; }
  /// Whether line i holds data: firstLine <= i <= lastDataLine.
  bool HoldsData(int i) const { return i >= firstLine && i <= lastDataLine; }
};

/// The band of a measurement's spectra. Positive span (acquired): 0 Hz to freqEnd when that lies
/// above 0 and below the span, else to the span; its last line round(end / deltaF) at most nLines
/// (an acquired record also holds the FFT's line at the span); every line up to nLines holds
/// data. Otherwise (imported): freqStart (0 when not above 0) to freqEnd (when not above 0: the
/// frequency of line nLines - 1), its last line round(freqEnd / deltaF) at most nLines - 1, also
/// the last line with data. The first line is round(start / deltaF), at most one past the last.
/// An end or start beyond those limits is cut to the limiting line's frequency. No line (both
/// last lines -1, both frequencies 0) when nLines is below 1 or deltaF is not a positive finite
/// number.
FrequencyBand MeasurementBand(const HWSetup& hw);

}  // namespace zv::project
