#pragma once
// Reading a representative-curve file (.red) into the dispersion part of a forward-model
// record: the section "*ICD" (receivers, pairs, the array curves' frequencies and velocities)
// and the section "*GCD" (the first global curve), in either order. Tokens are split at
// blanks, commas, tabs and line ends; a token's leading number counts (0 when it has none).

#include <string>
#include <string_view>

#include "modeling/records/fmodel_record.h"

namespace zv::model {

/// The path read for a name: the folder kept, the file name cut at its first dot (leading dots
/// passed over) and ".red" appended. Empty when nothing is left of the file name.
std::string RedPathFor(const std::string& name);

/// The section search of the file: the index just past the first line that opens section
/// `keyword` (a line starting with "*" whose first token, "*", blanks, commas, tabs and line ends
/// separating, is the keyword), searching from the start of the text; npos when no line does (a
/// line of "*" and separators only has no token).
std::size_t FS_FilePointer(std::string_view text, std::string_view keyword);

/// Reads the text over a copy of `base` and, when both sections are there, every count within
/// its limit, every receiver number an integer and every line the counts call for present, puts
/// the result in `out`: receivers, pairs (receiver numbers truncated toward zero), array points
/// with wavelengths (0 for an x not above 0), incRatio (1.0 for one point), pair limits, the
/// global curve with GlobalRecType 3 and its x range by xDomainType, DispCurvInfo 1. Returns
/// true, or false with `out` untouched and the reason in `message` ("line 9: ...").
bool ParseRedText(std::string_view text, const FModelRecord& base, FModelRecord& out, std::string& message);

}  // namespace zv::model
