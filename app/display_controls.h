#pragma once
// The controls of display windows A and B on the measurement page MEASPANEL (page 0), the
// analysis page SASW (page 1) and the waveform panel PULSE (page 2): each carries the windows'
// controls under its own constants. The waveform panel has only the channel, reference-channel
// and type rings and the graphs; its other entries are 0 (no such control). It shows the current
// measurement and draws what the measurement page draws.

#include "project/display_state.h"

namespace zv::app {

/// The controls of one window of one page.
struct WindowCtrls {
  int idRing;  ///< 0: the window shows the current measurement (measID)
  int channelRing;
  int refRing;
  int typeRing;
  int graph;
  int xMin;  ///< read-outs under the graph
  int xMaxUnit;
  int yMin;
  int yMax;
  int yUnit;
  int marker1;  ///< marker read-outs
  int marker2;
  int deltaX;
};

struct PageCtrls {
  int page;  ///< kMeasurementPage, kAnalysisPage or kWaveformPage
  WindowCtrls a;
  WindowCtrls b;
  int traceOnOff;  ///< 0: no active-window ring and no setting controls
  int voltUnit;
  int logLinear;
  int markers;
};

/// The controls of page 0, 1 or 2 (any other value is the analysis page).
const PageCtrls& PageControlsOf(int page);
/// The page a panel handle shows (the analysis page's handle gives 1, the waveform panel's 2,
/// anything else 0).
int PageOfPanel(int panel);
/// The panel handle of page 0, 1 or 2.
int PanelOfPage(int page);
/// The window (0 A, 1 B) whose graph is `graph` on the page, -1 for another control.
int WindowOfGraph(const PageCtrls& page, int graph);

}  // namespace zv::app
