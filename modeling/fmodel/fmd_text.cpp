#include "modeling/fmodel/fmd_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "modeling/fmodel/fmodel_checks.h"
#include "numerics/c_format.h"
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

// A formatted-input matcher over the text: literal characters must match, white space in a
// pattern matches any run of white space (or none), numbers are read after white space.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool Literal(std::string_view pattern) {
    for (char ch : pattern) {
      if (std::isspace(static_cast<unsigned char>(ch))) {
        SkipSpace();
      } else {
        if (pos_ >= text_.size() || text_[pos_] != ch) return false;
        ++pos_;
      }
    }
    return true;
  }

  bool Int(int& value) {
    SkipSpace();
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    if (begin != end && *begin == '+') ++begin;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // A whole number ends at white space or at the end: "1e300" and "2.5" are no integers.
    if (ec != std::errc() || (ptr != end && !std::isspace(static_cast<unsigned char>(*ptr)))) return false;
    pos_ = static_cast<std::size_t>(ptr - text_.data());
    value = v;
    return true;
  }

  /// A finite number; a number that is not finite ("nan", "inf", beyond a double) is kept in
  /// NotFinite() and refused.
  bool Double(double& value) {
    SkipSpace();
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    if (begin != end && *begin == '+') ++begin;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(v))) {
      notFinite_ =
          std::string_view(text_.data() + pos_, static_cast<std::size_t>(ptr - (text_.data() + pos_)));
      return false;
    }
    if (ec != std::errc()) return false;
    pos_ = static_cast<std::size_t>(ptr - text_.data());
    value = v;
    return true;
  }

  /// The text of the last number that was refused for not being finite; empty when none was.
  std::string_view NotFinite() const { return notFinite_; }

  /// The 1-based line of the position reached.
  int Line() {
    if (pos_ < counted_) counted_ = 0, line_ = 1;
    line_ += zv::numerics::CountLineEnds(text_.substr(counted_, pos_ - counted_));
    counted_ = pos_;
    return line_;
  }

  /// Whether nothing but white space is left.
  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }

  /// Whether `count` more values can stand in what is left (each needs a character at least).
  bool Holds(long long count) const {
    return count >= 0 && count <= static_cast<long long>(text_.size() - pos_);
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t counted_ = 0;  // Line() has counted the line ends before this position
  int line_ = 1;
  std::string_view notFinite_;
};

// A keyword without its leading "*" or " - " and its trailing blanks, colon and line end.
std::string_view Trimmed(std::string_view keyword) {
  const std::size_t first = keyword.find_first_not_of("*- ");
  const std::size_t last = keyword.find_last_not_of(": \n");
  if (first == std::string_view::npos || last == std::string_view::npos || last < first) return keyword;
  return keyword.substr(first, last - first + 1);
}

