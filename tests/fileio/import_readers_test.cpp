// The readers of imported files: text columns (*.tim, *.Hyx, *.Gyx) and universal-file-format
// dataset 58, on buffers written as other programs write them.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fileio/column_text.h"
#include "fileio/number_text.h"
#include "fileio/uff58.h"
#include "tests/fileio/import_files.h"
#include "tests/util/decimal_comma_locale.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

using test::Bytes;
using test::Cx;

// Tests for the number-text functions and the import readers. Each input is a string made by
// test::Columns or test::Uff58Dataset, sometimes edited in place, and is passed as bytes under the
// fixed names "data.hyx" or "data.unv" so that refusal messages can be searched for those names.
// Accepted files are compared value for value with EXPECT_EQ, which works because the sample
// values are exact in binary. Refused files are checked by their fault and by the first line of
// the message (a fixed headline from kErrorReadingFileText or a similar constant), then by a
// substring of the detail below it.
ImportStatus ReadHyx(const std::string& text, SpectrumFile& out) {
  return ReadSpectrumText(Bytes(text), "data.hyx", SpectrumKind::TransferFunction, out);
}

// Defaults to the transfer-function types; only the cross-power test passes kCrossSpectrumTypes.
ImportStatus ReadUff(const std::string& text, SpectrumFile& out,
                     std::span<const int> types = kTransferFunctionTypes) {
  return ReadUff58Spectrum(Bytes(text), "data.unv", types, out);
}

// With no newline, find gives npos and substr(0, npos) returns the whole message.
std::string FirstLine(const std::string& message) {
  return message.substr(0, message.find('\n'));
}

TEST(NumberText, FieldsAreReadWholeWithAnyExponentLetter) {
  // Each field must be used up entirely: a trailing letter, a hex prefix, a bare exponent or a
  // decimal comma makes it NotNumber. D and d count as exponent letters. An underflow such as
  // 1e-400 is Finite with value 0, while an overflow such as 1e400 is NonFinite, like nan and inf.
  struct Case {
    const char* text;
    NumberKind kind;
    double value;
  } cases[] = {
      {"0.5", NumberKind::Finite, 0.5},
      {"+2", NumberKind::Finite, 2.0},
      {"-1.5E-003", NumberKind::Finite, -1.5e-3},
      {"2.5D+02", NumberKind::Finite, 250.0},
      {"1d-1", NumberKind::Finite, 0.1},
      {".5", NumberKind::Finite, 0.5},
      {"7.", NumberKind::Finite, 7.0},
      {"1e-400", NumberKind::Finite, 0.0},
      {"nan", NumberKind::NonFinite, 0},
      {"-Inf", NumberKind::NonFinite, 0},
      {"1e400", NumberKind::NonFinite, 0},
      {"0,5", NumberKind::NotNumber, 0},
      {"12abc", NumberKind::NotNumber, 0},
      {"0x10", NumberKind::NotNumber, 0},
      {"e5", NumberKind::NotNumber, 0},
      {"1e", NumberKind::NotNumber, 0},
      {"Zeit", NumberKind::NotNumber, 0},
      {"", NumberKind::NotNumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The -99 start value makes a Finite result that never writes the output fail the comparison;
    // for the other kinds the value is not checked.
    double value = -99.0;
    EXPECT_EQ(ParseNumber(c.text, value), c.kind);
    if (c.kind == NumberKind::Finite) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(NumberText, ShortestTextReadsBackToTheSameDouble) {
  // Round trip for a subnormal (1e-320), both signed zeros, a value that needs 17 digits (1/3) and
  // a large exact dyadic value. ShortestText must use exponent notation for every one of them.
  for (const double v : {0.1, 1.0 / 3.0, -2.5e-300, 6.02214076e23, 1e-320, 0.0, -0.0, 123456789.125}) {
    const std::string text = ShortestText(v);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find('e'), std::string::npos) << "exponent notation";
    double back = 0.0;
    ASSERT_EQ(ParseNumber(text, back), NumberKind::Finite);
    EXPECT_EQ(back, v);
  }
  // The exponent has at least two digits ("e-03"), as printf writes it.
  EXPECT_EQ(ShortestText(1.5e-3), "1.5e-03");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
  // A NaN of either sign prints as plain "nan", with no sign.
  EXPECT_EQ(ShortestText(-std::numeric_limits<double>::quiet_NaN()), "nan");
  // GeneralText gives six significant digits in the %g form: "0.333333", and "1e-05" once the
  // exponent falls below -4.
  EXPECT_EQ(GeneralText(1.0 / 3.0), "0.333333");
  EXPECT_EQ(GeneralText(1e-5), "1e-05");
}

TEST(TextColumns, SeparatorsLineEndsCommentsAndAByteOrderMarkAreAllRead) {
  const std::vector<Cx> v = test::SampleValues(4);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"tabs and LF", test::Columns(0.0, 2.0, v, true)},
      {"commas and CRLF", test::Columns(0.0, 2.0, v, true, ",", "\r\n")},
      {"blanks and a lone CR", test::Columns(0.0, 2.0, v, true, " ", "\r")},
      {"runs of blanks and a comma", test::Columns(0.0, 2.0, v, true, " , ", "\n")},
      {"byte-order mark, heading and comments",
       "\xEF\xBB\xBF"
       "Frequency (Hz)\tRe\tIm\r\n# exported 2026-12-14\r\n" +
           test::Columns(0.0, 2.0, {v[0], v[1]}, true, "\t", "\r\n") + "% a note\n\n* star\n" +
           "Fr\xC3\xA9quence \xE6\x8C\xAF\xE5\xB9\x85\n" + test::Columns(4.0, 2.0, {v[2], v[3]}, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFile s;
    ASSERT_TRUE(ReadHyx(c.text, s).Ok()) << ReadHyx(c.text, s).message;
    EXPECT_EQ(s.f0, 0.0);
    EXPECT_EQ(s.df, 2.0);
    ASSERT_EQ(s.Count(), 4);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(s.re[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k)].real());
      EXPECT_EQ(s.im[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k)].imag());
    }
  }
}

