// Building an imported measurement from its files (records checked field by field, nothing in
// the database touched) and registering it as the final step.

#include "fileio/measurement_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/analysis/pretrigger.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/fileio/import_files.h"
#include "tests/util/popup_script.h"

namespace zv::fileio {
namespace {

using test::Bytes;
using test::Cx;

// Builds a row as if its file had already been read: read is set and bytes holds the text. The
// refusal test builds its unreadable row without these and with readError set instead.
ImportRow Row(const std::string& name, const std::string& text) {
  ImportRow r;
  r.name = name;
  r.read = true;
  r.bytes = Bytes(text);
  return r;
}

// Every request uses unitFactor 0.3048 and nch + 1 locations at 5 m steps. With nch = 2 the
// locations are {0, 5, 10}, and the first test expects sourceLoc 0 and recLoc {5, 10}. So location
// 0 is the source and the rest are the receivers.
ImportRequest Request(ImportDataType type, int nch, int source, std::vector<ImportRow> rows) {
  ImportRequest q;
  q.type = type;
  q.nChannels = nch;
  q.sourceFlag = source;
  q.unitFactor = 0.3048;
  for (int i = 0; i <= nch; ++i) q.locations.push_back(5.0 * i);
  q.rows = std::move(rows);
  return q;
}

// Values of one spectral line of channel c (index j of the row) and its mirror.
Cx RawLine(const zv::project::RawData& raw, int n, int c, int j) {
  // Channel rows of n values lie end to end in CrossPowerRe and CrossPowerIm. For example, n =
  // 1024, c = 1 and j = 37 give index 1061.
  const std::size_t i = static_cast<std::size_t>(c * n + j);
  return {raw.CrossPowerRe[i], raw.CrossPowerIm[i]};
}
Cx Mirror(const zv::project::RawData& raw, int n, int c, int j) {
  return RawLine(raw, n, c, n - j);
}

// Time samples go in as real values with a zero imaginary part. The last argument is false here,
// where the spectrum rows below pass true.
std::string TimeColumn(double t0, double dt, const std::vector<double>& samples) {
  std::vector<Cx> v;
  for (double s : samples) v.emplace_back(s, 0.0);
  return test::Columns(t0, dt, v, false);
}

// 1000 samples at 0.002 s give a record of 1024, the next power of two. From this follow nLines =
// 1024 / 2 = 512, freqSpan = 1 / (2 · 0.002) = 250 Hz, deltaF = 250 / 512 and timeLength = 1023
// steps of 0.002 s.
TEST(MeasurementImport, ATimeHistoryOf1000LinesFills1024SamplesRepeatingTheLast) {
  std::vector<double> a, b;
  for (int i = 0; i < 1000; ++i) {
    a.push_back(std::sin(0.01 * i));
    b.push_back(0.5 * i);
  }
  ImportedMeasurement m;
  const ImportStatus status = BuildImportedMeasurement(
      Request(ImportDataType::TimeHistories, 2, 0,
              {Row("a.tim", TimeColumn(0.0, 0.002, a)), Row("b.tim", TimeColumn(0.0, 0.002, b))}),
      m);
  ASSERT_TRUE(status.Ok()) << status.message;
  const int n = 1024;
  EXPECT_EQ(m.hw.nLines, 512);
  EXPECT_EQ(m.hw.nChannels, 2);
  EXPECT_DOUBLE_EQ(m.hw.deltaT, 0.002);
  EXPECT_DOUBLE_EQ(m.hw.freqSpan, 250.0);
  EXPECT_DOUBLE_EQ(m.hw.deltaF, 250.0 / 512);
  EXPECT_DOUBLE_EQ(m.hw.timeLength, 1023 * 0.002);
  EXPECT_DOUBLE_EQ(m.hw.freqEnd, 250.0);
  EXPECT_EQ(m.hw.trigDelay, 0.0);
  EXPECT_EQ(m.hw.overSampling, 0);
  ASSERT_EQ(m.raw.TimeData.size(), 2u * n);
  // Sample 999 is the last one read; index 1023, the end of channel 0's record, holds the same
  // value because padding repeats it.
  EXPECT_EQ(m.raw.TimeData[999], a[999]);
  EXPECT_EQ(m.raw.TimeData[1023], a[999]);
  // Channel 1 starts at index n, so n + 1000 lies in its padding and holds b[999]. n + 500 lies
  // inside the read data and holds b[500].
  EXPECT_EQ(m.raw.TimeData[n + 1000], b[999]);
  EXPECT_EQ(m.raw.TimeData[n + 500], b[500]);
  EXPECT_EQ(m.ms.recLoc, (std::vector<double>{5.0, 10.0}));
  EXPECT_EQ(m.ms.sourceLoc, 0.0);
  EXPECT_EQ(m.ms.unitFactor, 0.3048);
  // Every imported channel: AC, floating, 5 V; trigger level 1 % of channel 0's range.
  EXPECT_EQ(m.hw.coupling, (std::vector<int>{0, 0}));
  EXPECT_EQ(m.hw.groundFloat, (std::vector<int>{1, 1}));
  EXPECT_EQ(m.hw.inputRange, (std::vector<double>{5.0, 5.0}));
  // 1 % of channel 0's 5 V input range is 0.05.
  EXPECT_DOUBLE_EQ(m.hw.trigLevel, 0.05);
  EXPECT_EQ(m.hw.averageOnOff, 1);
  EXPECT_EQ(m.hw.nAverages, 5);
}

// 1001 samples at 0.001 s starting at -0.1 s. The record grows to 1024 samples, and freqSpan is 1
// / (2 · 0.001) = 500 Hz.
TEST(MeasurementImport, TimesBeforeZeroKeepTheirTimesUnderThePretriggerRule) {
  std::vector<double> s(1001, 1.0);
  ImportedMeasurement m;
  ASSERT_TRUE(BuildImportedMeasurement(
                  Request(ImportDataType::TimeHistories, 1, 0, {Row("a.tim", TimeColumn(-0.1, 0.001, s))}), m)
                  .Ok());
  EXPECT_NEAR(m.hw.freqSpan, 500.0, 1e-9);
  EXPECT_EQ(m.hw.nLines, 512);
  // The display's pretrigger samples.
  const int n = 1024;
  const int pretrigger = zv::dsp::PretriggerSamples(m.hw.trigDelay, n);
  // 0.1 s before time 0 at 0.001 s per sample is 100 pretrigger samples.
  EXPECT_EQ(pretrigger, 100);
  EXPECT_NEAR(-pretrigger * m.hw.deltaT, -0.1, 1e-12) << "the time trace starts at -0.1 s";
  // Every sample keeps its time for any start before time 0; a start after it gives a negative
  // share, which the display cannot place (it starts such a record at its trigger).
  for (const double t0 : {-0.0004, -0.5, -1.023}) {
    SCOPED_TRACE(t0);
    // The expected count is the start time in samples with its sign turned. -0.0004 s rounds to 0
    // samples, -0.5 s gives 500, and -1.023 s gives 1023, the whole record's sample steps.
    const double delay = ImportTrigDelay(t0, 0.001, n);
    EXPECT_EQ(zv::dsp::PretriggerSamples(delay, n), -static_cast<int>(std::lround(t0 / 0.001)));
  }
  // A start 0.05 s after time 0 is 50 samples. The expected delay is -100 · 50 / 1023: those
  // samples as a share of the 1023 sample steps, times 100, and negative.
  EXPECT_NEAR(ImportTrigDelay(0.05, 0.001, n), -100.0 * 50 / 1023, 1e-12);
}

// 64 samples hold exactly 8 whole cycles, so all the energy falls in bin 8. Its rms value is 2 /
// √2, its auto power is that squared (2), and the cross power of channel 1 against channel 0 is
// -2.
TEST(MeasurementImport, TimeHistorySpectraAreThoseOfOneRecordOfTheRun) {
  // A cosine of amplitude 2 at bin 8 on channel 0 and its negative on channel 1.
  const int n = 64;
  std::vector<double> a, b;
  for (int i = 0; i < n; ++i) {
    a.push_back(2.0 * std::cos(2.0 * std::numbers::pi * 8 * i / n));
    b.push_back(-a.back());
  }
  ImportedMeasurement m;
  ASSERT_TRUE(BuildImportedMeasurement(
                  Request(ImportDataType::TimeHistories, 2, 0,
                          {Row("a.tim", TimeColumn(0, 0.01, a)), Row("b.tim", TimeColumn(0, 0.01, b))}),
                  m)
                  .Ok());
  const double rms = 2.0 / std::sqrt(2.0);
  EXPECT_NEAR(m.raw.LinSpecRe[8], rms, 1e-12);
  EXPECT_NEAR(m.raw.LinSpecIm[8], 0.0, 1e-12);
  EXPECT_NEAR(m.raw.AutoPower[8], 2.0, 1e-12);
  EXPECT_NEAR(m.raw.CrossPowerRe[8], 2.0, 1e-12) << "channel 0 against itself is its auto power";
  // Index n + 8 is bin 8 of channel 1's row.
  EXPECT_NEAR(m.raw.CrossPowerRe[n + 8], -2.0, 1e-12);
  // The neighbouring bin 7 is 0 because whole cycles leave nothing to spread between bins.
  EXPECT_NEAR(m.raw.AutoPower[7], 0.0, 1e-12);
}

// 513 values from 0 Hz at 1 Hz steps. The expected values are nLines 512, a 1024-value record,
// freqEnd 511 Hz and deltaT = 1 / (2 · 511). No value is dropped.
TEST(MeasurementImport, A513LineSpectrumFromZeroGives512Lines) {
  const std::vector<Cx> v = test::SampleValues(513);
  ImportedMeasurement m;
  const ImportStatus status = BuildImportedMeasurement(
      Request(ImportDataType::TransferFunctions, 2, 0, {Row("h21.hyx", test::Columns(0.0, 1.0, v, true))}),
      m);
  ASSERT_TRUE(status.Ok()) << status.message;
  const int n = 1024;
  EXPECT_EQ(m.hw.nLines, 512);
  EXPECT_EQ(m.hw.freqEnd, 511.0);
  // The test expects freqSpan to be freqEnd with a negative sign for a spectrum import, as against
  // the positive 250 Hz of a time-history import.
  EXPECT_EQ(m.hw.freqSpan, -511.0);
  EXPECT_DOUBLE_EQ(m.hw.deltaT, 0.5 / 511.0);
  EXPECT_DOUBLE_EQ(m.hw.timeLength, 1023 * 0.5 / 511.0);
  EXPECT_EQ(m.hw.deltaF, 1.0);
  EXPECT_EQ(m.hw.freqStart, 0.0);
  EXPECT_EQ(m.hw.bandOffset, 0);
  EXPECT_EQ(m.hw.overSampling, 1);
  EXPECT_EQ(m.hw.trigDelay, 10.0);
  EXPECT_EQ(m.droppedValues, 0);
  EXPECT_EQ(RawLine(m.raw, n, 1, 0), v[0]);
  EXPECT_EQ(RawLine(m.raw, n, 1, 37), v[37]);
  EXPECT_EQ(Mirror(m.raw, n, 1, 37), std::conj(v[37]));
  EXPECT_EQ(RawLine(m.raw, n, 1, 511), v[511]);
  // Only one row is given for two channels without the source. Channel 0 is then the first
  // receiver against itself and holds 1 + 0i on every line and its mirror.
  EXPECT_EQ(RawLine(m.raw, n, 0, 37), Cx(1.0, 0.0)) << "the first receiver against itself";
  EXPECT_EQ(Mirror(m.raw, n, 0, 37), Cx(1.0, 0.0));
  // A transfer function import fills only the cross power. Time data, linear spectra and auto
  // power are expected to hold nothing but zeros.
  for (const std::vector<double>* other : {&m.raw.TimeData, &m.raw.LinSpecRe, &m.raw.AutoPower})
    EXPECT_EQ(std::count(other->begin(), other->end(), 0.0), static_cast<long>(other->size()));
}

TEST(MeasurementImport, ASpectrumFromOneHertzStartsAtLineOne) {
  const std::vector<Cx> v = test::SampleValues(512);
  ImportedMeasurement m;
  ASSERT_TRUE(BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 0,
                                               {Row("h21.hyx", test::Columns(1.0, 1.0, v, true))}),
                                       m)
                  .Ok());
  const int n = 1024;
  EXPECT_EQ(m.hw.bandOffset, 1);
  EXPECT_EQ(m.hw.freqStart, 1.0);
  EXPECT_EQ(m.hw.nLines, 512);
  EXPECT_EQ(RawLine(m.raw, n, 1, 0), Cx(0.0, 0.0));
  EXPECT_EQ(RawLine(m.raw, n, 1, 1), v[0]);
  EXPECT_EQ(RawLine(m.raw, n, 1, 100), v[99]);
}

