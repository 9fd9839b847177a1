#pragma once
// The widgets of one panel or tab page: a view per control, laid out from the resource. Where
// every control of the panel has a position (Top and Left >= 0) the controls stand there;
// otherwise the panel is laid out automatically: labelled fields in a grid of columns, lists,
// tables and text boxes below them, graphs and tab controls taking the free space (graphs on
// the left with the fields beside them), and the command buttons in a row at the bottom.
// Tab controls are real tabs whose pages are panel views themselves.

#include "gui/control_view.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QTabWidget;

namespace zv::gui {

class PanelView : public QWidget {
 public:
  PanelView(int panel, QWidget* parent);
  ~PanelView() override;

  int Panel() const { return panel_; }
  /// The view of a control of this panel (not of its pages), or nullptr.
  ControlView* Find(int control) const;
  /// The tab widget of a tab control of this panel, or nullptr.
  QTabWidget* Tabs(int control) const;
  /// This view and the views of its tab pages, by panel handle.
  void Collect(std::map<int, PanelView*>& out);
  /// The widgets of the controls in the order the layout reads them, a tab control followed by
  /// the controls of its pages: placed controls from the top, left to right; laid-out panels
  /// graphs, fields down each column, lists and tables, tab controls, then the row of buttons.
  /// Hidden and dimmed ones too (the window skips them).
  void FocusChain(std::vector<QWidget*>& out) const;

  /// Shows the runtime's state of one control (0: the panel's own attributes).
  void RefreshControl(int control);
  /// Shows the state of every control and of the tab pages.
  void RefreshAll();

 private:
  struct TabControl;
  void Build();
  void LayOut();
  void RefreshTabs(TabControl& tabs);

  int panel_;
  std::vector<std::unique_ptr<ControlView>> views_;
  std::vector<std::unique_ptr<TabControl>> tabs_;
  std::vector<int> readingOrder_;  ///< control ids, as FocusChain reads them
};

}  // namespace zv::gui
