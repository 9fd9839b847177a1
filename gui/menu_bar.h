#pragma once
// A panel's menu bar as a QMenuBar: menus, submenus, separators and items from the runtime's
// model, with their labels, dimming and check marks; choosing an item posts it to the runtime
// (PostUserMenu), which runs the item's callback.

#include <QPointer>

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace zv::gui {

class MenuBarView {
 public:
  /// Fills `bar` with the menus of menu bar `menuBar`.
  MenuBarView(int menuBar, QMenuBar* bar);

  int Handle() const { return handle_; }
  /// Shows the model's labels, dimming and check marks.
  void Refresh();
  /// The action of a menu item, or nullptr.
  QAction* Action(int item) const;

 private:
  void Fill(QMenu* menu, int menuId, int depth);

  int handle_;
  QPointer<QMenuBar> bar_;
  std::map<int, QAction*> items_;
  std::map<int, QMenu*> menus_;
};

}  // namespace zv::gui
