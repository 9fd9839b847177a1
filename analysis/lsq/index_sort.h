#pragma once
// Index sort and companion sort of the representative-curve code, on the toolkit's one index
// heapsort (not stable: equal keys come out in heap order, e.g. keys (2, 1, 2) in the order of
// positions 2, 3, 1).

namespace zv::analysis {

/// Fills indx[1..n] so that arr[indx[1]] <= ... <= arr[indx[n]] (1-based arrays); n <= 0 does
/// nothing.
void indexx3(int n, const double* arr, int* indx);

/// Sorts the n values of ra ascending and rearranges each given companion array rb, rc, rd
/// (null: absent) the same way. base 1: arrays indexed 1..n; base 0: indexed 0..n-1.
void sort3(int n, double* ra, double* rb, double* rc, double* rd, int base);

}  // namespace zv::analysis
