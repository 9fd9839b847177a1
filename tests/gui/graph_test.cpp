/*
 * Qt-level tests of the graph control on the gallery panel of `GuiTest`. They plot a known
 * decaying sine and compute pixels from the widget's own `GraphGeometry`, so the mouse hits and
 * colour probes land on exact data coordinates. They cover cursor dragging and its event order,
 * right-click event data against the plot-area size, drawing every plot kind, printing to PDF, and
 * whether print-time attribute changes leave the screen as it was. One test lays out the display
 * panel and checks that no widgets overlap, and one checks that a long trace draws across a log
 * axis.
 */
#include "gui/graph_widget.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/ghostscript.h"
#include "tests/util/test_util.h"

#include <QImage>

#include <cmath>
#include <fstream>
#include <vector>

namespace zv::gui::testing {
namespace {

using zv::ui::kEventCommit;
using zv::ui::kEventLeftClick;
using zv::ui::kEventRightClick;
using zv::ui::kEventValueChanged;

// Adds a resized gallery window and a typed pointer to the graph widget on top of `GuiTest`, which
// already made the runtime, panel and front end.
class GraphGuiTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The size is set before `Settle` so the geometry read later by `PixelOf` belongs to the final
    // layout.
    frontEnd->Window(panel)->resize(1100, 800);
    Settle();
    // Fails the test at once if the G_GRAPH view is not a `GraphWidget`, since every helper below
    // dereferences `graph`.
    graph = dynamic_cast<GraphWidget*>(Widget(G_GRAPH));
    ASSERT_NE(graph, nullptr);
  }

  // The same function both builds the plotted data and gives the expected y at a pixel, so a drag
  // target lies exactly on the curve.
  static double Signal(double x) { return std::exp(-x / 60.0) * std::sin(x / 4.0); }

  /// A decaying sine over 0..100 s, a manual y axis, and the two cursors snapping to its points.
  int PlotSignal() {
    // Point i sits at x = i * 0.5, so indices run 0..200 over x 0..100, and index 160 is x = 80.
    std::vector<double> x(201), y(201);
    for (int i = 0; i < 201; ++i) {
      x[i] = i * 0.5;
      y[i] = Signal(x[i]);
    }
    const int plot =
        zv::ui::PlotXY(panel, G_GRAPH, x.data(), y.data(), 201, zv::ui::PlotStyle::ThinLine,
                       zv::ui::PointStyle::NoPoint, zv::ui::LineStyle::Solid, 1, zv::ui::kColorBlue);
    // Manual axes fix the data-to-pixel mapping, so it does not depend on autoscaling.
    zv::ui::SetAxisScalingMode(panel, G_GRAPH, zv::ui::Axis::Y, zv::ui::ScaleMode::Manual, -1.0, 1.0);
    zv::ui::SetAxisScalingMode(panel, G_GRAPH, zv::ui::Axis::X, zv::ui::ScaleMode::Manual, 0.0, 100.0);
    for (int c = 1; c <= 2; ++c) {
      zv::ui::SetCursorAttribute(panel, G_GRAPH, c, zv::ui::CursorAttr::Mode,
                                 zv::ui::CursorMode::SnapToPoint);
      zv::ui::SetCursorAttribute(panel, G_GRAPH, c, zv::ui::CursorAttr::Color,
                                 c == 1 ? zv::ui::kColorMagenta : zv::ui::kColorRed);
      // Cursor 1 goes to index 60 (x = 30) and cursor 2 to index 120 (x = 60). The drag test
      // relies on these positions.
      zv::ui::SetGraphCursorIndex(panel, G_GRAPH, c, plot, c * 60);
    }
    zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::XName, "Time (sec)");
    zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::YName, "Amplitude (V)");
    Settle();
    return plot;
  }

  // `toPoint` rounds to the nearest pixel, so a probe can sit up to half a pixel from the exact
  // data point.
  QPoint PixelOf(double x, double y) {
    const GraphGeometry g = graph->Geometry();
    return QPointF(g.x.ToPixel(x), g.y.ToPixel(y)).toPoint();
  }

  GraphWidget* graph = nullptr;
};