TEST(MeasurementImport, ABandAboveZeroHertzKeepsEveryLine) {
  // 513 lines from 1 Hz reach line 513: the record grows to 1024 lines rather than losing it, and
  // 9 lines from 1 Hz in steps of 0.5 Hz (lines 2 to 10) are not cut to 8 lines.
  const std::vector<Cx> v = test::SampleValues(513);
  ImportedMeasurement m;
  ASSERT_TRUE(BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 0,
                                               {Row("h21.hyx", test::Columns(1.0, 1.0, v, true))}),
                                       m)
                  .Ok());
  EXPECT_EQ(m.hw.nLines, 1024);
  EXPECT_EQ(m.droppedValues, 0);
  EXPECT_EQ(RawLine(m.raw, 2048, 1, 513), v[512]);
  ASSERT_TRUE(BuildImportedMeasurement(
                  Request(ImportDataType::TransferFunctions, 2, 0,
                          {Row("h21.hyx", test::Columns(1.0, 0.5, test::SampleValues(9), true))}),
                  m)
                  .Ok());
  EXPECT_EQ(m.hw.nLines, 16);
  EXPECT_EQ(m.droppedValues, 0);
  EXPECT_EQ(RawLine(m.raw, 32, 1, 10), test::SampleValues(9)[8]);
}

