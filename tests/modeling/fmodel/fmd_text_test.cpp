/*
 * Tests the text form of a model record. `FmdText` writes a record as keyword lines and tab- or
 * blank-separated rows, `ParseFmdText` reads such text into an output record, and `WrittenFmdText`
 * writes the text and then judges it as the reader will see it. The tests check that writing,
 * reading and writing again gives the same text. They check that blanks, tabs, line ends and blank
 * lines do not change what is read, and that tables grow the capacities. They also check that a
 * faulty file is refused with a message naming its line and leaves the output record as it was.
 */
#include "modeling/fmodel/fmd_text.h"

#include "modeling/fmodel/fmodel_checks.h"
#include "tests/util/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zv::model {
namespace {

/// A record whose every stored field differs from the defaults; values carry more decimals than
/// the file keeps.
FModelRecord SampleRecord() {
  // Every field is set away from its default so that a round trip shows each one stored. The extra
  // decimals show the writer's rounding, for example `fDispBulb` 2.1234567 reads back as 2.123457.
  FModelRecord r = MakeDefaultFModelRecord();
  r.analysis = 4;
  r.nLayers = 3;
  r.nSubLayers = 12;
  r.fDispBulb = 2.1234567;
  // Thicknesses are 1.23456, 2.46912 and 3.70368. They are written with four decimals, so layer 2
  // reads back as 2.4691.
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    r.layerH[k] = 1.23456 * (i + 1);
    r.layerVp[k] = 400.126 + i;
    r.layerVs[k] = 200.554 + i;
    r.layerRho[k] = 1.87654;
    r.layerNu[k] = 0.333333333;
    r.layerDamping[k] = 0.02;
  }
  r.DispCurvInfo = 1;
  r.incRatio = 1.0630;
  r.dispCurvType = 1;
  r.nDispPointsG = 4;
  for (int p = 0; p < 4; ++p) {
    const auto k = static_cast<std::size_t>(p);
    r.velocityG[k] = 150.0 + p;
    r.frequencyG[k] = 10.0 * (p + 1);
    // The wavelength is derived as velocity over frequency. For point 2 that is 152 / 30 =
    // 5.06666…, which is written and read back as 5.0667.
    r.wavelengthG[k] = r.velocityG[k] / r.frequencyG[k];
  }
  r.GlobalRecType = 4;
  r.GlobalRec1Loc = 1.5;
  r.GlobalRec2Loc = 3.0;
  r.xDomainType = 2;
  r.xMinGlobal = 5.0;
  r.xMaxGlobal = 80.0;
  r.nReceivers = 3;
  r.receiverLoc[0] = 2.0;
  r.receiverLoc[1] = 4.0;
  r.receiverLoc[2] = 8.0;
  r.nDispPoints = 3;
  r.nDispCurves = 2;
  // `velocityA` is row-major, with `nDispCurves` values per point at index p * 2 + c. Index 5 is
  // point 2 on curve 2: 100 * 2 + 2 = 202, at x = 15, so the test expects `wavelengthA[5]` to be
  // 202 / 15.
  for (int p = 0; p < 3; ++p) {
    r.xArray[static_cast<std::size_t>(p)] = 5.0 * (p + 1);
    for (int c = 0; c < 2; ++c) r.velocityA[static_cast<std::size_t>(p * 2 + c)] = 100.0 * (c + 1) + p;
  }
  // Pair 1 joins receivers 1 and 2; pair 2 joins receivers 2 and 3 with x limits 5 to 15.
  r.pairRec1[0] = 1;
  r.pairRec2[0] = 2;
  r.pairRec1[1] = 2;
  r.pairRec2[1] = 3;
  r.pairXMin[1] = 5.0;
  r.pairXMax[1] = 15.0;
  return r;
}

// Reads into a copy of the defaults and returns it even when parsing fails. The test fails unless
// the message is empty exactly when the parse succeeds.
FModelRecord Parsed(const std::string& text, bool& ok) {
  FModelRecord out = MakeDefaultFModelRecord();
  std::string message;
  ok = ParseFmdText(text, MakeDefaultFModelRecord(), out, message);
  EXPECT_EQ(message.empty(), ok) << message;
  return out;
}

// Replaces only the first occurrence. A missing `from` fails the test and leaves the text
// unchanged, so a mistyped case cannot pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The line (1-based) of the first occurrence of `what`.
int LineOf(const std::string& text, const std::string& what) {
  // Counts the line ends before the match, so a match on the first line gives 1.
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(text.find(what)), '\n'));
}