TEST_F(GraphGuiTest, DraggingACursorMovesTheRuntimeCursorAndCommitsOnRelease) {
  const int plot = PlotSignal();
  // x = 60 is cursor 2's position, so the press picks up cursor 2 rather than cursor 1 at x = 30.
  QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, PixelOf(60.0, 0.5));  // on cursor 2's line
  QTest::mouseMove(graph, PixelOf(70.0, 0.2));
  QTest::mouseMove(graph, PixelOf(80.0, Signal(80.0)));
  Settle();
  // Only the release may post events. Intermediate moves must reach no callback.
  EXPECT_TRUE(EventsOf(G_GRAPH).empty()) << "nothing is posted while dragging";
  QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, PixelOf(80.0, Signal(80.0)));
  Settle();
  // One drag must produce exactly these three events, in this order, from the single release.
  EXPECT_EQ(EventsOf(G_GRAPH), (std::vector<int>{kEventLeftClick, kEventValueChanged, kEventCommit}));
  int active = 0, onPlot = 0, index = -1;
  zv::ui::GetActiveGraphCursor(panel, G_GRAPH, active);
  EXPECT_EQ(active, 2);
  ASSERT_EQ(zv::ui::GetGraphCursorIndex(panel, G_GRAPH, 2, onPlot, index), zv::ui::kOk);
  EXPECT_EQ(onPlot, plot);
  // The release at x = 80 maps to index 80 / 0.5 = 160. The tolerance of 1 absorbs pixel rounding
  // in `PixelOf`.
  EXPECT_NEAR(index, 160, 1) << "snapped to the point under the mouse";
  double x = 0, y = 0;
  zv::ui::GetGraphCursor(panel, G_GRAPH, 1, x, y);
  // Cursor 1 was placed at index 60, which is x = 30 on the 0.5 s spacing.
  EXPECT_DOUBLE_EQ(x, 30.0) << "the other cursor stays";
}

TEST_F(GraphGuiTest, ARightClickGivesThePositionInThePlotAreaAndThePlotAreaSizeIsKnown) {
  PlotSignal();
  const GraphGeometry g = graph->Geometry();
  int width = 0, height = 0;
  zv::ui::GetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotAreaWidth, width);
  zv::ui::GetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotAreaHeight, height);
  // The attribute is an integer, so it is compared with the geometry's rectangle rounded to the
  // nearest pixel.
  EXPECT_EQ(width, std::lround(g.plotArea.width()));
  EXPECT_EQ(height, std::lround(g.plotArea.height()));
  const QPoint at = PixelOf(25.0, 0.0);
  QTest::mouseClick(graph, Qt::RightButton, Qt::NoModifier, at);
  Settle();
  ASSERT_EQ(EventsOf(G_GRAPH), (std::vector<int>{kEventRightClick}));
  const Call& call = Calls().back();
  // Event data 2 is the horizontal pixel offset from the plot area's left edge, truncated toward
  // zero.
  EXPECT_EQ(call.data2, static_cast<int>(std::floor(at.x() - g.plotArea.left()))) << "event data 2 is x";
  int mx = 0, my = 0;
  ASSERT_EQ(zv::ui::GetRelativeMouseState(panel, G_GRAPH, mx, my), zv::ui::kOk);
  EXPECT_EQ(call.data1, my);
  // The x axis spans 0..100 manually, so mx / width * 100 recovers the data x. The click at 25
  // must come back within half a unit.
  EXPECT_NEAR(0.0 + mx / static_cast<double>(width) * 100.0, 25.0, 0.5)
      << "x / plot-area width is the x fraction";
}

