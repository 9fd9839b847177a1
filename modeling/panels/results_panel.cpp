/*
 * Builds the results report of the reported history row and sends it to the ANALRESULT text box or
 * to a file. ReportedHistoryIndex picks the row from ITERNO, and ReportedRecord picks SMP or INV.
 * GetResultTextBox then adds the sections from the forward-model records. DroppedInversionWatch
 * records the held inversion's rows and, when its scope ends and they differ, removes the report
 * and the result files.
 */
#include "modeling/panels/results_panel.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "numerics/outside_input.h"
#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_guard.h"
#include "modeling/fmodel/results_report.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/run_inputs_panel.h"
#include "modeling/records/fmodel_record.h"
#include "numerics/file_names.h"
#include "platform/files/replace_file.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;
namespace fs = std::filesystem;

int Result() {
  return zv::project::PanelHandle(zv::project::kSlotANALRESULT);
}

// Negative indices name rows of SMP, and zero or positive ones rows of INV; the result is null
// while that record does not exist.
const InvAnalRecord* ReportedRecord(int h) {
  return h < 0 ? SMP.get() : INV.get();
}

// Watches alive: only the first one acts.
int watches = 0;

// The rows of the inversion the project holds as numbers that differ whenever another history
// takes their place: the last row, then each row's RMS error and its layers' thicknesses and
// S-wave velocities. Empty while the project holds no inversion.
std::vector<double> HeldInversionData() {
  std::vector<double> data;
  // Empty when no rows are held or the RMS storage is not allocated, which the watch treats as no
  // inversion to guard.
  if (HeldInversionRows().empty() || !INV->rowRMS.allocated()) return data;
  // Bounded by the smallest of the last row, the row capacity and RMS's top index:
  // LastInvIteration 5, capRows 3 and top 10 take rows 0 to 3.
  const int rows = std::min({LastInvIteration, INV->capRows, static_cast<int>(INV->rowRMS.hi())});
  // Layers are capped at capLayers + 1; rows 0..3 with 2 layers give 1 + 4 x (1 + 2 x 2) = 21
  // values.
  const int layers = std::min(INV->nLayers, INV->capLayers + 1);
  data.push_back(LastInvIteration);
  for (int row = 0; row <= rows; ++row) {
    data.push_back(INV->rowRMS[row]);
    for (int i = 0; i < layers; ++i) {
      data.push_back(INV->rowH[row][i]);
      data.push_back(INV->rowVs[row][i]);
    }
  }
  return data;
}

}  // namespace

std::string DefaultResultsFileName() {
  std::string name = numerics::ExtractFName(zv::project::CurrentProjectPath);
  // Without a project path, ProjID is only a fallback: the PROJID control of HMSETUP overwrites
  // it, and ResultBaseName then makes the base.
  if (name.empty()) {
    std::string projectId = zv::project::ProjID;
    ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), HMSETUP_PROJID, projectId);
    name = ResultBaseName(projectId);
  }
  return zv::project::Printf("%s_f.results", name.c_str());
}

std::string DefaultResultsPath() {
  return (fs::path(zv::project::GetProjectDir()) / DefaultResultsFileName()).string();
}

std::string ResultNamesFault() {
  // The report name is judged first; the run's result names are checked only when the report may
  // be written.
  if (std::string reason; zv::files::OwnTarget(DefaultResultsPath(), reason) != 0)
    return "Error in opening file " + reason;
  const RunSetupInputs inputs = ReadRunSetupInputs();
  return zv::model::ResultNamesFault(inputs.resultFolder, ResultBaseName(inputs.projectId));
}

std::string ForwardRunNamesFault() {
  const RunSetupInputs inputs = ReadRunSetupInputs();
  // The same check of the result names, for a run of mode 1, without judging the report name.
  return zv::model::ResultNamesFault(inputs.resultFolder, ResultBaseName(inputs.projectId), 1);
}

std::string DroppedInversionFilesFault() {
  if (std::string reason; zv::files::RemovableName(DefaultResultsPath(), reason) != 0) return reason;
  const RunSetupInputs inputs = ReadRunSetupInputs();
  return ResultRemovalFault(inputs.resultFolder, ResultBaseName(inputs.projectId));
}

std::string InversionOutcomeNote(int h) {
  // Only the last row above 0 of the held inversion gets a note; row 0 and earlier rows give empty
  // text.
  if (h <= 0 || h != LastInvIteration || !INV) return {};
  return InversionRmsOutcome(*INV, h).note;
}

void GetResultTextBox(int section, int h, std::string& text, const InvAnalRecord& record) {
  if (!FModelParam || !TheoDispInfo) return;
  text += ResultSectionText(section, h, record, *FModelParam, *TheoDispInfo);
}

int ReportedHistoryIndex() {
  const int page = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  int visible = 0;
  ui::GetCtrlAttribute(page, EXDTHD_ITERNO, ui::Attr::Visible, visible);
  int h = 0;
  if (visible) ui::GetCtrlVal(page, EXDTHD_ITERNO, h);
  return h;
}

void PutTextResultsInBox() {
  const int h = ReportedHistoryIndex();
  int section = 0;
  // The section comes from the index chosen in SEL_RESULT; the box is replaced as a whole, not
  // appended to.
  ui::GetCtrlIndex(Result(), ANALRESULT_SEL_RESULT, section);
  std::string text;
  if (const InvAnalRecord* record = ReportedRecord(h)) GetResultTextBox(section, h, text, *record);
  if (const std::string note = InversionOutcomeNote(h); !note.empty()) text += "\n" + note + "\n";
  if (const std::string files = LastResultFilesText(); !files.empty())
    text += "\nResult files of the last run: " + zv::numerics::QuotedInput(files) + "\n";
  ui::ResetTextBox(Result(), ANALRESULT_RESULTS, text);
}

