/*
 * Finds and reads one ASCII dataset 58 in a universal file held in memory, walking its lines once
 * with a LineCursor. ReadUff58Spectrum looks for each dataset's opening delimiter and reads the
 * number line. It skips datasets that are not 58 or whose record 6 function type is unwanted, and
 * passes the first wanted one to ReadValues, with record 7 parsed into a Record7. ValueTokens
 * splits records 6, 7 and 12 into numbers. DetectUff58 applies the same delimiter and number-line
 * tests to a buffer that may still be partial.
 */
#include "fileio/uff58.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "fileio/number_text.h"
#include "numerics/outside_input.h"

namespace zv::fileio {

namespace {

constexpr std::string_view kDelimiter = "    -1";
constexpr int kUff58 = 58;
// Records 1 to 11 stand on one line each between the number line and the values.
constexpr int kHeaderRecords = 11;
// Indexes into the array of records 1 to 11, so record k sits at k - 1. Its line is the number
// line's plus k, hence headerLine + kRecord7 + 1.
constexpr int kRecord6 = 5;
constexpr int kRecord7 = 6;
// Relative tolerance of the x values of an uneven abscissa against their even grid.
constexpr double kGridTolerance = 1e-6;

// A carriage return counts as a blank, so files with CRLF line ends still match the delimiter and
// split the same way.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool IsDelimiter(std::string_view line) {
  // "    -1  " is a delimiter; "    -10" is not, since only blanks may follow the six characters.
  if (line.size() < kDelimiter.size() || line.substr(0, kDelimiter.size()) != kDelimiter) return false;
  return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(kDelimiter.size()), line.end(), IsBlank);
}

