#pragma once
// printf-style formatting into a std::string, for the texts the panels show in the formats the
// program has always used ("%3d", "%lg msec", "Ch%3d: %s, %s, %.2lf Volts", ...) and the lines of
// the files it writes: numbers with a decimal point and no grouping, whatever the locale.

#include <string>

namespace zv::project {

/// The text `format` gives with the arguments, as snprintf would write it in the "C" locale, of
/// any length.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zv::project
