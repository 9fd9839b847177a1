#include "modeling/fmodel/fmd_text.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <span>
#include <vector>

#include "modeling/fmodel/fmodel_checks.h"
#include "numerics/c_format.h"
#include "numerics/number_fields.h"
#include "numerics/outside_input.h"
#include "numerics/text_lines.h"

namespace zv::model {

namespace {

// Lines are cut at 511 characters, as the writer has always cut them.
constexpr std::size_t kLongestPiece = 511;

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = zv::numerics::FormatCv(format, args);
  va_end(args);
  out.append(text, 0, kLongestPiece);
}

// "%12.4lf", with a blank in front when the value fills the whole field.
void AppendField(std::string& out, double value) {
  const std::string text = zv::numerics::FormatC("%12.4lf", value);
  if (text.size() >= 12) out += ' ';
  out.append(text, 0, kLongestPiece);
}

std::size_t At(long long i) {
  return static_cast<std::size_t>(i);
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v';
}

bool BlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), IsBlank);
}

// The lines of a file, read one at a time: the writer's line structure is checked, so that no
// number is read across a line end. Blank lines (a hand edit) stand for nothing and are passed
// by.
class FmdLines {
 public:
  explicit FmdLines(std::string_view text) : lines_(text) {}

  /// The next line that is not blank; an empty one past the end of the text.
  std::string_view Next() {
    std::string_view line;
    do {
      if (!lines_.Next(line)) {
        past_ = true;
        return {};
      }
    } while (BlankLine(line));
    return line;
  }
  /// The number of the line Next returned last (past the end: the line after the last).
  int Number() const { return lines_.LineNumber() + (past_ ? 1 : 0); }
  /// Whether `count` more lines of at least `bytes` bytes each can stand in what is left.
  bool Holds(long long count, long long bytes = 1) const {
    return count >= 0 && count <= static_cast<long long>(lines_.Remaining()) / std::max(bytes, 1LL);
  }
  /// The number of the first line left that is not blank; 0 when there is none.
  int FirstNotBlank() {
    for (std::string_view line; lines_.Next(line);)
      if (line.find_first_not_of(" \t\f\v") != std::string_view::npos) return lines_.LineNumber();
    return 0;
  }

 private:
  zv::numerics::LineCursor lines_;
  bool past_ = false;
};

// Matches a keyword at the start of a line: its characters other than blanks exactly, a blank in
// it any run of blanks or none. The matched part is taken off the line.
bool Keyword(std::string_view& line, std::string_view keyword) {
  std::size_t at = 0;
  for (char ch : keyword) {
    if (IsBlank(ch)) {
      while (at < line.size() && IsBlank(line[at])) ++at;
    } else {
      if (at >= line.size() || line[at] != ch) return false;
      ++at;
    }
  }
  line.remove_prefix(at);
  return true;
}

// The fields of the rest of a line, which blanks or tabs separate.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// The reason a field that is no number is refused for how it is written (a decimal comma,
// thousands separators, semicolons between numbers); empty when it is none of these.
std::string NotationFault(std::string_view field) {
  if (zv::numerics::IsDecimalCommaNumber(field) || zv::numerics::IsThousandsNumber(field))
    return zv::numerics::CommaNumberText(field);
  if (zv::numerics::SemicolonSeparated(field)) return zv::numerics::SemicolonText(field);
  return {};
}

// A number of a row: false with the reason (a number that is not finite, a field written with
// a decimal comma, or `notNumber`).
bool ReadNumber(std::string_view field, double& value, const std::string& notNumber, std::string& reason) {
  switch (zv::numerics::ParseNumber(field, value)) {
    case zv::numerics::NumberKind::Finite:
      return true;
    case zv::numerics::NumberKind::NonFinite:
      reason = zv::numerics::QuotedArgument(field) + " is not a finite number";
      return false;
    case zv::numerics::NumberKind::NotNumber:
      break;
  }
  reason = NotationFault(field);
  if (reason.empty()) reason = notNumber;
  return false;
}

