/*
 * Turns a runtime panel into widgets. Build makes one control view per control, and for each tab
 * control a QTabWidget whose pages are nested PanelViews. LayOut places every widget at the
 * model's coordinates, or builds a box layout when any control lacks a position; RefreshAll then
 * pushes the model's state in. The constructor runs these in that order, since the later steps use
 * Build's views. LayOut records readingOrder_, which FocusChain follows for tab order, descending
 * into pages. RefreshControl updates one control and replaces a view that no longer fits its
 * model.
 */
#include "gui/panel_view.h"

#include "gui/qt_text.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace zv::gui {

using zv::ui::ControlModel;
using zv::ui::PanelModel;

/// A tab control: the tab widget and the views of its pages (owned by the tab widget).
struct PanelView::TabControl {
  int control = 0;
  QTabWidget* widget = nullptr;
  std::vector<PanelView*> pages;
  // True while RefreshTabs sets the current page, so the currentChanged it causes is not posted
  // back as a user tab change.
  bool refreshing = false;
};

PanelView::PanelView(int panel, QWidget* parent) : QWidget(parent), panel_(panel) {
  Build();
  LayOut();
  RefreshAll();
}

PanelView::~PanelView() = default;

ControlView* PanelView::Find(int control) const {
  for (const auto& v : views_) {
    if (v->Control() == control) return v.get();
  }
  return nullptr;
}

QTabWidget* PanelView::Tabs(int control) const {
  for (const auto& t : tabs_) {
    if (t->control == control) return t->widget;
  }
  return nullptr;
}

void PanelView::Collect(std::map<int, PanelView*>& out) {
  // This panel and every nested page panel are entered, keyed by panel id.
  out[panel_] = this;
  for (const auto& t : tabs_) {
    for (PanelView* page : t->pages) page->Collect(out);
  }
}

void PanelView::FocusChain(std::vector<QWidget*>& out) const {
  for (int control : readingOrder_) {
    // A control with a view contributes its widget. A tab control contributes its tab widget,
    // followed by its pages' chains.
    if (ControlView* v = Find(control)) {
      out.push_back(v->Widget());
      continue;
    }
    for (const auto& t : tabs_) {
      if (t->control != control) continue;
      out.push_back(t->widget);
      for (const PanelView* page : t->pages) page->FocusChain(out);
    }
  }
}

void PanelView::Build() {
  const PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return;
  for (const ControlModel& c : p->controls) {
    if (c.kind != zv::ui::CtrlKind::TabControl) {
      // Controls for which MakeControlView returns no view get none and are skipped everywhere
      // later.
      if (auto view = MakeControlView(panel_, c, this)) views_.push_back(std::move(view));
      continue;
    }
    auto tabs = std::make_unique<TabControl>();
    tabs->control = c.id;
    tabs->widget = new QTabWidget(this);
    for (int page : c.pages) {
      const PanelModel* pm = zv::ui::InspectPanel(page);
      auto* view = new PanelView(page, tabs->widget);
      tabs->widget->addTab(view, pm ? PlainText(pm->title) : QString());  // the label stays as loaded
      tabs->pages.push_back(view);
    }
    const int panel = panel_;
    const int control = c.id;
    TabControl* raw = tabs.get();
    QObject::connect(tabs->widget, &QTabWidget::currentChanged, tabs->widget,
                     [this, panel, control, raw](int index) {
                       if (raw->refreshing || index < 0) return;
                       // A negative result means the runtime refused the change, and RefreshTabs
                       // puts back the model's page.
                       if (zv::ui::PostUserTab(panel, control, index) < 0) RefreshTabs(*raw);
                     });
    tabs_.push_back(std::move(tabs));
  }
}

