#pragma once
// Internal to platform/ui: the one runtime store behind the free functions, its lookups and
// the value helpers shared by the implementation files. Not for use outside platform/ui.

#include "platform/ui/changes.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "platform/ui/ui_types.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zv::ui::detail {

/// One queued event: `apply` (may be empty) changes the state just before the callback runs.
struct QueuedEvent {
  enum class Target { Control, Panel, Menu };
  Target target = Target::Control;
  int panel = 0;
  int control = 0;  ///< control id, or the menu item for Target::Menu
  int menuBar = 0;
  int event = 0;
  int data1 = 0;
  int data2 = 0;
  std::function<void()> apply;
};

struct MouseState {
  bool valid = false;
  int panel = 0;
  int control = 0;
  int x = 0;
  int y = 0;
};

struct Runtime {
  std::map<int, PanelModel> panels;  ///< by handle; handles grow, so this is loading order
  std::map<int, MenuBarModel> menuBars;
  int nextPanel = 1;
  int nextMenuBar = 1;
  int nextPlot = 1;
  std::deque<QueuedEvent> queue;
  bool quitRequested = false;
  int quitCode = 0;
  int activePanel = 0;
  bool waitCursor = false;
  FrontEnd* frontEnd = nullptr;
  std::vector<ChangeObserver*> observers;
  std::vector<Change> pending;
  MouseState mouse;
};

Runtime& State();

PanelModel* FindPanel(int handle);
ControlModel* FindControl(PanelModel& panel, int id);
MenuBarModel* FindMenuBar(int handle);
/// Panel and control by handle and id: kOk, kErrBadPanel or kErrBadControl.
int Lookup(int panel, int control, ControlModel*& out);
/// As Lookup, and the control must be of one of `kinds` (kErrWrongKind otherwise).
int LookupKind(int panel, int control, std::initializer_list<CtrlKind> kinds, ControlModel*& out);

/// Records one change for observers and the pending list.
void Record(ChangeKind kind, int panel, int control = 0, int detail = 0);
/// Records a graph content change, or marks it pending while the graph's refresh is suspended.
void RecordGraph(int panel, ControlModel& graph);

bool IsSwitchKind(CtrlKind kind);
bool IsListKind(CtrlKind kind);

/// Converts `in` for storage as type `type` (int into Double allowed): kOk or kErrWrongType.
int ConvertForType(DataType type, const Value& in, Value& out);
/// Reads a stored value as int (only int values), double (int or double) or string.
int ReadValue(const Value& stored, int& out);
int ReadValue(const Value& stored, double& out);
int ReadValue(const Value& stored, std::string& out);
DataType TypeOf(const Value& value);
/// The zero value of a type (0, 0.0 or "").
Value ZeroOf(DataType type);

/// A label as the window shows it: without the "__" that marks its access key.
std::string PlainLabel(const std::string& label);

/// Tab pages of a tab control after hiding or showing one: keeps the active page visible.
void FixActivePage(ControlModel& tab);

}  // namespace zv::ui::detail