// A whole number written as the writer writes "%d" (an optional sign, digits): "1e300" and
// "2.5" are none.
bool WholeNumber(std::string_view field, int& value) {
  if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
  int v = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (error != std::errc() || end != field.data() + field.size()) return false;
  value = v;
  return true;
}

// A keyword without its leading "*" or " - " and its trailing blanks and colon.
std::string_view Trimmed(std::string_view keyword) {
  const std::size_t first = keyword.find_first_not_of("*- ");
  const std::size_t last = keyword.find_last_not_of(": ");
  if (first == std::string_view::npos || last == std::string_view::npos || last < first) return keyword;
  return keyword.substr(first, last - first + 1);
}

// "six", for the counts of numbers a row of the file holds.
std::string CountWord(std::size_t n) {
  static constexpr const char* kWords[] = {"no", "one", "two", "three", "four", "five", "six"};
  return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

// "what holds 4 numbers where 3 are expected".
std::string CountText(const std::string& what, std::size_t found, std::size_t expected) {
  return what + " holds " + std::to_string(found) + (found == 1 ? " number" : " numbers") + " where " +
         std::to_string(expected) + (expected == 1 ? " is" : " are") + " expected";
}

}  // namespace

std::string FmdText(const FModelRecord& r) {
  std::string out;
  Append(out, "*analysis         : %d\n", r.analysis);
  Append(out, "*nLayers          : %d\n", r.nLayers);
  Append(out, "*nSubLayers       : %d\n", r.nSubLayers);
  Append(out, "*fDispBulb        : %lf\n", r.fDispBulb);
  out += "*Profile: \n";
  for (int i = 0; i < std::min(r.nLayers, r.capLayers); ++i)
    Append(out, "  %12.4lf\t%12.2lf\t%12.2lf\t%12.4lf\t%12.7lf\t%12.4lf\n", r.layerH[At(i)], r.layerVp[At(i)],
           r.layerVs[At(i)], r.layerRho[At(i)], r.layerNu[At(i)], r.layerDamping[At(i)]);
  Append(out, "*DispCurvInfo     : %d\n", r.DispCurvInfo);
  Append(out, "*incRatio         : %lf\n", r.incRatio);
  Append(out, "*dispCurvType     : %d\n", r.dispCurvType);
  out += "*Global Disp\n";
  Append(out, " - nDispPointsG   : %d\n", r.nDispPointsG);
  Append(out, " - GlobalRecType  : %d\n", r.GlobalRecType);
  Append(out, " - GlobalRec1Loc  : %lf\n", r.GlobalRec1Loc);
  Append(out, " - GlobalRec2Loc  : %lf\n", r.GlobalRec2Loc);
  Append(out, " - xDomainType    : %d\n", r.xDomainType);
  Append(out, " - xMinGlobal     : %lf\n", r.xMinGlobal);
  Append(out, " - xMaxGlobal     : %lf\n", r.xMaxGlobal);
  out += " - dispersion data:\n";
  for (int p = 0; p < std::min(r.nDispPointsG, r.capPoints); ++p) {
    AppendField(out, r.velocityG[At(p)]);
    AppendField(out, r.frequencyG[At(p)]);
    AppendField(out, r.wavelengthG[At(p)]);
    out += '\n';
  }
  out += "*Array Disp\n";
  Append(out, " - nReceivers     : %d\n", r.nReceivers);
  out += " - R. Locations   : \n";
  for (int i = 0; i < std::min(r.nReceivers, r.capReceivers); ++i)
    Append(out, " %12.4lf", r.receiverLoc[At(i)]);
  out += '\n';
  Append(out, " - nDispPoints    : %d\n", r.nDispPoints);
  Append(out, " - nDispCurves    : %d\n", r.nDispCurves);
  out += " - dispersion data:\n";
  const int curves = std::max(r.nDispCurves, 0);
  for (int p = 0; p < std::min(r.nDispPoints, r.capPoints); ++p) {
    AppendField(out, r.xArray[At(p)]);
    for (int c = 0; c < curves; ++c) {
      const long long index = static_cast<long long>(p) * curves + c;
      AppendField(out, index < r.capArrayData ? r.velocityA[At(index)] : 0.0);
    }
    out += '\n';
  }
  out += " - receiver config:\n";
  for (int c = 0; c < std::min(r.nDispCurves, r.capCurves); ++c)
    Append(out, "  %3d\t%3d\t%12.4lf\t%12.4lf\n", r.pairRec1[At(c)], r.pairRec2[At(c)], r.pairXMin[At(c)],
           r.pairXMax[At(c)]);
  return out;
}

