#pragma once
// One control of a panel as Qt widgets: the widget that shows the value and takes input, and
// the caption that shows the control's label. A view never keeps the runtime's state: Refresh
// copies it from the model, and user input goes to the runtime as Post* events (events.h); the
// runtime's change records then bring the result back through Refresh.

#include "platform/ui/model.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QPainter;

namespace zv::gui {

/// Where the panel layout puts a control.
enum class Placement {
  Field,   ///< a small control in the grid of labelled fields
  Button,  ///< in the row of buttons
  Wide,    ///< a list, table or text box with its caption above
  Large,   ///< a graph: takes the free space
  Tabs,    ///< a tab control: takes the free space
};

class ControlView {
 public:
  ControlView(int panel, const zv::ui::ControlModel& model);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  int Panel() const { return panel_; }
  int Control() const { return control_; }
  Placement Place() const { return placement_; }
  /// The control's widget (owned by the panel's widget tree).
  QWidget* Widget() const { return widget_; }
  /// The caption, or nullptr when the widget shows the label itself (buttons, check boxes).
  QLabel* Caption() const { return caption_; }
  /// The label text the control shows (caption or button text) without access-key marks.
  QString ShownLabel() const;

  /// False when the model needs another view (a numeric whose value type changed).
  virtual bool Fits(const zv::ui::ControlModel&) const { return true; }
  /// Shows the model's state: visibility, dimming, mode, label, then the kind's own state.
  void Refresh(const zv::ui::ControlModel& model);

 protected:
  virtual void RefreshValue(const zv::ui::ControlModel& model) = 0;
  /// Read-only look for indicators; by default the widget takes no input.
  virtual void SetIndicator(bool indicator);
  /// For views that show a text: an indicator's text takes no keyboard focus (Tab passes it by)
  /// but may be selected with the mouse to copy it; otherwise the widget takes the keyboard.
  void KeepTextSelectable(bool indicator);
  void SetWidget(QWidget* widget, Placement placement, bool withCaption, QWidget* parent);
  /// After a Post* call: a refused input (negative status) puts the runtime's state back.
  void RevertIfRefused(int status);
  /// After PostUserText or PostUserTableCellText: a refused text puts the runtime's state back,
  /// and the reason is shown once the input handler has returned.
  void RefuseTyped(int status, const std::string& refusal);

  /// Whether a Refresh is writing to the widgets: input handlers ignore signals then.
  bool refreshing_ = false;

 private:
  int panel_ = 0;
  int control_ = 0;
  Placement placement_ = Placement::Field;
  QPointer<QWidget> widget_;
  QPointer<QLabel> caption_;
};

/// Draws around `rect` of `widget` the frame a focused text field shows: the focus mark of the
/// controls the style would mark with a faint rectangle (switches, check boxes, an empty list),
/// so that their focus shows as clearly as a field's.
void DrawFocusMark(QPainter& painter, const QWidget& widget, const QRect& rect);

/// A view for every kind but the tab control (which the panel view builds with its pages).
std::unique_ptr<ControlView> MakeControlView(int panel, const zv::ui::ControlModel& model, QWidget* parent);

/// Views of lists, tables and text boxes (list_views.cpp).
std::unique_ptr<ControlView> MakeListView(int panel, const zv::ui::ControlModel& model, QWidget* parent);
std::unique_ptr<ControlView> MakeTableView(int panel, const zv::ui::ControlModel& model, QWidget* parent);
std::unique_ptr<ControlView> MakeTextBoxView(int panel, const zv::ui::ControlModel& model, QWidget* parent);

}  // namespace zv::gui
