// Views of list boxes, tables and text boxes.

#include "gui/control_view.h"
#include "gui/qt_text.h"
#include "platform/ui/events.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace zv::gui {
namespace {

using zv::ui::ControlModel;

/// An item view marks the focus on its current item; with none (an empty list or table) it
/// marks the focus around what it shows.
template <class View>
class FocusMarkedView : public View {
 public:
  using View::View;

 protected:
  // The mark is drawn after the base painting so it lies over the content. It is inset one pixel
  // inside the viewport, and drawn only while focused with no valid current index.
  void paintEvent(QPaintEvent* event) override {
    View::paintEvent(event);
    if (!this->hasFocus() || this->currentIndex().isValid()) return;
    QPainter painter(this->viewport());
    DrawFocusMark(painter, *this, this->viewport()->rect().adjusted(1, 1, -1, -1));
  }
  // The viewport is repainted on focus changes because the mark drawn in paintEvent depends on the
  // focus.
  void focusInEvent(QFocusEvent* event) override {
    View::focusInEvent(event);
    this->viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    View::focusOutEvent(event);
    this->viewport()->update();
  }
};

/// A list whose selection belongs to the runtime: a click or a cursor key asks the runtime to
/// select the item (left click, change, value changed, commit); the runtime's change record
/// then moves the highlight.
class RuntimeList : public FocusMarkedView<QListWidget> {
 public:
  RuntimeList(int panel, int control, QWidget* parent)
      : FocusMarkedView<QListWidget>(parent), panel_(panel), control_(control) {}
  // Set by SetIndicator. While true, no click or key posts anything to the runtime.
  bool readOnly = false;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The focus is taken before any check, so read-only lists and clicks between items still get
    // it.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base press handler is not called, so the view never changes its own selection. Only
    // setCurrentRow in a later refresh moves the highlight.
    if (readOnly || event->button() != Qt::LeftButton || !index.isValid()) return;
    zv::ui::PostUserIndex(panel_, control_, index.row());
  }
  // Empty move and release handlers keep drags and releases from changing the current item
  // locally.
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (!readOnly && event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
      zv::ui::PostUserDoubleClick(panel_, control_);
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    // currentRow is −1 with no current item. Down from −1 gives 0, and Up from row 0 stays at 0.
    int row = currentRow();
    const int last = count() - 1;
    switch (event->key()) {
      case Qt::Key_Up:
        row = std::max(row - 1, 0);
        break;
      case Qt::Key_Down:
        row = std::min(row + 1, last);
        break;
      case Qt::Key_Home:
        row = 0;
        break;
      case Qt::Key_End:
        row = last;
        break;
      default:
        // Other keys keep the base list's handling.
        FocusMarkedView<QListWidget>::keyPressEvent(event);
        return;
    }
    // The post happens only when the row changes. The `row >= 0` test drops the −1 that Down and
    // End give on an empty list.
    if (!readOnly && row >= 0 && row != currentRow()) zv::ui::PostUserIndex(panel_, control_, row);
  }

 private:
  int panel_;
  int control_;
};

class ListView : public ControlView {
 public:
  ListView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    list_ = new RuntimeList(panel, m.id, parent);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(160, 90);
    SetWidget(list_, Placement::Wide, true, parent);
  }

 protected:
  // Items are rebuilt only when a label or the count differs, so an unchanged list is not cleared
  // and refilled on every refresh.
  void RefreshValue(const ControlModel& m) override {
    QStringList labels;
    for (const auto& item : m.items) labels << ToQt(item.label);
    bool same = list_->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i) same = list_->item(i)->text() == labels[i];
    if (!same) {
      list_->clear();
      list_->addItems(labels);
    }
    list_->setCurrentRow(m.selected);
  }
  void SetIndicator(bool indicator) override {
    list_->readOnly = indicator;
    KeepTextSelectable(indicator);
  }

 private:
  RuntimeList* list_ = nullptr;
};

class TableView : public ControlView {
 public:
  TableView(int panel, const ControlModel& m, QWidget* parent) : ControlView(panel, m) {
    table_ = new FocusMarkedView<QTableWidget>(parent);
    table_->setTabKeyNavigation(
        false);  // Tab leaves the table (it would go round its cells); arrows move in it
    table_->setMinimumSize(240, 120);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    SetWidget(table_, Placement::Wide, true, parent);
    // itemChanged fires for the user's edits and also for setItem and setText in RefreshValue.
    // Commit returns early while refreshing_ is set.
    QObject::connect(table_, &QTableWidget::itemChanged, table_,
                     [this](QTableWidgetItem* item) { Commit(item); });
  }

