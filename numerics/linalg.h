#pragma once
// Dense linear algebra of the inversion and the kriging: LU decomposition with implicit partial
// pivoting, back-substitution, Cholesky factorisation, inverse, least-squares polynomial fit,
// singular value decomposition.
// Flat matrices: an r x c matrix is one 1-based plain array of r * c doubles stored column by
// column, element (i, j) (1-based) at a[(j - 1) * ld + i] with leading dimension ld (= r unless
// stated). RangeVector::base() of dvector(1, r * c) is such an array. Vectors are 1-based too,
// except where a function says 0-based.

namespace zv::numerics {

/// Replaces the flat n x n matrix a by the LU factors of a row-permuted copy (unit lower factor
/// below the diagonal, upper factor on and above it), by Crout's method with implicit partial
/// pivoting (among equal scaled candidates the lower row wins). indx[1..n] receives the row
/// exchanged with row j at step j, d the parity (+1 or -1). An exactly zero pivot becomes 1e-20.
/// A row of zeros prints "Singular matrix in routine LUDCMP\n" on standard error, the
/// decomposition goes on (its factors are then not finite) and the result is -1; else 0.
int ludcmp(double* a, int n, int* indx, double& d);

/// Solves A x = b in place (b[1..n] receives x) with the factors and pivots of ludcmp.
void lubksb(const double* a, int n, const int* indx, double* b);

/// Replaces the lower triangle of the flat n x n symmetric matrix a (only that triangle is read)
/// by its Cholesky factor L, a = L L', for matrices that are positive definite; the strict upper
/// triangle is left as it was. A blocked factorisation: it serves large systems that are solved
/// for several right-hand sides. Returns 0, or -1 when a is not positive definite within
/// rounding (a pivot not above zero, or not finite); the lower triangle is then meaningless.
int CholeskyDecompose(double* a, int n);

/// Solves A x = b in place (b[1..n] receives x) with the factor of CholeskyDecompose.
void CholeskySolve(const double* a, int n, double* b);

/// y := inverse of the flat n x n matrix a, column by column with ludcmp/lubksb; a is left
/// holding its LU factors. Returns ludcmp's result: -1 for a matrix with a zero row (y is then
/// not finite), else 0.
int FS_InvMatrix(double* a, int n, double* y);

/// Least-squares polynomial of order m through the n points (x[i], y[i]), 0-based arrays:
/// coef[0..m] receives the coefficient of x^k at k, yfit[0..n-1] the fitted values, err the
/// root of the residual sum of squares (not divided by n). Solved by the normal equations and
/// FS_InvMatrix. Returns -1 when the fit is not determined (fewer points than coefficients, or
/// a normal matrix with a zero row; the outputs are then meaningless), else 0.
int FS_polyfit(const double* x, const double* y, int n, int m, double* yfit, double* coef, double& err);

/// sqrt(a^2 + b^2) without destructive overflow or underflow.
double PYTHAG(double a, double b);

/// Singular value decomposition a = U diag(w) V' shared by the toolkit and the curve fitting:
/// a (flat m x n, leading dimension lda >= m) is replaced by U (orthonormal columns; zero
/// columns beyond m when m < n), w[1..n] receives the singular values (all >= 0, largest
/// first, zeros for j > m) and v (flat n x n with leading dimension ldv >= n) receives V itself.
/// The sign of each singular pair is fixed so that the largest entry of V's column is positive.
/// Returns 0, or -1 when a holds non-finite values (every output is then NaN).
int SvdDecompose(double* a, int lda, int m, int n, double* w, double* v, int ldv);

/// Singular value decomposition of the flat m x n matrix a for the inversion: a := U,
/// w[1..n] := singular values, v := V stored with the leading dimension m of a (so v holds at
/// least m * n doubles, rows n + 1..m of each column unused). m < n prints "SVDCMP: You must
/// augment A with extra zero rows" on standard error and throws NumericalFailure without
/// decomposing; a matrix with non-finite values is reported through nrerror and the outputs are
/// then NaN.
void FS_svdcmp(int m, int n, double* a, double* w, double* v);

}  // namespace zv::numerics
