/*
 * Implements resource descriptions in four parts. Chainable refinements each set fields on a
 * ControlDesc temporary and hand it back moved. The desc builders fill in the id, constant, kind,
 * label and data type. A Checker walks panels, tab pages, controls and menu bars, collecting one
 * text line per problem. A process-wide registry stores validated files under their lower-cased
 * base name. RegisterResourceFile validates before storing, and FindResourceFile looks files up by
 * the same key. UnresolvedCallbackNames checks each callback name against the lookup for its kind.
 */
#include "platform/ui/resource.h"

#include "platform/ui/events.h"
#include "platform/ui/runtime_state.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace zv::ui {

// ---- chainable refinements -------------------------------------------------------------------

ControlDesc ControlDesc::Callback(std::string name) && {
  // The && qualifier allows chaining only on temporaries, such as a builder's result. Each
  // refinement moves *this out, so the object it was called on is left moved-from.
  callback = std::move(name);
  return std::move(*this);
}
ControlDesc ControlDesc::Default(Value value) && {
  defaultValue = std::move(value);
  return std::move(*this);
}
ControlDesc ControlDesc::Range(double min, double max) && {
  // Nothing is checked here: a minimum above the maximum is stored as given and reported later by
  // Checker::Control.
  hasRange = true;
  minValue = min;
  maxValue = max;
  return std::move(*this);
}
ControlDesc ControlDesc::Hidden() && {
  visible = false;
  return std::move(*this);
}
ControlDesc ControlDesc::Dim() && {
  dimmed = true;
  return std::move(*this);
}
ControlDesc ControlDesc::Indicator() && {
  mode = CtrlMode::Indicator;
  return std::move(*this);
}
ControlDesc ControlDesc::Cursors(int count) && {
  // The count is not checked here; Checker accepts only 0 to 2 cursors, and only for graphs.
  numCursors = count;
  return std::move(*this);
}
ControlDesc ControlDesc::TextGrid(int columns, int rows) && {
  textColumns = columns;
  textRows = rows;
  return std::move(*this);
}
ControlDesc ControlDesc::ShortcutKey(int key) && {
  shortcutKey = key;
  return std::move(*this);
}
ControlDesc ControlDesc::At(int topPx, int leftPx, int widthPx, int heightPx) && {
  // Width and height default to -1 in the declaration, so At(top, left) changes only the position.
  top = topPx;
  left = leftPx;
  width = widthPx;
  height = heightPx;
  return std::move(*this);
}

// ---- builders ----------------------------------------------------------------------------------

