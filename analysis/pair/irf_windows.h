#pragma once
// The two impulse-response time windows of a receiver pair, backbone (BB) and smoothed (Sm), and
// the computation they drive: windowed impulse responses, their spectra and the three unwrapped
// phases of the pair record. Times in seconds; sample k of an impulse response of N samples lies
// at k * dt. A window's corner times T1 <= T2 <= T3 <= T4 are the travel times d / V over the
// receiver spacing d at corner velocities V1 > V2 > V3 > V4; a window whose T4 is <= 0 is unset.
// Mode 0 passes T1..T4 with raised-cosine ramps, any other mode passes the complement.

#include <array>
#include <limits>
#include <span>

#include "analysis/pair/unwrap.h"
#include "project/records/irf_velocities.h"
#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// Sample index of corner time t: trunc(t / dt + 0.5), computed in floating point and limited
/// to -1..n before it becomes an integer, so that times beyond the record, negative, huge or not
/// finite, and a zero dt, stay within -1..n. A time of 0 is sample 0 whatever dt; a time that is
/// not a number is -1.
int CornerIndex(double t, double dt, int n);

/// The four corner indexes of a window.
using CornerIndexes = std::array<int, 4>;

/// Window value at sample k for corner indexes i1..i4: mode 0 is 0 before i1, rises
/// 0.5(1 + cos(pi (i2 - k) / D1)) over i1..i2, is 1 between, falls 0.5(1 + cos(pi (k - i3) / D2))
/// over i3..i4 and is 0 after i4; other modes give the complement's shape (1, falling, 0, rising,
/// 1). D1 = i2 - i1 and D2 = i4 - i3, each 1 when 0. The rows are tested in that order.
double IrfWindowValue(int k, const CornerIndexes& corners, int mode);

/// Fills window[0..n-1] for the corner times (s) at sample interval dt.
void BuildIrfWindow(const std::array<double, 4>& times, double dt, int n, int mode, double* window);

/// Record length of a pair: (2L - 1) dt.
double RecordLength(int lines, double dt);

inline constexpr char kNegativeCornerText[] = "T1, T2, T3, or T4 can not be negative.";
inline constexpr char kLongCornerText[] = "T1, T2, T3, or T4 can not be greater than the record length.";
inline constexpr char kBackboneOrderText[] = "Need to be BBV4 < BBV3 < BBV2 < BBT1 !!!";
inline constexpr char kSmoothedOrderText[] = "Need to be SmV4 < SmV3 < SmV2 < SmV1 !!!";
inline constexpr char kUnsetWindowText[] = "T4 must lie above 0 and at most the record length.";

/// The corner times of one window (s) before a window takes them: each of 0..recordLength
/// (kNegativeCornerText below or not a number, kLongCornerText above), T1 <= T2 <= T3 <= T4 (the
/// order text of the window: its velocities fall as its times rise) and T4 above 0 (a window
/// whose T4 is 0 is unset; kUnsetWindowText). 0 when the times pass, else the message.
const char* IrfCornerTimesFault(const std::array<double, 4>& times, double recordLength, bool backbone);

/// Step 3 of the windowing: the corner times of the record from the spacing. spacing != 0: the
/// backbone times, when unset or forced, NiceNumber(spacing / (V / lengthUnitFactor), 4) with
/// IRFMODE 0; the smoothed times likewise when unset or forced (IRFMODE untouched). spacing 0:
/// IRFMODE 1 and both windows 0.4 R, 0.45 R, R, R.
void SetCornerTimes(project::PMeasInfo& record, double spacing, double recordLength,
                    const project::IRFVelocitySet& velocities, double lengthUnitFactor, int force);

/// What the windowing needs besides the record.
struct PairWindowInput {
  int lines = 0;                       ///< L; the record's arrays hold 2L values
  double dt = 0.0;                     ///< sample interval (s)
  double df = 0.0;                     ///< line step (Hz)
  double spacing = 0.0;                ///< |x_B - x_A| in the current length unit
  double lengthUnitFactor = 1.0;       ///< metres per current length unit
  int force = 0;                       ///< 1: corner times from the velocities even when set
  project::IRFVelocitySet velocities;  ///< corner velocities (m/s)
  std::span<const MaskBand> masks;     ///< the pair's masks in precedence order
  /// Lines firstLine..lastLine hold data (the measurement's band); the defaults take every line.
  int firstLine = 0;
  int lastLine = std::numeric_limits<int>::max();
};

/// Corner times (SetCornerTimes), both windowed impulse responses (real and imaginary parts
/// times the window), their spectra (forward FFT of the real part alone over N = 2L bins) and
/// magnitudes, then the three unwrapped phases over lines 0..L-1 with f0 = 0: Original from H
/// and Enhanced from the Sm spectrum with the masks, Backbone from the BB spectrum. Lines
/// outside firstLine..lastLine hold no data: the windowed spectra and their magnitudes are 0
/// there (as H is for a measurement without data there), and the masks act on the lines of the
/// band alone, so that every phase starts at the band's first line as from 0 degrees and 0
/// cycles.
void WindowAndUnwrapPair(project::PMeasInfo& record, const PairWindowInput& input);

}  // namespace zv::analysis
