#pragma once
// The state the panel runtime keeps for every panel, control, graph and menu bar, as plain
// records. The runtime owns them; the front end and tests read them through the Inspect*
// functions (read-only pointers valid until the next runtime call that loads or discards a
// panel, adds or removes controls, plots or items). Index bases: list items 0-based, table rows
// and columns stored 0-based (the API's cells are 1-based), cursors stored 0-based (API 1-based).

#include "platform/ui/ui_types.h"

#include <string>
#include <vector>

namespace zv::ui {

struct ListItem {
  std::string label;
  Value value;
};

struct TableColumn {
  std::string label;
  DataType type = DataType::Double;
  Value defaultValue;
};

struct TableModel {
  std::vector<TableColumn> columns;
  std::vector<std::string> rowLabels;     ///< one per row, "" when none given
  std::vector<std::vector<Value>> cells;  ///< cells[row][column], 0-based here
  bool rowLabelsVisible = true;
  bool columnLabelsVisible = true;
};

enum class PlotKind { Curve, Intensity, Rectangle, Point, Line, Text };

struct PlotModel {
  int handle = 0;
  PlotKind kind = PlotKind::Curve;
  std::vector<double> x;  ///< curve points; rectangle and line: the two corners; point and text: one
  std::vector<double> y;
  int color = kColorBlue;
  PlotStyle style = PlotStyle::ThinLine;
  PointStyle pointStyle = PointStyle::NoPoint;
  LineStyle lineStyle = LineStyle::Solid;
  int pointFrequency = 1;
  int fillColor = kTransparent;  ///< rectangles
  bool visible = true;
  std::string text;  ///< text plots
  // Intensity maps: z holds ny rows of nx values (row j at j * nx), drawn over x = 0..nx-1 and
  // y = 0..ny-1; colours from the map (ascending values), hiColor above the highest entry.
  std::vector<double> z;
  int nx = 0;
  int ny = 0;
  std::vector<ColorMapEntry> colorMap;
  int hiColor = kColorWhite;
  bool interpolateColors = false;
  bool interpolatePixels = false;
};

struct AxisModel {
  ScaleMode scaling = ScaleMode::AutoScale;
  double min = 0.0;  ///< manual limits (kept while autoscaling)
  double max = 10.0;
  MapMode map = MapMode::Linear;
  std::string name;
  int divisions = kAutoDivisions;
  double gain = 1.0;
  LabelFormat format = LabelFormat::Floating;
  int precision = 2;
  bool gridVisible = true;
  bool reversed = false;  ///< values grow towards the left (x) or downwards (y)
};

struct CursorModel {
  double x = 0.0;
  double y = 0.0;
  int plot = 0;    ///< handle of the plot the cursor sits on, 0 when free
  int index = -1;  ///< point index within that plot
  int color = kColorYellow;
  CrosshairStyle crosshair = CrosshairStyle::LongCross;
  CursorMode mode = CursorMode::Free;
  PointStyle pointStyle = PointStyle::EmptySquare;
};

struct GraphModel {
  std::vector<PlotModel> plots;  ///< in drawing order
  AxisModel xAxis;
  AxisModel yAxis;
  std::vector<CursorModel> cursors;  ///< 0 to 2 cursors; API cursor c is cursors[c - 1]
  int activeCursor = 0;              ///< 1-based, 0 when the graph has no cursor
  bool refreshEnabled = true;
  bool refreshPending = false;  ///< content changed while refresh was suspended
  int plotAreaWidth = 400;
  int plotAreaHeight = 250;
  int plotBgColor = kColorBlack;
  int graphBgColor = kColorLightGray;
  int gridColor = kColorDarkGray;
  int axisTextColor = kColorBlack;
};

struct ControlModel {
  int id = 0;
  std::string constant;
  CtrlKind kind = CtrlKind::Numeric;
  std::string label;
  bool visible = true;
  bool dimmed = false;
  CtrlMode mode = CtrlMode::Hot;
  int top = -1;
  int left = -1;
  int width = -1;
  int height = -1;
  int textColumns = 0;  ///< text boxes: characters a line of the fixed-width table shown, 0 none
  int textRows = 0;     ///< text boxes: lines of it in view
  CtrlCallback callback = nullptr;
  void* callbackData = nullptr;
  std::string callbackName;
  int shortcutKey = 0;            ///< FunctionKey(n) that operates the control, 0 none
  DataType type = DataType::Int;  ///< numerics, rings, lists; String for text controls
  Value value;                    ///< numerics, strings, text messages, text boxes, switches
  bool hasRange = false;
  double minValue = 0.0;
  double maxValue = 0.0;
  std::vector<ListItem> items;  ///< rings and list boxes
  int selected = -1;            ///< selected item, -1 when the list is empty
  TableModel table;
  GraphModel graph;
  std::vector<int> pages;  ///< tab controls: page panel handles, in tab order
  int activePage = 0;
};

struct PanelModel {
  int handle = 0;
  int resourceId = 0;
  std::string constant;
  std::string title;
  int parent = 0;      ///< parent panel (child panels and tab pages), 0 for top-level panels
  int tabControl = 0;  ///< tab pages: control id of the owning tab control on the parent
  int pageIndex = -1;  ///< tab pages: 0-based index in that tab control
  bool visible = false;
  bool dimmed = false;
  bool discarding = false;
  int top = -1;
  int left = -1;
  int width = -1;
  int height = -1;
  int menuBar = 0;
  PanelCallback callback = nullptr;
  void* callbackData = nullptr;
  std::string callbackName;
  std::vector<ControlModel> controls;  ///< in resource order
  std::vector<int> children;           ///< child panels loaded with this one as parent
};

struct MenuItemModel {
  int id = 0;
  std::string constant;
  std::string label;
  bool separator = false;
  bool checked = false;
  bool dimmed = false;
  int submenu = 0;  ///< id of the submenu this item opens, 0 for a command
  MenuCallback callback = nullptr;
  void* callbackData = nullptr;
  std::string callbackName;
};

struct MenuModel {
  int id = 0;
  std::string constant;
  std::string label;
  bool dimmed = false;
  int parentItem = 0;  ///< item that opens this menu as a submenu, 0 for a menu of the bar
  std::vector<MenuItemModel> items;
};

struct MenuBarModel {
  int handle = 0;
  std::string constant;
  int panel = 0;                 ///< panel the bar belongs to
  std::vector<MenuModel> menus;  ///< bar menus and submenus; bar menus in bar order
};

/// Handles of all live panels (tab pages included), in loading order.
std::vector<int> GetPanelHandles();
/// The panel's state, or nullptr for an unknown handle.
const PanelModel* InspectPanel(int panel);
/// The control's state, or nullptr for an unknown panel or control.
const ControlModel* InspectCtrl(int panel, int control);
/// The menu bar's state, or nullptr for an unknown handle.
const MenuBarModel* InspectMenuBar(int menuBar);

}  // namespace zv::ui
