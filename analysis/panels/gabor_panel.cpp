/*
 * Drives the Gabor panel GABORPNL. It shows the settings of window A's receiver pair, stores
 * edited settings into that pair record's GaborConfig, recomputes the pair's maps and keeps the
 * colour bar in step with the shared GaborColorScale. FindPairOfWindow turns a window into IDs,
 * key, records and pair record, and as a side effect it sets the global ProjID and measID.
 * FollowCurrentPairOnGaborPanel restores those two globals after its lookup. The panel's ID fields
 * and ShownChannelA/B record which pair the panel shows, so a refresh happens only when that pair
 * changes. Commands that store settings go through AnalysedCurrentPair, which creates a missing
 * record; Update, Calc and Default then recompute the maps and redraw the analysis page.
 */
#include "analysis/panels/gabor_panel.h"

#include <memory>
#include <string>

#include "analysis/gabor/gabor_colors.h"
#include "analysis/panels/auto_masking_callback.h"
#include "analysis/panels/current_pair.h"
#include "analysis/panels/pair_analysis.h"
#include "project/records/display_settings.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "project/frequency_band.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/display_state.h"
#include "project/shell_hooks.h"

using zv::project::GaborColorScale;
using zv::project::GaborConfigSet;
using zv::project::kGaborDivisionsMax;
using zv::project::PMeasInfo;

