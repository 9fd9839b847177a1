#include "numerics/linalg.h"

#include <cmath>
#include <limits>

#include "numerics/numeric_error.h"
#include "numerics/range.h"
#include "numerics/run_error.h"

#include <Eigen/Dense>

namespace zv::numerics {
namespace {

// Index of element (i, j) of a flat column-major matrix with leading dimension ld.
inline long At(long i, long j, long ld) {
  return (j - 1) * ld + i;
}

}  // namespace

int ludcmp(double* a, int n, int* indx, double& d) {
  int status = 0;
  d = 1.0;
  DVector scale = dvector(1, n);
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int j = 1; j <= n; ++j) {
      const double t = std::fabs(a[At(i, j, n)]);
      if (t > big) big = t;
    }
    if (big == 0.0) {
      WriteEngineOutput("Singular matrix in routine LUDCMP\n");
      status = -1;
    }
    scale[i] = 1.0 / big;
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      double sum = a[At(i, j, n)];
      for (int k = 1; k < i; ++k) sum -= a[At(i, k, n)] * a[At(k, j, n)];
      a[At(i, j, n)] = sum;
    }
    double big = 0.0;
    int pivot = j;  // stays j when every candidate is NaN (a singular matrix)
    for (int i = j; i <= n; ++i) {
      double sum = a[At(i, j, n)];
      for (int k = 1; k < j; ++k) sum -= a[At(i, k, n)] * a[At(k, j, n)];
      a[At(i, j, n)] = sum;
      const double candidate = scale[i] * std::fabs(sum);
      if (candidate >= big) {
        big = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 1; k <= n; ++k) std::swap(a[At(pivot, k, n)], a[At(j, k, n)]);
      d = -d;
      scale[pivot] = scale[j];
    }
    indx[j] = pivot;
    // A tiny pivot instead of zero keeps a singular but non-zero-row matrix going.
    if (a[At(j, j, n)] == 0.0) a[At(j, j, n)] = 1.0e-20;
    if (j != n) {
      const double inv = 1.0 / a[At(j, j, n)];
      for (int i = j + 1; i <= n; ++i) a[At(i, j, n)] *= inv;
    }
  }
  return status;
}

void lubksb(const double* a, int n, const int* indx, double* b) {
  int ii = 0;  // first non-zero entry of b after permutation; 0 while none was met
  for (int i = 1; i <= n; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (ii != 0) {
      for (int k = ii; k < i; ++k) sum -= a[At(i, k, n)] * b[k];
    } else if (sum != 0.0) {
      ii = i;
    }
    b[i] = sum;
  }
  for (int i = n; i >= 1; --i) {
    double sum = b[i];
    for (int k = i + 1; k <= n; ++k) sum -= a[At(i, k, n)] * b[k];
    b[i] = sum / a[At(i, i, n)];
  }
}

int CholeskyDecompose(double* a, int n) {
  if (n < 1) return 0;
  // The 1-based flat matrix from a[1] on is Eigen's column-major n x n matrix.
  Eigen::Map<Eigen::MatrixXd> map(a + 1, n, n);
  Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>, Eigen::Lower> llt(map);
  if (llt.info() != Eigen::Success) return -1;
  // A NaN pivot passes the factorisation's test for a pivot not above zero.
  for (int j = 1; j <= n; ++j)
    if (!(a[At(j, j, n)] > 0.0) || !std::isfinite(a[At(j, j, n)])) return -1;
  return 0;
}

void CholeskySolve(const double* a, int n, double* b) {
  if (n < 1) return;
  const Eigen::Map<const Eigen::MatrixXd> factor(a + 1, n, n);
  Eigen::Map<Eigen::VectorXd> x(b + 1, n);
  factor.triangularView<Eigen::Lower>().solveInPlace(x);
  factor.triangularView<Eigen::Lower>().adjoint().solveInPlace(x);
}

int FS_InvMatrix(double* a, int n, double* y) {
  if (n < 1) return 0;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) y[At(i, j, n)] = i == j ? 1.0 : 0.0;
  IVector indx = ivector(1, n);
  double d = 1.0;
  const int status = ludcmp(a, n, indx.base(), d);
  // Column j of y, as a 1-based vector, starts one element before its first entry.
  for (int j = 1; j <= n; ++j) lubksb(a, n, indx.base(), y + (j - 1) * static_cast<long>(n));
  return status;
}