namespace desc {
namespace {
ControlDesc Make(int id, std::string constant, CtrlKind kind, std::string label, DataType type) {
  // Every other field keeps its ControlDesc default: visible, not dimmed, Hot mode, no callback,
  // and position -1.
  ControlDesc d;
  d.id = id;
  d.constant = std::move(constant);
  d.kind = kind;
  d.label = std::move(label);
  d.type = type;
  return d;
}

DataType ItemsType(const std::vector<ItemDesc>& items, std::optional<DataType> type) {
  // An explicit type wins. Otherwise the type comes from the first item's value alone, and an
  // empty list gives Int. Later items are not consulted here; Checker reports any item that fails
  // to convert to this type.
  if (type) return *type;
  return items.empty() ? DataType::Int : detail::TypeOf(items.front().value);
}
}  // namespace

ControlDesc Numeric(int id, std::string constant, std::string label, int initial) {
  auto d = Make(id, std::move(constant), CtrlKind::Numeric, std::move(label), DataType::Int);
  d.defaultValue = initial;
  return d;
}
ControlDesc NumericDouble(int id, std::string constant, std::string label, double initial) {
  // The same as Numeric, but with type Double, so the control's type follows the builder chosen
  // rather than the initial value.
  auto d = Make(id, std::move(constant), CtrlKind::Numeric, std::move(label), DataType::Double);
  d.defaultValue = initial;
  return d;
}
ControlDesc String(int id, std::string constant, std::string label, std::string initial) {
  auto d = Make(id, std::move(constant), CtrlKind::String, std::move(label), DataType::String);
  d.defaultValue = std::move(initial);
  return d;
}
ControlDesc TextBox(int id, std::string constant, std::string label) {
  return Make(id, std::move(constant), CtrlKind::TextBox, std::move(label), DataType::String);
}
ControlDesc TextMessage(int id, std::string constant, std::string text) {
  // A text message has no label; its text is held in defaultValue.
  auto d = Make(id, std::move(constant), CtrlKind::TextMessage, "", DataType::String);
  d.defaultValue = std::move(text);
  return d;
}
ControlDesc Ring(int id, std::string constant, std::string label, std::vector<ItemDesc> items,
                 std::optional<DataType> type) {
  auto d = Make(id, std::move(constant), CtrlKind::Ring, std::move(label), ItemsType(items, type));
  d.items = std::move(items);
  return d;
}
ControlDesc ListBox(int id, std::string constant, std::string label, std::vector<ItemDesc> items,
                    std::optional<DataType> type) {
  auto d = Make(id, std::move(constant), CtrlKind::ListBox, std::move(label), ItemsType(items, type));
  d.items = std::move(items);
  return d;
}
ControlDesc Table(int id, std::string constant, std::string label, std::vector<ColumnDesc> columns,
                  int rows) {
  // The control's own type is Double; cell types come from each ColumnDesc.
  auto d = Make(id, std::move(constant), CtrlKind::Table, std::move(label), DataType::Double);
  d.columns = std::move(columns);
  d.rows = rows;
  return d;
}
ControlDesc Button(int id, std::string constant, std::string label) {
  return Make(id, std::move(constant), CtrlKind::CommandButton, std::move(label), DataType::Int);
}
ControlDesc Toggle(int id, std::string constant, std::string label, int initial) {
  auto d = Make(id, std::move(constant), CtrlKind::ToggleButton, std::move(label), DataType::Int);
  d.defaultValue = initial;
  return d;
}
ControlDesc Led(int id, std::string constant, std::string label, int initial) {
  auto d = Make(id, std::move(constant), CtrlKind::Led, std::move(label), DataType::Int);
  d.defaultValue = initial;
  return d;
}
ControlDesc CheckBox(int id, std::string constant, std::string label, int initial) {
  auto d = Make(id, std::move(constant), CtrlKind::CheckBox, std::move(label), DataType::Int);
  d.defaultValue = initial;
  return d;
}
ControlDesc Switch(int id, std::string constant, std::string label, int initial) {
  auto d = Make(id, std::move(constant), CtrlKind::BinarySwitch, std::move(label), DataType::Int);
  d.defaultValue = initial;
  return d;
}
ControlDesc Graph(int id, std::string constant, std::string label) {
  return Make(id, std::move(constant), CtrlKind::Graph, std::move(label), DataType::Double);
}
// Checker rejects a tab control whose page list is empty.
ControlDesc Tab(int id, std::string constant, std::vector<PanelDesc> pages) {
  auto d = Make(id, std::move(constant), CtrlKind::TabControl, "", DataType::Int);
  d.pages = std::move(pages);
  return d;
}

PanelDesc Panel(int id, std::string constant, std::string title, std::vector<ControlDesc> controls) {
  PanelDesc p;
  p.id = id;
  p.constant = std::move(constant);
  p.title = std::move(title);
  p.controls = std::move(controls);
  return p;
}

MenuItemDesc Item(int id, std::string constant, std::string label, std::string callback) {
  MenuItemDesc item;
  item.id = id;
  item.constant = std::move(constant);
  item.label = std::move(label);
  item.callback = std::move(callback);
  return item;
}
MenuItemDesc Separator(int id, std::string constant) {
  MenuItemDesc item;
  item.id = id;
  item.constant = std::move(constant);
  item.separator = true;
  return item;
}
MenuItemDesc Submenu(int itemId, std::string constant, MenuDesc menu) {
  MenuItemDesc item;
  item.id = itemId;
  item.constant = std::move(constant);
  // The label is copied before `menu` is moved into submenu. Swapping these two lines would copy a
  // moved-from label.
  item.label = menu.label;
  item.submenu.push_back(std::move(menu));
  return item;
}
MenuDesc Menu(int id, std::string constant, std::string label, std::vector<MenuItemDesc> items) {
  MenuDesc menu;
  menu.id = id;
  menu.constant = std::move(constant);
  menu.label = std::move(label);
  menu.items = std::move(items);
  return menu;
}
}  // namespace desc

