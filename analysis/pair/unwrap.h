#pragma once
// Phase unwrapping of a receiver pair's spectra. Phases are in degrees; line i of a spectrum
// stands for frequency f0 + i * df. The unwrapped phase u is a phase lag: with the wrapped phase
// w in -180..180 and a cycle count k, u[i] = 360 k - w[i], so a pure delay gives a positive phase
// that grows with frequency. Masks impose their cycle count on the lines they cover.

#include <span>

namespace zv::analysis {

/// One mask as the unwrapping sees it: a frequency band (Hz) and its 360-degree jump count.
struct MaskBand {
  double freqInit = 0.0;
  double freqFinal = 0.0;
  int jumpNo = 0;
};

/// atan2(im, re) in degrees (pi = 3.141592653589793); 0 when re is exactly 0.
double WrappedPhase(double re, double im);

/// Unwraps lines 0..n-1 of (re, im) into w (wrapped) and u (unwrapped), honouring `masks` (in
/// precedence order, later ones overwrite where they meet): every line of a mask gets flag 1 and
/// the cycle count of the nearest masked line below it (0 for the first masked line), other lines
/// step k by one cycle where the wrapped phase jumps by more than 300 degrees. A mask's lines are
/// trunc((f - f0)/df + 0.5) of its two ends, limited to 0..n-1; a mask wholly outside the lines
/// (or with a non-finite end) is skipped. w[0] is taken as 0 when |w[0]| > 150. n < 1: nothing.
void UnWrap(int n, double f0, double df, const double* re, const double* im, std::span<const MaskBand> masks,
            double* w, double* u, int* maskFlags);

/// Monotone unwrapping of the backbone spectrum: k never decreases (a step above 300 degrees
/// adds a cycle; line 1 starts at one cycle when its phase rises more than 150 degrees from
/// line 0), then AdjustCycles, then a final smoothing that pulls back by one cycle every step
/// of more than 300 degrees from line 3 on. n < 1: nothing.
void UnWrap_BackBone(int n, const double* re, const double* im, double* w, double* u);

/// Removes runs of spurious cycles from u (n lines, w the wrapped phase): a run opens where u
/// leaves the reference level by more than 0.8 cycle after a wrapped phase below -120 degrees,
/// and is taken back by its whole count of cycles when it closes with the wrapped phase rising
/// from negative to positive by more than 240 degrees.
void AdjustCycles(int n, double* u, const double* w);

}  // namespace zv::analysis