// Builds the same "line N: " prefix that the reader puts before its messages.
std::string Line(int n) {
  return "line " + std::to_string(n) + ": ";
}

TEST(FmdText, WritingReadingAndWritingAgainGivesTheSameTextAndTheWrittenDecimals) {
  const std::string first = FmdText(SampleRecord());
  bool ok = false;
  const FModelRecord r = Parsed(first, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(FmdText(r), first);
  EXPECT_EQ(r.analysis, 4);
  // Exact equality holds because the parsed value is the written decimal string, not the original
  // double.
  EXPECT_EQ(r.fDispBulb, 2.123457);
  EXPECT_EQ(r.layerH[1], 2.4691);
  EXPECT_EQ(r.layerVp[0], 400.13);
  EXPECT_EQ(r.layerNu[2], 0.3333333);
  EXPECT_EQ(r.wavelengthG[2], 5.0667);
  EXPECT_EQ(r.GlobalRec2Loc, 3.0);
  EXPECT_EQ(r.velocityA[5], 202.0);
  EXPECT_EQ(r.wavelengthA[5], 202.0 / 15.0);
  EXPECT_EQ(r.pairRec2[1], 3);
  EXPECT_EQ(r.pairXMax[1], 15.0);
  // 23 characters cover the whole first line and the '*' that opens the second, so this pins the
  // keyword layout and the single line end.
  EXPECT_EQ(first.substr(0, 23), "*analysis         : 4\n*");
  EXPECT_NE(
      first.find("      1.2346\t      400.13\t      200.55\t      1.8765\t   0.3333333\t      0.0200\n"),
      std::string::npos);
}

// Blanks or tabs, any run of them, separate the values of a row; no row is read across a line
// end, whatever its lines end with.
TEST(FmdText, BlanksOrTabsSeparateTheValuesOfARowAndAnyLineEndEndsIt) {
  const std::string text = FmdText(SampleRecord());
  std::string blanks = text;
  // The same text with every tab replaced by a blank must read to the same record.
  std::replace(blanks.begin(), blanks.end(), '\t', ' ');
  // CR LF, CR CR LF and bare CR endings each count as one line end.
  for (const std::string& form :
       {blanks, zv::test::WithLineEnds(text, "\r\n"), zv::test::WithLineEnds(text, "\r\r\n"),
        zv::test::WithLineEnds(text, "\r")}) {
    SCOPED_TRACE(testing::PrintToString(form.substr(0, 30)));
    bool ok = false;
    const FModelRecord r = Parsed(form, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(FmdText(r), text);
  }
  // The first layer's numbers one a line: the row holds one number.
  std::string spread = text;
  const std::size_t row = spread.find("*Profile: \n") + 11;
  for (std::size_t i = spread.find('\t', row); i < spread.find('\n', row); i = spread.find('\t', i))
    spread[i] = '\n';
  std::string message;
  FModelRecord out = MakeDefaultFModelRecord();
  EXPECT_FALSE(ParseFmdText(spread, MakeDefaultFModelRecord(), out, message));
  EXPECT_EQ(message, "line 6: layer 1 holds 1 number where 6 are expected");
}

// A blank line (a hand edit), empty or of blanks and tabs, stands for nothing wherever it is:
// the file reads as without it; a record without receivers writes its empty line of locations
// and reads back.
TEST(FmdText, BlankLinesAnywhereAreReadAsWithoutThem) {
  // A record with no receivers and no array curves still writes its empty line of locations, which
  // must read back.
  FModelRecord none = SampleRecord();
  none.nReceivers = 0;
  none.dispCurvType = 1;
  none.nDispCurves = 0;
  none.nDispPoints = 0;
  for (const FModelRecord& record : {SampleRecord(), none}) {
    const std::string text = FmdText(record);
    std::vector<std::size_t> ends;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      ends.push_back(at + 1);
    // Offset 0 and each position after a line end are the places where a whole blank line can be
    // inserted.
    ends.insert(ends.begin(), 0);
    for (const std::size_t at : ends) {
      // The blank line is tried as an empty line, as blanks and tabs, and as a CR LF ending.
      for (const char* blank : {"\n", " \t \n", "\r\n"}) {
        std::string edited = text;
        edited.insert(at, blank);
        SCOPED_TRACE(testing::PrintToString(edited.substr(at > 40 ? at - 40 : 0, 80)));
        bool ok = false;
        const FModelRecord r = Parsed(edited, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(FmdText(r), text);
      }
    }
  }
}

TEST(FmdText, LargeTablesGrowTheCapacitiesAndLargeValuesReadBack) {
  FModelRecord big = SampleRecord();
  // Sixty layers and 250 global points exceed the sample's capacities. After parsing, the test
  // expects 100 layer slots and 400 point slots, with `xArray` sized to the point capacity.
  GrowLayerCapacity(big, 60);
  big.nLayers = 60;
  // Every layer as the panel takes it: the reader refuses a row a run would refuse.
  for (std::size_t i = 3; i < 60; ++i) {
    big.layerH[i] = 1.0;
    big.layerVs[i] = 200.0;
    big.layerRho[i] = 1.8;
    big.layerNu[i] = 0.3;
  }
  // Values with eight integer digits test that the written widths do not truncate large numbers.
  big.layerH[59] = 12345678.1234;
  GrowPointCapacity(big, 250);
  big.nDispPointsG = 250;
  big.velocityG[249] = 98765432.5;
  big.frequencyG[249] = 1.0e7;
  big.velocityA[0] = 1.0e9;
  bool ok = false;
  const FModelRecord r = Parsed(FmdText(big), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.capLayers, 100);
  EXPECT_EQ(r.capPoints, 400);
  EXPECT_EQ(r.xArray.size(), 400u);
  EXPECT_EQ(r.layerH[59], 12345678.1234);
  EXPECT_EQ(r.velocityG[249], 98765432.5);
  EXPECT_EQ(r.frequencyG[249], 1.0e7);
  EXPECT_EQ(r.velocityA[0], 1.0e9);
  EXPECT_EQ(r.xArray[0], 5.0);
}

TEST(FmdText, AnXThatIsNotPositiveGivesWavelengthZero) {
  FModelRecord r = SampleRecord();
  // Points 1 and 2 (0-based) get x values of zero and below. Their entries at indexes 2–3 and 4–5
  // get wavelength 0, while point 0 keeps 200 / 5 = 40.
  r.xArray[1] = 0.0;
  r.xArray[2] = -5.0;
  bool ok = false;
  const FModelRecord out = Parsed(FmdText(r), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(out.wavelengthA[2], 0.0);
  EXPECT_EQ(out.wavelengthA[5], 0.0);
  EXPECT_EQ(out.wavelengthA[1], 200.0 / 5.0);
}

TEST(FmdText, AFaultyFileIsRefusedWithItsLineAndLeavesTheRecordAsItWas) {
  const std::string good = FmdText(SampleRecord());
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string reason;  ///< empty: any reason
  };
  std::vector<Case> cases = {
      {"keyword in another case", replaced("*analysis", "*Analysis"),
       "line 1: analysis is not followed by a whole number"},
      {"absurd layer count", replaced("*nLayers          : 3", "*nLayers          : 2000000000"),
       "line 2: nLayers is not followed by a count within 0..10000 that the file can hold"},
      {"more layers than the file holds", replaced("*nLayers          : 3", "*nLayers          : 9000"),
       "line 2: nLayers is not followed by a count within 0..10000 that the file can hold"},
      {"negative pair count", replaced(" - nDispCurves    : 2", " - nDispCurves    : -2"), ""},
      {"absurd point count", replaced(" - nDispPoints    : 3", " - nDispPoints    : 99999999"), ""},
      {"a word for a value", replaced("400.13", "fast"), "line 6: layer 1 is not six numbers"},
      {"a word for a count", replaced(" - nReceivers     : 3", " - nReceivers     : three"), ""},
      {"empty", "", "line 1: analysis is not followed by a whole number"},
  };
  // Integer fields holding numbers beyond the integers, or no whole number at all; the reason
  // names the field's own line.
  auto lineOf = [&good](const std::string& field) {
    // Same count as `LineOf`, but on the sample text, so a reason can name the line of a field
    // whatever number replaced its value.
    return "line " +
           std::to_string(1 + std::count(good.begin(), good.begin() + long(good.find(field)), '\n'));
  };
  // These values are outside the int range or not whole numbers. Each one is refused on the line
  // of its own field.
  for (const std::string number : {"1e300", "-1e300", "2147483648", "2.5"}) {
    cases.push_back({"analysis", replaced("*analysis         : 4", "*analysis         : " + number),
                     "line 1: analysis is not followed by a whole number"});
    cases.push_back({"nSubLayers", replaced("*nSubLayers       : 12", "*nSubLayers       : " + number),
                     "line 3: nSubLayers is not followed by a whole number"});
    cases.push_back({"nReceivers", replaced(" - nReceivers     : 3", " - nReceivers     : " + number),
                     lineOf(" - nReceivers") +
                         ": nReceivers is not followed by a count within 0..10000 that the file can hold"});
    cases.push_back({"pair receiver", replaced("    2\t  3\t", "    2\t" + number + "\t"),
                     lineOf("    2\t  3\t") + ": pair 2 is not two receiver numbers and two limits"});
  }
  // Cut at the end of every line but the last.
  for (std::size_t at = good.find('\n'); at + 1 < good.size(); at = good.find('\n', at + 1))
    cases.push_back({"cut", good.substr(0, at + 1), ""});
  const FModelRecord base = MakeDefaultFModelRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(": ") + c.text.substr(0, 200));
    FModelRecord out = base;
    // 77 is a sentinel: after a refusal the output must still hold it, which shows that nothing
    // was written into `out`.
    out.nLayers = 77;
    std::string message;
    EXPECT_FALSE(ParseFmdText(c.text, base, out, message));
    EXPECT_EQ(out.nLayers, 77);
    if (c.reason.empty())
      EXPECT_EQ(message.rfind("line ", 0), 0u) << message;
    else
      EXPECT_EQ(message, c.reason);
  }
}

// Each row is read on its own line, with the count of numbers the writer writes on it; a number
// is written with a point; a receiver set-up the run refuses for the chosen curve type is refused
// at its line. Line numbers count lines as the file ends them (here CR CR LF).
TEST(FmdText, ARowIsRefusedAtItsLineForItsCountItsNotationOrItsReceivers) {
  const std::string good = FmdText(SampleRecord());
  // The array curves in use, as the receiver set-up is judged for them.
  const std::string array = Replaced(good, "*dispCurvType     : 1", "*dispCurvType     : 2");
  // Line numbers are taken from the sample text. None of the replacements adds or removes a line,
  // so they still hold in each edited text.
  const int points = LineOf(good, "     150.0000");
  const int locations = LineOf(good, "       2.0000       4.0000       8.0000");
  const int pair2 = LineOf(good, "    2\t  3\t");
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"a global point with a number too many beside one with one too few",
       Replaced(Replaced(good, "      15.0000\n", "      15.0000       9.9999\n"),
                "      20.0000       7.5500\n", "      20.0000\n"),
       Line(points) + "global point 1 holds 4 numbers where 3 are expected"},
      {"an array point short of a curve",
       Replaced(good, "       5.0000     100.0000     200.0000", "       5.0000     100.0000"),
       Line(LineOf(good, "       5.0000     100.0000")) +
           "array point 1 holds 2 numbers where 3 are expected"},
      {"a receiver short",
       Replaced(good, "       2.0000       4.0000       8.0000", "       2.0000       4.0000"),
       Line(locations) + "the line of receiver locations holds 2 numbers where 3 are expected"},
      {"a pair with a number too many", Replaced(good, "    2\t  3\t", "    2\t  3\t  4\t"),
       Line(pair2) + "pair 2 holds 5 numbers where 4 are expected"},
      {"a decimal comma in a setting", Replaced(good, "2.123457", "2,123457"),
       "line 4: the file uses decimal commas (\"2,123457\"): numbers must be written with a point"},
      {"a decimal comma in a layer", Replaced(good, "      1.2346\t", "      1,2346\t"),
       "line 6: the file uses decimal commas (\"1,2346\"): numbers must be written with a point"},
      {"points grouping thousands before a decimal comma", Replaced(good, "     150.0000", "   1.150,0000"),
       Line(points) + "the file uses decimal commas (\"1.150,0000\"): numbers must be written with a point"},
      {"thousands separators", Replaced(good, "      400.13", "    1,400.13"),
       "line 6: the file uses thousands separators (\"1,400.13\"): numbers must be written without them"},
      {"a decimal comma in a pair's receiver", Replaced(good, "    2\t  3\t", "    2\t2,5\t"),
       Line(pair2) + "the file uses decimal commas (\"2,5\"): numbers must be written with a point"},
      {"semicolons", Replaced(good, "    2\t  3\t      5.0000\t     15.0000", "2;3;5;15"),
       Line(pair2) +
           "the fields are separated by semicolons (\"2;3;5;15\"): separate them with blanks, tabs or "
           "commas"},
      {"receiver 99", Replaced(array, "    2\t  3\t", "    2\t 99\t"),
       Line(pair2) + "pair 2: Please configure the receiver setup properly."},
      {"pair 2-2", Replaced(array, "    2\t  3\t", "    2\t  2\t"),
       Line(pair2) + "pair 2: Please configure the receiver setup properly."},
      {"a negative location", Replaced(array, "       2.0000       4.0000", "      -2.0000       4.0000"),
       Line(locations) + "receiver 1: Please configure the receiver setup properly."},
      {"falling locations", Replaced(array, "       4.0000       8.0000", "       9.0000       8.0000"),
       Line(locations) + "receiver 3: Please configure the receiver setup properly."},
      {"no receiver", Replaced(array, " - nReceivers     : 3", " - nReceivers     : 0"),
       Line(LineOf(good, " - nReceivers")) + "Please configure the receiver setup properly."},
      {"the global curve's distances falling",
       Replaced(good, " - GlobalRec2Loc  : 3.000000", " - GlobalRec2Loc  : 1.000000"),
       "line 16: Please configure the receiver setup properly."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is repeated with CR CR LF endings. The reason must name the same line, so such an
    // ending counts as one line.
    for (const std::string end : {"\n", "\r\r\n"}) {
      FModelRecord out = MakeDefaultFModelRecord();
      out.nLayers = 77;
      std::string message;
      EXPECT_FALSE(
          ParseFmdText(zv::test::WithLineEnds(c.text, end), MakeDefaultFModelRecord(), out, message));
      EXPECT_EQ(message, c.reason);
      EXPECT_EQ(out.nLayers, 77);
    }
  }
  bool ok = false;
  // The array form of the unedited sample must pass, so the receiver refusals above come from the
  // edits alone.
  Parsed(array, ok);
  EXPECT_TRUE(ok) << "the array curves' set-up of the sample passes";
}

