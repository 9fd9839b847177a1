#pragma once
// The panel runtime: one process-wide store of panels, tab pages, controls and menu bars, used
// from the user-interface thread only. Panels are addressed by handle, controls by their
// resource constant. Every function returns kOk (0) or a negative status from ui_types.h; a
// failed call changes nothing and leaves its output arguments as they were. List indexes are
// 0-based (-1 appends on insertion), table cells 1-based (column, row).
// Graphs are in graph.h, events and callbacks in events.h, popups in popups.h.

#include "platform/ui/model.h"
#include "platform/ui/ui_types.h"

#include <string>

namespace zv::ui {

/// Discards every panel and menu bar without discard events, empties the event queue and the
/// change records, drops observers and the front end, restores unattended popups and clears the
/// wait cursor and the quit request. Registered callbacks and resource files stay. For tests.
void ResetUserInterface();

// ---- panels ----------------------------------------------------------------------------------

/// Loads panel `resourceId` of resource file `fileName` (see resource.h) as a child of
/// `parentPanel` (0: top-level). The panel starts hidden; its tab pages, controls with their
/// defaults and its menu bar come with it; callbacks are bound by name. Returns the new panel
/// handle (> 0), or kErrNotFound (file or id unknown, or the id names a tab page), kErrBadPanel.
int LoadPanel(int parentPanel, const std::string& fileName, int resourceId);

/// Discards a panel with its child panels, tab pages and menu bar. Control callbacks and the
/// panel callback receive kEventDiscard first. Tab pages cannot be discarded alone
/// (kErrBadPanel); a panel already being discarded gives kErrBusy.
int DiscardPanel(int panel);

/// Makes a panel visible. For a tab page: makes it visible and the active page of its tab
/// control; its parent is displayed as well. A window shown already is shown again (a front end
/// restores it when it was minimized), so a top-level panel records the change every time.
int DisplayPanel(int panel);
/// Hides a panel. Hiding the active tab page activates the first visible page of its control.
int HidePanel(int panel);
/// Makes a panel the active one: a front end brings its window to the top and gives it the
/// keyboard. Recorded every time, since the user may have activated another window meanwhile.
int SetActivePanel(int panel);
/// The active panel's handle, 0 when none.
int GetActivePanel();
/// Makes a control the active one of its panel: a front end gives it the keyboard focus, at once
/// when its window is active, else when the window next becomes active. Recorded every time.
int SetActiveCtrl(int panel, int control);

int SetPanelAttribute(int panel, Attr attr, int value);
int SetPanelAttribute(int panel, Attr attr, double value);
int SetPanelAttribute(int panel, Attr attr, const std::string& value);
int SetPanelAttribute(int panel, Attr attr, const char* value);
int GetPanelAttribute(int panel, Attr attr, int& value);
int GetPanelAttribute(int panel, Attr attr, double& value);
int GetPanelAttribute(int panel, Attr attr, std::string& value);

// ---- tab controls ----------------------------------------------------------------------------

/// Handle of page `pageIndex` (0-based) of the tab control.
int GetPanelHandleFromTabPage(int panel, int tabControl, int pageIndex, int& pageHandle);
int GetNumTabPages(int panel, int tabControl, int& count);
int SetActiveTabPage(int panel, int tabControl, int pageIndex);
int GetActiveTabPage(int panel, int tabControl, int& pageIndex);

// ---- values ----------------------------------------------------------------------------------
// Numerics hold int or double values (coerced into their range); an int may be stored into a
// double control, never a double into an int control. Rings and list boxes select the first
// item holding the value (kErrValueNotFound when none does). A text box appends the text to
// what it holds (a line ends where the text has '\n'); GetCtrlVal gives its whole text.
// Buttons of the switch kinds (toggle, LED, check box, binary switch) hold 0 or 1.

int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const std::string& value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int& value);
int GetCtrlVal(int panel, int control, double& value);
int GetCtrlVal(int panel, int control, std::string& value);

/// Replaces the whole text of a text box ("" empties it).
int ResetTextBox(int panel, int control, const std::string& text = "");

// ---- attributes ------------------------------------------------------------------------------

int SetCtrlAttribute(int panel, int control, Attr attr, int value);
int SetCtrlAttribute(int panel, int control, Attr attr, double value);
int SetCtrlAttribute(int panel, int control, Attr attr, const std::string& value);
int SetCtrlAttribute(int panel, int control, Attr attr, const char* value);
int GetCtrlAttribute(int panel, int control, Attr attr, int& value);
int GetCtrlAttribute(int panel, int control, Attr attr, double& value);
int GetCtrlAttribute(int panel, int control, Attr attr, std::string& value);