// ---- validation ----------------------------------------------------------------------------------

namespace {

// Appends problems to the caller's vector and counts only the lines it adds itself. panelIds_
// lives in this one object across PanelTree's recursion, so panel and tab-page ids must be unique
// across the whole file.
class Checker {
 public:
  explicit Checker(std::vector<std::string>& problems) : problems_(problems) {}

  void File(const ResourceFile& file) {
    if (file.fileName.empty()) Problem("", "the file has no name");
    for (const PanelDesc& p : file.panels) PanelTree(p);
  }

  int count() const { return count_; }

 private:
  void Problem(const std::string& where, const std::string& what) {
    // An empty `where` gives the bare text. Otherwise, for example, "MAIN/GO: control id 3 used
    // twice".
    problems_.push_back(where.empty() ? what : where + ": " + what);
    ++count_;
  }

  void PanelTree(const PanelDesc& p) {
    const std::string where = p.constant.empty() ? "panel " + std::to_string(p.id) : p.constant;
    if (p.id <= 0) Problem(where, "panel id must be positive");
    // insert's second is false when the id is already present, so the second use is reported and
    // the first is not.
    if (!panelIds_.insert(p.id).second) Problem(where, "panel id " + std::to_string(p.id) + " used twice");
    // Control ids only need to be unique within one panel; each tab page gets its own set when
    // PanelTree recurses.
    std::set<int> controlIds;
    for (const ControlDesc& c : p.controls) {
      const std::string cwhere = where + "/" + (c.constant.empty() ? std::to_string(c.id) : c.constant);
      if (c.id <= 0) Problem(cwhere, "control id must be positive");
      if (!controlIds.insert(c.id).second)
        Problem(cwhere, "control id " + std::to_string(c.id) + " used twice");
      Control(c, cwhere);
      // Pages are checked after the control that holds them, so their problem lines follow the
      // control's own.
      for (const PanelDesc& page : c.pages) PanelTree(page);
    }
    if (p.menuBar) MenuBar(*p.menuBar, where);
  }

  void Control(const ControlDesc& c, const std::string& where) {
    if (c.shortcutKey != 0 && !IsFunctionKey(c.shortcutKey))
      Problem(where, "the shortcut key is no function key");
    // For list kinds, every item must convert to the control's type. A default must also equal the
    // converted value of some item. For example, an Int ring with items 0 and 1 and Default(2) is
    // reported. The early return skips the range and default-type checks below.
    if (detail::IsListKind(c.kind)) {
      for (const ItemDesc& item : c.items) {
        Value converted;
        if (detail::ConvertForType(c.type, item.value, converted) != kOk) {
          Problem(where, "item \"" + item.label + "\" has a value of another type");
        }
      }
      if (c.defaultValue) {
        Value wanted;
        const bool typed = detail::ConvertForType(c.type, *c.defaultValue, wanted) == kOk;
        const bool held = typed && std::any_of(c.items.begin(), c.items.end(), [&](const ItemDesc& item) {
                            Value v;
                            return detail::ConvertForType(c.type, item.value, v) == kOk && v == wanted;
                          });
        if (!held) Problem(where, "the default value is not among the items");
      }
      return;
    }
    // For tables, only the row count and each column default's type are checked.
    if (c.kind == CtrlKind::Table) {
      if (c.rows < 0) Problem(where, "negative row count");
      for (const ColumnDesc& col : c.columns) {
        Value v;
        if (detail::ConvertForType(col.type, col.defaultValue, v) != kOk) {
          Problem(where, "column \"" + col.label + "\" has a default of another type");
        }
      }
      return;
    }
    if (c.kind == CtrlKind::TabControl && c.pages.empty()) Problem(where, "a tab control needs pages");
    if (c.kind == CtrlKind::Graph && (c.numCursors < 0 || c.numCursors > 2)) {
      Problem(where, "a graph has 0 to 2 cursors");
    }
    if (c.defaultValue) {
      Value v;
      if (detail::ConvertForType(c.type, *c.defaultValue, v) != kOk) {
        Problem(where, "the default value has another type");
      }
    }
    // The negated <= also reports a range where either end is NaN.
    if (c.hasRange && !(c.minValue <= c.maxValue)) Problem(where, "range minimum above maximum");
  }

