// Control values and control attributes (graph attributes included).

#include "platform/ui/control_values.h"
#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace detail {

// Only numerics with a range are coerced; all other values pass through unchanged.
Value CoerceIntoRange(const ControlModel& c, const Value& v) {
  if (c.kind != CtrlKind::Numeric || !c.hasRange) return v;
  if (std::holds_alternative<int>(v)) {
    // An int is clamped in double and cast back, which truncates toward zero: 7 against 0..5.5
    // gives 5.5 and then 5.
    const double clamped = std::clamp(static_cast<double>(std::get<int>(v)), c.minValue, c.maxValue);
    return static_cast<int>(clamped);
  }
  if (std::holds_alternative<double>(v)) {
    const double d = std::get<double>(v);
    // NaN passes through as NaN, because it has no place in the range.
    if (std::isnan(d)) return d;
    return std::clamp(d, c.minValue, c.maxValue);
  }
  return v;
}

int PrepareValue(const ControlModel& c, const Value& given, Value& prepared) {
  switch (c.kind) {
    case CtrlKind::Numeric: {
      Value v;
      // Converts to the control's data type; a negative status from ConvertForType is returned as
      // it is.
      if (int s = ConvertForType(c.type, given, v); s < 0) return s;
      prepared = CoerceIntoRange(c, v);
      return kOk;
    }
    case CtrlKind::String:
    case CtrlKind::TextMessage:
    case CtrlKind::TextBox:
      if (!std::holds_alternative<std::string>(given)) return kErrWrongType;
      prepared = given;
      return kOk;
    case CtrlKind::ToggleButton:
    case CtrlKind::Led:
    case CtrlKind::CheckBox:
    case CtrlKind::BinarySwitch:
      if (!std::holds_alternative<int>(given)) return kErrWrongType;
      // Any nonzero int is stored as 1.
      prepared = std::get<int>(given) != 0 ? 1 : 0;
      return kOk;
    case CtrlKind::Ring:
    case CtrlKind::ListBox: {
      Value v;
      if (int s = ConvertForType(c.type, given, v); s < 0) return s;
      // Items are matched after conversion, and a value held by several items selects the first.
      const auto it =
          std::find_if(c.items.begin(), c.items.end(), [&](const ListItem& item) { return item.value == v; });
      if (it == c.items.end()) return kErrValueNotFound;
      prepared = static_cast<int>(it - c.items.begin());  // the index to select
      return kOk;
    }
    // Kinds without a settable value, such as buttons, tables, graphs and tabs, fall here.
    default:
      return kErrWrongKind;
  }
}

// Expects a value from PrepareValue, since the std::get calls rely on its type. A change is
// recorded only when the stored state really changes.
void StoreValue(int panel, ControlModel& c, const Value& prepared) {
  if (IsListKind(c.kind)) {
    const int index = std::get<int>(prepared);
    if (c.selected == index) return;
    c.selected = index;
  } else if (c.kind == CtrlKind::TextBox) {
    const std::string& text = std::get<std::string>(prepared);
    // Appending nothing is no change, so nothing is recorded.
    if (text.empty()) return;
    std::get<std::string>(c.value) += text;
  } else {
    if (c.value == prepared) return;
    c.value = prepared;
  }
  Record(ChangeKind::CtrlValue, panel, c.id);
}

}  // namespace detail

namespace {

using detail::ReadValue;
using detail::Record;

// Prepares the value before storing it, so a rejected value leaves the control untouched.
int SetValue(int panel, int control, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  Value prepared;
  if (int s = detail::PrepareValue(*c, given, prepared); s < 0) return s;
  detail::StoreValue(panel, *c, prepared);
  return kOk;
}

// Rings and list boxes return the selected item's value, not its index; kErrNoItems is returned
// when the selection is outside the items.
int GetValue(int panel, int control, Value& out) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  switch (c->kind) {
    case CtrlKind::Ring:
    case CtrlKind::ListBox:
      if (c->selected < 0 || c->selected >= static_cast<int>(c->items.size())) return kErrNoItems;
      out = c->items[static_cast<std::size_t>(c->selected)].value;
      return kOk;
    case CtrlKind::CommandButton:
    case CtrlKind::Table:
    case CtrlKind::Graph:
    case CtrlKind::TabControl:
      return kErrWrongKind;
    default:
      out = c->value;
      return kOk;
  }
}

// Reads into T through ReadValue, whose status is the result.
template <class T>
int GetValueAs(int panel, int control, T& value) {
  Value v;
  if (int s = GetValue(panel, control, v); s < 0) return s;
  return ReadValue(v, value);
}

// ---- attributes -------------------------------------------------------------------------------