bool WrittenFmdText(const FModelRecord& r, std::string& text, std::string& message) {
  text = FmdText(r);
  FModelRecord back = r;
  if (ParseFmdText(text, r, back, message)) return true;
  message = "as written, " + message;
  return false;
}

bool ParseFmdText(std::string_view text, const FModelRecord& base, FModelRecord& out, std::string& message) {
  FModelRecord r = base;
  FmdLines in(text);
  message.clear();
  // The reason of a refusal at a line.
  auto refuse = [&](int line, const std::string& what) {
    message = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  // A value the panel or the run would refuse, at the line it stands on.
  auto judged = [&](int line, const char* fault, const std::string& what = {}) {
    return fault == nullptr || refuse(line, what.empty() ? std::string(fault) : what + ": " + fault);
  };
  // A line of the keyword and one field; false with the reason at the line.
  std::string_view field;
  auto keywordLine = [&](std::string_view keyword, const std::string& expected) {
    std::string_view line = in.Next();
    if (Keyword(line, keyword)) {
      const std::vector<std::string_view> fields = Fields(line);
      if (fields.size() == 1) {
        field = fields[0];
        return true;
      }
    }
    return refuse(in.Number(), std::string(Trimmed(keyword)) + " is not followed by " + expected);
  };
  auto intLine = [&](std::string_view keyword, int& value) {
    if (!keywordLine(keyword, "a whole number")) return false;
    if (WholeNumber(field, value)) return true;
    const std::string notation = NotationFault(field);
    return refuse(in.Number(), notation.empty()
                                   ? std::string(Trimmed(keyword)) + " is not followed by a whole number"
                                   : notation);
  };
  // A count within 0..limit such that its entries, of at least `bytesEach` bytes each, can stand
  // in what is left of the file.
  auto countLine = [&](std::string_view keyword, int& value, int limit, long long bytesEach) {
    const std::string expected = "a count within 0.." + std::to_string(limit) + " that the file can hold";
    if (!keywordLine(keyword, expected)) return false;
    if (WholeNumber(field, value) && value >= 0 && value <= limit && in.Holds(value, bytesEach)) return true;
    const std::string notation = NotationFault(field);
    return refuse(in.Number(), notation.empty()
                                   ? std::string(Trimmed(keyword)) + " is not followed by " + expected
                                   : notation);
  };
  auto doubleLine = [&](std::string_view keyword, double& value) {
    if (!keywordLine(keyword, "a number")) return false;
    std::string reason;
    return ReadNumber(field, value, std::string(Trimmed(keyword)) + " is not followed by a number", reason) ||
           refuse(in.Number(), reason);
  };
  // A setting of a ring: one of its choices.
  auto choiceLine = [&](std::string_view keyword, int& value, std::initializer_list<int> choices) {
    if (!intLine(keyword, value)) return false;
    if (std::find(choices.begin(), choices.end(), value) != choices.end()) return true;
    std::string list;
    for (int c : choices) list += (list.empty() ? "" : " or ") + std::to_string(c);
    return refuse(in.Number(),
                  std::string(Trimmed(keyword)) + " is " + std::to_string(value) + ", not " + list);
  };
  auto heading = [&](std::string_view keyword) {
    std::string_view line = in.Next();
    return (Keyword(line, keyword) && Fields(line).empty()) ||
           refuse(in.Number(), "\"" + std::string(Trimmed(keyword)) + "\" is missing");
  };
  // A row of exactly `values.size()` numbers on one line, `what` naming it ("layer 2").
  auto row = [&](std::span<double* const> values, const std::string& what) {
    // A row of no numbers (the receiver locations of no receiver) is written as an empty line,
    // which is passed by as every blank line is.
    if (values.empty()) return true;
    const std::vector<std::string_view> fields = Fields(in.Next());
    const std::string notNumbers = what + " is not " + CountWord(values.size()) + " numbers";
    std::string reason;
    for (std::size_t k = 0; k < std::min(fields.size(), values.size()); ++k)
      if (!ReadNumber(fields[k], *values[k], notNumbers, reason)) return refuse(in.Number(), reason);
    if (fields.size() != values.size()) {
      // A field beyond those expected is refused for how it is written before it is counted.
      for (std::size_t k = values.size(); k < fields.size(); ++k) {
        double ignored = 0.0;
        if (!ReadNumber(fields[k], ignored, {}, reason) && !reason.empty())
          return refuse(in.Number(), reason);
      }
      return refuse(in.Number(), CountText(what, fields.size(), values.size()));
    }
    return true;
  };

  if (!choiceLine("*analysis         : ", r.analysis, {2, 3, 4})) return false;
  // The shortest row of each table: "0 0 0 0 0 0" for a layer, "0 0 0" for a global point, "0"
  // for a receiver, "1 2 0 0" for a pair, each with its line end.
  if (!countLine("*nLayers          : ", r.nLayers, kMaxLayers, 12) ||
      !judged(in.Number(), r.nLayers < 1 ? kLayerCountText : nullptr))
    return false;
  if (!intLine("*nSubLayers       : ", r.nSubLayers)) return false;
  // The count of a 3-D mesh is judged here, the mesh as a whole once its bulb factor is read.
  const bool mesh = r.analysis == 3 || r.analysis == 4;
  if (mesh && (r.nSubLayers < 0 || r.nSubLayers > kMaxMeshSublayers))
    return refuse(in.Number(), MeshSettingsFault(r));
  if (r.nSubLayers < 0 || r.nSubLayers > kMaxSublayerSetting)
    return refuse(in.Number(), "nSubLayers is " + std::to_string(r.nSubLayers) + ", not within 0.." +
                                   std::to_string(kMaxSublayerSetting));
  if (!doubleLine("*fDispBulb        : ", r.fDispBulb)) return false;
  if (const std::string fault = MeshSettingsFault(r); !fault.empty()) return refuse(in.Number(), fault);
  if (!heading("*Profile: ")) return false;
  GrowLayerCapacity(r, r.nLayers);
  for (int i = 0; i < r.nLayers; ++i) {
    double* const values[] = {&r.layerH[At(i)],   &r.layerVp[At(i)], &r.layerVs[At(i)],
                              &r.layerRho[At(i)], &r.layerNu[At(i)], &r.layerDamping[At(i)]};
    const std::string what = "layer " + std::to_string(i + 1);
    if (!row(values, what) || !judged(in.Number(), LayerRowFault(r, i), what)) return false;
  }
  // The global curve's two distances are judged together, at the second.
  if (!intLine("*DispCurvInfo     : ", r.DispCurvInfo) || !doubleLine("*incRatio         : ", r.incRatio) ||
      !choiceLine("*dispCurvType     : ", r.dispCurvType, {1, 2}) || !heading("*Global Disp") ||
      !countLine(" - nDispPointsG   : ", r.nDispPointsG, kMaxCurvePoints, 6) ||
      !choiceLine(" - GlobalRecType  : ", r.GlobalRecType, {3, 4}) ||
      !doubleLine(" - GlobalRec1Loc  : ", r.GlobalRec1Loc) ||
      !doubleLine(" - GlobalRec2Loc  : ", r.GlobalRec2Loc) || !judged(in.Number(), GlobalReceiversFault(r)) ||
      !choiceLine(" - xDomainType    : ", r.xDomainType, {1, 2}) ||
      !doubleLine(" - xMinGlobal     : ", r.xMinGlobal) ||
      !doubleLine(" - xMaxGlobal     : ", r.xMaxGlobal) || !heading(" - dispersion data:"))
    return false;
  GrowPointCapacity(r, r.nDispPointsG);
  for (int p = 0; p < r.nDispPointsG; ++p) {
    double* const values[] = {&r.velocityG[At(p)], &r.frequencyG[At(p)], &r.wavelengthG[At(p)]};
    if (!row(values, "global point " + std::to_string(p + 1))) return false;
  }
  if (!heading("*Array Disp") || !countLine(" - nReceivers     : ", r.nReceivers, kMaxReceivers, 2) ||
      !judged(in.Number(), ReceiverCountFault(r)) || !heading(" - R. Locations   : "))
    return false;
  GrowReceiverCapacity(r, r.nReceivers);
  std::vector<double*> locations;
  for (int i = 0; i < r.nReceivers; ++i) locations.push_back(&r.receiverLoc[At(i)]);
  if (!row(locations, "the line of receiver locations")) return false;
  for (int i = 0; i < r.nReceivers; ++i)
    if (!judged(in.Number(), ReceiverLocationFault(r, i), "receiver " + std::to_string(i + 1))) return false;
  if (!countLine(" - nDispPoints    : ", r.nDispPoints, kMaxCurvePoints, 2) ||
      !countLine(" - nDispCurves    : ", r.nDispCurves, kMaxPairs, 8) ||
      !judged(in.Number(), PairCountFault(r)) || !heading(" - dispersion data:"))
    return false;
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (values > kMaxArrayValues || !in.Holds(r.nDispPoints, 2LL * (1 + r.nDispCurves)))
    return refuse(in.Number() + 1, "the file is too short for " + std::to_string(r.nDispPoints) +
                                       " points of " + std::to_string(r.nDispCurves) + " curves");
  GrowPointCapacity(r, r.nDispPoints);
  GrowArrayDataCapacity(r, values);
  GrowCurveCapacity(r, r.nDispCurves);
  for (int p = 0; p < r.nDispPoints; ++p) {
    std::vector<double*> point = {&r.xArray[At(p)]};
    const std::size_t first = At(static_cast<long long>(p) * r.nDispCurves);
    for (int c = 0; c < r.nDispCurves; ++c) point.push_back(&r.velocityA[first + At(c)]);
    if (!row(point, "array point " + std::to_string(p + 1))) return false;
    const double x = r.xArray[At(p)];
    for (int c = 0; c < r.nDispCurves; ++c)
      r.wavelengthA[first + At(c)] = x > 0.0 ? r.velocityA[first + At(c)] / x : 0.0;
  }
  if (!heading(" - receiver config:")) return false;
  for (int c = 0; c < r.nDispCurves; ++c) {
    const std::string what = "pair " + std::to_string(c + 1);
    const std::string notPair = what + " is not two receiver numbers and two limits";
    const std::vector<std::string_view> fields = Fields(in.Next());
    int* const receivers[] = {&r.pairRec1[At(c)], &r.pairRec2[At(c)]};
    double* const limits[] = {&r.pairXMin[At(c)], &r.pairXMax[At(c)]};
    std::string reason;
    for (std::size_t k = 0; k < std::min<std::size_t>(fields.size(), 4); ++k) {
      if (k < 2 && !WholeNumber(fields[k], *receivers[k])) {
        reason = NotationFault(fields[k]);
        return refuse(in.Number(), reason.empty() ? notPair : reason);
      }
      if (k >= 2 && !ReadNumber(fields[k], *limits[k - 2], notPair, reason))
        return refuse(in.Number(), reason);
    }
    if (fields.size() != 4) return refuse(in.Number(), CountText(what, fields.size(), 4));
    if (!judged(in.Number(), PairFault(r, c), what)) return false;
  }
  if (const int more = in.FirstNotBlank(); more > 0)
    return refuse(more, "the file goes on after its last section");
  out = std::move(r);
  return true;
}

}  // namespace zv::model
