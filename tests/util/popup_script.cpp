/*
 * Construction installs the script as popup handler and keeps the previous one; destruction
 * restores it and fails each scripted popup still pending.
 */
#include "tests/util/popup_script.h"

#include <gtest/gtest.h>

namespace zv::test {

PopupScript::PopupScript()
    : zv::ui::ScriptedPopups([](const std::string& failure) { ADD_FAILURE() << failure; }),
      previous_(zv::ui::SetPopupHandler(this)) {}

PopupScript::~PopupScript() {
  zv::ui::SetPopupHandler(previous_);
  for (const std::string& missing : Pending()) ADD_FAILURE() << "scripted popup never shown: " << missing;
}

}  // namespace zv::test
