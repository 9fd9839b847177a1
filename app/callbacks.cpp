/*
 * Fills the callback registry at start-up by calling each module's registration function in one
 * fixed sequence and folding their statuses into one result. Every registration runs even after an
 * earlier one has failed, so a single name conflict does not leave later modules unregistered.
 * Only the first negative status is reported.
 */
#include "app/callbacks.h"

#include "analysis/panels/analysis_callbacks.h"
#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/gabor_panel.h"
#include "analysis/panels/rep_curve_panel.h"
#include "analysis/panels/tomography_panel.h"
#include "app/display_windows.h"
#include "app/measurement_run.h"
#include "app/setup_callbacks.h"
#include "app/startup.h"
#include "fileio/auto_save.h"
#include "fileio/companion_files.h"
#include "fileio/export_commands.h"
#include "fileio/import_dialog.h"
#include "fileio/fmodel_files.h"
#include "fileio/print_commands.h"
#include "fileio/project_commands.h"
#include "fileio/rep_curve_files.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/inversion_batch.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/panels/inversion_window.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/smp_candidates.h"
#include "modeling/panels/starting_model.h"
#include "plot/report/report_commands.h"

namespace zv::app {

// Returns 0 when no registration gave a negative status; positive statuses count as success, since
// only s < 0 is tested. Example: if setup returns -1 and print later returns -2, the result is -1.
int RegisterProgramCallbacks() {
  int status = 0;
  // The status == 0 test keeps the first failure: once status is negative, later negative results
  // are still produced by their calls but no longer overwrite it. Each call sits in the if's
  // initialiser, so it runs whatever status already holds.
  if (int s = zv::app::RegisterShellCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterSetupCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterFileioCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterDisplayCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::analysis::RegisterDispCurvCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::analysis::RegisterRepCurveCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterRepCurveFileCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterImportCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterCompanionImportCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterExportCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterForwardRunCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::analysis::RegisterPairAnalysisCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterForwardModelCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterMeasurementRunCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::analysis::RegisterGaborCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterInversionCommandCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterAutoSaveCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterPrintCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::analysis::RegisterTomographyCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterHistoryPlotCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterResultsPanelCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterSMPCandidateCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterStartingModelCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterInversionWindowCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::model::RegisterInversionBatchCommands(); s < 0 && status == 0) status = s;
  // The last registration; its failure is reported only when all 25 calls before it returned 0 or
  // more.
  if (int s = zv::plot::report::RegisterReportCallbacks(); s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::app
