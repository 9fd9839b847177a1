/*
 * Tests the Qt front end on the panel that GuiTest loads, in both directions. Values and
 * attributes set through the zv::ui runtime reach the widgets only after frontEnd->Flush(). User
 * input made with QTest is queued and reaches runtime values, callbacks and EventsOf only after
 * Settle(). So every test follows the same order: runtime calls, then Flush, then widget checks;
 * or widget input, then Settle, then runtime checks.
 */
#include "gui/qt_text.h"
#include "tests/gui/gui_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace zv::gui::testing {
namespace {

using zv::ui::kEventCommit;
using zv::ui::kEventLeftClick;
using zv::ui::kEventValueChanged;

// Each case names a control, a Qt class and the label the view should show. The check uses
// QObject::inherits, so the base classes QAbstractButton and QWidget accept any subclass the front
// end builds for LEDs, switches and graphs.
TEST_F(GuiTest, EveryControlKindGetsItsWidgetWithTheLabelOfTheResource) {
  struct Case {
    int control;
    const char* widgetClass;
    const char* label;
  } cases[] = {
      {G_NUM, "QSpinBox", "Channels"},
      {G_DBL, "QLineEdit", "Trigger level (V)"},
      {G_STR, "QLineEdit", "Project ID"},
      {G_BOX, "QPlainTextEdit", "Progress"},
      {G_MSG, "QLabel", ""},
      {G_RING, "QComboBox", "Display type"},
      {G_LIST, "QListWidget", "Measurements"},
      {G_TABLE, "QTableWidget", "Layers"},
      {G_RUN, "QPushButton", "Run"},
      {G_TOGGLE, "QPushButton", "Pause"},
      {G_LED, "QAbstractButton", "Running"},
      {G_CHECK, "QCheckBox", "Original phase"},
      {G_SWITCH, "QAbstractButton", "Preview"},
      {G_GRAPH, "QWidget", "Window A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ControlView* view = frontEnd->Control(panel, c.control);
    ASSERT_NE(view, nullptr);
    // If inherits fails, the streamed className shows which widget was built instead.
    EXPECT_TRUE(view->Widget()->inherits(c.widgetClass)) << view->Widget()->metaObject()->className();
    EXPECT_EQ(view->ShownLabel().toStdString(), c.label);
    EXPECT_TRUE(view->Widget()->isVisible());
  }
  // The message control has an empty label, so this checks its text, the initial value from the
  // resource, instead.
  EXPECT_EQ(qobject_cast<QLabel*>(Widget(G_MSG))->text(), "Ready to measure");
  QTabWidget* tabs = frontEnd->View(panel)->Tabs(G_TAB);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "First");
  int page = 0;
  // Page 0 of the tab control gets its own panel handle, and the front end answers Control() for
  // that handle directly.
  ASSERT_EQ(zv::ui::GetPanelHandleFromTabPage(panel, G_TAB, 0, page), zv::ui::kOk);
  ASSERT_NE(frontEnd->Control(page, PAGE_ONE_NUM), nullptr) << "tab pages are panel views of their own";
  EXPECT_EQ(frontEnd->Control(page, PAGE_ONE_NUM)->ShownLabel(), "Value");
  QMenuBar* bar = frontEnd->Window(panel)->menuBar();
  ASSERT_EQ(bar->actions().size(), 1);
  // The ampersand is Qt's mnemonic marker in the action text.
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
}

TEST_F(GuiTest, ValuesSetInTheRuntimeShowInTheWidgets) {
  zv::ui::SetCtrlVal(panel, G_NUM, 6);
  zv::ui::SetCtrlVal(panel, G_DBL, 1.5e-3);
  zv::ui::SetCtrlVal(panel, G_STR, "Site 4");
  zv::ui::SetCtrlVal(panel, G_BOX, "line 1\nline 2\n");
  zv::ui::SetCtrlVal(panel, G_MSG, "Averaging 3 of 10");
  zv::ui::SetCtrlVal(panel, G_RING, 8);
  zv::ui::SetCtrlIndex(panel, G_LIST, 2);
  // Runtime cell points are 1-based (column, row) while QTableWidget::item is 0-based (row,
  // column), so point (2, 3) is checked as item(2, 1).
  zv::ui::SetTableCellVal(panel, G_TABLE, zv::ui::MakePoint(2, 3), 350.0);
  // Index -1 appends one row; the rowCount check of 4 implies the resource table has 3 rows.
  zv::ui::InsertTableRows(panel, G_TABLE, -1, 1);
  zv::ui::SetCtrlVal(panel, G_LED, 1);
  zv::ui::SetCtrlVal(panel, G_CHECK, 0);
  zv::ui::SetCtrlVal(panel, G_TOGGLE, 1);
  // Every widget check below depends on this Flush having pushed the runtime changes.
  frontEnd->Flush();
  EXPECT_EQ(qobject_cast<QSpinBox*>(Widget(G_NUM))->value(), 6);
  // The double 1.5e-3 is shown as "0.0015".
  EXPECT_EQ(qobject_cast<QLineEdit*>(Widget(G_DBL))->text(), "0.0015");
  EXPECT_EQ(qobject_cast<QLineEdit*>(Widget(G_STR))->text(), "Site 4");
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Widget(G_BOX))->toPlainText(), "line 1\nline 2\n");
  EXPECT_EQ(qobject_cast<QLabel*>(Widget(G_MSG))->text(), "Averaging 3 of 10");
  // The ring value 8 selects the item carrying that value, not index 8; here that item's text is
  // "Coherence".
  EXPECT_EQ(qobject_cast<QComboBox*>(Widget(G_RING))->currentText(), "Coherence");
  EXPECT_EQ(qobject_cast<QListWidget*>(Widget(G_LIST))->currentRow(), 2);
  auto* table = qobject_cast<QTableWidget*>(Widget(G_TABLE));
  EXPECT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->item(2, 1)->text(), "350");
  // New row index 3, column index 2 shows the column's default "x".
  EXPECT_EQ(table->item(3, 2)->text(), "x") << "a new row shows the column defaults";
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(Widget(G_LED))->isChecked());
  EXPECT_FALSE(qobject_cast<QCheckBox*>(Widget(G_CHECK))->isChecked());
  EXPECT_TRUE(qobject_cast<QPushButton*>(Widget(G_TOGGLE))->isChecked());

  zv::ui::ClearListCtrl(panel, G_RING);
  // After the clear, index -1 appends the only item, with value 5, so the combo box count becomes
  // 1.
  zv::ui::InsertListItem(panel, G_RING, -1, "Only", 5);
  zv::ui::SetCtrlAttribute(panel, G_NUM, zv::ui::Attr::LabelText, "Channel count");
  zv::ui::SetCtrlAttribute(panel, G_STR, zv::ui::Attr::Visible, 0);
  zv::ui::SetCtrlAttribute(panel, G_RUN, zv::ui::Attr::Dimmed, 1);
  // Widget(G_DBL) is looked up again after the next Flush, because the control's widget kind
  // follows its value type.
  zv::ui::SetCtrlAttribute(panel, G_DBL, zv::ui::Attr::ValueType, zv::ui::AsInt(zv::ui::DataType::Int));
  frontEnd->Flush();
  EXPECT_EQ(qobject_cast<QComboBox*>(Widget(G_RING))->count(), 1);
  EXPECT_EQ(frontEnd->Control(panel, G_NUM)->ShownLabel(), "Channel count");
  EXPECT_FALSE(Widget(G_STR)->isVisible());
  EXPECT_FALSE(Widget(G_RUN)->isEnabled());
  ASSERT_NE(qobject_cast<QSpinBox*>(Widget(G_DBL)), nullptr) << "a numeric turned to int gets a spin box";
}

