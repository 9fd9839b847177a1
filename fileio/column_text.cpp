#include "fileio/column_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fileio/number_text.h"
#include "numerics/outside_input.h"

namespace zv::fileio {

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// Splits a line into its fields, keeping the first `max`; returns the number of fields.
int SplitFields(std::string_view line, std::string_view* fields, int max) {
  int n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    if (n < max) fields[n] = line.substr(start, i - start);
    ++n;
  }
  return n;
}

// "1 field", "3 fields".
std::string Fields(int n) {
  return std::to_string(n) + (n == 1 ? " field" : " fields");
}

// What a file's data lines hold.
struct ColumnFormat {
  int need = 2;                 // fields a data line must hold
  bool crossPowerZero = false;  // the line at 0 Hz may leave out its imaginary part
  bool spectrum = false;        // frequencies, which start at 0 Hz or above
  int maxLines = 0;
};

// Columns of the data lines of one file.
struct Columns {
  std::vector<double> x, y1, y2;
  std::vector<int> lineNumbers;  // file line of each data line
};

// Whether a file whose fields commas alone separate was written with decimal commas (see
// WrittenWithDecimalCommas), judged over its data lines: those whose first field is a number.
bool FileWrittenWithDecimalCommas(std::span<const unsigned char> bytes, const ColumnFormat& format) {
  LineCursor lines(bytes);
  std::vector<std::string_view> dataLines;
  std::string_view line;
  std::string_view fields[1];
  double value = 0.0;
  while (lines.Next(line))
    if (SplitFields(line, fields, 1) > 0 && ParseNumber(fields[0], value) != NumberKind::NotNumber)
      dataLines.push_back(line);
  return zv::numerics::WrittenWithDecimalCommas(dataLines, format.need);
}

// Reads the data lines. Every data line holds as many fields as the first one (the line at
// 0 Hz of a cross power spectrum, left without its imaginary part, aside), and at least the
// fields of the format; a number written with a decimal comma or thousands separators refuses
// its line, a file written with decimal commas its first data line, and so does a line whose
// fields semicolons separate.
ImportStatus ReadColumns(std::span<const unsigned char> bytes, const std::string& fileName,
                         const ColumnFormat& format, Columns& out) {
  LineCursor lines(bytes);
  std::string_view line;
  std::string_view fields[3];
  double values[3] = {0.0, 0.0, 0.0};
  int expected = 0;      // fields of the first data line; 0 until it was read
  int expectedLine = 0;  // its line
  while (lines.Next(line)) {
    const int found = SplitFields(line, fields, 3);
    if (found == 0) continue;
    const int lineNo = lines.LineNumber();
    if (zv::numerics::SemicolonSeparated(line))
      return Refuse(ImportFault::BadData, fileName, lineNo, SemicolonText(line));
    const NumberKind first = ParseNumber(fields[0], values[0]);
    if (first == NumberKind::NotNumber) continue;  // a comment or heading
    if (const std::string_view comma = CommaNumberField(line); !comma.empty())
      return Refuse(ImportFault::BadData, fileName, lineNo, CommaNumberText(comma));
    if (out.x.empty() && FileWrittenWithDecimalCommas(bytes, format))
      return Refuse(ImportFault::BadData, fileName, lineNo, DecimalCommaText(line));
    if (first == NumberKind::NonFinite)
      return Refuse(ImportFault::BadData, fileName, lineNo, "the first field is not a finite number");
    if (format.spectrum && out.x.empty() && values[0] < 0.0)
      return Refuse(ImportFault::BadData, fileName, lineNo, NegativeStartText(values[0]));
    const bool shortZero =
        format.crossPowerZero && out.x.empty() && values[0] == 0.0 && found == format.need - 1;
    if (found < format.need && !shortZero)
      return Refuse(ImportFault::BadData, fileName, lineNo,
                    Fields(found) + " where " + std::to_string(format.need) + " are needed");
    if (expected == 0 && !shortZero) {
      expected = found;
      expectedLine = lineNo;
    } else if (!shortZero && found != expected) {
      return Refuse(ImportFault::BadData, fileName, lineNo,
                    Fields(found) + " where " + std::to_string(expected) + " are expected, as in line " +
                        std::to_string(expectedLine) + ", the first data line");
    }
    for (int f = 1; f < format.need; ++f) {
      values[f] = 0.0;
      if (f >= found) continue;
      if (ParseNumber(fields[f], values[f]) != NumberKind::Finite)
        return Refuse(ImportFault::BadData, fileName, lineNo,
                      "field " + std::to_string(f + 1) + " (" + zv::numerics::QuotedArgument(fields[f]) +
                          ") is not a finite number");
    }
    if (static_cast<int>(out.x.size()) >= format.maxLines)
      return Refuse(ImportFault::BadData, fileName, lineNo,
                    "more than " + std::to_string(format.maxLines) + " " +
                        (format.spectrum ? "frequency lines" : "time samples"));
    out.x.push_back(values[0]);
    out.y1.push_back(values[1]);
    if (format.need > 2) out.y2.push_back(values[2]);
    out.lineNumbers.push_back(lineNo);
  }
  const int minimum = format.spectrum && !out.x.empty() ? MinimumSpectrumLines(out.x.front()) : 2;
  if (static_cast<int>(out.x.size()) < minimum)
    return Refuse(ImportFault::BadData, fileName, 0,
                  TooFewLinesText(static_cast<long long>(out.x.size()), minimum, format.spectrum));
  return {};
}

