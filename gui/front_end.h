#pragma once
// The Qt front end of the panel runtime. It observes the runtime's change records and keeps a
// window for every top-level panel (tab pages live in their parent's tabs), turns user input
// into the runtime's events (Post*), runs Qt's event processing for RunUserInterface and
// ProcessSystemEvents, shows the wait cursor and prints panels and graphs. Changes are applied
// to the widgets together, soon after they happen (or at once by Flush); the widgets never hold
// state of their own. Needs a QApplication; one front end at a time.

#include "platform/ui/changes.h"
#include "platform/ui/events.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

namespace zv::gui {

class ControlView;
class PanelView;
class PanelWindow;

class QtFrontEnd : public zv::ui::FrontEnd, public zv::ui::ChangeObserver {
 public:
  /// Installs itself as the runtime's front end and change observer and builds the windows of
  /// the panels already loaded.
  QtFrontEnd();
  /// Uninstalls itself and closes its windows.
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  /// Applies every change recorded so far to the widgets.
  void Flush();

  /// The window of a top-level panel, or nullptr.
  PanelWindow* Window(int panel) const;
  /// The view of a panel or tab page, or nullptr.
  PanelView* View(int panel) const;
  /// The view of a control, or nullptr.
  ControlView* Control(int panel, int control) const;

  void DeliverPendingInput() override;
  bool WaitForInput() override;
  int PrintPanel(int panel, const std::string& fileName, int scaling, int area, bool showDialog) override;
  int PrintCtrl(int panel, int control, const std::string& fileName, int scaling, bool showDialog) override;
  void OnChange(const zv::ui::Change& change) override;

 private:
  void MakeWindow(int panel);
  void DropPanel(int panel);
  void ApplyPanelAttribute(int panel, int attr);
  void SetWaitCursor(bool on);
  /// The top-level window that shows a panel or tab page.
  PanelWindow* WindowShowing(int panel) const;

  std::unique_ptr<QObject> context_;  ///< receiver of the deferred flush
  std::vector<zv::ui::Change> pending_;
  bool flushScheduled_ = false;
  bool waitCursor_ = false;
  std::map<int, QPointer<PanelWindow>> windows_;
  std::map<int, PanelView*> views_;
  zv::ui::FrontEnd* previous_ = nullptr;
};

}  // namespace zv::gui