TEST(MeasurementImport, ARecordedSourceDividesEveryChannelByChannelZero) {
  // H10 is 2 except at line 3 where it is 0; H20 is (1 + i) H10.
  const int count = 9;
  std::vector<Cx> h10(count, Cx(2.0, 0.0)), h20;
  h10[3] = 0.0;
  for (const Cx& h : h10) h20.push_back(Cx(1.0, 1.0) * h);
  ImportedMeasurement m;
  ASSERT_TRUE(BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 1,
                                               {Row("h10.hyx", test::Columns(0, 1, h10, true)),
                                                Row("h20.hyx", test::Columns(0, 1, h20, true))}),
                                       m)
                  .Ok());
  // 9 lines from 0 Hz give nLines 8 and 16 values per channel row. Channel 0 becomes H10 / H10 =
  // 1, and channel 1 becomes H20 / H10 = 1 + i.
  const int n = 16;
  EXPECT_EQ(m.hw.nLines, 8);
  EXPECT_EQ(RawLine(m.raw, n, 0, 2), Cx(1.0, 0.0));
  EXPECT_EQ(RawLine(m.raw, n, 1, 2), Cx(1.0, 1.0));
  EXPECT_EQ(Mirror(m.raw, n, 1, 2), Cx(1.0, -1.0));
  EXPECT_EQ(RawLine(m.raw, n, 0, 3), Cx(0.0, 0.0)) << "0 where channel 0 is 0";
  EXPECT_EQ(RawLine(m.raw, n, 1, 3), Cx(0.0, 0.0));
}

