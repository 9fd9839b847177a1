/*
 * Connects the engine's progress callbacks to the modeling panels. One static EnginePages object
 * is handed to the engine by InstallEnginePages, and the engine then calls it during a run. Every
 * callback looks up its panel handle at the moment of the call and does nothing to a panel whose
 * handle is not above 0. This way a closed panel is skipped, and a reopened one is picked up.
 */
#include "modeling/panels/engine_pages.h"

#include <string>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/run_inputs_panel.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

namespace ui = zv::ui;

// The handle is looked up on every call, never cached, so it follows the panel being closed or
// reopened.
int ExdThd() {
  return zv::project::PanelHandle(zv::project::kSlotEXDTHD);
}

class EnginePages final : public EngineProgress {
 public:
  void Process(const std::string& text) override {
    if (ExdThd() > 0) ui::ResetTextBox(ExdThd(), zv::res::EXDTHD_PROCESSMSG, text);
  }
  void Status(const std::string& text) override {
    if (ExdThd() > 0) ui::ResetTextBox(ExdThd(), zv::res::EXDTHD_STATUSMSG, text);
  }
  void RmsError(double rmsVel) override {
    if (ExdThd() > 0) ui::SetCtrlVal(ExdThd(), zv::res::EXDTHD_RMSERROR, rmsVel);
  }
  // Appends "INV k" to the three model-source lists and shows row k on the analysis page.
  void IterationDone(int k) override {
    // The label is appended at the end of each list (index -1), with k as the item's value.
    const std::string label = zv::project::Printf("INV %d", k);
    const int exdthd = ExdThd();
    const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    const int fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
    if (exdthd > 0) ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, label, k);
    if (inversion > 0) ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1, label, k);
    if (fmodeling > 0) ui::InsertListItem(fmodeling, zv::res::FMODELING_COPYPRF, -1, label, k);
    // The lists of the other pages are updated even when the analysis page is closed; only the
    // drawing needs it open.
    if (exdthd <= 0) return;
    // Row k is selected before plotting, so that the curve plot and the history view show the new
    // iteration.
    ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, k);
    ui::DisplayPanel(exdthd);
    ui::SetActivePanel(exdthd);
    ExdThdCurvPlot();
    DrawHistoryView(k);
  }
  void Message(const std::string& title, const std::string& text) override {
    // An empty title falls back to the program title.
    ui::MessagePopup(title.empty() ? zv::project::ProgramTitle : title, text);
  }
  void ProcessEvents() override { ui::ProcessSystemEvents(); }
  RunSetupInputs SetupInputs() override { return ReadRunSetupInputs(); }
  // The length unit of MEASSETUP and the update switch of INVERSION.
  DensityUpdateSettings DensityUpdate() override {
    DensityUpdateSettings s;
    const int setup = zv::project::PanelHandle(zv::project::kSlotMEASSETUP);
    if (setup > 0) {
      // metresPerUnit is the control's value and unitIndex its list index. When MEASSETUP is
      // closed, both keep DensityUpdateSettings' defaults.
      ui::GetCtrlVal(setup, zv::res::MEASSETUP_LENGTHUNIT, s.metresPerUnit);
      ui::GetCtrlIndex(setup, zv::res::MEASSETUP_LENGTHUNIT, s.unitIndex);
    }
    int update = 0;
    const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    if (inversion > 0) ui::GetCtrlVal(inversion, zv::res::INVERSION_UPDATERHONU, update);
    // Only a control value of 1 turns the density update on.
    s.update = update == 1;
    return s;
  }
};

// This object lives as long as the program, so the pointer the engine holds stays valid.
EnginePages pages;

}  // namespace

void InstallEnginePages() {
  SetEngineProgress(&pages);
}

}  // namespace zv::model
