#pragma once
// The Gabor maps of a receiver-pair record: the map of one phase option, the three-map refresh
// and the default time and frequency window. Map slots: 0 transfer function (PhaseOption 0
// "Original"), 1 backbone spectrum (PhaseOption 2), 2 Sm spectrum (PhaseOption 1 "Enhanced").
// Lengths and velocities in the current length unit, times in s, frequencies in Hz.

#include <limits>

#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// What the maps of a pair need of its measurement.
struct GaborPairInputs {
  int lines = 0;                ///< frequency lines L of the measurement (transform length 2L)
  double dt = 0.0;              ///< sample interval
  double spacing = 0.0;         ///< d = position of receiver B - position of receiver A (signed)
  double smV4 = 0.0;            ///< fourth Sm corner velocity, already in the current length unit
  double upperFrequency = 0.0;  ///< upper limit of the analysis band
  /// Lines firstLine..dataLines-1 hold data (the measurement's band); the spectrum's lines
  /// outside them pass nothing into the maps. The defaults leave all L lines in.
  int firstLine = 0;
  int dataLines = std::numeric_limits<int>::max();
};

/// The map slot of a phase option: 0 -> 0, 1 -> 2, 2 -> 1; -1 for any other value.
int GaborMapSlot(int phaseOption);

/// Whether the record holds the map its PhaseOption selects: a cell of that map's FREQDIV x
/// TIMEDIV cells (each clamped to 0..50) that is not 0. A record no Gabor transform has been
/// computed for (a pair analysed by Calc. Disp. alone, say) holds none.
bool HoldsGaborMap(const project::PMeasInfo& record);

/// The default final time: the smaller of 3 d / SmV4 and 0.2 Trec, Trec = (2L - 1) dt. When
/// 3 d / SmV4 is exactly 0 (d = 0) it becomes 0.1 Trec if `zeroSpacingFallback`, else stays 0;
/// when it is not finite (SmV4 = 0) the cap 0.2 Trec stands.
double GaborDefaultFinalTime(const GaborPairInputs& inputs, bool zeroSpacingFallback);

/// Computes the map of the record's PhaseOption into its slot. A FINALTIME of exactly 0 first
/// takes the default window: INITTIME 0, FINALTIME the default final time (with the fallback),
/// FINALFREQ the upper frequency. Returns 0; -1 with the record untouched when a division lies
/// outside 2..50, PhaseOption outside 0..2, the lines below 1 or the spectrum shorter than them,
/// or dt unusable.
int CalcGaborMap(project::PMeasInfo& record, const GaborPairInputs& inputs);

/// The three-map refresh: PhaseOption 0, 1 and 2 in turn through CalcGaborMap, then the
/// record's PhaseOption as it was.
void RefreshGaborMaps(project::PMeasInfo& record, const GaborPairInputs& inputs);

}  // namespace zv::analysis
