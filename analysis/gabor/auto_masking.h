#pragma once
// Automatic masking of one receiver pair from its enhanced Gabor map: wave groups and valleys
// of the map's row profile, background-noise peaks of the part of the impulse response that the
// Sm window removes, the frequency rows and lines to mask, the masks themselves, the BB and Sm
// window times from the strongest group and the question whether to recompute the maps over a
// better time range. Rows of a map are read as frequency f dF and columns as time t dT from
// the map's first row and column. N lines of spacing df (the transform length 2N), of which
// lines firstLine..dataLines-1 (the measurement's band) hold data, sample interval dt; lengths and
// velocities in the current length unit (the corner velocities already divided by the length
// unit factor), times in s, frequencies in Hz. Tables are 0-based here.

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "project/records/masking_info.h"
#include "project/records/pmeas_info.h"

namespace zv::analysis {

/// What a run needs besides the pair record.
struct AutoMaskInputs {
  int key = 0;
  int chA = 0;
  int chB = 0;
  int lines = 0;                ///< N
  double df = 0.0;              ///< line spacing
  double dt = 0.0;              ///< sample interval
  double recordTime = 0.0;      ///< R, the measurement's record time
  double spacing = 0.0;         ///< d = position of receiver B - position of receiver A
  std::array<double, 4> smV{};  ///< Sm corner velocities V1..V4
  std::array<double, 4> bbV{};  ///< BB corner velocities V1..V4
  double upperFrequency = 0.0;  ///< upper limit of the analysis band
  /// Lines firstLine..dataLines-1 hold data (the measurement's band); the lines outside them
  /// take no part in the noise search and are not masked. The defaults leave all N lines in.
  int firstLine = 0;
  int dataLines = std::numeric_limits<int>::max();
};

/// One entry of the wave-group table: a peak of the row profile (a wave group) or a valley.
struct WaveGroup {
  bool peak = true;
  int row = 0;
  double level = 0.0;      ///< peaks: the profile level; valleys: minus the level
  double curvature = 0.0;  ///< second derivative of the detector's fit; used by no decision
  double velocity = 0.0;   ///< peaks: d / (peak time); negative when rejected; valleys: 1e-5
};

/// The scaled map (element t nF + f holds cell (f, t)), the row profile and the groups.
struct WaveGroupTable {
  int nF = 0;
  int nT = 0;
  std::vector<double> scaled;
  std::vector<double> peakLevel;  ///< nF: largest scaled level of each row
  std::vector<int> peakTime;      ///< nF: first column of it; nT when the row is flat
  std::vector<WaveGroup> groups;  ///< in increasing row
  int nPeaks = 0;
  int nValleys = 0;
};

/// One background-noise peak: frequency line, amplitude and curvature.
struct NoisePeak {
  int line = 0;
  double amplitude = 0.0;
  double curvature = 0.0;
};

/// The wave groups of an nF x nT map: the map scaled by ScalezArray over `threshold`; peaks of
/// the row profile above the threshold (width 5), up to 10 from the strongest, with velocity
/// d / (peakTime dT) kept when smV4 <= v < smV1 and made negative otherwise; valleys of at
/// least 5 below 100 (width 3), up to 10 from the deepest; all in increasing row.
WaveGroupTable IdentifyWaveGroup(int nF, int nT, double dT, const project::GaborMapTable& map,
                                 double threshold, double spacing, double smV1, double smV4);

/// Background-noise peaks of the pair: the impulse response IrRe (transform length 2N, sample
/// interval dt) times one minus the Sm window of corner times NiceNumber(d / SmVk, 4) in the
/// pair's window mode; peaks of its magnitude spectrum above 0.3 of the largest (bins 0 and 1
/// left out), width 3, the last ten kept when their line lies below N, in increasing amplitude.
/// When the data fill only the first L = dataLines < N lines, the impulse response is that of
/// those lines alone (the transfer function's lines 0..L-1 and their mirror, transform length
/// 2L, sample interval 0.5 / ((L - 1) df)) and L takes the place of N. Peaks are sought over the
/// band's lines firstLine..L-1 alone, the largest magnitude among them: the step from the empty
/// lines below the band to its first line is no noise of the record. Empty when the arrays are
/// shorter than that, or for fewer than 2 lines.
std::vector<NoisePeak> IdentifyBGNoise(const project::PMeasInfo& pair, const AutoMaskInputs& inputs);

/// Rejects the groups that coincide with noise peaks (their velocity made negative): walking the
/// groups in row order, a noise peak between a valley and a peak rejects that peak, one between
/// a peak and a valley the peak before, and one above the last peak (up to `finalFreq`) the last
/// peak, which ends the rejection. A noise peak rejects a group only when no other valley and
/// no background row (profile level at most `threshold`) lies between the two.
void RejectNoiseGroups(WaveGroupTable& table, const std::vector<NoisePeak>& noise, double df, double dF,
                       double finalFreq, double threshold);

/// Row flags (1 = mask the row's band): bands of rejected peaks, valleys and background rows.
std::vector<int> FlagRows(const WaveGroupTable& table, double threshold);

/// Line flags over lines 0..dataLines-1, of which only the band's lines (from firstLine) are
/// ever flagged: the flagged rows' bands, dead lines of the transfer function, the last data
/// line, the top fifth of the map's frequency range and weak backbone lines (below a quarter of
/// the largest backbone magnitude of the band).
std::vector<int> FlagLines(const std::vector<int>& rowFlags, const project::PMeasInfo& pair,
                           const AutoMaskInputs& inputs, double dF);

/// Masks of the flagged runs of the band's lines (from firstLine); each begins at the last
/// unflagged line before its run, or at the band's first line, and ends at its last line (the
/// final frequency at most the analysis band's upper limit); a run reaching the last line from
/// the line before it on ends there; a flagged last line alone makes none.
std::vector<project::MaskingInfo> LinesToMasks(const std::vector<int>& lineFlags,
                                               const AutoMaskInputs& inputs);

/// The outcome of one round.
struct AutoMaskRound {
  std::vector<project::MaskingInfo> masks;
  project::IrfParamSet windows;  ///< band-pass mode, BB and Sm corner times
  int strongest = -1;            ///< index of the strongest group; -1 for an empty table
  bool askRange = false;         ///< the maps should be recomputed over another time range
  double newFinalTime = 0.0;     ///< the final time offered
};

/// Steps after the maps: groups, noise, flags, masks, window times and the range check, from
/// the record's enhanced map and its settings. The record is not changed.
AutoMaskRound AutoMaskingRound(const project::PMeasInfo& pair, const AutoMaskInputs& inputs);

/// The jump count of every mask from the backbone phase v at its final line:
/// trunc((v - 180) / 360) + 1 when v >= 180, else 0. Lines outside the phase array give 0.
void UpdateJumpNo(const project::PMeasInfo& pair, std::vector<project::MaskingInfo>& masks);

/// The runtime's share of a run: `prepare` filters the pair afresh and refreshes its three maps
/// (once per round); `confirm` asks whether to recompute over the offered range.
struct AutoMaskHooks {
  std::function<void(project::PMeasInfo&)> prepare;
  std::function<bool()> confirm;
};

/// Most reruns one press of Auto makes after a Yes; the last result then stands.
inline constexpr int kAutoMaskMaxReruns = 5;

/// Rounds until the range question is not asked, is answered No or has been answered Yes
/// kAutoMaskMaxReruns times; each Yes sets FINALTIME to the offered time. The last round's
/// windows go into the record (mode band-pass) and its masks into `masks`. Returns the number
/// of rounds.
int RunAutoMasking(project::PMeasInfo& pair, const AutoMaskInputs& inputs, const AutoMaskHooks& hooks,
                   std::vector<project::MaskingInfo>& masks);

}  // namespace zv::analysis
