// Callback registry, direct callback calls, queued events and user input, the event loop,
// the front-end hook and printing.

#include "platform/ui/events.h"

#include "platform/files/replace_file.h"
#include "platform/ui/control_values.h"
#include "platform/ui/graph_cursor.h"
#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zv::ui {
namespace {

using detail::QueuedEvent;
using detail::State;

// Maps callback names to function pointers. Add returns kOk for a new name and also when the same
// function is registered again under its name. It returns kErrDuplicate when another function
// already holds the name, and the map keeps the first one. An empty name or a null function gives
// kErrBadArgument.
template <class Fn>
struct Registry {
  std::map<std::string, Fn> byName;

  int Add(const std::string& name, Fn fn) {
    if (name.empty() || !fn) return kErrBadArgument;
    auto [it, inserted] = byName.emplace(name, fn);
    // emplace does not overwrite, so the existing entry stays. Comparing pointers lets a repeated
    // registration of the same function succeed.
    if (!inserted && it->second != fn) return kErrDuplicate;
    return kOk;
  }
  Fn Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  }
};

// Each registry is a function-local static, built on first use. A registration made during another
// file's static initialization therefore finds it ready.
Registry<CtrlCallback>& CtrlRegistry() {
  static Registry<CtrlCallback> registry;
  return registry;
}
Registry<PanelCallback>& PanelRegistry() {
  static Registry<PanelCallback> registry;
  return registry;
}
Registry<MenuCallback>& MenuRegistry() {
  static Registry<MenuCallback> registry;
  return registry;
}

// The queue is first in, first out: ProcessSystemEvents pops from the front, so events run in the
// order they were posted.
void Enqueue(QueuedEvent e) {
  State().queue.push_back(std::move(e));
}

// Builds an event for a control. When apply is set, Deliver runs it just before the callback, so
// the state change and the event that announces it happen together at delivery, not at posting.
QueuedEvent CtrlEvent(int panel, int control, int event, int data1 = 0, int data2 = 0,
                      std::function<void()> apply = {}) {
  QueuedEvent e;
  e.target = QueuedEvent::Target::Control;
  e.panel = panel;
  e.control = control;
  e.event = event;
  e.data1 = data1;
  e.data2 = data2;
  e.apply = std::move(apply);
  return e;
}

/// The control, when the user can operate it: visible, not dimmed, not an indicator.
int Operable(int panel, int control, ControlModel*& c) {
  // An unknown panel or control gives Lookup's negative status. Otherwise a dimmed panel makes
  // every control on it inoperable. The panel's visibility is not checked.
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  const PanelModel* p = detail::FindPanel(panel);
  if (!c->visible || c->dimmed || c->mode == CtrlMode::Indicator || p->dimmed) return kErrNotOperable;
  return kOk;
}

/// Queues click, change (applied when the events run, re-checked then), value changed, commit.
int QueueChange(int panel, int control, bool withClick, std::function<void(ControlModel&)> change) {
  // The callback sees the old state at the optional left click, the new state from the
  // value-changed event on, and then the commit.
  if (withClick) Enqueue(CtrlEvent(panel, control, kEventLeftClick));
  // The change captures the panel and control ids, not the pointer found at posting. At delivery
  // the control is looked up again, and the change is skipped when it no longer exists.
  auto apply = [panel, control, change = std::move(change)]() {
    ControlModel* c = nullptr;
    if (detail::Lookup(panel, control, c) == kOk) change(*c);
  };
  Enqueue(CtrlEvent(panel, control, kEventValueChanged, 0, 0, std::move(apply)));
  Enqueue(CtrlEvent(panel, control, kEventCommit));
  return kOk;
}

