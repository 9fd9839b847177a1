/*
 * Collects the variadic arguments into a va_list for FormatCv and ends the list after use.
 */
#include "project/text_format.h"

#include "numerics/c_format.h"

#include <cstdarg>

namespace zv::project {

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = zv::numerics::FormatCv(format, args);
  va_end(args);
  return text;
}

}  // namespace zv::project