TEST_F(GuiTest, ClickingACommandButtonRunsItsCallback) {
  int runs = 0;
  // Counts only commit events, into the int passed as callback data; other events are ignored.
  auto counting = [](int, int, int event, void* data, int, int) {
    if (event == zv::ui::kEventCommit) ++*static_cast<int*>(data);
    return 0;
  };
  ASSERT_EQ(zv::ui::InstallCtrlCallback(panel, G_STOP, counting, &runs), zv::ui::kOk);
  QTest::mouseClick(Widget(G_STOP), Qt::LeftButton);
  EXPECT_EQ(runs, 0) << "the click is queued, not run inside Qt's handler";
  Settle();
  EXPECT_EQ(runs, 1);
  QTest::mouseClick(Widget(G_RUN), Qt::LeftButton);
  Settle();
  // A command button reports a left click before its commit.
  EXPECT_EQ(EventsOf(G_RUN), (std::vector<int>{kEventLeftClick, kEventCommit}));
}

TEST_F(GuiTest, AClickOnAListGivesLeftClickThenCommitAndMovesTheSelection) {
  auto* list = qobject_cast<QListWidget*>(Widget(G_LIST));
  ASSERT_NE(list, nullptr);
  const QRect item = list->visualItemRect(list->item(1));
  // Clicks go to the viewport, in viewport coordinates, at the centre of item 1.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  Settle();
  // A list reports left click, value changed and commit, in that order.
  EXPECT_EQ(EventsOf(G_LIST), (std::vector<int>{kEventLeftClick, kEventValueChanged, kEventCommit}));
  int index = -1;
  zv::ui::GetCtrlIndex(panel, G_LIST, index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list->currentRow(), 1);
  QTest::keyClick(list, Qt::Key_Down);
  Settle();
  zv::ui::GetCtrlIndex(panel, G_LIST, index);
  EXPECT_EQ(index, 2) << "the cursor keys select too";
}

