// The common part of control views and the views of the small kinds: numerics, texts, text
// messages, rings, command buttons and the switch kinds.

#include "gui/control_view.h"

#include "gui/graph_widget.h"
#include "gui/qt_text.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "project/shell_globals.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>

#include <climits>
#include <cmath>
#include <functional>
#include <utility>

namespace zv::gui {

using zv::ui::ControlModel;
using zv::ui::CtrlKind;

ControlView::ControlView(int panel, const ControlModel& model) : panel_(panel), control_(model.id) {}

void ControlView::SetWidget(QWidget* widget, Placement placement, bool withCaption, QWidget* parent) {
  widget_ = widget;
  placement_ = placement;
  if (withCaption) {
    caption_ = new QLabel(parent);
    caption_->setBuddy(widget);
  }
}

QString ControlView::ShownLabel() const {
  QString text;
  if (caption_) {
    text = caption_->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
    text = button->text();
  }
  return text.replace("&&", "\x01").remove('&').replace("\x01", "&");
}

void ControlView::Refresh(const ControlModel& model) {
  if (!widget_) return;
  refreshing_ = true;
  widget_->setVisible(model.visible);
  widget_->setEnabled(!model.dimmed);
  SetIndicator(model.mode == zv::ui::CtrlMode::Indicator);
  if (caption_) {
    caption_->setText(PlainText(model.label));
    caption_->setVisible(model.visible && !model.label.empty());
    caption_->setEnabled(!model.dimmed);
  }
  RefreshValue(model);
  refreshing_ = false;
}

void ControlView::SetIndicator(bool indicator) {
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents, indicator);
  widget_->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
}

void ControlView::KeepTextSelectable(bool indicator) {
  widget_->setFocusPolicy(indicator ? Qt::ClickFocus : Qt::StrongFocus);
}

void DrawFocusMark(QPainter& painter, const QWidget& widget, const QRect& rect) {
  QStyleOptionFrame option;
  option.initFrom(&widget);
  option.rect = rect;
  option.state |= QStyle::State_HasFocus;
  option.lineWidth = widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &widget);
  option.midLineWidth = 0;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  widget.style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, &widget);
  painter.restore();
}

void ControlView::RevertIfRefused(int status) {
  if (status >= 0) return;
  if (const ControlModel* model = zv::ui::InspectCtrl(panel_, control_)) Refresh(*model);
}

void ControlView::RefuseTyped(int status, const std::string& refusal) {
  RevertIfRefused(status);
  if (status >= 0 || refusal.empty() || !widget_) return;
  QTimer::singleShot(0, widget_, [refusal]() { zv::ui::MessagePopup(zv::project::ProgramTitle, refusal); });
}

namespace {

int IntOf(const zv::ui::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const double* d = std::get_if<double>(&v)) return zv::numerics::TruncatedTo<int>(*d).value_or(0);
  return 0;
}

/// Whether a text is a whole number in the program's notation: an optional sign and digits.
bool IsWholeNumberText(const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  return whole.match(text).hasMatch();
}

/// A spin box that shows and reads whole numbers in the program's notation whatever the locale.
/// Any text can be typed, a number outside the box's range too (no digit typed is dropped); one
/// that is no whole number of the range goes to `refused` when the user finishes (Enter or
/// leaving the box), before the box shows its value again.
class IntBox : public QSpinBox {
 public:
  IntBox(QWidget* parent, std::function<void(const QString&)> refused)
      : QSpinBox(parent), refused_(std::move(refused)) {
    setLocale(QLocale::c());
  }

 protected:
  QValidator::State validate(QString& text, int& pos) const override {
    return Taken(text, pos) ? QValidator::Acceptable : QValidator::Intermediate;
  }
  int valueFromText(const QString& text) const override {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : value();
  }
  QString textFromValue(int v) const override { return QString::number(v); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Finish();
    QSpinBox::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    Finish();
    QSpinBox::focusOutEvent(event);
  }

 private:
  /// Whether the spin box takes `text` as it stands: a whole number within its range.
  bool Taken(QString& text, int& pos) const {
    return IsWholeNumberText(text) && QSpinBox::validate(text, pos) == QValidator::Acceptable;
  }
  void Finish() {
    QString text = lineEdit()->text();
    int pos = lineEdit()->cursorPosition();
    // An emptied box is refused with its message too, as any text that is no whole number or
    // one outside the range, which the box would otherwise bring into it without a word.
    if (!isReadOnly() && !Taken(text, pos)) refused_(lineEdit()->text());
  }

  std::function<void(const QString&)> refused_;
};