TEST_F(GraphGuiTest, AllPlotKindsDrawAndAGraphPrintsToANonEmptyPdf) {
  PlotSignal();
  const double z[6] = {0, 20, 40, 60, 80, 100};
  const zv::ui::ColorMapEntry map[4] = {{0, 0x000000}, {33, 0x0000FF}, {66, 0xFF0000}, {100, 0xFFFF00}};
  // A 3 by 2 intensity grid with a four-entry colour map is drawn along with the signal so that
  // every plot kind is on the same graph.
  zv::ui::PlotIntensity(panel, G_GRAPH, z, 3, 2, map, 4, 0xFFFF00, true, false);
  zv::ui::PlotRectangle(panel, G_GRAPH, 40.0, -0.9, 55.0, 0.9, zv::ui::kColorCyan, 0xC0FFFF);
  zv::ui::PlotPoint(panel, G_GRAPH, 90.0, 0.5, zv::ui::PointStyle::SolidDiamond, zv::ui::kColorRed);
  zv::ui::PlotLine(panel, G_GRAPH, 0.0, 0.0, 100.0, 0.0, zv::ui::kColorGreen);
  zv::ui::PlotText(panel, G_GRAPH, 62.0, 0.7, "mask 1", zv::ui::kColorBlack);
  const double sy[5] = {0.1, 0.4, -0.2, 0.6, 0.3};
  zv::ui::PlotY(panel, G_GRAPH, sy, 5, zv::ui::PlotStyle::Scatter, zv::ui::PointStyle::EmptyCircle,
                zv::ui::LineStyle::Solid, 1, zv::ui::kColorMagenta);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotBgColor, zv::ui::kColorWhite);
  Settle();
  const QImage shot = graph->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The screenshots go to the binary directory for inspection. Their save results are checked, but
  // not their content.
  EXPECT_TRUE(shot.save(QString::fromStdString((zv::test::BinaryDir() / "gui_graph.png").string())));
  EXPECT_TRUE(frontEnd->Window(panel)->grab().save(
      QString::fromStdString((zv::test::BinaryDir() / "gui_every_control.png").string())));
  const QPoint inside = PixelOf(47.0, -0.5);  // in the filled rectangle, off the curves
  // The probe must show exactly the rectangle's fill colour 0xC0FFFF, which means the fill is
  // drawn at that point.
  EXPECT_EQ(shot.pixelColor(inside), QColor(0xC0, 0xFF, 0xFF));

  zv::test::TempDir dir;
  const std::string pdf = (dir / "graph.pdf").string();
  ASSERT_EQ(zv::ui::PrintCtrl(panel, G_GRAPH, pdf, 1, 1), zv::ui::kOk) << "a file name needs no dialog";
  const std::string bytes = zv::test::ReadFileBytes(pdf);
  // Besides its size and `%PDF-` header, the file is rendered by Ghostscript, and both the exit
  // status and any reported error are checked.
  EXPECT_GT(bytes.size(), 2000u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  const zv::test::GhostscriptResult rendered = zv::test::RenderPostScriptFile(pdf);
  EXPECT_EQ(rendered.exitStatus, 0) << rendered.output;
  EXPECT_FALSE(rendered.errorReported) << rendered.output;
  const std::string page = (dir / "panel.pdf").string();
  ASSERT_EQ(zv::ui::PrintPanel(panel, page, 0, 0, 0), zv::ui::kOk);
  EXPECT_GT(zv::test::ReadFileBytes(page).size(), 2000u);
  // The directory "missing" is never created, so writing fails and the call must return
  // `kErrNotSupported` instead of succeeding.
  EXPECT_EQ(zv::ui::PrintCtrl(panel, G_GRAPH, (dir / "missing" / "x.pdf").string(), 1, 0),
            zv::ui::kErrNotSupported)
      << "an unwritable file is a failure";
}

TEST_F(GraphGuiTest, AttributesSetForPrintingAndRestoredLeaveTheScreenAsItWas) {
  PlotSignal();
  const QPoint inside = PixelOf(47.0, -0.95);  // plot area, away from the curve
  // The default plot background at this point is black, and the test needs that before it changes
  // anything.
  EXPECT_EQ(graph->grab().toImage().pixelColor(inside), QColor(Qt::black));
  zv::test::TempDir dir;
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotBgColor, zv::ui::kColorWhite);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::GraphBgColor, zv::ui::kTransparent);
  // Printing uses the white and transparent backgrounds set just before. Afterwards they are set
  // back by hand to light gray and black.
  ASSERT_EQ(zv::ui::PrintCtrl(panel, G_GRAPH, (dir / "print.pdf").string(), 0, 1), zv::ui::kOk);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::GraphBgColor, zv::ui::kColorLightGray);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotBgColor, zv::ui::kColorBlack);
  Settle();
  // The probe is read again after the restore and must still be black, so printing left no trace
  // on the screen.
  EXPECT_EQ(graph->grab().toImage().pixelColor(inside), QColor(Qt::black));
  EXPECT_GT(zv::test::ReadFileBytes(dir / "print.pdf").size(), 2000u);
}

