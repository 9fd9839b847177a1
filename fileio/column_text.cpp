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

// Splits a line into at most `max` fields; returns the number found (further fields uncounted).
int SplitFields(std::string_view line, std::string_view* fields, int max) {
  int n = 0;
  std::size_t i = 0;
  while (i < line.size() && n < max) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    fields[n++] = line.substr(start, i - start);
  }
  return n;
}

// Columns of the data lines of one file.
struct Columns {
  std::vector<double> x, y1, y2;
  std::vector<int> lineNumbers;  // file line of each data line
};

// Reads the data lines: `need` fields each (`needAtZero` for a line whose abscissa is 0 or
// less when it is the first data line), at most `maxLines` of them.
ImportStatus ReadColumns(std::span<const unsigned char> bytes, const std::string& fileName, int need,
                         int needAtZero, int maxLines, const char* what, Columns& out) {
  LineCursor lines(bytes);
  std::string_view line;
  std::string_view fields[3];
  double values[3] = {0.0, 0.0, 0.0};
  while (lines.Next(line)) {
    const int found = SplitFields(line, fields, need);
    if (found == 0) continue;
    const NumberKind first = ParseNumber(fields[0], values[0]);
    if (first == NumberKind::NotNumber) continue;  // a comment or heading
    const int lineNo = lines.LineNumber();
    if (first == NumberKind::NonFinite)
      return Refuse(ImportFault::BadData, fileName, lineNo, "the first field is not a finite number");
    const int needed = out.x.empty() && values[0] <= 0.0 ? needAtZero : need;
    if (found < needed)
      return Refuse(ImportFault::BadData, fileName, lineNo,
                    std::to_string(found) + " fields where " + std::to_string(needed) + " are needed");
    for (int f = 1; f < need; ++f) {
      values[f] = 0.0;
      if (f >= found) continue;
      if (ParseNumber(fields[f], values[f]) != NumberKind::Finite)
        return Refuse(ImportFault::BadData, fileName, lineNo,
                      "field " + std::to_string(f + 1) + " (" + zv::numerics::QuotedArgument(fields[f]) +
                          ") is not a finite number");
    }
    if (static_cast<int>(out.x.size()) >= maxLines)
      return Refuse(ImportFault::BadData, fileName, lineNo,
                    std::string("more than ") + std::to_string(maxLines) + " " + what);
    out.x.push_back(values[0]);
    out.y1.push_back(values[1]);
    if (need > 2) out.y2.push_back(values[2]);
    out.lineNumbers.push_back(lineNo);
  }
  if (out.x.size() < 2)
    return Refuse(ImportFault::BadData, fileName, 0,
                  std::to_string(out.x.size()) + " data lines; at least two are needed");
  return {};
}

// The index of the data line where uneven steps show: the first one off the grid that the
// median step lays from the first line (a missing or extra line is the one step that differs,
// and the median is the step of the others), else the first one off the mean step's grid.
std::size_t FirstUnevenLine(const std::vector<double>& x, double meanStep) {
  std::vector<double> steps(x.size() - 1);
  for (std::size_t j = 1; j < x.size(); ++j) steps[j - 1] = x[j] - x[j - 1];
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  for (const double step : {steps[steps.size() / 2], meanStep}) {
    for (std::size_t j = 1; j < x.size(); ++j)
      if (std::fabs(x[j] - (x.front() + static_cast<double>(j) * step)) > 0.01 * std::fabs(step)) return j;
  }
  return x.size() - 1;
}

// Checks that the abscissa rises in even steps: every x[j] within 1 % of a step of x0 + j·step.
// A refusal names the line where the steps stop being even.
ImportStatus CheckEvenSteps(const Columns& c, const std::string& fileName, const char* what, double& step) {
  const std::size_t count = c.x.size();
  step = (c.x.back() - c.x.front()) / static_cast<double>(count - 1);
  if (!(step > 0.0) || !std::isfinite(step))
    return Refuse(ImportFault::BadData, fileName, c.lineNumbers.back(),
                  std::string("the ") + what + " do not rise");
  const double tolerance = 0.01 * step;
  for (std::size_t j = 1; j + 1 < count; ++j) {
    if (std::fabs(c.x[j] - (c.x.front() + static_cast<double>(j) * step)) > tolerance)
      return Refuse(ImportFault::BadData, fileName, c.lineNumbers[FirstUnevenLine(c.x, step)],
                    std::string("the ") + what + " are not evenly spaced");
  }
  return {};
}

}  // namespace

ImportStatus ReadTimeHistoryText(std::span<const unsigned char> bytes, const std::string& fileName,
                                 TimeHistoryFile& out) {
  Columns c;
  ImportStatus status = ReadColumns(bytes, fileName, 2, 2, kMaxImportSamples, "time samples", c);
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
  const int needAtZero = kind == SpectrumKind::CrossPower ? 2 : 3;
  ImportStatus status = ReadColumns(bytes, fileName, 3, needAtZero, kMaxImportLines, "frequency lines", c);
  if (!status.Ok()) return status;
  double df = 0.0;
  status = CheckEvenSteps(c, fileName, "frequencies", df);
  if (!status.Ok()) return status;
  out.firstAbscissa = c.x.front();
  out.f0 = c.x.front();
  out.df = df;
  if (out.f0 < 0.0) {
    out.f0 = 0.0;
    out.df = c.x.back() / static_cast<double>(c.x.size() - 1);
    if (!(out.df > 0.0))
      return Refuse(ImportFault::BadData, fileName, c.lineNumbers.back(), "no frequency above 0 Hz");
  }
  out.re = std::move(c.y1);
  out.im = std::move(c.y2);
  return {};
}

}  // namespace zv::fileio
