/*
 * Writes what the analysis page shows and the experimental dispersion curves to text files.
 * SaveTraceData finds the window's measurement and records, chooses the pair or raw trace files
 * for the display type, and writes them inside one zv::files::WriteStage so that the set appears
 * together. Export_ExdDataCallback builds the .exd text from DataBase before it asks for a path,
 * so an empty project never opens a dialog. ChooseFileToWrite, WriteText and ShowWriteFailure give
 * every export the same dialog, overwrite question and failure message.
 */
#include "fileio/export_commands.h"

#include <filesystem>
#include <memory>

#include "analysis/gabor/gabor_maps.h"
#include "analysis/panels/current_pair.h"
#include "analysis/panels/pair_analysis.h"
#include "project/batch_registry.h"
#include "project/database.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "fileio/batch_commands.h"
#include "platform/files/replace_file.h"
#include "fileio/trace_export.h"
#include "fileio/trace_text.h"
#include "platform/ui/events.h"
#include "numerics/outside_input.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/display_state.h"

using zv::project::MeasDispInfo;

namespace zv::fileio {

using zv::project::PanelHandle;
using zv::project::ProgramTitle;

namespace {

// The path of the last .exd export, kept between exports.
std::string ExdPath;

// The error_code form never throws, so a path whose state cannot be read counts as absent.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Asks for a file to write; empty when cancelled or an existing file is not to be overwritten.
std::string ChooseFileToWrite(const std::string& pattern, const std::string& title) {
  std::string path;
  // The dialog opens in the project folder with `pattern` as its filter; SaveTraceData passes an
  // empty pattern.
  const int result = zv::ui::FileSelectPopup(zv::project::GetProjectDir(), pattern, pattern, title,
                                             zv::ui::FileButton::Ok, false, false, true, false, path);
  if (result == zv::ui::kNoFileSelected || path.empty()) return {};
  // The overwrite question comes up when the dialog reports an existing file or the path exists on
  // disk; any answer but 1 (Yes) gives an empty path, which callers treat as a cancel.
  if ((result == zv::ui::kExistingFileSelected || Exists(path)) &&
      zv::ui::ConfirmPopup(ProgramTitle, kFileExistsOverwriteText) != 1)
    return {};
  return path;
}

// The message of a file that was not written: `failureFormat` with the path, then the reason.
void ShowWriteFailure(const char* failureFormat, const std::string& path, const std::string& message) {
  zv::ui::MessagePopup(ProgramTitle,
                       zv::project::Printf(failureFormat, zv::numerics::QuotedInput(path).c_str()) + "\n" +
                           zv::numerics::ReasonWithoutPath(message, path));
}

// The text's bytes are viewed as unsigned chars in place for ReplaceFile. Returns 0, or -1 after
// the failure message built from `failureFormat`.
int WriteText(const std::string& path, const std::string& text, const char* failureFormat) {
  std::string message;
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size());
  if (zv::files::ReplaceFile(path, bytes, false, message) == 0) return 0;
  ShowWriteFailure(failureFormat, path, message);
  return -1;
}

// Reads an integer ring of the SASW panel; `v` starts at 0.
int RingValue(int control) {
  int v = 0;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotSASW), control, v);
  return v;
}

}  // namespace

// Callers pass 1-based channels: ref 0 and ch 2 give "channels 1 and 3 of measurement ...".
std::string NotAnalysedText(int channelA, int channelB, const std::string& measIDText) {
  return "channels " + std::to_string(channelA) + " and " + std::to_string(channelB) + " of measurement " +
         zv::numerics::QuotedArgument(measIDText) + " have not been analysed";
}

std::string NoGaborMapText(int channelA, int channelB, const std::string& measIDText) {
  return "The pair of channels " + std::to_string(channelA) + " and " + std::to_string(channelB) +
         " of measurement " + zv::numerics::QuotedArgument(measIDText) +
         " has no Gabor map: press Calc on the Gabor panel (Masking > Gabor Transform) with the pair in "
         "window A.";
}