TEST(TextColumns, EveryRowWithAColumnMoreStillReads) {
  // As some programs write them: a fourth column on every row (here a coherence) is not read.
  const std::vector<Cx> v = test::SampleValues(4);
  std::string fourColumns;
  // Appends a constant fourth field to every row; because the first data line already has four
  // fields, the row-width check is not triggered.
  for (const std::string& line : zv::test::TextLines(test::Columns(0.0, 1.0, v, true)))
    fourColumns += line + "\t0.9\n";
  SpectrumFile s;
  const ImportStatus status = ReadHyx(fourColumns, s);
  ASSERT_TRUE(status.Ok()) << status.message;
  ASSERT_EQ(s.Count(), 4);
  EXPECT_EQ(s.re[3], v[3].real());
  EXPECT_EQ(s.im[3], v[3].imag());
}

TEST(TextColumns, CrossPowerMayOmitTheImaginaryPartAtZeroHertzOnly) {
  SpectrumFile s;
  ASSERT_TRUE(ReadSpectrumText(Bytes("0 4\n1 2 3\n2 1 3\n"), "g.gyx", SpectrumKind::CrossPower, s).Ok());
  EXPECT_EQ(s.im[0], 0.0);
  EXPECT_EQ(s.im[1], 3.0);
  const ImportStatus late = ReadSpectrumText(Bytes("0 4 0\n1 2\n"), "g.gyx", SpectrumKind::CrossPower, s);
  EXPECT_EQ(late.fault, ImportFault::BadData);
  EXPECT_NE(late.message.find("g.gyx, line 2"), std::string::npos) << late.message;
}

TEST(TextColumns, TimeHistoriesGiveTheFirstTimeTheStepAndTheSamples) {
  TimeHistoryFile t;
  ASSERT_TRUE(
      ReadTimeHistoryText(Bytes("Time\tVolt\n-0.002\t1\n-0.001\t2\n0\t3\n0.001\t4\n"), "a.tim", t).Ok());
  EXPECT_EQ(t.t0, -0.002);
  // The step comes from the difference of the time values, and -0.001 - (-0.002) is not exactly
  // 0.001 in binary, hence EXPECT_NEAR.
  EXPECT_NEAR(t.dt, 0.001, 1e-15);
  EXPECT_EQ(t.samples, (std::vector<double>{1, 2, 3, 4}));
}

