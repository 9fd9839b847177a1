/*
 * Describes the automatic-save dialog: a path field and a file-name field, plus buttons to save,
 * to change the path and name, and to close. Each button can also be reached through a function
 * key.
 */
#include "project/resource/asavedlg.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeASaveDlg() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(ASAVEDLG, "ASAVEDLG", "Automated Save");
  // The F9, F8 and F10 keys appear both in ShortcutKey and in the button labels, so changing a key
  // means editing both.
  panel.controls = {
      TextMessage(ASAVEDLG_PATHTEXT, "PATHTEXT", "Path and File Name for Autosaving Measurements."),
      String(ASAVEDLG_PATHNAME, "PATHNAME", "Current path:"),
      String(ASAVEDLG_FILENAME, "FILENAME", "File Name:"),
      TextMessage(ASAVEDLG_PROCEEDTEXT, "PROCEEDTEXT",
                  "Proceed to save the measurements with the given name?"),
      Button(ASAVEDLG_AUTOSAVE, "AUTOSAVE", "Save (F9)")
          .Callback("AutoSaveCallback")
          .ShortcutKey(zv::ui::FunctionKey(9)),
      Button(ASAVEDLG_CHANGEPATH, "CHANGEPATH", "Change Path,\n File Name (F8)")
          .Callback("ChangePathCallback")
          .ShortcutKey(zv::ui::FunctionKey(8)),
      Button(ASAVEDLG_CLOSE, "CLOSE", "Close (F10)")
          .Callback("AutoSaveCloseCallback")
          .ShortcutKey(zv::ui::FunctionKey(10)),
  };
  return panel;
}

}  // namespace zv::res
