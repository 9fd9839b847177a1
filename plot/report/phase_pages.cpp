// The phase-spectra pages: per pair record the wrapped phase of the frequency response and of
// the smoothed impulse-response spectrum over its frequency lines, under grey boxes for its
// masks; four graphs a page from top to bottom.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/frequency_band.h"
#include "project/shell_globals.h"
#include "platform/ui/popups.h"
#include "plot/ps_document.h"
#include "plot/ps_primitives.h"
#include "plot/report/report_graph.h"
#include "plot/report/report_pages.h"

namespace zv::plot::report {

namespace {

// Graph slots run from 1 (top) to 4 (bottom) on each page.
constexpr int kGraphsPerPage = 4;

// Lines 0..count-1 of a pair, of which those of the band are drawn: never more than the
// measurement's lines and the pair's arrays hold.
int LineCount(const zv::project::HWSetup& hw, const zv::project::PMeasInfo& pair) {
  // The count is the smaller of the band's data lines and the hardware's lines, at least 0, and
  // then capped by both phase arrays.
  const std::size_t n = static_cast<std::size_t>(
      std::max(std::min(zv::project::MeasurementBand(hw).DataLineCount(), hw.nLines), 0));
  return static_cast<int>(std::min({n, pair.PhaseWrapped.size(), pair.SmPhaseWrapped.size()}));
}

}  // namespace

bool PrintPsPhase() {
  PageFooter();
  const auto* pairs = zv::project::DataBase ? zv::project::DataBase->PMeasInfoList.get() : nullptr;
  const int count = zv::lists::ListNumItems(pairs);
  if (count == 0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, kNoPhaseSpectraText);
    return false;
  }
  const auto* masks = zv::project::DataBase->MaskingInfoList.get();
  int slot = 0;
  for (int position = 1; position <= count; ++position) {
    const zv::project::PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr || pair->Key <= 0) continue;
    std::string projectId;
    std::string measurementId;
    zv::project::KeyRecords records;
    if (zv::project::GetInfoFromKey(pair->Key, projectId, measurementId, records) == -1 ||
        records.hw == nullptr)
      continue;
    // NaN fails the first test; zero, negative or infinite steps also skip the pair.
    if (!(records.hw->deltaF > 0.0) || !std::isfinite(records.hw->deltaF)) continue;
    const double df = records.hw->deltaF;
    const zv::project::FrequencyBand band = zv::project::MeasurementBand(*records.hw);

    // The band's lines, from its first.
    const int first = band.firstLine;
    const int n = std::max(LineCount(*records.hw, *pair) - first, 0);
    std::vector<float> f(static_cast<std::size_t>(n));
    std::vector<float> a(f.size());
    std::vector<float> b(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::size_t line = static_cast<std::size_t>(first) + i;
      // The frequency of each point is its line index times deltaF, not its position in the
      // vector.
      f[i] = static_cast<float>(static_cast<double>(line) * df);
      a[i] = static_cast<float>(pair->PhaseWrapped[line]);
      b[i] = static_cast<float>(pair->SmPhaseWrapped[line]);
    }

    std::vector<float> maskStart;
    std::vector<float> maskEnd;
    std::vector<int> jumps;
    const int maskCount = zv::lists::ListNumItems(masks);
    for (int m = 1; m <= maskCount; ++m) {
      const zv::project::MaskingInfo* mask = zv::lists::ListGetItem(masks, m);
      // A mask belongs to a pair only when its key and both channels match.
      if (mask == nullptr || mask->Key != pair->Key || mask->ChA != pair->ChA || mask->ChB != pair->ChB)
        continue;
      // Masks are clipped to the band; a mask from 2 to 80 in a band from 5 to 60 is drawn from 5
      // to 60.
      maskStart.push_back(static_cast<float>(std::max(mask->FreqInit, band.start)));
      maskEnd.push_back(static_cast<float>(std::min(mask->FreqFinal, band.end)));
      jumps.push_back(mask->JumpNo);
    }

    // The slot is counted before drawing, so the fifth graph opens a new page.
    if (++slot > kGraphsPerPage) {
      ps_newpage();
      PageFooter();
      slot = 1;
    }
    // Slot 1 gives 5.5 × 3 + 1.5 = 18, and slot 4 gives 1.5.
    const float y = 5.5f * static_cast<float>(kGraphsPerPage - slot) + 1.5f;
    std::string title = projectId + ":" + measurementId;
    if (pair->Included == 1) title += " [Included in Disp. Curve]";

    SetAxSize(15.0f, 4.0f, 2.0f, y);
    SetTics(5, 4, 2, 2);
    SetAxRange(0.0f, 0.0f, -180.0f, 180.0f);
    SetLabel("Frequency, Hz", "", title);
    ps_font("Courier", 0.15f);
    ps_solid_line();
    // The mask boxes are drawn first, so the two phase curves lie over them.
    PlotMaskingBox(f, a, n, maskStart, maskEnd, jumps, static_cast<int>(jumps.size()), 0, 1);
    ps_solid_line();
    ps_line_width(0.5f);
    ps_gray(0.0f);
    // The wrapped phase is drawn with a 0.5 line, and the smoothed phase after it with a 0.1 line.
    PlotGraf(f, a, n, 0, 1, 1, 1, 1, 0);
    ps_line_width(0.1f);
    ps_solid_line();
    ps_gray(0.0f);
    PlotGraf(f, b, n, 0, 1, 1, 1, 1, 0);
  }
  // slot stays 0 when no pair had a resolvable key, hardware record and valid deltaF.
  if (slot == 0) zv::ui::MessagePopup(zv::project::ProgramTitle, kNoPhaseSpectraText);
  return slot > 0;
}

}  // namespace zv::plot::report
