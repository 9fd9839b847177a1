#pragma once
// Reader of universal-file-format dataset 58 (function at a nodal degree of freedom), ASCII
// form. A file starts with a delimiter line ("    -1"); each dataset is a delimiter, a number
// line (the dataset type in its first six characters, a "b" after them for the binary form),
// its records, and a closing delimiter. Of dataset 58 the reader uses record 6 (the function
// type: 3 cross spectrum, 4 frequency response function), record 7 (ordinate type, count,
// spacing, abscissa minimum and increment) and the values of record 12. Other datasets are
// skipped whole. Frequencies in Hz.

#include <initializer_list>
#include <span>
#include <string>

#include "fileio/import_formats.h"

namespace zv::fileio {

/// Whether the buffer starts like a universal file: Mine when its first line is a delimiter;
/// Unsupported when the first dataset is the binary 58b; NeedMore when the buffer ends before
/// the first line (or the number line after it) is complete; NotMine otherwise.
DetectResult DetectUff58(std::span<const unsigned char> bytes);

/// Function types accepted by the transfer-function import (4, and 3 for cross spectra against
/// a recorded source) and by the cross-power import (3).
inline constexpr int kTransferFunctionTypes[] = {4, 3};
inline constexpr int kCrossSpectrumTypes[] = {3};

/// Reads the first dataset 58 whose function type is one of `functionTypes`. Ordinate types 2
/// and 4 are real (imaginary parts 0), 5 and 6 complex. An uneven abscissa (spacing flag 0)
/// is accepted when its values rise on an even grid within 1e-6 of a step. Refusals: NotUff58
/// (no delimiter first, or no dataset 58), TypeNotMatched (no dataset of those function types,
/// or an unknown ordinate type), Binary58, Uneven (naming the line of the first value off the
/// grid), BadData (a record that cannot be read, an abscissa that starts below 0 Hz or does not
/// rise, fewer values than announced or than a spectrum needs, a count above the limit or above
/// what the remaining bytes can hold, a number written with a decimal comma).
ImportStatus ReadUff58Spectrum(std::span<const unsigned char> bytes, const std::string& fileName,
                               std::span<const int> functionTypes, SpectrumFile& out);

}  // namespace zv::fileio