namespace zv::analysis {
namespace {

namespace ui = zv::ui;
using namespace zv::res;

// A receiver pair with its records; key -1 when the IDs name no measurement.
struct CurrentPair {
  int key = -1;
  int chA = 0;
  int chB = 0;
  zv::project::KeyRecords records;
  // Null when the pair has no record yet; Usable then reports the pair as unusable.
  PMeasInfo* pair = nullptr;
};

// The pair of a display window of the analysis page (SASW_DISPLAY_A or SASW_DISPLAY_B; any other
// value: the window TRACE_ONOFF makes active), its IDs made the current ones.
CurrentPair FindPairOfWindow(int window) {
  CurrentPair c;
  // LookupID writes the global project and measurement IDs, which every later lookup then reads.
  LookupID(zv::project::ProjID, zv::project::measID, window, c.chA, c.chB);
  c.key = zv::project::GetKeyFromID(zv::project::ProjID, zv::project::measID);
  if (c.key < 0) return c;
  std::string project;
  std::string measurement;
  zv::project::GetInfoFromKey(c.key, project, measurement, c.records);
  // Only the record pointer is kept; the position is discarded.
  int position = -1;
  zv::project::GetPairMInfoFromKey(c.key, c.chA, c.chB, project, measurement, c.pair, position);
  return c;
}

// The pair the panel names and acts on: window A's.
CurrentPair FindCurrentPair() {
  return FindPairOfWindow(SASW_DISPLAY_A);
}

// The channels of the pair the panel last showed (its IDs are on the panel).
int ShownChannelA = -1;
// Both start at -1, so the first comparison with a real channel always forces a refresh.
int ShownChannelB = -1;

constexpr char kNoPairText[] =
    "Window A of the analysis page shows no receiver pair whose Gabor maps can be computed.";

bool Usable(const CurrentPair& c) {
  // A map computation needs the pair record together with its hardware and measurement setups.
  return c.pair != nullptr && c.records.hw != nullptr && c.records.meas != nullptr;
}

int GaborPanel() {
  return zv::project::PanelHandle(zv::project::kSlotGABORPNL);
}

double DoubleVal(int panel, int control) {
  double v = 0.0;
  ui::GetCtrlVal(panel, control, v);
  return v;
}

int IntVal(int panel, int control) {
  int v = 0;
  ui::GetCtrlVal(panel, control, v);
  return v;
}

// Selects the entry of a ring whose label is `label`; the ring keeps its selection otherwise.
void SelectLabel(int panel, int ring, const std::string& label) {
  int count = 0;
  ui::GetNumListItems(panel, ring, count);
  // The first matching label wins.
  for (int i = 0; i < count; ++i) {
    std::string text;
    ui::GetLabelFromIndex(panel, ring, i, text);
    if (text == label) {
      ui::SetCtrlIndex(panel, ring, i);
      return;
    }
  }
}

}  // namespace

GaborPairInputs GaborInputsOf(const zv::project::HWSetup& hw, const zv::project::MeasSetup& ms, int chA,
                              int chB) {
  GaborPairInputs inputs;
  inputs.lines = hw.nLines;
  inputs.dt = hw.deltaT;
  const int receivers = static_cast<int>(ms.recLoc.size());
  // Spacing is set only when both channels index recLoc; otherwise it keeps its default. With
  // recLoc {0, 2, 5}, chA 0 and chB 2 it is 5, and it is negative when chB lies before chA.
  if (chA >= 0 && chA < receivers && chB >= 0 && chB < receivers)
    inputs.spacing = ms.recLoc[static_cast<std::size_t>(chB)] - ms.recLoc[static_cast<std::size_t>(chA)];
  // Takes the fourth Sm entry, divided by the current length-unit factor.
  inputs.smV4 = project::IRFVelocities.Sm[3] / zv::project::LengthUnitFactor;
  const zv::project::FrequencyBand band = zv::project::MeasurementBand(hw);
  inputs.firstLine = band.firstLine;
  inputs.dataLines = band.DataLineCount();
  inputs.upperFrequency = band.end;
  return inputs;
}

void RefreshPairGaborMaps(PMeasInfo& pair, const GaborPairInputs& inputs) {
  // System events are processed so the wait cursor appears before the computation blocks.
  ui::SetWaitCursor(1);
  ui::ProcessSystemEvents();
  RefreshGaborMaps(pair, inputs);
  ui::SetWaitCursor(0);
}

void CalcGabor(int /*panel: the analysis page, read through LookupID*/) {
  // Window 0 selects the active window, not window A as the panel commands use. An unusable pair
  // returns silently.
  CurrentPair c = FindPairOfWindow(0);
  if (!Usable(c)) return;
  ui::SetWaitCursor(1);
  ui::ProcessSystemEvents();
  CalcGaborMap(*c.pair, GaborInputsOf(*c.records.hw, *c.records.meas, c.chA, c.chB));
  ui::SetWaitCursor(0);
}

void RefreshGaborSetup() {
  CurrentPair c = FindCurrentPair();
  if (c.key < 0 || c.records.hw == nullptr || c.records.meas == nullptr) return;
  // Shown, not stored: a pair without a record shows the settings a first analysis would give
  // it, and a record's unset final time and frequency appear as its maps would take them.
  std::unique_ptr<PMeasInfo> scratch;
  // The scratch record only supplies the starting settings and is freed when the function returns.
  if (c.pair == nullptr) {
    scratch = MakePMeasDataNode(zv::project::ProjID, zv::project::measID, c.chA, c.chB);
    if (!scratch) return;
  }
  GaborConfigSet g = c.pair != nullptr ? c.pair->GaborConfig : scratch->GaborConfig;
  const GaborPairInputs inputs = GaborInputsOf(*c.records.hw, *c.records.meas, c.chA, c.chB);
  // An unset final time resets the final frequency too. A final time of 0 with a final frequency
  // of 40 shows the derived time and the band's upper frequency, not 40.
  if (g.FINALTIME <= 0.0) {
    g.FINALTIME = GaborDefaultFinalTime(inputs, false);
    g.FINALFREQ = inputs.upperFrequency;
  }
  if (g.FINALFREQ <= 0.0) g.FINALFREQ = inputs.upperFrequency;
  const int p = GaborPanel();
  ui::SetCtrlVal(p, GABORPNL_PROJID, zv::project::ProjID);
  ui::SetCtrlVal(p, GABORPNL_MEASID, zv::project::measID);
  ShownChannelA = c.chA;
  ShownChannelB = c.chB;
  ui::SetCtrlVal(p, GABORPNL_BAND, g.BAND);
  ui::SetCtrlVal(p, GABORPNL_BETA, g.BETA);
  // The initial time and frequency are always shown as 0, whatever the record holds.
  ui::SetCtrlVal(p, GABORPNL_INITTIME, 0.0);
  ui::SetCtrlVal(p, GABORPNL_FINALTIME, g.FINALTIME);
  ui::SetCtrlVal(p, GABORPNL_TIMEDIV, g.TIMEDIV);
  ui::SetCtrlVal(p, GABORPNL_INITFREQ, 0.0);
  ui::SetCtrlVal(p, GABORPNL_FINALFREQ, g.FINALFREQ);
  ui::SetCtrlVal(p, GABORPNL_FREQDIV, g.FREQDIV);
  ui::SetCtrlVal(p, GABORPNL_NCONTLEVEL, g.NCONTLEVEL);
  ui::SetCtrlVal(p, GABORPNL_CNTTHRESHOLD, g.CNTTHRESHOLD);
  RefreshGaborColorScale();
}

void FollowCurrentPairOnGaborPanel() {
  // Copies taken before FindCurrentPair overwrites the global IDs.
  const std::string projID = zv::project::ProjID;
  const std::string measIDText = zv::project::measID;
  const CurrentPair c = FindCurrentPair();
  std::string namedProject;
  std::string namedMeasurement;
  ui::GetCtrlVal(GaborPanel(), GABORPNL_PROJID, namedProject);
  ui::GetCtrlVal(GaborPanel(), GABORPNL_MEASID, namedMeasurement);
  // The panel is refreshed only when the shown project, measurement or either channel differs from
  // window A's pair.
  if (namedProject != zv::project::ProjID || namedMeasurement != zv::project::measID ||
      ShownChannelA != c.chA || ShownChannelB != c.chB)
    RefreshGaborSetup();
  // The globals are restored to the values taken before the lookup.
  zv::project::ProjID = projID;
  zv::project::measID = measIDText;
}

namespace {

// The pair the panel's commands act on, with its record made when missing (they store its
// settings or compute its maps): false, with a message, when window A shows no pair whose
// data can give one.
bool AnalysedCurrentPair(CurrentPair& c) {
  c = FindCurrentPair();
  // A record is created only when the IDs name a measurement with both setups.
  if (c.key >= 0 && c.records.hw != nullptr && c.records.meas != nullptr && c.pair == nullptr)
    GetOrCreatePairRecord(zv::project::ProjID, zv::project::measID, c.chA, c.chB, c.pair);
  if (Usable(c)) return true;
  ui::MessagePopup(zv::project::ProgramTitle, kNoPairText);
  return false;
}

void StorePanel(GaborConfigSet& g) {
  const int p = GaborPanel();
  // All ten fields are read back, including the initial time and frequency that RefreshGaborSetup
  // shows as 0.
  g.BAND = DoubleVal(p, GABORPNL_BAND);
  g.BETA = DoubleVal(p, GABORPNL_BETA);
  g.INITTIME = DoubleVal(p, GABORPNL_INITTIME);
  g.FINALTIME = DoubleVal(p, GABORPNL_FINALTIME);
  g.TIMEDIV = IntVal(p, GABORPNL_TIMEDIV);
  g.INITFREQ = DoubleVal(p, GABORPNL_INITFREQ);
  g.FINALFREQ = DoubleVal(p, GABORPNL_FINALFREQ);
  g.FREQDIV = IntVal(p, GABORPNL_FREQDIV);
  g.NCONTLEVEL = IntVal(p, GABORPNL_NCONTLEVEL);
  g.CNTTHRESHOLD = DoubleVal(p, GABORPNL_CNTTHRESHOLD);
}

}  // namespace

int UpdateGaborConfig() {
  CurrentPair c;
  int result = -1;
  if (AnalysedCurrentPair(c)) {
    // Settings go into window A's pair record.
    StorePanel(c.pair->GaborConfig);
    result = 0;
  } else {
    // With no pair, the panel's threshold still drives the colour map through the shared default.
    GaborColorScale.defaultThreshold = DoubleVal(GaborPanel(), GABORPNL_CNTTHRESHOLD);
  }
  RefreshGaborColorScale();
  return result;
}

void MakeGaborColorMap() {
  // The map is drawn for the active window's pair.
  const CurrentPair c = FindPairOfWindow(0);
  // The threshold comes from the active window's record, or the shared default when that window
  // has no record.
  const double threshold =
      c.pair != nullptr ? c.pair->GaborConfig.CNTTHRESHOLD : GaborColorScale.defaultThreshold;
  BuildGaborColorMap(threshold, GaborColorScale);
}

void RefreshGaborColorScale() {
  MakeGaborColorMap();
  const int p = GaborPanel();
  project::GaborColorScaleSet& s = GaborColorScale;
  // The previous bar is deleted first, so repeated refreshes never stack plots.
  if (s.colorBarPlot > 0) ui::DeleteGraphPlot(p, GABORPNL_COLORSCALE, s.colorBarPlot);
  s.colorBarPlot = 0;
  // Two columns by four rows, row r holding entry r twice.
  double bar[8];
  ui::ColorMapEntry entries[4];
  for (int r = 0; r < 4; ++r) {
    // Each row holds its entry's value in both columns, so the bar shows four bands from low to
    // high.
    bar[2 * r] = bar[2 * r + 1] = s.colorMap[static_cast<std::size_t>(r)].value;
    entries[r] = {s.colorMap[static_cast<std::size_t>(r)].value,
                  s.colorMap[static_cast<std::size_t>(r)].color};
  }
  const int handle = ui::PlotIntensity(p, GABORPNL_COLORSCALE, bar, 2, 4, entries, 4, 0x000000, true, true);
  // A failed plot leaves the handle at 0, so the next refresh deletes nothing.
  if (handle > 0) s.colorBarPlot = handle;
  const int readouts[4] = {GABORPNL_LOCOLORVAL, GABORPNL_INTCOLORVAL1, GABORPNL_INTCOLORVAL2,
                           GABORPNL_HICOLORVAL};
  for (int r = 0; r < 4; ++r)
    ui::SetCtrlVal(p, readouts[r],
                   zv::project::Printf("%.1f", s.colorMap[static_cast<std::size_t>(r)].value));
  ui::SetCtrlVal(p, GABORPNL_LOCOLOR, s.LOCOLOR);
  ui::SetCtrlVal(p, GABORPNL_INTCOLOR1, s.INTCOLOR1);
  ui::SetCtrlVal(p, GABORPNL_INTCOLOR2, s.INTCOLOR2);
  ui::SetCtrlVal(p, GABORPNL_HICOLOR, s.HICOLOR);
}

void GaborSetupCallback(int, int, void*, int) {
  const int p = GaborPanel();
  ui::DisplayPanel(p);
  ui::SetActivePanel(p);
  RefreshGaborSetup();
}

namespace {

// The current pair's three maps computed again with the settings its record now holds, so that
// no map is drawn under settings it was not computed with. False without a usable pair.
bool RecomputeCurrentMaps(CurrentPair& c) {
  if (!Usable(c)) return false;
  RefreshPairGaborMaps(*c.pair, GaborInputsOf(*c.records.hw, *c.records.meas, c.chA, c.chB));
  return true;
}

}  // namespace

int GaborSetupUpdateCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  // UpdateGaborConfig has already shown a message when it returns -1.
  if (UpdateGaborConfig() < 0) return -1;
  // A fresh lookup, because the pair UpdateGaborConfig used is local to it.
  CurrentPair c = FindCurrentPair();
  if (RecomputeCurrentMaps(c)) zv::project::RedrawPage(zv::project::kAnalysisPage);
  return 0;
}

int GaborCalcCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  if (UpdateGaborConfig() < 0) return -1;
  CurrentPair c = FindCurrentPair();
  if (!RecomputeCurrentMaps(c)) return -1;
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  constexpr int kGabor = zv::project::kGaborSpectrum;
  // If neither display window shows a Gabor spectrum, window B is switched to this pair's map. If
  // SelectLabel finds no match, the ID ring keeps its previous selection.
  if (IntVal(sasw, SASW_DISPATYPE) != kGabor && IntVal(sasw, SASW_DISPBTYPE) != kGabor) {
    ui::SetCtrlVal(sasw, SASW_DISPB_REFCHNL, c.chA);
    ui::SetCtrlVal(sasw, SASW_DISPBCHNL, c.chB);
    ui::SetCtrlVal(sasw, SASW_DISPBTYPE, kGabor);
    SelectLabel(sasw, SASW_DISPBID, zv::project::measID);
    int entries = 0;
    ui::GetNumListItems(sasw, SASW_DISPBID, entries);
    // An empty ID list stops the command before any redraw.
    if (entries <= 0) return -1;
  }
  zv::project::RedrawPage(zv::project::kAnalysisPage);
  return 0;
}

int GaborSetupCancelCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ui::HidePanel(GaborPanel());
  return 0;
}

int GaborDefaultCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  // The colours are reset first, so even without a pair the bar is redrawn with the default
  // colours before -1 is returned.
  project::SetGaborColorDefaults(GaborColorScale);
  CurrentPair c;
  if (!AnalysedCurrentPair(c)) {
    RefreshGaborColorScale();
    return -1;
  }
  GaborConfigSet& g = c.pair->GaborConfig;
  // Zeroing the final time and frequency lets RefreshGaborSetup show the values derived from the
  // band.
  g.INITTIME = g.FINALTIME = g.INITFREQ = g.FINALFREQ = 0.0;
  g.BETA = 3.0;
  g.BAND = 0.5;
  g.TIMEDIV = kGaborDivisionsMax;
  g.FREQDIV = kGaborDivisionsMax;
  g.NCONTLEVEL = 10;
  g.CNTTHRESHOLD = 75.0;
  RefreshGaborSetup();
  // The maps follow the default settings, as they follow those Update stores.
  if (RecomputeCurrentMaps(c)) zv::project::RedrawPage(zv::project::kAnalysisPage);
  return 0;
}

int AdjustIntenseColor(int, int, int event, void*, int, int) {
  // Reacts to value changes rather than commits, so the bar follows each ring as it changes.
  if (event != ui::kEventValueChanged) return 0;
  const int p = GaborPanel();
  GaborColorScale.LOCOLOR = IntVal(p, GABORPNL_LOCOLOR);
  GaborColorScale.INTCOLOR1 = IntVal(p, GABORPNL_INTCOLOR1);
  GaborColorScale.INTCOLOR2 = IntVal(p, GABORPNL_INTCOLOR2);
  GaborColorScale.HICOLOR = IntVal(p, GABORPNL_HICOLOR);
  RefreshGaborColorScale();
  return 0;
}

int RegisterGaborCallbacks() {
  int status = 0;
  // Every registration is attempted, and only the first failure is kept.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterMenuCallback("GaborSetupCallback", &GaborSetupCallback));
  keep(ui::RegisterCtrlCallback("GaborSetupUpdateCallback", &GaborSetupUpdateCallback));
  keep(ui::RegisterCtrlCallback("GaborCalcCallback", &GaborCalcCallback));
  keep(ui::RegisterCtrlCallback("GaborSetupCancelCallback", &GaborSetupCancelCallback));
  keep(ui::RegisterCtrlCallback("GaborDefaultCallback", &GaborDefaultCallback));
  keep(ui::RegisterCtrlCallback("AdjustIntenseColor", &AdjustIntenseColor));
  // MaskingAutoCallback is registered here along with the Gabor panel's callbacks.
  keep(ui::RegisterCtrlCallback("MaskingAutoCallback", &MaskingAutoCallback));
  return status;
}

}  // namespace zv::analysis
