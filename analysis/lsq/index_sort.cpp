/*
 * indexx3 forwards to the toolkit heapsort; sort3 copies the keys into a 1-based vector,
 * index-sorts that copy, then applies the permutation to ra and to each non-null companion.
 */
#include "analysis/lsq/index_sort.h"

#include "numerics/range.h"
#include "numerics/sort.h"

namespace zv::analysis {

void indexx3(int n, const double* arr, int* indx) {
  numerics::IndexHeapSort(n, arr, indx);
}

void sort3(int n, double* ra, double* rb, double* rc, double* rd, int base) {
  if (n <= 0 || ra == nullptr) return;
  // Any base other than 0 is treated as 1-based.
  const int offset = base == 0 ? 0 : 1;
  numerics::DVector keys = numerics::dvector(1, n);
  for (int k = 1; k <= n; ++k) keys[k] = ra[offset + k - 1];
  numerics::IVector indx = numerics::ivector(1, n);
  indexx3(n, keys.base(), indx.base());
  for (double* array : {ra, rb, rc, rd})
    if (array != nullptr) numerics::ApplyIndexPermutation(n, indx.base(), array + offset);
}

}  // namespace zv::analysis
