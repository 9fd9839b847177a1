#include "numerics/c_format.h"

#include <cstdio>
#include <vector>

#include <locale.h>

namespace zv::numerics {

namespace {

// The "C" locale as a locale object, created once. Null only when the C library cannot make
// one, in which case formatting uses the thread's locale.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Makes the "C" locale the calling thread's locale while it lives.
class ThreadInCLocale {
 public:
  ThreadInCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
  ~ThreadInCLocale() {
    if (previous_) uselocale(previous_);
  }
  ThreadInCLocale(const ThreadInCLocale&) = delete;
  ThreadInCLocale& operator=(const ThreadInCLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string FormatCv(const char* format, va_list args) {
  const ThreadInCLocale inC;
  va_list measure;
  va_copy(measure, args);
  char small[256];
  const int length = std::vsnprintf(small, sizeof small, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  if (static_cast<std::size_t>(length) < sizeof small)
    return std::string(small, static_cast<std::size_t>(length));
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  va_list write;
  va_copy(write, args);
  std::vsnprintf(large.data(), large.size(), format, write);
  va_end(write);
  return std::string(large.data(), static_cast<std::size_t>(length));
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatCv(format, args);
  va_end(args);
  return text;
}

}  // namespace zv::numerics
