/*
 * Builds a dispersive receiver pair, computes its Gabor maps, and checks that window B of the
 * analysis page draws the map. SetUp starts the program, adds a signal measurement and fills a
 * 64-line pair record. Its transfer, smoothed and BB spectra all hold a unit-magnitude phase set
 * by a falling velocity law. It runs RefreshGaborMaps on the record and puts the record in the
 * list before UpdateMeasSetup. The test plots the page, saves a picture of the main window, and
 * counts yellow, black and blue-ish pixels in window B's grab.
 */
#include "analysis/gabor/gabor_maps.h"
#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "tests/app/display_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/test_util.h"

#include <QImage>

#include <cmath>
#include <numbers>
#include <string>

namespace zv::gui::testing {
namespace {

using namespace zv::app;

// Window B of the analysis page shows the Gabor map of a dispersive pair (receivers 1 m apart,
// V falling from 60 to 20 m/s) computed here; window A its phase.
class GaborMapPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    frontEnd = std::make_unique<QtFrontEnd>();
    ASSERT_EQ(StartUp(), 0);
    const int key = zv::app::test::AddSignalMeasurement(project::ProjID, "signals");
    auto pair = std::make_unique<zv::project::PMeasInfo>();
    zv::project::SetupPairMeasArrays(*pair, 64);
    zv::project::SetNewPairDefaults(*pair, 1, 75.0);
    pair->Key = key;
    pair->ChA = 0;
    pair->ChB = 1;
    for (int i = 0; i < 64; ++i) {
      // Line i is at 2i Hz, so the 64 lines span 0 to 126 Hz.
      const double f = 2.0 * i;
      // The phase is −2π·f·d/V(f) with d = 1 m and V(f) = 20 + 40·e^(−f/30). For example, f = 30
      // gives V ≈ 34.7 m/s and a phase ≈ −5.43 rad.
      const double phase = -2.0 * std::numbers::pi * f * 1.0 / (20.0 + 40.0 * std::exp(-f / 30.0));
      // Cosine and sine of the same phase give each line a magnitude of 1.
      pair->TransRe[i] = pair->SmSpecRe[i] = pair->BBSpecRe[i] = std::cos(phase);
      pair->TransIm[i] = pair->SmSpecIm[i] = pair->BBSpecIm[i] = std::sin(phase);
    }
    zv::analysis::GaborPairInputs inputs;
    inputs.lines = 64;
    // A step of 1/256 s puts the Nyquist frequency at 128 Hz, which matches upperFrequency.
    inputs.dt = 1.0 / 256.0;
    inputs.spacing = 1.0;
    inputs.smV4 = 10.0;
    inputs.upperFrequency = 128.0;
    // The maps are computed while the record is still held here; after the move below, pair is
    // empty.
    zv::analysis::RefreshGaborMaps(*pair, inputs);
    zv::lists::ListInsertItem(project::DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
    project::measID = "signals";
    UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
    const PageCtrls& c = PageControlsOf(project::kAnalysisPage);
    const int panel = PanelOfPage(project::kAnalysisPage);
    zv::ui::SetCtrlVal(panel, c.a.typeRing, project::kFreqRespPhase);
    zv::ui::SetCtrlVal(panel, c.a.channelRing, 1);
    zv::ui::SetCtrlVal(panel, c.b.refRing, 0);
    zv::ui::SetCtrlVal(panel, c.b.channelRing, 1);
    zv::ui::SetCtrlVal(panel, c.b.typeRing, project::kGaborSpectrum);
  }
  void TearDown() override {
    ClearAllMemories();
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

TEST_F(GaborMapPageTest, WindowBShowsThePairsMapInTheGaborColours) {
  const int main = project::PanelHandle(project::kSlotPANEL);
  const int panel = PanelOfPage(project::kAnalysisPage);
  zv::ui::DisplayPanel(panel);
  // A plotting result of 0 is expected before anything is grabbed.
  EXPECT_EQ(DoPlotting(project::kAnalysisPage), 0);
  frontEnd->Flush();
  PanelWindow* window = frontEnd->Window(main);
  ASSERT_NE(window, nullptr);
  window->resize(1400, 900);
  QApplication::processEvents();
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "gabor_map_window_b.png").string());
  EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  ControlView* graphB = frontEnd->Control(panel, PageControlsOf(project::kAnalysisPage).b.graph);
  ASSERT_NE(graphB, nullptr);
  const QImage image = graphB->Widget()->grab().toImage();
  int yellow = 0;
  int black = 0;
  int blueish = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      // The three tests cannot all hold for one pixel, so each pixel adds to at most one count.
      yellow += p.red() > 200 && p.green() > 200 && p.blue() < 80 ? 1 : 0;
      black += p.red() < 20 && p.green() < 20 && p.blue() < 20 ? 1 : 0;
      blueish += p.blue() > 150 && p.red() < 100 && p.green() < 100 ? 1 : 0;
    }
  EXPECT_GT(yellow, 50) << "the strongest cells";
  EXPECT_GT(black, 1000) << "the background below the threshold";
  EXPECT_GT(blueish, 50) << "the levels between";
}

}  // namespace
}  // namespace zv::gui::testing
