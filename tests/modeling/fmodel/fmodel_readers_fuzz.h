#pragma once
// The body of the fuzz entry point of the forward-model file readers: any bytes go through the
// .fmd and the .red reader; a .fmd that is accepted is written again and must read back to the
// same text (or its save refuses, with a short reason, the row that would not), and a refused read
// must leave its record untouched and give a short reason. Returns false on a violation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "modeling/fmodel/fmd_text.h"
#include "modeling/fmodel/red_text.h"
#include "numerics/outside_input.h"

namespace zv::test {

// A refusal names its line and quotes one word of the file: whole up to kQuotedWholeLength
// bytes (an escape takes at most four bytes a byte), else shortened, so its reason stays short.
inline bool ShortReason(const std::string& message) {
  return !message.empty() && message.size() <= 4 * zv::numerics::kQuotedWholeLength + 200;
}

inline bool FuzzForwardModelReaders(const std::uint8_t* data, std::size_t size) {
  using namespace zv::model;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const FModelRecord base = MakeDefaultFModelRecord();
  FModelRecord out = base;
  out.nLayers = -7;  // a marker that a refused read must leave in place
  std::string message;
  if (ParseFmdText(text, base, out, message)) {
    // A save writes what reads back to the same text, or refuses the row it would not read back.
    std::string written;
    if (WrittenFmdText(out, written, message)) {
      FModelRecord again = base;
      if (!ParseFmdText(written, base, again, message) || FmdText(again) != written) return false;
    } else if (!ShortReason(message)) {
      return false;
    }
  } else if (out.nLayers != -7 || !ShortReason(message)) {
    return false;
  }
  FModelRecord red = base;
  red.nLayers = -7;
  if (!ParseRedText(text, base, red, message) && (red.nLayers != -7 || !ShortReason(message))) return false;
  return true;
}

}  // namespace zv::test
