#include "fileio/exd_import.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/unit_change.h"
#include "project/database.h"
#include "project/measurement_setup.h"
#include "project/resource/hmsetup.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "project/database.h"
#include "project/measurement_setup.h"
#include "project/resource/hmsetup.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "fileio/file_store.h"
#include "fileio/number_text.h"
#include "fileio/project_commands.h"
#include "modeling/engine/run_guard.h"
#include "project/measurement_guard.h"
#include "numerics/file_names.h"
#include "numerics/outside_input.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::fileio {

using zv::project::PanelHandle;
using zv::project::ProgramTitle;

namespace {

constexpr double kFeetFactor = 0.3048;
// Characters of the ID line before the ID ("ID : ").
constexpr std::size_t kIdLinePrefix = 5;
// Lines between a count line and the data rows.
constexpr int kSkippedLines = 4;
// Longest typed measurement ID.
constexpr int kNewIdPromptLength = 80;

// The lines of the file (LF, CRLF or a lone CR ends a line).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) lines.push_back(line);
  return lines;
}

// The text up to the first of `delimiters`, leading delimiters skipped.
std::string_view FirstPart(std::string_view text, std::string_view delimiters) {
  const std::size_t start = text.find_first_not_of(delimiters);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(delimiters));
}

// "unit =" characters skipped, then the leading digits: 0 (or none) is feet, else metres.
double UnitLineFactor(std::string_view line) {
  const std::size_t start = line.find_first_not_of("unit =");
  if (start == std::string_view::npos) return kFeetFactor;
  line.remove_prefix(start);
  for (char c : line) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (c != '0') return 1.0;
  }
  return kFeetFactor;
}

// The integer after the first ':' (blanks, an optional sign, digits); false when there is none.
bool CountOf(std::string_view line, long long& n) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view rest = line.substr(colon + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  if (error == std::errc::result_out_of_range) {
    n = rest.front() == '-' ? -1 : (1LL << 62);
    return true;
  }
  return error == std::errc() && end != rest.data();
}

