// The demo's project opened in the window, as the README shows it: its graphs name their axes
// with the project's units, and every trace of the analysis and modeling pages stands out from
// its plot area on the screen (the front end's own picture, read pixel by pixel).

#include "analysis/panels/dispcurv_panel.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/main_window.h"
#include "app/meas_setup_panel.h"
#include "project/resource/analresult.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "gui/graph_painter.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <QPlainTextEdit>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace zv::gui::testing {
namespace {

using namespace zv::app;
namespace fs = std::filesystem;

// Relative luminance of an sRGB colour (WCAG 2).
double Luminance(const QColor& c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours, 1 (same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Graphic objects need a contrast of at least 3 to their background (WCAG 2.1, 1.4.11).
constexpr double kLeastContrast = 3.0;
// How far (per channel) a pixel may stray from a curve's colour and still count as the curve's.
constexpr int kNear = 48;

// EXDTYPE's item of the global representative curve.
constexpr int kGlobalCurve = 4;

class DemoProjectViews : public ::testing::Test {
 protected:
  // The demo runs once for the suite, as examples/run-demo does it.
  static void SetUpTestSuite() {
    folder_ = new zv::test::TempDir;
    const fs::path runDemo = fs::weakly_canonical(zv::test::DataPath("../../examples/run-demo"));
    const std::string command = "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so " +
                                zv::test::ShellQuoted(runDemo.string()) + " " +
                                zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " " +
                                zv::test::ShellQuoted((folder_->path() / "demo").string());
    demoStatus_ = zv::test::RunCaptured(command, folder_->path()).status;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    ASSERT_EQ(demoStatus_, 0) << "the demo ran";
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    frontEnd = std::make_unique<QtFrontEnd>();
    ASSERT_EQ(StartUp(), 0);
    ASSERT_EQ(zv::fileio::OpenFileProc((folder_->path() / "demo" / "demo.da").string()), 0);
  }
  void TearDown() override {
    ClearAllMemories();
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  static int Page(int slot) { return project::PanelHandle(slot); }
  static const zv::ui::GraphModel& Graph(int slot, int graph) {
    return zv::ui::InspectCtrl(Page(slot), graph)->graph;
  }

  // The modeling page on its inversion face with the last iteration chosen and view `view`
  // (0 profile, 1 resolution, 2 RMS error) drawn.
  static void ShowLastIteration(int view) {
    const int page = Page(project::kSlotEXDTHD);
    zv::ui::SetCtrlVal(page, zv::res::EXDTHD_FMDORINV, 2);
    zv::ui::CallCtrlCallback(page, zv::res::EXDTHD_FMDORINV, zv::ui::kEventCommit);
    int rows = 0;
    zv::ui::GetNumListItems(page, zv::res::EXDTHD_ITERNO, rows);
    ASSERT_GT(rows, 1) << "the demo's iterations are listed";
    zv::ui::SetCtrlIndex(page, zv::res::EXDTHD_ITERNO, rows - 1);
    zv::ui::SetCtrlVal(page, zv::res::EXDTHD_PLOT_INV, view);
    // The global curve beside the theoretical one, in the colours of their records; the array
    // curves take the colours the user gave the pairs on the dispersion-curve page.
    zv::ui::SetCtrlVal(page, zv::res::EXDTHD_EXDTYPE, kGlobalCurve);
    zv::ui::CallCtrlCallback(page, zv::res::EXDTHD_ITERNO, zv::ui::kEventCommit);
  }

  // Shows the page in the main window and saves its picture under `name` in the build folder.
  void Shoot(int slot, const std::string& name) {
    zv::ui::DisplayPanel(Page(slot));
    frontEnd->Flush();
    PanelWindow* window = frontEnd->Window(project::PanelHandle(project::kSlotPANEL));
    ASSERT_NE(window, nullptr);
    window->resize(1400, 900);
    QApplication::processEvents();
    frontEnd->Flush();
    const QString path = QString::fromStdString((zv::test::BinaryDir() / name).string());
    EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  }

  // Every curve of the graph: drawn on the screen in its colour inside the plot area, and that
  // colour in contrast with the plot area as the screen shows it.
  void ExpectTracesStandOut(int slot, int graph, const std::string& what) {
    SCOPED_TRACE(what);
    ControlView* view = frontEnd->Control(Page(slot), graph);
    ASSERT_NE(view, nullptr);
    QWidget* widget = view->Widget();
    const QImage image = widget->grab().toImage();
    const zv::ui::GraphModel& model = Graph(slot, graph);
    const QRect area = LayoutGraph(model, QRectF(widget->rect()), widget->font())
                           .plotArea.toAlignedRect()
                           .adjusted(2, 2, -2, -2)
                           .intersected(image.rect());
    ASSERT_FALSE(area.isEmpty());
    std::map<QRgb, int> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) ++pixels[image.pixel(x, y) & 0xFFFFFF];
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, count] : pixels)
      if (count > most) {
        background = rgb;
        most = count;
      }
    int curves = 0;
    for (const zv::ui::PlotModel& plot : model.plots) {
      if (plot.kind != zv::ui::PlotKind::Curve || !plot.visible) continue;
      ++curves;
      const QRgb color = static_cast<QRgb>(plot.color) & 0xFFFFFF;
      EXPECT_GE(Contrast(QColor(color), QColor(background)), kLeastContrast)
          << "curve colour " << std::hex << color << " on " << background;
      int drawn = 0;  // markers are smoothed: their pixels come near the colour
      for (const auto& [rgb, count] : pixels)
        if (std::abs(qRed(rgb) - qRed(color)) <= kNear && std::abs(qGreen(rgb) - qGreen(color)) <= kNear &&
            std::abs(qBlue(rgb) - qBlue(color)) <= kNear)
          drawn += count;
      EXPECT_GE(drawn, 5) << "pixels of curve colour " << std::hex << color;
    }
    EXPECT_GT(curves, 0) << "the graph shows curves";
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;

 private:
  static inline zv::test::TempDir* folder_ = nullptr;
  static inline int demoStatus_ = -1;
};

TEST_F(DemoProjectViews, TheDispersionAndModelingGraphsNameTheirAxesWithTheProjectsUnits) {
  zv::analysis::DispersionModeCallback(0, 0, nullptr, 0);
  ShowLastIteration(0);
  EXPECT_EQ(Graph(project::kSlotDISPCURV, zv::res::DISPCURV_GRAPH).xAxis.name, "Wavelength (m)");
  EXPECT_EQ(Graph(project::kSlotDISPCURV, zv::res::DISPCURV_GRAPH).yAxis.name, "Phase Velocity (m/s)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_GRAPH).xAxis.name, "Wavelength (m)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_GRAPH).yAxis.name, "Phase Velocity (m/s)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_PROFILE).xAxis.name, "Shear Wave Velocity (m/s)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_PROFILE).yAxis.name, "Depth (m)");
  ShowLastIteration(1);
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_PROFILE).yAxis.name, "Depth (m)");

  // A project in feet names feet.
  project::LengthUnitFactor = 0.3048;
  zv::analysis::DispersionModeCallback(0, 0, nullptr, 0);
  ShowLastIteration(0);
  EXPECT_EQ(Graph(project::kSlotDISPCURV, zv::res::DISPCURV_GRAPH).yAxis.name, "Phase Velocity (ft/s)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_GRAPH).xAxis.name, "Wavelength (ft)");
  EXPECT_EQ(Graph(project::kSlotEXDTHD, zv::res::EXDTHD_PROFILE).yAxis.name, "Depth (ft)");
}

