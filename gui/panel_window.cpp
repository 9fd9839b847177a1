#include "gui/panel_window.h"

#include "gui/qt_text.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>
#include <set>
#include <vector>

namespace zv::gui {

namespace {

/// The shortcut keys that the controls of a panel and of its tab pages carry.
void CollectShortcutKeys(int panel, std::set<int>& keys, int depth = 0) {
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel);
  if (!p || depth > 16) return;
  for (const auto& c : p->controls) {
    if (zv::ui::IsFunctionKey(c.shortcutKey)) keys.insert(c.shortcutKey);
    for (int page : c.pages) CollectShortcutKeys(page, keys, depth + 1);
  }
}

}  // namespace

PanelWindow::PanelWindow(int panel) : panel_(panel) {
  view_ = new PanelView(panel, this);
  setCentralWidget(view_);
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel);
  if (p && p->menuBar != 0) menus_ = std::make_unique<MenuBarView>(p->menuBar, menuBar());
  if (QTabWidget* pages = menus_ ? Pages() : nullptr)
    connect(pages, &QTabWidget::currentChanged, this, [this](int) { RefreshTitle(); });
  BindShortcutKeys();
  RefreshTitle();
  RefreshPanel();
}

void PanelWindow::BindShortcutKeys() {
  std::set<int> keys;
  CollectShortcutKeys(panel_, keys);
  for (int key : keys) {
    const int n = key - zv::ui::FunctionKey(1);
    auto* shortcut = new QShortcut(QKeySequence(static_cast<int>(Qt::Key_F1) + n), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, key]() {
      // A text still being typed is the value the window shows: it reaches the runtime before the
      // key's command reads it, as when a click on the button takes the focus from the field.
      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) emit edit->editingFinished();
      zv::ui::PostUserKey(panel_, key);
    });
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this]() { zv::ui::PostUserEscape(panel_); });
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
  // Buttons take Space themselves; Return and Enter reach the window, which presses the focused
  // push button (a command or toggle button) with them. A switch, check box or lamp is no such
  // button: Return leaves it as it is, as it leaves a field or a list.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (enter && button && isAncestorOf(button) && button->isEnabled() && button->isVisibleTo(this)) {
    button->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool PanelWindow::focusNextPrevChild(bool next) {
  std::vector<QWidget*> chain;
  view_->FocusChain(chain);
  const int n = static_cast<int>(chain.size());
  // Where the focus is, also when it is in a control Tab passes by (a read-only text selected
  // with the mouse): Tab goes on from there.
  int at = -1;
  for (QWidget* w = QApplication::focusWidget(); w && w != this && at < 0; w = w->parentWidget()) {
    const auto found = std::find(chain.begin(), chain.end(), w);
    if (found != chain.end()) at = static_cast<int>(found - chain.begin());
  }
  const int from = at >= 0 ? at : (next ? -1 : n);
  for (int step = 1; step <= n; ++step) {
    QWidget* w = chain[static_cast<std::size_t>(((from + (next ? step : -step)) % n + n) % n)];
    if (!w->isVisibleTo(this) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0) continue;
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

PanelWindow::~PanelWindow() = default;

void PanelWindow::RefreshPanel(int attr) {
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return;
  view_->RefreshControl(0);
  if (menus_) menus_->Refresh();
  using zv::ui::Attr;
  const bool placing = attr < 0 || attr == zv::ui::AsInt(Attr::Top) || attr == zv::ui::AsInt(Attr::Left) ||
                       attr == zv::ui::AsInt(Attr::Width) || attr == zv::ui::AsInt(Attr::Height);
  if (placing && p->width > 0 && p->height > 0) resize(p->width, p->height);
  if (placing && p->top >= 0 && p->left >= 0) move(p->left, p->top);
  if (p->visible) {
    ShowRestored();
  } else if (isVisible()) {
    hide();
  }
}

void PanelWindow::ShowRestored() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (isVisible()) return;
  if (!sized_) {
    const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_);
    if (p && !(p->width > 0 && p->height > 0)) InitialSize();
  }
  show();
  FocusFirstInput();
}

void PanelWindow::FocusFirstInput() {
  // A dialog opens on its first control that takes input, never on a push button, which Return
  // would press; the focus mark shows where the keyboard acts. A control the program makes active
  // (SetActiveCtrl) takes the focus after this. A window with pages opens on the first such
  // control of the page it shows, not on the row of tabs.
  std::vector<QWidget*> chain;
  view_->FocusChain(chain);
  std::vector<QWidget*> buttons;
  for (QWidget* w : chain) {
    if (!w->isVisibleTo(this) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0) continue;
    if (qobject_cast<QTabWidget*>(w)) continue;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (button && !button->isCheckable()) {
      buttons.push_back(w);
      continue;
    }
    GiveFocus(w);
    return;
  }
  // Nothing takes input. A lone button (the OK of About) answers the window: it takes the focus
  // with its mark. Among several, one may drop what the project holds: the window's view holds
  // the focus, so that Return presses none of them.
  if (buttons.size() == 1) {
    GiveFocus(buttons.front());
  } else {
    view_->setFocus(Qt::OtherFocusReason);
  }
}

void PanelWindow::BringToFront() {
  ShowRestored();
  raise();
  activateWindow();
}

void PanelWindow::GiveFocus(QWidget* control) {
  if (!isAncestorOf(control)) return;
  // The styles draw the focus mark only after the keyboard moved the focus in this window.
  setAttribute(Qt::WA_KeyboardFocusChange);
  control->setFocus(Qt::OtherFocusReason);
}

QTabWidget* PanelWindow::Pages() const {
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return nullptr;
  for (const auto& c : p->controls) {
    if (c.kind == zv::ui::CtrlKind::TabControl) return view_->Tabs(c.id);
  }
  return nullptr;
}

void PanelWindow::RefreshTitle() {
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return;
  QString title = ToQt(p->title);
  QTabWidget* pages = menus_ ? Pages() : nullptr;
  if (pages && pages->currentIndex() >= 0)
    title += QString(" [%1]").arg(pages->tabText(pages->currentIndex()));
  setWindowTitle(title);
}

void PanelWindow::InitialSize() {
  // Windows with pages or graphs open roomy; dialogs at their natural size. Never beyond the screen.
  bool roomy = menus_ != nullptr;
  if (const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_)) {
    for (const auto& c : p->controls) {
      roomy = roomy || c.kind == zv::ui::CtrlKind::TabControl || c.kind == zv::ui::CtrlKind::Graph;
    }
  }
  QSize size = sizeHint();
  if (roomy) size = size.expandedTo(QSize(1100, 760));
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() * 0.95);
  resize(size);
  sized_ = true;
}

void PanelWindow::closeEvent(QCloseEvent* event) {
  event->ignore();  // the runtime decides; its change records hide the window
  const zv::ui::PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return;
  if (p->callback) {
    zv::ui::PostPanelEvent(panel_, zv::ui::kEventClose);
  } else if (p->menuBar == 0) {
    zv::ui::HidePanel(panel_);
  }
}

}  // namespace zv::gui
