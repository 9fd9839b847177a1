#include "gui/application.h"

#include "gui/front_end.h"
#include "gui/qt_popups.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

namespace zv::gui {

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int RunWithWindow(int argc, char** argv, int (*program)(int, char**)) {
  QApplication application(argc, argv);
  // Qt has set the C library's locale from the environment; the numbers the program writes and
  // reads keep the decimal point whatever the user's language. Numbers the user types are judged
  // by the notation of the user's locale, which the environment still names.
  std::setlocale(LC_NUMERIC, "C");
  zv::ui::TakeTypingLocaleFromEnvironment();
  QApplication::setApplicationName("Zelvora");
  QtFrontEnd frontEnd;
  QtPopups popups;
  zv::ui::PopupHandler* previous = zv::ui::SetPopupHandler(&popups);
  const int status = program(argc, argv);
  zv::ui::SetPopupHandler(previous);
  return status;
}

}  // namespace zv::gui
