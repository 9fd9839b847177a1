#pragma once
// The controls of display windows A and B on the measurement page MEASPANEL (page 0) and the
// analysis page SASW (page 1): both pages carry the same controls under their own constants.

namespace zv::app {

inline constexpr int kMeasurementPage = 0;
inline constexpr int kAnalysisPage = 1;

/// The controls of one window of one page.
struct WindowCtrls {
  int idRing;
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
  int page;  ///< kMeasurementPage or kAnalysisPage
  WindowCtrls a;
  WindowCtrls b;
  int traceOnOff;
  int voltUnit;
  int logLinear;
  int markers;
};

/// The controls of page 0 or 1 (any value other than 0 is the analysis page).
const PageCtrls& PageControlsOf(int page);
/// The page a panel handle shows (the analysis page's handle gives 1, anything else 0).
int PageOfPanel(int panel);
/// The panel handle of page 0 or 1.
int PanelOfPage(int page);
/// The window (0 A, 1 B) whose graph is `graph` on the page, -1 for another control.
int WindowOfGraph(const PageCtrls& page, int graph);

}  // namespace zv::app
