#pragma once
// The two commands that turn the usable frequency lines of the current receiver pair into
// dispersion points (frequency i * df, phase velocity, wavelength), stored in the pair record
// with its include flag (1 when there is at least one point): the Masking group's button
// MASKINGCALCDISP (also the last step of the batch command "masking") and the menu item
// Dispersion > Calculate. Both end by redrawing the dispersion-curve page.

#include <string>
#include <vector>

#include "analysis/pair/dispersion_points.h"
#include "analysis/panels/pair_selection.h"
#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// The unwrapped phase a phase option chooses: 0 Original, 1 Enhanced, 2 Backbone.
const std::vector<double>& ChosenPhase(const project::PMeasInfo& record, int phaseOption);

/// Replaces the record's points; Included = 1 when there is at least one, else 0.
void StoreDispersionPoints(project::PMeasInfo& record, const DispersionPointSet& points);

/// The button's work for a pair: record (created when missing), refusal of a source distance or
/// spacing of 0, windows and phases, then the points of the lines of the measurement's band
/// (MeasurementBand, from its first line to its last) with the phase of DISPCURV_OPTION (stored
/// as the record's phase option) and the wavelength filter of MEASSETUP. A pair left without a
/// point (kept, excluded) is named with the reason in one message, "No dispersion point for
/// <pair>: <reason>.": the pair by its label in the dispersion-curve page's lists (CurveLabel),
/// the reason no line inside the band, every line inside a mask, no positive unwrapped phase, no
/// line passing the wavelength filter (with its value), or how many lines each of these took.
/// Returns 0, or -1 after a refusal or for a pair without data.
int CalcButtonDispersion(const PairSelection& pair);

/// The menu command's work for a pair: no distance check, the lines of the measurement's band,
/// the record's stored phase option and the current wavelength filter; a pair left without a
/// point is named as by the button. Returns 0, or -1 for a pair without data.
int CalcMenuDispersion(const PairSelection& pair);

/// MASKINGCALCDISP: refused on window B alone ("Masking is enabled only on Window A."), then
/// CalcButtonDispersion for the active window's pair. 0, or -1.
int MaskingCalcDispCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// Dispersion > Calculate: CalcMenuDispersion for the active window's pair.
void MaskingCalcDispMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the two commands. Returns 0 or the first failure.
int RegisterDispersionCallbacks();

}  // namespace zv::analysis