TEST(TextColumns, FaultyFilesAreRefusedNamingTheFileLineAndFault) {
  std::string missing37;
  for (int i = 0; i < 50; ++i) missing37 += std::to_string(i) + (i == 36 ? " 1\n" : " 1 2\n");
  std::string comma100;
  for (int i = 0; i < 150; ++i) comma100 += std::to_string(i) + (i == 99 ? " 1,5 2\r\r\n" : " 1 2\r\r\n");
  struct Case {
    const char* name;
    std::string text;
    const char* where;  // expected in the second line
  } cases[] = {
      {"a missing value at line 37", missing37, "data.hyx, line 37: 2 fields where 3 are needed"},
      {"a row with a column more", "0 1 1\n1 1 1\n2 1 1 7\n3 1 1\n",
       "data.hyx, line 3: 4 fields where 3 are expected, as in line 1, the first data line"},
      {"NaN", "0 1 2\n1 nan 2\n2 1 2\n", "line 2: field 2 (\"nan\") is not a finite number"},
      {"infinite frequency", "0 1 2\ninf 1 2\n", "line 2: the first field is not a finite number"},
      {"uneven frequencies", "0 1 1\n1 1 1\n2.5 1 1\n3 1 1\n",
       "line 3: the frequencies are not evenly spaced"},
      {"falling frequencies", "3 1 1\n2 1 1\n1 1 1\n", "data.hyx, line 2: the frequencies do not rise"},
      {"a frequency falling in the middle", "0 1 1\n1 1 1\n2 1 1\n1.5 1 1\n4 1 1\n",
       "data.hyx, line 4: the frequencies do not rise"},
      {"one data line", "# only\n0 1 1\n", "data.hyx: 1 frequency line; at least 3 are needed"},
      {"two data lines from 0 Hz", "0 1 1\n1 1 1\n", "data.hyx: 2 frequency lines; at least 3 are needed"},
      {"one data line above 0 Hz", "5 1 1\n", "data.hyx: 1 frequency line; at least 2 are needed"},
      {"no data line", "Frequency Re Im\n", "0 frequency lines"},
      {"decimal commas", "0 1,0 -0,0\n1 0,70 -0,02\n2 0,5 -0,1\n",
       "data.hyx, line 1: the file uses decimal commas (\"1,0\"): numbers must be written with a point"},
      {"one decimal-comma line in an ordinary file", "0 1 0\n1 0.7 -0.02\n2\t0,5\t-0,1\n3 0.25 0.5\n",
       "data.hyx, line 3: the file uses decimal commas (\"0,5\")"},
      {"points grouping thousands before a decimal comma", "0 2.710,5 1.000,25\n1 1 1\n2 1 1\n",
       "data.hyx, line 1: the file uses decimal commas (\"2.710,5\"): numbers must be written with a point"},
      {"a decimal comma at line 100, CR CR LF line ends", comma100,
       "data.hyx, line 100: the file uses decimal commas (\"1,5\")"},
      {"a spectrum from -10 Hz", "Hz Re Im\n-10 1 0\n-9.5 1 0\n-9 1 0\n",
       "data.hyx, line 2: the frequencies start at -10 Hz: a spectrum starts at 0 Hz or above"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFile s;
    const ImportStatus status = ReadHyx(c.text, s);
    EXPECT_EQ(status.fault, ImportFault::BadData);
    // The headline is the same for every bad-data case; the file, line and fault follow on the
    // next line.
    EXPECT_EQ(FirstLine(status.message), kErrorReadingFileText);
    EXPECT_NE(status.message.find(c.where), std::string::npos) << status.message;
  }
}

TEST(TextColumns, FilesBeyondTheLimitsAreRefusedAtTheFirstLineTooMany) {
  std::string lines;
  // The loop runs up to and including the limit, so it writes one line more than allowed; the
  // refusal names exactly that line. The same holds for the time samples below.
  for (int i = 0; i <= kMaxImportLines; ++i) lines += "0 0 0\n";
  SpectrumFile s;
  const ImportStatus spectrum = ReadHyx(lines, s);
  EXPECT_NE(spectrum.message.find("line 524289: more than 524288 frequency lines"), std::string::npos)
      << spectrum.message;
  std::string samples;
  for (int i = 0; i <= kMaxImportSamples; ++i) samples += "0 0\n";
  TimeHistoryFile t;
  const ImportStatus time = ReadTimeHistoryText(Bytes(samples), "a.tim", t);
  EXPECT_NE(time.message.find("line 1048577: more than 1048576 time samples"), std::string::npos)
      << time.message;
}

// Numbers are read with a decimal point whatever locale the process uses.
TEST(TextColumns, ADecimalCommaLocaleChangesNothing) {
  // The optional lets the locale be dropped with reset() while the results are still unchecked.
  // The reader and both formatters run under the comma locale. An empty name means no
  // decimal-comma locale is available, and the test then stops with kNoDecimalCommaLocale.
  std::optional<zv::test::DecimalCommaLocale> comma(std::in_place);
  ASSERT_FALSE(comma->Name().empty()) << zv::test::kNoDecimalCommaLocale;
  SpectrumFile s;
  // Uses both an E and a D exponent; the steps 0.5 and 1.0 give df 0.5.
  const ImportStatus status = ReadHyx("0.0 0.5 -0.25\n0.5 1.5e-1 2.5D-1\n1.0 1 2\n", s);
  const std::string text = ShortestText(0.5) + GeneralText(0.25);
  comma.reset();
  ASSERT_TRUE(status.Ok()) << status.message;
  EXPECT_EQ(s.re[0], 0.5);
  EXPECT_EQ(s.im[0], -0.25);
  EXPECT_EQ(s.df, 0.5);
  // "5e-01" and "0.25" joined together: both are written with a point.
  EXPECT_EQ(text, "5e-010.25");
}

// --- dataset 58 -----------------------------------------------------------------------------

TEST(Uff58, EveryOrdinateTypeGivesTheSameValues) {
  const std::vector<Cx> v = test::SampleValues(9);
  // Types 2 and 4 are real, and 5 and 6 complex. 2 and 5 use E13.5 fields, which still hold values
  // like -0.875 or 0.125 exactly.
  for (const int ordinate : {2, 4, 5, 6}) {
    SCOPED_TRACE(ordinate);
    test::Uff58Layout l;
    l.ordinateType = ordinate;
    l.df = 0.5;
    SpectrumFile s;
    const ImportStatus status = ReadUff(test::Uff58Dataset(l, v), s);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(s.f0, 0.0);
    EXPECT_EQ(s.df, 0.5);
    ASSERT_EQ(s.Count(), 9);
    const bool complex = ordinate >= 5;
    for (std::size_t k = 0; k < v.size(); ++k) {
      EXPECT_EQ(s.re[k], v[k].real());
      // A real ordinate type gives imaginary parts of 0.
      EXPECT_EQ(s.im[k], complex ? v[k].imag() : 0.0);
    }
  }
}

TEST(Uff58, DatasetsAreFoundByStructureAndOthersArePassedOver) {
  const std::vector<Cx> v = test::SampleValues(5);
  test::Uff58Layout frf;
  // functionType 6 and 3 are not the transfer-function default of 4; every case must still return
  // the five values of v.
  test::Uff58Layout coherence;
  coherence.functionType = 6;
  coherence.ordinateType = 4;
  test::Uff58Layout cross;
  cross.functionType = 3;
  // A skipped dataset whose text looks like a dataset 58 header must not be taken for one.
  const std::string decoy = "    -1\n  2411\n    58\n         1         2\n    -1\n";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"alone", test::Uff58Dataset(frf, v)},
      {"behind a units dataset", test::UnitsDataset() + test::Uff58Dataset(frf, v)},
      {"after a coherence dataset",
       test::Uff58Dataset(coherence, test::SampleValues(5)) + test::Uff58Dataset(frf, v)},
      {"behind a dataset whose lines look like a header", decoy + test::Uff58Dataset(frf, v)},
      {"a cross spectrum, first of two",
       test::Uff58Dataset(cross, v) + test::Uff58Dataset(frf, test::SampleValues(3))},
      {"blank lines between datasets", test::UnitsDataset() + "\n\n" + test::Uff58Dataset(frf, v)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFile s;
    const ImportStatus status = ReadUff(c.text, s);
    ASSERT_TRUE(status.Ok()) << status.message;
    ASSERT_EQ(s.Count(), 5);
    EXPECT_EQ(s.re[4], v[4].real());
    EXPECT_EQ(s.im[4], v[4].imag());
  }
}

