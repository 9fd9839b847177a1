#pragma once
// Text helpers of the PostScript writer: printf-style formatting that always uses the C locale
// (a decimal point whatever locale the program runs in), the escaping of PostScript string
// literals, the check of caller-supplied number formats, and the finiteness test that keeps
// nan and inf out of every document.

#include "numerics/c_format.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace zv::plot {

/// printf-style formatting in the C locale, whatever locale the process uses; the result may be
/// any length. Used for every number the library writes.
using zv::numerics::FormatC;
using zv::numerics::FormatCv;

/// The text with a backslash inserted before every backslash, "(" and ")", ready to stand
/// between the parentheses of a PostScript string literal.
std::string EscapePsString(std::string_view text);

/// The text with line-breaking characters (CR, LF, FF) replaced by '?', so that it can end a
/// comment line without starting a line of PostScript code.
std::string CommentSafe(std::string_view text);

/// True when format is safe to apply to one double: plain text, "%%", and at most one
/// conversion f, F, e, E, g or G with optional flags "-+ #0", width and precision (each at most
/// two digits) and an optional 'l'. Anything else ('*', %s, %n, two conversions) is refused.
bool IsSafeNumberFormat(std::string_view format);

/// value written with a caller's number format when IsSafeNumberFormat accepts it, else with
/// "%g".
std::string FormatNumber(const std::string& format, double value);

/// True when every value is finite.
bool AllFinite(std::initializer_list<double> values);

/// True when a PostScript name may be written as "/name": 1 to 127 printable ASCII characters
/// without blanks or the delimiters ( ) < > [ ] { } / %.
bool IsPsName(std::string_view name);

}  // namespace zv::plot
