// Turns resource descriptions into runtime panels: LoadPanel and DiscardPanel.

#include "platform/ui/resource.h"
#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

#include <algorithm>

namespace zv::ui {
namespace {

using detail::State;

// Only the file's top-level panel descriptions are searched. Tab pages nested in controls are not
// found by id.
const PanelDesc* FindTopLevelDesc(const ResourceFile& file, int id) {
  for (const PanelDesc& p : file.panels) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Copies the description, then sets the type, value, items, table or cursors that the control kind
// needs.
ControlModel BuildControl(const ControlDesc& d) {
  ControlModel c;
  c.id = d.id;
  c.constant = d.constant;
  c.kind = d.kind;
  c.label = d.label;
  c.visible = d.visible;
  c.dimmed = d.dimmed;
  c.mode = d.mode;
  c.top = d.top;
  c.left = d.left;
  c.width = d.width;
  c.height = d.height;
  // Text sizes are kept only for text boxes, clamped to at least 0. Other kinds get 0.
  c.textColumns = d.kind == CtrlKind::TextBox ? std::max(d.textColumns, 0) : 0;
  c.textRows = d.kind == CtrlKind::TextBox ? std::max(d.textRows, 0) : 0;
  c.callbackName = d.callback;
  // The callback is looked up only when a name is given. The name is kept in callbackName either
  // way.
  if (!d.callback.empty()) c.callback = FindCtrlCallback(d.callback);
  c.shortcutKey = d.shortcutKey;
  c.type = d.type;
  c.hasRange = d.hasRange;
  c.minValue = d.minValue;
  c.maxValue = d.maxValue;
  switch (d.kind) {
    case CtrlKind::String:
    case CtrlKind::TextBox:
    case CtrlKind::TextMessage:
      // Text kinds always hold strings, whatever type the description names. Without a default,
      // they hold the empty string.
      c.type = DataType::String;
      c.value = d.defaultValue ? *d.defaultValue : Value(std::string());
      break;
    case CtrlKind::Numeric:
      // Starting from the type's zero gives a numeric control without a default the value zero.
      c.value = detail::ZeroOf(c.type);
      if (d.defaultValue) detail::ConvertForType(c.type, *d.defaultValue, c.value);
      break;
    case CtrlKind::ToggleButton:
    case CtrlKind::Led:
    case CtrlKind::CheckBox:
    case CtrlKind::BinarySwitch: {
      int on = 0;
      if (d.defaultValue) detail::ReadValue(*d.defaultValue, on);
      c.type = DataType::Int;
      // The value is normalised to 0 or 1, so a default of 5 gives 1.
      c.value = on != 0 ? 1 : 0;
      break;
    }
    case CtrlKind::Ring:
    case CtrlKind::ListBox: {
      for (const ItemDesc& item : d.items) {
        Value v;
        detail::ConvertForType(c.type, item.value, v);
        c.items.push_back(ListItem{item.label, v});
      }
      // The first item is selected unless the default converts and matches an item's value. The
      // lowest matching index wins.
      c.selected = c.items.empty() ? -1 : 0;
      if (d.defaultValue) {
        Value wanted;
        if (detail::ConvertForType(c.type, *d.defaultValue, wanted) == kOk) {
          for (std::size_t i = 0; i < c.items.size(); ++i) {
            if (c.items[i].value == wanted) {
              c.selected = static_cast<int>(i);
              break;
            }
          }
        }
      }
      break;
    }
    case CtrlKind::Table:
      for (const ColumnDesc& col : d.columns) {
        Value v;
        detail::ConvertForType(col.type, col.defaultValue, v);
        c.table.columns.push_back(TableColumn{col.label, col.type, v});
      }
      // Each row is filled with the columns' converted defaults, with an empty row label.
      for (int r = 0; r < d.rows; ++r) {
        std::vector<Value> row;
        for (const TableColumn& col : c.table.columns) row.push_back(col.defaultValue);
        c.table.cells.push_back(std::move(row));
        c.table.rowLabels.emplace_back();
      }
      break;
    case CtrlKind::Graph:
      // The cursor count is clamped to 0..2, so 3 gives 2. Cursor 1 is active when any cursor
      // exists, otherwise 0.
      c.graph.cursors.resize(static_cast<std::size_t>(std::clamp(d.numCursors, 0, 2)));
      c.graph.activeCursor = c.graph.cursors.empty() ? 0 : 1;
      break;
    case CtrlKind::CommandButton:
    case CtrlKind::TabControl:
      break;
  }
  return c;
}

// Menus go into the bar as a flat list: each menu is followed by the submenus of its items, and
// parentItem holds the owning item's id (0 for top-level menus). Only an item's first submenu
// description is used.
void BuildMenu(MenuBarModel& bar, const MenuDesc& d, int parentItem) {
  MenuModel m;
  m.id = d.id;
  m.constant = d.constant;
  m.label = d.label;
  m.parentItem = parentItem;
  std::vector<const MenuItemDesc*> withSubmenu;
  for (const MenuItemDesc& itemDesc : d.items) {
    MenuItemModel item;
    item.id = itemDesc.id;
    item.constant = itemDesc.constant;
    item.label = itemDesc.label;
    item.separator = itemDesc.separator;
    item.checked = itemDesc.checked;
    item.dimmed = itemDesc.dimmed;
    item.callbackName = itemDesc.callback;
    if (!itemDesc.callback.empty()) item.callback = FindMenuCallback(itemDesc.callback);
    if (!itemDesc.submenu.empty()) {
      item.submenu = itemDesc.submenu.front().id;
      withSubmenu.push_back(&itemDesc);
    }
    m.items.push_back(std::move(item));
  }
  bar.menus.push_back(std::move(m));
  for (const MenuItemDesc* itemDesc : withSubmenu) BuildMenu(bar, itemDesc->submenu.front(), itemDesc->id);
}

/// Creates the panel (and, recursively, its tab pages) and returns its handle.
int BuildPanel(const PanelDesc& d, int parent, int tabControl, int pageIndex) {
  detail::Runtime& rt = State();
  // The handle is taken before the pages are built, so a panel always has a lower handle than its
  // pages.
  const int handle = rt.nextPanel++;
  PanelModel& p = rt.panels[handle];
  p.handle = handle;
  p.resourceId = d.id;
  p.constant = d.constant;
  p.title = d.title;
  p.parent = parent;
  p.tabControl = tabControl;
  p.pageIndex = pageIndex;
  p.visible = tabControl != 0;  // pages show with their parent; panels load hidden
  p.width = d.width;
  p.height = d.height;
  p.callbackName = d.callback;
  if (!d.callback.empty()) p.callback = FindPanelCallback(d.callback);
  // All controls exist before any pages are built, so FindControl finds each tab control and
  // stores its page handles.
  for (const ControlDesc& cd : d.controls) p.controls.push_back(BuildControl(cd));
  for (const ControlDesc& cd : d.controls) {
    if (cd.kind != CtrlKind::TabControl) continue;
    std::vector<int> pages;
    for (std::size_t i = 0; i < cd.pages.size(); ++i) {
      pages.push_back(BuildPanel(cd.pages[i], handle, cd.id, static_cast<int>(i)));
    }
    detail::FindControl(p, cd.id)->pages = std::move(pages);  // map nodes stay put: p is valid
  }
  if (d.menuBar) {
    // Menu bars use their own handle counter, and the panel refers to its bar by that handle.
    const int barHandle = rt.nextMenuBar++;
    MenuBarModel& bar = rt.menuBars[barHandle];
    bar.handle = barHandle;
    bar.constant = d.menuBar->constant;
    bar.panel = handle;
    for (const MenuDesc& m : d.menuBar->menus) BuildMenu(bar, m, 0);
    p.menuBar = barHandle;
  }
  return handle;
}

/// Every handle of the panel's tree (the panel, its pages and child panels), parents first.
void CollectTree(int handle, std::vector<int>& out) {
  // Goes depth first: child panels, then each control's pages. Handles that are no longer found
  // are skipped along with their subtrees.
  const PanelModel* p = detail::FindPanel(handle);
  if (!p) return;
  out.push_back(handle);
  std::vector<int> below = p->children;
  for (const ControlModel& c : p->controls) below.insert(below.end(), c.pages.begin(), c.pages.end());
  for (int h : below) CollectTree(h, out);
}

}  // namespace

// Parent 0 loads a top-level panel. A parent that is being discarded is refused, so no panel is
// loaded under a tree about to be erased.
int LoadPanel(int parentPanel, const std::string& fileName, int resourceId) {
  if (parentPanel != 0) {
    const PanelModel* parent = detail::FindPanel(parentPanel);
    if (!parent || parent->discarding) return kErrBadPanel;
  }
  const ResourceFile* file = FindResourceFile(fileName);
  if (!file) return kErrNotFound;
  const PanelDesc* d = FindTopLevelDesc(*file, resourceId);
  if (!d) return kErrNotFound;
  const int handle = BuildPanel(*d, parentPanel, 0, -1);
  // Only loaded child panels are linked into children. Tab pages are reached through their tab
  // control's pages.
  if (parentPanel != 0) detail::FindPanel(parentPanel)->children.push_back(handle);
  std::vector<int> tree;
  CollectTree(handle, tree);
  // PanelLoaded is recorded for the panel and every page or child it built, parents first.
  for (int h : tree) detail::Record(ChangeKind::PanelLoaded, h);
  return handle;
}

int DiscardPanel(int panel) {
  PanelModel* p = detail::FindPanel(panel);
  // Tab pages cannot be discarded on their own; only whole panels can, with their pages.
  if (!p || p->tabControl != 0) return kErrBadPanel;
  if (p->discarding) return kErrBusy;
  std::vector<int> tree;
  CollectTree(panel, tree);
  for (int h : tree) {
    if (detail::FindPanel(h)->discarding) return kErrBusy;  // part of a discard under way
  }
  // Every panel in the tree is marked before any callback runs. A callback that discards any of
  // them gets kErrBusy, and LoadPanel refuses them as parents.
  for (int h : tree) detail::FindPanel(h)->discarding = true;

  // Discard events, children last to first; callbacks may read (not discard) the panels.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    PanelModel* tp = detail::FindPanel(*it);
    if (!tp) continue;
    std::vector<int> ids;
    // Ids are copied, and the panel is looked up again after the control callbacks, so no
    // reference into the panel is held while callbacks run.
    for (const ControlModel& c : tp->controls) ids.push_back(c.id);
    for (int id : ids) CallCtrlCallback(*it, id, kEventDiscard);
    tp = detail::FindPanel(*it);
    if (tp && tp->callback) tp->callback(*it, kEventDiscard, tp->callbackData, 0, 0);
  }

  detail::Runtime& rt = State();
  const PanelModel* self = detail::FindPanel(panel);
  // The parent is read after the callbacks, just before the panel is unlinked from its parent's
  // children.
  const int parent = self ? self->parent : 0;
  if (PanelModel* pp = detail::FindPanel(parent)) {
    pp->children.erase(std::remove(pp->children.begin(), pp->children.end(), panel), pp->children.end());
  }
  for (int h : tree) {
    const PanelModel* tp = detail::FindPanel(h);
    // The panel's menu bar is erased with it.
    if (tp && tp->menuBar) rt.menuBars.erase(tp->menuBar);
    rt.panels.erase(h);
    // Discarding the active panel leaves no active panel, and that change is recorded before
    // PanelDiscarded.
    if (rt.activePanel == h) {
      rt.activePanel = 0;
      detail::Record(ChangeKind::ActivePanel, 0);
    }
    // Mouse state reported for a discarded panel is dropped.
    if (rt.mouse.panel == h) rt.mouse = detail::MouseState{};
    detail::Record(ChangeKind::PanelDiscarded, h);
  }
  return kOk;
}

}  // namespace zv::ui