 protected:
  // The row and column counts come from the model first. A cell is created only where none exists,
  // and its text is set only when it differs.
  void RefreshValue(const ControlModel& m) override {
    const auto& t = m.table;
    const int rows = static_cast<int>(t.cells.size());
    const int columns = static_cast<int>(t.columns.size());
    table_->setColumnCount(columns);
    table_->setRowCount(rows);
    QStringList columnLabels;
    for (const auto& c : t.columns) columnLabels << ToQt(c.label);
    table_->setHorizontalHeaderLabels(columnLabels);
    QStringList rowLabels;
    for (int r = 0; r < rows; ++r) {
      // A missing or empty row label shows the 1-based row number, e.g. row 0 shows "1".
      const std::string& label = r < static_cast<int>(t.rowLabels.size()) ? t.rowLabels[r] : std::string();
      rowLabels << (label.empty() ? QString::number(r + 1) : ToQt(label));
    }
    table_->setVerticalHeaderLabels(rowLabels);
    table_->horizontalHeader()->setVisible(t.columnLabelsVisible);
    table_->verticalHeader()->setVisible(t.rowLabelsVisible);
    for (int r = 0; r < rows; ++r) {
      // Bounded by both the column count and the row's own length, so a row shorter than the
      // columns leaves its last cells untouched.
      for (int c = 0; c < columns && c < static_cast<int>(t.cells[r].size()); ++c) {
        const QString text = ValueText(t.cells[r][c]);
        QTableWidgetItem* item = table_->item(r, c);
        if (!item) {
          item = new QTableWidgetItem(text);
          table_->setItem(r, c, item);
        } else if (item->text() != text) {
          item->setText(text);
        }
      }
    }
  }
  void SetIndicator(bool indicator) override {
    // Indicators cannot be edited. Controls start editing on a double click, the platform's edit
    // key or any typed key.
    table_->setEditTriggers(indicator ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    KeepTextSelectable(indicator);
  }

 private:
  void Commit(QTableWidgetItem* item) {
    const ControlModel* m = zv::ui::InspectCtrl(Panel(), Control());
    if (refreshing_ || !m) return;
    const int row = item->row();
    const int column = item->column();
    // Edits in columns the model does not have are not posted.
    if (column < 0 || column >= static_cast<int>(m->table.columns.size())) return;
    // The runtime's cells are 1-based, column first. The item at row 0, column 2 becomes point (3,
    // 1).
    const zv::ui::Point cell = zv::ui::MakePoint(column + 1, row + 1);
    std::string refusal;
    // The runtime's result and the refusal text it fills in go to RefuseTyped together.
    RefuseTyped(zv::ui::PostUserTableCellText(Panel(), Control(), cell, FromQt(item->text()), refusal),
                refusal);
  }

  QTableWidget* table_ = nullptr;
};

/// A text box: the program appends lines; what the user types goes to the runtime when the
/// box loses the focus.
class RuntimeTextEdit : public QPlainTextEdit {
 public:
  RuntimeTextEdit(int panel, int control, QWidget* parent)
      : QPlainTextEdit(parent), panel_(panel), control_(control) {}

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QPlainTextEdit::focusOutEvent(event);
    // Only text the user changed is posted.
    if (isReadOnly() || !document()->isModified()) return;
    // Modified is cleared before posting, so a second focus-out without new typing posts nothing.
    document()->setModified(false);
    zv::ui::PostUserValue(panel_, control_, FromQt(toPlainText()));
  }

 private:
  int panel_;
  int control_;
};

class TextBoxView : public ControlView {
 public:
  TextBoxView(int panel, const ControlModel& m, QWidget* parent)
      : ControlView(panel, m), table_(m.textColumns > 0) {
    edit_ = new RuntimeTextEdit(panel, m.id, parent);
    edit_->setMinimumSize(240, 80);
    edit_->setTabChangesFocus(true);  // Tab leaves the box, as it leaves every other control
    // At least one row is given room, even when textRows is 0 or negative.
    if (table_) ShowAsTable(m.textColumns, std::max(m.textRows, 1));
    SetWidget(edit_, Placement::Wide, true, parent);
  }

 protected:
  void RefreshValue(const ControlModel& m) override {
    const QString text = ValueText(m.value);
    // Equal text is left alone, so the user's cursor and scroll position survive a refresh that
    // changes nothing.
    if (edit_->toPlainText() == text) return;
    edit_->setPlainText(text);
    // Text set by the program is marked unmodified, so focusOutEvent does not post it back as user
    // input.
    edit_->document()->setModified(false);
    // A table is read from its head; a log shows its newest lines.
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(table_ ? bar->minimum() : bar->maximum());
  }
  void SetIndicator(bool indicator) override {
    edit_->setReadOnly(indicator);
    KeepTextSelectable(indicator);
  }

 private:
  // The system's fixed-width font; where the family it names resolves to a font whose
  // characters differ in width (fontconfig may map "monospace" to a family that Qt does not
  // match), the first installed family of fixed pitch.
  static QFont FixedWidthFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font actually matched, not the one requested, so this tests what
    // will be drawn.
    if (QFontInfo(font).fixedPitch()) return font;
    for (const QString& family : QFontDatabase::families()) {
      if (!QFontDatabase::isFixedPitch(family)) continue;
      QFont candidate = font;
      candidate.setFamily(family);
      if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    // With no fixed-pitch family installed, the system font is returned as matched.
    return font;
  }

  // Fixed-width characters, lines kept whole, and room for columns x rows of them.
  void ShowAsTable(int columns, int rows) {
    const QFont font = FixedWidthFont();
    edit_->setFont(font);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics fm(font);
    // Frame and document margin are counted on both sides.
    const int frame = 2 * edit_->frameWidth() + 2 * static_cast<int>(edit_->document()->documentMargin());
    const int bar = edit_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is the advance of `columns` zeros plus frame, vertical scroll bar and 4 pixels.
    // The height is rows × line spacing plus frame and a horizontal bar, which NoWrap lines may
    // need.
    edit_->setMinimumSize(fm.horizontalAdvance(QString(columns, QLatin1Char('0'))) + frame + bar + 4,
                          fm.lineSpacing() * rows + frame + bar);
  }

  RuntimeTextEdit* edit_ = nullptr;
  bool table_ = false;
};

}  // namespace

std::unique_ptr<ControlView> MakeListView(int panel, const ControlModel& m, QWidget* parent) {
  return std::make_unique<ListView>(panel, m, parent);
}

std::unique_ptr<ControlView> MakeTableView(int panel, const ControlModel& m, QWidget* parent) {
  return std::make_unique<TableView>(panel, m, parent);
}

std::unique_ptr<ControlView> MakeTextBoxView(int panel, const ControlModel& m, QWidget* parent) {
  return std::make_unique<TextBoxView>(panel, m, parent);
}

}  // namespace zv::gui