TEST_F(GuiTest, TypedValuesSwitchesRingsTablesAndTabsBecomeRuntimeEvents) {
  auto* number = qobject_cast<QLineEdit*>(Widget(G_DBL));
  number->setFocus();
  number->selectAll();
  // selectAll first, so the typed "2.5" replaces the old text; Return then commits it.
  QTest::keyClicks(number, "2.5");
  QTest::keyClick(number, Qt::Key_Return);
  QTest::mouseClick(Widget(G_CHECK), Qt::LeftButton);
  QTest::mouseClick(Widget(G_SWITCH), Qt::LeftButton);
  auto* ring = qobject_cast<QComboBox*>(Widget(G_RING));
  emit ring->activated(2);
  auto* table = qobject_cast<QTableWidget*>(Widget(G_TABLE));
  // Editing the text of item (0, 0) is how the cell value reaches the runtime; (1, 1) gets text
  // the runtime refuses.
  table->item(0, 0)->setText("4.25");
  table->item(1, 1)->setText("not a number");
  frontEnd->View(panel)->Tabs(G_TAB)->setCurrentIndex(1);
  Settle();
  double level = 0;
  zv::ui::GetCtrlVal(panel, G_DBL, level);
  EXPECT_DOUBLE_EQ(level, 2.5);
  int check = -1, sw = -1, ring_value = -1, page = -1;
  zv::ui::GetCtrlVal(panel, G_CHECK, check);
  zv::ui::GetCtrlVal(panel, G_SWITCH, sw);
  zv::ui::GetCtrlVal(panel, G_RING, ring_value);
  zv::ui::GetActiveTabPage(panel, G_TAB, page);
  // The check box starts checked, as the dimmed test shows, so one click leaves it 0.
  EXPECT_EQ(check, 0);
  EXPECT_EQ(sw, 1);
  EXPECT_EQ(ring_value, 8);
  EXPECT_EQ(page, 1);
  double cell = 0;
  // Point (1, 1) is the 0-based item (0, 0) that was edited above.
  zv::ui::GetTableCellVal(panel, G_TABLE, zv::ui::MakePoint(1, 1), cell);
  EXPECT_DOUBLE_EQ(cell, 4.25);
  EXPECT_EQ(table->item(1, 1)->text(), "200") << "a refused entry shows the runtime's value again";
  EXPECT_EQ(EventsOf(G_CHECK), (std::vector<int>{kEventLeftClick, kEventValueChanged, kEventCommit}));
}

