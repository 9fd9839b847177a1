/*
 * Turns the usable frequency lines of a receiver pair into dispersion points, for the Masking
 * button and for the Dispersion > Calculate menu item. Both paths first get the pair's record and
 * data and call CalcPairIRF. They then build a DispersionInput from the measurement band, the
 * record's chosen phase and its masks, store the points with StoreDispersionPoints and redraw the
 * dispersion-curve page. Only the button path refuses a zero source distance or spacing, and it
 * does so before any record is created. It also reloads the wavelength filter and phase option
 * from the panels, while the menu path uses the values already held. When no point results,
 * NoPointReason builds the explanation from the counts that DispersionPoints returns.
 */
#include "analysis/panels/dispersion_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/rep_curve_data.h"
#include "project/frequency_band.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

// Refreshes the shared LengthUnitFactor from the measurement-setup panel, so that the steps that
// follow use the unit the panel now shows.
void ReadLengthUnit() {
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT,
                     zv::project::LengthUnitFactor);
}

// The input of the lines of the measurement's band, from its first line to its last.
DispersionInput BandInput(const PMeasInfo& record, const PairData& data) {
  const zv::project::FrequencyBand band = zv::project::MeasurementBand(*data.hw);
  DispersionInput input;
  input.lines = data.hw->nLines;
  input.firstLine = band.firstLine;
  input.lastLine = band.lastLine;
  input.df = data.hw->deltaF;
  input.spacing = data.Spacing();
  input.sourceDistance = data.SourceDistance();
  input.wavelengthFilter = zv::project::WavelengthFilter;
  // phase and maskFlags point into the record's vectors, so this input is valid only while the
  // record lives and those vectors keep their storage. The record's PhaseOption must be set before
  // the call.
  input.phase = ChosenPhase(record, record.PhaseOption).data();
  input.maskFlags = record.MaskFlag.data();
  return input;
}

// "a", "a and b", "a, b and c".
std::string Enumeration(const std::vector<std::string>& parts) {
  // Parts {"a","b","c"} give "a", then ", b" because 2 is not the size, then " and c" because 3
  // is. An empty vector gives an empty string.
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// The pair's record (created when missing) and its data; -1 when the data cannot support it.
int RecordAndData(const PairSelection& pair, PMeasInfo*& record, PairData& data) {
  // The record step runs first, and if it fails the pair's data is never read.
  if (GetOrCreatePairRecord(pair.projID, pair.measID, pair.chA, pair.chB, record) < 0) return -1;
  return FindPairData(pair.projID, pair.measID, pair.chA, pair.chB, data);
}

}  // namespace

const std::vector<double>& ChosenPhase(const PMeasInfo& record, int phaseOption) {
  // Any option other than 1 or 2, including an out-of-range value, falls back to the original
  // phase.
  if (phaseOption == 1) return record.PhaseEnhanced;
  if (phaseOption == 2) return record.PhaseBackbone;
  return record.PhaseOriginal;
}

void StoreDispersionPoints(PMeasInfo& record, const DispersionPointSet& points) {
  // Points beyond the record's capacity are dropped: 120 velocities with a DispVel of size 100
  // store 100. Older entries past count stay in the arrays, but NumDispPoints marks where the
  // valid ones end.
  const std::size_t count = std::min(points.velocity.size(), record.DispVel.size());
  std::copy_n(points.velocity.begin(), count, record.DispVel.begin());
  std::copy_n(points.frequency.begin(), count, record.DispFreq.begin());
  std::copy_n(points.wavelength.begin(), count, record.DispWavelength.begin());
  record.NumDispPoints = static_cast<int>(count);
  record.Included = count > 0 ? 1 : 0;
}