bool IsGraphAttr(Attr attr) {
  // Relies on the Attr order: every graph attribute lies between RefreshGraph and AxisTextColor.
  return attr >= Attr::RefreshGraph && attr <= Attr::AxisTextColor;
}

// The int attributes stored as plain fields, shared by SetCtrlAttr and GetCtrlAttr. Graph fields
// are returned for any control, so both callers reject graph attributes on non-graphs first.
int* IntField(ControlModel& c, Attr attr) {
  GraphModel& g = c.graph;
  switch (attr) {
    case Attr::Top:
      return &c.top;
    case Attr::Left:
      return &c.left;
    case Attr::Width:
      return &c.width;
    case Attr::Height:
      return &c.height;
    case Attr::PlotAreaWidth:
      return &g.plotAreaWidth;
    case Attr::PlotAreaHeight:
      return &g.plotAreaHeight;
    case Attr::XDivisions:
      return &g.xAxis.divisions;
    case Attr::YDivisions:
      return &g.yAxis.divisions;
    case Attr::XPrecision:
      return &g.xAxis.precision;
    case Attr::YPrecision:
      return &g.yAxis.precision;
    case Attr::PlotBgColor:
      return &g.plotBgColor;
    case Attr::GraphBgColor:
      return &g.graphBgColor;
    case Attr::GridColor:
      return &g.gridColor;
    case Attr::AxisTextColor:
      return &g.axisTextColor;
    default:
      return nullptr;
  }
}

// Table label flags give nullptr on other kinds; the switch in the callers then reports
// kErrBadAttribute.
bool* FlagField(ControlModel& c, Attr attr) {
  switch (attr) {
    case Attr::Visible:
      return &c.visible;
    case Attr::Dimmed:
      return &c.dimmed;
    case Attr::RowLabelsVisible:
      return c.kind == CtrlKind::Table ? &c.table.rowLabelsVisible : nullptr;
    case Attr::ColumnLabelsVisible:
      return c.kind == CtrlKind::Table ? &c.table.columnLabelsVisible : nullptr;
    case Attr::XGridVisible:
      return &c.graph.xAxis.gridVisible;
    case Attr::YGridVisible:
      return &c.graph.yAxis.gridVisible;
    case Attr::XReverse:
      return &c.graph.xAxis.reversed;
    case Attr::YReverse:
      return &c.graph.yAxis.reversed;
    default:
      return nullptr;
  }
}

/// Sets the numeric range; the value is coerced into it.
int SetRange(int panel, ControlModel& c, Attr attr, const Value& v) {
  if (c.kind != CtrlKind::Numeric) return kErrBadAttribute;
  double d = 0.0;
  if (int s = ReadValue(v, d); s < 0) return s;
  // An Int control accepts only an int limit.
  if (c.type == DataType::Int && !std::holds_alternative<int>(v)) return kErrWrongType;
  if (std::isnan(d)) return kErrBadArgument;
  double lo = c.hasRange ? c.minValue : -HUGE_VAL;
  double hi = c.hasRange ? c.maxValue : HUGE_VAL;
  (attr == Attr::MinValue ? lo : hi) = d;
  // Crossed limits are rejected before anything is stored.
  if (lo > hi) return kErrBadArgument;
  c.hasRange = true;
  c.minValue = lo;
  c.maxValue = hi;
  // The current value is pulled into the new range, and a change is recorded only if it moved.
  const Value coerced = detail::CoerceIntoRange(c, c.value);
  if (coerced != c.value) {
    c.value = coerced;
    Record(ChangeKind::CtrlValue, panel, c.id);
  }
  return kOk;
}

int SetValueType(int panel, ControlModel& c, int type) {
  // The integer is bounds-checked before it is cast to DataType.
  if (type < 0 || type > static_cast<int>(DataType::String)) return kErrBadArgument;
  const auto t = static_cast<DataType>(type);
  if (c.kind != CtrlKind::Numeric) return kErrBadAttribute;
  if (t == DataType::String) return kErrBadArgument;
  if (t == c.type) return kOk;
  if (t == DataType::Double) {
    // Relies on the value holding the old type's alternative.
    c.value = static_cast<double>(std::get<int>(c.value));
  } else {
    const double d = std::get<double>(c.value);
    // Rounds to the nearest value inside the int range, so 2.5 gives 3; NaN and infinities become
    // 0.
    c.value =
        std::isfinite(d) ? static_cast<int>(std::llround(std::clamp(d, -2147483648.0, 2147483647.0))) : 0;
  }
  c.type = t;
  Record(ChangeKind::CtrlValue, panel, c.id);
  return kOk;
}

