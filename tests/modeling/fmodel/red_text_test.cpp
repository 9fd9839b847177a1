/*
 * Tests of the .red reader ParseRedText, the section locator FS_FilePointer and RedPathFor.
 * Fixture loads a stored file byte for byte, RedOf builds a text with chosen receiver and point
 * counts and pair line, and Read parses either over the default record while checking that
 * acceptance and an empty message go together. The cases cover where each field lands, section
 * order, line ends and a byte order mark, how a section header is matched, derived ratios and
 * capacities, the global range, refusals with their line numbers and quoted tokens, and the
 * derived file path.
 */
#include "modeling/fmodel/red_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/util/test_util.h"

namespace zv::model {
namespace {

std::string Fixture(const std::string& name) {
  // Opened in binary so line ends reach the reader as stored; a missing file only fails the test
  // non-fatally.
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// A .red text of `receivers` receivers 1, 2, ... apart, one pair (1, 2) and `points` points
/// from 5 Hz to 100 Hz, geometric, written highest frequency first; two global points.
std::string RedOf(int receivers, int points, const std::string& pairLine = "1\t1  2\t") {
  std::ostringstream s;
  // Two global rows of six numbers each; the second and third columns are the ones the global
  // range test reads back.
  s << "*GCD\nProjID:p, MeasID: m\n2\n 200.0 50.0 0.5 1.0 1 3\n 150.0 25.0 40.0 1.0 1 3\n\n\n*ICD\n1\n";
  s << receivers << '\t';
  for (int i = 1; i <= receivers; ++i) s << i << ".000000\t";
  s << '\n' << pairLine << '\n' << points << "\n\n[Velocity]\n";
  // Frequencies fall geometrically from 5·20 = 100 Hz to 5 Hz; for 3 points the rows are 100,
  // about 22.36 and 5, each with a single velocity of 100.
  for (int i = points - 1; i >= 0; --i) s << 5.0 * std::pow(20.0, i / double(points - 1)) << " 100.0\n";
  s << "\n[StdDev of Velocity]\n";
  return s.str();
}

// Reads text over the default record; a refusal must come with its reason.
FModelRecord Read(const std::string& text, bool expectOk = true, std::string* reason = nullptr) {
  FModelRecord out = MakeDefaultFModelRecord();
  std::string message;
  EXPECT_EQ(ParseRedText(text, MakeDefaultFModelRecord(), out, message), expectOk) << message;
  // A message is expected exactly when the read fails, so an accepted read must leave it empty.
  EXPECT_EQ(message.empty(), expectOk) << message;
  if (reason != nullptr) *reason = message;
  return out;
}

TEST(RedText, TheFileOfTheRepresentativeCurvesReadsIntoTheRecord) {
  FModelRecord base = MakeDefaultFModelRecord();
  // Base values that the file overrides, so reading 3 and 1 below shows the reader wrote them
  // rather than kept the base.
  base.GlobalRecType = 4;
  base.DispCurvInfo = 0;
  FModelRecord r = base;
  std::string message;
  ASSERT_TRUE(ParseRedText(Fixture("rep/two_pair.red"), base, r, message));
  EXPECT_EQ(r.nReceivers, 3);
  EXPECT_EQ(std::vector<double>(r.receiverLoc.begin(), r.receiverLoc.begin() + 3),
            (std::vector<double>{2, 4, 8}));
  EXPECT_EQ(r.nDispCurves, 2);
  EXPECT_EQ(r.pairRec1[1], 2);
  EXPECT_EQ(r.pairRec2[1], 3);
  EXPECT_EQ(r.nDispPoints, 2);
  EXPECT_EQ(r.xArray[0], 50.0);
  EXPECT_EQ(std::vector<double>(r.velocityA.begin(), r.velocityA.begin() + 4),
            (std::vector<double>{200.0, 0.0, 150.0, 160.0}));
  // The wavelength is velocity over frequency: 160 / 25 = 6.4.
  EXPECT_EQ(r.wavelengthA[3], 160.0 / 25.0);
  EXPECT_EQ(r.pairXMin[1], 25.0);
  EXPECT_EQ(r.pairXMax[1], 25.0);
  EXPECT_EQ(r.nDispPointsG, 2);
  EXPECT_EQ(r.velocityG[1], 150.0);
  EXPECT_EQ(r.wavelengthG[0], 4.0);
  EXPECT_EQ(r.GlobalRecType, 3);
  EXPECT_EQ(r.DispCurvInfo, 1);
  // With the default domain the global range spans the global wavelengths, 200/50 = 4 to 150/25 =
  // 6.
  EXPECT_EQ(r.xMinGlobal, 4.0);
  EXPECT_EQ(r.xMaxGlobal, 6.0);
  EXPECT_EQ(r.dispCurvType, base.dispCurvType);
}

TEST(RedText, TheSectionsMayStandInEitherOrder) {
  const std::string text = Fixture("rep/two_pair.red");
  const std::size_t icd = text.find("*ICD");
  // Everything from *ICD on moves in front of the *GCD section.
  const std::string swapped = text.substr(icd) + "\n" + text.substr(0, icd);
  const FModelRecord a = Read(text);
  const FModelRecord b = Read(swapped);
  EXPECT_EQ(a.velocityA, b.velocityA);
  EXPECT_EQ(a.velocityG, b.velocityG);
  EXPECT_EQ(a.receiverLoc, b.receiverLoc);
}

TEST(RedText, LoneCrOrCrCrLfLineEndsAndAByteOrderMarkReadAsLfDoes) {
  const std::string text = Fixture("rep/two_pair.red");
  const FModelRecord a = Read(text);
  for (const std::string end : {"\r", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const FModelRecord b = Read("\xEF\xBB\xBF" + zv::test::WithLineEnds(text, end));
    EXPECT_EQ(a.velocityA, b.velocityA);
    EXPECT_EQ(a.velocityG, b.velocityG);
    EXPECT_EQ(a.pairRec2, b.pairRec2);
    EXPECT_EQ(a.receiverLoc, b.receiverLoc);
  }
  // A refusal names the line as the file ends its lines.
  std::string bad = text;
  bad.replace(bad.find("2\t1  2\t"), 7, "2\t1  1e300\t");
  std::string message[2];
  FModelRecord out = MakeDefaultFModelRecord();
  EXPECT_FALSE(ParseRedText(bad, MakeDefaultFModelRecord(), out, message[0]));
  EXPECT_FALSE(
      ParseRedText(zv::test::WithLineEnds(bad, "\r\r\n"), MakeDefaultFModelRecord(), out, message[1]));
  EXPECT_EQ(message[0].rfind("line 11: ", 0), 0u) << message[0];
  // A CR CR LF counts as one line end, so the refusal names the same line.
  EXPECT_EQ(message[1], message[0]);
}

TEST(RedText, ASectionOpensAfterTheLineWhoseFirstTokenIsItsName) {
  const std::size_t none = std::string_view::npos;
  struct Case {
    const char* text;
    std::size_t at;
  };
  const Case cases[] = {
      {"*ICD\n1\n", 5},
      {"x\n** , ICD extra\n1\n", 17},
      {"*\n*ICD", 6},  // the last line, without its line end
      {"*ICDX\n*GCD\n", none},
      {" *ICD\n", none},  // "*" not the first character
      {"*\t,\n", none},   // no token at all
      {"ICD\n*icd\n", none},
      {"", none},
      {"x\r** , ICD extra\r\n1\n", 18},  // a lone CR and a CRLF
  };
  for (const Case& c : cases) EXPECT_EQ(FS_FilePointer(c.text, "ICD"), c.at) << c.text;
}

TEST(RedText, GeometricPointsGiveTheirRatioAndNumbersAreTruncatedToReceivers) {
  // A receiver number of 2.9 is cut to 2; 50 points from 5 to 100 Hz give a ratio of 20^(1/49),
  // about 1.0630.
  const FModelRecord r = Read(RedOf(12, 50, "1\t1  2.9\t"));
  EXPECT_NEAR(r.incRatio, std::pow(20.0, 1.0 / 49.0), 1e-12);
  EXPECT_NEAR(r.incRatio, 1.0630, 5e-5);
  EXPECT_EQ(r.pairRec2[0], 2);
  // 12 receivers give a capacity of 16, 40 give 64; a single point gives a ratio of 1.
  EXPECT_EQ(r.capReceivers, 16);
  EXPECT_EQ(Read(RedOf(40, 1)).capReceivers, 64);
  EXPECT_EQ(Read(RedOf(40, 1)).incRatio, 1.0);
}

TEST(RedText, TheGlobalRangeFollowsTheDomain) {
  FModelRecord base = MakeDefaultFModelRecord();
  // The record is reused for both reads, so the second read must overwrite the range itself.
  FModelRecord r = base;
  std::string message;
  ASSERT_TRUE(ParseRedText(RedOf(2, 3), base, r, message));
  // Default domain: the third column of the global rows, 0.5 and 40; domain type 2 takes the
  // second, 25 and 50.
  EXPECT_EQ(r.xMinGlobal, 0.5);
  EXPECT_EQ(r.xMaxGlobal, 40.0);
  base.xDomainType = 2;
  ASSERT_TRUE(ParseRedText(RedOf(2, 3), base, r, message));
  EXPECT_EQ(r.xMinGlobal, 25.0);
  EXPECT_EQ(r.xMaxGlobal, 50.0);
}

TEST(RedText, APairWithoutVelocitiesGetsTheEmptyLimits) {
  // RedOf writes one velocity per point, so only pair 1 gets values; pair 2 keeps the empty limits
  // 1e35 and 0, a minimum above its maximum.
  std::string text = RedOf(3, 3, "2\t1  2\t2  3\t");
  const FModelRecord r = Read(text);
  EXPECT_EQ(r.pairXMin[1], 1.0e35);
  EXPECT_EQ(r.pairXMax[1], 0.0);
  EXPECT_EQ(r.pairXMax[0], 100.0);
}

TEST(RedText, AMissingSectionOrAFileShorterThanItsCountsIsRefusedWithTheLine) {
  const std::string good = Fixture("rep/two_pair.red");
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {good.substr(0, good.find("*ICD")), "there is no section *ICD"},
      {good.substr(good.find("*ICD")), "there is no section *GCD"},
      {good.substr(0, good.find("[Velocity]") + 11),
       "line 15: the section *ICD ends before its counts are read"},
      // 99 global points pass the byte check; their rows run out after the last line, 19.
      {RedOf(2, 3).replace(RedOf(2, 3).find("\n2\n") + 1, 1, "99"),
       "line 20: the section *GCD ends before its counts are read"},
      {RedOf(2, 3).replace(RedOf(2, 3).find("\n2\n") + 1, 1, "9999"),
       "line 3: the file is too short for 9999 points"},
      {RedOf(2, 3).replace(RedOf(2, 3).find("\n3\n\n[Velocity]") + 1, 1, "2000000"),
       "line 12: the point count \"2000000\" is not within 0..1000000"},
      {RedOf(2, 3).replace(RedOf(2, 3).find("*ICD\n1\n2") + 7, 1, "20001"),
       "line 10: the receiver count \"20001\" is not within 0..10000"},
      {"*GCD\nx\n-4\n*ICD\n1\n2\t1\t2\n1\t1  2\n1\n\n[Velocity]\n5 100\n",
       "line 3: the point count \"-4\" is not within 0..1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string reason;
    Read(c.text, false, &reason);
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(RedText, AReceiverNumberBeyondTheIntegersIsRefusedWithItsLine) {
  // Line 11 of RedOf's text holds the pairs.
  for (const char* number : {"1e300", "-1e300", "2.2e48", "2147483648", "-2147483649"}) {
    SCOPED_TRACE(number);
    std::string reason;
    Read(RedOf(3, 3, std::string("1\t1  ") + number + "\t"), false, &reason);
    EXPECT_EQ(reason,
              std::string("line 11: the receiver number \"") + number + "\" of pair 1 is out of range");
  }
  // The limits themselves are integers, kept as they are (receivers out of 1..n included).
  const FModelRecord r = Read(RedOf(3, 3, "1\t2147483647  -2147483648\t"));
  EXPECT_EQ(r.pairRec1[0], 2147483647);
  EXPECT_EQ(r.pairRec2[0], -2147483647 - 1);
}

TEST(RedText, AReasonQuotesAHugeTokenByItsStartAndEnd) {
  // A token of 100006 bytes is quoted as its first 148 bytes, "...", and its last 148.
  const std::string token = "1e300" + std::string(100'000, 'x') + "9";
  std::string reason;
  Read(RedOf(3, 3, "1\t1  " + token + "\t"), false, &reason);
  EXPECT_EQ(reason, "line 11: the receiver number \"1e300" + std::string(143, 'x') + "..." +
                        std::string(147, 'x') + "9\" of pair 1 is out of range");
}

TEST(RedText, ThePathKeepsTheFolderAndCutsTheFileNameAtItsFirstDot) {
  // The name is cut at its first dot after any leading dots, so "..site.da" becomes site; a name
  // of nothing but dots gives an empty path.
  EXPECT_EQ(RedPathFor("site.da"), "site.red");
  EXPECT_EQ(RedPathFor("proj.old/site.da"), "proj.old/site.red");
  EXPECT_EQ(RedPathFor("proj.old/site.v2.da"), "proj.old/site.red");
  EXPECT_EQ(RedPathFor("..site.da"), "site.red");
  EXPECT_EQ(RedPathFor("dir/..."), "");
}

}  // namespace
}  // namespace zv::model