TEST_F(DemoProjectViews, EveryTraceOfTheAnalysisPageStandsOutFromItsPlotArea) {
  const int sasw = Page(project::kSlotSASW);
  project::measID = "2-4m";
  UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
  const PageCtrls& c = PageControlsOf(project::kAnalysisPage);
  zv::ui::SetCtrlVal(sasw, c.a.channelRing, 1);
  zv::ui::SetCtrlVal(sasw, c.b.channelRing, 1);
  for (int curve : {zv::res::SASW_PHASE_ORIGINAL, zv::res::SASW_PHASE_ENHANCED, zv::res::SASW_PHASE_BACKBONE})
    zv::ui::SetCtrlVal(sasw, curve, 1);
  const struct {
    int typeA, typeB;
    const char* name;
  } views[] = {{project::kFreqRespPhase, project::kImpulseResponse, "gui_analysis_phase_impulse.png"},
               {project::kCoherence, project::kFreqRespAmp, "gui_analysis_coherence_amplitude.png"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    zv::ui::SetCtrlVal(sasw, c.a.typeRing, v.typeA);
    zv::ui::SetCtrlVal(sasw, c.b.typeRing, v.typeB);
    DoPlotting(project::kAnalysisPage);
    Shoot(project::kSlotSASW, v.name);
    ExpectTracesStandOut(project::kSlotSASW, c.a.graph, "window A");
    ExpectTracesStandOut(project::kSlotSASW, c.b.graph, "window B");
  }
  // The coherence axis reaches below 0 and above 1, so that those values stand clear of the frame.
  zv::ui::SetCtrlVal(sasw, c.a.typeRing, project::kCoherence);
  DoPlotting(project::kAnalysisPage);
  EXPECT_LT(Graph(project::kSlotSASW, c.a.graph).yAxis.min, 0.0);
  EXPECT_GT(Graph(project::kSlotSASW, c.a.graph).yAxis.max, 1.0);
}

TEST_F(DemoProjectViews, EveryTraceOfTheModelingPageStandsOutFromItsPlotArea) {
  const char* const names[] = {"gui_modeling_profile.png", "gui_modeling_resolution.png",
                               "gui_modeling_rms.png"};
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(view);
    ShowLastIteration(view);
    Shoot(project::kSlotEXDTHD, names[view]);
    ExpectTracesStandOut(project::kSlotEXDTHD, zv::res::EXDTHD_PROFILE, "history view");
    ExpectTracesStandOut(project::kSlotEXDTHD, zv::res::EXDTHD_GRAPH, "dispersion curves");
  }
}

TEST_F(DemoProjectViews, TheResultsWindowShowsItsTablesWholeInFixedWidthCharacters) {
  ShowLastIteration(0);
  const int page = Page(project::kSlotEXDTHD);
  ASSERT_EQ(zv::ui::CallCtrlCallback(page, zv::res::EXDTHD_RESULT_BOX, zv::ui::kEventCommit), 0);
  frontEnd->Flush();
  QApplication::processEvents();
  const int results = Page(project::kSlotANALRESULT);
  PanelWindow* window = frontEnd->Window(results);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  ControlView* view = frontEnd->Control(results, zv::res::ANALRESULT_RESULTS);
  ASSERT_NE(view, nullptr);
  auto* box = qobject_cast<QPlainTextEdit*>(view->Widget());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(QFontInfo(box->font()).fixedPitch()) << box->font().family().toStdString();
  EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "gui_results_window.png").string());
  EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  // Every line of the layer table fits the box as it opens: no row wraps or hides its end.
  const QFontMetrics fm(box->font());
  int widest = 0;
  const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  EXPECT_GT(lines.size(), 5);
  EXPECT_GT(widest, 0);
  EXPECT_LE(widest, box->viewport()->width()) << "window " << window->width() << " x " << window->height();
}

}  // namespace
}  // namespace zv::gui::testing
