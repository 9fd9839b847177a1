#pragma once
// Whole arrays of integers or doubles as text, one array a line: the values separated by ", "
// (an array of no values is an empty line), integers in decimal, doubles as the shortest
// exponent-notation text that reads back to the same double ("nan", "inf" and "-inf" for the
// values that are not finite), all with a decimal point whatever the process locale. Several
// arrays may follow one another in one file; each Store writes one line and each Load reads the
// next. A read succeeds only when the line holds exactly the number of values asked for, each a
// number from its first character to its last (blanks and tabs around it allowed); otherwise it
// returns -1 and the array keeps the values it had. Indexes are 0-based.

#include <iosfwd>
#include <span>
#include <string>

#include "fileio/number_text.h"

namespace zv::fileio {

/// The line of an array, without its line end.
std::string IArrayLine(std::span<const int> values);
std::string DArrayLine(std::span<const double> values);

/// Reads the next line of `lines` into all of `values`. Returns 0, or -1 (values untouched)
/// when no line is left, the line holds another number of values, or a value is not a number
/// (for integers: not a whole decimal number within the range of int).
int ReadIArray(LineCursor& lines, std::span<int> values);
int ReadDArray(LineCursor& lines, std::span<double> values);

/// Write the first n values of `values` as one line (with its line end) to `file`. Return 0,
/// or -1 when n is negative or beyond the array, or the stream fails.
int StoreIArray(std::span<const int> values, int n, std::ostream& file);
int StoreDArray(std::span<const double> values, int n, std::ostream& file);

/// Read the next line of `file` into the first n values of `values`. Return 0, or -1 with the
/// array as it was when n is negative or beyond the array, the file ends before the line, or
/// the line is not an array of n numbers (as ReadIArray and ReadDArray).
int LoadIArray(std::span<int> values, int n, std::istream& file);
int LoadDArray(std::span<double> values, int n, std::istream& file);

}  // namespace zv::fileio
