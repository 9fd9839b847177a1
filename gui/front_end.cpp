/*
 * Keeps Qt windows in step with the panel runtime. OnChange queues change records and schedules
 * one zero-delay Flush, which applies them in order, refreshes each control at most once and gives
 * focus last. Windows exist only for top-level panels; tab pages are reached through views_, which
 * each window's view fills. The event-loop hooks run Qt's event processing and then deliver
 * deferred deletions, so windows dropped with deleteLater are gone before the runtime goes on.
 */
#include "gui/front_end.h"

#include "gui/panel_window.h"
#include "gui/printing.h"
#include "gui/qt_text.h"
#include "platform/ui/runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include <optional>
#include <set>
#include <utility>

namespace zv::gui {

using zv::ui::Change;
using zv::ui::ChangeKind;
using zv::ui::PanelModel;

QtFrontEnd::QtFrontEnd() : context_(std::make_unique<QObject>()) {
  previous_ = zv::ui::SetFrontEnd(this);
  zv::ui::AddChangeObserver(this);
  for (int handle : zv::ui::GetPanelHandles()) MakeWindow(handle);
  SetWaitCursor(zv::ui::GetWaitCursor() != 0);
}

QtFrontEnd::~QtFrontEnd() {
  zv::ui::RemoveChangeObserver(this);
  zv::ui::FrontEnd* current = zv::ui::SetFrontEnd(previous_);
  // Restoring previous_ swapped out whatever was current; if that was not this, another front end
  // was installed later, so it is put back and previous_ stays out.
  if (current != this) zv::ui::SetFrontEnd(current);  // someone else took over meanwhile
  SetWaitCursor(false);
  // views_ holds raw pointers collected from the windows' views, so it is emptied before the
  // windows are deleted.
  views_.clear();
  for (auto& [handle, window] : windows_) delete window.data();
  windows_.clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtFrontEnd::OnChange(const Change& change) {
  if (change.kind == ChangeKind::WaitCursor) {
    SetWaitCursor(change.detail != 0);  // at once: long operations do not wait for a flush
    return;
  }
  // Only a change equal to the last queued one is dropped, so A, B, A stays three records; Flush's
  // refreshed set catches the other repeats of a control.
  if (pending_.empty() || !(pending_.back() == change)) pending_.push_back(change);  // a loop's repeats
  if (flushScheduled_) return;
  flushScheduled_ = true;
  // Any number of changes before the event loop runs costs one flush; with context_ as receiver,
  // the call is dropped if the front end is destroyed first.
  QTimer::singleShot(0, context_.get(), [this]() { Flush(); });
}

void QtFrontEnd::Flush() {
  flushScheduled_ = false;
  std::vector<Change> changes;
  changes.swap(pending_);  // changes recorded while flushing wait for the next flush
  std::set<std::pair<int, int>> refreshed;
  std::optional<Change> focus;
  for (const Change& c : changes) {
    switch (c.kind) {
      case ChangeKind::PanelLoaded:
        MakeWindow(c.panel);
        break;
      case ChangeKind::PanelDiscarded:
        DropPanel(c.panel);
        break;
      case ChangeKind::PanelAttribute:
        ApplyPanelAttribute(c.panel, c.detail);
        break;
      case ChangeKind::ActivePanel:
        // For a tab page its top-level window is raised, and only if already visible, so
        // activating a hidden panel does not show it.
        if (PanelWindow* w = WindowShowing(c.panel); w && w->isVisible()) w->BringToFront();
        break;
      case ChangeKind::ActiveCtrl:
        focus = c;  // given once the windows are shown
        break;
      case ChangeKind::MenuBar:
        if (PanelWindow* w = Window(c.panel); w && w->Menus()) w->Menus()->Refresh();
        break;
      case ChangeKind::WaitCursor:
        break;
      default:
        if (!refreshed.insert({c.panel, c.control}).second) break;
        if (PanelView* v = View(c.panel)) v->RefreshControl(c.control);
        break;
    }
  }
  // The last ActiveCtrl record wins, and it is applied after the loads and refreshes above so that
  // the control's widget exists.
  if (focus) {
    ControlView* control = Control(focus->panel, focus->control);
    if (PanelWindow* w = WindowShowing(focus->panel); w && control) w->GiveFocus(control->Widget());
  }
}

void QtFrontEnd::MakeWindow(int panel) {
  const PanelModel* p = zv::ui::InspectPanel(panel);
  // Also returns for an unknown handle or a panel that already has a window, so a PanelLoaded for
  // a panel built by the constructor adds no second window.
  if (!p || p->tabControl != 0 || windows_.count(panel) != 0) return;  // pages come with their parent
  auto* window = new PanelWindow(panel);
  windows_[panel] = window;
  window->View()->Collect(views_);
}

void QtFrontEnd::DropPanel(int panel) {
  // hide makes the window vanish at once; deleteLater leaves its deletion to the event loop.
  views_.erase(panel);
  auto it = windows_.find(panel);
  if (it == windows_.end()) return;
  if (PanelWindow* w = it->second) {
    w->hide();
    w->deleteLater();
  }
  windows_.erase(it);
}

void QtFrontEnd::ApplyPanelAttribute(int panel, int attr) {
  const PanelModel* p = zv::ui::InspectPanel(panel);
  if (!p) return;
  if (p->tabControl == 0) {
    PanelWindow* w = Window(panel);
    if (!w) return;
    w->RefreshPanel(attr);
    if (attr == zv::ui::AsInt(zv::ui::Attr::Title)) w->RefreshTitle();
    return;
  }
  // A tab page: its tab shows the state and keeps its label. The window's title names the page
  // shown (RefreshTitle), so a title the program gives a page is not shown.
  if (PanelView* parent = View(p->parent)) parent->RefreshControl(p->tabControl);
  if (PanelView* page = View(panel)) page->setEnabled(!p->dimmed);
}

PanelWindow* QtFrontEnd::WindowShowing(int panel) const {
  const PanelModel* p = zv::ui::InspectPanel(panel);
  // Climbs parent links while the panel is a tab page; the limit of 64 ends the walk on a cycle,
  // and a page then finds no window since pages never get one.
  for (int depth = 0; p && p->tabControl != 0 && depth < 64; ++depth) p = zv::ui::InspectPanel(p->parent);
  return p ? Window(p->handle) : nullptr;
}

PanelWindow* QtFrontEnd::Window(int panel) const {
  auto it = windows_.find(panel);
  return it == windows_.end() ? nullptr : it->second.data();
}

PanelView* QtFrontEnd::View(int panel) const {
  auto it = views_.find(panel);
  return it == views_.end() ? nullptr : it->second;
}

ControlView* QtFrontEnd::Control(int panel, int control) const {
  PanelView* v = View(panel);
  return v ? v->Find(control) : nullptr;
}

void QtFrontEnd::SetWaitCursor(bool on) {
  // Unchanged state returns early, keeping setOverrideCursor and restoreOverrideCursor paired, as
  // Qt stacks override cursors; without a QApplication there is no cursor to set.
  if (on == waitCursor_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  waitCursor_ = on;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtFrontEnd::DeliverPendingInput() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtFrontEnd::WaitForInput() {
  bool shown = false;
  for (int handle : zv::ui::GetPanelHandles()) {
    const PanelModel* p = zv::ui::InspectPanel(handle);
    shown = shown || (p && p->tabControl == 0 && p->visible);
  }
  if (!shown) return false;  // no window the user could give input to
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return true;
}

int QtFrontEnd::PrintPanel(int panel, const std::string& fileName, int scaling, int, bool showDialog) {
  Flush();
  PanelView* view = View(panel);
  if (!view) return zv::ui::kErrBadPanel;
  return PrintWidget(*view, fileName, scaling != 0, showDialog);
}

int QtFrontEnd::PrintCtrl(int panel, int control, const std::string& fileName, int scaling, bool showDialog) {
  Flush();
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel, control);
  ControlView* view = Control(panel, control);
  if (m && m->kind == zv::ui::CtrlKind::Graph) {
    // A graph prints from its model at its on-screen size, or at 640 by 400 when its view is
    // missing or hidden.
    const QSize size = view && view->Widget()->isVisible() ? view->Widget()->size() : QSize(640, 400);
    return PrintGraph(m->graph, size, fileName, scaling != 0, showDialog);
  }
  // A tab control has no ControlView, so it is found through the panel view's tabs.
  if (QTabWidget* tabs = View(panel) ? View(panel)->Tabs(control) : nullptr) {
    return PrintWidget(*tabs, fileName, scaling != 0, showDialog);
  }
  if (!view) return zv::ui::kErrBadControl;
  return PrintWidget(*view->Widget(), fileName, scaling != 0, showDialog);
}

}  // namespace zv::gui
