#pragma once
// Change records of the panel runtime: every operation that changes what a window would show
// records (kind, panel, control, detail), so that a front end can redraw only what changed.
// Observers hear each change as it happens; the pending list collects the changes since the
// last DrainChanges, each distinct record once, in the order of its first occurrence.
// Graph content changes made while a graph's refresh is suspended are recorded once, when the
// refresh is switched back on (or by RefreshGraph).

#include <vector>

namespace zv::ui {

enum class ChangeKind {
  PanelLoaded,     ///< panel (with its pages and menu bar) created
  PanelDiscarded,  ///< panel gone
  PanelAttribute,  ///< detail: the Attr
  ActivePanel,     ///< panel: the new active panel (0 none)
  ActiveCtrl,      ///< control: the control of the panel that takes the keyboard
  CtrlValue,       ///< value, selection or text of a control
  CtrlAttribute,   ///< detail: the Attr
  ListItems,       ///< items of a ring or list box
  TableContent,    ///< cells, rows or labels of a table
  GraphContent,    ///< plots, axes or cursors of a graph
  ActiveTabPage,   ///< control: the tab control
  MenuBar,         ///< panel: the bar's panel; control: the menu or item id
  WaitCursor,      ///< detail: 1 shown, 0 removed
};

struct Change {
  ChangeKind kind = ChangeKind::CtrlValue;
  int panel = 0;
  int control = 0;  ///< 0 when the change concerns the panel itself
  int detail = 0;
  bool operator==(const Change&) const = default;
};

/// Hears every change when it is recorded. It may read the runtime but must not change it.
class ChangeObserver {
 public:
  virtual ~ChangeObserver() = default;
  virtual void OnChange(const Change& change) = 0;
};

void AddChangeObserver(ChangeObserver* observer);
void RemoveChangeObserver(ChangeObserver* observer);

/// The changes recorded since the last call (coalesced), and forgets them.
std::vector<Change> DrainChanges();

}  // namespace zv::ui