int UserValue(int panel, int control, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  Value prepared;
  // PrepareValue refuses a bad value now, so nothing is queued for it. The prepared value itself
  // is not kept: it is computed again at delivery.
  if (int s = detail::PrepareValue(*c, given, prepared); s < 0) return s;
  if (c->kind == CtrlKind::TextBox) {
    // Typing into a text box replaces its text.
    return QueueChange(panel, control, false, [panel, given](ControlModel& target) {
      // A text box gets no left click, only change, value changed and commit. The kind is checked
      // again at delivery before the text is replaced.
      if (target.kind == CtrlKind::TextBox) ResetTextBox(panel, target.id, std::get<std::string>(given));
    });
  }
  // Lists and switches get a left click before the change. Other controls, such as numerics, get
  // only the change, value changed and commit.
  const bool click = detail::IsListKind(c->kind) || detail::IsSwitchKind(c->kind);
  return QueueChange(panel, control, click, [panel, given](ControlModel& target) {
    Value now;  // the items may have changed since the input was queued
    if (detail::PrepareValue(target, given, now) == kOk) detail::StoreValue(panel, target, now);
  });
}

int UserCell(int panel, int control, Point cell, const Value& given) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  if (c->kind != CtrlKind::Table) return kErrWrongKind;
  // Cell coordinates are 1-based: x is the column and y is the row. Example: a table with 3 rows
  // and 2 columns accepts (2,3) but refuses (3,3) and (0,1) with kErrIndexRange.
  const int rows = static_cast<int>(c->table.cells.size());
  const int columns = static_cast<int>(c->table.columns.size());
  if (cell.x < 1 || cell.x > columns || cell.y < 1 || cell.y > rows) return kErrIndexRange;
  Value v;
  // The value is converted to the column's type now, using column x-1. A failed conversion returns
  // its status and queues nothing.
  if (int s = detail::ConvertForType(c->table.columns[static_cast<std::size_t>(cell.x - 1)].type, given, v);
      s < 0) {
    return s;
  }
  auto apply = [panel, control, cell, v]() {
    // v is a variant. std::visit calls the SetTableCellVal overload that matches the type the
    // conversion produced.
    std::visit([&](const auto& x) { SetTableCellVal(panel, control, cell, x); }, v);
  };
  // A cell edit queues no left click. Both events carry data1 = row and data2 = column.
  Enqueue(CtrlEvent(panel, control, kEventValueChanged, cell.y, cell.x, std::move(apply)));
  Enqueue(CtrlEvent(panel, control, kEventCommit, cell.y, cell.x));
  return kOk;
}

/// The top-level panel whose window shows `panel` (itself, or the panel holding a page).
int WindowPanel(int panel) {
  const PanelModel* p = detail::FindPanel(panel);
  // Climbs parent links while the panel is a tab page (tabControl non-zero). The cap of 64 steps
  // stops a cycle in the links from looping. The result is the handle of the first panel that is
  // not a page, or 0 when a lookup fails.
  for (int depth = 0; p && p->tabControl != 0 && depth < 64; ++depth) p = detail::FindPanel(p->parent);
  return p ? p->handle : 0;
}

/// The windows (top-level panels) whose events are running, innermost last: a callback that lets
/// events run (ProcessSystemEvents) is still running while they do.
std::vector<int>& RunningWindows() {
  // A stack of window handles. Deliver pushes one for each event and pops it afterwards. A
  // callback that runs ProcessSystemEvents therefore leaves its own window below the nested ones.
  // PostUserEscape reads this stack.
  static std::vector<int> windows;
  return windows;
}

/// Marks the window of an event as running while the event runs.
class RunningEvent {
 public:
  explicit RunningEvent(const QueuedEvent& e) {
    int panel = e.panel;
    // A menu event names a menu bar, not a panel. The bar's panel stands for the window, or 0 when
    // the bar is gone.
    if (e.target == QueuedEvent::Target::Menu) {
      const MenuBarModel* bar = detail::FindMenuBar(e.menuBar);
      panel = bar ? bar->panel : 0;
    }
    RunningWindows().push_back(WindowPanel(panel));
  }
  // Popping in the destructor keeps the stack balanced even when the command throws. Copies are
  // deleted so each event pops exactly once.
  ~RunningEvent() { RunningWindows().pop_back(); }
  RunningEvent(const RunningEvent&) = delete;
  RunningEvent& operator=(const RunningEvent&) = delete;
};

// Empty until SetCommandRunner installs a runner, so Deliver calls each command directly by
// default.
CommandRunner& Runner() {
  static CommandRunner runner;
  return runner;
}

