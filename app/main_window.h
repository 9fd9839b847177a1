#pragma once
// The main window's commands: exit with confirmation, the About box, the faces of the modeling
// and inversion page and of the analysis page. Control callbacks act on the commit event and
// return 0; menu callbacks take (menu bar, item, callback data, panel).

#include <iosfwd>
#include <string>

namespace zv::app {

/// A panel's or control's place on the screen, in pixels.
struct Rect {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
};

/// Writes "    <name>.left=<left>; <name>.top=<top>; <name>.height=<height>; <name>.width=<width>;"
/// and a line end to `stream` (called by nobody).
void writeRectInfo(std::ostream& stream, const std::string& name, const Rect& rect);

/// The main window's four pages (measurement, analysis, dispersion curve, modeling and
/// inversion) stay reachable at all times: a command that shows one of them switches the tab
/// control to it and keeps every page's tab. Shows the page of `slot` (one of the four).
void ShowMainPage(int slot);

/// Makes the four pages of the main window visible again where a command had hidden them,
/// without switching between them (the page shown stays).
void KeepMainPages();

/// Switches the main window to the modeling and inversion page EXDTHD (the set-up window's
/// measurement set-up page hidden), its face label current and the project ID read from
/// HMSETUP; the page's buttons, lists and message boxes stay as they are.
void ShowModelingPage();

/// Sets the controls of a face of the modeling page without showing it: face 1 forward
/// modeling (RUN_FMODEL enabled, RUN_INVERSION dimmed, ITERNO and PLOT_INV hidden), any other
/// face inversion (the reverse).
void SetModelingFace(int face);

/// ShowModelingPage, then face 1 forward modeling (RUN_FMODEL
/// enabled, RUN_INVERSION dimmed, ITERNO and PLOT_INV hidden), any other face inversion (the
/// reverse); empties the two message boxes and titles the analysis page.
void UpdateWindowFace(int face);

/// File > Exit: refused while an engine computation or a measurement run goes on (each with its
/// message); in the window, unsaved changes are offered for saving first (Cancel keeps the
/// program running); then "Do you want to exit the program ?"; Yes releases everything and ends
/// the loop.
void QuitCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// The exit button of the main window: as QuitCallback.
int QuitProgCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// Help > About: shows the About box with the program title and what the program does.
void AboutBoxCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// OK of the About box: hides it.
int AboutOKCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// Help > Contents: does nothing.
void HelpCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Masking > Interactive Masking: switches to the analysis page.
void MeasModeCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Shows the hardware set-up page (bound to nothing).
void SetupModeCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// FMDORINV of EXDTHD: UpdateWindowFace with the ring's value.
int ChooseAnalysisCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// Panel callback of the main window (bound to nothing); returns 0.
int AdjustMainWindowCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
/// Panel callback of the main window: closing it asks the exit question, as File > Exit does.
int MainPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace zv::app
