/*
 * Splits a path at its last '/' or '\' into the folder and the bare file name.
 */
#include "numerics/file_names.h"

namespace zv::numerics {

PathAndName ExtractPathFName(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  std::string_view component = path.substr(nameStart);
  // Leading dots are dropped before the cut, so ".profile" gives "profile" rather than the empty
  // text.
  const std::size_t first = component.find_first_not_of('.');
  component = first == std::string_view::npos ? std::string_view{} : component.substr(first);
  component = component.substr(0, component.find('.'));
  return PathAndName{std::string(path.substr(0, nameStart)), std::string(component)};
}

std::string ExtractFName(std::string_view path) {
  return ExtractPathFName(path).name;
}

}  // namespace zv::numerics
