#pragma once
// Scripted popups for GoogleTest tests: a PopupScript installs itself as the popup handler for
// its lifetime. Every popup must be scripted, in order (Expect* calls); an unscripted popup, a
// popup of another kind or one lacking the expected text adds a non-fatal failure to the
// running test, and so does a scripted popup that never came when the script ends.
//
//   zv::test::PopupScript popups;
//   popups.ExpectConfirm(1, "exit the program");
//   QuitCallback(0, 0, nullptr, 0);

#include "platform/ui/scripted_popups.h"

namespace zv::test {

class PopupScript : public zv::ui::ScriptedPopups {
 public:
  PopupScript();
  ~PopupScript() override;
  PopupScript(const PopupScript&) = delete;
  PopupScript& operator=(const PopupScript&) = delete;

 private:
  zv::ui::PopupHandler* previous_;
};

}  // namespace zv::test
