/*
 * Holds the single process-wide Runtime that the free functions of platform/ui read and write,
 * plus helpers over it: lookups from panel handle and control id to the models, change recording,
 * value type conversion and label cleanup. Lookups hand back raw pointers into the Runtime's
 * containers, so callers use them before anything adds or removes panels or controls. Record puts
 * each change on the pending list, which DrainChanges empties, and before every registered
 * observer. ResetUserInterface wipes the whole store in one step.
 */
#include "platform/ui/runtime_state.h"

#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

#include <algorithm>

namespace zv::ui {
namespace detail {

// A function-local static, built on the first call, so the store exists before any lookup without
// a separate init step.
Runtime& State() {
  static Runtime runtime;
  return runtime;
}

// Null for an unknown handle. The pointer into the std::map stays valid when other panels are
// added or erased, but not when this one is erased or the store is reset.
PanelModel* FindPanel(int handle) {
  auto& panels = State().panels;
  auto it = panels.find(handle);
  return it == panels.end() ? nullptr : &it->second;
}

// Linear search in control order; the first control with this id wins, and null means none
// matched.
ControlModel* FindControl(PanelModel& panel, int id) {
  for (auto& c : panel.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

MenuBarModel* FindMenuBar(int handle) {
  auto& bars = State().menuBars;
  auto it = bars.find(handle);
  return it == bars.end() ? nullptr : &it->second;
}

// The panel is checked before the control, so an unknown panel reports kErrBadPanel whatever the
// control id is; `out` is written only on success.
int Lookup(int panel, int control, ControlModel*& out) {
  PanelModel* p = FindPanel(panel);
  if (!p) return kErrBadPanel;
  ControlModel* c = FindControl(*p, control);
  if (!c) return kErrBadControl;
  out = c;
  return kOk;
}

int LookupKind(int panel, int control, std::initializer_list<CtrlKind> kinds, ControlModel*& out) {
  ControlModel* c = nullptr;
  // Lookup's error passes through unchanged, so a missing control never reports kErrWrongKind.
  if (int status = Lookup(panel, control, c); status < 0) return status;
  if (std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) return kErrWrongKind;
  out = c;
  return kOk;
}

// A change equal in kind, panel, control and detail to one already pending is queued once, yet
// observers still hear every call: two identical edits before a drain leave one pending entry and
// two OnChange calls.
void Record(ChangeKind kind, int panel, int control, int detail) {
  Runtime& rt = State();
  const Change change{kind, panel, control, detail};
  if (std::find(rt.pending.begin(), rt.pending.end(), change) == rt.pending.end()) {
    rt.pending.push_back(change);
  }
  // Copy: an observer may remove itself while hearing the change.
  const std::vector<ChangeObserver*> observers = rt.observers;
  // Because the loop runs over the copy, an observer added during notification hears only later
  // changes.
  for (ChangeObserver* o : observers) o->OnChange(change);
}

// While refresh is off no change is recorded; only refreshPending is set.
void RecordGraph(int panel, ControlModel& graph) {
  if (graph.graph.refreshEnabled) {
    Record(ChangeKind::GraphContent, panel, graph.id);
  } else {
    graph.graph.refreshPending = true;
  }
}

bool IsSwitchKind(CtrlKind kind) {
  return kind == CtrlKind::ToggleButton || kind == CtrlKind::Led || kind == CtrlKind::CheckBox ||
         kind == CtrlKind::BinarySwitch;
}

bool IsListKind(CtrlKind kind) {
  return kind == CtrlKind::Ring || kind == CtrlKind::ListBox;
}

// Anything that is neither int nor double counts as a string.
DataType TypeOf(const Value& value) {
  if (std::holds_alternative<int>(value)) return DataType::Int;
  if (std::holds_alternative<double>(value)) return DataType::Double;
  return DataType::String;
}

Value ZeroOf(DataType type) {
  switch (type) {
    case DataType::Int:
      return 0;
    case DataType::Double:
      return 0.0;
    case DataType::String:
      break;
  }
  return std::string();
}

// Only widening is allowed: int 3 for a Double slot becomes 3.0, while 2.5 for Int, or a string
// for a number type, gives kErrWrongType and leaves `out` untouched.
int ConvertForType(DataType type, const Value& in, Value& out) {
  const DataType given = TypeOf(in);
  if (given == type) {
    out = in;
    return kOk;
  }
  if (type == DataType::Double && given == DataType::Int) {
    out = static_cast<double>(std::get<int>(in));
    return kOk;
  }
  return kErrWrongType;
}

int ReadValue(const Value& stored, int& out) {
  if (!std::holds_alternative<int>(stored)) return kErrWrongType;
  out = std::get<int>(stored);
  return kOk;
}

// An int is accepted too, so a stored 7 reads as 7.0; the int reader has no matching widening from
// double.
int ReadValue(const Value& stored, double& out) {
  if (std::holds_alternative<int>(stored)) {
    out = std::get<int>(stored);
    return kOk;
  }
  if (!std::holds_alternative<double>(stored)) return kErrWrongType;
  out = std::get<double>(stored);
  return kOk;
}

int ReadValue(const Value& stored, std::string& out) {
  if (!std::holds_alternative<std::string>(stored)) return kErrWrongType;
  out = std::get<std::string>(stored);
  return kOk;
}

// Each "__" pair is dropped and the scan resumes after it: "__File" gives "File", and "___" gives
// "_" because the third underscore has no partner.
std::string PlainLabel(const std::string& label) {
  std::string plain;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label.compare(i, 2, "__") == 0) {
      ++i;
      continue;
    }
    plain += label[i];
  }
  return plain;
}

// Keeps the current page if it is visible, otherwise picks the first visible page in order; with
// no visible page, activePage stays as it was.
void FixActivePage(ControlModel& tab) {
  if (tab.pages.empty()) return;
  const PanelModel* active = FindPanel(tab.pages[static_cast<std::size_t>(tab.activePage)]);
  if (active && active->visible) return;
  for (std::size_t i = 0; i < tab.pages.size(); ++i) {
    const PanelModel* page = FindPanel(tab.pages[i]);
    if (page && page->visible) {
      tab.activePage = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace detail

// Statuses not listed fall to "unknown error".
const char* ErrorText(int status) {
  switch (status) {
    case kOk:
      return "no error";
    case kErrBadPanel:
      return "invalid panel handle";
    case kErrBadControl:
      return "invalid control";
    case kErrWrongKind:
      return "operation not valid for this kind of control";
    case kErrWrongType:
      return "value type does not match";
    case kErrIndexRange:
      return "index out of range";
    case kErrValueNotFound:
      return "no item holds this value";
    case kErrBadAttribute:
      return "attribute not valid here";
    case kErrBadArgument:
      return "invalid argument";
    case kErrNoItems:
      return "the list is empty";
    case kErrBadPlot:
      return "invalid plot handle";
    case kErrBadCursor:
      return "invalid cursor number";
    case kErrNotFound:
      return "resource file or panel not found";
    case kErrNotSupported:
      return "needs a window";
    case kErrBusy:
      return "panel is being discarded";
    case kErrBadMenu:
      return "invalid menu bar, menu or item";
    case kErrNotOperable:
      return "control cannot be operated";
    case kErrNotAttached:
      return "cursor is not attached to a plot";
    case kErrCancelled:
      return "cancelled";
    case kErrDuplicate:
      return "name already registered";
    default:
      return "unknown error";
  }
}

// Swaps in a default-built store: panels, menu bars, queue, observers and pending changes are all
// dropped, and the handle counters restart at 1, so an old handle may later name a new panel.
// Dropped observers are not told.
void ResetUserInterface() {
  detail::Runtime& rt = detail::State();
  rt = detail::Runtime{};
  SetPopupHandler(nullptr);
}

// Handles come out ascending, because panels is a std::map keyed by handle.
std::vector<int> GetPanelHandles() {
  std::vector<int> handles;
  for (const auto& [handle, panel] : detail::State().panels) handles.push_back(handle);
  return handles;
}

const PanelModel* InspectPanel(int panel) {
  return detail::FindPanel(panel);
}

const ControlModel* InspectCtrl(int panel, int control) {
  ControlModel* c = nullptr;
  // Every lookup error collapses into null.
  return detail::Lookup(panel, control, c) == kOk ? c : nullptr;
}

const MenuBarModel* InspectMenuBar(int menuBar) {
  return detail::FindMenuBar(menuBar);
}

// Null and already registered observers are ignored, so each observer hears a change once.
void AddChangeObserver(ChangeObserver* observer) {
  auto& observers = detail::State().observers;
  if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end()) {
    observers.push_back(observer);
  }
}

// Removes every copy of the pointer; an unregistered one is a no-op.
void RemoveChangeObserver(ChangeObserver* observer) {
  auto& observers = detail::State().observers;
  observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

std::vector<Change> DrainChanges() {
  std::vector<Change> out;
  // The swap returns the pending changes in recording order and leaves the list empty, so the next
  // drain sees only newer changes.
  out.swap(detail::State().pending);
  return out;
}

// Any nonzero `on` means shown. A change (panel 0, detail 1 or 0) is recorded only when the state
// flips, so repeating the same value is silent.
int SetWaitCursor(int on) {
  detail::Runtime& rt = detail::State();
  const bool show = on != 0;
  if (rt.waitCursor != show) {
    rt.waitCursor = show;
    detail::Record(ChangeKind::WaitCursor, 0, 0, show ? 1 : 0);
  }
  return kOk;
}

int GetWaitCursor() {
  return detail::State().waitCursor ? 1 : 0;
}

}  // namespace zv::ui
