/*
 * Checks what the measurement and analysis pages draw through the Qt front end. SetUp starts the
 * program, adds a signal measurement with two masking records (bands 20–40 and 70–90), points both
 * pages' window A at a linear spectrum on channel 1 and window B at a phase, and asks for two
 * markers. Shoot shows a page, plots it, saves a picture of the main window and returns a grab of
 * window B alone. The tests count exact cyan pixels in those grabs for the mask bands, and read
 * window A's graph model for cursors and axis names. A second test opens the waveform panel and
 * looks for blue curve pixels in both of its graphs.
 */
#include "project/records/masking_info.h"
#include "project/database.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/panel.h"
#include "project/resource/pulse.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "modeling/panels/pulse_panel.h"
#include "tests/app/display_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/test_util.h"

#include <QImage>

#include <string>

namespace zv::gui::testing {
namespace {

using namespace zv::app;

// The program started with the window, showing a measurement of known signals on both pages:
// a spectrum with two markers in window A and a phase with the pair's masks in window B.
class DisplayPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    // Popups raised while the program runs go to the script in popups, not to real dialogs.
    zv::ui::SetPopupHandler(&popups);
    frontEnd = std::make_unique<QtFrontEnd>();
    // ASSERT stops SetUp here if startup fails, so nothing is added to a half-started project.
    ASSERT_EQ(StartUp(), 0);
    const int key = zv::app::test::AddSignalMeasurement(project::ProjID, "signals");
    // Each pass appends one masking record at the end of the list; two passes give the two bands
    // that window B of the analysis page is expected to show.
    for (auto [fi, ff] : {std::pair{20.0, 40.0}, std::pair{70.0, 90.0}}) {
      auto mask = std::make_unique<zv::project::MaskingInfo>();
      *mask = zv::project::MaskingInfo{key, 0, 1, fi, ff, 1, 0, 0};
      zv::lists::ListInsertItem(project::DataBase->MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
    }
    project::measID = "signals";
    // Runs only after the masks are in the list and measID names the new measurement.
    UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
    // Both pages get the same ring values, so the page is the only difference between the two
    // shots.
    for (int page : {project::kMeasurementPage, project::kAnalysisPage}) {
      const PageCtrls& c = PageControlsOf(page);
      const int panel = PanelOfPage(page);
      zv::ui::SetCtrlVal(panel, c.a.typeRing, project::kLinearSpectrumAmp);
      zv::ui::SetCtrlVal(panel, c.a.channelRing, 1);
      zv::ui::SetCtrlVal(panel, c.b.typeRing, project::kFreqRespPhase);
    }
    project::MeasDispInfoA->Markers = 2;
    project::MeasDispInfoA->LogLinear = 1;
  }
  void TearDown() override {
    ClearAllMemories();
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  // Shows page `page` in the main window, redraws it and saves the window's picture.
  QImage Shoot(int page, const std::string& name) {
    const int main = project::PanelHandle(project::kSlotPANEL);
    zv::ui::DisplayPanel(PanelOfPage(page));
    // Plotting comes before trace IDs and the flush, so the grab below sees the drawn curves.
    DoPlotting(page);
    TraceIDSetup(PanelOfPage(page));
    frontEnd->Flush();
    PanelWindow* window = frontEnd->Window(main);
    EXPECT_NE(window, nullptr);
    // An empty QImage lets the caller's isNull check fail instead of dereferencing a missing
    // window.
    if (window == nullptr) return {};
    // A fixed size keeps the pixel counts comparable from run to run.
    window->resize(1400, 900);
    QApplication::processEvents();
    const QString path = QString::fromStdString((zv::test::BinaryDir() / name).string());
    EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    ControlView* graphB = frontEnd->Control(PanelOfPage(page), PageControlsOf(page).b.graph);
    EXPECT_NE(graphB, nullptr);
    return graphB != nullptr ? graphB->Widget()->grab().toImage() : QImage();
  }

  // Only exact (0, 255, 255) counts, so smoothed edges of a mask band are not counted.
  static int CyanPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == QColor(0, 255, 255) ? 1 : 0;
    return count;
  }

  // Pixels of the curve colour (blue), allowing for smoothed edges.
  static int BluePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // For example (30, 30, 230) counts as curve blue, but (90, 90, 255) does not, because its
        // red is 80 or more.
        count += c.blue() > 200 && c.red() < 80 && c.green() < 80 ? 1 : 0;
      }
    return count;
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

TEST_F(DisplayPagesTest, BothPagesShowTheSpectrumWithMarkersAndTheAnalysisPageTheMaskBands) {
  const QImage measurementB = Shoot(project::kMeasurementPage, "display_measurement_page.png");
  const QImage analysisB = Shoot(project::kAnalysisPage, "display_analysis_page.png");
  ASSERT_FALSE(analysisB.isNull());
  // With two bands, more than 1000 exact cyan pixels is expected; the measurement page must have
  // none at all.
  EXPECT_GT(CyanPixels(analysisB), 1000) << "the two mask bands of the pair";
  EXPECT_EQ(CyanPixels(measurementB), 0) << "no masks on the measurement page";
  // Window A is judged from its model: two markers become two cursors.
  const zv::ui::GraphModel& a =
      zv::ui::InspectCtrl(PanelOfPage(project::kAnalysisPage), zv::res::SASW_DISPLAY_A)->graph;
  EXPECT_EQ(a.cursors.size(), 2u);
  EXPECT_EQ(a.xAxis.name, "Frequency (Hz)");
  EXPECT_EQ(a.yAxis.name, "Linear Spectrum (Amp) (Vrms dB)");
}

TEST_F(DisplayPagesTest, TheWaveformPanelShowsTheCurrentMeasurementInItsTwoWindows) {
  const int pulse = project::PanelHandle(project::kSlotPULSE);
  // Calls the menu callback directly to open the waveform panel, with no menu event.
  zv::model::Pulse_WaveformMenuCallback(0, 0, nullptr, 0);
  ASSERT_EQ(zv::ui::PostUserIndex(pulse, zv::res::PULSE_DISPBTYPE, project::kPowerSpectrum), zv::ui::kOk);
  // Events run and the front end flushes before the window is looked up and grabbed.
  zv::ui::ProcessSystemEvents();
  frontEnd->Flush();
  PanelWindow* window = frontEnd->Window(pulse);
  ASSERT_NE(window, nullptr);
  window->resize(1200, 800);
  QApplication::processEvents();
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "gui_waveform_panel.png").string());
  EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  for (int graph : {zv::res::PULSE_DISPLAY_A, zv::res::PULSE_DISPLAY_B}) {
    ControlView* view = frontEnd->Control(pulse, graph);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(BluePixels(view->Widget()->grab().toImage()), 100) << "a curve in graph " << graph;
  }
  const std::string yName = zv::ui::InspectCtrl(pulse, zv::res::PULSE_DISPLAY_B)->graph.yAxis.name;
  // rfind with position 0 is a prefix test, so any unit inside the parentheses passes.
  EXPECT_EQ(yName.rfind("Power Spectrum (", 0), 0u) << yName;
}

}  // namespace
}  // namespace zv::gui::testing
