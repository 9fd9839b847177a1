#pragma once
// Linear least squares by singular value decomposition, for the local polynomial fits of the
// representative curves. All arrays are 1-based plain pointers (p[1..n] valid, as
// RangeVector::base() of a vector from 1 gives). A matrix of m rows and n columns is one
// 1-based array stored column by column: element (i, j) at (j - 1) * m + i.

namespace zv::analysis {

/// Polynomial basis: p[1] = 1 and p[j] = p[j - 1] * x for j = 2..np.
void dpoly(double x, double* p, int np);

/// Singular value decomposition a = U diag(w) V': a (m x n) is replaced by U, w[1..n] receives
/// the singular values (non-negative), v (n x n) receives V. Silent: a matrix it cannot
/// decompose (non-finite entries) gives NaN outputs.
void svdcmp(double* a, int m, int n, double* w, double* v);

/// x[1..n] := V diag(1/w) U' b for b[1..m]; a zero w[j] contributes nothing.
void svbksb(const double* u, const double* w, const double* v, int m, int n, const double* b, double* x);

/// Least-squares coefficients a[1..ma] of y ~ a[1] + a[2] x + ... + a[ma] x^(ma - 1) (basis
/// dpoly) through the ndata points (x[i], y[i]) with standard deviations sig[i]. Work arrays:
/// u (ndata x ma), v (ma x ma), w[1..ma]; singular values below 1e-5 of the largest are set to
/// zero before the back-substitution, so a direction the data do not determine gets no weight.
/// Returns chi-square, the sum of the squared residuals over sig.
double svdfit(const double* x, const double* y, const double* sig, int ndata, double* a, int ma, double* u,
              double* v, double* w);

}  // namespace zv::analysis
