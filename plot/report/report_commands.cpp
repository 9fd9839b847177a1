#include "plot/report/report_commands.h"

#include <string>

#include "project/database.h"
#include "project/shell_globals.h"
#include "modeling/records/inv_record.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/report/report_pages.h"

namespace zv::plot::report {

namespace {

// Shared by the commands: the file chosen last and the folder its dialog starts in.
std::string outputPath;
std::string startFolder;

enum class Refusal { MeasList, PairList, RunCount };

struct Command {
  Refusal guard;
  const char* refusal;
  const char* dialogTitle;
  bool (*compose)();
};

// The three sections, each drawn whatever the others drew; true when one of them drew.
bool ComposeReport() {
  const bool phase = PrintPsPhase();
  ps_newpage();
  const bool dispersion = PrintPsDispCurv();
  ps_newpage();
  const bool inversion = PrintPsSwavePrf();
  return phase || dispersion || inversion;
}

bool Refused(Refusal guard) {
  const zv::project::DataBaseRecord* db = zv::project::DataBase.get();
  switch (guard) {
    case Refusal::MeasList:
      return db == nullptr || zv::lists::ListNumItems(db->MeasList.get()) == 0;
    case Refusal::PairList:
      return db == nullptr || zv::lists::ListNumItems(db->PMeasInfoList.get()) == 0;
    case Refusal::RunCount:
      return zv::model::INV == nullptr || zv::model::INV->runCount <= 0;
  }
  return true;
}

// The window's message about the document file that could not be created (`format`
// kOpenErrorFormat) or written (kWriteErrorFormat): the path and the writer's reason. The
// document's own message on stderr says the same; without a window that is where a popup would
// go too, so only the window repeats it.
void ShowFileFailure(const char* format, const std::string& path) {
  if (!zv::ui::HasFrontEnd()) return;
  zv::ui::MessagePopup(zv::project::ProgramTitle,
                       FormatC(format, zv::numerics::QuotedInput(path).c_str()) +
                           zv::numerics::ReasonWithoutPath(PsFileFailureReason(), path));
}

// Opens the document, composes it and closes it; -1 when it could not be created (nothing is
// composed then) or completed. A document in which nothing was drawn (each section that had
// nothing has said so) is discarded: kNothingToPlot, and no file.
int Write(const std::string& path, bool (*compose)()) {
  if (ps_iniplot(path, kReportPageWidth) != 0) {
    ShowFileFailure(kOpenErrorFormat, path);
    return -1;
  }
  zv::ui::SetWaitCursor(1);
  int status = 0;
  if (!compose()) {
    PsDiscardDocument();
    status = kNothingToPlot;
  } else if (std::string name = path; ps_endplot(name, 'f') != 0) {
    ShowFileFailure(kWriteErrorFormat, path);
    status = -1;
  }
  zv::ui::SetWaitCursor(0);
  return status;
}

void Run(const Command& command) {
  if (Refused(command.guard)) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, command.refusal);
    return;
  }
  startFolder = zv::project::GetProjectDir();
  outputPath.clear();
  zv::ui::FileSelectPopup(startFolder, "*.ps", "*.ps", command.dialogTitle, zv::ui::FileButton::Ok, false,
                          false, true, false, outputPath);
  if (outputPath.empty()) return;
  Write(outputPath, command.compose);
}

}  // namespace

void PrintPsPhaseCallback(int, int, void*, int) {
  Run({Refusal::MeasList, kNoPhaseSpectraText, "Print the phase spectra to PS file", &PrintPsPhase});
}

void PlotPsPhaseCallback2(int menuBar, int menuItem, void* callbackData, int panel) {
  PrintPsPhaseCallback(menuBar, menuItem, callbackData, panel);
}

void PrintPsDispCurvCallback(int, int, void*, int) {
  Run({Refusal::PairList, kNoDispCurvesText, "Print the dispersion curve to PS file", &PrintPsDispCurv});
}

void PrintPsSwavePrfCallback(int, int, void*, int) {
  Run({Refusal::RunCount, kNoInversionText, "Results of the inv. analysis to PS file ...", &PrintPsSwavePrf});
}

void PrintReportCallback(int, int, void*, int) {
  Run({Refusal::MeasList, kNoPhaseSpectraText, "Print the report to PS file", &ComposeReport});
}

int WriteReport(const std::string& path) {
  if (Refused(Refusal::MeasList)) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kNoPhaseSpectraText);
    return -1;
  }
  return Write(path, &ComposeReport);
}

zv::project::CommandResult RunReportCommand(const zv::project::BatchCall& call) {
  zv::project::CommandArguments args(call.args);
  std::string name;
  if (!args.Text("PostScript file", name)) return zv::project::CommandResult::Failure(args.Error());
  const std::string path = zv::project::PathInWorkingDirectory(name);
  const int written = WriteReport(path);
  if (written == kNothingToPlot) return zv::project::CommandResult::Failure(kNothingToPlotText);
  if (written != 0)
    return zv::project::CommandResult::Failure("no report written to " + zv::numerics::QuotedInput(path));
  return zv::project::CommandResult::Success("report written to " + zv::numerics::QuotedInput(path));
}

int RegisterReportCallbacks() {
  int status = 0;
  const auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("PrintPsPhaseCallback", &PrintPsPhaseCallback));
  keep(zv::ui::RegisterMenuCallback("PrintPsDispCurvCallback", &PrintPsDispCurvCallback));
  keep(zv::ui::RegisterMenuCallback("PrintPsSwavePrfCallback", &PrintPsSwavePrfCallback));
  keep(zv::ui::RegisterMenuCallback("PrintReportCallback", &PrintReportCallback));
  keep(zv::project::RegisterBatchCommand(zv::project::kBatchReport, &RunReportCommand));
  return status;
}

}  // namespace zv::plot::report