TEST(MeasurementImport, CrossPowerWithARecordedSourceGoesThroughTheSourceSpectra) {
  const int count = 9;
  const std::vector<Cx> g00(count, Cx(4.0, 0.0)), g11(count, Cx(3.0, 0.0)), g10(count, Cx(1.0, 2.0));
  std::vector<Cx> g20(count, Cx(2.0, -2.0));
  const std::string f00 = test::Columns(0, 1, g00, true), f11 = test::Columns(0, 1, g11, true),
                    f10 = test::Columns(0, 1, g10, true), f20 = test::Columns(0, 1, g20, true);
  const int n = 16;
  const Cx expected = g20[1] / 4.0 * std::conj(g10[1]);
  {
    ImportedMeasurement m;
    const ImportStatus status = BuildImportedMeasurement(
        Request(ImportDataType::CrossPower, 2, 1,
                {Row("g00.gyx", f00), Row("g11.gyx", f11), Row("g10.gyx", f10), Row("g20.gyx", f20)}),
        m);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(RawLine(m.raw, n, 0, 1), Cx(3.0, 0.0)) << "channel 0 takes G11";
    EXPECT_EQ(RawLine(m.raw, n, 1, 1), expected);
    EXPECT_EQ(Mirror(m.raw, n, 1, 1), std::conj(expected));
    EXPECT_EQ(RawLine(m.raw, n, 1, 0).imag(), 0.0) << "the 0 Hz line is real";
  }
  {
    // Empty G00 and G11 rows stand for 1 + 0i.
    ImportedMeasurement m;
    const ImportStatus status = BuildImportedMeasurement(
        Request(ImportDataType::CrossPower, 2, 1,
                {ImportRow{}, ImportRow{}, Row("g10.gyx", f10), Row("g20.gyx", f20)}),
        m);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(RawLine(m.raw, n, 0, 1), Cx(1.0, 0.0));
    // With G00 and G11 taken as 1, channel 1 is G20 · conj(G10) = (2 - 2i)(1 - 2i) = -2 - 6i.
    EXPECT_EQ(RawLine(m.raw, n, 1, 1), g20[1] * std::conj(g10[1]));
  }
  {
    // Without the source: rows go to channels; an empty G11 gives 1 + 0i.
    ImportedMeasurement m;
    ASSERT_TRUE(BuildImportedMeasurement(
                    Request(ImportDataType::CrossPower, 2, 0, {ImportRow{}, Row("g21.gyx", f20)}), m)
                    .Ok());
    // With source flag 0, row 1 (empty) is channel 0 and holds 1 + 0i. Row 2 goes to channel 1
    // unchanged.
    EXPECT_EQ(RawLine(m.raw, n, 0, 4), Cx(1.0, 0.0));
    EXPECT_EQ(RawLine(m.raw, n, 1, 4), g20[4]);
  }
  {
    // A G00 of 0 gives 0 instead of a division by zero.
    ImportedMeasurement m;
    ASSERT_TRUE(
        BuildImportedMeasurement(Request(ImportDataType::CrossPower, 2, 1,
                                         {Row("g00.gyx", test::Columns(0, 1, std::vector<Cx>(count), true)),
                                          Row("g11.gyx", f11), Row("g10.gyx", f10), Row("g20.gyx", f20)}),
                                 m)
            .Ok());
    EXPECT_EQ(RawLine(m.raw, n, 1, 2), Cx(0.0, 0.0));
  }
}