// Checks that the abscissa rises in even steps: every x[j] above the one before it, and within
// 1 % of a step of x0 + j·step. A refusal names the first line that does not rise, or the line
// where the steps stop being even.
ImportStatus CheckEvenSteps(const Columns& c, const std::string& fileName, const char* what, double& step) {
  const AbscissaFault fault = CheckAbscissa(c.x, 0.01);
  step = fault.step;
  const int line = c.lineNumbers[fault.index];
  switch (fault.kind) {
    case AbscissaFault::Kind::None:
      return {};
    case AbscissaFault::Kind::Falls:
      return Refuse(ImportFault::BadData, fileName, line, std::string("the ") + what + " do not rise");
    case AbscissaFault::Kind::Unbounded:
      return Refuse(ImportFault::BadData, fileName, line,
                    std::string("the ") + what + " span more than a number can hold");
    case AbscissaFault::Kind::Uneven:
      break;
  }
  return Refuse(ImportFault::BadData, fileName, line, std::string("the ") + what + " are not evenly spaced");
}

}  // namespace

ImportStatus ReadTimeHistoryText(std::span<const unsigned char> bytes, const std::string& fileName,
                                 TimeHistoryFile& out) {
  Columns c;
  ColumnFormat format;
  format.maxLines = kMaxImportSamples;
  ImportStatus status = ReadColumns(bytes, fileName, format, c);
  if (!status.Ok()) return status;
  double dt = 0.0;
  status = CheckEvenSteps(c, fileName, "times", dt);
  if (!status.Ok()) return status;
  out.t0 = c.x.front();
  out.dt = dt;
  out.samples = std::move(c.y1);
  return {};
}

ImportStatus ReadSpectrumText(std::span<const unsigned char> bytes, const std::string& fileName,
                              SpectrumKind kind, SpectrumFile& out) {
  Columns c;
  ColumnFormat format;
  format.need = 3;
  format.crossPowerZero = kind == SpectrumKind::CrossPower;
  format.spectrum = true;
  format.maxLines = kMaxImportLines;
  ImportStatus status = ReadColumns(bytes, fileName, format, c);
  if (!status.Ok()) return status;
  double df = 0.0;
  status = CheckEvenSteps(c, fileName, "frequencies", df);
  if (!status.Ok()) return status;
  out.firstAbscissa = c.x.front();
  out.f0 = c.x.front();
  out.df = df;
  out.re = std::move(c.y1);
  out.im = std::move(c.y2);
  return {};
}

}  // namespace zv::fileio
