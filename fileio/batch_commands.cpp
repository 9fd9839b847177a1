#include "fileio/batch_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/panel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "fileio/export_commands.h"
#include "fileio/import_dialog.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "project/display_state.h"
#include "project/shell_hooks.h"

namespace zv::fileio {

using namespace zv::res;
using zv::project::CommandArguments;
using zv::project::CommandResult;
using zv::project::PanelHandle;

namespace {

constexpr int kImportChannels = 2;

// Frequency lines of the imported channels that hold data: lines below nLines (the rows beyond
// hold mirrors) at which a channel other than the first (which holds the reference 1 of transfer
// functions), or the only channel, has a non-zero value in any array.
int ImportedRows(const zv::project::RawData& raw, int channels, int nLines) {
  const std::vector<const std::vector<double>*> arrays = {
      &raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm};
  if (channels <= 0 || nLines <= 0) return 0;
  const std::size_t n = static_cast<std::size_t>(channels);
  const std::size_t first = channels > 1 ? 1 : 0;
  int rows = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nLines); ++i) {
    bool nonZero = false;
    for (const std::vector<double>* a : arrays) {
      const std::size_t length = a->size() / n;
      for (std::size_t c = first; !nonZero && i < length && c < n; ++c) nonZero = (*a)[c * length + i] != 0.0;
    }
    if (nonZero) ++rows;
  }
  return rows;
}

// The transfer-function file of an import stem: "<stem>.hyx" with its extension in any case
// (the import dialog's filter shows ".Hyx"), in the folder the stem names from the working
// directory. Exactly one such file must exist; the stem itself is taken as written.
CommandResult FindStemFile(const std::string& stem, std::string& path) {
  namespace fs = std::filesystem;
  const fs::path full(zv::project::PathInWorkingDirectory(stem));
  const std::string name = full.filename().string();
  // A bare name (a stem too long to be made absolute is kept as written) lies in the working
  // directory, which the message names as ".".
  const fs::path folder = full.has_parent_path() ? full.parent_path() : fs::path(".");
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != name.size() + 4 || entry.compare(0, name.size() + 1, name + ".") != 0) continue;
    std::string extension = entry.substr(name.size() + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code kind;
    if (extension == "hyx" && fs::is_regular_file(it->path(), kind)) found.push_back(it->path().string());
  }
  if (found.empty())
    return CommandResult::Failure("no file " + zv::numerics::QuotedInput(name) + ".hyx (or .Hyx) in " +
                                  zv::numerics::QuotedInput(folder.string()));
  if (found.size() > 1) {
    std::sort(found.begin(), found.end());
    std::string names;
    for (const std::string& f : found) names += (names.empty() ? "" : " and ") + zv::numerics::QuotedInput(f);
    return CommandResult::Failure("files that differ only in the case of the extension: " + names);
  }
  path = found.front();
  return CommandResult::Success("");
}

// Selects the first item of a ring at `index`; false when the ring has no such item.
bool SelectIndex(int panel, int control, int index) {
  int count = 0;
  zv::ui::GetNumListItems(panel, control, count);
  return index >= 0 && index < count && zv::ui::SetCtrlIndex(panel, control, index) == zv::ui::kOk;
}

}  // namespace

CommandResult BatchImport(const zv::project::BatchCall& call) {
  CommandArguments read(call.args);
  std::string stem;
  std::string id;
  double x1 = 0.0;
  double x2 = 0.0;
  if (!read.Text("file stem", stem) || !read.Text("measurement ID", id) ||
      !read.Decimal("receiver 1 location", x1) || !read.Decimal("receiver 2 location", x2))
    return CommandResult::Failure(read.Error());

  std::string file;
  const CommandResult found = FindStemFile(stem, file);
  if (found.status != zv::project::CommandStatus::Succeeded) return found;

  const int dialog = PanelHandle(zv::project::kSlotLOADTXDATA);
  Load_TwoChnlDataCallback(0, 0, nullptr, 0);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_NCHANS, kImportChannels);
  NoChannelsCallback(dialog, LOADTXDATA_NCHANS, zv::ui::kEventCommit, nullptr, 0, 0);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_MEASID, std::string());
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_MEASID, id);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC, file);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC, 0.0);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_REC1, x1);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_LOC_REC2, x2);
  const int status =
      LoadTextDataCallback(dialog, LOADTXDATA_LOADTXDATA_OK, zv::ui::kEventCommit, nullptr, 0, 0);
  LoadTxDataCancelCallback(dialog, LOADTXDATA_LOADTXDATA_CANCEL, zv::ui::kEventCommit, nullptr, 0, 0);
  // The reason of a refused import is the message the dialog showed.
  if (status != 0) return CommandResult::Failure();

  zv::project::KeyRecords records;
  std::string project;
  std::string measurement;
  const int key = zv::project::GetKeyFromID(zv::project::ProjID, id);
  if (key < 0 || zv::project::GetInfoFromKey(key, project, measurement, records) < 0 ||
      records.hw == nullptr || records.raw == nullptr)
    return CommandResult::Failure("the measurement is missing after the import");
  const int rows = ImportedRows(*records.raw, records.hw->nChannels, records.hw->nLines);
  if (rows == 0) return CommandResult::Failure("the imported measurement holds no data");
  return CommandResult::Success(std::to_string(records.hw->nLines) + " lines, " + std::to_string(rows) +
                                " rows with data");
}

CommandResult BatchExport(const zv::project::BatchCall& call) {
  zv::project::ExportRequest request;
  CommandResult checked = zv::project::CheckExportArguments(call.args, request);
  if (checked.status != zv::project::CommandStatus::Succeeded) return checked;

  zv::ui::SetActiveTabPage(PanelHandle(zv::project::kSlotPANEL), PANEL_KiroqPANEL, 1);
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  // The channel rings hold the channels of the measurement window A showed last; they are
  // refilled for the named one, so that its channels can be selected at all.
  const zv::project::MeasSetup* ms =
      zv::lists::ListGetItem(zv::project::DataBase->MeasList, request.measurementPosition + 1);
  std::string project;
  std::string measurement;
  if (ms != nullptr) zv::project::GetIDfromKey(ms->key, project, measurement);
  zv::project::ShowAnalysisWindowA(project, measurement);
  if (!SelectIndex(sasw, SASW_DISPA_REFCHNL, request.channelA - 1) ||
      !SelectIndex(sasw, SASW_DISPACHNL, request.channelB - 1) ||
      !SelectIndex(sasw, SASW_DISPATYPE, request.displayIndex))
    return CommandResult::Failure("window A cannot show channels " + std::to_string(request.channelA) +
                                  " and " + std::to_string(request.channelB) + " of display type " +
                                  std::to_string(request.displayIndex));
  // A failed write, or a Gabor map the pair has not been analysed for, has shown its message,
  // which becomes the reason.
  if (SaveTraceA(request.output) != 0) return CommandResult::Failure();
  return CommandResult::Success(std::string(zv::project::kDisplayTypeLabels[request.displayIndex]) +
                                " written");
}

}  // namespace zv::fileio