// The same 513 values are read as a two-column text file and as a dataset 58 file. The dataset 58
// file is tried once alone and once after a units dataset. Line counts, frequencies, time step and
// the whole cross power must match exactly.
TEST(MeasurementImport, ADataset58TransferFunctionEqualsTheTextReadersResult) {
  const std::vector<Cx> v = test::SampleValues(513);
  ImportedMeasurement text, uff;
  ASSERT_TRUE(BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 0,
                                               {Row("h.hyx", test::Columns(0, 1, v, true))}),
                                       text)
                  .Ok());
  test::Uff58Layout l;  // function type 4, ordinate type 6
  for (const std::string& file :
       {test::Uff58Dataset(l, v), test::UnitsDataset() + test::Uff58Dataset(l, v)}) {
    const ImportStatus status = BuildImportedMeasurement(
        Request(ImportDataType::TransferFunctions58, 2, 0, {Row("h.unv", file)}), uff);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(uff.hw.nLines, text.hw.nLines);
    EXPECT_EQ(uff.hw.freqSpan, text.hw.freqSpan);
    EXPECT_EQ(uff.hw.freqEnd, text.hw.freqEnd);
    EXPECT_EQ(uff.hw.deltaT, text.hw.deltaT);
    EXPECT_EQ(uff.raw.CrossPowerRe, text.raw.CrossPowerRe);
    EXPECT_EQ(uff.raw.CrossPowerIm, text.raw.CrossPowerIm);
  }
}