bool Count(Scanner& in, int& value, int limit) {
  return in.Int(value) && value >= 0 && value <= limit && in.Holds(value);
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

bool ParseFmdText(std::string_view text, const FModelRecord& base, FModelRecord& out, std::string& message) {
  FModelRecord r = base;
  // A UTF-8 byte-order mark, which some editors write first, is no part of the first keyword.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Scanner in(text);
  message.clear();
  // The reason of a refusal at a line; a number that is not finite is named instead of the form
  // expected.
  auto refuse = [&](int line, const std::string& what) {
    message =
        "line " + std::to_string(line) + ": " +
        (in.NotFinite().empty() ? what : "\"" + std::string(in.NotFinite()) + "\" is not a finite number");
    return false;
  };
  // The reason of a refusal, at the line where the reading stopped.
  auto fail = [&](const std::string& what) { return refuse(in.Line(), what); };
  // A value the panel or the run would refuse, at the line it stands on.
  auto judged = [&](int line, const std::string& fault) { return fault.empty() || refuse(line, fault); };
  auto intLine = [&](std::string_view keyword, int& field) {
    return (in.Literal(keyword) && in.Int(field) && in.Literal("\n")) ||
           fail(std::string(Trimmed(keyword)) + " is not followed by a whole number");
  };
  auto countLine = [&](std::string_view keyword, int& field, int limit) {
    return (in.Literal(keyword) && Count(in, field, limit) && in.Literal("\n")) ||
           fail(std::string(Trimmed(keyword)) + " is not followed by a count within 0.." +
                std::to_string(limit) + " that the file can hold");
  };
  auto doubleLine = [&](std::string_view keyword, double& field) {
    return (in.Literal(keyword) && in.Double(field) && in.Literal("\n")) ||
           fail(std::string(Trimmed(keyword)) + " is not followed by a number");
  };
  // A setting of a ring: one of its choices.
  auto choiceLine = [&](std::string_view keyword, int& field, std::initializer_list<int> choices) {
    const int line = in.Line();
    if (!intLine(keyword, field)) return false;
    if (std::find(choices.begin(), choices.end(), field) != choices.end()) return true;
    std::string list;
    for (int c : choices) list += (list.empty() ? "" : " or ") + std::to_string(c);
    return refuse(line, std::string(Trimmed(keyword)) + " is " + std::to_string(field) + ", not " + list);
  };
  auto heading = [&](std::string_view keyword) {
    return in.Literal(keyword) || fail("\"" + std::string(Trimmed(keyword)) + "\" is missing");
  };
  if (!choiceLine("*analysis         : ", r.analysis, {2, 3, 4})) return false;
  const int layersLine = in.Line();
  if (!countLine("*nLayers          : ", r.nLayers, kMaxLayers) ||
      !judged(layersLine, r.nLayers < 1 ? kLayerCountText : ""))
    return false;
  const int sublayersLine = in.Line();
  if (!intLine("*nSubLayers       : ", r.nSubLayers)) return false;
  // The count of a 3-D mesh is judged here, the mesh as a whole once its bulb factor is read.
  const bool mesh = r.analysis == 3 || r.analysis == 4;
  if (mesh && (r.nSubLayers < 0 || r.nSubLayers > kMaxMeshSublayers))
    return refuse(sublayersLine, MeshSettingsFault(r));
  if (r.nSubLayers < 0 || r.nSubLayers > kMaxSublayerSetting)
    return refuse(sublayersLine, "nSubLayers is " + std::to_string(r.nSubLayers) + ", not within 0.." +
                                     std::to_string(kMaxSublayerSetting));
  const int bulbLine = in.Line();
  if (!doubleLine("*fDispBulb        : ", r.fDispBulb) || !judged(bulbLine, MeshSettingsFault(r)) ||
      !heading("*Profile: \n"))
    return false;
  if (!in.Holds(6LL * r.nLayers)) return fail("the file is too short for its layers");
  GrowLayerCapacity(r, r.nLayers);
  for (int i = 0; i < r.nLayers; ++i) {
    const int line = in.Line();
    if (!(in.Literal("  ") && in.Double(r.layerH[At(i)]) && in.Literal("\t") && in.Double(r.layerVp[At(i)]) &&
          in.Literal("\t") && in.Double(r.layerVs[At(i)]) && in.Literal("\t") &&
          in.Double(r.layerRho[At(i)]) && in.Literal("\t") && in.Double(r.layerNu[At(i)]) &&
          in.Literal("\t") && in.Double(r.layerDamping[At(i)]) && in.Literal("\n")))
      return fail("layer " + std::to_string(i + 1) + " is not six numbers");
    if (const char* fault = LayerRowFault(r, i))
      return refuse(line, "layer " + std::to_string(i + 1) + ": " + fault);
  }
  if (!intLine("*DispCurvInfo     : ", r.DispCurvInfo) || !doubleLine("*incRatio         : ", r.incRatio) ||
      !choiceLine("*dispCurvType     : ", r.dispCurvType, {1, 2}) || !heading("*Global Disp\n") ||
      !countLine(" - nDispPointsG   : ", r.nDispPointsG, kMaxCurvePoints) ||
      !choiceLine(" - GlobalRecType  : ", r.GlobalRecType, {3, 4}) ||
      !doubleLine(" - GlobalRec1Loc  : ", r.GlobalRec1Loc) ||
      !doubleLine(" - GlobalRec2Loc  : ", r.GlobalRec2Loc) ||
      !choiceLine(" - xDomainType    : ", r.xDomainType, {1, 2}) ||
      !doubleLine(" - xMinGlobal     : ", r.xMinGlobal) ||
      !doubleLine(" - xMaxGlobal     : ", r.xMaxGlobal) || !heading(" - dispersion data:\n"))
    return false;
  if (!in.Holds(3LL * r.nDispPointsG)) return fail("the file is too short for its global points");
  GrowPointCapacity(r, r.nDispPointsG);
  for (int p = 0; p < r.nDispPointsG; ++p) {
    if (!(in.Double(r.velocityG[At(p)]) && in.Double(r.frequencyG[At(p)]) &&
          in.Double(r.wavelengthG[At(p)]) && in.Literal("\n")))
      return fail("global point " + std::to_string(p + 1) + " is not three numbers");
  }
  if (!heading("*Array Disp\n") || !countLine(" - nReceivers     : ", r.nReceivers, kMaxReceivers) ||
      !heading(" - R. Locations   : \n"))
    return false;
  GrowReceiverCapacity(r, r.nReceivers);
  for (int i = 0; i < r.nReceivers; ++i)
    if (!(in.Literal(" ") && in.Double(r.receiverLoc[At(i)])))
      return fail("the location of receiver " + std::to_string(i + 1) + " is missing");
  if (!in.Literal("\n")) return fail("the receiver locations are not alone on their line");
  if (!countLine(" - nDispPoints    : ", r.nDispPoints, kMaxCurvePoints) ||
      !countLine(" - nDispCurves    : ", r.nDispCurves, kMaxPairs) || !heading(" - dispersion data:\n"))
    return false;
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (values > kMaxArrayValues || !in.Holds(values + r.nDispPoints))
    return fail("the file is too short for " + std::to_string(r.nDispPoints) + " points of " +
                std::to_string(r.nDispCurves) + " curves");
  GrowPointCapacity(r, r.nDispPoints);
  GrowArrayDataCapacity(r, values);
  GrowCurveCapacity(r, r.nDispCurves);
  for (int p = 0; p < r.nDispPoints; ++p) {
    if (!in.Double(r.xArray[At(p)])) return fail("array point " + std::to_string(p + 1) + " has no x value");
    const double x = r.xArray[At(p)];
    for (int c = 0; c < r.nDispCurves; ++c) {
      const std::size_t index = At(static_cast<long long>(p) * r.nDispCurves + c);
      if (!in.Double(r.velocityA[index]))
        return fail("array point " + std::to_string(p + 1) + " lacks the velocity of curve " +
                    std::to_string(c + 1));
      r.wavelengthA[index] = x > 0.0 ? r.velocityA[index] / x : 0.0;
    }
    if (!in.Literal("\n"))
      return fail("array point " + std::to_string(p + 1) + " has more values than curves");
  }
  if (!heading(" - receiver config:\n")) return false;
  if (!in.Holds(4LL * r.nDispCurves)) return fail("the file is too short for its pairs");
  for (int c = 0; c < r.nDispCurves; ++c) {
    if (!(in.Int(r.pairRec1[At(c)]) && in.Int(r.pairRec2[At(c)]) && in.Double(r.pairXMin[At(c)]) &&
          in.Double(r.pairXMax[At(c)]) && in.Literal("\n")))
      return fail("pair " + std::to_string(c + 1) + " is not two receiver numbers and two limits");
  }
  if (!in.AtEnd()) return fail("the file goes on after its last section");
  out = std::move(r);
  return true;
}

}  // namespace zv::model
