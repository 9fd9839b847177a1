#pragma once
// Index heapsort and the sorts built on it. Arrays are 1-based plain pointers: p[1..n] must be
// valid (RangeVector::base() of a vector made with lower bound 1 gives such a pointer).
// The heapsort is not stable: equal keys come out in the order the heap gives, which callers
// and stored files rely on, so every index sort of the program goes through IndexHeapSort.

namespace zv::numerics {

/// Fills indx[1..n] with a permutation of 1..n such that arr[indx[1]] <= ... <= arr[indx[n]].
/// arr is not changed. n <= 0 does nothing. Equal keys keep the heap order: keys (2, 1, 2)
/// give 2, 3, 1 and four equal keys give 2, 3, 4, 1.
void IndexHeapSort(int n, const double* arr, int* indx);

/// The engine's name for IndexHeapSort.
inline void indexx(int n, const double* arr, int* indx) {
  IndexHeapSort(n, arr, indx);
}

/// Sorts a[1..n] into ascending order.
void sort1(int n, double* a);

/// Sorts a[1..n] into ascending order and rearranges b[1..n] by the same permutation.
void sort2(int n, double* a, double* b);

/// Rearranges the n values first[0..n-1] so that value k (1-based) becomes the old value indx[k]
/// (indx[1..n] from IndexHeapSort). first points at the first value whatever the array's base.
void ApplyIndexPermutation(int n, const int* indx, double* first);

}  // namespace zv::numerics
