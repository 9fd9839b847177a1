#include "modeling/engine/engine_messages.h"

#include "app/shell_globals.h"
#include "platform/ui/popups.h"

namespace zv::model {

void ShowEngineMessage(const std::string& title, const std::string& text) {
  zv::ui::MessagePopup(title, text);
}

void ShowEngineMessage(const std::string& text) {
  zv::ui::MessagePopup(zv::app::ProgramTitle, text);
}

}  // namespace zv::model
