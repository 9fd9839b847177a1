#pragma once
// The display engine: computes and draws one display window (A or B) of the measurement
// page, the analysis page or the waveform panel from a measurement's records, with its axis
// ranges, unit texts, axis read-outs, mask bands and markers; and the mask bands and cursor
// set-up it uses. Channels are 0-based; a window's curves are kept in its trace matrices
// (curve k in row k).

#include <string>

#include "app/display_setup.h"
#include "numerics/range.h"
#include "project/records/pmeas_info.h"

namespace zv::app {

/// Draws one window: `page` 0 the measurement page, 2 the waveform panel (which draws as the
/// measurement page does), any other value the analysis page; `graph` is DISPLAY_A or DISPLAY_B
/// of `panel`. Returns 0 (drawn, or nothing to draw), or -1 with the
/// graph untouched when the measurement ID is unknown, a channel or the reference channel is
/// outside the measurement's channels, it has no lines, df (frequency types) or dt (time types)
/// is unusable, its arrays are shorter than its counts imply, or the type is "Gabor Spectrum"
/// without a pair record (or with Gabor divisions outside 2..50, or, on the analysis page, with a
/// record that holds no map: zv::analysis::HoldsGaborMap). On the analysis page "Gabor
/// Spectrum" draws the map of the pair's PhaseOption as an intensity plot over the division
/// indexes, scaled by ScalezArray and coloured by MakeGaborColorMap. The window's Active flag
/// becomes 1 in every case.
int DoPlotting_Sub(int panel, int page, const std::string& projID, const std::string& measIDText, int ref,
                   int ch, int type, int graph, project::MeasDispInfo& info, zv::numerics::DMatrix& traceX,
                   zv::numerics::DMatrix& traceY);

/// Draws the masks of the window's receiver pair as cyan bands from -180 to 180 on a graph of
/// the analysis page whose window is active (nothing on another graph or an inactive window);
/// the window's pair becomes the current measurement.
void DoPlotMasking(int panel, int graph);

/// Sets a cursor's cross-hair style, colour, mode, point style and attaches it to point `index`
/// of plot `plot`; failures (a plot of an earlier drawing) are ignored. The y axis is the left.
void SetGraphCursorRoutine(int panel, int graph, int plot, int index, int cursor, int crosshair, int color,
                           int mode, int pointStyle, int yAxis);

/// Writes the marker read-outs of the window of `graph` (DISPLAY_A or DISPLAY_B of the measurement
/// or the analysis page) for its markers as they sit now: none emptied; on a curve marker 1, and
/// with two markers marker 2 and the difference, in the formats of a committed marker move; on a
/// Gabor map marker 1 at the position over `pair`'s grid. The masking fields are left alone.
void ShowMarkerReadouts(int panel, int graph, const zv::project::PMeasInfo* pair);

/// The message the measurement page shows for "Gabor Spectrum".
inline constexpr char kGaborNeedsMaskingText[] = "Turn on the masking mode, first.";
/// Why a display window does not show the Gabor map of a pair without a record: channel A and B
/// (1-based) and the quoted measurement ID.
inline constexpr char kNoGaborMapsFormat[] =
    "Channels %d and %d of measurement %s have no Gabor maps: with the pair in window A, Calc on "
    "the Gabor panel (Masking > Gabor Transform) computes them.";

}  // namespace zv::app
