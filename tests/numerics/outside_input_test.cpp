#include "numerics/outside_input.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace zv::model {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OutsideInput, TruncationKeepsEveryValueTheTypeHoldsAndNothingBeyond) {
  // int: the limits themselves and values that truncate onto them are taken.
  EXPECT_EQ(TruncatedTo<int>(2.9), 2);
  EXPECT_EQ(TruncatedTo<int>(-2.9), -2);
  EXPECT_EQ(TruncatedTo<int>(2147483647.0), 2147483647);
  EXPECT_EQ(TruncatedTo<int>(2147483647.9), 2147483647);
  EXPECT_EQ(TruncatedTo<int>(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(TruncatedTo<int>(-2147483648.9), -2147483647 - 1);
  for (const double beyond : {2147483648.0, -2147483649.0, 1e300, -1e300, 2.2e48, kInf, -kInf, kNaN}) {
    SCOPED_TRACE(beyond);
    EXPECT_FALSE(TruncatedTo<int>(beyond).has_value());
  }
  // 64-bit types, whose limits are not all doubles: 2^63 is past the highest, -2^63 the lowest.
  EXPECT_FALSE(TruncatedTo<long long>(9223372036854775808.0).has_value());
  EXPECT_EQ(TruncatedTo<long long>(-9223372036854775808.0), std::numeric_limits<long long>::lowest());
  EXPECT_EQ(TruncatedTo<long long>(9223372036854774784.0), 9223372036854774784LL);
  EXPECT_FALSE(TruncatedTo<std::uint64_t>(18446744073709551616.0).has_value());
  // Unsigned: -0.5 truncates to 0, -1 is refused.
  EXPECT_EQ(TruncatedTo<unsigned>(-0.5), 0u);
  EXPECT_FALSE(TruncatedTo<unsigned>(-1.0).has_value());
  EXPECT_EQ(TruncatedTo<unsigned>(4294967295.0), 4294967295u);
  EXPECT_FALSE(TruncatedTo<unsigned>(4294967296.0).has_value());
}

TEST(OutsideInput, AWholeNumberMustHaveNoFraction) {
  EXPECT_EQ(WholeNumberTo<int>(-7.0), -7);
  EXPECT_EQ(WholeNumberTo<int>(1e9), 1000000000);
  for (const double value : {2.5, -0.1, 1e300, kNaN, kInf})
    EXPECT_FALSE(WholeNumberTo<int>(value).has_value()) << value;
}

TEST(OutsideInput, AQuotedInputIsCutAtEightyBytesWithoutSplittingACharacter) {
  EXPECT_EQ(QuotedInput("short"), "short");
  const std::string eighty(80, 'x');
  EXPECT_EQ(QuotedInput(eighty), eighty);
  EXPECT_EQ(QuotedInput(eighty + "y"), eighty + "...");
  // Forty escaped NULs fill the eighty bytes.
  std::string nuls;
  for (int i = 0; i < 40; ++i) nuls += "\\0";
  nuls.append("...");
  EXPECT_EQ(QuotedInput(std::string(200'000, '\0')), nuls);
  // "é" is two bytes; at bytes 79-80 it would be split, so the cut falls before it.
  std::string accented(79, 'a');
  accented.append("\xC3\xA9tail");
  std::string cut(79, 'a');
  cut.append("...");
  EXPECT_EQ(QuotedInput(accented), cut);
  // An escape is not split either: "\x1b" does not fit in the last two bytes.
  std::string beforeEscape(78, 'a');
  beforeEscape.append("\x1b");
  std::string cutBeforeEscape(78, 'a');
  cutBeforeEscape.append("...");
  EXPECT_EQ(QuotedInput(beforeEscape), cutBeforeEscape);
}

TEST(OutsideInput, AQuotedInputShowsNoControlByteRaw) {
  struct Case {
    std::string input;
    std::string quoted;
  };
  const Case cases[] = {
      {std::string("a\0b", 3), "a\\0b"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {"tab\tCR\rLF\n", "tab\\tCR\\rLF\\n"},
      {"\x7f", "\\x7f"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 stays
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},  // the C1 control CSI, encoded in UTF-8
      {"\x9B"
       "31m",
       "\\x9b31m"},                // the same byte alone
      {"\xC3(", "\\xc3("},         // a character cut short
      {"\xC0\xAF", "\\xc0\\xaf"},  // an overlong "/"
      {"back\\slash \"quotes\"", "back\\slash \"quotes\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedInput(c.input), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace zv::model