// The first three numbers of a data row; false with the reason when it has fewer or one that is
// not finite.
bool RowValues(std::string_view row, double (&values)[3], std::string& reason) {
  if (zv::numerics::SemicolonSeparated(row)) {
    reason = SemicolonText(row);
    return false;
  }
  if (const std::string_view comma = CommaNumberField(row); !comma.empty()) {
    reason = CommaNumberText(comma);
    return false;
  }
  // A row whose fields commas alone separate, with more of them than the three columns, was
  // written with decimal commas ("120,5,10,12,05,0,9") and would read as other numbers; each row
  // is judged on its own, as the rows of one file may mix notations.
  if (zv::numerics::LineWrittenWithDecimalCommas(row, 3)) {
    reason = DecimalCommaText(row);
    return false;
  }
  constexpr std::string_view kSeparators = " ,\t";
  int count = 0;
  while (count < 3) {
    const std::size_t start = row.find_first_not_of(kSeparators);
    if (start == std::string_view::npos) break;
    row.remove_prefix(start);
    std::string_view token = row.substr(0, row.find_first_of(kSeparators));
    row.remove_prefix(token.size());
    if (token.size() > 1 && token.front() == '+') token.remove_prefix(1);
    double v = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (error != std::errc() || end != token.data() + token.size()) break;
    if (!std::isfinite(v)) {
      reason = "the value " + zv::numerics::QuotedArgument(token) + " is not a finite number";
      return false;
    }
    values[count++] = v;
  }
  if (count == 3) return true;
  reason = "a data row holds fewer than three numbers";
  return false;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The HWSetup of a curve of n points: two channels, n + 1 lines of 1 Hz.
void FillCurveHWSetup(zv::project::HWSetup& hw, int n) {
  hw.nChannels = 2;
  hw.nLines = n + 1;
  hw.deltaF = 1.0;
  hw.freqSpan = n * hw.deltaF;
  hw.deltaT = 0.5 / hw.freqSpan;
  hw.timeLength = (2.0 * hw.nLines - 1.0) * hw.deltaT;
  hw.coupling.assign(2, 0);
  hw.groundFloat.assign(2, 1);
  hw.inputRange.assign(2, 5.0);
  hw.spareFactor = 1.0;
  hw.trigChannel = 0;
  hw.trigSlope = 1;
  hw.trigDelay = 10.0;
  hw.trigLevel = hw.inputRange[0] * 0.01;
  hw.averageOnOff = 1;
  hw.nAverages = 5;
}

// The measurement key a curve goes to, asking about a registered ID; -1 skips the curve.
int CurveKey(const std::string& projID, std::string& measIDText) {
  const int registered = zv::project::GetKeyFromID(projID, measIDText);
  if (registered < 0) return zv::project::InsertNewIDInfo(projID, measIDText, 0);
  if (zv::ui::ConfirmPopup(ProgramTitle, kDuplicateIdText) == 1) return registered;
  std::string typed;
  if (zv::ui::PromptPopup(ProgramTitle, kNewExdMeasIdText, typed, kNewIdPromptLength) != 0) return -1;
  if (typed.empty()) return registered;
  measIDText = typed;
  return zv::project::InsertNewIDInfo(projID, measIDText, 0);
}

// Makes or refills the records of one curve.
void ImportCurve(const std::string& projID, const ExdCurve& curve, const std::string& fileName,
                 double unitFactor) {
  using namespace zv::project;
  const int n = static_cast<int>(curve.velocity.size());
  std::string id = curve.id + "@" + fileName;
  const int key = CurveKey(projID, id);
  if (key <= 0) return;

  SetupOutcome<HWSetup> hw = SetupHWSetupArrays(key, 2);
  FillCurveHWSetup(*hw.record, n);
  AppendIfNew(DataBase->HWSetupList, hw);
  SetupOutcome<MeasSetup> ms = SetupMSetupArrays(key);
  ms.record->sourceLoc = 0.0;
  ms.record->recLoc.assign(2, 0.0);
  ms.record->unitFactor = unitFactor;
  AppendIfNew(DataBase->MeasList, ms);
  ShowMeasSetup(projID, id);
  SetupOutcome<RawData> rd = SetupRawDataArrays(key);
  AppendIfNew(DataBase->RawDataList, rd);

  std::string p, m;
  zv::project::PMeasInfo* pair = nullptr;
  int position = -1;
  GetPairMInfoFromKey(key, 0, 1, p, m, pair, position);
  if (pair != nullptr) {
    UpdatePairMeasArrays(key, n + 1);
  } else if (zv::analysis::SetupPMeasDataNode(projID, id, 0, 1, pair) < 0 || pair == nullptr) {
    return;
  }
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    pair->DispVel[k] = curve.velocity[k];
    pair->DispFreq[k] = curve.frequency[k];
    pair->DispWavelength[k] = curve.wavelength[k];
  }
  pair->NumDispPoints = n;
  pair->Included = 1;
}

}  // namespace

int ExtractMeasID(std::string_view text, std::string& id) {
  id = std::string(FirstPart(text, "[]"));
  return 0;
}