/// Numerics holding ints: a spin box; the value goes to the runtime when the user steps it or
/// finishes typing.
class IntNumericView : public ControlView {
 public:
  bool Fits(const ControlModel& m) const override { return m.type == zv::ui::DataType::Int; }
  IntNumericView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    box_ = new IntBox(parent, [this](const QString& text) {
      std::string refusal;
      RefuseTyped(zv::ui::PostUserText(Panel(), Control(), FromQt(text), refusal), refusal);
    });
    box_->setKeyboardTracking(false);
    box_->setMinimumWidth(90);
    SetWidget(box_, Placement::Field, true, parent);
    QObject::connect(box_, &QSpinBox::valueChanged, box_, [this](int value) {
      if (!refreshing_) RevertIfRefused(zv::ui::PostUserValue(Panel(), Control(), value));
    });
  }

 protected:
  void RefreshValue(const ControlModel& m) override {
    const auto clampInt = [](double v) {
      return static_cast<int>(std::clamp(v, double{INT_MIN}, double{INT_MAX}));
    };
    box_->setRange(m.hasRange ? clampInt(m.minValue) : INT_MIN, m.hasRange ? clampInt(m.maxValue) : INT_MAX);
    box_->setValue(IntOf(m.value));
  }
  void SetIndicator(bool indicator) override {
    box_->setReadOnly(indicator);
    box_->setButtonSymbols(indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    KeepTextSelectable(indicator);
  }

 private:
  QSpinBox* box_ = nullptr;
};

/// Numerics holding doubles and text controls: a line edit; the value goes to the runtime when
/// the user finishes typing (Enter or leaving the field).
class LineView : public ControlView {
 public:
  bool Fits(const ControlModel& m) const override {
    return !numeric_ || (m.kind == CtrlKind::Numeric && m.type != zv::ui::DataType::Int);
  }
  LineView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    edit_ = new QLineEdit(parent);
    numeric_ = m.kind == CtrlKind::Numeric;
    edit_->setMinimumWidth(numeric_ ? 90 : 140);
    SetWidget(edit_, Placement::Field, true, parent);
    QObject::connect(edit_, &QLineEdit::editingFinished, edit_, [this]() { Commit(); });
  }

 protected:
  void RefreshValue(const ControlModel& m) override {
    const QString text = ValueText(m.value);
    if (edit_->text() == text) return;
    edit_->setText(text);
    edit_->setCursorPosition(0);  // a long text shows its beginning
  }
  void SetIndicator(bool indicator) override {
    edit_->setReadOnly(indicator);
    KeepTextSelectable(indicator);
  }

 private:
  void Commit() {
    const ControlModel* m = zv::ui::InspectCtrl(Panel(), Control());
    if (refreshing_ || !m || edit_->isReadOnly() || edit_->text() == ValueText(m->value)) return;
    if (!numeric_) {
      RevertIfRefused(zv::ui::PostUserValue(Panel(), Control(), FromQt(edit_->text())));
      return;
    }
    std::string refusal;
    RefuseTyped(zv::ui::PostUserText(Panel(), Control(), FromQt(edit_->text()), refusal), refusal);
  }

  QLineEdit* edit_ = nullptr;
  bool numeric_ = false;
};

class MessageView : public ControlView {
 public:
  MessageView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    label_ = new QLabel(parent);
    label_->setWordWrap(true);
    SetWidget(label_, Placement::Field, false, parent);
  }

 protected:
  void RefreshValue(const ControlModel& m) override { label_->setText(ValueText(m.value)); }
  void SetIndicator(bool) override { label_->setFocusPolicy(Qt::NoFocus); }  // a text takes no input

 private:
  QLabel* label_ = nullptr;
};

class RingView : public ControlView {
 public:
  RingView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    box_ = new QComboBox(parent);
    box_->setMinimumWidth(120);
    SetWidget(box_, Placement::Field, true, parent);
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
      if (!refreshing_) RevertIfRefused(zv::ui::PostUserIndex(Panel(), Control(), index));
    });
  }

 protected:
  void RefreshValue(const ControlModel& m) override {
    QStringList labels;
    for (const auto& item : m.items) labels << ToQt(item.label);
    QStringList shown;
    for (int i = 0; i < box_->count(); ++i) shown << box_->itemText(i);
    if (shown != labels) {
      box_->clear();
      box_->addItems(labels);
    }
    box_->setCurrentIndex(m.selected);
  }

 private:
  QComboBox* box_ = nullptr;
};