template <class E>
requires std::is_enum_v<E>
int SetCtrlAttribute(int panel, int control, Attr attr, E value) {
  return SetCtrlAttribute(panel, control, attr, AsInt(value));
}

// ---- rings and list boxes (0-based items, each with a label and a value) ---------------------

int ClearListCtrl(int panel, int control);
/// Inserts before `index` (0..count); -1 appends. The value's type must be the control's.
int InsertListItem(int panel, int control, int index, const std::string& label, int value);
int InsertListItem(int panel, int control, int index, const std::string& label, double value);
int InsertListItem(int panel, int control, int index, const std::string& label, const std::string& value);
int InsertListItem(int panel, int control, int index, const std::string& label, const char* value);
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value);
int ReplaceListItem(int panel, int control, int index, const std::string& label, double value);
int ReplaceListItem(int panel, int control, int index, const std::string& label, const std::string& value);
/// Deletes `count` items from `index`; count -1 deletes to the end.
int DeleteListItem(int panel, int control, int index, int count);
int GetNumListItems(int panel, int control, int& count);
/// Selected index; -1 for an empty list.
int GetCtrlIndex(int panel, int control, int& index);
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, std::string& label);
int GetValueFromIndex(int panel, int control, int index, int& value);
int GetValueFromIndex(int panel, int control, int index, double& value);
int GetValueFromIndex(int panel, int control, int index, std::string& value);
/// Index of the first item holding the value.
int GetIndexFromValue(int panel, int control, int& index, int value);
int GetIndexFromValue(int panel, int control, int& index, double value);
int GetIndexFromValue(int panel, int control, int& index, const std::string& value);
/// Index of the first item labelled `label`; kErrValueNotFound when no item is.
int GetIndexFromLabel(int panel, int control, int& index, const std::string& label);

// ---- tables (1-based cells: x column, y row) -------------------------------------------------

int SetTableCellVal(int panel, int control, Point cell, int value);
int SetTableCellVal(int panel, int control, Point cell, double value);
int SetTableCellVal(int panel, int control, Point cell, const std::string& value);
int SetTableCellVal(int panel, int control, Point cell, const char* value);
int GetTableCellVal(int panel, int control, Point cell, int& value);
int GetTableCellVal(int panel, int control, Point cell, double& value);
int GetTableCellVal(int panel, int control, Point cell, std::string& value);
/// Inserts `count` rows of column defaults before row `row` (1..rows+1); -1 appends.
int InsertTableRows(int panel, int control, int row, int count);
/// Deletes `count` rows from row `row`; count -1 deletes to the last row.
int DeleteTableRows(int panel, int control, int row, int count);
int GetNumTableRows(int panel, int control, int& rows);
int GetNumTableColumns(int panel, int control, int& columns);
int SetTableRowAttribute(int panel, int control, int row, RowAttr attr, const std::string& value);
int GetTableRowAttribute(int panel, int control, int row, RowAttr attr, std::string& value);
int SetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, const std::string& value);
int GetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, std::string& value);
int GetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, int& value);

// ---- menus -----------------------------------------------------------------------------------

/// Handle of the panel's menu bar (0 when it has none).
int GetPanelMenuBar(int panel, int& menuBar);
/// `id` names a menu or a menu item of the bar.
int SetMenuBarAttribute(int menuBar, int id, MenuAttr attr, int value);
int SetMenuBarAttribute(int menuBar, int id, MenuAttr attr, const std::string& value);
int GetMenuBarAttribute(int menuBar, int id, MenuAttr attr, int& value);
int GetMenuBarAttribute(int menuBar, int id, MenuAttr attr, std::string& value);

// ---- callbacks installed by code (resource callbacks are bound by name) -----------------------

int InstallCtrlCallback(int panel, int control, CtrlCallback callback, void* callbackData);
int InstallPanelCallback(int panel, PanelCallback callback, void* callbackData);
int InstallMenuCallback(int menuBar, int item, MenuCallback callback, void* callbackData);

// ---- wait cursor -----------------------------------------------------------------------------

/// Shows (1) or removes (0) the wait cursor; calls do not nest.
int SetWaitCursor(int on);
int GetWaitCursor();

/// The wait cursor for the lifetime of the object: shown when it is made, removed when it ends.
struct WaitCursor {
  WaitCursor() { SetWaitCursor(1); }
  ~WaitCursor() { SetWaitCursor(0); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace zv::ui
