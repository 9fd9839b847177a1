#pragma once
// The spectral step of a measurement run on plain arrays: decimation of an acquired record and
// its transform folded into the running means of a RawData record (linear spectrum, auto power
// and cross power against channel 0). N is the FFT length; rows are channel c at c x N. With
// the unscaled forward transform X (X[k] = sum x[i] e^(-j 2 pi k i / N)), for every bin k of
// 0..N-1 the new values are
//   linear  X_c[k] sqrt(2) / N,   auto  2 |X_c[k]|^2 / N / N,   cross  2 X_c[k] conj(X_0[k]) / N / N,
// so a sine of amplitude A on a line gives |linear| = A / sqrt(2) and auto = A^2 / 2 there.

#include "project/measurement_records.h"

namespace zv::app {

/// Takes every overSampling-th sample of each channel of record (channel c at
/// c x samplesPerChannel, samplesPerChannel values) into time (channel c at c x N): sample j of
/// channel c is record sample j x overSampling of that channel; positions beyond the record are
/// 0. Returns 0, or -1 (time untouched) for a null array or a count below 1.
int DecimateRecord(const double* record, int channels, int samplesPerChannel, int overSampling, int fftLength,
                   double* time);

/// Folds the decimated record in raw.TimeData (channels x N) into the running means of raw:
/// each value becomes (new + old x averaged) / (averaged + 1), so averaged 0 replaces them.
/// refRe/refIm and chanRe/chanIm are scratch vectors of at least N values (channel 0's and
/// the current channel's spectrum). Allocates nothing. Returns 0, or -1 (raw untouched) for a
/// count below 1, a negative averaged, null scratch or arrays of raw shorter than channels x N.
int FoldRecordIntoSpectra(project::RawData& raw, int channels, int fftLength, int averaged, double* refRe,
                          double* refIm, double* chanRe, double* chanIm);

}  // namespace zv::app
