/*
 * Reads the dispersion part of a forward-model record from .red text, and maps a name to its .red
 * path. FS_FilePointer finds the start of a section. Lines then walks forward from that point, so
 * error messages keep the line numbers of the whole text. ReadArraySection and ReadGlobalSection
 * fill a working copy of the base record, with counts checked against limits and against the bytes
 * left before any table is grown. ParseRedText moves that copy into the caller's record only when
 * both sections read through.
 */
#include "modeling/fmodel/red_text.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "modeling/fmodel/curve_intake.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "numerics/outside_input.h"
#include "numerics/text_lines.h"

using zv::numerics::TruncatedTo;

namespace zv::model {

namespace {

// Callers pass only indices that are not negative; this just spares the casts at each table
// access.
std::size_t At(long long i) {
  return static_cast<std::size_t>(i);
}

// The lines of a text from a position on (the start of a line), one at a time (without their line
// ends), with the number of the last line returned (1-based, counted from the start of the text).
class Lines {
 public:
  // Whole lines are skipped until the offset reaches `from`. Because `from` comes from
  // FS_FilePointer, it is a line start, so the cursor stops exactly there and later line numbers
  // still count from the top of the text.
  Lines(std::string_view text, std::size_t from, std::string_view section) : lines_(text), section_(section) {
    std::string_view skipped;
    while (lines_.Offset() < from && lines_.Next(skipped)) {
    }
  }
  // The next line; false with the reason in `message` at the end of the text.
  bool Next(std::string& line, std::string& message) {
    std::string_view read;
    if (!lines_.Next(read)) {
      // The number reported is the line that was expected but is missing, one past the last line
      // read.
      message = "line " + std::to_string(lines_.LineNumber() + 1) + ": the section *" +
                std::string(section_) + " ends before its counts are read";
      return false;
    }
    line.assign(read);
    return true;
  }
  std::size_t Left() const { return lines_.Remaining(); }
  // "line N: " for the last line returned.
  std::string Where() const { return "line " + std::to_string(lines_.LineNumber()) + ": "; }

