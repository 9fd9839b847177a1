/*
 * Sets up and releases sjMatrix records, and gives zero-filled byte blocks whose allocation
 * failure becomes a NumericalFailure.
 */
#include "numerics/range.h"

#include <new>

namespace zv::numerics {

void sjMatrixSetup(sjMatrix* m, int rows, int cols) {
  m->rows = rows;
  m->cols = cols;
  // Negative sizes count as zero: rows -2 with cols 3 gives an empty block, while m->rows still
  // keeps -2.
  const long count = static_cast<long>(std::max(rows, 0)) * std::max(cols, 0);
  m->elements.assign(static_cast<std::size_t>(count), 0.0);
}

void sjMatrixFree(sjMatrix* m) {
  m->elements.clear();
  m->elements.shrink_to_fit();
}

std::vector<unsigned char> MallocOrDie(std::size_t bytes) {
  try {
    return std::vector<unsigned char>(bytes, 0);
  } catch (const std::bad_alloc&) {
    throw NumericalFailure("MallocOrDie: out of memory\n");
  } catch (const std::length_error&) {
    throw NumericalFailure("MallocOrDie: out of memory\n");
  }
}

}  // namespace zv::numerics
