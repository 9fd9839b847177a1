#pragma once
// Readers of the text-column files: time histories (*.tim: time, sample) and transfer functions
// or cross power spectra (*.Hyx, *.Gyx: frequency, real part, imaginary part). Fields are
// separated by runs of blanks, tabs, commas and CR; a line whose first field is not a number is
// a comment wherever it stands. Every data line must hold the fields of its format as finite
// numbers, the abscissa must rise in even steps (each within 1 % of a step of t0 + j·dt), and
// there must be at least two data lines and no more than the import limits.

#include <span>
#include <string>

#include "fileio/import_formats.h"

namespace zv::fileio {

/// Reads a time history. Ok with `out` filled, or a BadData refusal naming `fileName`, the line
/// and the fault (`out` is then unspecified).
ImportStatus ReadTimeHistoryText(std::span<const unsigned char> bytes, const std::string& fileName,
                                 TimeHistoryFile& out);

/// Reads a transfer function or cross power spectrum. A first frequency below 0 is taken as
/// 0 Hz and the step is then computed from 0 Hz. Ok with `out` filled, or a BadData refusal.
ImportStatus ReadSpectrumText(std::span<const unsigned char> bytes, const std::string& fileName,
                              SpectrumKind kind, SpectrumFile& out);

}  // namespace zv::fileio