// A save judges each row as the file writes it: a row whose fixed decimals turn it into one the
// reader refuses is refused, named; what is written reads back.
TEST(FmdText, TheWrittenTextIsJudgedAsItWillBeRead) {
  // An empty reason means the write must succeed and read back. The paired cases differ only in
  // how their values round at the written precision.
  const struct {
    int row;
    double h, vp, vs, nu;
    std::string reason;
  } cases[] = {
      {0, 1.0, 141.4214, 100.0, 0.0,
       "as written, line 6: layer 1: Invalid value of Vp, Vs or Poisson's Ratio !"},
      {1, 0.00004, 400.0, 200.0, 0.0, "as written, line 7: layer 2: Invalid value of thickness !"},
      {2, 1.0, 0.0, 200.0, 0.49999996,
       "as written, line 8: layer 3: Invalid value of Vp, Vs or Poisson's Ratio !"},
      {0, 1.0, 141.4314, 100.0, 0.0, ""},
      {1, 0.00005, 400.0, 200.0, 0.0, ""},
      {2, 1.0, 0.0, 200.0, 0.49999994, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    FModelRecord r = SampleRecord();
    const auto k = static_cast<std::size_t>(c.row);
    r.layerH[k] = c.h;
    r.layerVp[k] = c.vp;
    r.layerVs[k] = c.vs;
    r.layerNu[k] = c.nu;
    // A precondition of each case: the unrounded row passes, so any refusal comes from the written
    // text alone.
    ASSERT_EQ(LayerRowFault(r, c.row), nullptr) << "the record's own row passes";
    std::string text;
    std::string message;
    // `WrittenFmdText` returns true exactly when there is no reason. Its message starts with "as
    // written" and then gives the reader's line and message.
    EXPECT_EQ(WrittenFmdText(r, text, message), c.reason.empty());
    EXPECT_EQ(message, c.reason);
    if (c.reason.empty()) {
      bool ok = false;
      // Text that passes the save must parse and write back unchanged.
      EXPECT_EQ(FmdText(Parsed(text, ok)), text);
      EXPECT_TRUE(ok);
    }
  }
}

}  // namespace
}  // namespace zv::model
