#include "modeling/panels/inversion_batch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/engine/first_guess.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/result_files.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/fmodel/results_report.h"
#include "modeling/fmodel/starting_layers.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/inversion_window.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/smp_candidates.h"
#include "modeling/panels/starting_model.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::model {

namespace {

using namespace zv::res;
using zv::project::CommandArguments;
using zv::project::CommandResult;
using zv::project::Printf;
namespace fs = std::filesystem;

constexpr int kCommit = zv::ui::kEventCommit;
constexpr double kDefaultFactor = 0.5;

// The depth factor of the last preInversion line that succeeded: a failed line leaves the
// project as it was, and so the factor the lines after it take.
double lastFactor = kDefaultFactor;

void ShowInversionPage() {
  OpenInvAnalWincallback(0, 0, nullptr, 0);
}

bool Positive(double x) {
  return std::isfinite(x) && x > 0.0;
}

// The layer thicknesses of a line; false with `error` set when they are refused.
bool ReadThicknesses(CommandArguments& args, double h0, double depth, int mode,
                     std::vector<double>& thickness, std::string& error) {
  if (mode == 1) {
    if (!Positive(h0)) {
      error = "the first thickness must be above 0";
      return false;
    }
    GeneratedLayers layers;
    if (!GenerateStartingLayers(h0, depth, layers, error)) return false;
    thickness = layers.thickness;
    return true;
  }
  int n = 0;
  if (!args.Integer("layer count", n)) {
    error = args.Error();
    return false;
  }
  if (n < 1 || n > kMaxBatchLayers) {
    error = Printf("the layer count must lie in 1..%d", kMaxBatchLayers);
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    double t = 0.0;
    if (!args.Decimal(Printf("thickness %d", i), t)) {
      error = args.Error();
      return false;
    }
    thickness.push_back(t);
  }
  return true;
}

// Every layer of the table, generated or given, is a length the project can take: above 0 and
// at most the largest length of an entry. False with `error` naming the first that is not.
bool CheckThicknesses(const std::vector<double>& thickness, std::string& error) {
  error = StartingThicknessFault(thickness);
  return error.empty();
}

// A step after the layout that would refuse, and its reason; no step when none would.
struct LaterRefusal {
  const char* step = nullptr;
  std::string reason;
};

// What the steps after the layout would refuse on the forward model `laidOut` it gives: the
// candidate search (the settings of INVERSION, the global curve, the dispersion part as the run
// reads it), then the table of the adopted candidate, which keeps the layers above the
// half-space and gives the half-space the thickness the first guess maps onto it.
LaterRefusal RefusalAfterLayout(const FModelRecord& laidOut) {
  static constexpr char kCandidates[] = "the starting-model candidates";
  if (std::string fault = CandidateSearchFault(&laidOut); !fault.empty()) return {kCandidates, fault};
  FModelRecord run = laidOut;
  if (const char* fault = DispersionFault(run)) return {kCandidates, fault};
  FModelRecord adopted = laidOut;
  const int n = std::min(adopted.nLayers, adopted.capLayers);
  if (n >= 1) {
    double above = 0.0;
    for (int i = 0; i + 1 < n; ++i) above += adopted.layerH[static_cast<std::size_t>(i)];
    adopted.layerH[static_cast<std::size_t>(n - 1)] = MappedHalfSpaceThickness(above);
  }
  if (const char* fault = LayerTableFault(adopted)) return {"the adopted candidate", fault};
  return {};
}

}  // namespace

void ResetPreInversionFactor() {
  lastFactor = kDefaultFactor;
}

double PreInversionFactor() {
  return lastFactor;
}

void SetPreInversionFactor(double factor) {
  lastFactor = factor;
}

