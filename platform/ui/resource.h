#pragma once
// Declarative descriptions of panels, tab pages, controls and menu bars, grouped into named
// resource files that LoadPanel reads. A program registers its resource at start-up
// (RegisterResourceFile); tests may register small files of their own.
// Controls are written one per line with the builders of namespace zv::ui::desc, e.g.
//   desc::Ring(SASW_DISPATYPE, "DISPATYPE", "Display A", kTypes).Default(0).Callback("X")
// List items are 0-based; tables start with `rows` rows of their columns' default values.

#include "platform/ui/ui_types.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::ui {

struct PanelDesc;
struct MenuDesc;

struct ItemDesc {
  std::string label;
  Value value;
};

struct ColumnDesc {
  std::string label;
  DataType type = DataType::Double;
  Value defaultValue = 0.0;
};

struct ControlDesc {
  int id = 0;
  std::string constant;
  CtrlKind kind = CtrlKind::Numeric;
  std::string label;
  std::string callback;  ///< name looked up in the callback registry when the panel loads
  DataType type = DataType::Int;
  std::optional<Value> defaultValue;  ///< numerics, texts, switches; rings: the value selected
  std::vector<ItemDesc> items;        ///< rings and list boxes
  bool hasRange = false;
  double minValue = 0.0;
  double maxValue = 0.0;
  std::vector<ColumnDesc> columns;  ///< tables
  int rows = 0;                     ///< tables: initial row count
  std::vector<PanelDesc> pages;     ///< tab controls: the pages, in tab order
  int numCursors = 0;               ///< graphs
  int textColumns = 0;              ///< text boxes: >0 shows a table of this many characters a line
  int textRows = 0;                 ///< text boxes: lines of that table in view
  int shortcutKey = 0;              ///< FunctionKey(n) that operates the control, 0 none
  bool visible = true;
  bool dimmed = false;
  CtrlMode mode = CtrlMode::Hot;
  int top = -1;
  int left = -1;
  int width = -1;
  int height = -1;

  // Chainable refinements for one-line control descriptions.
  ControlDesc Callback(std::string name) &&;
  ControlDesc Default(Value value) &&;
  ControlDesc Range(double min, double max) &&;
  ControlDesc Hidden() &&;
  ControlDesc Dim() &&;
  ControlDesc Indicator() &&;
  ControlDesc Cursors(int count) &&;
  /// A text box holding a fixed-width table: a fixed-width font, no line wrapping, and room for
  /// `columns` characters by `rows` lines.
  ControlDesc TextGrid(int columns, int rows) &&;
  ControlDesc At(int top, int left, int width = -1, int height = -1) &&;
  /// The function key (FunctionKey(n)) that operates the control where its window shows it.
  ControlDesc ShortcutKey(int key) &&;
};

struct MenuItemDesc {
  int id = 0;
  std::string constant;
  std::string label;
  std::string callback;
  bool separator = false;
  bool checked = false;
  bool dimmed = false;
  std::vector<MenuDesc> submenu;  ///< empty, or the one submenu this item opens
};

struct MenuDesc {
  int id = 0;
  std::string constant;
  std::string label;  ///< "__" before a letter marks its access key
  std::vector<MenuItemDesc> items;
};

struct MenuBarDesc {
  int id = 0;
  std::string constant;
  std::vector<MenuDesc> menus;
};

struct PanelDesc {
  int id = 0;  ///< resource id (LoadPanel's argument); tab pages carry ids of their own
  std::string constant;
  std::string title;
  std::vector<ControlDesc> controls;
  std::optional<MenuBarDesc> menuBar;
  std::string callback;  ///< panel callback name
  int width = -1;
  int height = -1;
};

struct ResourceFile {
  std::string fileName;  ///< e.g. "Vurnpanel.uir"; matched against LoadPanel's file name
  std::vector<PanelDesc> panels;
};

/// Checks a resource file: ids unique (panels and pages across the file, controls per panel,
/// menu ids per bar), item and default types matching their control, ring defaults among the
/// items, table and tab-control shapes, shortcut keys among the function keys. Appends one line
/// per problem; returns the count.
int ValidateResourceFile(const ResourceFile& file, std::vector<std::string>& problems);

/// Registers (or replaces) a resource file under its name. Returns kOk, or kErrBadArgument when
/// ValidateResourceFile finds problems (nothing is registered then).
int RegisterResourceFile(ResourceFile file);

/// The registered file whose name equals the last path component of `fileName` (letter case
/// ignored), or nullptr.
const ResourceFile* FindResourceFile(const std::string& fileName);

/// Callback names used by a resource file that the callback registry cannot resolve for their
/// kind (control, panel or menu callback), each as "PANEL/CONTROL: Name", sorted.
std::vector<std::string> UnresolvedCallbackNames(const ResourceFile& file);

/// Builders for one-line descriptions.
namespace desc {
ControlDesc Numeric(int id, std::string constant, std::string label, int initial = 0);
ControlDesc NumericDouble(int id, std::string constant, std::string label, double initial = 0.0);
ControlDesc String(int id, std::string constant, std::string label, std::string initial = "");
ControlDesc TextBox(int id, std::string constant, std::string label);
ControlDesc TextMessage(int id, std::string constant, std::string text);
/// A ring; the item values fix its type (type Int when `items` is empty unless `type` is given).
ControlDesc Ring(int id, std::string constant, std::string label, std::vector<ItemDesc> items,
                 std::optional<DataType> type = std::nullopt);
ControlDesc ListBox(int id, std::string constant, std::string label, std::vector<ItemDesc> items = {},
                    std::optional<DataType> type = std::nullopt);
ControlDesc Table(int id, std::string constant, std::string label, std::vector<ColumnDesc> columns,
                  int rows = 0);
ControlDesc Button(int id, std::string constant, std::string label);
ControlDesc Toggle(int id, std::string constant, std::string label, int initial = 0);
ControlDesc Led(int id, std::string constant, std::string label, int initial = 0);
ControlDesc CheckBox(int id, std::string constant, std::string label, int initial = 0);
ControlDesc Switch(int id, std::string constant, std::string label, int initial = 0);
ControlDesc Graph(int id, std::string constant, std::string label);
ControlDesc Tab(int id, std::string constant, std::vector<PanelDesc> pages);

PanelDesc Panel(int id, std::string constant, std::string title, std::vector<ControlDesc> controls = {});

MenuItemDesc Item(int id, std::string constant, std::string label, std::string callback = "");
MenuItemDesc Separator(int id, std::string constant = "");
MenuItemDesc Submenu(int itemId, std::string constant, MenuDesc menu);
MenuDesc Menu(int id, std::string constant, std::string label, std::vector<MenuItemDesc> items = {});
}  // namespace desc

}  // namespace zv::ui