namespace {

// Why the lines of `input` gave no point.
std::string NoPointReason(const DispersionInput& input, const DispersionPointSet& points, double bandEnd) {
  using zv::project::Printf;
  // Checked in order: an empty band, then one cause that covers every line, then a breakdown by
  // count.
  if (points.lines == 0)
    return Printf("no frequency line lies inside the analysis band, which ends at %g Hz", bandEnd);
  // With first 10, 5 lines and df 2, this gives "from 20 to 28 Hz".
  const std::string range =
      Printf("from %g to %g Hz", points.first * input.df, (points.first + points.lines - 1) * input.df);
  const std::string filter = Printf(
      "the wavelength filter %g (a wavelength times %g must not exceed the "
      "source distance %g)",
      input.wavelengthFilter, input.wavelengthFilter, input.sourceDistance);
  if (points.masked == points.lines) return "every line " + range + " lies inside a mask";
  if (points.noWavelength == points.lines) return "no line " + range + " has a positive unwrapped phase";
  if (points.filtered == points.lines) return "no line " + range + " passes " + filter;
  // Mixed causes, e.g. "of the 5 lines from 20 to 28 Hz, 2 lie inside masks and 3 do not pass the
  // wavelength filter ...".
  std::vector<std::string> parts;
  if (points.masked > 0) parts.push_back(Printf("%d lie inside masks", points.masked));
  if (points.noWavelength > 0)
    parts.push_back(Printf("%d have no positive unwrapped phase", points.noWavelength));
  if (points.filtered > 0) parts.push_back(Printf("%d do not pass ", points.filtered) + filter);
  return Printf("of the %d lines ", points.lines) + range + ", " + Enumeration(parts);
}

// The points of the band's lines into the record, then the dispersion-curve page; a pair left
// without a point is named, with the reason, in one message.
void CalcBandPoints(const PairSelection& pair, PMeasInfo& record, const PairData& data) {
  const DispersionInput input = BandInput(record, data);
  const DispersionPointSet points = DispersionPoints(input);
  StoreDispersionPoints(record, points);
  // The page is redrawn before any message, so it already shows the pair's new state while the
  // message is up.
  DispCurvPlot(1);
  if (record.NumDispPoints > 0) return;
  const std::string reason = NoPointReason(input, points, zv::project::MeasurementBand(*data.hw).end);
  zv::ui::MessagePopup(zv::project::ProgramTitle,
                       "No dispersion point for " + CurveLabel(pair.measID, record) + ": " + reason + ".");
}

}  // namespace

int CalcButtonDispersion(const PairSelection& pair) {
  PairData data;
  if (FindPairData(pair.projID, pair.measID, pair.chA, pair.chB, data) < 0) return -1;
  // Read before the distance check, so the check and the analysis use the panel's current unit.
  ReadLengthUnit();
  if (data.SourceDistance() == 0.0 || data.Spacing() == 0.0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, "Source and/or Receiver locations are not specified.");
    return -1;
  }
  // Refused before: the pair is analysed, and gets its record, only once the button acts.
  PMeasInfo* record = nullptr;
  // The data is fetched again here, now with the record in place.
  if (RecordAndData(pair, record, data) < 0) return -1;
  CalcPairIRF(0, data, *record);
  // The filter and phase option must be read before CalcBandPoints, because BandInput takes both
  // from here.
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), zv::res::MEASSETUP_HYX_WLENFILTER,
                     zv::project::WavelengthFilter);
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotSASW), zv::res::SASW_DISPCURV_OPTION,
                     record->PhaseOption);
  CalcBandPoints(pair, *record, data);
  return 0;
}

int CalcMenuDispersion(const PairSelection& pair) {
  PMeasInfo* record = nullptr;
  PairData data;
  // No distance check: a pair with zero distances still goes through the analysis.
  if (RecordAndData(pair, record, data) < 0) return -1;
  ReadLengthUnit();
  // Keeps the record's stored phase option and the current global wavelength filter.
  CalcPairIRF(0, data, *record);
  CalcBandPoints(pair, *record, data);
  return 0;
}

int MaskingCalcDispCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  int trace = 0;
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotSASW), zv::res::SASW_TRACE_ONOFF, trace);
  // A trace value of 1 means window B alone, where masking is refused.
  if (trace == 1) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, "Masking is enabled only on Window A.");
    return -1;
  }
  PairSelection pair;
  if (LookupCurrentPair(0, pair) < 0) return -1;
  return CalcButtonDispersion(pair);
}

void MaskingCalcDispMenuCallback(int /*menuBar*/, int /*menuItem*/, void*, int /*panel*/) {
  PairSelection pair;
  if (LookupCurrentPair(0, pair) < 0) return;
  CalcMenuDispersion(pair);
}

int RegisterDispersionCallbacks() {
  int status = 0;
  // Both registrations are attempted, and the first failure is the one returned.
  if (int s = zv::ui::RegisterCtrlCallback("MaskingCalcDispCallback", &MaskingCalcDispCallback); s < 0)
    status = s;
  if (int s = zv::ui::RegisterMenuCallback("MaskingCalcDispMenuCallback", &MaskingCalcDispMenuCallback);
      s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::analysis