int SetCtrlAttr(int panel, int control, Attr attr, const Value& v) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // Rejects graph attributes on other controls before any field is touched.
  if (IsGraphAttr(attr) && c->kind != CtrlKind::Graph) return kErrBadAttribute;
  GraphModel& g = c->graph;
  int i = 0;
  double d = 0.0;
  std::string text;
  // Order of lookup: flag fields, then int fields, then the remaining attributes by case.
  if (bool* flag = FlagField(*c, attr)) {
    if (int s = ReadValue(v, i); s < 0) return s;
    *flag = i != 0;
  } else if (int* field = IntField(*c, attr)) {
    if (int s = ReadValue(v, i); s < 0) return s;
    *field = i;
  } else {
    switch (attr) {
      case Attr::LabelText:
        if (int s = ReadValue(v, c->label); s < 0) return s;
        break;
      case Attr::Mode:
        if (int s = ReadValue(v, i); s < 0) return s;
        if (i != AsInt(CtrlMode::Hot) && i != AsInt(CtrlMode::Indicator)) return kErrBadArgument;
        c->mode = static_cast<CtrlMode>(i);
        break;
      case Attr::ValueType:
        if (int s = ReadValue(v, i); s < 0) return s;
        // Returns at once: SetValueType records its own CtrlValue change, so no attribute change
        // is added.
        return SetValueType(panel, *c, i);
      case Attr::MinValue:
      case Attr::MaxValue:
        if (int s = SetRange(panel, *c, attr, v); s < 0) return s;
        break;
      case Attr::RefreshGraph:
        if (int s = ReadValue(v, i); s < 0) return s;
        g.refreshEnabled = i != 0;
        // Switching refresh on records the deferred graph change once, and only if one is pending.
        if (g.refreshEnabled && g.refreshPending) {
          g.refreshPending = false;
          Record(ChangeKind::GraphContent, panel, c->id);
        }
        return kOk;
      case Attr::NumCursors: {
        if (int s = ReadValue(v, i); s < 0) return s;
        // At most two cursors are allowed.
        if (i < 0 || i > 2) return kErrBadArgument;
        g.cursors.resize(static_cast<std::size_t>(i));
        // activeCursor counts from 1, with 0 meaning none: two cursors with cursor 2 active, cut
        // to one, make cursor 1 active.
        g.activeCursor = i == 0 ? 0 : std::clamp(g.activeCursor, 1, i);
        detail::RecordGraph(panel, *c);
        return kOk;
      }
      case Attr::XName:
      case Attr::YName:
        if (int s = ReadValue(v, text); s < 0) return s;
        (attr == Attr::XName ? g.xAxis : g.yAxis).name = text;
        break;
      case Attr::XMapMode:
      case Attr::YMapMode:
        if (int s = ReadValue(v, i); s < 0) return s;
        if (i != AsInt(MapMode::Linear) && i != AsInt(MapMode::Log)) return kErrBadArgument;
        (attr == Attr::XMapMode ? g.xAxis : g.yAxis).map = static_cast<MapMode>(i);
        break;
      case Attr::XAxisGain:
      case Attr::YAxisGain:
        if (int s = ReadValue(v, d); s < 0) return s;
        // Zero and non-finite gains are rejected; a zero gain would show every label as 0.
        if (!std::isfinite(d) || d == 0.0) return kErrBadArgument;
        (attr == Attr::XAxisGain ? g.xAxis : g.yAxis).gain = d;
        break;
      case Attr::XLabelFormat:
      case Attr::YLabelFormat:
        if (int s = ReadValue(v, i); s < 0) return s;
        if (i < 0 || i > AsInt(LabelFormat::Engineering)) return kErrBadArgument;
        (attr == Attr::XLabelFormat ? g.xAxis : g.yAxis).format = static_cast<LabelFormat>(i);
        break;
      default:
        return kErrBadAttribute;
    }
  }
  // The change is recorded even when the value is unchanged. Graph attributes go through
  // RecordGraph; all others are recorded as CtrlAttribute, with the Attr as detail.
  if (IsGraphAttr(attr)) {
    detail::RecordGraph(panel, *c);
  } else {
    Record(ChangeKind::CtrlAttribute, panel, c->id, static_cast<int>(attr));
  }
  return kOk;
}