// The LED is an indicator and the check box is dimmed: clicks change neither value, and no
// callback runs.
TEST_F(GuiTest, IndicatorsAndDimmedControlsTakeNoInput) {
  QTest::mouseClick(Widget(G_LED), Qt::LeftButton);
  zv::ui::SetCtrlAttribute(panel, G_CHECK, zv::ui::Attr::Dimmed, 1);
  frontEnd->Flush();
  QTest::mouseClick(Widget(G_CHECK), Qt::LeftButton);
  Settle();
  int led = -1, check = -1;
  zv::ui::GetCtrlVal(panel, G_LED, led);
  zv::ui::GetCtrlVal(panel, G_CHECK, check);
  // The LED stays at 0 and the check box keeps its 1.
  EXPECT_EQ(led, 0);
  EXPECT_EQ(check, 1);
  EXPECT_TRUE(Calls().empty());
}

// Tab leaves a text box the user types into, with what was typed kept, as it leaves any field.
// What the keyboard focus adds to a control's picture, read from the outer edge inwards at the
// middle of each side (left, right, top, bottom): the colour of the outermost pixel with the
// focus, and how many pixels from the edge the focus changes.
struct FocusFrame {
  // Both arrays are zeroed, so a side whose edge pixels already match keeps width 0 but still
  // records its edge colour.
  QRgb edge[4] = {};
  int width[4] = {};
};

// Both images must have the same size: only the focused image's bounds are checked before
// unfocused.pixel() is read.
FocusFrame FrameOf(const QImage& focused, const QImage& unfocused) {
  FocusFrame frame;
  const int w = focused.width();
  const int h = focused.height();
  // For a 20 by 10 image the starts are (0,5), (19,5), (10,0) and (10,9), each stepping inward.
  const QPoint starts[4] = {{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}};
  const QPoint steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int side = 0; side < 4; ++side) {
    QPoint at = starts[side];
    frame.edge[side] = focused.pixel(at);
    // The bounds test comes first, so a side where every pixel differs stops at the far edge
    // instead of reading outside the image.
    while (focused.rect().contains(at) && focused.pixel(at) != unfocused.pixel(at)) {
      ++frame.width[side];
      at += steps[side];
    }
  }
  return frame;
}

// A focused switch or check box shows the frame a focused text field shows: the same colour at
// its edge and the same width on every side, not a faint rectangle.
TEST_F(GuiTest, AFocusedSwitchShowsTheFrameOfAFocusedTextField) {
  QWidget* window = frontEnd->Window(panel);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->setAttribute(Qt::WA_KeyboardFocusChange);  // as after a Tab: the style marks the focus
  // Grabs the control with focus, then moves focus to G_DBL and grabs again; the pixels that
  // differ are the focus decoration. Settle lets each repaint happen before its grab.
  const auto frameOf = [&](QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_TRUE(control->hasFocus());
    const QImage focused = control->grab().toImage();
    Widget(G_DBL)->setFocus(Qt::TabFocusReason);
    Settle();
    return FrameOf(focused, control->grab().toImage());
  };
  const FocusFrame field = frameOf(Widget(G_STR));
  // The text field's own frame must be visible, or the comparisons below would match on nothing.
  EXPECT_NE(qAlpha(field.edge[0]), 0);
  for (int control : {G_SWITCH, G_CHECK}) {
    SCOPED_TRACE(control);
    const FocusFrame frame = frameOf(Widget(control));
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(side);
      // Colours are compared as #rrggbb names, so alpha differences are ignored.
      EXPECT_EQ(QColor(frame.edge[side]).name().toStdString(), QColor(field.edge[side]).name().toStdString());
      EXPECT_EQ(frame.width[side], field.width[side]);
    }
  }
}