TEST(Uff58, TouchingNumbersDExponentsLongUnitTextsAndPaddingAreRead) {
  // As some writers put them: three-digit exponents filling E13.5 fields, Fortran D exponents,
  // a record-9 unit text longer than 80 bytes, padding values after the count.
  test::Uff58Layout l;
  l.ordinateType = 5;
  l.announced = 2;
  // Three fields per value are not needed here: the dataset is written with no values and a count
  // of 2, and the value lines are added by hand below.
  l.f0 = 1.0;  // two lines from 1 Hz make a spectrum
  l.unitText = "\xE5\x8A\xA0\xE9\x80\x9F\xE5\xBA\xA6 (m/s\xC2\xB2)";
  // Appending 20 three-byte dashes pushes record 9 past 80 bytes.
  for (int i = 0; i < 20; ++i) l.unitText += "\xE2\x80\x94";
  std::string text = test::Uff58Dataset(l, {});
  // Checks that the unit text made it into the dataset.
  ASSERT_GT(text.find("m/s"), 0u);
  // Inserted before the closing delimiter. The first two E13.5 fields touch with no blank between
  // them, and the second line holds padding values beyond the announced count, which must be
  // ignored.
  text.insert(text.rfind("    -1\n"),
              "-3.09944E-004-2.74181E-004 2.5D+000 1.25d-001\n 0.00000E+00  0.00000E+00\n");
  SpectrumFile s;
  const ImportStatus status = ReadUff(text, s);
  ASSERT_TRUE(status.Ok()) << status.message;
  EXPECT_EQ(s.re, (std::vector<double>{-3.09944e-4, 2.5}));
  EXPECT_EQ(s.im, (std::vector<double>{-2.74181e-4, 0.125}));
}