namespace {

/// A caption above its widget.
QLayout* Stacked(ControlView& v) {
  auto* box = new QVBoxLayout;
  box->setSpacing(2);
  if (v.Caption()) box->addWidget(v.Caption());
  box->addWidget(v.Widget(), 1);
  return box;
}

QGridLayout* FieldGrid(const std::vector<ControlView*>& fields, int columns) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  const int n = static_cast<int>(fields.size());
  // Fields fill column by column, with three grid columns each: caption, widget, gap. For example,
  // 10 fields in 2 columns make 5 rows, and field 7 lands at row 2, grid column 3.
  const int rows = (n + columns - 1) / columns;
  for (int i = 0; i < n; ++i) {
    const int row = i % rows;
    const int column = 3 * (i / rows);
    ControlView* v = fields[static_cast<std::size_t>(i)];
    if (v->Caption()) {
      grid->addWidget(v->Caption(), row, column, Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(v->Widget(), row, column + 1);
    } else {
      grid->addWidget(v->Widget(), row, column, 1, 2);
    }
  }
  // Only gap columns between field columns get width (grid columns 2, 5, …). The last field column
  // needs none.
  for (int c = 0; c + 1 < columns; ++c) grid->setColumnMinimumWidth(3 * c + 2, 16);
  grid->setColumnStretch(3 * columns, 1);  // fields keep their natural width; the rest is free space
  return grid;
}

/// The buttons at the foot of a panel, right-aligned, in as few rows of equal count as keep each
/// row narrower than a small screen (1024 pixels wide).
void AddButtonRows(QBoxLayout* root, const std::vector<ControlView*>& buttons) {
  constexpr int kRowWidth = 960;
  int total = 0;
  for (ControlView* b : buttons) {
    // Each button is refreshed before measuring, so its size hint reflects its label.
    if (const ControlModel* m = zv::ui::InspectCtrl(b->Panel(), b->Control())) b->Refresh(*m);  // its label
    total += b->Widget()->sizeHint().width() + root->spacing();
  }
  const int n = static_cast<int>(buttons.size());
  // Rows = ceil(total / 960), clamped to 1..n. For example, 7 buttons totalling 2100 pixels give 3
  // rows of up to 3 buttons: 3, 3 and 1.
  const int rows = std::clamp((total + kRowWidth - 1) / kRowWidth, 1, n);
  const int perRow = (n + rows - 1) / rows;
  for (int first = 0; first < n; first += perRow) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = first; i < std::min(first + perRow, n); ++i)
      row->addWidget(buttons[static_cast<std::size_t>(i)]->Widget());
    root->addLayout(row);
  }
}

}  // namespace

void PanelView::LayOut() {
  const PanelModel* p = zv::ui::InspectPanel(panel_);
  if (!p) return;
  // Absolute placement is used only when there is at least one control and every control has a
  // non-negative top and left.
  const bool placed =
      !p->controls.empty() && std::all_of(p->controls.begin(), p->controls.end(),
                                          [](const auto& c) { return c.top >= 0 && c.left >= 0; });
  if (placed) {
    std::vector<const ControlModel*> byPlace;
    for (const ControlModel& c : p->controls) byPlace.push_back(&c);
    // Reading order goes by top, then left. The stable sort keeps model order for controls at the
    // same place.
    std::stable_sort(byPlace.begin(), byPlace.end(), [](const ControlModel* a, const ControlModel* b) {
      return a->top != b->top ? a->top < b->top : a->left < b->left;
    });
    for (const ControlModel* c : byPlace) readingOrder_.push_back(c->id);
    // Every control has its place: captions stand just above their controls.
    QSize extent;
    for (const ControlModel& c : p->controls) {
      QWidget* w = nullptr;
      if (ControlView* v = Find(c.id)) {
        w = v->Widget();
        if (QLabel* caption = v->Caption()) {
          caption->adjustSize();
          // A caption that would rise above the panel is clamped to y 0.
          caption->move(c.left, std::max(0, c.top - caption->height()));
        }
      } else if (QTabWidget* t = Tabs(c.id)) {
        w = t;
      }
      if (!w) continue;
      const QSize hint = w->sizeHint();
      // A width or height of zero or less falls back to the widget's size hint.
      w->setGeometry(c.left, c.top, c.width > 0 ? c.width : hint.width(),
                     c.height > 0 ? c.height : hint.height());
      // The panel's minimum size reaches the farthest widget's edge plus an 8-pixel margin.
      extent = extent.expandedTo(QSize(w->geometry().right() + 8, w->geometry().bottom() + 8));
    }
    setMinimumSize(extent);
    return;
  }

  std::vector<ControlView*> fields, buttons, wides, larges;
  for (const auto& v : views_) {
    switch (v->Place()) {
      case Placement::Field:
        fields.push_back(v.get());
        break;
      case Placement::Button:
        buttons.push_back(v.get());
        break;
      case Placement::Wide:
        wides.push_back(v.get());
        break;
      case Placement::Large:
        larges.push_back(v.get());
        break;
      case Placement::Tabs:
        break;
    }
  }
  // The computed layout's reading order is large controls, fields, wide controls, tab controls,
  // then buttons.
  for (const auto* group : {&larges, &fields, &wides}) {
    for (const ControlView* v : *group) readingOrder_.push_back(v->Control());
  }
  for (const auto& t : tabs_) readingOrder_.push_back(t->control);
  for (const ControlView* v : buttons) readingOrder_.push_back(v->Control());
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->setSpacing(8);

  QBoxLayout* side = root;  // where fields and wide controls go
  if (!larges.empty()) {
    auto* main = new QHBoxLayout;
    auto* graphs = new QGridLayout;
    // More than two large controls go two per row; for example, three sit at (0,0), (0,1) and
    // (1,0).
    const int graphColumns = larges.size() > 2 ? 2 : 1;
    for (std::size_t i = 0; i < larges.size(); ++i) {
      graphs->addLayout(Stacked(*larges[i]), static_cast<int>(i) / graphColumns,
                        static_cast<int>(i) % graphColumns);
    }
    // Large controls take three parts of the width, fields and wide controls one part.
    main->addLayout(graphs, 3);
    if (!fields.empty() || !wides.empty()) {
      side = new QVBoxLayout;
      main->addLayout(side, 1);
    }
    root->addLayout(main, 1);
  }
  if (!fields.empty()) {
    const int n = static_cast<int>(fields.size());
    // Beside large controls, up to 14 fields take one column, more take two. Otherwise up to 8
    // take one, up to 20 two, more three.
    const int columns = !larges.empty() ? (n <= 14 ? 1 : 2) : (n <= 8 ? 1 : n <= 20 ? 2 : 3);
    side->addLayout(FieldGrid(fields, columns));
  }
  // Wide controls go two to a row with equal stretch. An odd last one fills its row alone.
  for (std::size_t i = 0; i < wides.size(); i += 2) {
    auto* row = new QHBoxLayout;
    row->addLayout(Stacked(*wides[i]), 1);
    if (i + 1 < wides.size()) row->addLayout(Stacked(*wides[i + 1]), 1);
    side->addLayout(row, 1);
  }
  if (side != root) side->addStretch(0);
  for (const auto& t : tabs_) root->addWidget(t->widget, 1);
  // The stretch is added only when nothing expanding is present, keeping fields and buttons at the
  // top and bottom.
  if (larges.empty() && wides.empty() && tabs_.empty()) root->addStretch(1);
  if (!buttons.empty()) AddButtonRows(root, buttons);
}

