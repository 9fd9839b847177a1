/*
 * Builds a QMenuBar from a runtime menu bar model and keeps it in step. The constructor adds each
 * top-level menu, those with parentItem 0, and Fill recursively adds their items. Each built menu
 * is recorded by id in menus_ and each item's action in items_. Refresh walks the model again and
 * updates only entries held in those maps, so model ids that were never built are skipped. A
 * triggered action posts the bar handle and item id.
 */
#include "gui/menu_bar.h"

#include "gui/qt_text.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zv::gui {
namespace {

const zv::ui::MenuModel* FindMenu(const zv::ui::MenuBarModel& bar, int id) {
  for (const auto& m : bar.menus) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

constexpr int kMaxDepth = 8;  ///< submenus nested deeper are not shown (a loop in the model)

}  // namespace

MenuBarView::MenuBarView(int menuBar, QMenuBar* bar) : handle_(menuBar), bar_(bar) {
  const zv::ui::MenuBarModel* model = zv::ui::InspectMenuBar(menuBar);
  if (!model) return;
  for (const auto& m : model->menus) {
    if (m.parentItem != 0) continue;
    QMenu* menu = bar->addMenu(MnemonicText(m.label));
    menus_[m.id] = menu;
    // Depth starts at 0, so submenus are followed at most kMaxDepth levels down.
    Fill(menu, m.id, 0);
  }
  Refresh();
}

void MenuBarView::Fill(QMenu* menu, int menuId, int depth) {
  const zv::ui::MenuBarModel* model = zv::ui::InspectMenuBar(handle_);
  const zv::ui::MenuModel* m = model ? FindMenu(*model, menuId) : nullptr;
  if (!m) return;
  for (const auto& item : m->items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    if (item.submenu != 0) {
      const zv::ui::MenuModel* sub = FindMenu(*model, item.submenu);
      // An item naming an unknown submenu, or lying too deep, is left out of the menu.
      if (!sub || depth >= kMaxDepth) continue;
      QMenu* child = menu->addMenu(MnemonicText(item.label.empty() ? sub->label : item.label));
      menus_[sub->id] = child;
      items_[item.id] = child->menuAction();
      Fill(child, sub->id, depth + 1);
      model = zv::ui::InspectMenuBar(handle_);  // unchanged, but keep the lookups fresh
      continue;
    }
    QAction* action = menu->addAction(MnemonicText(item.label));
    items_[item.id] = action;
    const int bar = handle_;
    const int id = item.id;
    // The lambda holds only the two ids, not model pointers. With `menu` as context, the
    // connection ends when that menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [bar, id]() { zv::ui::PostUserMenu(bar, id); });
  }
}

void MenuBarView::Refresh() {
  const zv::ui::MenuBarModel* model = zv::ui::InspectMenuBar(handle_);
  if (!model || !bar_) return;
  for (const auto& m : model->menus) {
    auto menu = menus_.find(m.id);
    if (menu != menus_.end()) {
      // Only top-level menus set a title here. A submenu's label comes through its item's action
      // text.
      if (m.parentItem == 0) menu->second->setTitle(MnemonicText(m.label));
      menu->second->setEnabled(!m.dimmed);
    }
    for (const auto& item : m.items) {
      auto it = items_.find(item.id);
      if (it == items_.end()) continue;
      QAction* action = it->second;
      // An empty label keeps the current text, so a submenu item built from its menu's label keeps
      // it.
      if (!item.label.empty()) action->setText(MnemonicText(item.label));
      action->setEnabled(!item.dimmed);
      if (item.submenu == 0) {
        // An item is checkable only while checked, so unchecked items show no check box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
      }
    }
  }
}

QAction* MenuBarView::Action(int item) const {
  auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second;
}

}  // namespace zv::gui