TEST(Uff58, AnUnevenAbscissaOnAnEvenGridIsAccepted) {
  test::Uff58Layout l;
  // With the spacing flag 0, each value is preceded by its abscissa: 2, 2.25 … 3.25, an even grid,
  // so f0 and df can be recovered.
  l.even = false;
  l.f0 = 2.0;
  l.df = 0.25;
  SpectrumFile s;
  const ImportStatus status = ReadUff(test::Uff58Dataset(l, test::SampleValues(6)), s);
  ASSERT_TRUE(status.Ok()) << status.message;
  EXPECT_EQ(s.f0, 2.0);
  EXPECT_EQ(s.df, 0.25);
  EXPECT_EQ(s.re[5], test::SampleValues(6)[5].real());
}

TEST(Uff58, AnAbscissaStartingBelowZeroIsRefusedAtItsLine) {
  test::Uff58Layout even;
  even.f0 = -10.0;
  even.df = 0.5;
  test::Uff58Layout uneven = even;
  uneven.even = false;
  uneven.ordinateType = 5;
  const char* expected = "the frequencies start at -10 Hz: a spectrum starts at 0 Hz or above";
  SpectrumFile s;
  // Record 7 gives the minimum of an even abscissa; an uneven one starts with its first value.
  const ImportStatus evenStatus = ReadUff(test::Uff58Dataset(even, test::SampleValues(4)), s);
  EXPECT_EQ(evenStatus.fault, ImportFault::BadData);
  EXPECT_NE(evenStatus.message.find("data.unv, line 9: " + std::string(expected)), std::string::npos)
      << evenStatus.message;
  const ImportStatus unevenStatus = ReadUff(test::Uff58Dataset(uneven, test::SampleValues(4)), s);
  EXPECT_NE(unevenStatus.message.find("data.unv, line 14: " + std::string(expected)), std::string::npos)
      << unevenStatus.message;
}

