#pragma once
// The Gabor panel GABORPNL: shows and edits the Gabor settings of the receiver pair of display
// window A of the analysis page, which it names and follows, recomputes the pair's three maps and
// switches window B to them, and keeps the colour scale of the Gabor intensity plot. Showing the
// panel stores nothing; Calc, Update and Default give the pair its record when it has none
// (GetOrCreatePairRecord) and are refused with a message when window A shows no pair that can
// have one. Control callbacks act on the commit event (AdjustIntenseColor on value changed) and
// return 0, or -1 after a refusal.

#include "analysis/gabor/gabor_maps.h"
#include "project/measurement_records.h"

namespace zv::analysis {

/// What the maps of a pair need of its measurement: L and dt of the hardware set-up, the signed
/// spacing of receivers A and B, SmV4 divided by LengthUnitFactor, and the lines and upper end
/// of the measurement's band (MeasurementBand).
GaborPairInputs GaborInputsOf(const zv::project::HWSetup& hw, const zv::project::MeasSetup& ms, int chA,
                              int chB);

/// The three-map refresh of a pair with the wait cursor on, letting pending events run once.
void RefreshPairGaborMaps(project::PMeasInfo& pair, const GaborPairInputs& inputs);

/// The map of the PhaseOption of the pair of the analysis page's active window;
/// nothing without a pair record.
void CalcGabor(int panel);

/// Window A's pair and its settings into GABORPNL (initial time and frequency shown as 0, the
/// default final time and frequency shown where unset), then the colour scale; a pair without a
/// record shows the settings a first analysis would give it. Nothing is stored: the record keeps
/// the settings its maps were computed with. Nothing happens when window A shows no measurement.
void RefreshGaborSetup();

/// RefreshGaborSetup when the panel names another pair than window A's: after a redraw of the
/// analysis page whose window A shows another pair (a pick, an import, a removal, another
/// project), the panel shows the pair it works on. The current IDs stay as they were.
void FollowCurrentPairOnGaborPanel();

/// GABORPNL into the Gabor settings of window A's pair, whose record is made when missing; -1
/// with a message when window A shows no pair that can have one (then only the default threshold
/// is taken). Both ways the colour scale is redrawn. Returns 0 or -1.
int UpdateGaborConfig();

/// The colour map from the threshold of the active window's pair (the default threshold without a
/// record).
void MakeGaborColorMap();

/// The colour map, the colour bar on COLORSCALE, the level read-outs and the colour controls.
void RefreshGaborColorScale();

/// "Gabor Transform" of the Masking menu: shows GABORPNL as the active panel and refreshes it.
void GaborSetupCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// UPDATE: stores the panel and, for a pair with a record, computes its three maps with those
/// settings and redraws the analysis page, so that a map is drawn only under its own settings.
int GaborSetupUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// CALC: stores the panel, refreshes the three maps, shows them in window B unless a window
/// already shows a Gabor map, and redraws the analysis page. -1 when DISPBID has no entries.
int GaborCalcCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int GaborSetupCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// DEFAULTVALUE: default colours and threshold, the pair's default settings, then the refresh;
/// the maps are computed again with those settings and the analysis page redrawn.
int GaborDefaultCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int AdjustIntenseColor(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterGaborCallbacks();

}  // namespace zv::analysis
