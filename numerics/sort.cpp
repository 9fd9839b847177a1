#include "numerics/sort.h"

#include "numerics/range.h"

namespace zv::numerics {

void IndexHeapSort(int n, const double* arr, int* indx) {
  if (n <= 0) return;
  for (int j = 1; j <= n; ++j) indx[j] = j;
  if (n == 1) return;
  // Heap phase while l > 1 (the element at l is sifted into the heap below it), then selection
  // phase: the root is moved behind the shrinking heap at ir and the last element sifted down.
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    int taken;
    if (l > 1) {
      --l;
      taken = indx[l];
    } else {
      taken = indx[ir];
      indx[ir] = indx[1];
      if (--ir == 1) {
        indx[1] = taken;
        return;
      }
    }
    const double key = arr[taken];
    int i = l;
    int j = 2 * l;
    while (j <= ir) {
      if (j < ir && arr[indx[j]] < arr[indx[j + 1]]) ++j;
      if (arr[indx[j]] <= key) break;
      indx[i] = indx[j];
      i = j;
      j *= 2;
    }
    indx[i] = taken;
  }
}

void ApplyIndexPermutation(int n, const int* indx, double* first) {
  if (n <= 0) return;
  DVector copy = dvector(1, n);
  for (int j = 1; j <= n; ++j) copy[j] = first[j - 1];
  for (int j = 1; j <= n; ++j) first[j - 1] = copy[indx[j]];
}

void sort1(int n, double* a) {
  if (n <= 0) return;
  IVector indx = ivector(1, n);
  IndexHeapSort(n, a, indx.base());
  ApplyIndexPermutation(n, indx.base(), a + 1);
}

void sort2(int n, double* a, double* b) {
  if (n <= 0) return;
  IVector indx = ivector(1, n);
  IndexHeapSort(n, a, indx.base());
  ApplyIndexPermutation(n, indx.base(), a + 1);
  ApplyIndexPermutation(n, indx.base(), b + 1);
}

}  // namespace zv::numerics