/// Runs one queued event: applies its change, then calls the callback if the target still exists.
/// The event is one user command: however many saves it makes, it makes one backup copy of a
/// file (zv::files::BackupScope); the installed runner runs it.
void Deliver(QueuedEvent& e) {
  // The backup scope and the running mark are locals, so they last through the whole command,
  // runner included, and end when Deliver returns.
  const zv::files::BackupScope backups;
  const RunningEvent running(e);
  const auto command = [&e] {
    // The change runs inside the command, before the callback, so a runner treats it as part of
    // the same step.
    if (e.apply) e.apply();
    switch (e.target) {
      case QueuedEvent::Target::Control:
        // CallCtrlCallback looks the control up again. A control deleted since posting returns a
        // negative status, which is ignored, and no callback runs.
        CallCtrlCallback(e.panel, e.control, e.event, e.data1, e.data2);
        break;
      case QueuedEvent::Target::Panel: {
        const PanelModel* p = detail::FindPanel(e.panel);
        // A panel discarded since posting is skipped. The callback receives the panel's own
        // callbackData.
        if (p && p->callback) p->callback(e.panel, e.event, p->callbackData, e.data1, e.data2);
        break;
      }
      case QueuedEvent::Target::Menu:
        CallMenuCallback(e.menuBar, e.control);
        break;
    }
  };
  // A copy: a command may install another runner meanwhile.
  const CommandRunner runner = Runner();
  if (runner) {
    // The steps before a control's commit (clicks, changes of value, the mouse) are not commands.
    runner(command, e.target != QueuedEvent::Target::Control || e.event == kEventCommit);
  } else {
    command();
  }
}

/// The panel (or page) and control shown in `panel` for which `wanted` holds: the panel's visible
/// controls first, then the page each visible tab control shows, pages within pages too. False
/// when none is shown.
template <class Wanted>
bool FindShown(int panel, const Wanted& wanted, int depth, int& foundPanel, int& foundControl) {
  const PanelModel* p = detail::FindPanel(panel);
  // The depth cap of 16 bounds the recursion through pages within pages.
  if (!p || depth > 16) return false;
  // The panel's own visible controls are searched before any page, so a direct match wins. Among
  // them, the first in list order wins.
  for (const ControlModel& c : p->controls) {
    if (c.visible && wanted(c)) {
      foundPanel = panel;
      foundControl = c.id;
      return true;
    }
  }
  for (const ControlModel& c : p->controls) {
    // Only the active page of a visible tab control is searched, and only when that page is
    // visible. An activePage outside the list of pages is skipped.
    if (c.kind != CtrlKind::TabControl || !c.visible || c.activePage < 0 ||
        c.activePage >= static_cast<int>(c.pages.size()))
      continue;
    const int page = c.pages[static_cast<std::size_t>(c.activePage)];
    const PanelModel* shown = detail::FindPanel(page);
    if (shown && shown->visible && FindShown(page, wanted, depth + 1, foundPanel, foundControl)) return true;
  }
  return false;
}

/// Whether a control is a command button whose label reads Cancel or Close, without its access-key
/// marks and a bracketed note after the word ("Close (F10)").
bool IsCancelButton(const ControlModel& c) {
  if (c.kind != CtrlKind::CommandButton) return false;
  // Example: "Close (F10)" is cut at " (" to "Close", trimmed and matched. The comparison is
  // exact, so "close" or "Cancel now" do not match.
  std::string label = detail::PlainLabel(c.label);
  const std::size_t note = label.find(" (");
  if (note != std::string::npos) label.resize(note);
  const std::size_t first = label.find_first_not_of(" \t\n");
  const std::size_t last = label.find_last_not_of(" \t\n");
  // A label of blanks only becomes empty and never matches.
  label = first == std::string::npos ? std::string() : label.substr(first, last - first + 1);
  return label == "Cancel" || label == "Close";
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------------

int RegisterCtrlCallback(const std::string& name, CtrlCallback callback) {
  return CtrlRegistry().Add(name, callback);
}
int RegisterPanelCallback(const std::string& name, PanelCallback callback) {
  return PanelRegistry().Add(name, callback);
}
int RegisterMenuCallback(const std::string& name, MenuCallback callback) {
  return MenuRegistry().Add(name, callback);
}
CtrlCallback FindCtrlCallback(const std::string& name) {
  return CtrlRegistry().Find(name);
}
PanelCallback FindPanelCallback(const std::string& name) {
  return PanelRegistry().Find(name);
}
MenuCallback FindMenuCallback(const std::string& name) {
  return MenuRegistry().Find(name);
}
// Only the names are forgotten. Callbacks already stored in control, panel and menu models stay
// there.
void ClearCallbackRegistry() {
  CtrlRegistry().byName.clear();
  PanelRegistry().byName.clear();
  MenuRegistry().byName.clear();
}

// ---- direct calls ------------------------------------------------------------------------------

int CallCtrlCallback(int panel, int control, int event, int eventData1, int eventData2) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // A control without a callback gives 0, the same value a callback may return.
  if (!c->callback) return 0;
  return c->callback(panel, control, event, c->callbackData, eventData1, eventData2);
}

