/*
 * Holds the control constants of the three pages in fixed tables and maps between page numbers,
 * panel handles and window graphs. PageControlsOf and PanelOfPage go from a page number to its
 * controls and its panel. PageOfPanel goes back from a handle, and WindowOfGraph tells which
 * window a graph control belongs to.
 */
#include "app/display_controls.h"

#include "project/resource/measpanel.h"
#include "project/resource/pulse.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"

using zv::project::kAnalysisPage;
using zv::project::kMeasurementPage;
using zv::project::kSlotPULSE;
using zv::project::kSlotSASW;
using zv::project::kWaveformPage;
using zv::project::PanelHandle;

namespace zv::app {
namespace {

using namespace zv::res;

const PageCtrls kMeasPage = {
    kMeasurementPage,
    {MEASPANEL_DISPAID, MEASPANEL_DISPACHNL, MEASPANEL_DISPA_REFCHNL, MEASPANEL_DISPATYPE,
     MEASPANEL_DISPLAY_A, MEASPANEL_DISPA_XMIN, MEASPANEL_DISPA_XMAX_UNIT, MEASPANEL_DISPA_YMIN,
     MEASPANEL_DISPA_YMAX, MEASPANEL_DISPA_YUNIT, MEASPANEL_DISPAMARKER1COORD, MEASPANEL_DISPAMARKER2COORD,
     MEASPANEL_DISPADELTAX},
    {MEASPANEL_DISPBID, MEASPANEL_DISPBCHNL, MEASPANEL_DISPB_REFCHNL, MEASPANEL_DISPBTYPE,
     MEASPANEL_DISPLAY_B, MEASPANEL_DISPB_XMIN, MEASPANEL_DISPB_XMAX_UNIT, MEASPANEL_DISPB_YMIN,
     MEASPANEL_DISPB_YMAX, MEASPANEL_DISPB_YUNIT, MEASPANEL_DISPBMARKER1COORD, MEASPANEL_DISPBMARKER2COORD,
     MEASPANEL_DISPBDELTAX},
    MEASPANEL_TRACE_ONOFF,
    MEASPANEL_VOLT_UNIT,
    MEASPANEL_LOG_LINEAR,
    MEASPANEL_MARKERS_ONOFF};

const PageCtrls kSaswPage = {
    kAnalysisPage,
    {SASW_DISPAID, SASW_DISPACHNL, SASW_DISPA_REFCHNL, SASW_DISPATYPE, SASW_DISPLAY_A, SASW_DISPA_XMIN,
     SASW_DISPA_XMAX_UNIT, SASW_DISPA_YMIN, SASW_DISPA_YMAX, SASW_DISPA_YUNIT, SASW_DISPAMARKER1COORD,
     SASW_DISPAMARKER2COORD, SASW_DISPADELTAX},
    {SASW_DISPBID, SASW_DISPBCHNL, SASW_DISPB_REFCHNL, SASW_DISPBTYPE, SASW_DISPLAY_B, SASW_DISPB_XMIN,
     SASW_DISPB_XMAX_UNIT, SASW_DISPB_YMIN, SASW_DISPB_YMAX, SASW_DISPB_YUNIT, SASW_DISPBMARKER1COORD,
     SASW_DISPBMARKER2COORD, SASW_DISPBDELTAX},
    SASW_TRACE_ONOFF,
    SASW_VOLT_UNIT,
    SASW_LOG_LINEAR,
    SASW_MARKERS_ONOFF};

// The waveform panel has no ID ring, so its windows show measID; it also has no read-outs and no
// setting controls.
const PageCtrls kPulsePanel = {
    kWaveformPage,
    {0, PULSE_DISPACHNL, PULSE_DISPA_REFCHNL, PULSE_DISPATYPE, PULSE_DISPLAY_A, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, PULSE_DISPBCHNL, PULSE_DISPB_REFCHNL, PULSE_DISPBTYPE, PULSE_DISPLAY_B, 0, 0, 0, 0, 0, 0, 0, 0},
    0,
    0,
    0,
    0};

}  // namespace

const PageCtrls& PageControlsOf(int page) {
  if (page == kMeasurementPage) return kMeasPage;
  return page == kWaveformPage ? kPulsePanel : kSaswPage;
}

// A panel of 0 is ruled out first, so a slot handle of 0 never counts as SASW or PULSE; such a
// panel lands on the measurement page.
int PageOfPanel(int panel) {
  if (panel != 0 && panel == PanelHandle(kSlotSASW)) return kAnalysisPage;
  if (panel != 0 && panel == PanelHandle(kSlotPULSE)) return kWaveformPage;
  return kMeasurementPage;
}

int PanelOfPage(int page) {
  if (page == kMeasurementPage) return PanelHandle(project::kSlotMEASPANEL);
  return PanelHandle(page == kWaveformPage ? kSlotPULSE : kSlotSASW);
}

// Picks the read-outs of the window being drawn. Window A is tested first, and a control that is
// neither graph gives -1.
int WindowOfGraph(const PageCtrls& page, int graph) {
  if (graph == page.a.graph) return 0;
  if (graph == page.b.graph) return 1;
  return -1;
}

}  // namespace zv::app