// One channel with the recorded source and both auto-spectrum rows empty. Only the G10 file, with
// 7 values from 2 Hz, can give the line count and first line. The expected results are bandOffset
// 1, freqStart 2 Hz and 8 lines.
TEST(MeasurementImport, Dataset58CrossPowerIsSizedFromTheG10RowWhenTheAutoSpectraAreEmpty) {
  test::Uff58Layout cross;
  cross.functionType = 3;
  cross.f0 = 2.0;
  const std::vector<Cx> v = test::SampleValues(7);
  ImportedMeasurement m;
  const ImportStatus status = BuildImportedMeasurement(
      Request(ImportDataType::CrossPower58, 1, 1,
              {ImportRow{}, ImportRow{}, Row("g10.unv", test::Uff58Dataset(cross, v))}),
      m);
  ASSERT_TRUE(status.Ok()) << status.message;
  EXPECT_EQ(m.hw.bandOffset, 1);
  EXPECT_EQ(m.hw.freqStart, 2.0);
  EXPECT_EQ(m.hw.nLines, 8);
  EXPECT_EQ(RawLine(m.raw, 16, 0, 3), Cx(1.0, 0.0)) << "channel 0 takes the empty G11 as 1";
  EXPECT_EQ(RawLine(m.raw, 16, 0, 1), Cx(0.0, 0.0)) << "lines below the first stay 0";
}

// For 2 to 70 values from 0, 1 and 3 Hz, every accepted spectrum gets a power-of-two nLines, so
// FullTimeLines leaves it unchanged. The cross power holds 2 channels × 2 · nLines values.
TEST(MeasurementImport, EveryImportMakesAPowerOfTwoLineCount) {
  // The project file holds raw data whole only for such counts.
  for (int count = 2; count <= 70; ++count) {
    for (const double f0 : {0.0, 1.0, 3.0}) {
      SCOPED_TRACE(std::to_string(count) + " lines from " + std::to_string(f0));
      ImportedMeasurement m;
      const ImportStatus status = BuildImportedMeasurement(
          Request(ImportDataType::TransferFunctions, 2, 0,
                  {Row("h.hyx", test::Columns(f0, 1, test::SampleValues(count), true))}),
          m);
      // A refusal is allowed only with the message about needing at least 3 frequency lines. Any
      // other refusal fails the test.
      if (!status.Ok()) {
        EXPECT_NE(status.message.find(" frequency lines; at least 3 are needed"), std::string::npos)
            << status.message;
        continue;
      }
      EXPECT_EQ(zv::dsp::FullTimeLines(m.hw.nLines), m.hw.nLines);
      EXPECT_EQ(m.raw.CrossPowerRe.size(), 2u * 2 * static_cast<std::size_t>(m.hw.nLines));
    }
    // The same counts as time histories must all be accepted, with a power-of-two line count too.
    std::vector<double> samples(static_cast<std::size_t>(count), 1.0);
    ImportedMeasurement t;
    ASSERT_TRUE(
        BuildImportedMeasurement(
            Request(ImportDataType::TimeHistories, 1, 0, {Row("a.tim", TimeColumn(0, 1, samples))}), t)
            .Ok());
    EXPECT_EQ(zv::dsp::FullTimeLines(t.hw.nLines), t.hw.nLines);
  }
}