TEST(Uff58, FaultyFilesAreRefusedWithTheirMessages) {
  const std::vector<Cx> v = test::SampleValues(5);
  test::Uff58Layout frf;
  test::Uff58Layout time;
  time.functionType = 1;
  time.ordinateType = 2;
  test::Uff58Layout coherence;
  coherence.functionType = 6;
  coherence.ordinateType = 2;
  test::Uff58Layout ordinate3;
  ordinate3.ordinateType = 3;
  test::Uff58Layout tooMany;
  tooMany.announced = 9;
  test::Uff58Layout huge;
  huge.announced = 600000;
  test::Uff58Layout bigger;
  bigger.announced = 100000;
  std::string binary = test::Uff58Dataset(frf, v);
  binary.replace(binary.find("    58\n"), 7,
                 "    58b     2         1          11         2          0         0\n");
  std::string uneven;
  {
    test::Uff58Layout l;
    l.even = false;
    l.ordinateType = 5;
    uneven = test::Uff58Dataset(l, v);
    uneven.replace(uneven.find("  2.00000E+00"), 13, "  2.10000E+00");
  }
  const std::string full = test::Uff58Dataset(frf, v);
  std::string comma = full;
  comma.replace(comma.find("-1.000000000000E+00"), 19, "-1,000000000000E+00");
  struct Case {
    const char* name;
    std::string text;
    ImportFault fault;
    std::string first;
    const char* detail;
  } cases[] = {
      {"a first line that is not -1", "58\n" + full, ImportFault::NotUff58, kNotUff58Text, "line 1"},
      {"no dataset 58", test::UnitsDataset(), ImportFault::NotUff58, kNotUff58Text, "no dataset 58"},
      {"an empty file", "", ImportFault::NotUff58, kNotUff58Text, ""},
      {"binary 58b", binary, ImportFault::Binary58, kBinaryUffText, "line 2"},
      {"coherence and time datasets only", test::Uff58Dataset(coherence, v) + test::Uff58Dataset(time, v),
       ImportFault::TypeNotMatched, kTypeNotMatchedText, "no dataset 58 of function type 4 or 3"},
      {"an unknown ordinate type", test::Uff58Dataset(ordinate3, v), ImportFault::TypeNotMatched,
       kTypeNotMatchedText, "line 9: ordinate data type 3"},
      {"a dataset cut short", test::Uff58Dataset(tooMany, v), ImportFault::BadData, kErrorReadingFileText,
       "the dataset ends after 5 of 9 values"},
      {"a file cut inside the header", full.substr(0, full.find("Record 4")), ImportFault::BadData,
       kErrorReadingFileText, "ends within record 4"},
      {"a count above the limit", test::Uff58Dataset(huge, v), ImportFault::BadData, kErrorReadingFileText,
       "600000 values; at most 524288"},
      {"a count above what the file holds", test::Uff58Dataset(bigger, v), ImportFault::BadData,
       kErrorReadingFileText, "the rest of the file cannot hold them"},
      {"two values from 0 Hz", test::Uff58Dataset(frf, {v[0], v[1]}), ImportFault::BadData,
       kErrorReadingFileText, "data.unv, line 9: 2 frequency lines; at least 3 are needed"},
      {"a decimal comma", comma, ImportFault::BadData, kErrorReadingFileText,
       "data.unv, line 14: the file uses decimal commas (\"-1,000000000000E+00\")"},
      {"a truly uneven abscissa", uneven, ImportFault::Uneven,
       "Error: The abscissa is not evenly spaced in data.unv.",
       // The path once, then the line of the value off the grid.
       ".\nline 15: 2.1 Hz is off the even steps of the values before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFile s;
    const ImportStatus status = ReadUff(c.text, s);
    EXPECT_EQ(status.fault, c.fault);
    EXPECT_EQ(FirstLine(status.message), c.first);
    EXPECT_NE(status.message.find(c.detail), std::string::npos) << status.message;
  }
}

TEST(Uff58, TheCrossPowerReaderTakesCrossSpectraOnly) {
  const std::vector<Cx> v = test::SampleValues(5);
  test::Uff58Layout frf;
  SpectrumFile s;
  // A dataset of function type 4 alone fails with the cross types. In the second call it comes
  // first and is passed over in favour of the type-3 dataset after it.
  EXPECT_EQ(ReadUff(test::Uff58Dataset(frf, v), s, kCrossSpectrumTypes).fault, ImportFault::TypeNotMatched);
  test::Uff58Layout cross;
  cross.functionType = 3;
  EXPECT_TRUE(
      ReadUff(test::Uff58Dataset(frf, v) + test::Uff58Dataset(cross, v), s, kCrossSpectrumTypes).Ok());
}

TEST(Uff58, DetectTellsFourAnswers) {
  test::Uff58Layout frf;
  const std::string full = test::Uff58Dataset(frf, test::SampleValues(3));
  std::string binary = full;
  binary.replace(binary.find("    58\n"), 7, "    58b\n");
  // Two NeedMore cases: a cut inside the first delimiter, and a complete first delimiter with
  // nothing after it. A column file is NotMine.
  EXPECT_EQ(DetectUff58(Bytes(full)), DetectResult::Mine);
  EXPECT_EQ(DetectUff58(Bytes("    -")), DetectResult::NeedMore);
  EXPECT_EQ(DetectUff58(Bytes("    -1\n")), DetectResult::NeedMore);
  EXPECT_EQ(DetectUff58(Bytes(binary)), DetectResult::Unsupported);
  EXPECT_EQ(DetectUff58(Bytes("0 1 2\n1 2 3\n")), DetectResult::NotMine);
}

}  // namespace
}  // namespace zv::fileio