// This uses the plain `GuiTest` fixture because it loads and lays out the DISPLAY panel itself,
// not the gallery's graph.
TEST_F(GuiTest, GraphsTakeTheSpaceAndFieldsStandBesideThemWithoutOverlapping) {
  const int display = zv::ui::LoadPanel(0, kFile, DISPLAY);
  zv::ui::DisplayPanel(display);
  Settle();
  PanelWindow* window = frontEnd->Window(display);
  ASSERT_NE(window, nullptr);
  window->resize(1200, 800);
  Settle();
  EXPECT_TRUE(
      window->grab().save(QString::fromStdString((zv::test::BinaryDir() / "gui_display_page.png").string())));
  std::vector<QRect> boxes;
  for (const zv::ui::ControlModel& c : zv::ui::InspectPanel(display)->controls) {
    ControlView* v = frontEnd->Control(display, c.id);
    ASSERT_NE(v, nullptr);
    const QRect box(v->Widget()->mapTo(window, QPoint(0, 0)), v->Widget()->size());
    // Each widget is checked against every box collected so far, including the earlier controls'
    // captions. A caption is added after its own control's check, so it is only compared with
    // later controls.
    for (const QRect& other : boxes) EXPECT_FALSE(box.intersects(other)) << c.label;
    boxes.push_back(box);
    if (QLabel* caption = v->Caption()) {
      boxes.push_back(QRect(caption->mapTo(window, QPoint(0, 0)), caption->size()));
    }
  }
  const QWidget* a = Widget(1, display);
  const QWidget* field = Widget(10, display);
  // Control 1 is the first display graph and control 10 the first string field made by
  // `GalleryResource`.
  EXPECT_GT(a->width(), 2 * field->width()) << "the graphs take the room";
  // The field's left edge must lie past the graph's right edge, both mapped into window
  // coordinates.
  EXPECT_GT(field->mapTo(window, QPoint(0, 0)).x(), a->mapTo(window, QPoint(a->width(), 0)).x())
      << "the fields stand to the right of the graphs";
}

TEST_F(GraphGuiTest, LongTracesAndLogAxesDraw) {
  std::vector<double> x(200000), y(200000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // x starts at 1 instead of 0 so every value is positive on the log axis. y stays within
    // 0.5..1.5.
    x[i] = 1.0 + static_cast<double>(i);
    y[i] = 1.0 + 0.5 * std::sin(static_cast<double>(i) * 0.001);
  }
  zv::ui::PlotXY(panel, G_GRAPH, x.data(), y.data(), static_cast<int>(x.size()), zv::ui::PlotStyle::ThinLine,
                 zv::ui::PointStyle::NoPoint, zv::ui::LineStyle::Solid, 1, zv::ui::kColorBlue);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::XMapMode, zv::ui::MapMode::Log);
  zv::ui::SetCtrlAttribute(panel, G_GRAPH, zv::ui::Attr::PlotBgColor, zv::ui::kColorWhite);
  Settle();
  const QImage shot = graph->grab().toImage();
  const GraphGeometry g = graph->Geometry();
  int blue = 0;
  // A 2-pixel margin on each side keeps the frame and axis lines out of the scan. Each column
  // counts once, at its first bluish pixel.
  for (int px = static_cast<int>(g.plotArea.left()) + 2; px < g.plotArea.right() - 2; ++px) {
    for (int py = static_cast<int>(g.plotArea.top()); py < g.plotArea.bottom(); ++py) {
      const QColor c = shot.pixelColor(px, py);
      if (c.blue() > 150 && c.red() < 120) {
        ++blue;
        break;
      }
    }
  }
  // At least 90% of the scanned columns must contain the curve. The log mapping spreads the 200000
  // points over the whole width.
  EXPECT_GT(blue, 0.9 * (g.plotArea.width() - 4)) << "the curve crosses the whole log axis";
}

}  // namespace
}  // namespace zv::gui::testing