int CallMenuCallback(int menuBar, int item) {
  const MenuBarModel* bar = detail::FindMenuBar(menuBar);
  if (!bar) return kErrBadMenu;
  for (const MenuModel& m : bar->menus) {
    for (const MenuItemModel& it : m.items) {
      if (it.id != item) continue;
      // The first item with this id, searching the menus in order, is used. An item without a
      // callback still gives kOk.
      if (it.callback) it.callback(menuBar, item, it.callbackData, bar->panel);
      return kOk;
    }
  }
  return kErrBadMenu;
}

// ---- queued events -----------------------------------------------------------------------------

int PostCtrlEvent(int panel, int control, int event, int eventData1, int eventData2) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // PostCtrlEvent checks only that the control exists, not that it is operable, and carries no
  // change.
  Enqueue(CtrlEvent(panel, control, event, eventData1, eventData2));
  return kOk;
}

int PostPanelEvent(int panel, int event, int eventData1, int eventData2) {
  // Like PostCtrlEvent, only existence is checked. Panel events never carry a change.
  if (!detail::FindPanel(panel)) return kErrBadPanel;
  QueuedEvent e;
  e.target = QueuedEvent::Target::Panel;
  e.panel = panel;
  e.event = event;
  e.data1 = eventData1;
  e.data2 = eventData2;
  Enqueue(std::move(e));
  return kOk;
}

int PostUserClick(int panel, int control) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  // The flip is computed at delivery from the value held then: 0 becomes 1 and any other value
  // becomes 0. Two queued clicks therefore end at the starting value.
  if (detail::IsSwitchKind(c->kind)) {
    return QueueChange(panel, control, true, [panel](ControlModel& target) {
      if (detail::IsSwitchKind(target.kind))
        detail::StoreValue(panel, target, std::get<int>(target.value) != 0 ? 0 : 1);
    });
  }
  // Every kind other than a switch or a command button is refused. A button gets a click and a
  // commit, with no change of value.
  if (c->kind != CtrlKind::CommandButton) return kErrWrongKind;
  Enqueue(CtrlEvent(panel, control, kEventLeftClick));
  Enqueue(CtrlEvent(panel, control, kEventCommit));
  return kOk;
}

int PostUserIndex(int panel, int control, int index) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  if (!detail::IsListKind(c->kind)) return kErrWrongKind;
  // index is 0-based and checked against the items held now. The delivered change checks only that
  // the control is still a list.
  if (index < 0 || index >= static_cast<int>(c->items.size())) return kErrIndexRange;
  return QueueChange(panel, control, true, [panel, index](ControlModel& target) {
    if (detail::IsListKind(target.kind)) SetCtrlIndex(panel, target.id, index);
  });
}

int PostUserValue(int panel, int control, int value) {
  return UserValue(panel, control, value);
}
int PostUserValue(int panel, int control, double value) {
  return UserValue(panel, control, value);
}
int PostUserValue(int panel, int control, const std::string& value) {
  return UserValue(panel, control, value);
}

int PostUserDoubleClick(int panel, int control) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  // A double click queues no value change and no commit.
  Enqueue(CtrlEvent(panel, control, kEventLeftClick));
  Enqueue(CtrlEvent(panel, control, kEventLeftDoubleClick));
  return kOk;
}