TEST(MeasurementImport, FilesThatDisagreeOrAreMissingAreRefused) {
  const std::vector<Cx> v = test::SampleValues(9);
  const std::string good = test::Columns(0, 1, v, true);
  ImportRow unreadable;
  unreadable.name = "/no/such/h31.hyx";
  unreadable.readError = "/no/such/h31.hyx: cannot be opened";
  struct Case {
    const char* name;
    ImportRequest request;
    const char* detail;
  } cases[] = {
      {"fewer lines",
       Request(ImportDataType::TransferFunctions, 3, 0,
               {Row("h21.hyx", good), Row("h31.hyx", test::Columns(0, 1, test::SampleValues(8), true))}),
       "h31.hyx: 8 frequency lines where h21.hyx has 9"},
      // A file's name is shown as every message shows a path: an escape sequence in it escaped.
      {"fewer lines than a file whose name holds an escape sequence",
       Request(
           ImportDataType::TransferFunctions, 3, 0,
           {Row("h\x1b[2J21.hyx", good), Row("h31.hyx", test::Columns(0, 1, test::SampleValues(8), true))}),
       "h31.hyx: 8 frequency lines where h\\x1b[2J21.hyx has 9"},
      {"another first frequency",
       Request(ImportDataType::TransferFunctions, 3, 0,
               {Row("h21.hyx", good), Row("h31.hyx", test::Columns(1, 1, v, true))}),
       "h31.hyx: its frequencies differ from those of h21.hyx"},
      {"another step",
       Request(ImportDataType::TransferFunctions, 3, 0,
               {Row("h21.hyx", good), Row("h31.hyx", test::Columns(0, 1.001, v, true))}),
       "its frequencies differ"},
      {"other times",
       Request(ImportDataType::TimeHistories, 2, 0,
               {Row("a.tim", TimeColumn(0, 1, {1, 2, 3})), Row("b.tim", TimeColumn(0.5, 1, {1, 2, 3}))}),
       "b.tim: its times differ from those of a.tim"},
      {"a missing file", Request(ImportDataType::TransferFunctions, 3, 0, {Row("h21.hyx", good), unreadable}),
       "/no/such/h31.hyx: cannot be opened"},
      {"an empty row that is needed",
       Request(ImportDataType::CrossPower, 2, 1, {Row("g00.gyx", good), Row("g11.gyx", good), ImportRow{}}),
       "no file is named in row 3"},
      {"nine channels", Request(ImportDataType::TimeHistories, 9, 0, {}), "9 channels"},
      {"one channel of transfer functions without the source",
       Request(ImportDataType::TransferFunctions, 1, 0, {}), "need two channels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportedMeasurement m;
    const ImportStatus status = BuildImportedMeasurement(c.request, m);
    EXPECT_FALSE(status.Ok());
    // Each refusal message starts with the line kErrorReadingFileText, and the case's detail
    // appears later in the message.
    EXPECT_EQ(status.message.substr(0, status.message.find('\n')), kErrorReadingFileText);
    EXPECT_NE(status.message.find(c.detail), std::string::npos) << status.message;
    // After a refusal, no raw data reaches the measurement.
    EXPECT_TRUE(m.raw.CrossPowerRe.empty());
  }
}

// Registration in the started program (headless, no driver).
class ImportRegistration : public testing::Test {
 protected:
  // The order matters: the user interface is reset, popups go to the script, and the driver is
  // unloaded before StartUp, so the program starts without a driver. StartUp must return 0.
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
  }
  void TearDown() override {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
  }
  // The sample values are scaled so that a second registration under the same IDs can be told
  // apart by its data. 9 lines give nLines 8.
  static ImportedMeasurement Imported(double scale) {
    std::vector<Cx> v = test::SampleValues(9);
    for (Cx& x : v) x *= scale;
    ImportedMeasurement m;
    EXPECT_TRUE(
        BuildImportedMeasurement(
            Request(ImportDataType::TransferFunctions, 2, 0, {Row("h.hyx", test::Columns(0, 1, v, true))}), m)
            .Ok());
    return m;
  }
  // SetUp hands the popup handler this member's address, so the script lives as long as the test.
  zv::test::PopupScript popups;
};

