#pragma once
// The Gabor panel GABORPNL: shows and edits the Gabor settings of the current receiver pair
// (the active display window of the analysis page), recomputes the pair's three maps and
// switches window B to them, and keeps the colour scale of the Gabor intensity plot. Control
// callbacks act on the commit event (AdjustIntenseColor on value changed) and return 0.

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

/// The map of the current pair's PhaseOption (the analysis page `panel`'s active window);
/// nothing without a pair record.
void CalcGabor(int panel);

/// The current pair's settings into GABORPNL (initial time and frequency shown as 0, the default
/// final time and frequency stored where unset), then the colour scale; nothing without a pair
/// record. The record keeps the initial time and frequency its maps were computed with.
void RefreshGaborSetup();

/// In the window, RefreshGaborSetup when the panel names another measurement than that of the
/// current pair, which has a record: after a redraw of the analysis page whose window shows a
/// measurement anew (an import, a removal, another project), the panel shows and stores the
/// settings of the pair it works on. The current IDs stay as they were.
void FollowCurrentPairOnGaborPanel();

/// GABORPNL into the current pair's Gabor settings; -1 without a pair record (then only the
/// default threshold is taken). Both ways the colour scale is redrawn. Returns 0 or -1.
int UpdateGaborConfig();

/// The colour map from the current pair's threshold (the default threshold without a record).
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
