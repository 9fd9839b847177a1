#pragma once
// A decimal-comma locale for the C library (every category) while it lives, as Qt sets it from
// LANG=de_DE.UTF-8 when the window starts; the "C" locale afterwards. The environment of such a
// desktop (LANG naming that locale) as the program finds it when it starts. scripts/setup
// generates de_DE.UTF-8, so a test that needs the locale fails, never skips, on a machine
// without one.

#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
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

/// The environment a desktop gives the program, while it lives: LANG names `lang`, or, where
/// `lang` is null, the first installed decimal-comma locale (Name() is empty when there is none);
/// LC_ALL and LC_NUMERIC are unset, so that LANG decides the notation of numbers. The environment
/// as it was afterwards. The C library's locale is left alone.
class DesktopLocaleEnvironment {
 public:
  explicit DesktopLocaleEnvironment(const char* lang = nullptr) {
    if (lang != nullptr) {
      name_ = lang;
    } else {
      for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
        if (locale == static_cast<locale_t>(nullptr)) continue;
        const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, locale), ",") == 0;
        freelocale(locale);
        if (comma) {
          name_ = name;
          break;
        }
      }
    }
    for (std::size_t i = 0; i < 3; ++i) {
      if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
      unsetenv(kNames[i]);
    }
    if (!name_.empty()) setenv("LANG", name_.c_str(), 1);
  }
  ~DesktopLocaleEnvironment() {
    for (std::size_t i = 0; i < 3; ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  DesktopLocaleEnvironment(const DesktopLocaleEnvironment&) = delete;
  DesktopLocaleEnvironment& operator=(const DesktopLocaleEnvironment&) = delete;

  /// The locale LANG names; empty when no decimal-comma locale was found.
  const std::string& Name() const { return name_; }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::string name_;
  std::optional<std::string> saved_[3];
};

/// The failure text of a test that found no decimal-comma locale.
inline constexpr char kNoDecimalCommaLocale[] =
    "no decimal-comma locale is installed: scripts/setup generates de_DE.UTF-8";

}  // namespace zv::test