 private:
  zv::numerics::LineCursor lines_;
  std::string_view section_;
};

std::string TokenText(const std::vector<std::string>& tokens, std::size_t i) {
  // A line with too few tokens is reported as "nothing", so the message still reads as a sentence.
  return i < tokens.size() ? zv::numerics::QuotedArgument(tokens[i]) : "nothing";
}

// The count that opens a line, truncated, within 0..limit and with no more entries than bytes
// left; false with the reason in `message`.
bool CountOf(const std::vector<std::string>& tokens, const char* what, int limit, const Lines& lines,
             int& count, std::string& message) {
  // An empty line counts as 0, which is a valid count.
  const double v = tokens.empty() ? 0.0 : LeadingNumber(tokens[0]);
  const std::optional<int> n = TruncatedTo<int>(v);
  // Counts are truncated before the range test, so "3.7" is 3. A value beyond int gives no number
  // and is rejected here.
  if (!n || *n < 0 || *n > limit) {
    message = lines.Where() + "the " + what + " count " + TokenText(tokens, 0) + " is not within 0.." +
              std::to_string(limit);
    return false;
  }
  // This is a cheap sanity test made before anything grows: a count above the bytes left plus one
  // cannot be met. For example, with 5 bytes left a count of 10 fails, so a corrupt count never
  // allocates large tables.
  if (static_cast<std::size_t>(*n) > lines.Left() + 1) {
    message = lines.Where() + "the file is too short for " + std::to_string(*n) + " " + what + "s";
    return false;
  }
  count = *n;
  return true;
}

// A receiver number of the pair line, truncated toward zero ("2.9" is receiver 2); false with
// the reason in `message` when it lies beyond the integers.
bool ReceiverNumber(const std::vector<std::string>& tokens, std::size_t i, int pair, const Lines& lines,
                    int& number, std::string& message) {
  // No count check is needed here: any integer is taken, and only a value outside int fails.
  const std::optional<int> n = TruncatedTo<int>(LeadingNumber(tokens[i]));
  if (!n) {
    message = lines.Where() + "the receiver number " + TokenText(tokens, i) + " of pair " +
              std::to_string(pair + 1) + " is out of range";
    return false;
  }
  number = *n;
  return true;
}

void Token(const std::vector<std::string>& tokens, std::size_t i, double& field) {
  // A missing token leaves the field as it was, so short lines keep the values carried over from
  // `base`.
  if (i < tokens.size()) field = LeadingNumber(tokens[i]);
}

bool ReadArraySection(std::string_view text, std::size_t at, FModelRecord& r, std::string& message) {
  Lines lines(text, at, "ICD");
  std::string line;
  // This first line's content is not checked.
  if (!lines.Next(line, message)) return false;  // the writer's "1"
  if (!lines.Next(line, message)) return false;
  std::vector<std::string> t = SplitCurveTokens(line);
  // The receiver locations follow the count on the same line, at tokens 1..n.
  if (!CountOf(t, "receiver", kMaxReceivers, lines, r.nReceivers, message)) return false;
  GrowReceiverCapacity(r, r.nReceivers);
  for (int i = 0; i < r.nReceivers; ++i) Token(t, At(i + 1), r.receiverLoc[At(i)]);
  if (!lines.Next(line, message)) return false;
  t = SplitCurveTokens(line);
  if (!CountOf(t, "pair", kMaxPairs, lines, r.nDispCurves, message)) return false;
  GrowCurveCapacity(r, r.nDispCurves);
  for (int j = 0; j < r.nDispCurves; ++j) {
    // Pair j reads tokens 2j+1 and 2j+2, and a pair is read only when its second token exists. For
    // example, "2 1 3 2" sets pair 0 to receivers 1 and 3, but leaves both receivers of pair 1
    // unchanged, since token 4 is missing.
    if (At(2 * j + 2) < t.size() &&
        (!ReceiverNumber(t, At(2 * j + 1), j, lines, r.pairRec1[At(j)], message) ||
         !ReceiverNumber(t, At(2 * j + 2), j, lines, r.pairRec2[At(j)], message)))
      return false;
  }
  if (!lines.Next(line, message)) return false;
  t = SplitCurveTokens(line);
  if (!CountOf(t, "point", kMaxCurvePoints, lines, r.nDispPoints, message)) return false;
  // The product is taken in long long so it cannot overflow int. It must fit both kMaxArrayValues
  // and the bytes left; for example, 500 points of 10 pairs are 5000 values.
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (values > kMaxArrayValues || values > static_cast<long long>(lines.Left())) {
    message = lines.Where() + std::to_string(r.nDispPoints) + " points of " + std::to_string(r.nDispCurves) +
              " pairs are more values than the file can hold";
    return false;
  }
  // The empty line and "[Velocity]".
  if (!lines.Next(line, message) || !lines.Next(line, message)) return false;
  GrowPointCapacity(r, r.nDispPoints);
  GrowArrayDataCapacity(r, values);
  for (int i = 0; i < r.nDispPoints; ++i) {
    if (!lines.Next(line, message)) return false;
    t = SplitCurveTokens(line);
    Token(t, 0, r.xArray[At(i)]);
    const double x = r.xArray[At(i)];
    for (int j = 0; j < r.nDispCurves; ++j) {
      // The tables are point-major: point i of pair j sits at i * nDispCurves + j. The report
      // reads them the same way.
      const std::size_t index = At(static_cast<long long>(i) * r.nDispCurves + j);
      Token(t, At(j + 1), r.velocityA[index]);
      // The wavelength is velocity divided by frequency, and a frequency of 0 or below gives 0
      // instead of dividing.
      r.wavelengthA[index] = x > 0.0 ? r.velocityA[index] / x : 0.0;
    }
  }
  // With no points, no ratio is computed and incRatio is 1.0.
  r.incRatio =
      r.nDispPoints > 0 ? GeometricRatio(r.xArray[0], r.xArray[At(r.nDispPoints - 1)], r.nDispPoints) : 1.0;
  // Each pair's x limits are recomputed only after all points are in.
  for (int j = 0; j < r.nDispCurves; ++j) PairLimits(r, j, r.pairXMin[At(j)], r.pairXMax[At(j)]);
  return true;
}

bool ReadGlobalSection(std::string_view text, std::size_t at, FModelRecord& r, std::string& message) {
  Lines lines(text, at, "GCD");
  std::string line;
  if (!lines.Next(line, message)) return false;  // the identity line
  if (!lines.Next(line, message)) return false;
  std::vector<std::string> t = SplitCurveTokens(line);
  if (!CountOf(t, "point", kMaxCurvePoints, lines, r.nDispPointsG, message)) return false;
  GrowPointCapacity(r, r.nDispPointsG);
  // GlobalRecType is set before the points are read, so it already holds 3 if a point line turns
  // out to be missing. This only affects the working copy, which is dropped on failure.
  r.GlobalRecType = 3;
  for (int i = 0; i < r.nDispPointsG; ++i) {
    if (!lines.Next(line, message)) return false;
    t = SplitCurveTokens(line);
    // The columns of a point line are velocity, frequency and wavelength, in that order.
    Token(t, 0, r.velocityG[At(i)]);
    Token(t, 1, r.frequencyG[At(i)]);
    Token(t, 2, r.wavelengthG[At(i)]);
  }
  return true;
}

}  // namespace

std::string RedPathFor(const std::string& name) {
  const std::filesystem::path path(name);
  std::string file = path.filename().string();
  // Leading dots are passed over, and the name is then cut at the next dot. For example,
  // "dir/.site.v2.txt" gives "dir/site.red", while a name of dots only gives the empty string.
  const std::size_t start = file.find_first_not_of('.');
  if (start == std::string::npos) return {};
  file = file.substr(start);
  file = file.substr(0, file.find('.'));
  return (path.parent_path() / (file + ".red")).string();
}

std::size_t FS_FilePointer(std::string_view text, std::string_view keyword) {
  zv::numerics::LineCursor lines(text);
  for (std::string_view line; lines.Next(line);) {
    // Only lines whose first character is '*' can open a section.
    if (line.empty() || line[0] != '*') continue;
    std::string first;
    // Separators before the first token are passed over, and the first separator after it ends the
    // token. For example, "* ICD,1" yields "ICD".
    for (char ch : line) {
      if (ch == '*' || ch == ' ' || ch == ',' || ch == '\t') {
        if (!first.empty()) break;
      } else {
        first += ch;
      }
    }
    // The offset is taken after Next, so it points just past the keyword line, where the section's
    // content begins.
    if (first == keyword) return lines.Offset();
  }
  return std::string_view::npos;
}

bool ParseRedText(std::string_view text, const FModelRecord& base, FModelRecord& out, std::string& message) {
  message.clear();
  // Both sections are looked for before any reading, so a missing one is named before line errors
  // from the other can appear.
  for (const char* keyword : {"ICD", "GCD"}) {
    if (FS_FilePointer(text, keyword) == std::string_view::npos) {
      message = std::string("there is no section *") + keyword;
      return false;
    }
  }
  // All the work is done on a copy, so `out` stays as it was on every failure path below.
  FModelRecord r = base;
  if (!ReadArraySection(text, FS_FilePointer(text, "ICD"), r, message) ||
      !ReadGlobalSection(text, FS_FilePointer(text, "GCD"), r, message))
    return false;
  if (r.nDispPointsG > 0) {
    // xDomainType 1 takes the x range from the wavelengths, any other value from the frequencies.
    // The min and max make the range right whether the points run up or down.
    const std::vector<double>& x = r.xDomainType == 1 ? r.wavelengthG : r.frequencyG;
    const double first = x[0];
    const double last = x[At(r.nDispPointsG - 1)];
    r.xMinGlobal = std::min(first, last);
    r.xMaxGlobal = std::max(first, last);
  }
  // This is set only here, after everything has been read.
  r.DispCurvInfo = 1;
  out = std::move(r);
  return true;
}

}  // namespace zv::model
