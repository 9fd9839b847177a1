#include "project/frequency_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv::project {
namespace {

TEST(MeasurementBand, AcquiredSpectraRunToTheSpanAndImportedOnesToTheLastLineOfTheirFile) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int lines;
    double df, span, start, end;  // deltaF, freqSpan, freqStart, freqEnd
    int firstLine, lastLine, lastDataLine;
    double bandStart, bandEnd;
  };
  const Case cases[] = {
      // Acquired: data on every line and the FFT's line at the span; the band runs to the span,
      // or to an end set below it.
      {"acquired", 512, 0.390625, 200.0, 7.0, 0.0, 0, 512, 512, 0.0, 200.0},
      {"acquired, end at the span", 512, 0.390625, 200.0, 0.0, 200.0, 0, 512, 512, 0.0, 200.0},
      {"acquired, end below the span", 512, 0.390625, 200.0, 0.0, 150.0, 0, 384, 512, 0.0, 150.0},
      {"acquired, end above the span", 512, 0.390625, 200.0, 0.0, 300.0, 0, 512, 512, 0.0, 200.0},
      {"acquired, span typed beyond the lines", 512, 0.5, 1000.0, 0.0, 0.0, 0, 512, 512, 0.0, 256.0},
      // Imported 0..200 Hz in 0.5 Hz steps into 512 lines: lines 401..511 hold nothing.
      {"imported into more lines", 512, 0.5, -255.5, 0.0, 200.0, 0, 400, 400, 0.0, 200.0},
      // 512 file lines from 1 Hz: the lines run 1..511, line 512 was never read.
      {"imported from 1 Hz", 512, 1.0, -511.0, 1.0, 512.0, 1, 511, 511, 1.0, 511.0},
      {"imported without an end", 512, 0.5, -255.5, 0.0, 0.0, 0, 511, 511, 0.0, 255.5},
      {"imported, start below 0 Hz", 512, 0.5, -255.5, -3.0, 100.0, 0, 200, 200, 0.0, 100.0},
      {"imported, start beyond the end", 512, 0.5, -255.5, 300.0, 100.0, 201, 200, 200, 100.5, 100.0},
      {"imported, end not a number", 512, 0.5, -255.5, kNaN, kNaN, 0, 511, 511, 0.0, 255.5},
      {"no lines", 0, 0.5, 200.0, 0.0, 200.0, 0, -1, -1, 0.0, 0.0},
      {"no line step", 512, 0.0, 200.0, 0.0, 200.0, 0, -1, -1, 0.0, 0.0},
      {"line step not a number", 512, kNaN, 200.0, 0.0, 200.0, 0, -1, -1, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWSetup hw;
    hw.nLines = c.lines;
    hw.deltaF = c.df;
    hw.freqSpan = c.span;
    hw.freqStart = c.start;
    hw.freqEnd = c.end;
    const FrequencyBand band = MeasurementBand(hw);
    EXPECT_EQ(band.firstLine, c.firstLine);
    EXPECT_EQ(band.lastLine, c.lastLine);
    EXPECT_EQ(band.lastDataLine, c.lastDataLine);
    EXPECT_EQ(band.DataLineCount(), c.lastDataLine + 1);
    EXPECT_DOUBLE_EQ(band.start, c.bandStart);
    EXPECT_DOUBLE_EQ(band.end, c.bandEnd);
  }
}

}  // namespace
}  // namespace zv::project
