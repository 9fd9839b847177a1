#pragma once
// A decimal-comma locale for the C library (every category) while it lives, as Qt sets it from
// LANG=de_DE.UTF-8 when the window starts; the "C" locale afterwards. scripts/setup generates
// de_DE.UTF-8, so a test that needs the locale fails, never skips, on a machine without one.

#include <clocale>
#include <cstring>
#include <string>

namespace zv::test {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        name_ = name;
        return;
      }
    }
    std::setlocale(LC_ALL, "C");
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  /// The locale in force; empty when the machine has none (run scripts/setup).
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

/// The failure text of a test that found no decimal-comma locale.
inline constexpr char kNoDecimalCommaLocale[] =
    "no decimal-comma locale is installed: scripts/setup generates de_DE.UTF-8";

}  // namespace zv::test
