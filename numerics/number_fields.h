#pragma once
// Number fields of the texts the program reads, independent of the process locale: a field is
// read as a whole (no leading-number guessing), exponents may be written with E, e, D or d; a
// number written with a decimal comma, with thousands separators, or on a line whose fields
// semicolons separate is recognised, so that a reader can refuse it by name rather than read it
// as other numbers.

#include <span>
#include <string>
#include <string_view>

namespace zv::numerics {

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
/// where a point would make it a number ("0,7048", "-1,5e3"), the whole part's thousands perhaps
/// grouped by points ("2.710,5", "1.000.000,25").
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

/// Whether data lines whose fields commas alone separate were written with decimal commas: every
/// line's fields commas alone separate, no line holds a point, and a line holds more fields than
/// the `fields` its reader takes ("1,0,7048,-0,0225" for a frequency, a real and an imaginary
/// part). Such lines would read as other numbers; "1,0.70,0.02" reads as three fields.
bool WrittenWithDecimalCommas(std::span<const std::string_view> dataLines, int fields);

/// Whether one data line was written with decimal commas: its fields commas alone separate, it
/// holds no point, and it holds more fields than the `fields` its reader takes
/// ("120,5,10,12,05,0,9" for a velocity, a frequency and a wavelength). Judged line by line, so
/// that a file whose lines mix notations is refused at its first such line.
bool LineWrittenWithDecimalCommas(std::string_view line, int fields);

/// Whether a line's fields are separated by semicolons: its first field (blanks, tabs or commas
/// set fields apart) holds a semicolon after a number ("0;1;0").
bool SemicolonSeparated(std::string_view line);

/// The reason a reader gives for a number written with a decimal comma or with thousands
/// separators.
std::string CommaNumberText(std::string_view field);

/// The reason a reader gives for a file written with decimal commas, quoting `text` (a field or
/// a line).
std::string DecimalCommaText(std::string_view text);

/// The reason a reader gives for a line whose fields semicolons separate.
std::string SemicolonText(std::string_view line);

}  // namespace zv::numerics
