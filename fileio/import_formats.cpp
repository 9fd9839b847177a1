/*
 * Holds the lookups and message helpers of the import formats and the even-step check of an
 * abscissa. CheckAbscissa tests in order that the values rise, that their span is finite and that
 * each value lies on the grid of the mean step. It calls FirstUnevenIndex only once some value is
 * off that grid, to name a better index. Refuse builds the two-line message of every refusal and
 * never returns an Ok status.
 */
#include "fileio/import_formats.h"

#include <algorithm>
#include <cmath>

#include "fileio/number_text.h"
#include "project/text_format.h"
#include "numerics/outside_input.h"

namespace zv::fileio {

const ImportFormat& ImportFormatOf(int dataType) {
  // Out-of-range values are clamped: 7 gives the last entry and -1 the first.
  constexpr int last = static_cast<int>(std::size(kImportFormats)) - 1;
  if (dataType < 0) return kImportFormats[0];
  return kImportFormats[dataType > last ? last : dataType];
}

int MinimumSpectrumLines(double f0) {
  return f0 == 0.0 ? 3 : 2;
}

std::string TooFewLinesText(long long count, long long minimum, bool spectrum) {
  const char* noun = spectrum ? (count == 1 ? "frequency line" : "frequency lines")
                              : (count == 1 ? "time sample" : "time samples");
  return std::to_string(count) + " " + noun + "; at least " + std::to_string(minimum) + " are needed";
}

std::string NegativeStartText(double f0) {
  return "the frequencies start at " + GeneralText(f0) + " Hz: a spectrum starts at 0 Hz or above";
}

namespace {

// The first index off the grid of the median step, else of the mean step; the last index when
// none is.
std::size_t FirstUnevenIndex(const std::vector<double>& x, double meanStep, double tolerance) {
  std::vector<double> steps(x.size() - 1);
  for (std::size_t j = 1; j < x.size(); ++j) steps[j - 1] = x[j] - x[j - 1];
  // Only the middle element is put in place. For steps 1, 2, 1, 1 it is 1, so a file with one
  // missing line is judged on the step of the other lines.
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  for (const double step : {steps[steps.size() / 2], meanStep}) {
    for (std::size_t j = 1; j < x.size(); ++j)
      if (std::fabs(x[j] - (x.front() + static_cast<double>(j) * step)) > tolerance * std::fabs(step))
        return j;
  }
  // Reached only when both grids fit every value; CheckAbscissa calls this only after it has found
  // a value off the grid.
  return x.size() - 1;
}

}  // namespace

AbscissaFault CheckAbscissa(const std::vector<double>& x, double tolerance) {
  using Kind = AbscissaFault::Kind;
  const std::size_t n = x.size();
  AbscissaFault fault;
  for (std::size_t j = 1; j < n; ++j)
    if (!(x[j] > x[j - 1])) return {Kind::Falls, j, 0.0};
  fault.step = (x.back() - x.front()) / static_cast<double>(n - 1);
  if (!std::isfinite(fault.step)) return {Kind::Unbounded, n - 1, fault.step};
  // The last value lies on the mean-step grid by construction, so it is skipped. The step is
  // positive here because the values rise.
  for (std::size_t j = 1; j + 1 < n; ++j) {
    if (std::fabs(x[j] - (x.front() + static_cast<double>(j) * fault.step)) > tolerance * fault.step) {
      fault.kind = Kind::Uneven;
      fault.index = FirstUnevenIndex(x, fault.step, tolerance);
      break;
    }
  }
  return fault;
}

ImportStatus Refuse(ImportFault fault, std::string_view fileName, int line, std::string_view detail) {
  std::string first;
  switch (fault) {
    case ImportFault::None:
    case ImportFault::CannotRead:
    case ImportFault::BadData:
      first = kErrorReadingFileText;
      break;
    case ImportFault::NotUff58:
      first = kNotUff58Text;
      break;
    case ImportFault::TypeNotMatched:
      first = kTypeNotMatchedText;
      break;
    case ImportFault::Uneven:
      first = zv::project::Printf(kUnevenAbscissaFormat, zv::numerics::QuotedInput(fileName).c_str());
      break;
    case ImportFault::Binary58:
      first = kBinaryUffText;
      break;
  }
  // The uneven-abscissa message names the file in its first line already.
  std::string where = fault == ImportFault::Uneven ? std::string() : zv::numerics::QuotedInput(fileName);
  if (line > 0) where += (where.empty() ? "line " : ", line ") + std::to_string(line);
  std::string second = where;
  if (!detail.empty()) second += (second.empty() ? "" : ": ") + std::string(detail);
  ImportStatus status;
  // A refusal built with None still reports BadData, so its Ok() is false.
  status.fault = fault == ImportFault::None ? ImportFault::BadData : fault;
  status.message = second.empty() ? first : first + "\n" + second;
  return status;
}

}  // namespace zv::fileio
