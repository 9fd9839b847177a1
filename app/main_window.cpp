/*
 * Switches the main window between its measurement, analysis, dispersion-curve and modeling pages,
 * sets the modeling page's controls for forward modeling or inversion, and handles the exit, About
 * and set-up commands. Page switching shares the globals FaceLabel and ProjID: ShowModelingPage
 * and MeasModeCallback set the label and read the project ID from HMSETUP, and page titles are
 * built from these. Exit by menu, by button and by closing the panel all go through AskAndQuit.
 */
#include "app/main_window.h"

#include "project/resource/aboutpnl.h"
#include "project/resource/exdthd.h"
#include "project/measurement_guard.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "project/text_format.h"
#include "fileio/unsaved_changes.h"
#include "project/text_format.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/exdthd_graph.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

#include <ostream>

using zv::project::FaceLabel;
using zv::project::kSlotABOUTPNL;
using zv::project::kSlotEXDTHD;
using zv::project::kSlotHWSETUP;
using zv::project::kSlotMEASSETUP;
using zv::project::kSlotSASW;
using zv::project::PanelHandle;
using zv::project::Printf;
using zv::project::ProgramTitle;
using zv::project::ProjID;

namespace zv::app {

namespace {

// The pages that KeepMainPages makes visible again; a slot whose handle is not positive is skipped
// there.
constexpr int kMainPageSlots[] = {project::kSlotMEASPANEL, kSlotSASW, project::kSlotDISPCURV, kSlotEXDTHD};

void SetPageVisible(int slot, int visible) {
  zv::ui::SetPanelAttribute(PanelHandle(slot), zv::ui::Attr::Visible, visible);
}

// The global ProjID is later put into the analysis page title by UpdateWindowFace.
void ReadCurrentProjID() {
  zv::ui::GetCtrlVal(PanelHandle(project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, ProjID);
}

// Each check returns early and the program keeps running: a running engine computation, a running
// measurement, or a negative answer from OfferToSaveChanges. Only a ConfirmPopup result of 1 goes
// on, and ClearAllMemories runs before QuitUserInterface(0).
void AskAndQuit() {
  if (zv::model::RefuseDuringRun() || project::RefuseDuringMeasurement() ||
      zv::fileio::OfferToSaveChanges() < 0)
    return;
  if (zv::ui::ConfirmPopup(ProgramTitle, "Do you want to exit the program ?") != 1) return;
  ClearAllMemories();
  zv::ui::QuitUserInterface(0);
}

}  // namespace

// Only slots with a positive handle are touched, so a page that was never loaded is not made
// visible.
void KeepMainPages() {
  for (int slot : kMainPageSlots)
    if (PanelHandle(slot) > 0) SetPageVisible(slot, 1);
}

void ShowMainPage(int slot) {
  // KeepMainPages runs first so the other pages stay visible; DisplayPanel then brings the chosen
  // page forward.
  KeepMainPages();
  if (PanelHandle(slot) > 0) zv::ui::DisplayPanel(PanelHandle(slot));
}

void ShowModelingPage() {
  // MEASSETUP is hidden before EXDTHD is shown; the face label and project ID set below are what
  // UpdateWindowFace puts into the title.
  SetPageVisible(kSlotMEASSETUP, 0);
  ShowMainPage(kSlotEXDTHD);
  FaceLabel = "F. Modeling and Inversion Analysis";
  ReadCurrentProjID();
}

void SetModelingFace(int face) {
  using namespace zv::res;
  const int exdthd = PanelHandle(kSlotEXDTHD);
  // Only face 1 counts as forward; face 2 (or 0) dims RUN_FMODEL, enables RUN_INVERSION and shows
  // ITERNO and PLOT_INV.
  const bool forward = face == 1;
  zv::ui::SetCtrlAttribute(exdthd, EXDTHD_RUN_FMODEL, zv::ui::Attr::Dimmed, forward ? 0 : 1);
  zv::ui::SetCtrlAttribute(exdthd, EXDTHD_RUN_INVERSION, zv::ui::Attr::Dimmed, forward ? 1 : 0);
  zv::ui::SetCtrlAttribute(exdthd, EXDTHD_ITERNO, zv::ui::Attr::Visible, forward ? 0 : 1);
  zv::ui::SetCtrlAttribute(exdthd, EXDTHD_PLOT_INV, zv::ui::Attr::Visible, forward ? 0 : 1);
}

void UpdateWindowFace(int face) {
  using namespace zv::res;
  // Must come before the title is built, since it sets FaceLabel and reads ProjID; with ProjID
  // "P1" the title reads "<title> - P1 [F. Modeling and Inversion Analysis]".
  ShowModelingPage();
  SetModelingFace(face);
  const int exdthd = PanelHandle(kSlotEXDTHD);
  zv::ui::ResetTextBox(exdthd, EXDTHD_STATUSMSG);
  zv::ui::ResetTextBox(exdthd, EXDTHD_PROCESSMSG);
  zv::ui::SetPanelAttribute(PanelHandle(kSlotSASW), zv::ui::Attr::Title,
                            Printf("%s - %s [%s]", ProgramTitle.c_str(), ProjID.c_str(), FaceLabel.c_str()));
  zv::model::ExdThdCurvPlot();
}

void QuitCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  AskAndQuit();
}

int QuitProgCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                     int /*eventData2*/) {
  // Only the commit event leads to the exit question; every event returns 0.
  if (event == zv::ui::kEventCommit) AskAndQuit();
  return 0;
}

void AboutBoxCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  // The title is written into the About box before it is shown and made the active panel.
  zv::ui::SetCtrlVal(PanelHandle(kSlotABOUTPNL), zv::res::ABOUTPNL_TITLE, ProgramTitle);
  zv::ui::DisplayPanel(PanelHandle(kSlotABOUTPNL));
  zv::ui::SetActivePanel(PanelHandle(kSlotABOUTPNL));
}

int AboutOKCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                    int /*eventData2*/) {
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(PanelHandle(kSlotABOUTPNL));
  return 0;
}

void HelpCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {}

void MeasModeCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  // Unlike the modeling page, this title uses the current project path rather than ProjID or
  // FaceLabel, though FaceLabel is still set.
  SetPageVisible(kSlotMEASSETUP, 0);
  ShowMainPage(kSlotSASW);
  FaceLabel = "Measurements";
  ReadCurrentProjID();
  zv::ui::SetPanelAttribute(PanelHandle(kSlotSASW), zv::ui::Attr::Title,
                            Printf("%s - %s", ProgramTitle.c_str(), project::CurrentProjectPath.c_str()));
}

void SetupModeCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  zv::ui::DisplayPanel(PanelHandle(kSlotHWSETUP));
  zv::ui::SetActivePanel(PanelHandle(kSlotHWSETUP));
}

int ChooseAnalysisCallback(int panel, int control, int event, void* /*callbackData*/, int /*eventData1*/,
                           int /*eventData2*/) {
  if (event != zv::ui::kEventCommit) return 0;
  // face starts at 1 before the ring's value is read into it.
  int face = 1;
  zv::ui::GetCtrlVal(panel, control, face);
  UpdateWindowFace(face);
  return 0;
}

// Fields are printed left, top, height, width; name "p" with left 10, top 5, height 20, width 30
// gives "    p.left=10; p.top=5; p.height=20; p.width=30;".
void writeRectInfo(std::ostream& stream, const std::string& name, const Rect& rect) {
  const char* n = name.c_str();
  stream << Printf("    %s.left=%d; %s.top=%d; %s.height=%d; %s.width=%d;\n", n, rect.left, n, rect.top, n,
                   rect.height, n, rect.width);
}

// Does nothing for any event and returns 0.
int AdjustMainWindowCallback(int /*panel*/, int /*event*/, void* /*callbackData*/, int /*eventData1*/,
                             int /*eventData2*/) {
  return 0;
}

int MainPanelCallback(int /*panel*/, int event, void* /*callbackData*/, int /*eventData1*/,
                      int /*eventData2*/) {
  // Closing the window asks the same exit question as File > Exit; a refusal there lets the
  // program go on.
  if (event == zv::ui::kEventClose) AskAndQuit();
  return 0;
}

}  // namespace zv::app