ExdParse ParseExdText(std::string_view text, const std::string& fileName, ExdFile& out) {
  out = ExdFile{};
  const std::vector<std::string_view> lines = SplitLines(text);
  const long long total = static_cast<long long>(lines.size());
  auto refuse = [](long long index, std::string reason) {
    return ExdParse{false, static_cast<int>(index + 1), std::move(reason)};
  };
  long long i = 0;
  while (i < total) {
    const std::string_view line = lines[static_cast<std::size_t>(i)];
    if (!line.empty() && line.front() == 'u') {
      out.unitRead = true;
      out.unitFactor = UnitLineFactor(line);
      ++i;
      continue;
    }
    if (line.size() <= kIdLinePrefix) break;
    ExdCurve curve;
    ExtractMeasID(FirstPart(line.substr(kIdLinePrefix), "_["), curve.id);
    // Nothing left after the cuts: the end of the curves.
    if (curve.id.empty()) break;
    curve.line = static_cast<int>(i + 1);
    if (curve.id.size() + 1 + fileName.size() > zv::project::kMaxMeasIDLength)
      return refuse(i, "the measurement ID " + zv::numerics::QuotedArgument(curve.id + "@" + fileName) +
                           " is longer than " + std::to_string(zv::project::kMaxMeasIDLength) +
                           " characters");
    const long long countLine = i + 1;
    long long n = 0;
    if (countLine >= total || !CountOf(lines[static_cast<std::size_t>(countLine)], n))
      return refuse(std::min(countLine, total - 1), "the number of points is missing");
    if (n < 0) return refuse(countLine, "the number of points " + std::to_string(n) + " is negative");
    const long long first = countLine + 1 + kSkippedLines;
    if (n > total - first)
      return refuse(countLine,
                    "the number of points " + std::to_string(n) + " is larger than the lines left");
    for (long long r = first; r < first + n; ++r) {
      double values[3] = {0.0, 0.0, 0.0};
      std::string reason;
      if (!RowValues(lines[static_cast<std::size_t>(r)], values, reason)) return refuse(r, reason);
      curve.velocity.push_back(values[0]);
      curve.frequency.push_back(values[1]);
      curve.wavelength.push_back(values[2]);
    }
    out.curves.push_back(std::move(curve));
    i = first + n;
  }
  // A file that gives no point is no file of curves (an empty file, a representative-curve file).
  const bool points = std::any_of(out.curves.begin(), out.curves.end(),
                                  [](const ExdCurve& c) { return !c.velocity.empty(); });
  if (!points)
    return refuse(std::min(i, std::max(total - 1, 0LL)),
                  out.curves.empty()
                      ? "no dispersion curve: an ID line such as \"ID : S1_[1:2]\" is expected here"
                      : "no dispersion curve holds a point");
  return {};
}

int LoadExdData(const std::string& path, const std::string& fileName) {
  using namespace zv::project;
  ByteBuffer bytes;
  std::string message;
  if (!DataBase || ReadWholeFile(path, bytes, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, kErrorInReadingText);
    return -1;
  }
  ExdFile file;
  const ExdParse parsed = ParseExdText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fileName, file);
  if (!parsed.ok) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" +
                                           zv::numerics::QuotedInput(path) + ": line " +
                                           std::to_string(parsed.line) + ": " + parsed.message);
    return -1;
  }
  std::string projID;
  zv::ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_PROJID, projID);
  // A project ID that cannot be registered would drop every curve.
  if (CheckIDLengths(projID, "") < 0) return -1;
  zv::ui::SetWaitCursor(1);
  if (file.unitRead) {
    // The data held already follow the file's unit, as with a text import.
    if (file.unitFactor != LengthUnitFactor) {
      const double oldFactor = LengthUnitFactor;
      LengthUnitFactor = file.unitFactor;
      zv::analysis::UpdateMajorUnitRoutine(oldFactor, 0);
    }
    zv::ui::SetCtrlVal(PanelHandle(kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT, LengthUnitFactor);
  }
  for (const ExdCurve& curve : file.curves) {
    if (curve.velocity.empty()) continue;
    ImportCurve(projID, curve, fileName, LengthUnitFactor);
  }
  zv::analysis::DispCurvPlot(1);
  zv::ui::SetWaitCursor(0);
  return 0;
}

void LoadExdFileMenuCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  using namespace zv::project;
  if (zv::model::RefuseDuringRun() || RefuseDuringMeasurement()) return;
  std::string path;
  const int result = zv::ui::FileSelectPopup(GetProjectDir(), kExdFilePattern, kExdFilePattern,
                                             "Load EXD file from Zelvora Ver 1.", zv::ui::FileButton::Load,
                                             false, false, true, false, path);
  if (result == zv::ui::kNoFileSelected) return;
  if (result != zv::ui::kExistingFileSelected || !FileExists(path)) {
    zv::ui::MessagePopup(ProgramTitle, kFileDoesNotExistText);
    return;
  }
  LoadExdData(path, zv::numerics::ExtractFName(path));
  zv::ui::SetPanelAttribute(PanelHandle(kSlotMEASSETUP), zv::ui::Attr::Visible, 0);
  zv::project::SwitchToMainPage(kSlotDISPCURV);
  zv::ui::DisplayPanel(PanelHandle(kSlotMEASSETUP));
  zv::ui::SetActivePanel(PanelHandle(kSlotMEASSETUP));
}

}  // namespace zv::fileio
