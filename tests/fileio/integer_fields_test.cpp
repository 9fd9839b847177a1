// Integer fields of the text readers holding numbers far beyond the integers: every reader
// refuses them with a reason that names the line, and its record stays as it was. (The binary
// project and companion files store integers as 32-bit fields and have no such conversion.)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fileio/array_text.h"
#include "fileio/exd_import.h"
#include "fileio/uff58.h"
#include "modeling/fmodel/fmd_text.h"
#include "modeling/fmodel/red_text.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

std::string FixtureText(const std::string& name) {
  return zv::test::ReadFileBytes(zv::test::DataPath(name));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::span<const unsigned char> TextBytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The reason a reader gives for a text; empty when it accepts it.
std::string RedReason(const std::string& text) {
  using namespace zv::model;
  const FModelRecord base = MakeDefaultFModelRecord();
  FModelRecord out = base;
  out.nLayers = -7;
  std::string message;
  if (ParseRedText(text, base, out, message)) return {};
  EXPECT_EQ(out.nLayers, -7);
  return message;
}

std::string FmdReason(const std::string& text) {
  using namespace zv::model;
  const FModelRecord base = MakeDefaultFModelRecord();
  FModelRecord out = base;
  out.nLayers = -7;
  std::string message;
  if (ParseFmdText(text, base, out, message)) return {};
  EXPECT_EQ(out.nLayers, -7);
  return message;
}

std::string Uff58Reason(const std::string& text) {
  SpectrumFile s;
  const ImportStatus status = ReadUff58Spectrum(TextBytes(text), "frf.unv", kTransferFunctionTypes, s);
  if (status.Ok()) return {};
  EXPECT_TRUE(s.re.empty());
  return status.message;
}

std::string ExdReason(const std::string& text) {
  ExdFile file;
  const ExdParse parsed = ParseExdText(text, "site", file);
  return parsed.ok ? std::string() : "line " + std::to_string(parsed.line) + ": " + parsed.message;
}

TEST(IntegerFields, ANumberBeyondTheIntegersIsRefusedWithItsLine) {
  const std::string red = FixtureText("rep/two_pair.red");
  const std::string fmd = FixtureText("fmodel/three_layers.fmd");
  const std::string unv = FixtureText("fileio/import/frf_h21.unv");
  struct Field {
    const char* name;
    std::function<std::string(const std::string&)> reason;  ///< the reason when the field holds n
    std::string expected;                                   ///< in the reason; "<n>" is the number
  };
  const Field fields[] = {
      {".red receiver number",
       [&](const std::string& n) { return RedReason(Replaced(red, "2\t1  2\t", "2\t" + n + "  2\t")); },
       "line 11: the receiver number \"<n>\" of pair 1 is out of range"},
      {".red pair count",
       [&](const std::string& n) { return RedReason(Replaced(red, "2\t1  2\t", n + "\t1  2\t")); },
       "line 11: the pair count \"<n>\" is not within 0..10000"},
      {".red global point count",
       [&](const std::string& n) { return RedReason(Replaced(red, "m1\n2\n", "m1\n" + n + "\n")); },
       "line 3: the point count \"<n>\" is not within 0..1000000"},
      {".fmd analysis",
       [&](const std::string& n) {
         return FmdReason(Replaced(fmd, "*analysis         : 3", "*analysis         : " + n));
       },
       "line 1: analysis is not followed by a whole number"},
      {".fmd nLayers",
       [&](const std::string& n) {
         return FmdReason(Replaced(fmd, "*nLayers          : 3", "*nLayers          : " + n));
       },
       "line 2: nLayers is not followed by a count within 0..10000 that the file can hold"},
      {"dataset 58 function type",
       [&](const std::string& n) {
         return Uff58Reason(Replaced(unv, "\n    4         1    0", "\n    " + n + "  1    0"));
       },
       "frf.unv, line 24: record 6 does not begin with the function type"},
      {"dataset 58 value count",
       [&](const std::string& n) {
         return Uff58Reason(Replaced(unv, "         6        17  ", "         6  " + n + "  "));
       },
       "frf.unv, line 25: record 7 cannot be read"},
  };
  for (const char* number : {"1e300", "-1e300"}) {
    for (const Field& f : fields) {
      SCOPED_TRACE(std::string(f.name) + " " + number);
      std::string expected = f.expected;
      if (const std::size_t at = expected.find("<n>"); at != std::string::npos)
        expected.replace(at, 3, number);
      EXPECT_THAT(f.reason(number), ::testing::HasSubstr(expected));
    }
  }
}

// The .exd point count is read as the C library reads "%d" (leading digits, so "1e300" is 1): a
// count of digits beyond any integer is refused as larger than the file, a negative one as such.
TEST(IntegerFields, AnExdCountOfDigitsBeyondTheIntegersIsRefusedWithItsLine) {
  const std::string exd = FixtureText("fileio/exd/site.exd");
  const std::string digits(400, '9');
  for (const std::string& count : {digits, "-" + digits}) {
    SCOPED_TRACE(count.substr(0, 3));
    const std::string reason =
        ExdReason(Replaced(exd, "Dispersion Curve : 3", "Dispersion Curve : " + count));
    EXPECT_EQ(reason.rfind("line 3: the number of points ", 0), 0u) << reason;
  }
}

// Array files have no reasons: a line of integers holding 1e300 is refused, the array unchanged.
TEST(IntegerFields, AnIntegerArrayLineHoldingANumberBeyondTheIntegersIsRefused) {
  for (const std::string line : {"1, 1e300, 3", "1, -1e300, 3", "1, 2147483648, 3"}) {
    SCOPED_TRACE(line);
    int values[3] = {7, 7, 7};
    LineCursor cursor(TextBytes(line));
    EXPECT_EQ(ReadIArray(cursor, values), -1);
    EXPECT_EQ(values[1], 7);
  }
}

}  // namespace
}  // namespace zv::fileio
