#include "numerics/text_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) {
    lines.emplace_back(line);
    EXPECT_EQ(cursor.LineNumber(), static_cast<int>(lines.size()));
  }
  return lines;
}

// Every line end the editors and converters write: CRs directly before an LF belong to it, a CR
// followed by anything else ends a line of its own.
TEST(LineCursor, ARunOfCrsBeforeAnLfEndsOneLineAndALoneCrEndsItsOwn) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\nb\r\r\n", {"a", "b"}},
      {"a\r\r\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\r", {"a", ""}},
      {"a\r\r\n\r\r\nb\n", {"a", "", "b"}},
      {"a\n\r\r\nb", {"a", "", "b"}},
      {"\xEF\xBB\xBF"
       "a\r\r\n",
       {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Lines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace zv::numerics