int WriteResultsFile(const std::string& path, bool ownName) {
  const int h = ReportedHistoryIndex();
  std::string text;
  if (const InvAnalRecord* record = ReportedRecord(h)) {
    // All four sections go to the file, each followed by three newlines, whatever SEL_RESULT
    // shows.
    for (int section = 0; section < 4; ++section) {
      std::string part;
      GetResultTextBox(section, h, part, *record);
      text += part + "\n\n\n";
    }
  }
  if (const std::string note = InversionOutcomeNote(h); !note.empty()) text += note + "\n";
  // A name that may not be written is not opened; one that may, but whose text cannot be written
  // whole (a full disk), is not called so.
  std::string reason, target;
  // Own names are checked with OwnTarget and chosen names with ReplaceTarget; a refusal leaves
  // written at -1 without any attempt to write.
  const bool opened =
      (ownName ? zv::files::OwnTarget(path, reason) : zv::files::ReplaceTarget(path, target, reason)) == 0;
  const int written = !opened   ? -1
                      : ownName ? zv::files::ReplaceOwnFile(path, text, reason)
                                : zv::files::ReplaceFile(path, text, false, reason);
  if (written != 0) {
    // The message says opening or writing depending on whether the name was accepted, then adds
    // the reason as ReasonWithoutPath gives it.
    ui::MessagePopup(zv::project::ProgramTitle,
                     zv::project::Printf(opened ? "Error in writing file %s\n" : "Error in opening file %s\n",
                                         zv::numerics::QuotedInput(path).c_str()) +
                         zv::numerics::ReasonWithoutPath(reason, path));
    return -1;
  }
  return 0;
}

bool HasReportedRow(int h) {
  const InvAnalRecord* record = ReportedRecord(h);
  // A negative index reads SMP at row -h, so h = -2 checks row 2 of SMP; a row past capRows counts
  // as empty.
  const int row = h < 0 ? -h : h;
  if (record == nullptr || record->nLayers <= 0 || row > record->capRows) return false;
  const int layers = std::min(record->nLayers, record->capLayers + 1);
  for (int i = 0; i < layers; ++i)
    if (record->rowVs[row][i] > 0.0) return true;
  return false;
}

void RemoveDroppedInversionFiles(bool runFilesKept) {
  std::string reason;
  if (zv::files::RemoveFile(DefaultResultsPath(), reason) != 0)
    ui::MessagePopup(zv::project::ProgramTitle, reason);
  if (runFilesKept) return;
  const RunSetupInputs inputs = ReadRunSetupInputs();
  RemoveResultFiles(inputs.resultFolder, ResultBaseName(inputs.projectId));
}

DroppedInversionWatch::DroppedInversionWatch(bool runFilesKept)
    : owner_(watches++ == 0), runFilesKept_(runFilesKept) {
  if (owner_) held_ = HeldInversionData();
}

DroppedInversionWatch::~DroppedInversionWatch() {
  --watches;
  // Every watch decrements the count, but only the owner removes files, and only when it found an
  // inversion whose rows now differ, including when none is held now.
  if (owner_ && !held_.empty() && HeldInversionData() != held_) RemoveDroppedInversionFiles(runFilesKept_);
}

int ResultModelParamCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) PutTextResultsInBox();
  return 0;
}

int ResultBoxCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  ui::DisplayPanel(Result());
  ui::SetActivePanel(Result());
  ui::SetCtrlIndex(Result(), ANALRESULT_SEL_RESULT, 0);
  PutTextResultsInBox();
  return 0;
}

int SaveInvResultCallback(int, int, int event, void*, int, int eventData2) {
  if (event != ui::kEventCommit) return 0;
  // Refused during a run, and when the reported row has no profile, each returning -1 before any
  // dialog opens.
  if (RefuseDuringRun()) return -1;
  if (!HasReportedRow(ReportedHistoryIndex())) {
    ui::MessagePopup(zv::project::ProgramTitle, kNoResultsText);
    return -1;
  }
  std::string path;
  // An eventData2 of -1 selects the default path with no dialog and the own-name write; any other
  // value asks for a name.
  if (eventData2 == -1) {
    path = DefaultResultsPath();
  } else {
    const int chosen =
        ui::FileSelectPopup(zv::project::GetProjectDir(), "*.results", "*.results", "File Save ",
                            ui::FileButton::Save, false, false, true, false, path);
    // A cancel, a negative dialog result or an empty path ends with -1 and nothing written.
    if (chosen == ui::kNoFileSelected || chosen < 0 || path.empty()) return -1;
  }
  if (WriteResultsFile(path, eventData2 == -1) != 0) return -1;
  if (eventData2 == -1) {
    std::string box;
    // Reads the box's current text and resets it with the report line appended, so the earlier
    // lines stay.
    ui::GetCtrlVal(Result(), ANALRESULT_RESULTS, box);
    ui::ResetTextBox(Result(), ANALRESULT_RESULTS,
                     box + "Report file: " + zv::numerics::QuotedInput(path) + "\n");
  }
  return 0;
}

void SaveInvResultsCallback(int, int, void*, int) {}

int EXDTHDCloseCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ui::HidePanel(Result());
  return 0;
}

int RegisterResultsPanelCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterCtrlCallback("ResultModelParamCallback", &ResultModelParamCallback));
  keep(ui::RegisterCtrlCallback("ResultBoxCallback", &ResultBoxCallback));
  keep(ui::RegisterCtrlCallback("SaveInvResultCallback", &SaveInvResultCallback));
  keep(ui::RegisterCtrlCallback("EXDTHDCloseCallback", &EXDTHDCloseCallback));
  return status;
}

}  // namespace zv::model
