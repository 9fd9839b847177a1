#pragma once
// Shared vocabulary of the panel runtime: status codes, event numbers, control kinds, attribute
// keys and the value enumerations of attributes, callback signatures, colours and table cells.
// Colours are RGB integers 0xRRGGBB; kTransparent marks "no colour". List indexes are 0-based,
// table cells 1-based (column, row), graph cursors 1-based.

#include <string>
#include <type_traits>
#include <variant>

namespace zv::ui {

// ---- status codes: 0 success, negative failure -------------------------------------------
inline constexpr int kOk = 0;
inline constexpr int kErrBadPanel = -1;       ///< no panel with that handle
inline constexpr int kErrBadControl = -2;     ///< the panel has no control with that id
inline constexpr int kErrWrongKind = -3;      ///< operation not offered by this kind of control
inline constexpr int kErrWrongType = -4;      ///< value type does not match the control or attribute
inline constexpr int kErrIndexRange = -5;     ///< list index, table cell, row or page out of range
inline constexpr int kErrValueNotFound = -6;  ///< a ring or list holds no item with that value
inline constexpr int kErrBadAttribute = -7;   ///< attribute not defined for this object, or read-only
inline constexpr int kErrBadArgument = -8;    ///< an argument is outside its allowed values
inline constexpr int kErrNoItems = -9;        ///< the list control is empty
inline constexpr int kErrBadPlot = -10;       ///< the graph holds no plot with that handle
inline constexpr int kErrBadCursor = -11;     ///< cursor number outside 1..number of cursors
inline constexpr int kErrNotFound = -12;      ///< resource file or panel id unknown
inline constexpr int kErrNotSupported = -13;  ///< needs a window front end (printing)
inline constexpr int kErrBusy = -14;          ///< the panel is being discarded
inline constexpr int kErrBadMenu = -15;       ///< unknown menu bar, menu or menu item
inline constexpr int kErrNotOperable = -16;   ///< user input on a dimmed, hidden or indicator control
inline constexpr int kErrNotAttached = -17;   ///< the graph cursor is not attached to a plot point
inline constexpr int kErrCancelled = -18;     ///< the user cancelled a prompt
inline constexpr int kErrDuplicate = -19;     ///< a callback name is already bound to another function

/// Short English text of a status code ("no error" for 0, "unknown error" for other values).
const char* ErrorText(int status);

// ---- events delivered to control callbacks ------------------------------------------------
inline constexpr int kEventCommit = 1;
inline constexpr int kEventValueChanged = 2;
inline constexpr int kEventLeftClick = 3;
inline constexpr int kEventLeftDoubleClick = 4;
inline constexpr int kEventRightClick = 5;
inline constexpr int kEventRightDoubleClick = 6;
inline constexpr int kEventGotFocus = 8;
inline constexpr int kEventLostFocus = 9;
inline constexpr int kEventClose = 11;
inline constexpr int kEventDiscard = 16;
inline constexpr int kEventActiveTabChange = 20;

// ---- callbacks -----------------------------------------------------------------------------
/// Control callback: (panel, control, event, callback data, event data 1, event data 2).
using CtrlCallback = int (*)(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Panel callback: (panel, event, callback data, event data 1, event data 2).
using PanelCallback = int (*)(int panel, int event, void* callbackData, int eventData1, int eventData2);
/// Menu callback: (menu bar, menu item, callback data, panel).
using MenuCallback = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// ---- controls ------------------------------------------------------------------------------
enum class CtrlKind {
  Numeric,
  String,
  TextBox,
  TextMessage,
  Ring,
  ListBox,
  Table,
  CommandButton,
  ToggleButton,
  Led,
  CheckBox,
  BinarySwitch,
  Graph,
  TabControl,
};

/// Type of a control value, ring/list item value or table column.
enum class DataType { Int, Double, String };

/// A value of any control type.
using Value = std::variant<int, double, std::string>;

/// Whether the user may operate a control: Hot controls take input, Indicator controls only show.
enum class CtrlMode { Hot, Indicator };

// ---- shortcut keys -----------------------------------------------------------------------------
/// The shortcut key of function key Fn, n from 1 to 12 (a control's Attr::ShortcutKey; 0 is no
/// key).
constexpr int FunctionKey(int n) {
  return 0x1000 + n;
}
/// Whether `key` is one of FunctionKey(1)..FunctionKey(12).
constexpr bool IsFunctionKey(int key) {
  return key >= FunctionKey(1) && key <= FunctionKey(12);
}

/// Attributes of panels, controls and graphs (Get/SetPanelAttribute, Get/SetCtrlAttribute).
/// The comment gives the value type; "ro" marks read-only attributes.
enum class Attr {
  Visible,              ///< int 0/1 (panels and controls)
  Dimmed,               ///< int 0/1 (panels and controls)
  Top,                  ///< int pixels (panels and controls; -1 = front end lays it out)
  Left,                 ///< int pixels
  Width,                ///< int pixels
  Height,               ///< int pixels
  ConstantName,         ///< string, ro: the resource constant
  CallbackName,         ///< string, ro: the callback name given in the resource ("" none)
  Title,                ///< string (panels; the tab label for tab pages)
  MenuBarHandle,        ///< int, ro (panels): handle of the panel's menu bar, 0 none
  ResourceId,           ///< int, ro (panels): the resource id the panel was loaded from
  LabelText,            ///< string (controls)
  Mode,                 ///< int, a CtrlMode (controls)
  ValueType,            ///< int, a DataType (numerics: Int or Double, changeable; rings/lists: ro)
  MinValue,             ///< number (numerics): lower limit; values are coerced into [min, max]
  MaxValue,             ///< number (numerics): upper limit
  Kind,                 ///< int, ro: the CtrlKind
  ShortcutKey,          ///< int, ro (controls): the key that operates the control, 0 none (FunctionKey)
  RowLabelsVisible,     ///< int 0/1 (tables)
  ColumnLabelsVisible,  ///< int 0/1 (tables)
  RefreshGraph,         ///< int 0/1 (graphs): 0 suspends redraw notices until set back to 1
  NumCursors,           ///< int 0..2 (graphs)
  PlotAreaWidth,        ///< int pixels (graphs): set by the front end, read by the program
  PlotAreaHeight,       ///< int pixels (graphs)
  XName,                ///< string (graphs): x axis name
  YName,                ///< string
  XMapMode,             ///< int, a MapMode (graphs)
  YMapMode,             ///< int, a MapMode
  XDivisions,           ///< int (graphs): label divisions, kAutoDivisions = automatic
  YDivisions,           ///< int
  XAxisGain,            ///< double (graphs): axis labels show value * gain
  YAxisGain,            ///< double
  XLabelFormat,         ///< int, a LabelFormat (graphs)
  YLabelFormat,         ///< int, a LabelFormat
  XPrecision,           ///< int digits (graphs)
  YPrecision,           ///< int digits
  XGridVisible,         ///< int 0/1 (graphs)
  YGridVisible,         ///< int 0/1
  XReverse,             ///< int 0/1 (graphs): 1 puts the largest x value on the left
  YReverse,             ///< int 0/1 (graphs): 1 puts the largest y value at the bottom
  PlotBgColor,          ///< int colour (graphs): plot area background
  GraphBgColor,         ///< int colour (graphs): frame around the plot area
  GridColor,            ///< int colour (graphs)
  AxisTextColor,        ///< int colour (graphs): axis names and labels
};

inline constexpr int kAutoDivisions = -1;

enum class MapMode { Linear, Log };
enum class ScaleMode { Manual, AutoScale };
enum class Axis { X, Y };
enum class LabelFormat { Floating, Scientific, Engineering };

// ---- graphs ---------------------------------------------------------------------------------
enum class PlotStyle { ThinLine, ThickLine, ConnectedPoints, Scatter, VerticalBar, Steps };
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };

/// Point styles of markers and scatter plots; the numbers are the indexes of marker rings.
enum class PointStyle {
  EmptySquare = 0,
  SolidSquare = 1,
  Asterisk = 2,
  DottedEmptySquare = 3,
  DottedSolidSquare = 4,
  SolidDiamond = 5,
  EmptySquareWithX = 6,
  EmptySquareWithCross = 7,
  BoldX = 8,
  SmallSolidSquare = 9,
  SimpleDot = 10,
  EmptyCircle = 11,
  SolidCircle = 12,
  DottedSolidCircle = 13,
  DottedEmptyCircle = 14,
  BoldCross = 15,
  Cross = 16,
  SmallCross = 17,
  X = 18,
  SmallX = 19,
  DottedSolidDiamond = 20,
  EmptyDiamond = 21,
  DottedEmptyDiamond = 22,
  SmallEmptySquare = 23,
  NoPoint = 24,
};
inline constexpr int kNumPointStyles = 25;

enum class CrosshairStyle { LongCross, VerticalLine, HorizontalLine, ShortCross, NoCrosshair };
/// Free cursors stay where they are put; snapping cursors jump to the nearest plotted point.
enum class CursorMode { Free, SnapToPoint };

enum class PlotAttr {
  Color,           ///< int colour
  Style,           ///< int, a PlotStyle
  PointStyle,      ///< int, a PointStyle
  LineStyle,       ///< int, a LineStyle
  PointFrequency,  ///< int: a marker every n-th point (1 = every point)
  FillColor,       ///< int colour (rectangles)
  Visible,         ///< int 0/1
  Text,            ///< string (text plots)
};

enum class CursorAttr {
  Crosshair,   ///< int, a CrosshairStyle
  Color,       ///< int colour
  Mode,        ///< int, a CursorMode
  PointStyle,  ///< int, a PointStyle
};

/// One entry of an intensity colour map: values at or above `value` (up to the next entry) take
/// `color`, or a blend towards the next entry's colour when colours are interpolated.
struct ColorMapEntry {
  double value = 0.0;
  int color = 0;
};

// ---- tables ----------------------------------------------------------------------------------
/// A table cell: x is the 1-based column, y the 1-based row.
struct Point {
  int x = 0;
  int y = 0;
};
inline Point MakePoint(int column, int row) {
  return Point{column, row};
}

enum class RowAttr { LabelText };
enum class ColumnAttr { LabelText, ValueType /* ro int, a DataType */ };

// ---- menus -----------------------------------------------------------------------------------
enum class MenuAttr {
  Dimmed,    ///< int 0/1 (menus and items)
  Checked,   ///< int 0/1 (items)
  ItemName,  ///< string: the label (menus and items)
};

// ---- colours ---------------------------------------------------------------------------------
inline constexpr int kColorBlack = 0x000000;
inline constexpr int kColorWhite = 0xFFFFFF;
inline constexpr int kColorRed = 0xFF0000;
inline constexpr int kColorGreen = 0x00FF00;
inline constexpr int kColorBlue = 0x0000FF;
inline constexpr int kColorCyan = 0x00FFFF;
inline constexpr int kColorMagenta = 0xFF00FF;
inline constexpr int kColorYellow = 0xFFFF00;
inline constexpr int kColorLightGray = 0xC0C0C0;
inline constexpr int kColorDarkGray = 0x808080;
inline constexpr int kTransparent = 0x1000000;

/// Converts an enumeration used as an attribute value to the int the attribute holds.
template <class E>
requires std::is_enum_v<E>
constexpr int AsInt(E value) {
  return static_cast<int>(value);
}

}  // namespace zv::ui