int PostUserRightClick(int panel, int control, int x, int y) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, control, c); s < 0) return s;
  auto apply = [panel, control, x, y]() { SetRelativeMouseState(panel, control, x, y); };
  // data1 is y and data2 is x. The position is recorded before the callback runs, so
  // GetRelativeMouseState inside the callback reads these coordinates.
  Enqueue(CtrlEvent(panel, control, kEventRightClick, y, x, std::move(apply)));
  return kOk;
}

int PostUserTableCell(int panel, int control, Point cell, int value) {
  return UserCell(panel, control, cell, value);
}
int PostUserTableCell(int panel, int control, Point cell, double value) {
  return UserCell(panel, control, cell, value);
}
int PostUserTableCell(int panel, int control, Point cell, const std::string& value) {
  return UserCell(panel, control, cell, value);
}

int PostUserCursorMove(int panel, int graph, int cursor, double x, double y) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, graph, c); s < 0) return s;
  if (c->kind != CtrlKind::Graph) return kErrWrongKind;
  // Cursors are 1-based. At delivery the upper bound is checked again against the cursors held
  // then. The cursor becomes active before MoveCursor moves or snaps it.
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  return QueueChange(panel, graph, true, [panel, cursor, x, y](ControlModel& target) {
    if (target.kind != CtrlKind::Graph || cursor > static_cast<int>(target.graph.cursors.size())) return;
    target.graph.activeCursor = cursor;
    detail::MoveCursor(panel, target, cursor, x, y);
  });
}

int PostUserTab(int panel, int tabControl, int pageIndex) {
  ControlModel* c = nullptr;
  if (int s = Operable(panel, tabControl, c); s < 0) return s;
  if (c->kind != CtrlKind::TabControl) return kErrWrongKind;
  if (pageIndex < 0 || pageIndex >= static_cast<int>(c->pages.size())) return kErrIndexRange;
  auto apply = [panel, tabControl, pageIndex]() { SetActiveTabPage(panel, tabControl, pageIndex); };
  // Queues neither a click nor a commit: only the tab change, after the page has been switched.
  Enqueue(CtrlEvent(panel, tabControl, kEventActiveTabChange, pageIndex, 0, std::move(apply)));
  return kOk;
}

int PostUserMenu(int menuBar, int item) {
  const MenuBarModel* bar = detail::FindMenuBar(menuBar);
  if (!bar) return kErrBadMenu;
  for (const MenuModel& m : bar->menus) {
    for (const MenuItemModel& it : m.items) {
      if (it.id != item) continue;
      // Separators, entries that open a submenu, and dimmed items or menus are refused. Only an
      // unknown bar or item gives kErrBadMenu.
      if (it.separator || it.submenu != 0 || it.dimmed || m.dimmed) return kErrNotOperable;
      QueuedEvent e;
      e.target = QueuedEvent::Target::Menu;
      e.panel = bar->panel;
      e.menuBar = menuBar;
      e.control = item;
      Enqueue(std::move(e));
      return kOk;
    }
  }
  return kErrBadMenu;
}

int PostUserKey(int panel, int key) {
  if (!detail::FindPanel(panel)) return kErrBadPanel;
  int foundPanel = 0;
  int foundControl = 0;
  const auto carriesKey = [key](const ControlModel& c) { return c.shortcutKey == key; };
  // Key 0 is refused before the search, so it never matches a control whose shortcutKey is 0.
  if (key == 0 || !FindShown(panel, carriesKey, 0, foundPanel, foundControl)) return kErrNotFound;
  // The found control still passes PostUserClick's checks: a dimmed control gives kErrNotOperable,
  // and a kind other than a switch or a button gives kErrWrongKind.
  return PostUserClick(foundPanel, foundControl);
}

int PostUserEscape(int panel) {
  const PanelModel* p = detail::FindPanel(panel);
  // Tab pages are refused. Only a top-level panel is a window here.
  if (!p || p->tabControl != 0) return kErrBadPanel;
  if (p->menuBar != 0) return kErrNotFound;
  // RunningWindows holds top-level handles from WindowPanel, so an event still running on any page
  // of this window also gives kErrBusy.
  for (int running : RunningWindows()) {
    if (running == panel) return kErrBusy;
  }
  int foundPanel = 0;
  int foundControl = 0;
  // The order is: a shown Cancel or Close button, then kEventClose queued to the panel callback,
  // and last the panel is hidden at once, without queueing.
  if (FindShown(panel, IsCancelButton, 0, foundPanel, foundControl))
    return PostUserClick(foundPanel, foundControl);
  if (p->callback) return PostPanelEvent(panel, kEventClose);
  return HidePanel(panel);
}

