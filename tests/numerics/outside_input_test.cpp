#include "numerics/outside_input.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OutsideInput, TruncationKeepsEveryValueTheTypeHoldsAndNothingBeyond) {
  // int: the limits themselves and values that truncate onto them are taken.
  EXPECT_EQ(TruncatedTo<int>(2.9), 2);
  EXPECT_EQ(TruncatedTo<int>(-2.9), -2);
  EXPECT_EQ(TruncatedTo<int>(2147483647.0), 2147483647);
  EXPECT_EQ(TruncatedTo<int>(2147483647.9), 2147483647);
  EXPECT_EQ(TruncatedTo<int>(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(TruncatedTo<int>(-2147483648.9), -2147483647 - 1);
  for (const double beyond :
       {2147483648.0, -2147483649.0, 1e300, -1e300, 2.2e48, kInfinity, -kInfinity, kNaN}) {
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
  for (const double value : {2.5, -0.1, 1e300, kNaN, kInfinity})
    EXPECT_FALSE(WholeNumberTo<int>(value).has_value()) << value;
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(OutsideInput, AnInputOfAnOrdinaryLengthIsQuotedWhole) {
  const std::string path = "/home/site/" + std::string(kQuotedWholeLength - 11 - 7, 'x') + "/r.ps\xC3\xA9";
  ASSERT_EQ(path.size(), kQuotedWholeLength);
  EXPECT_EQ(QuotedInput(path), path);
  // Escapes make the quote longer than the input; the input is still shown whole.
  EXPECT_EQ(QuotedInput(std::string(kQuotedWholeLength, '\0')), Repeated("\\0", kQuotedWholeLength));
}

// Beyond kQuotedWholeLength bytes the quote is the start, "...", and the end, each at most
// kQuotedPartLength bytes, and neither part splits a character or an escape.
TEST(OutsideInput, ALongerInputShowsItsStartAndItsEndWithoutSplittingACharacter) {
  const std::size_t part = kQuotedPartLength;
  struct Case {
    const char* name;
    std::string input;
    std::string quoted;
  };
  const std::string filler(100'000, 'm');
  const std::string a(part, 'a'), z(part, 'z');
  const Case cases[] = {
      {"plain", a + filler + z, a + "..." + z},
      {"one byte over", std::string(kQuotedWholeLength + 1, 'x'),
       std::string(part, 'x') + "..." + std::string(part, 'x')},
      // "é" would take the bytes part and part + 1 of the start and part - 1 and part of the end.
      {"characters at the cuts",
       std::string(part - 1, 'a') + "\xC3\xA9" + filler + "\xC3\xA9" + std::string(part - 1, 'z'),
       std::string(part - 1, 'a') + "..." + std::string(part - 1, 'z')},
      // The last kQuotedPartLength bytes start inside a four-byte character: whole ones only.
      {"four-byte characters", filler + Repeated("\xF0\x9F\x98\x80", 40) + "z",
       std::string(part, 'm') + "..." + Repeated("\xF0\x9F\x98\x80", 36) + "z"},
      // An escape is not split: ESC ("\x1b", four bytes) does not fit in the last bytes.
      {"escapes at the cuts",
       std::string(part - 2, 'a') + "\x1b" + filler + "\x1b" + std::string(part - 2, 'z'),
       std::string(part - 2, 'a') + "..." + std::string(part - 2, 'z')},
      {"all NULs", std::string(200'000, '\0'), Repeated("\\0", part / 2) + "..." + Repeated("\\0", part / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string quoted = QuotedInput(c.input);
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_LE(quoted.size(), 2 * part + 3);
  }
}

TEST(OutsideInput, AQuotedInputShowsNoControlByteRawAndNoBackslashThatReadsAsAnEscape) {
  struct Case {
    std::string input;
    std::string quoted;    // QuotedInput
    std::string argument;  // QuotedArgument
  };
  const Case cases[] = {
      {std::string("a\0b", 3), "a\\0b", "\"a\\0b\""},
      {"\x1b[2J\x07", "\\x1b[2J\\x07", "\"\\x1b[2J\\x07\""},
      {"tab\tCR\rLF\n", "tab\\tCR\\rLF\\n", "\"tab\\tCR\\rLF\\n\""},
      {"\x7f", "\\x7f", "\"\\x7f\""},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
       "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\""},
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m", "\"\\xc2\\x9b31m\""},  // the C1 control CSI, encoded in UTF-8
      {"\x9B"
       "31m",
       "\\x9b31m", "\"\\x9b31m\""},                  // the same byte alone
      {"\xC3(", "\\xc3(", "\"\\xc3(\""},             // a character cut short
      {"\xC0\xAF", "\\xc0\\xaf", "\"\\xc0\\xaf\""},  // an overlong "/"
      // A literal backslash is doubled, so that "\x1b" typed in a name does not read as ESC; a
      // double quote is escaped where the quote stands in double quotes.
      {"a\\x1b", "a\\\\x1b", "\"a\\\\x1b\""},
      {"back\\slash \"quotes\"", "back\\\\slash \"quotes\"", "\"back\\\\slash \\\"quotes\\\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedInput(c.input), c.quoted) << c.quoted;
    EXPECT_EQ(QuotedArgument(c.input), c.argument) << c.argument;
  }
}

}  // namespace
}  // namespace zv::numerics
