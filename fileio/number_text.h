#pragma once
// Numbers in the text files the program reads and writes, independent of the process locale: a
// field is read as a whole (no leading-number guessing), exponents may be written with E, e, D
// or d; written numbers use a decimal point whatever the locale.

#include <span>
#include <string>
#include <string_view>

#include "numerics/text_lines.h"

namespace zv::fileio {

/// What a field holds.
enum class NumberKind {
  Finite,     ///< a finite number
  NonFinite,  ///< a number that is not finite: nan, inf, or beyond the range of a double
  NotNumber,  ///< anything else (text, an empty field, trailing characters)
};

/// Reads a whole field as a number: an optional sign, digits with an optional point, an optional
/// exponent (E, e, D or d, optional sign, digits). "nan" and "inf" are NonFinite; a value too
/// small for a double reads as 0. `value` is set for Finite only.
NumberKind ParseNumber(std::string_view field, double& value);

/// Whether a field is a number written with a decimal comma: one comma, between two digits,
/// where a point would make it a number ("0,7048", "-1,5e3").
bool IsDecimalCommaNumber(std::string_view field);

/// Whether a field is a number written with thousands separators: commas between groups of three
/// digits in its whole part ("2,710.137", "-1,000,000").
bool IsThousandsNumber(std::string_view field);

/// The first field of a line that is a number written with a decimal comma or with thousands
/// separators, on a line whose fields blanks or tabs set apart ("0,7048" in "1 0,7048 -0,0226",
/// "2,710.137" in "0 2,710.137 2,000.289"; commas beside the blanks, as in "1, 0,5, 2", still
/// separate). Empty when there is none: a line whose only separator is the comma
/// ("1,0.70,0.02") holds none.
std::string_view CommaNumberField(std::string_view line);

/// The reason a reader gives for a number written with a decimal comma or with thousands
/// separators.
std::string CommaNumberText(std::string_view field);

/// The reason a reader gives for a file written with decimal commas, quoting `text` (a field or
/// a line).
std::string DecimalCommaText(std::string_view text);

/// The reason a reader gives for a line whose fields semicolons separate.
std::string SemicolonText(std::string_view line);

/// The shortest exponent-notation text that reads back to the same double ("1.5e-03" is written
/// "1.5e-03"; 0 as "0e+00"). NaN is written "nan", infinities "inf" and "-inf".
std::string ShortestText(double value);

/// The text of printf's "%g" (six significant digits) in the C locale; NaN is "nan".
std::string GeneralText(double value);

/// The line cursor every text reader uses (numerics/text_lines.h).
using zv::numerics::LineCursor;

}  // namespace zv::fileio
