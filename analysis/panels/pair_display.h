#pragma once
// What the analysis page's display draws of a receiver pair: the pair record, created or
// refreshed for each drawing, the three pair curves of display types 3 (wrapped phase, degrees),
// 4 (magnitude) and 9 (impulse response) — curve 0 of H, curve 1 of the smoothed ("Enhanced")
// window, curve 2 of the backbone window — and the IRF panel following window A's pair, which it
// names (its commands act on the pair it names), and the panels' names kept with the project.

#include <array>
#include <memory>
#include <string>

#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// The pair record of a drawing: the pair's record refreshed with UpdatePMeasDataNode, or for a
/// pair without one a record made as MakePMeasDataNode makes it, owned by `scratch`: looking at
/// a pair adds no record to the project, only its analysis does. nullptr (nothing to draw) when
/// the data cannot support the pair.
project::PMeasInfo* PairRecordForDisplay(const std::string& projID, const std::string& measIDText, int ref,
                                         int ch, std::unique_ptr<project::PMeasInfo>& scratch);

/// The curves drawn: the boxes PHASE_ORIGINAL, PHASE_ENHANCED and PHASE_BACKBONE of the analysis
/// page, with the box of the record's phase option forced on.
std::array<int, 3> PairCurveSwitches(const project::PMeasInfo& record);

/// Pair curve `curve` (0..2) of display type 3, 4 or 9 into y[0..npts-1]: types 3 and 4 take
/// record line i0 + k (the band's first line i0 on) at point k; type 9 sample k; points beyond
/// the record's arrays are 0. Other types or curves leave y as it is.
void PairCurve(const project::PMeasInfo& record, int type, int curve, int i0, int npts, double* y);

/// Shows the record on IRFSETPNL as window A's pair: its measurement ID and 1-based channels, the
/// record length R (s), IRFMODE; in mode 0 the smoothed times; the velocities spacing / T of both
/// windows (a velocity field whose time is not positive keeps what the panel last showed there);
/// then DISPCURV_OPTION of the analysis page takes the record's phase option.
void FollowPairOnIrfPanel(const project::PMeasInfo& record, const std::string& measIDText, double spacing,
                          double recordLength);

/// The panels that name the pair they work on (IRFSETPNL, GABORPNL) after measurement `oldID` of
/// the project `projID` was renamed `newID`: a panel that named it names `newID`, or no
/// measurement when `newID` is empty (the measurement was removed).
void FollowMeasurementId(const std::string& projID, const std::string& oldID, const std::string& newID);

/// The same panels name no measurement (the project they named is gone).
void ForgetPairOnPanels();

}  // namespace zv::analysis
