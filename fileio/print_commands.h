#pragma once
// File > Print Panel: a whole tab page of the main window, or one graph of it, on the printer
// (or, with ZELVORA_PRINT_DIR set in the window, into numbered PDF files). A graph prints with
// its look switched to print values (white plot area, transparent frame, light grey grid, black
// axis text); its own values are put back afterwards, also when the print fails or is
// cancelled. A failed print (not a cancelled one) shows "The page could not be printed." with
// the reason. The modeling page and its graphs are drawn before they print, so that they print
// what the page shows even when it has not been shown since the program started. Menu callbacks take (menu
// bar, item, callback data, panel).

#include <array>

namespace zv::fileio {

inline constexpr char kPrintFailedText[] = "The page could not be printed.";

/// The four look attributes of a graph, in the order they are switched and restored: plot-area
/// background, frame, grid and axis text.
inline constexpr int kGraphLookCount = 4;

/// The print values of the four look attributes, in that order.
std::array<int, kGraphLookCount> GraphPrintLook();

/// The four look attributes a graph holds now, in that order.
std::array<int, kGraphLookCount> GraphLook(int panel, int graph);

/// Prints a graph control with the print dialog, its look switched to the print values for the
/// print and restored afterwards. Returns the print's status (0, or the runtime's negative
/// status); a failure other than a cancelled dialog is shown.
int PrintGraphControl(int panel, int graph, int scaling);

/// Prints a whole page with the print dialog, scaling 0. Returns the print's status; a failure
/// other than a cancelled dialog is shown.
int PrintPage(int panel);

/// "Measurements": the analysis page SASW.
void PrintMeasDispABCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "Dispersion Curve": the dispersion-curve page DISPCURV.
void PrintDCPanelCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "Disp. Curve and Profile": the EXD/THD page.
void PrintDCPRFPanelCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "Exp. Dispersion Curve": the GRAPH of DISPCURV, scaled to the page.
void PrintDispCurveCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "Exp. and Theo. Disp. Curves": the GRAPH of EXDTHD, scaled to the page.
void PrintFmInvCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// "S-Wave Vel. Profile": the PROFILE graph of EXDTHD, at its screen size.
void PrintProfWinCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// The dispersion-curve graph (GRAPH of DISPCURV, scaled to the page, in the print look), then
/// the analysis page SASW, each with the print dialog; the page is not printed after the graph
/// failed (a cancelled dialog is no failure). Bound to no menu item.
void PlotToPrinterCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterPrintCallbacks();

}  // namespace zv::fileio
