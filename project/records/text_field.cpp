/*
 * Copies text into fixed 256-byte fields and reads it back, always keeping a terminating NUL
 * inside the field.
 */
#include "project/records/text_field.h"

#include <algorithm>
#include <cstring>

namespace zv::project {

int CopyTextField(TextField& field, std::string_view text, std::size_t maxLength) {
  // The cap leaves room for the NUL. For example, a 300-character text with maxLength 1000 is
  // refused.
  const std::size_t limit = std::min(maxLength, kTextFieldSize - 1);
  if (text.size() > limit) return -1;
  field.fill('\0');
  std::copy(text.begin(), text.end(), field.begin());
  return 0;
}

std::string_view FieldText(const TextField& field) {
  // Only the first 255 bytes are searched; a field with no NUL there reads as 255 characters.
  const void* end = std::memchr(field.data(), '\0', kTextFieldSize - 1);
  const std::size_t length =
      end == nullptr ? kTextFieldSize - 1 : static_cast<const char*>(end) - field.data();
  return std::string_view(field.data(), length);
}

}  // namespace zv::project