CommandResult RunPreInversionCommand(const zv::project::BatchCall& call) {
  CommandArguments args(call.args);
  double h0 = 0.0, depth = 0.0;
  int mode = 0;
  if (!args.Decimal("first thickness", h0) || !args.Decimal("maximum depth", depth) ||
      !args.Integer("layering mode", mode))
    return CommandResult::Failure(args.Error());
  if (!std::isfinite(depth) || depth < 0.0)
    return CommandResult::Failure("the maximum depth must not be negative");
  double factor = lastFactor;
  if (args.HasNext() && !args.Decimal("depth factor", factor)) return CommandResult::Failure(args.Error());
  if (!Positive(factor)) return CommandResult::Failure("the depth factor must be above 0");

  ShowInversionPage();
  OpenFModelParamCallback(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_PRF_DISPCV, kCommit,
                          nullptr, 0, 0);
  if (depth == 0.0) depth = factor * LargestIncludedArrayWavelength();
  std::vector<double> thickness;
  std::string error;
  if (!ReadThicknesses(args, h0, depth, mode, thickness, error) || !CheckThicknesses(thickness, error))
    return CommandResult::Failure(error);

  // Each step that refuses ends the line with its reason (the first message it showed), before
  // anything is saved.
  zv::ui::MessageRecorder messages;
  std::size_t shown = 0;
  const auto refused = [&messages, &shown](const char* step, const char* silent) {
    const std::vector<std::string>& all = messages.Messages();
    const std::string reason = all.size() > shown ? zv::ui::OneLine(all[shown]) : silent;
    return CommandResult::Failure(std::string(step) + ": " + reason);
  };
  // The starting values of the current length unit, as the window lays them out (density in
  // kilograms per cubic metre converted to the unit).
  int unit = 0;
  zv::ui::GetCtrlIndex(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_LENGTHUNIT, unit);
  const StartingLayerDefaults defaults = StartingDefaultsForUnit(unit);
  // Every step is judged on the forward model the layout gives before the question: a line
  // refused then asks nothing and changes nothing.
  FModelRecord laidOut;
  if (!StartingTableAccepted(thickness, defaults.vs, defaults.density, &laidOut))
    return refused("the layer table", "refused");
  if (const LaterRefusal later = RefusalAfterLayout(laidOut); later.step != nullptr) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, later.reason);
    return refused(later.step, "refused");
  }
  // The files the line writes, those of the candidates and the project's, are judged before the
  // question too; the project file stays held against other runs' saves until the line saves it.
  std::shared_ptr<void> saveHold;
  if (const std::string fault = ForwardRunNamesFault(); !fault.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, fault);
    return CommandResult::Failure(fault);
  }
  if (const std::string fault = zv::project::ProjectSaveFault(&saveHold); !fault.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, fault);
    return CommandResult::Failure("the project was not saved");
  }
  // The new table drops the inversion the project holds, as the window's layout does after its
  // question; the line says so.
  const std::string held = HeldInversionRows();
  const InversionDropConsent consent;
  if (!consent.Refusal().empty()) return CommandResult::Failure(consent.Refusal());
  if (!consent) return CommandResult::Failure("the question to drop " + held + " was answered No");
  if (LayOutStartingTable(thickness, defaults.vs, defaults.density) < 0)
    return refused("the layer table", "refused");
  RunInvAnalCallback(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_RUN_INVERSION, kCommit,
                     nullptr, 0, 0);
  // The search of RUN_SMP; the best candidate is adopted and the project saved below, once every
  // candidate was evaluated (the button adopts and saves whatever its search achieved).
  shown = messages.Messages().size();
  if (DetermineStartingModels() < 0) return refused("the starting-model candidates", "not evaluated");
  shown = messages.Messages().size();
  const int adopted = AdoptBestCandidate();
  if (adopted < 0) return refused("the adopted candidate", "no candidate has an RMS error above 0");
  if (zv::project::SaveProject() < 0) return CommandResult::Failure("the project was not saved");
  lastFactor = factor;
  const std::string dropped = DroppedInversionRows(held);
  return CommandResult::Success(Printf("%zu layers, candidate SMP %d adopted (RMS %.4g)", thickness.size(),
                                       adopted, SMP->rowRMS[adopted]) +
                                (dropped.empty() ? "" : "; " + dropped));
}

namespace {

// "written in <folder>: <report>, <base>.<ext>, .<ext> ..." for the report at `report` and the
// result files of the last run (with their own folder should it differ).
std::string WrittenWhere(const std::string& report) {
  const fs::path path(report);
  const WrittenResultFiles& files = LastResultFiles();
  std::string names = path.filename().string();
  if (!files.exts.empty())
    names +=
        ", " + (fs::path(files.folder) == path.parent_path() ? ResultFileList(files) : LastResultFilesText());
  return "written in " + zv::numerics::QuotedInput(path.parent_path().string()) + ": " +
         zv::numerics::QuotedInput(names);
}

}  // namespace

CommandResult RunInversionCommand(const zv::project::BatchCall&) {
  // The names of the report the line writes after the run and of the run's files are judged
  // before it, so that no run is wasted.
  if (const std::string fault = ResultNamesFault(); !fault.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, fault);
    return CommandResult::Failure();
  }
  ShowInversionPage();
  // A run that refused or failed ends the line with its message; nothing is saved or written.
  if (PerformInvAnalCallback(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_RUN_INV,
                             kCommit, nullptr, 0, 0) != 0)
    return CommandResult::Failure();
  if (zv::project::SaveProject() < 0) return CommandResult::Failure("the project was not saved");
  ResultBoxCallback(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_RESULT_BOX, kCommit, nullptr,
                    0, 0);
  const int reported = SaveInvResultCallback(zv::project::PanelHandle(zv::project::kSlotANALRESULT),
                                             ANALRESULT_SAVE_RESULT, kCommit, nullptr, 0, -1);
  if (reported != 0) return CommandResult::Failure("the results file was not written");
  // The last row is the result; a run that ended above its start did not improve the fit.
  const int last = LastInvIteration;
  const RmsOutcome outcome = InversionRmsOutcome(*INV, last);
  const std::string rms =
      outcome.rose ? outcome.note : Printf("RMS %.4g to %.4g", INV->rowRMS[0], INV->rowRMS[last]);
  const std::string text =
      Printf("%d iterations, %s; %s", last, rms.c_str(), WrittenWhere(DefaultResultsPath()).c_str());
  // A fit that got worse fails the line as a warning; the run's rows and files stay.
  if (outcome.notImproved) return CommandResult::FailureKept(text + "; the results are kept and saved");
  return CommandResult::Success(text);
}

int RegisterInversionBatchCommands() {
  int status = zv::project::RegisterBatchCommand(zv::project::kBatchPreInversion, &RunPreInversionCommand);
  if (int s = zv::project::RegisterBatchCommand(zv::project::kBatchInversion, &RunInversionCommand);
      s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::model