int FS_polyfit(const double* x, const double* y, int n, int m, double* yfit, double* coef, double& err) {
  err = 0.0;
  if (n < 1 || m < 0) return -1;
  const int np = m + 1;
  // Design matrix, highest power first: column j holds x^(np - j).
  DVector design = dvector(1, static_cast<long>(n) * np);
  for (int i = 1; i <= n; ++i) {
    design[At(i, np, n)] = 1.0;
    for (int j = m; j >= 1; --j) design[At(i, j, n)] = x[i - 1] * design[At(i, j + 1, n)];
  }
  // Normal matrix C = A'A and its inverse D.
  DVector normal = dvector(1, static_cast<long>(np) * np);
  for (int r = 1; r <= np; ++r)
    for (int c = 1; c <= np; ++c) {
      double sum = 0.0;
      for (int i = 1; i <= n; ++i) sum += design[At(i, r, n)] * design[At(i, c, n)];
      normal[At(r, c, np)] = sum;
    }
  DVector inverse = dvector(1, static_cast<long>(np) * np);
  // Fewer points than coefficients leave the normal matrix singular: the fit is not determined.
  const int status = FS_InvMatrix(normal.base(), np, inverse.base()) != 0 || n < np ? -1 : 0;
  // s = D A' y, then coef[np - j] = s_j.
  for (int r = 1; r <= np; ++r) {
    double s = 0.0;
    for (int i = 1; i <= n; ++i) {
      double e = 0.0;
      for (int k = 1; k <= np; ++k) e += inverse[At(r, k, np)] * design[At(i, k, n)];
      s += e * y[i - 1];
    }
    coef[np - r] = s;
  }
  double rss = 0.0;
  for (int i = 0; i < n; ++i) {
    double fit = 0.0;
    double power = 1.0;
    for (int k = 0; k <= m; ++k) {
      fit += coef[k] * power;
      power *= x[i];
    }
    yfit[i] = fit;
    rss += (fit - y[i]) * (fit - y[i]);
  }
  err = std::sqrt(rss);
  return status;
}

double PYTHAG(double a, double b) {
  const double absa = std::fabs(a);
  const double absb = std::fabs(b);
  if (absa > absb) {
    const double r = absb / absa;
    return absa * std::sqrt(1.0 + r * r);
  }
  if (absb == 0.0) return 0.0;
  const double r = absa / absb;
  return absb * std::sqrt(1.0 + r * r);
}

int SvdDecompose(double* a, int lda, int m, int n, double* w, double* v, int ldv) {
  if (m < 1 || n < 1) return 0;
  Eigen::MatrixXd mat(m, n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) mat(i - 1, j - 1) = a[At(i, j, lda)];
  // Two-sided Jacobi rotations after a column-pivoting QR: accurate for the small, possibly
  // rank-deficient matrices of the fits and of the inversion.
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(mat, Eigen::ComputeThinU | Eigen::ComputeFullV);
  if (svd.info() != Eigen::Success) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int j = 1; j <= n; ++j) {
      w[j] = nan;
      for (int i = 1; i <= m; ++i) a[At(i, j, lda)] = nan;
      for (int i = 1; i <= n; ++i) v[At(i, j, ldv)] = nan;
    }
    return -1;
  }
  const Eigen::MatrixXd& u = svd.matrixU();
  const Eigen::MatrixXd& vm = svd.matrixV();
  const Eigen::VectorXd& s = svd.singularValues();
  const long rank = s.size();  // min(m, n)
  for (int j = 1; j <= n; ++j) {
    // Sign of the pair: the largest entry of V's column (the first of equal ones) positive.
    int largest = 0;
    for (int i = 1; i < n; ++i)
      if (std::fabs(vm(i, j - 1)) > std::fabs(vm(largest, j - 1))) largest = i;
    const double sign = vm(largest, j - 1) < 0.0 ? -1.0 : 1.0;
    w[j] = j <= rank ? s(j - 1) : 0.0;
    for (int i = 1; i <= n; ++i) v[At(i, j, ldv)] = sign * vm(i - 1, j - 1);
    for (int i = 1; i <= m; ++i) a[At(i, j, lda)] = j <= rank ? sign * u(i - 1, j - 1) : 0.0;
  }
  return 0;
}

void FS_svdcmp(int m, int n, double* a, double* w, double* v) {
  if (m < n) {
    WriteEngineOutput("SVDCMP: You must augment A with extra zero rows");
    throw NumericalFailure("SVDCMP: You must augment A with extra zero rows");
  }
  if (SvdDecompose(a, m, m, n, w, v, m) != 0) nrerror("No convergence in FS_svdcmp");
}

}  // namespace zv::numerics
