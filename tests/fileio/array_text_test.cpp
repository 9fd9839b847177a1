// Integer and double arrays stored one after another in a text file and loaded back: equal
// values (the shortest text of a double reads back to the same double) whatever the process
// locale, and a short, damaged or mismatched line refused with the array left as it was.

#include "fileio/array_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

// A decimal-comma locale for the C library and the C++ streams while it lives, when the machine
// has one; the "C" locale is put back afterwards.
class DecimalCommaLocale {
 public:
  // Tries each name in turn: the C library locale is set first and a name it lacks is skipped; if
  // the C++ locale constructor then throws, the C library goes back to "C" and the next name is
  // tried. The first name both accept is kept, and the loop stops. If none works, Name() stays
  // empty.
  DecimalCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      try {
        // std::locale::global returns the global locale it replaces, which the destructor puts
        // back.
        previous_ = std::locale::global(std::locale(name));
        name_ = name;
      } catch (const std::runtime_error&) {
        std::setlocale(LC_ALL, "C");
        continue;
      }
      break;
    }
  }
  // The C library is always reset to "C"; the C++ global locale is restored only when a name was
  // installed, because previous_ was set only then.
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (!name_.empty()) std::locale::global(previous_);
  }
  // An empty name means no decimal-comma locale was found.
  const std::string& Name() const { return name_; }

 private:
  std::locale previous_;
  std::string name_;
};

