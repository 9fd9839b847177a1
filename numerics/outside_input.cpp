#include "numerics/outside_input.h"

namespace zv::model {

std::string QuotedInput(std::string_view input) {
  if (input.size() <= kQuotedInputLength) return std::string(input);
  std::size_t cut = kQuotedInputLength;
  // A byte 10xxxxxx continues a UTF-8 character: cut before the character it belongs to.
  while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
  return std::string(input.substr(0, cut)) + "...";
}

}  // namespace zv::model
