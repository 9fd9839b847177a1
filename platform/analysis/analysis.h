#pragma once
// Analysis helpers: the DFT in place on separate real and imaginary arrays (forward
// X[k] = sum_i x[i] e^(-j 2 pi k i / n) unscaled; inverse with e^(+j ...) divided by n), complex
// product and quotient on separate parts, and 1-D array operations. Arrays are double pointers
// with a count, index 0 first. Status: 0 success, -1 bad arguments (null array, count below 1),
// and nothing is written on failure.

namespace zv::dsp {

/// Forward DFT of the n complex values (re[i], im[i]) in place, unscaled, for any n >= 1
/// (odd and prime sizes included). Returns 0, or -1 (arrays untouched) for n < 1 or a null array.
int FFT(double* re, double* im, int n);

/// Inverse DFT in place, scaled by 1 / n: x[i] = (1/n) sum_k X[k] e^(+j 2 pi k i / n).
/// Returns 0, or -1 (arrays untouched) for n < 1 or a null array.
int InvFFT(double* re, double* im, int n);

/// Forward DFT of the n real values x into the n complex values (re[k], im[k]), unscaled; the
/// upper half is the conjugate mirror of the lower (X[n - k] = conj X[k]). x may not overlap
/// the outputs. After the first call of a size nothing is allocated (calls from several threads
/// take turns). Returns 0, or
/// -1 (outputs untouched) for n < 1 or a null array.
int RealFFT(const double* x, int n, double* re, double* im);

/// Inverse DFT of a conjugate-symmetric spectrum into n real values, scaled by 1 / n: only the
/// lower half (re[k], im[k]) for k = 0..n/2 is read, and the imaginary parts of X[0] and, for
/// even n, X[n/2] are taken as 0. Allocation as RealFFT. Returns 0, or -1 (x untouched) for
/// n < 1 or a null array.
int RealInvFFT(const double* re, const double* im, int n, double* x);

/// Complex product (xr + j xi)(yr + j yi) into (zr, zi).
void CxMul(double xr, double xi, double yr, double yi, double& zr, double& zi);

/// Complex quotient (xr + j xi) / (yr + j yi) into (zr, zi) by scaled (Smith) division, which
/// neither overflows nor underflows in the intermediate products. Returns 0; a divisor of
/// exactly 0 + j0 returns -1 and sets both parts to NaN.
int CxDiv(double xr, double xi, double yr, double yi, double& zr, double& zi);

/// Copies n values from source to destination (the ranges may overlap). Returns 0, or -1 for
/// n < 1 or a null pointer.
int Copy1D(const double* source, int n, double* destination);

/// Sets the n values of array to value. Returns 0, or -1 for n < 1 or a null pointer.
int Set1D(double* array, int n, double value);

/// Largest and smallest of the n values with the index of their first occurrence. NaN values
/// are skipped; when every value is NaN the results are NaN with index -1.
/// Returns 0, or -1 (outputs untouched) for n < 1 or a null array.
int MaxMin1D(const double* array, int n, double& max, int& maxIndex, double& min, int& minIndex);

/// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). NaN gives 0; values beyond
/// the range of long are clamped to its ends.
long RoundRealToNearestInteger(double x);

/// True when x is a NaN (not a number); infinities are numbers.
bool IsNotANumber(double x);

}  // namespace zv::dsp
