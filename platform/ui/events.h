#pragma once
// Callbacks and events of the panel runtime.
//  - The callback registry maps names (as the resource gives them) to functions. Modules fill
//    it through explicit registration functions called at start-up; LoadPanel binds by name.
//  - User input (from the front end, or simulated by tests) is queued as events: a click on a
//    list item queues the left click (the callback still sees the old selection), then the
//    change of selection with the value-changed event, then the commit.
//  - ProcessSystemEvents runs the queued events; RunUserInterface runs them until
//    QuitUserInterface, waiting on the front end when one is installed, and returns when nothing
//    is left to wait for: without a window it never blocks.
// Mouse coordinates are pixels from the control's top-left corner; over a graph, from the
// top-left corner of its plot area, so that x / PlotAreaWidth is the fraction of the x range.

#include "platform/ui/ui_types.h"

#include <functional>
#include <string>

namespace zv::ui {

// ---- registry ----------------------------------------------------------------------------------

/// Registers a named callback. Registering the same function again is harmless; another
/// function under a taken name gives kErrDuplicate; an empty name or null function kErrBadArgument.
int RegisterCtrlCallback(const std::string& name, CtrlCallback callback);
int RegisterPanelCallback(const std::string& name, PanelCallback callback);
int RegisterMenuCallback(const std::string& name, MenuCallback callback);
/// The registered function, or nullptr.
CtrlCallback FindCtrlCallback(const std::string& name);
PanelCallback FindPanelCallback(const std::string& name);
MenuCallback FindMenuCallback(const std::string& name);
/// Forgets every registered name (tests).
void ClearCallbackRegistry();

// ---- direct calls ------------------------------------------------------------------------------

/// Calls the control's callback now with its callback data; returns the callback's result, 0
/// when the control has none, or a negative status for an unknown panel or control.
int CallCtrlCallback(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
/// Calls the menu item's callback now with the bar's panel.
int CallMenuCallback(int menuBar, int item);

// ---- user commands -----------------------------------------------------------------------------

/// Runs the callback of a delivered event: calls `command`; where `isCommand` (a control's commit,
/// a menu item, a panel's event: one user command) it may keep what the command changes so as to
/// put it back should the command fail part way.
using CommandRunner = std::function<void(const std::function<void()>& command, bool isCommand)>;
/// Installs the runner of every delivered event (empty: the callbacks are called as they are);
/// returns the previous one.
CommandRunner SetCommandRunner(CommandRunner runner);

// ---- queued events -----------------------------------------------------------------------------

/// Queues an event for the control's callback.
int PostCtrlEvent(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
/// Queues an event for the panel's callback.
int PostPanelEvent(int panel, int event, int eventData1 = 0, int eventData2 = 0);

// User input. Each checks that the control can be operated (visible, not dimmed, not an
// indicator; the panel visible is not required) and that the new value is acceptable, then
// queues the events; the state changes when the events run.

/// Click on a button: left click, then commit. On toggle, LED, check box and binary switch the
/// value flips between left click and commit (with the value-changed event).
int PostUserClick(int panel, int control);
/// The user picks item `index` of a ring or list box (or types a value into a numeric or text
/// control with PostUserValue): left click, change, value changed, commit.
int PostUserIndex(int panel, int control, int index);
int PostUserValue(int panel, int control, int value);
int PostUserValue(int panel, int control, double value);
int PostUserValue(int panel, int control, const std::string& value);
/// The user finishes typing `text` into a numeric control: the text is read in the program's one
/// notation whatever the locale (an optional sign, digits with an optional decimal point and an
/// optional exponent; digits alone for a control that holds ints, blanks around it ignored) and
/// posted as PostUserValue posts the number. Any other text (a decimal comma, a thousands
/// separator, letters) is refused with kErrWrongType and `refusal` says why, naming the field by
/// its label; nothing is queued. A number outside the range of a control that has one is refused
/// the same way (kErrBadArgument), quoted as typed, with the range, and never brought into it.
/// A text control takes the text as PostUserValue does.
int PostUserText(int panel, int control, const std::string& text, std::string& refusal);
/// Takes the notation of numbers of the locale the environment gives the program (LC_ALL, then
/// LC_NUMERIC, then LANG), whatever the C library's numeric locale is: where that locale groups
/// thousands with a point, PostUserText and PostUserTableCellText refuse a number that would read
/// as another there ("100.000", "-1.850"), naming both ways to type it. The window takes it as it
/// starts; until then the "C" locale's notation holds.
void TakeTypingLocaleFromEnvironment();
/// Double click: left click, then left double click.
int PostUserDoubleClick(int panel, int control);
/// Right click at (x, y): records the mouse position, then the right-click event with event
/// data 1 = y and event data 2 = x.
int PostUserRightClick(int panel, int control, int x, int y);
/// The user edits a table cell: change, value changed and commit, event data 1 = row,
/// event data 2 = column.
int PostUserTableCell(int panel, int control, Point cell, int value);
int PostUserTableCell(int panel, int control, Point cell, double value);
int PostUserTableCell(int panel, int control, Point cell, const std::string& value);
/// The user finishes typing `text` into a table cell: read as PostUserText reads it for the
/// column's type (a text column takes it as it is); a refusal names the table, the column and
/// the row.
int PostUserTableCellText(int panel, int control, Point cell, const std::string& text, std::string& refusal);
/// The user drags cursor `cursor` of a graph to (x, y): left click, the cursor becomes active
/// and moves (snapping as SetGraphCursor does), value changed, commit.
int PostUserCursorMove(int panel, int graph, int cursor, double x, double y);
/// The user picks a tab: the page becomes active, then kEventActiveTabChange with event data 1 =
/// the new page index.
int PostUserTab(int panel, int tabControl, int pageIndex);
/// The user picks a menu item (not a separator, submenu or dimmed entry): its callback runs.
int PostUserMenu(int menuBar, int item);
/// The user presses a shortcut key (FunctionKey(n)) in the window of top-level panel `panel`:
/// the control that carries the key and is shown there (among the panel's visible controls,
/// then on the page each visible tab control shows, pages within pages too) is clicked as
/// PostUserClick does. kErrNotFound when no shown control carries the key; PostUserClick's
/// status otherwise (kErrNotOperable for a dimmed control).
int PostUserKey(int panel, int key);
/// The user presses Escape in the window of top-level panel `panel`: the command button
/// labelled Cancel or Close that the window shows (as PostUserKey finds it; a function key in
/// brackets after the word aside) is clicked as PostUserClick does; a window without one is
/// closed as its close box closes it (the panel callback hears kEventClose, a panel without one is
/// hidden). kErrBusy while an event of this window (of the panel or a page of it) is still
/// running; kErrNotFound for a window with a menu bar, which the program closes itself.
int PostUserEscape(int panel);
/// Records the mouse position over a control (front end), read by GetRelativeMouseState.
int SetRelativeMouseState(int panel, int control, int x, int y);

/// Number of queued events.
int GetNumPendingEvents();

/// Lets the front end deliver pending window input, then runs the events queued when the call
/// began (callbacks included); events that those callbacks queue wait for the next call, and
/// after a QuitUserInterface the rest waits too. Events of panels discarded meanwhile are
/// dropped. Returns kOk.
int ProcessSystemEvents();

/// Runs events until QuitUserInterface is called, waiting on the front end for input; returns
/// the code given to QuitUserInterface, or 0 when the queue is empty and no front end waits.
int RunUserInterface();
/// Blocks until the front end has window input pending (ProcessSystemEvents then delivers it).
/// False at once without a front end, or when it has no window to wait on: a loop waiting for
/// the user then has nobody to wait for.
bool WaitForUserInput();

/// Asks RunUserInterface to return `code` once the running callback returns.
int QuitUserInterface(int code);
/// Whether QuitUserInterface was called since RunUserInterface last returned.
bool QuitRequested();

// ---- front end -----------------------------------------------------------------------------

/// The window front end, when there is one. Its methods run on the user-interface thread.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Delivers pending window input as Post* events; must not block.
  virtual void DeliverPendingInput() = 0;
  /// Blocks until window input is pending; false when there is no window to wait on.
  virtual bool WaitForInput() = 0;
  /// Prints a panel (file "" = the printer); scaling and area as the front end defines them.
  virtual int PrintPanel(int panel, const std::string& fileName, int scaling, int area, bool showDialog) = 0;
  /// Prints one control.
  virtual int PrintCtrl(int panel, int control, const std::string& fileName, int scaling,
                        bool showDialog) = 0;
};

/// Installs the front end (nullptr: none); returns the previous one. The runtime does not own it.
FrontEnd* SetFrontEnd(FrontEnd* frontEnd);
/// True while a front end is installed: the program runs in its window.
bool HasFrontEnd();

/// Printing goes to the front end; kErrNotSupported without one.
int PrintPanel(int panel, const std::string& fileName, int scaling, int area, int showDialog);
int PrintCtrl(int panel, int control, const std::string& fileName, int scaling, int showDialog);

/// Why the last PrintPanel or PrintCtrl that printed into a file could not write it, as the file
/// writer said it ("<path>: <reason>"); empty when it did not fail so. The front end sets it.
const std::string& PrintFileFailure();
void SetPrintFileFailure(const std::string& reason);

}  // namespace zv::ui
