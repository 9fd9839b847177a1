#pragma once
// Numbers in the text files the program reads and writes, independent of the process locale: a
// field is read as a whole (numerics/number_fields.h); written numbers use a decimal point
// whatever the locale.

#include <span>
#include <string>
#include <string_view>

#include "numerics/number_fields.h"
#include "numerics/text_lines.h"

namespace zv::fileio {

/// The number fields of a read text (numerics/number_fields.h).
using zv::numerics::CommaNumberField;
using zv::numerics::CommaNumberText;
using zv::numerics::DecimalCommaText;
using zv::numerics::IsDecimalCommaNumber;
using zv::numerics::IsThousandsNumber;
using zv::numerics::NumberKind;
using zv::numerics::ParseNumber;
using zv::numerics::SemicolonText;

/// The shortest exponent-notation text that reads back to the same double ("1.5e-03" is written
/// "1.5e-03"; 0 as "0e+00"). NaN is written "nan", infinities "inf" and "-inf".
std::string ShortestText(double value);

/// The text of printf's "%g" (six significant digits) in the C locale; NaN is "nan".
std::string GeneralText(double value);

/// The line cursor every text reader uses (numerics/text_lines.h).
using zv::numerics::LineCursor;

}  // namespace zv::fileio
