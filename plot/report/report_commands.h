#pragma once
// The four commands of File > "Plot to PostScript File": the phase spectra, the dispersion
// curves, the inversion results, or all three as one report, each written to a PostScript file
// chosen in a file dialog; the report written to a given path without a dialog; and the batch
// command `report` that calls it. A document in which nothing was drawn is not written: the
// sections that had nothing have said so, and no file is left.

#include <string>

#include "project/batch_registry.h"

namespace zv::plot::report {

/// Shown in the window (titled with the program title) when the document cannot be created, and
/// when it cannot be written as it closes, each followed by the reason; a document that cannot
/// be created composes nothing.
inline constexpr char kOpenErrorFormat[] = "Error in opening file %s\n";
inline constexpr char kWriteErrorFormat[] = "Error in writing file %s\n";

/// Page width of the report's documents, cm.
inline constexpr float kReportPageWidth = 21.59f;

void PrintPsPhaseCallback(int menuBar, int menuItem, void* callbackData, int panel);
void PrintPsDispCurvCallback(int menuBar, int menuItem, void* callbackData, int panel);
void PrintPsSwavePrfCallback(int menuBar, int menuItem, void* callbackData, int panel);
void PrintReportCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// A second entry point of the phase-spectra command, which it equals. No menu item is bound to
/// it.
void PlotPsPhaseCallback2(int menuBar, int menuItem, void* callbackData, int panel);

/// WriteReport's result when no section had anything to plot.
inline constexpr int kNothingToPlot = -2;
/// The reason of a `report` line whose report would have no page.
inline constexpr char kNothingToPlotText[] =
    "nothing to plot: no phase spectra, no dispersion curves, no results of the inversion";

/// The whole report (phase spectra, dispersion curves, inversion results) to `path` without a
/// dialog. Returns 0; kNothingToPlot, writing no file, when no section had anything to plot
/// (after the sections' messages); -1 when refused (no measurement: its message), when the
/// document cannot be created (messages; nothing is composed) or when it could not be written.
int WriteReport(const std::string& path);

/// The batch command `report` <PostScript file>: the file relative to the working directory.
zv::project::CommandResult RunReportCommand(const zv::project::BatchCall& call);

/// Registers the four menu callbacks by name and the batch command.
int RegisterReportCallbacks();

}  // namespace zv::plot::report
