#include "modeling/engine/inversion_run.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/resource/exdthd.h"
#include "app/resource/fmodeling.h"
#include "app/resource/inversion.h"
#include "app/shell_globals.h"
#include "app/text_format.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/inversion_writers.h"
#include "modeling/engine/ml_update.h"
#include "modeling/engine/model_bounds.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/run_setup.h"
#include "modeling/engine/sensitivity.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/panels/history_plots.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "modeling/records/run_inputs_panel.h"
#include "modeling/toolkit/numeric_error.h"
#include "platform/ui/runtime.h"

namespace zv::model {

int LastInvIteration = 0;

namespace {

namespace ui = zv::ui;
using zv::app::Printf;

int Page() {
  return zv::app::PanelHandle(zv::app::kSlotEXDTHD);
}

void Status(const std::string& text) {
  if (Page() > 0) ui::ResetTextBox(Page(), zv::res::EXDTHD_STATUSMSG, text);
}

void Process(const std::string& text) {
  if (Page() > 0) ui::ResetTextBox(Page(), zv::res::EXDTHD_PROCESSMSG, text);
}

// The end of every inversion that was set up: release entry points, files renamed.
struct EndOfInversion {
  ~EndOfInversion() {
    DeAllocatePropLayer();
    DeAllocateModelInfo();
    DeAllocateObsData();
    DeAllocateRecSetup();
    FS_CloseFiles(2);
  }
};

// Appends "INV k" to the three model-source lists and shows row k on the analysis page.
void Publish(int k) {
  const std::string label = Printf("INV %d", k);
  const int exdthd = Page();
  const int inversion = zv::app::PanelHandle(zv::app::kSlotINVERSION);
  const int fmodeling = zv::app::PanelHandle(zv::app::kSlotFMODELING);
  if (exdthd > 0) ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, label, k);
  if (inversion > 0) ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1, label, k);
  if (fmodeling > 0) ui::InsertListItem(fmodeling, zv::res::FMODELING_COPYPRF, -1, label, k);
  if (exdthd <= 0) return;
  ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, k);
  ui::DisplayPanel(exdthd);
  ui::SetActivePanel(exdthd);
  ExdThdCurvPlot();
  DrawHistoryView(k);
}

// Evaluates the current layers; false (after its message) when halted or no point got a velocity.
bool Evaluate(double* rmsVel, double* rmsAmp) {
  double* compvel = Eng.compvel.base();
  double* compamp = Eng.compamp.base();
  if (FS_rWave3D(compvel, compamp) < 0) return false;
  FS_RMSerror(compvel, compamp, rmsVel, rmsAmp);
  if (*rmsVel == -1.0) {
    ShowEngineMessage(kNoVelocitiesTitle, kNoVelocitiesText);
    return false;
  }
  if (Page() > 0) ui::SetCtrlVal(Page(), zv::res::EXDTHD_RMSERROR, *rmsVel);
  return true;
}

void SetRunLabel() {
  switch (TheoDispInfo->analysis) {
    case 4:
      RunLabel = "Enhanced3-D Inversion";
      break;
    case 3:
      RunLabel = "3-D Inversion";
      break;
    case 2:
      RunLabel = "2-D Inversion";
      break;
    default:
      break;
  }
}

int Iterate() {
  double* compvel = Eng.compvel.base();
  double* compamp = Eng.compamp.base();
  const int niter = INV->runCount;
  GrowHistoryRecord(*INV, std::max(niter, 0), 0, 0, Eng.NL);

  // The rows of an earlier run are no longer listed; none of this run is complete yet.
  LastInvIteration = 0;
  Status("Inv. Analysis: ");
  Process("Evaluating the initial layer system. ");
  double rmsVel = 0.0, rmsAmp = 0.0;
  if (!Evaluate(&rmsVel, &rmsAmp)) return -1;
  FS_RefreshDspCurve(0, compvel, rmsVel);
  FS_RefreshModelPar(0);
  FS_SaveDspCurve(0, compvel, compamp, rmsVel, rmsAmp);
  FS_SaveModelPar(0, rmsVel, rmsAmp);
  FS_SaveProfile(0, rmsVel, rmsAmp);
  iCurIterNo = 0;
  Publish(0);
  LastInvIteration = 0;
  Eng.NDATA = Eng.NOBS;
  ShapeUpdateMatrices();

  for (int k = 1; k <= niter; ++k) {
    iCurIterNo = k;
    Status(Printf("Inv. Analysis: Iter. No = %d", k));
    Process("");
    RunSettings.AnalType = TheoDispInfo->analysis;
    SetRunLabel();
    if (FS_Gmatrix() < 0) return -1;
    if (FS_MaxLiklihood(compvel, compamp) < 0) return -1;
    Process("Evaluating the updated layer system...");
    if (!Evaluate(&rmsVel, &rmsAmp)) return -1;
    FS_RefreshDspCurve(k, compvel, rmsVel);
    FS_RefreshModelPar(k);
    FS_SaveDspCurve(k, compvel, compamp, rmsVel, rmsAmp);
    FS_SaveModelPar(k, rmsVel, rmsAmp);
    FS_SaveProfile(k, rmsVel, rmsAmp);
    FS_SavePostMPar(k, rmsVel, rmsAmp);
    FS_SaveSMPfile(k, rmsVel, rmsAmp);
    FS_ReportTime(1);
    Process("Refreshing the plots...");
    Publish(k);
    LastInvIteration = k;
    if (rmsVel <= RunSettings.RMSTol) break;
    Process(Printf("End of the iteration No. %d:     The computation time : %s", k, TimeText.c_str()));
  }
  return 0;
}

}  // namespace

int FS_RunIAnal() {
  if (!INV || !TheoDispInfo || !FModelParam) return -1;
  if (FS_SetupRun(2, 0, ReadRunSetupInputs()) != 0) return -1;
  EndOfInversion end;
  try {
    return Iterate();
  } catch (const NumericalFailure& failure) {
    ShowEngineMessage(kUpdateFailureTitle, failure.what());
    return -1;
  }
}

}  // namespace zv::model
