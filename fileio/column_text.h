#pragma once
// Readers of the text-column files: time histories (*.tim: time, sample) and transfer functions
// or cross power spectra (*.Hyx, *.Gyx: frequency, real part, imaginary part). Fields are
// separated by runs of blanks, tabs, commas and CR; a line whose first field is not a number is
// a comment wherever it stands. Every data line holds as many fields as the first one and at
// least those of its format, as finite numbers written with a point and without thousands
// separators (a line whose fields blanks or tabs set apart and that holds a number with a decimal
// comma or thousands separators is refused, and so is a file whose fields commas alone separate
// when it is written with decimal commas, and a line whose fields semicolons separate); the abscissa must
// rise line by line in even steps (each within 1 % of a step of t0 + j·dt); a spectrum starts at
// 0 Hz or above; there must be at least two data lines (three for a spectrum from 0 Hz) and no
// more than the import limits. A refusal names the first line at fault.

#include <span>
#include <string>

#include "fileio/import_formats.h"

namespace zv::fileio {

/// Reads a time history. Ok with `out` filled, or a BadData refusal naming `fileName`, the line
/// and the fault (`out` is then unspecified).
ImportStatus ReadTimeHistoryText(std::span<const unsigned char> bytes, const std::string& fileName,
                                 TimeHistoryFile& out);

/// Reads a transfer function or cross power spectrum. The line at 0 Hz of a cross power spectrum
/// may leave out its imaginary part. Ok with `out` filled, or a BadData refusal.
ImportStatus ReadSpectrumText(std::span<const unsigned char> bytes, const std::string& fileName,
                              SpectrumKind kind, SpectrumFile& out);

}  // namespace zv::fileio
