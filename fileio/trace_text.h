#pragma once
// Text of the exported trace files: file names with the extension of the exported quantity, and
// rows of tab-separated numbers, each written as the shortest exponent-notation text that reads
// back to the same double, with a decimal point whatever the process locale.

#include <initializer_list>
#include <string>

namespace zv::fileio {

/// `name` with the extension of its last path component replaced by `extension` (given without
/// the point), or the extension appended when that component has none: "data.txt" gives
/// "data.tim", "run.1/data" gives "run.1/data.tim". Both '/' and '\' separate components.
std::string PlaceFileExtName(const std::string& name, const std::string& extension);

/// One row of a trace file: the values separated by one tab, then a line end.
std::string TraceRow(std::initializer_list<double> values);

}  // namespace zv::fileio