int GetCtrlAttr(int panel, int control, Attr attr, Value& out) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  if (IsGraphAttr(attr) && c->kind != CtrlKind::Graph) return kErrBadAttribute;
  const GraphModel& g = c->graph;
  if (const bool* flag = FlagField(*c, attr)) {
    out = *flag ? 1 : 0;
    return kOk;
  }
  if (const int* field = IntField(*c, attr)) {
    out = *field;
    return kOk;
  }
  switch (attr) {
    case Attr::ConstantName:
      out = c->constant;
      return kOk;
    case Attr::CallbackName:
      out = c->callbackName;
      return kOk;
    case Attr::LabelText:
      out = c->label;
      return kOk;
    case Attr::Mode:
      out = AsInt(c->mode);
      return kOk;
    case Attr::ValueType:
      out = AsInt(c->type);
      return kOk;
    case Attr::Kind:
      out = AsInt(c->kind);
      return kOk;
    case Attr::ShortcutKey:
      out = c->shortcutKey;
      return kOk;
    case Attr::MinValue:
    case Attr::MaxValue: {
      if (c->kind != CtrlKind::Numeric) return kErrBadAttribute;
      // Without a range the limits read as ±infinity.
      const double d = !c->hasRange ? (attr == Attr::MinValue ? -HUGE_VAL : HUGE_VAL)
                                    : (attr == Attr::MinValue ? c->minValue : c->maxValue);
      if (c->type == DataType::Int) {
        // Int controls clamp to the int range, so an infinite limit reads as INT_MIN or INT_MAX.
        out = static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
      } else {
        out = d;
      }
      return kOk;
    }
    case Attr::RefreshGraph:
      out = g.refreshEnabled ? 1 : 0;
      return kOk;
    case Attr::NumCursors:
      out = static_cast<int>(g.cursors.size());
      return kOk;
    case Attr::XName:
      out = g.xAxis.name;
      return kOk;
    case Attr::YName:
      out = g.yAxis.name;
      return kOk;
    case Attr::XMapMode:
      out = AsInt(g.xAxis.map);
      return kOk;
    case Attr::YMapMode:
      out = AsInt(g.yAxis.map);
      return kOk;
    case Attr::XAxisGain:
      out = g.xAxis.gain;
      return kOk;
    case Attr::YAxisGain:
      out = g.yAxis.gain;
      return kOk;
    case Attr::XLabelFormat:
      out = AsInt(g.xAxis.format);
      return kOk;
    case Attr::YLabelFormat:
      out = AsInt(g.yAxis.format);
      return kOk;
    default:
      return kErrBadAttribute;
  }
}

// Reads into T through ReadValue, whose status is the result.
template <class T>
int GetCtrlAttrAs(int panel, int control, Attr attr, T& value) {
  Value v;
  if (int s = GetCtrlAttr(panel, control, attr, v); s < 0) return s;
  return ReadValue(v, value);
}

}  // namespace

// Each overload wraps its argument in a Value for SetValue.
int SetCtrlVal(int panel, int control, int value) {
  return SetValue(panel, control, value);
}
int SetCtrlVal(int panel, int control, double value) {
  return SetValue(panel, control, value);
}
int SetCtrlVal(int panel, int control, const std::string& value) {
  return SetValue(panel, control, value);
}
int SetCtrlVal(int panel, int control, const char* value) {
  // A null pointer is rejected before it can be made into a std::string.
  if (!value) return kErrBadArgument;
  return SetValue(panel, control, std::string(value));
}
int GetCtrlVal(int panel, int control, int& value) {
  return GetValueAs(panel, control, value);
}
int GetCtrlVal(int panel, int control, double& value) {
  return GetValueAs(panel, control, value);
}
int GetCtrlVal(int panel, int control, std::string& value) {
  return GetValueAs(panel, control, value);
}

// Replaces the whole text, where SetCtrlVal on a text box appends to it. The change is recorded
// only when the text differs.
int ResetTextBox(int panel, int control, const std::string& text) {
  ControlModel* c = nullptr;
  if (int s = detail::LookupKind(panel, control, {CtrlKind::TextBox}, c); s < 0) return s;
  if (std::get<std::string>(c->value) != text) {
    c->value = text;
    Record(ChangeKind::CtrlValue, panel, control);
  }
  return kOk;
}

int SetCtrlAttribute(int panel, int control, Attr attr, int value) {
  return SetCtrlAttr(panel, control, attr, value);
}
int SetCtrlAttribute(int panel, int control, Attr attr, double value) {
  return SetCtrlAttr(panel, control, attr, value);
}
int SetCtrlAttribute(int panel, int control, Attr attr, const std::string& value) {
  return SetCtrlAttr(panel, control, attr, value);
}
int SetCtrlAttribute(int panel, int control, Attr attr, const char* value) {
  if (!value) return kErrBadArgument;
  return SetCtrlAttr(panel, control, attr, std::string(value));
}
int GetCtrlAttribute(int panel, int control, Attr attr, int& value) {
  return GetCtrlAttrAs(panel, control, attr, value);
}
int GetCtrlAttribute(int panel, int control, Attr attr, double& value) {
  return GetCtrlAttrAs(panel, control, attr, value);
}
int GetCtrlAttribute(int panel, int control, Attr attr, std::string& value) {
  return GetCtrlAttrAs(panel, control, attr, value);
}

}  // namespace zv::ui
