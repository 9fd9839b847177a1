// File names and rows of the exported trace files.

#include "fileio/trace_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv::fileio {
namespace {

// The cases show that a dot inside a directory name, under either kind of slash, is never taken as
// the extension, and that a trailing dot is replaced like any other extension.
TEST(TraceText, PlaceFileExtNameReplacesTheExtensionOfTheLastComponentOnly) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"data.txt", "data.tim"},
      {"data", "data.tim"},
      {"run.1.txt", "run.1.tim"},
      {"run.1/data", "run.1/data.tim"},
      {"C:\\site.2\\data", "C:\\site.2\\data.tim"},
      {"/tmp/a.b/c.d", "/tmp/a.b/c.tim"},
      {"trailing.", "trailing.tim"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceFileExtName(c.name, "tim"), c.expected) << c.name;
}

TEST(TraceText, RowsAreTabSeparatedShortestRoundTripNumbers) {
  // Each value is printed in exponent form with just enough digits to read back exactly; values
  // are joined by tabs and the row ends in a newline.
  EXPECT_EQ(TraceRow({0.1, -2.0}), "1e-01\t-2e+00\n");
  EXPECT_EQ(TraceRow({1.0 / 3.0, 0.0, std::numeric_limits<double>::quiet_NaN()}),
            "3.333333333333333e-01\t0e+00\tnan\n");
}

}  // namespace
}  // namespace zv::fileio
