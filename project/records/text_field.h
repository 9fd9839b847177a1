#pragma once
// Fixed 256-byte text fields of the records (identity texts, curve names): the byte image the
// project file stores. A field always holds a NUL-terminated text of at most 255 characters;
// copies into a field are bounded and refuse a longer text rather than cut or overrun it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv::project {

inline constexpr std::size_t kTextFieldSize = 256;

/// A zero-filled text field of kTextFieldSize bytes.
using TextField = std::array<char, kTextFieldSize>;

/// Copies text into field when it has at most maxLength characters (maxLength is capped at
/// kTextFieldSize - 1); the rest of the field is zeroed. Returns 0, or -1 (field unchanged) for a
/// longer text.
int CopyTextField(TextField& field, std::string_view text, std::size_t maxLength = kTextFieldSize - 1);

/// The text held by field (up to its first NUL, at most kTextFieldSize - 1 characters).
std::string_view FieldText(const TextField& field);

/// The same as a string.
inline std::string FieldString(const TextField& field) {
  return std::string(FieldText(field));
}

}  // namespace zv::project
