#pragma once
// A top-level panel as a window: the panel's view in the middle and its menu bar, titled with
// the panel's title; a window with a menu bar and pages (the main window) adds the label of the
// page it shows, "<title> [<page>]", whichever way the page came to be shown. Closing
// the window is input for the runtime: the panel callback hears kEventClose; a panel without a
// callback is hidden, except the window with the menu bar, which the program closes itself
// (File > Exit). A function key that a control of the panel (or of its pages) carries is a key
// of the window: the runtime clicks the control that carries it where the window shows it.
// The keyboard follows the desktop's conventions: Escape is the window's Cancel or Close button
// (PostUserEscape), Return presses the focused button, and Tab moves through the controls that
// are shown and enabled, in the order the layout reads (PanelView::FocusChain).

#include "gui/menu_bar.h"
#include "gui/panel_view.h"

#include <QMainWindow>

#include <memory>

class QTabWidget;

namespace zv::gui {

class PanelWindow : public QMainWindow {
 public:
  explicit PanelWindow(int panel);
  ~PanelWindow() override;

  int Panel() const { return panel_; }
  PanelView* View() const { return view_; }
  /// The menu bar, or nullptr when the panel has none.
  MenuBarView* Menus() const { return menus_.get(); }

  /// Shows the panel's visibility and dimming; its position and size too when `attr` is
  /// -1 (all) or one of Top, Left, Width and Height (an Attr as int).
  void RefreshPanel(int attr = -1);
  /// Titles the window from the panel's title and, in the main window, the page shown.
  void RefreshTitle();
  /// Shows the window restored (not minimized), on top and active.
  void BringToFront();
  /// Gives `control` (a widget of this window) the keyboard, now or when the window becomes
  /// active, with the focus mark that keyboard focus shows.
  void GiveFocus(QWidget* control);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  /// The panel's first tab control, or nullptr.
  QTabWidget* Pages() const;
  /// Sizes the window before it first shows.
  void InitialSize();
  /// Makes every function key the panel's controls carry, and Escape, shortcuts of this window.
  void BindShortcutKeys();
  /// Shows the window when it is hidden or minimized.
  void ShowRestored();
  /// Gives the focus, marked, to the first control in Tab order that takes input (a push button
  /// is none, nor the row of a window's tabs: the page shown is searched); in a window with none,
  /// to its button when it shows only one, else to no control.
  void FocusFirstInput();

  int panel_;
  bool sized_ = false;
  PanelView* view_ = nullptr;
  std::unique_ptr<MenuBarView> menus_;
};

}  // namespace zv::gui