TEST_F(GuiTest, TabLeavesATextBoxAndKeepsWhatWasTyped) {
  PanelWindow* window = frontEnd->Window(panel);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* box = qobject_cast<QPlainTextEdit*>(Widget(G_BOX));
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(box, "line");
  // A QPlainTextEdit normally inserts a tab on this key; here the test expects the focus to move
  // on and the typed text to stay without a tab.
  QTest::keyClick(box, Qt::Key_Tab);
  Settle();
  EXPECT_NE(QApplication::focusWidget(), box);
  std::string text;
  zv::ui::GetCtrlVal(panel, G_BOX, text);
  EXPECT_EQ(text, "line");
}

TEST_F(GuiTest, MenuItemsRunTheirCallbacksAndFollowTheirAttributes) {
  int bar = 0;
  zv::ui::GetPanelMenuBar(panel, bar);
  QAction* open = frontEnd->Window(panel)->Menus()->Action(MENUBAR_FILE_OPEN);
  ASSERT_NE(open, nullptr);
  open->trigger();
  Settle();
  // A menu item's callback shows up in EventsOf as the single entry -1.
  EXPECT_EQ(EventsOf(MENUBAR_FILE_OPEN), (std::vector<int>{-1}));
  zv::ui::SetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, zv::ui::MenuAttr::Dimmed, 1);
  zv::ui::SetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, zv::ui::MenuAttr::Checked, 1);
  zv::ui::SetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, zv::ui::MenuAttr::ItemName, "Open __project");
  frontEnd->Flush();
  EXPECT_FALSE(open->isEnabled());
  EXPECT_TRUE(open->isChecked());
  // The double underscore in the runtime item name becomes Qt's mnemonic ampersand.
  EXPECT_EQ(open->text(), "Open &project");
}

TEST_F(GuiTest, PagesAndPanelsFollowVisibilityTitlesAndClosing) {
  int second = 0;
  zv::ui::GetPanelHandleFromTabPage(panel, G_TAB, 1, second);
  QTabWidget* tabs = frontEnd->View(panel)->Tabs(G_TAB);
  // Hiding a tab page hides its tab, which stays at index 1.
  zv::ui::SetPanelAttribute(second, zv::ui::Attr::Visible, 0);
  zv::ui::SetPanelAttribute(second, zv::ui::Attr::Title,
                            "Roravav 4.1 - ProjID [F. Modeling and Inversion Analysis]");
  frontEnd->Flush();
  EXPECT_FALSE(tabs->isTabVisible(1));
  EXPECT_EQ(frontEnd->Window(panel)->windowTitle(), "Every control [First]")
      << "the window with the menu bar names the page it shows, not a title given to a page";
  EXPECT_EQ(tabs->tabText(1), "Second") << "the tab keeps its short label";
  zv::ui::SetPanelAttribute(panel, zv::ui::Attr::Title, "Roravav 4.1 - ProjID:measID");
  frontEnd->Flush();
  // The window title is the main panel's title, followed by the label of the shown tab page in
  // brackets.
  EXPECT_EQ(frontEnd->Window(panel)->windowTitle(), "Roravav 4.1 - ProjID:measID [First]");

  // The dialog is loaded as a top-level panel with parent 0 and gets a window of its own.
  const int dialog = zv::ui::LoadPanel(0, kFile, DIALOG);
  zv::ui::DisplayPanel(dialog);
  frontEnd->Flush();
  ASSERT_NE(frontEnd->Window(dialog), nullptr);
  EXPECT_TRUE(frontEnd->Window(dialog)->isVisible());
  frontEnd->Window(dialog)->close();  // no panel callback: the close box hides it
  frontEnd->Flush();
  int visible = 1;
  zv::ui::GetPanelAttribute(dialog, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
  EXPECT_FALSE(frontEnd->Window(dialog)->isVisible());
  frontEnd->Window(panel)->close();  // the main window closes only through the program
  frontEnd->Flush();
  EXPECT_TRUE(frontEnd->Window(panel)->isVisible());
  // Discarding the panel removes both its window and its view from the front end.
  zv::ui::DiscardPanel(dialog);
  frontEnd->Flush();
  EXPECT_EQ(frontEnd->Window(dialog), nullptr);
  EXPECT_EQ(frontEnd->View(dialog), nullptr);
}

}  // namespace
}  // namespace zv::gui::testing