  void MenuBar(const MenuBarDesc& bar, const std::string& where) {
    // The set is seeded with the bar's own id, so a menu or item reusing it is reported. The same
    // set is shared by every nested submenu.
    std::set<int> ids{bar.id};
    for (const MenuDesc& m : bar.menus) Menu(m, where + "/" + bar.constant, ids);
  }

  void Menu(const MenuDesc& m, const std::string& where, std::set<int>& ids) {
    // When the id is not positive, short-circuiting skips the insert, so that id is never
    // recorded.
    if (m.id <= 0 || !ids.insert(m.id).second)
      Problem(where, "menu " + m.constant + " id not unique/positive");
    for (const MenuItemDesc& item : m.items) {
      if (item.id <= 0 || !ids.insert(item.id).second) {
        Problem(where,
                "menu item " + item.constant + " id " + std::to_string(item.id) + " not unique/positive");
      }
      // Every submenu is still walked after this report.
      if (item.submenu.size() > 1) Problem(where, "menu item " + item.constant + " opens more than one menu");
      for (const MenuDesc& sub : item.submenu) Menu(sub, where, ids);
    }
  }

  std::vector<std::string>& problems_;
  std::set<int> panelIds_;
  int count_ = 0;
};

std::map<std::string, std::shared_ptr<const ResourceFile>>& Files() {
  // Created on first use and shared by all calls. A pointer from FindResourceFile stays valid only
  // until a file with the same key is registered again, because the assignment releases the
  // previous shared_ptr.
  static std::map<std::string, std::shared_ptr<const ResourceFile>> files;
  return files;
}

std::string FileKey(const std::string& fileName) {
  std::string base = fileName;
  const auto slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return base;
}

void CollectUnresolved(const PanelDesc& p, std::vector<std::string>& out) {
  // Panel and control entries use the panel's constant, so a tab page's entries name the page, not
  // its outer panel.
  if (!p.callback.empty() && !FindPanelCallback(p.callback)) out.push_back(p.constant + ": " + p.callback);
  for (const ControlDesc& c : p.controls) {
    if (!c.callback.empty() && !FindCtrlCallback(c.callback)) {
      out.push_back(p.constant + "/" + c.constant + ": " + c.callback);
    }
    for (const PanelDesc& page : c.pages) CollectUnresolved(page, out);
  }
  if (!p.menuBar) return;
  std::vector<const MenuDesc*> menus;
  for (const MenuDesc& m : p.menuBar->menus) menus.push_back(&m);
  // Menus and submenus are walked with an explicit stack. The order of discovery does not matter,
  // because the caller sorts the result.
  while (!menus.empty()) {
    const MenuDesc* m = menus.back();
    menus.pop_back();
    for (const MenuItemDesc& item : m->items) {
      if (!item.callback.empty() && !FindMenuCallback(item.callback)) {
        // Menu item entries are prefixed with the bar's constant, not the panel's.
        out.push_back(p.menuBar->constant + "/" + item.constant + ": " + item.callback);
      }
      for (const MenuDesc& sub : item.submenu) menus.push_back(&sub);
    }
  }
}

}  // namespace

int ValidateResourceFile(const ResourceFile& file, std::vector<std::string>& problems) {
  Checker checker(problems);
  checker.File(file);
  return checker.count();
}

int RegisterResourceFile(ResourceFile file) {
  std::vector<std::string> problems;
  // The problem lines are discarded, and any file already registered under this key stays. A
  // caller that needs the reasons must call ValidateResourceFile itself.
  if (ValidateResourceFile(file, problems) > 0) return kErrBadArgument;
  const std::string key = FileKey(file.fileName);
  // Paths with the same base name share one slot, so "a/X.uir" replaces "X.UIR".
  Files()[key] = std::make_shared<const ResourceFile>(std::move(file));
  return kOk;
}

const ResourceFile* FindResourceFile(const std::string& fileName) {
  auto& files = Files();
  auto it = files.find(FileKey(fileName));
  return it == files.end() ? nullptr : it->second.get();
}

std::vector<std::string> UnresolvedCallbackNames(const ResourceFile& file) {
  std::vector<std::string> out;
  for (const PanelDesc& p : file.panels) CollectUnresolved(p, out);
  // Sorting makes the output independent of traversal order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace zv::ui