/// An LED (a lamp) or a binary switch (a slider with Off and On), both clickable.
class LampButton : public QAbstractButton {
 public:
  LampButton(bool isSwitch, QWidget* parent) : QAbstractButton(parent), switch_(isSwitch) {
    setCheckable(true);
  }
  QSize sizeHint() const override { return switch_ ? QSize(52, 22) : QSize(22, 22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor on(30, 200, 60);
    const QColor off(40, 70, 40);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    if (!switch_) {
      const double d = std::min(r.width(), r.height());
      p.setBrush(isChecked() ? on : off);
      p.drawEllipse(QRectF(r.left(), r.center().y() - d / 2, d, d));
    } else {
      p.setBrush(isChecked() ? on : QColor(180, 180, 180));
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
      const double d = r.height() - 4;
      const double x = isChecked() ? r.right() - d - 2 : r.left() + 2;
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(x, r.top() + 2, d, d));
    }
    if (hasFocus()) DrawFocusMark(p, *this, rect());
  }

 private:
  bool switch_ = false;
};

/// A check box that shows its focus with the frame of a focused text field around its box and
/// label, in place of the style's faint rectangle around the label alone.
class FramedCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  QSize sizeHint() const override { return QCheckBox::sizeHint() + QSize(2 * kFrame, 2 * kFrame); }
  QSize minimumSizeHint() const override {
    return QCheckBox::minimumSizeHint() + QSize(2 * kFrame, 2 * kFrame);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    option.rect = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    p.drawControl(QStyle::CE_CheckBox, option);
    if (hasFocus()) DrawFocusMark(p, *this, rect());
  }

 private:
  /// Room between the frame and the box and label.
  static constexpr int kFrame = 3;
};

/// Command buttons, toggle buttons, LEDs, check boxes and binary switches: a click goes to the
/// runtime, which flips the switch kinds and runs the callback.
class ButtonView : public ControlView {
 public:
  ButtonView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m), kind_(m.kind) {
    switch (kind_) {
      case CtrlKind::CheckBox:
        button_ = new FramedCheckBox(parent);
        break;
      case CtrlKind::Led:
      case CtrlKind::BinarySwitch:
        button_ = new LampButton(kind_ == CtrlKind::BinarySwitch, parent);
        break;
      default:
        button_ = new QPushButton(parent);
        button_->setCheckable(kind_ == CtrlKind::ToggleButton);
        break;
    }
    const bool lamp = kind_ == CtrlKind::Led || kind_ == CtrlKind::BinarySwitch;
    if (lamp || kind_ == CtrlKind::CheckBox) button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const bool inRow = kind_ == CtrlKind::CommandButton || kind_ == CtrlKind::ToggleButton;
    SetWidget(button_, inRow ? Placement::Button : Placement::Field, lamp, parent);
    QObject::connect(button_, &QAbstractButton::clicked, button_, [this]() {
      if (!refreshing_) RevertIfRefused(zv::ui::PostUserClick(Panel(), Control()));
    });
  }

 protected:
  void RefreshValue(const ControlModel& m) override {
    if (!Caption()) button_->setText(MnemonicText(m.label));
    if (kind_ != CtrlKind::CommandButton) button_->setChecked(IntOf(m.value) != 0);
  }

 private:
  CtrlKind kind_;
  QAbstractButton* button_ = nullptr;
};

class GraphView : public ControlView {
 public:
  GraphView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    graph_ = new GraphWidget(panel, m.id, parent);
    SetWidget(graph_, Placement::Large, true, parent);
  }

 protected:
  void RefreshValue(const ControlModel&) override { graph_->ModelChanged(); }
  void SetIndicator(bool) override {}  // the graph itself tells input apart

 private:
  GraphWidget* graph_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlView> MakeControlView(int panel, const ControlModel& m, QWidget* parent) {
  switch (m.kind) {
    case CtrlKind::Numeric:
      if (m.type == zv::ui::DataType::Int) return std::make_unique<IntNumericView>(panel, m, parent);
      return std::make_unique<LineView>(panel, m, parent);
    case CtrlKind::String:
      return std::make_unique<LineView>(panel, m, parent);
    case CtrlKind::TextMessage:
      return std::make_unique<MessageView>(panel, m, parent);
    case CtrlKind::Ring:
      return std::make_unique<RingView>(panel, m, parent);
    case CtrlKind::ListBox:
      return MakeListView(panel, m, parent);
    case CtrlKind::Table:
      return MakeTableView(panel, m, parent);
    case CtrlKind::TextBox:
      return MakeTextBoxView(panel, m, parent);
    case CtrlKind::Graph:
      return std::make_unique<GraphView>(panel, m, parent);
    case CtrlKind::CommandButton:
    case CtrlKind::ToggleButton:
    case CtrlKind::Led:
    case CtrlKind::CheckBox:
    case CtrlKind::BinarySwitch:
      return std::make_unique<ButtonView>(panel, m, parent);
    case CtrlKind::TabControl:
      break;
  }
  return nullptr;
}

}  // namespace zv::gui
