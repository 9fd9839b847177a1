// Rings and list boxes: 0-based items with a label and a value.

#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

#include <algorithm>

namespace zv::ui {
namespace {

using detail::Record;

// Only rings and list boxes pass. Any other control kind returns LookupKind's negative status, and
// c is then not used.
int FindList(int panel, int control, ControlModel*& c) {
  return detail::LookupKind(panel, control, {CtrlKind::Ring, CtrlKind::ListBox}, c);
}

int Count(const ControlModel& c) {
  return static_cast<int>(c.items.size());
}

// The value is converted to the control's data type before anything changes, so a failed
// conversion leaves the list and the selection untouched.
int Insert(int panel, int control, int index, const std::string& label, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  // Index -1 and index Count both append, and Count itself is a valid insert position.
  if (index < -1 || index > Count(*c)) return kErrIndexRange;
  Value v;
  if (int s = detail::ConvertForType(c->type, given, v); s < 0) return s;
  // Worked case: with 3 items and item 2 selected, inserting at 1 moves the selected item to 3.
  // Inserting at 3 leaves it at 2.
  const int at = index == -1 ? Count(*c) : index;
  c->items.insert(c->items.begin() + at, ListItem{label, v});
  // An empty list has selected -1, so the first inserted item becomes selected.
  if (c->selected < 0) {
    c->selected = 0;
  } else if (at <= c->selected) {
    ++c->selected;  // the selected item stays selected
  }
  Record(ChangeKind::ListItems, panel, control);
  return kOk;
}

// Replacing changes neither the item count nor the selection index. It records only ListItems.
int Replace(int panel, int control, int index, const std::string& label, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  if (index < 0 || index >= Count(*c)) return kErrIndexRange;
  Value v;
  if (int s = detail::ConvertForType(c->type, given, v); s < 0) return s;
  c->items[static_cast<std::size_t>(index)] = ListItem{label, v};
  Record(ChangeKind::ListItems, panel, control);
  return kOk;
}

// ReadValue converts the stored value to T, and its status is returned as is.
template <class T>
int ValueAt(int panel, int control, int index, T& value) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  if (index < 0 || index >= Count(*c)) return kErrIndexRange;
  return detail::ReadValue(c->items[static_cast<std::size_t>(index)].value, value);
}

// The searched value is converted to the control's type first, so the comparison is made in that
// type. With duplicate values, the lowest index wins.
int IndexOf(int panel, int control, int& index, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  Value v;
  if (int s = detail::ConvertForType(c->type, given, v); s < 0) return s;
  const auto it =
      std::find_if(c->items.begin(), c->items.end(), [&](const ListItem& item) { return item.value == v; });
  if (it == c->items.end()) return kErrValueNotFound;
  index = static_cast<int>(it - c->items.begin());
  return kOk;
}

}  // namespace

int ClearListCtrl(int panel, int control) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  // Clearing an empty list records no change.
  if (c->items.empty()) return kOk;
  c->items.clear();
  c->selected = -1;
  Record(ChangeKind::ListItems, panel, control);
  return kOk;
}

int InsertListItem(int panel, int control, int index, const std::string& label, int value) {
  return Insert(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const std::string& label, double value) {
  return Insert(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const std::string& label, const std::string& value) {
  return Insert(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const std::string& label, const char* value) {
  // A null pointer is rejected before it reaches the std::string constructor.
  if (!value) return kErrBadArgument;
  return Insert(panel, control, index, label, std::string(value));
}
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
  return Replace(panel, control, index, label, value);
}
int ReplaceListItem(int panel, int control, int index, const std::string& label, double value) {
  return Replace(panel, control, index, label, value);
}
int ReplaceListItem(int panel, int control, int index, const std::string& label, const std::string& value) {
  return Replace(panel, control, index, label, value);
}

// Count -1 deletes from index to the end. A count past the end fails without deleting anything.
int DeleteListItem(int panel, int control, int index, int count) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  const int n = Count(*c);
  if (index < 0 || index >= n) return kErrIndexRange;
  if (count == -1) count = n - index;
  if (count < 1 || count > n - index) return kErrIndexRange;
  // Worked case: with 5 items, item 3 selected, and index 1 count 2 deleted, the selection becomes
  // 1, the same item. If item 2 was selected, it went, and the selection becomes min(1, 2) = 1.
  // Deleting the tail from 3 with item 4 selected gives min(3, 2) = 2, the new last item.
  c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
  if (c->items.empty()) {
    c->selected = -1;
  } else if (c->selected >= index + count) {
    c->selected -= count;  // an item after the deleted ones stays selected
  } else if (c->selected >= index) {
    c->selected = std::min(index, Count(*c) - 1);  // the selected item went: take its place
  }
  Record(ChangeKind::ListItems, panel, control);
  return kOk;
}

int GetNumListItems(int panel, int control, int& count) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  count = Count(*c);
  return kOk;
}

int GetCtrlIndex(int panel, int control, int& index) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  // This is -1 when the list is empty.
  index = c->selected;
  return kOk;
}

int SetCtrlIndex(int panel, int control, int index) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  if (index < 0 || index >= Count(*c)) return kErrIndexRange;
  // Reselecting the current index records nothing. A selection change is recorded as a value
  // change, not as an item change.
  if (c->selected != index) {
    c->selected = index;
    Record(ChangeKind::CtrlValue, panel, control);
  }
  return kOk;
}

int GetLabelFromIndex(int panel, int control, int index, std::string& label) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  if (index < 0 || index >= Count(*c)) return kErrIndexRange;
  label = c->items[static_cast<std::size_t>(index)].label;
  return kOk;
}

int GetValueFromIndex(int panel, int control, int index, int& value) {
  return ValueAt(panel, control, index, value);
}
int GetValueFromIndex(int panel, int control, int index, double& value) {
  return ValueAt(panel, control, index, value);
}
int GetValueFromIndex(int panel, int control, int index, std::string& value) {
  return ValueAt(panel, control, index, value);
}

int GetIndexFromValue(int panel, int control, int& index, int value) {
  return IndexOf(panel, control, index, value);
}
int GetIndexFromValue(int panel, int control, int& index, double value) {
  return IndexOf(panel, control, index, value);
}
int GetIndexFromValue(int panel, int control, int& index, const std::string& value) {
  return IndexOf(panel, control, index, value);
}

// Labels must match exactly, and the first match wins.
int GetIndexFromLabel(int panel, int control, int& index, const std::string& label) {
  ControlModel* c = nullptr;
  if (int s = FindList(panel, control, c); s < 0) return s;
  const auto it = std::find_if(c->items.begin(), c->items.end(),
                               [&](const ListItem& item) { return item.label == label; });
  if (it == c->items.end()) return kErrValueNotFound;
  index = static_cast<int>(it - c->items.begin());
  return kOk;
}

}  // namespace zv::ui
