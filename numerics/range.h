#pragma once
// Numerical vectors and matrices addressed through an explicit index range (usually 1-based),
// as the engine and its neighbours use them: v[lo..hi], m[rlo..rhi][clo..chi].
//  - RangeVector / RangeMatrix own their memory; every element starts at zero (vectors and
//    matrices alike), so no element is ever read uninitialised.
//  - base() gives a raw pointer p with p[i] addressing element i, for the kernels whose
//    interface takes 1-based arrays as plain pointers. Storage always covers index 0 as well
//    when lo > 0, so p itself is a valid pointer into the block.
//  - Indexing is bounds-checked by assert (debug and sanitizer builds).
// The allocating functions keep their historical names (ivector, dvector, dmatrix, ...); the
// free_ twins release the storage and leave an empty object behind.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

#include "numerics/complex.h"

namespace zv::numerics {

template <class T>
class RangeVector {
 public:
  RangeVector() = default;
  /// Elements lo..hi, all zero. hi < lo gives an empty range.
  RangeVector(long lo, long hi) : lo_(lo), hi_(hi), origin_(std::min(lo, 0L)) {
    const long count = hi - origin_ + 1;
    data_.assign(static_cast<std::size_t>(std::max(count, 1L)), T{});
  }

  T& operator[](long i) {
    assert(i >= lo_ && i <= hi_);
    return data_[static_cast<std::size_t>(i - origin_)];
  }
  const T& operator[](long i) const {
    assert(i >= lo_ && i <= hi_);
    return data_[static_cast<std::size_t>(i - origin_)];
  }

  long lo() const { return lo_; }
  long hi() const { return hi_; }
  long size() const { return hi_ >= lo_ ? hi_ - lo_ + 1 : 0; }
  bool allocated() const { return !data_.empty(); }

  /// Pointer p with p[i] == (*this)[i] for lo <= i <= hi.
  T* base() { return data_.data() - origin_; }
  const T* base() const { return data_.data() - origin_; }

  /// Sets every element of lo..hi to value.
  void Fill(const T& value) {
    for (long i = lo_; i <= hi_; ++i) (*this)[i] = value;
  }
  void Release() {
    data_.clear();
    data_.shrink_to_fit();
    lo_ = 1;
    hi_ = 0;
    origin_ = 0;
  }

 private:
  long lo_ = 1;
  long hi_ = 0;
  long origin_ = 0;  // index of data_[0]: min(lo, 0)
  std::vector<T> data_;
};

/// A row of a RangeMatrix, addressed by column index clo..chi.
template <class T>
class RangeRow {
 public:
  RangeRow(T* base, long clo, long chi) : base_(base), clo_(clo), chi_(chi) {}
  T& operator[](long c) const {
    assert(c >= clo_ && c <= chi_);
    (void)clo_;
    (void)chi_;
    return base_[c];
  }
  /// Pointer p with p[c] addressing column c of this row.
  T* base() const { return base_; }

 private:
  T* base_;
  long clo_;
  long chi_;
};

template <class T>
class RangeMatrix {
 public:
  RangeMatrix() = default;
  /// Rows rlo..rhi, columns clo..chi, all zero; one contiguous row-major block.
  RangeMatrix(long rlo, long rhi, long clo, long chi)
      : rlo_(rlo), rhi_(rhi), clo_(clo), chi_(chi), corigin_(std::min(clo, 0L)) {
    stride_ = std::max(chi - corigin_ + 1, 1L);
    const long rows = std::max(rhi - rlo + 1, 1L);
    data_.assign(static_cast<std::size_t>(rows * stride_), T{});
  }

  RangeRow<T> operator[](long r) {
    assert(r >= rlo_ && r <= rhi_);
    return RangeRow<T>(RowBase(r), clo_, chi_);
  }
  RangeRow<const T> operator[](long r) const {
    assert(r >= rlo_ && r <= rhi_);
    return RangeRow<const T>(RowBase(r), clo_, chi_);
  }

  long rlo() const { return rlo_; }
  long rhi() const { return rhi_; }
  long clo() const { return clo_; }
  long chi() const { return chi_; }
  long rows() const { return rhi_ >= rlo_ ? rhi_ - rlo_ + 1 : 0; }
  long cols() const { return chi_ >= clo_ ? chi_ - clo_ + 1 : 0; }
  bool allocated() const { return !data_.empty(); }

  void Fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }
  void Release() {
    data_.clear();
    data_.shrink_to_fit();
    rlo_ = clo_ = 1;
    rhi_ = chi_ = 0;
    corigin_ = 0;
    stride_ = 0;
  }

 private:
  T* RowBase(long r) { return data_.data() + (r - rlo_) * stride_ - corigin_; }
  const T* RowBase(long r) const { return data_.data() + (r - rlo_) * stride_ - corigin_; }

  long rlo_ = 1, rhi_ = 0, clo_ = 1, chi_ = 0;
  long corigin_ = 0;  // column index of the first stored element of a row: min(clo, 0)
  long stride_ = 0;
  std::vector<T> data_;
};

using IVector = RangeVector<int>;
using DVector = RangeVector<double>;
using DCVector = RangeVector<DComplex>;
using IMatrix = RangeMatrix<int>;
using DMatrix = RangeMatrix<double>;
using DCMatrix = RangeMatrix<DComplex>;

inline IVector ivector(long lo, long hi) {
  return IVector(lo, hi);
}
inline DVector dvector(long lo, long hi) {
  return DVector(lo, hi);
}
inline DCVector dcvector(long lo, long hi) {
  return DCVector(lo, hi);
}
inline IMatrix imatrix(long rlo, long rhi, long clo, long chi) {
  return IMatrix(rlo, rhi, clo, chi);
}
inline DMatrix dmatrix(long rlo, long rhi, long clo, long chi) {
  return DMatrix(rlo, rhi, clo, chi);
}
inline DCMatrix dcmatrix(long rlo, long rhi, long clo, long chi) {
  return DCMatrix(rlo, rhi, clo, chi);
}

inline void free_ivector(IVector& v, long /*lo*/) {
  v.Release();
}
inline void free_dvector(DVector& v, long /*lo*/) {
  v.Release();
}
inline void free_dcvector(DCVector& v, long /*lo*/) {
  v.Release();
}
inline void free_imatrix(IMatrix& m, long, long, long, long) {
  m.Release();
}
inline void free_dmatrix(DMatrix& m, long, long, long, long) {
  m.Release();
}
inline void free_dcmatrix(DCMatrix& m, long, long, long, long) {
  m.Release();
}

/// Dense row-major 0-based matrix record: element (i, j) at i * cols + j.
struct sjMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<double> elements;
};
/// Sets the shape and gives the record a cleared block of rows * cols doubles.
void sjMatrixSetup(sjMatrix* m, int rows, int cols);
inline double* Md(sjMatrix* m, int i, int j) {
  return m->elements.data() + i * m->cols + j;
}
void sjMatrixFree(sjMatrix* m);
/// 1 when the record has no rows, else 0.
inline int sjMatrixEmpty(const sjMatrix* m) {
  return m->rows == 0 ? 1 : 0;
}

/// A zero-filled block of `bytes` bytes owned by the returned vector. An impossible size throws
/// NumericalFailure("MallocOrDie: out of memory\n") instead of returning null.
std::vector<unsigned char> MallocOrDie(std::size_t bytes);

/// |a| with the sign of b; b = -0.0 counts as not negative.
inline double Dsign(double a, double b) {
  return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}
inline double Dsqr(double x) {
  return x * x;
}

}  // namespace zv::numerics
