#include "modeling/fmodel/red_text.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "modeling/fmodel/curve_intake.h"
#include "modeling/fmodel/fmodel_checks.h"

namespace zv::model {

namespace {

std::size_t At(long long i) {
  return static_cast<std::size_t>(i);
}

// The lines of a text from a position on, one at a time (without their line ends).
class Lines {
 public:
  Lines(std::string_view text, std::size_t from) : text_(text), pos_(from) {}
  bool Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line.assign(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return true;
  }
  std::size_t Left() const { return pos_ < text_.size() ? text_.size() - pos_ : 0; }

 private:
  std::string_view text_;
  std::size_t pos_;
};

// The count that opens a line, within 0..limit and with no more entries than bytes left.
bool CountOf(const std::vector<std::string>& tokens, int limit, const Lines& lines, int& count) {
  const double v = tokens.empty() ? 0.0 : LeadingNumber(tokens[0]);
  if (!(v >= 0.0 && v <= limit)) return false;
  count = static_cast<int>(v);
  return static_cast<std::size_t>(count) <= lines.Left() + 1;
}

void Token(const std::vector<std::string>& tokens, std::size_t i, double& field) {
  if (i < tokens.size()) field = LeadingNumber(tokens[i]);
}

bool ReadArraySection(std::string_view text, std::size_t at, FModelRecord& r) {
  Lines lines(text, at);
  std::string line;
  if (!lines.Next(line)) return false;  // the writer's "1"
  if (!lines.Next(line)) return false;
  std::vector<std::string> t = SplitCurveTokens(line);
  if (!CountOf(t, kMaxReceivers, lines, r.nReceivers)) return false;
  GrowReceiverCapacity(r, r.nReceivers);
  for (int i = 0; i < r.nReceivers; ++i) Token(t, At(i + 1), r.receiverLoc[At(i)]);
  if (!lines.Next(line)) return false;
  t = SplitCurveTokens(line);
  if (!CountOf(t, kMaxPairs, lines, r.nDispCurves)) return false;
  GrowCurveCapacity(r, r.nDispCurves);
  for (int j = 0; j < r.nDispCurves; ++j) {
    // Receiver numbers are truncated toward zero ("2.9" is receiver 2).
    if (At(2 * j + 2) < t.size()) {
      r.pairRec1[At(j)] = static_cast<int>(LeadingNumber(t[At(2 * j + 1)]));
      r.pairRec2[At(j)] = static_cast<int>(LeadingNumber(t[At(2 * j + 2)]));
    }
  }
  if (!lines.Next(line)) return false;
  t = SplitCurveTokens(line);
  if (!CountOf(t, kMaxCurvePoints, lines, r.nDispPoints)) return false;
  const long long values = static_cast<long long>(r.nDispPoints) * r.nDispCurves;
  if (values > kMaxArrayValues || values > static_cast<long long>(lines.Left())) return false;
  if (!lines.Next(line) || !lines.Next(line)) return false;  // the empty line and "[Velocity]"
  GrowPointCapacity(r, r.nDispPoints);
  GrowArrayDataCapacity(r, values);
  for (int i = 0; i < r.nDispPoints; ++i) {
    if (!lines.Next(line)) return false;
    t = SplitCurveTokens(line);
    Token(t, 0, r.xArray[At(i)]);
    const double x = r.xArray[At(i)];
    for (int j = 0; j < r.nDispCurves; ++j) {
      const std::size_t index = At(static_cast<long long>(i) * r.nDispCurves + j);
      Token(t, At(j + 1), r.velocityA[index]);
      r.wavelengthA[index] = x > 0.0 ? r.velocityA[index] / x : 0.0;
    }
  }
  r.incRatio =
      r.nDispPoints > 0 ? GeometricRatio(r.xArray[0], r.xArray[At(r.nDispPoints - 1)], r.nDispPoints) : 1.0;
  for (int j = 0; j < r.nDispCurves; ++j) PairLimits(r, j, r.pairXMin[At(j)], r.pairXMax[At(j)]);
  return true;
}

bool ReadGlobalSection(std::string_view text, std::size_t at, FModelRecord& r) {
  Lines lines(text, at);
  std::string line;
  if (!lines.Next(line)) return false;  // the identity line
  if (!lines.Next(line)) return false;
  std::vector<std::string> t = SplitCurveTokens(line);
  if (!CountOf(t, kMaxCurvePoints, lines, r.nDispPointsG)) return false;
  GrowPointCapacity(r, r.nDispPointsG);
  r.GlobalRecType = 3;
  for (int i = 0; i < r.nDispPointsG; ++i) {
    if (!lines.Next(line)) return false;
    t = SplitCurveTokens(line);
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
  const std::size_t start = file.find_first_not_of('.');
  if (start == std::string::npos) return {};
  file = file.substr(start);
  file = file.substr(0, file.find('.'));
  return (path.parent_path() / (file + ".red")).string();
}

std::size_t FS_FilePointer(std::string_view text, std::string_view keyword) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line[0] == '*') {
      std::string first;
      for (char ch : line) {
        if (ch == '*' || ch == ' ' || ch == ',' || ch == '\t' || ch == '\r') {
          if (!first.empty()) break;
        } else {
          first += ch;
        }
      }
      if (first == keyword) return std::min(end + 1, text.size());
    }
    pos = end + 1;
  }
  return std::string_view::npos;
}

bool ParseRedText(std::string_view text, const FModelRecord& base, FModelRecord& out) {
  const std::size_t icd = FS_FilePointer(text, "ICD");
  const std::size_t gcd = FS_FilePointer(text, "GCD");
  if (icd == std::string_view::npos || gcd == std::string_view::npos) return false;
  FModelRecord r = base;
  if (!ReadArraySection(text, icd, r) || !ReadGlobalSection(text, gcd, r)) return false;
  if (r.nDispPointsG > 0) {
    const std::vector<double>& x = r.xDomainType == 1 ? r.wavelengthG : r.frequencyG;
    const double first = x[0];
    const double last = x[At(r.nDispPointsG - 1)];
    r.xMinGlobal = std::min(first, last);
    r.xMaxGlobal = std::max(first, last);
  }
  r.DispCurvInfo = 1;
  out = std::move(r);
  return true;
}

}  // namespace zv::model
