#include "project/frequency_band.h"

#include <algorithm>
#include <cmath>

#include "platform/analysis/analysis.h"

namespace zv::project {

FrequencyBand MeasurementBand(const HWSetup& hw) {
  FrequencyBand band;
  const double df = hw.deltaF;
  if (hw.nLines < 1 || !(df > 0.0) || !std::isfinite(df)) return band;
  const bool acquired = hw.freqSpan > 0.0;
  // A start below 0 Hz (or not a number) is 0 Hz, as the importers take it.
  const double start = !acquired && hw.freqStart > 0.0 ? hw.freqStart : 0.0;
  // An end set below the span bounds the analysis of acquired spectra (the display sets it to
  // the span); imported spectra end where their file ends.
  const double top = acquired ? hw.freqSpan : (hw.nLines - 1) * df;
  const double end = hw.freqEnd > 0.0 && (!acquired || hw.freqEnd < top) ? hw.freqEnd : top;
  // An acquired record also holds the line at the span; an imported one fills nLines lines.
  const long last = zv::dsp::RoundRealToNearestInteger(end / df);
  band.lastLine = static_cast<int>(std::clamp<long>(last, 0, acquired ? hw.nLines : hw.nLines - 1));
  band.end = band.lastLine == last ? end : band.lastLine * df;
  band.lastDataLine = acquired ? hw.nLines : band.lastLine;
  const long first = zv::dsp::RoundRealToNearestInteger(start / df);
  band.firstLine = static_cast<int>(std::clamp<long>(first, 0, band.lastLine + 1));
  band.start = band.firstLine == first ? start : band.firstLine * df;
  return band;
}

}  // namespace zv::project