TEST_F(ImportRegistration, ANewIdAppendsItsRecordsAndBecomesCurrent) {
  using namespace zv::app;
  // A new ID adds exactly one entry to the ID list and one to each of the hardware, measurement
  // and raw data lists. The new records share the returned key.
  const int before = zv::lists::ListNumItems(project::DataBase->IDList);
  const int key = RegisterImportedMeasurement("Site", "L1", Imported(1.0));
  ASSERT_GT(key, 0);
  EXPECT_EQ(zv::lists::ListNumItems(project::DataBase->IDList), before + 1);
  for (int count : {zv::lists::ListNumItems(project::DataBase->HWSetupList),
                    zv::lists::ListNumItems(project::DataBase->MeasList),
                    zv::lists::ListNumItems(project::DataBase->RawDataList)})
    EXPECT_EQ(count, before + 1);
  project::KeyRecords r;
  std::string p, mid;
  // GetInfoFromKey returning the key itself is taken as the lookup having succeeded.
  ASSERT_EQ(project::GetInfoFromKey(key, p, mid, r), key);
  EXPECT_EQ(r.hw->nLines, 8);
  EXPECT_EQ(r.raw->key, key);
  EXPECT_EQ(r.meas->key, key);
  // Registration makes the imported project and measurement IDs current.
  EXPECT_EQ(project::ProjID, "Site");
  EXPECT_EQ(project::measID, "L1");
}

TEST_F(ImportRegistration, ARegisteredIdKeepsItsKeyAndPlacesAndTakesTheNewData) {
  using namespace zv::app;
  const int key = RegisterImportedMeasurement("Site", "L1", Imported(1.0));
  const int other = RegisterImportedMeasurement("Site", "L2", Imported(1.0));
  const int hwCount = zv::lists::ListNumItems(project::DataBase->HWSetupList);
  // Registering L1 again returns its first key and adds no hardware record.
  EXPECT_EQ(RegisterImportedMeasurement("Site", "L1", Imported(2.0)), key);
  EXPECT_EQ(zv::lists::ListNumItems(project::DataBase->HWSetupList), hwCount);
  project::KeyRecords r;
  std::string p, mid;
  project::GetInfoFromKey(key, p, mid, r);
  EXPECT_EQ(r.raw->CrossPowerRe[16 + 4], 2.0 * test::SampleValues(9)[4].real());
  // L1's hardware record is still placed before that of L2, which was registered later.
  EXPECT_LT(r.hwPos, [&] {
    project::KeyRecords o;
    project::GetInfoFromKey(other, p, mid, o);
    return o.hwPos;
  }());
}

TEST_F(ImportRegistration, BuildingAnImportChangesNothingInTheProject) {
  RegisterImportedMeasurement("Site", "L1", Imported(1.0));
  // The project is encoded before and after both builds. Equal bytes show that neither a
  // successful build nor a refused one touches the database.
  const ByteBuffer before = EncodeCurrentProject();
  ImportedMeasurement m;
  EXPECT_TRUE(
      BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 0,
                                       {Row("h.hyx", test::Columns(0, 1, test::SampleValues(17), true))}),
                               m)
          .Ok());
  EXPECT_FALSE(
      BuildImportedMeasurement(Request(ImportDataType::TransferFunctions, 2, 0, {Row("h.hyx", "0 1\n")}), m)
          .Ok());
  EXPECT_EQ(EncodeCurrentProject(), before);
}

}  // namespace
}  // namespace zv::fileio