void PanelView::RefreshTabs(TabControl& tabs) {
  const ControlModel* m = zv::ui::InspectCtrl(panel_, tabs.control);
  if (!m) return;
  tabs.refreshing = true;
  tabs.widget->setVisible(m->visible);
  tabs.widget->setEnabled(!m->dimmed);
  for (std::size_t i = 0; i < tabs.pages.size(); ++i) {
    const PanelModel* page = zv::ui::InspectPanel(tabs.pages[i]->Panel());
    tabs.widget->setTabVisible(static_cast<int>(i), page && page->visible);
    tabs.pages[i]->setEnabled(page && !page->dimmed);
  }
  // An activePage outside the tab range leaves the current page as it is.
  if (m->activePage >= 0 && m->activePage < tabs.widget->count()) tabs.widget->setCurrentIndex(m->activePage);
  tabs.refreshing = false;
}

void PanelView::RefreshControl(int control) {
  if (control == 0) {
    const PanelModel* p = zv::ui::InspectPanel(panel_);
    // Panels that are tab pages are enabled by their tab control's RefreshTabs instead.
    if (p && p->tabControl == 0) setEnabled(!p->dimmed);
    return;
  }
  for (const auto& t : tabs_) {
    if (t->control == control) RefreshTabs(*t);
  }
  const ControlModel* m = zv::ui::InspectCtrl(panel_, control);
  if (!m) return;
  for (auto& v : views_) {
    if (v->Control() != control) continue;
    if (!v->Fits(*m)) {
      // A numeric changed its value type: a new view takes the old one's place.
      auto fresh = MakeControlView(panel_, *m, this);
      if (QLayout* l = layout()) {
        // replaceWidget hands back the old layout item, which is deleted here. The widgets
        // themselves are handled below.
        delete l->replaceWidget(v->Widget(), fresh->Widget());
        if (v->Caption() && fresh->Caption()) delete l->replaceWidget(v->Caption(), fresh->Caption());
      } else {
        // Without a layout, the new widgets take the old ones' absolute geometry.
        fresh->Widget()->setGeometry(v->Widget()->geometry());
        if (fresh->Caption() && v->Caption()) fresh->Caption()->setGeometry(v->Caption()->geometry());
      }
      for (QWidget* old : {v->Widget(), static_cast<QWidget*>(v->Caption())}) {
        if (!old) continue;
        old->disconnect();  // its input handlers belong to the view that goes now
        old->hide();
        // deleteLater frees the widgets once control returns to the event loop, after this refresh
        // and whatever called it have finished.
        old->deleteLater();
      }
      // The old view is destroyed here, while its widgets are only hidden and freed later.
      v = std::move(fresh);
    }
    // Both kept and replaced views get the model's current state.
    v->Refresh(*m);
  }
}

void PanelView::RefreshAll() {
  // Control 0 stands for the panel itself.
  RefreshControl(0);
  for (const auto& v : views_) {
    if (const ControlModel* m = zv::ui::InspectCtrl(panel_, v->Control())) v->Refresh(*m);
  }
  for (const auto& t : tabs_) {
    RefreshTabs(*t);
    // Each page panel is refreshed in full, recursively.
    for (PanelView* page : t->pages) page->RefreshAll();
  }
}

}  // namespace zv::gui
