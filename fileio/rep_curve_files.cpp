/*
 * Turns the three save buttons into one path: each callback passes a CurveFile to SaveCurves.
 * SaveCurves takes that file's texts and options from KindOf and checks through HasCurvesFor that
 * a curve with points exists. It then asks for a path, settles the overwrite question, builds the
 * text with CurveText and writes it through ReplaceFile. HasCurvesFor and CurveText each take a
 * fresh DatabaseRepCurveData, so both the check and the text reflect the database at that moment.
 */
#include "fileio/rep_curve_files.h"

#include <filesystem>
#include <span>

#include "numerics/outside_input.h"
#include "analysis/panels/rep_curve_data.h"
#include "analysis/rep/curve_files.h"
#include "project/database.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/files/replace_file.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"

namespace zv::fileio {

namespace {

// Both stands for the .red file, which holds the global and the array curves together.
enum class CurveFile { Global, Array, Both };

struct FileKind {
  const char* type;
  const char* title;
  bool askOverwrite;
  const char* error;
  const char* nothing;
};

// Both leaves the switch and takes the .red kind below it. That kind asks no overwrite question
// and reports a failed write with the global curve's message.
FileKind KindOf(CurveFile which) {
  switch (which) {
    case CurveFile::Global:
      return {"*.gcd", "Save a Global Rep. Dispersion Curve.", true,
              "Error in saving the global rep. disp. curve into file %s.", kNoGlobalCurveText};
    case CurveFile::Array:
      return {"*.icd", "Save an Array Rep. Dispersion Curve.", true,
              "Error in saving the array rep. disp. curve into file %s.", kNoArrayCurvesText};
    case CurveFile::Both:
      break;
  }
  return {"*.red", "Save a Global and Array Rep. Dispersion Curve.", false,
          "Error in saving the global rep. disp. curve into file %s.", kNoRepCurvesText};
}

bool HasGlobalCurve(const zv::analysis::RepCurveData& data) {
  // List items are numbered from 1; a null item or one without points does not count.
  for (int i = 1; i <= zv::lists::ListNumItems(data.global); ++i)
    if (const zv::project::DispCurveRecord* curve = zv::lists::ListGetItem(data.global, i);
        curve && curve->NumPoints > 0)
      return true;
  return false;
}

bool HasArrayCurves(const zv::analysis::RepCurveData& data) {
  for (const zv::analysis::DescribedPair& column : zv::analysis::DescribedPairs(data))
    if (column.curve != nullptr && column.curve->NumPoints > 0) return true;
  return false;
}

// Whether the file of `which` would hold a curve.
bool HasCurvesFor(CurveFile which) {
  const zv::analysis::RepCurveData data = zv::analysis::DatabaseRepCurveData();
  switch (which) {
    case CurveFile::Global:
      return HasGlobalCurve(data);
    case CurveFile::Array:
      return HasArrayCurves(data);
    case CurveFile::Both:
      break;
  }
  // The .red is saved when either kind of curve has points, so it may hold only one of them.
  return HasGlobalCurve(data) || HasArrayCurves(data);
}

/// The IDs a curve's key names; a key without identity (the global curve's 0) keeps the
/// current ones.
std::pair<std::string, std::string> CurveIDsOf(int key) {
  std::string proj = zv::project::ProjID, meas = zv::project::measID;
  zv::project::GetIDfromKey(key, proj, meas);
  return {proj, meas};
}

std::string CurveText(CurveFile which) {
  const zv::analysis::RepCurveData data = zv::analysis::DatabaseRepCurveData();
  switch (which) {
    case CurveFile::Global:
      return zv::analysis::SaveGCD(data.global, &CurveIDsOf);
    case CurveFile::Array:
      return zv::analysis::SaveICD(data);
    case CurveFile::Both:
      break;
  }
  return zv::analysis::RedText(data, &CurveIDsOf);
}

int SaveCurves(CurveFile which) {
  const FileKind kind = KindOf(which);
  if (!HasCurvesFor(which)) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kind.nothing);
    return -1;
  }
  std::string path;
  const int chosen = zv::ui::FileSelectPopup(zv::project::GetProjectDir(), kind.type, kind.type, kind.title,
                                             zv::ui::FileButton::Ok, false, false, true, false, path);
  // A cancelled dialog or an empty path is not a failure: the callback returns 0 and nothing is
  // written.
  if (chosen == zv::ui::kNoFileSelected || path.empty()) return 0;
  std::error_code error;
  // For a file chosen as existing, the disk is not checked. std::filesystem::exists with an error
  // code does not throw; when it cannot tell, it gives false and the file counts as new.
  const bool exists = chosen == zv::ui::kExistingFileSelected || std::filesystem::exists(path, error);
  // Any answer but 1 ends the save without writing and returns -1.
  if (exists && kind.askOverwrite &&
      zv::ui::ConfirmPopup(zv::project::ProgramTitle, "File already exists. Do you want to overwrite it ?") !=
          1)
    return -1;
  // The text is built only after the dialog closes, from the database as it is then.
  const std::string text = CurveText(which);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::string message;
  if (zv::files::ReplaceFile(path, std::span<const unsigned char>(bytes, text.size()), false, message) != 0) {
    // The quoted path goes into the first line of the message, and the reason for the failure
    // follows on a line of its own.
    zv::ui::MessagePopup(zv::project::ProgramTitle,
                         zv::project::Printf(kind.error, zv::numerics::QuotedInput(path).c_str()) + "\n" +
                             zv::numerics::ReasonWithoutPath(message, path));
    return -1;
  }
  return 0;
}

}  // namespace

int SaveGCDCallback(int, int, int event, void*, int, int) {
  // Events other than commit are ignored and return 0.
  return event == zv::ui::kEventCommit ? SaveCurves(CurveFile::Global) : 0;
}

int SaveICDCallback(int, int, int event, void*, int, int) {
  return event == zv::ui::kEventCommit ? SaveCurves(CurveFile::Array) : 0;
}

int SaveREDCallback(int, int, int event, void*, int, int) {
  return event == zv::ui::kEventCommit ? SaveCurves(CurveFile::Both) : 0;
}

int RegisterRepCurveFileCallbacks() {
  int status = 0;
  // Only the first negative status is kept; the remaining registrations are still tried after a
  // failure.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("SaveGCDCallback", &SaveGCDCallback));
  keep(zv::ui::RegisterCtrlCallback("SaveICDCallback", &SaveICDCallback));
  keep(zv::ui::RegisterCtrlCallback("SaveREDCallback", &SaveREDCallback));
  return status;
}

}  // namespace zv::fileio
