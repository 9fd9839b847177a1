/*
 * Builds export file names by replacing or adding an extension, and trace rows by joining the
 * ShortestText of each value with tabs.
 */
#include "fileio/trace_text.h"

#include "fileio/number_text.h"

namespace zv::fileio {

std::string PlaceFileExtName(const std::string& name, const std::string& extension) {
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t componentStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t point = name.rfind('.');
  // A point that starts the component still counts: ".hidden" with extension "tim" gives ".tim".
  const std::size_t stem = point != std::string::npos && point >= componentStart ? point : name.size();
  return name.substr(0, stem) + "." + extension;
}

std::string TraceRow(std::initializer_list<double> values) {
  std::string row;
  for (const double v : values) {
    if (!row.empty()) row += '\t';
    row += ShortestText(v);
  }
  row += '\n';
  return row;
}

}  // namespace zv::fileio