int SetRelativeMouseState(int panel, int control, int x, int y) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // The runtime keeps a single mouse record, so recording over one control replaces the record for
  // any other.
  State().mouse = detail::MouseState{true, panel, control, x, y};
  return kOk;
}

CommandRunner SetCommandRunner(CommandRunner runner) {
  // Returns the previous runner so the caller can put it back.
  return std::exchange(Runner(), std::move(runner));
}

int GetNumPendingEvents() {
  return static_cast<int>(State().queue.size());
}

// ---- event loop --------------------------------------------------------------------------------

int ProcessSystemEvents() {
  detail::Runtime& rt = State();
  // Input from the front end is posted first, so it joins this call's budget.
  if (rt.frontEnd) rt.frontEnd->DeliverPendingInput();
  // Only the events queued now: a callback that queues more cannot keep this call running.
  // A quit request stops here too: what is left waits for the next loop.
  std::size_t budget = rt.queue.size();
  while (budget-- > 0 && !rt.queue.empty() && !rt.quitRequested) {
    // The event is moved out and popped before delivery, so a nested ProcessSystemEvents started
    // by its callback cannot deliver it again.
    QueuedEvent e = std::move(rt.queue.front());
    rt.queue.pop_front();
    Deliver(e);
  }
  return kOk;
}

bool WaitForUserInput() {
  detail::Runtime& rt = State();
  return rt.frontEnd != nullptr && rt.frontEnd->WaitForInput();
}

int RunUserInterface() {
  detail::Runtime& rt = State();
  for (;;) {
    ProcessSystemEvents();
    if (rt.quitRequested) break;
    // Events left over from the budget run at once, without waiting for input.
    if (!rt.queue.empty()) continue;
    // Without a front end, or when it has no window to wait on, the loop ends and returns 0.
    if (!rt.frontEnd || !rt.frontEnd->WaitForInput()) break;
  }
  const int code = rt.quitRequested ? rt.quitCode : 0;
  // Resetting the flag and code lets a later RunUserInterface start fresh; QuitRequested is false
  // after it returns.
  rt.quitRequested = false;
  rt.quitCode = 0;
  return code;
}

int QuitUserInterface(int code) {
  detail::Runtime& rt = State();
  rt.quitRequested = true;
  rt.quitCode = code;
  return kOk;
}

bool QuitRequested() {
  return State().quitRequested;
}

// ---- front end and printing --------------------------------------------------------------------

FrontEnd* SetFrontEnd(FrontEnd* frontEnd) {
  // The caller keeps ownership. The previous front end is returned so it can be restored.
  FrontEnd* previous = State().frontEnd;
  State().frontEnd = frontEnd;
  return previous;
}

bool HasFrontEnd() {
  return State().frontEnd != nullptr;
}

namespace {

std::string& PrintFailureText() {
  static std::string text;
  return text;
}

}  // namespace

const std::string& PrintFileFailure() {
  return PrintFailureText();
}

void SetPrintFileFailure(const std::string& reason) {
  PrintFailureText() = reason;
}

int PrintPanel(int panel, const std::string& fileName, int scaling, int area, int showDialog) {
  // Cleared on every call, so a failure from an earlier print is never reported for this one, even
  // when this call fails before reaching the front end.
  PrintFailureText().clear();
  if (!detail::FindPanel(panel)) return kErrBadPanel;
  FrontEnd* fe = State().frontEnd;
  if (!fe) return kErrNotSupported;
  // Any non-zero showDialog becomes true.
  return fe->PrintPanel(panel, fileName, scaling, area, showDialog != 0);
}

int PrintCtrl(int panel, int control, const std::string& fileName, int scaling, int showDialog) {
  PrintFailureText().clear();
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  FrontEnd* fe = State().frontEnd;
  if (!fe) return kErrNotSupported;
  return fe->PrintCtrl(panel, control, fileName, scaling, showDialog != 0);
}

}  // namespace zv::ui