// Four stores go to one file, one line each: all the integers, all the doubles, zero doubles, and
// then only the first two integers. The four loads must take them back in the same order, and a
// fifth load finds nothing.
TEST(ArrayFiles, ArraysWrittenOneAfterAnotherReadBackEqualUnderADecimalCommaLocale) {
  const std::vector<int> counts = {0, -7, 42, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
  const std::vector<double> values = {0.1,
                                      -1.0 / 3.0,
                                      6.02214076e23,
                                      -4.9e-324,
                                      std::numeric_limits<double>::max(),
                                      0.0,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
  zv::test::TempDir dir;
  const auto path = dir / "arrays.txt";
  std::string text;
  {
    DecimalCommaLocale locale;
    // Without such a locale the test stops here instead of passing without checking anything.
    ASSERT_FALSE(locale.Name().empty())
        << "no decimal-comma locale is installed: scripts/setup generates de_DE.UTF-8";
    {
      std::ofstream out(path);
      ASSERT_EQ(StoreIArray(counts, static_cast<int>(counts.size()), out), 0);
      ASSERT_EQ(StoreDArray(values, static_cast<int>(values.size()), out), 0);
      ASSERT_EQ(StoreDArray(values, 0, out), 0);
      ASSERT_EQ(StoreIArray(counts, 2, out), 0) << "the first two only";
    }
    std::vector<int> ints(counts.size(), 99);
    std::vector<double> doubles(values.size(), 99.0);
    std::vector<double> none;
    std::vector<int> two(2, 99);
    std::ifstream in(path);
    ASSERT_EQ(LoadIArray(ints, static_cast<int>(ints.size()), in), 0);
    ASSERT_EQ(LoadDArray(doubles, static_cast<int>(doubles.size()), in), 0);
    ASSERT_EQ(LoadDArray(none, 0, in), 0);
    ASSERT_EQ(LoadIArray(two, 2, in), 0);
    EXPECT_EQ(LoadIArray(two, 2, in), -1) << "the file has no fifth line";
    EXPECT_EQ(ints, counts);
    for (std::size_t i = 0; i + 1 < values.size(); ++i) EXPECT_EQ(doubles[i], values[i]) << i;
    EXPECT_TRUE(std::isnan(doubles.back()));
    EXPECT_EQ(two, (std::vector<int>{0, -7}));
  }
  // The file is read after the locale object has been destroyed, so the checks below run in the
  // "C" locale.
  text = zv::test::ReadFileBytes(path);
  EXPECT_EQ(text.substr(0, text.find('\n')), "0, -7, 42, 2147483647, -2147483648");
  // The doubles' line starts right after the first line end; 0.1 written as "1e-01" shows the
  // exponent form with a decimal point even though a decimal-comma locale was active.
  EXPECT_EQ(text.find("1e-01, -3.333333333333333e-01, 6.02214076e+23, "), text.find('\n') + 1)
      << "a decimal point, whatever the locale:\n"
      << text;
}

TEST(ArrayFiles, AShortDamagedOrMismatchedLineIsRefusedAndTheArrayKeepsItsValues) {
  struct Case {
    const char* name;
    const char* file;
    bool integers;
  };
  // Every case is loaded with a count of 3. In "1, 2,5, 3" the comma inside 2,5 makes four
  // comma-separated fields for three values. "An empty line" fails because only the first line is
  // read, even though the second would fit.
  const Case cases[] = {
      {"an empty file", "", false},
      {"the file ends inside the line", "1.5e+00, 2", false},
      {"one value short", "1, 2\n", true},
      {"one value too many", "1, 2, 3, 4\n", true},
      {"a word", "1, two, 3\n", true},
      {"an empty field", "1,, 3\n", false},
      {"characters after a number", "1, 2.5kg, 3\n", false},
      {"a fraction in an integer array", "1, 2.5, 3\n", true},
      {"an exponent in an integer array", "1, 2e1, 3\n", true},
      {"an integer beyond int", "1, 3000000000, 3\n", true},
      {"a double beyond the largest", "1, 1e999, 3\n", false},
      {"a number written with a decimal comma", "1, 2,5, 3\n", false},
      {"an empty line", "\n1, 2, 3\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.file);
    if (c.integers) {
      std::vector<int> kept = {7, 8, 9};
      EXPECT_EQ(LoadIArray(kept, 3, in), -1);
      EXPECT_EQ(kept, (std::vector<int>{7, 8, 9}));
    } else {
      std::vector<double> kept = {7.0, 8.0, 9.0};
      EXPECT_EQ(LoadDArray(kept, 3, in), -1);
      EXPECT_EQ(kept, (std::vector<double>{7.0, 8.0, 9.0}));
    }
  }
}

TEST(ArrayFiles, BlanksTabsCarriageReturnsAndSignsAroundValuesAreRead) {
  // Signs, blanks, tabs and a carriage return before the line end are all accepted; "-2.5D-1"
  // reads as -0.25 and "+4E2" as 400.
  std::istringstream in("  +1 ,\t-2,3\t\r\n -2.5D-1 ,+4E2,NaN, -inf\r\n");
  std::vector<int> ints(3);
  std::vector<double> doubles(4);
  ASSERT_EQ(LoadIArray(ints, 3, in), 0);
  ASSERT_EQ(LoadDArray(doubles, 4, in), 0);
  EXPECT_EQ(ints, (std::vector<int>{1, -2, 3}));
  EXPECT_EQ(doubles[0], -0.25);
  EXPECT_EQ(doubles[1], 400.0);
  EXPECT_TRUE(std::isnan(doubles[2]));
  EXPECT_EQ(doubles[3], -std::numeric_limits<double>::infinity());
}

TEST(ArrayFiles, ACountBeyondTheArrayOrBelowZeroWritesAndReadsNothing) {
  std::vector<double> values = {1.0, 2.0};
  std::ostringstream out;
  // A count of 3 is more than the two elements, and -1 is below zero: both are refused before
  // anything is written.
  EXPECT_EQ(StoreDArray(values, 3, out), -1);
  EXPECT_EQ(StoreDArray(values, -1, out), -1);
  EXPECT_TRUE(out.str().empty());
  std::istringstream in("1, 2, 3\n");
  EXPECT_EQ(LoadDArray(values, 3, in), -1);
  EXPECT_EQ(LoadDArray(values, -1, in), -1);
  EXPECT_EQ(values, (std::vector<double>{1.0, 2.0}));
  // tellg still at 0 shows the refused loads consumed nothing from the stream.
  EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), 0) << "nothing was read";
}

TEST(ArrayFiles, TheBufferReaderTakesOneLineAtATime) {
  // The three bytes in front of the first line do not stop it from reading as 1, 2.
  const std::string text =
      "\xEF\xBB\xBF"
      "1, 2\r\n3, x\n4, 5";
  LineCursor lines(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  std::vector<int> values(2);
  ASSERT_EQ(ReadIArray(lines, values), 0);
  EXPECT_EQ(values, (std::vector<int>{1, 2}));
  // "3, x" is refused, but the cursor still moves past that line, so the next call reads "4, 5",
  // the last line, which has no line end.
  EXPECT_EQ(ReadIArray(lines, values), -1);
  EXPECT_EQ(values, (std::vector<int>{1, 2})) << "the refused line changes nothing";
  ASSERT_EQ(ReadIArray(lines, values), 0) << "the next line is read after a refused one";
  EXPECT_EQ(values, (std::vector<int>{4, 5}));
  EXPECT_EQ(ReadIArray(lines, values), -1) << "no line left";
}

}  // namespace
}  // namespace zv::fileio
