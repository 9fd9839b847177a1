#include "fileio/import_formats.h"

#include "project/text_format.h"
#include "numerics/outside_input.h"

namespace zv::fileio {

const ImportFormat& ImportFormatOf(int dataType) {
  constexpr int last = static_cast<int>(std::size(kImportFormats)) - 1;
  if (dataType < 0) return kImportFormats[0];
  return kImportFormats[dataType > last ? last : dataType];
}

ImportStatus Refuse(ImportFault fault, std::string_view fileName, int line, std::string_view detail) {
  std::string first;
  switch (fault) {
    case ImportFault::None:
    case ImportFault::CannotRead:
    case ImportFault::BadData:
      first = kErrorReadingFileText;
      break;
    case ImportFault::NotUff58:
      first = kNotUff58Text;
      break;
    case ImportFault::TypeNotMatched:
      first = kTypeNotMatchedText;
      break;
    case ImportFault::Uneven:
      first = zv::project::Printf(kUnevenAbscissaFormat, zv::numerics::QuotedInput(fileName).c_str());
      break;
    case ImportFault::Binary58:
      first = kBinaryUffText;
      break;
  }
  std::string where = zv::numerics::QuotedInput(fileName);
  if (line > 0) where += (where.empty() ? "line " : ", line ") + std::to_string(line);
  std::string second = where;
  if (!detail.empty()) second += (second.empty() ? "" : ": ") + std::string(detail);
  ImportStatus status;
  status.fault = fault == ImportFault::None ? ImportFault::BadData : fault;
  status.message = second.empty() ? first : first + "\n" + second;
  return status;
}

}  // namespace zv::fileio