// The dataset type in the first six characters of a number line, and the binary mark after it.
bool ParseNumberLine(std::string_view line, int& type, bool& binary) {
  // At most six leading blanks are skipped and at most nine digits read, which keeps the value
  // inside an int.
  std::size_t i = 0;
  while (i < line.size() && i < 6 && IsBlank(line[i])) ++i;
  int value = 0;
  std::size_t digits = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 9) {
    value = value * 10 + (line[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return false;
  type = value;
  // The mark must follow the last digit directly: "    58b" is binary, "    58 b" is not.
  binary = i < line.size() && (line[i] == 'b' || line[i] == 'B');
  return true;
}

// Numeric tokens of a line: separated by blanks, and a sign that follows a digit or a point
// starts a new value, so that numbers filling their fields ("-3.1E-004-2.7E-004") split.
class ValueTokens {
 public:
  explicit ValueTokens(std::string_view line) : line_(line) {}
  bool Next(std::string_view& token) {
    while (i_ < line_.size() && IsBlank(line_[i_])) ++i_;
    if (i_ >= line_.size()) return false;
    // The first character is always taken, so a leading sign stays with its number instead of
    // ending an empty token.
    const std::size_t start = i_++;
    while (i_ < line_.size() && !IsBlank(line_[i_])) {
      const char c = line_[i_];
      const char before = line_[i_ - 1];
      // A sign after 'E' stays in the exponent; one after a digit or point starts the next value,
      // so "-3.1E-004-2.7E-004" gives two tokens.
      if ((c == '+' || c == '-') && ((before >= '0' && before <= '9') || before == '.')) break;
      ++i_;
    }
    token = line_.substr(start, i_ - start);
    return true;
  }

 private:
  std::string_view line_;
  std::size_t i_ = 0;
};

// A whole number of at most 1e15 in magnitude, as an integer.
std::optional<long long> WholeValue(double number) {
  // The negated comparison refuses NaN as well as magnitudes above 1e15.
  if (!(std::fabs(number) <= 1e15)) return std::nullopt;
  return zv::numerics::WholeNumberTo<long long>(number);
}

// Integer value of a number token (a number without fraction).
bool ToInt(std::string_view token, long long& value) {
  double number = 0.0;
  if (ParseNumber(token, number) != NumberKind::Finite) return false;
  const std::optional<long long> whole = WholeValue(number);
  if (!whole) return false;
  value = *whole;
  return true;
}

// Consumes lines through the closing delimiter of the current dataset (or to the end).
void SkipDataset(LineCursor& lines) {
  // The closing delimiter is consumed, so the caller's next search for a delimiter finds the one
  // opening the following dataset.
  std::string_view line;
  while (lines.Next(line)) {
    if (IsDelimiter(line)) return;
  }
}

struct Record7 {
  long long ordinateType = 0;
  long long count = 0;
  long long spacing = 1;
  double minimum = 0.0;
  double increment = 0.0;
};

bool ReadRecord7(std::string_view line, Record7& r) {
  ValueTokens tokens(line);
  std::string_view token;
  double numbers[5] = {};
  int n = 0;
  // Only the first five tokens are read. Any more on the line are ignored, and fewer than five, or
  // one that is not a finite number, refuse the record.
  while (n < 5 && tokens.Next(token)) {
    if (ParseNumber(token, numbers[n]) != NumberKind::Finite) return false;
    ++n;
  }
  if (n < 5) return false;
  const std::optional<long long> ordinateType = WholeValue(numbers[0]);
  const std::optional<long long> count = WholeValue(numbers[1]);
  const std::optional<long long> spacing = WholeValue(numbers[2]);
  if (!ordinateType || !count || !spacing) return false;
  r.ordinateType = *ordinateType;
  r.count = *count;
  r.spacing = *spacing;
  r.minimum = numbers[3];
  r.increment = numbers[4];
  return true;
}

// Reads the values of record 12 of a dataset whose header was accepted.
ImportStatus ReadValues(LineCursor& lines, const std::string& fileName, const Record7& r, int headerLine,
                        SpectrumFile& out) {
  const bool complex = r.ordinateType == 5 || r.ordinateType == 6;
  const bool uneven = r.spacing == 0;
  // Numbers per abscissa point, interleaved as x (uneven only), real part, imaginary part (complex
  // only); uneven complex data has 3.
  const int perLine = (complex ? 2 : 1) + (uneven ? 1 : 0);
  const long long count = r.count;
  const int record7Line = headerLine + kRecord7 + 1;
  // An even abscissa's start comes from record 7 and is checked now; an uneven one's is the first
  // x, checked after reading.
  if (!uneven && r.minimum < 0.0)
    return Refuse(ImportFault::BadData, fileName, record7Line, NegativeStartText(r.minimum));
  if (count < 1)
    return Refuse(ImportFault::BadData, fileName, record7Line,
                  TooFewLinesText(count, MinimumSpectrumLines(r.minimum), true));
  if (count > kMaxImportLines)
    return Refuse(
        ImportFault::BadData, fileName, record7Line,
        std::to_string(count) + " values; at most " + std::to_string(kMaxImportLines) + " can be read");
  const long long needed = count * perLine;
  // Every value takes at least one byte.
  if (static_cast<unsigned long long>(needed) > lines.Remaining())
    return Refuse(ImportFault::BadData, fileName, record7Line,
                  std::to_string(count) + " values announced; the rest of the file cannot hold them");
  if (!uneven && !(r.increment > 0.0))
    return Refuse(ImportFault::BadData, fileName, record7Line, "the abscissa increment is not above 0");

  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<double> x(uneven ? n : 0);
  std::vector<int> xLines(uneven ? n : 0);  // the line of each x value
  out.re.assign(n, 0.0);
  out.im.assign(n, 0.0);
  double* slots[3] = {nullptr, nullptr, nullptr};
  int s = 0;
  if (uneven) slots[s++] = x.data();
  slots[s++] = out.re.data();
  if (complex) slots[s++] = out.im.data();

  long long got = 0;
  std::string_view line;
  // Values are taken in file order whatever the line breaks; numbers on the last line beyond the
  // needed ones are ignored.
  while (got < needed) {
    if (!lines.Next(line) || IsDelimiter(line))
      return Refuse(ImportFault::BadData, fileName, lines.LineNumber(),
                    "the dataset ends after " + std::to_string(got / perLine) + " of " +
                        std::to_string(count) + " values");
    ValueTokens tokens(line);
    std::string_view token;
    while (got < needed && tokens.Next(token)) {
      double value = 0.0;
      if (ParseNumber(token, value) != NumberKind::Finite)
        return Refuse(ImportFault::BadData, fileName, lines.LineNumber(),
                      IsDecimalCommaNumber(token) || IsThousandsNumber(token)
                          ? CommaNumberText(token)
                          : zv::numerics::QuotedArgument(token) + " is not a finite number");
      if (uneven && got % perLine == 0) xLines[static_cast<std::size_t>(got / perLine)] = lines.LineNumber();
      // Number got fills slot got % perLine of point got / perLine: with perLine 3 and got 7, the
      // real part of point 2.
      slots[got % perLine][got / perLine] = value;
      ++got;
    }
  }

  double f0 = r.minimum;
  double df = r.increment;
  if (uneven) {
    f0 = x.front();
    if (f0 < 0.0) return Refuse(ImportFault::BadData, fileName, xLines.front(), NegativeStartText(f0));
  }
  // The minimum count depends on the start, which is only now known for an uneven abscissa.
  if (count < MinimumSpectrumLines(f0))
    return Refuse(ImportFault::BadData, fileName, record7Line,
                  TooFewLinesText(count, MinimumSpectrumLines(f0), true));
  if (uneven) {
    const AbscissaFault fault = CheckAbscissa(x, kGridTolerance);
    // The step CheckAbscissa finds in the x values becomes the increment, as record 7 gives it for
    // an even abscissa.
    df = fault.step;
    const std::size_t k = fault.index;
    if (fault.kind == AbscissaFault::Kind::Falls)
      return Refuse(ImportFault::BadData, fileName, xLines[k], "the frequencies do not rise");
    // Every fault kind other than falling values is refused as an uneven abscissa.
    if (fault.kind != AbscissaFault::Kind::None)
      return Refuse(ImportFault::Uneven, fileName, xLines[k],
                    GeneralText(x[k]) + " Hz is off the even steps of the values before it");
  }
  out.firstAbscissa = f0;
  out.f0 = f0;
  out.df = df;
  return {};
}

}  // namespace

DetectResult DetectUff58(std::span<const unsigned char> bytes) {
  LineCursor lines(bytes);
  std::string_view line;
  if (!lines.Next(line)) return DetectResult::NeedMore;
  // A buffer ending inside its first line may still grow. It gets NeedMore while its characters
  // agree with the start of the delimiter, so "  " waits and "ab" is refused.
  if (lines.Remaining() == 0 && bytes.back() != '\n') {
    // The first line may still grow.
    return kDelimiter.substr(0, std::min(line.size(), kDelimiter.size())) ==
                   line.substr(0, std::min(line.size(), kDelimiter.size()))
               ? DetectResult::NeedMore
               : DetectResult::NotMine;
  }
  if (!IsDelimiter(line)) return DetectResult::NotMine;
  if (!lines.Next(line)) return DetectResult::NeedMore;
  int type = 0;
  bool binary = false;
  // Any other number line, unreadable or of another type, still counts as a universal file.
  if (ParseNumberLine(line, type, binary) && type == kUff58 && binary) return DetectResult::Unsupported;
  return DetectResult::Mine;
}

ImportStatus ReadUff58Spectrum(std::span<const unsigned char> bytes, const std::string& fileName,
                               std::span<const int> functionTypes, SpectrumFile& out) {
  LineCursor lines(bytes);
  std::string_view line;
  if (!lines.Next(line) || !IsDelimiter(line))
    return Refuse(ImportFault::NotUff58, fileName, lines.LineNumber(), "the first line is not \"    -1\"");
  bool seen58 = false;
  bool opened = true;  // a delimiter that opens a dataset was just read
  for (;;) {
    // After a skipped dataset, lines up to the next delimiter are passed over; running out of
    // lines ends the search.
    if (!opened) {
      bool found = false;
      while (!found && lines.Next(line)) found = IsDelimiter(line);
      if (!found) break;
    }
    opened = false;
    if (!lines.Next(line)) break;
    if (IsDelimiter(line)) {
      opened = true;  // an empty dataset, or a stray delimiter: this one opens the next
      continue;
    }
    int type = 0;
    bool binary = false;
    if (!ParseNumberLine(line, type, binary) || type != kUff58) {
      SkipDataset(lines);
      continue;
    }
    const int headerLine = lines.LineNumber();
    // A binary 58 refuses the whole file at once, even when a wanted ASCII one follows.
    if (binary) return Refuse(ImportFault::Binary58, fileName, headerLine, "");
    seen58 = true;
    std::string_view records[kHeaderRecords];
    for (int k = 0; k < kHeaderRecords; ++k) {
      if (!lines.Next(line) || IsDelimiter(line))
        return Refuse(ImportFault::BadData, fileName, lines.LineNumber(),
                      "the dataset 58 ends within record " + std::to_string(k + 1));
      records[k] = line;
    }
    ValueTokens record6(records[kRecord6]);
    std::string_view token;
    long long functionType = 0;
    if (!record6.Next(token) || !ToInt(token, functionType))
      return Refuse(ImportFault::BadData, fileName, headerLine + kRecord6 + 1,
                    "record 6 does not begin with the function type");
    // An unwanted function type is skipped and the search goes on; seen58 already records that a
    // 58 was found.
    if (std::find(functionTypes.begin(), functionTypes.end(), functionType) == functionTypes.end()) {
      SkipDataset(lines);
      continue;
    }
    Record7 r;
    if (!ReadRecord7(records[kRecord7], r))
      return Refuse(ImportFault::BadData, fileName, headerLine + kRecord7 + 1, "record 7 cannot be read");
    if (r.ordinateType != 2 && r.ordinateType != 4 && r.ordinateType != 5 && r.ordinateType != 6)
      return Refuse(ImportFault::TypeNotMatched, fileName, headerLine + kRecord7 + 1,
                    "ordinate data type " + std::to_string(r.ordinateType));
    // The first accepted dataset ends the search: its values or its refusal are the result.
    return ReadValues(lines, fileName, r, headerLine, out);
  }
  if (seen58) {
    std::string types;
    for (const int t : functionTypes) types += (types.empty() ? "" : " or ") + std::to_string(t);
    return Refuse(ImportFault::TypeNotMatched, fileName, 0, "no dataset 58 of function type " + types);
  }
  return Refuse(ImportFault::NotUff58, fileName, 0, "no dataset 58");
}

}  // namespace zv::fileio