int SaveTraceData(int ref, int ch, int type, const std::string& window,
                  const std::optional<std::string>& fileName) {
  using namespace zv::project;
  // Any window other than "B" uses display A.
  int graph = window == "B" ? zv::res::SASW_DISPLAY_B : zv::res::SASW_DISPLAY_A;
  int chA = 0, chB = 0;
  // The key below is looked up with ProjID and measID as they stand after LookupID for the
  // window's graph.
  zv::analysis::LookupID(ProjID, measID, graph, chA, chB);
  const int key = GetKeyFromID(ProjID, measID);
  KeyRecords records;
  // Both the hardware and the raw record are needed, even for pair types.
  if (key < 0 || GetInfoFromKey(key, ProjID, measID, records) < 0 || records.hw == nullptr ||
      records.raw == nullptr)
    return -1;
  // Types run from 0 to kGaborSpectrum; anything else is refused before a dialog.
  if (type < 0 || type > kGaborSpectrum) return -1;
  // A window without display info is written with a default-constructed MeasDispInfo.
  const MeasDispInfo* display = window == "B" ? MeasDispInfoB.get() : MeasDispInfoA.get();
  const MeasDispInfo defaults{};
  const bool pairType =
      type == kFreqRespPhase || type == kFreqRespAmp || type == kImpulseResponse || type == kGaborSpectrum;
  // The pair quantities come from the pair's record or, for a pair without one, from the record
  // the display draws from (not kept); the Gabor map needs the analysis that computes it.
  const zv::project::PMeasInfo* pair = nullptr;
  std::unique_ptr<zv::project::PMeasInfo> scratch;
  if (pairType) {
    zv::analysis::PairData data;
    // A non-null `scratch` means the pair has no stored record and `pair` points into the scratch
    // record.
    pair = zv::analysis::RecordOrScratch(ProjID, measID, ref, ch, data, scratch);
    // The Gabor map exists only in a stored record, so a scratch record is refused with
    // NotAnalysedText.
    if (type == kGaborSpectrum && scratch) {
      zv::ui::MessagePopup(ProgramTitle, NotAnalysedText(ref + 1, ch + 1, measID));
      return -1;
    }
    if (pair == nullptr) return -1;
    if (type == kGaborSpectrum && !zv::analysis::HoldsGaborMap(*pair)) {
      zv::ui::MessagePopup(ProgramTitle, NoGaborMapText(ref + 1, ch + 1, measID));
      return -1;
    }
  }
  std::string path;
  // A given name skips the dialog and the overwrite question; this is the batch path.
  if (fileName) {
    path = *fileName;
  } else {
    path = ChooseFileToWrite("", Printf("Save the Data on Display %s", window.c_str()));
    // A cancelled dialog counts as success (0), not as a failure.
    if (path.empty()) return 0;
  }
  // Pair types build from the pair record with its PhaseOption; the others build from the raw
  // record and the window's display settings.
  const std::vector<TraceFile> files =
      pairType ? PairTraceFiles(type, *records.hw, *pair, pair->PhaseOption)
               : RawTraceFiles(type, *records.hw, *records.raw, ref, ch, display ? *display : defaults);
  if (files.empty()) return -1;
  // The set is written all or nothing: each file waits in the stage until every one is written,
  // and a failure leaves every file as it was (inside a batch line, the line's stage decides).
  zv::ui::SetWaitCursor(1);
  zv::files::WriteStage stage;
  int status = 0;
  for (const TraceFile& f : files) {
    // Each file takes the chosen path with its own extension put in place of the path's, so one
    // name yields the whole set; the first failure stops the loop.
    status = WriteText(PlaceFileExtName(path, f.extension), f.text, kTraceSaveFailedFormat);
    if (status < 0) break;
  }
  // Commit runs only when every write succeeded; its failure is reported with the chosen path
  // rather than a single file's.
  if (std::string message; status == 0 && stage.Commit(message) != 0) {
    ShowWriteFailure(kTraceSaveFailedFormat, path, message);
    status = -1;
  }
  // The wait cursor is reset on every path that set it.
  zv::ui::SetWaitCursor(0);
  return status;
}

int SaveTraceA(const std::string& fileName) {
  return SaveTraceData(RingValue(zv::res::SASW_DISPA_REFCHNL), RingValue(zv::res::SASW_DISPACHNL),
                       RingValue(zv::res::SASW_DISPATYPE), "A", fileName);
}

void Save_TraceACallback(int, int, void*, int) {
  SaveTraceData(RingValue(zv::res::SASW_DISPA_REFCHNL), RingValue(zv::res::SASW_DISPACHNL),
                RingValue(zv::res::SASW_DISPATYPE), "A", std::nullopt);
}

void Save_TraceBCallback(int, int, void*, int) {
  SaveTraceData(RingValue(zv::res::SASW_DISPB_REFCHNL), RingValue(zv::res::SASW_DISPBCHNL),
                RingValue(zv::res::SASW_DISPBTYPE), "B", std::nullopt);
}

void Export_ExdDataCallback(int, int, void*, int) {
  // Without a database the text is empty and the "no curves" message is shown.
  const std::string text = zv::project::DataBase ? ExdText(*zv::project::DataBase) : std::string();
  if (text.empty()) {
    zv::ui::MessagePopup(ProgramTitle, kNoExdDataText);
    return;
  }
  const std::string path = ChooseFileToWrite("*.exd", "Export Experimental Dispersion Curve.");
  if (path.empty()) return;
  // ExdPath is set before the write, so it holds the path even when that write fails.
  ExdPath = path;
  WriteText(ExdPath, text, kExdSaveFailedFormat);
}

int RegisterExportCallbacks() {
  int status = 0;
  // Every registration is tried; only the first failure is kept for the result.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("Save_TraceACallback", &Save_TraceACallback));
  keep(zv::ui::RegisterMenuCallback("Save_TraceBCallback", &Save_TraceBCallback));
  keep(zv::ui::RegisterMenuCallback("Export_ExdDataCallback", &Export_ExdDataCallback));
  keep(zv::project::RegisterBatchCommand(zv::project::kBatchExport, &BatchExport));
  return status;
}

}  // namespace zv::fileio
