// The analysis page in the window with a receiver pair of a pure delay: the three phases of
// the pair over its mask, and the masking group's button run by a real click.

#include "analysis/panels/pair_analysis.h"
#include "project/records/masking_info.h"
#include "project/database.h"
#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/pair_models.h"
#include "tests/util/popup_script.h"
#include "tests/util/test_util.h"

#include <QImage>
#include <QTest>

namespace zv::gui::testing {
namespace {

using namespace zv::app;
using namespace zv::res;

// Starts the program with its start-up project, adds a two-channel measurement "pure" whose
// channel 1 is set as a pure delay of channel 0, and appends a masking record for that pair.
// Window A is set to frequency-response phase of channel 1 against reference 0, with all three
// phase boxes ticked.
class PairAnalysisPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    // The script becomes the popup handler before StartUp runs, so any popup during start-up goes
    // to it.
    zv::ui::SetPopupHandler(&popups);
    frontEnd = std::make_unique<QtFrontEnd>();
    ASSERT_EQ(StartUp(), 0);
    key = zv::test::AddPairMeasurement({"pure", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
    zv::test::SetPureDelay(key, 0, 1, 20);
    // The list takes ownership of the record through the unique_ptr, and it is placed at the end
    // of the list.
    zv::lists::ListInsertItem(project::DataBase->MaskingInfoList,
                              std::make_unique<zv::project::MaskingInfo>(
                                  zv::project::MaskingInfo{key, 0, 1, 100.0, 140.0, 2, 50, 70}),
                              zv::lists::kEndOfList);
    // The setup for "pure" is applied to both windows before the channel and type controls are set
    // on top of it.
    UpdateMeasSetup(project::ProjID, "pure", kBothWindows);
    const int sasw = project::PanelHandle(project::kSlotSASW);
    zv::ui::SetCtrlVal(sasw, SASW_DISPA_REFCHNL, 0);
    zv::ui::SetCtrlVal(sasw, SASW_DISPACHNL, 1);
    zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, project::kFreqRespPhase);
    for (int box : {SASW_PHASE_ORIGINAL, SASW_PHASE_ENHANCED, SASW_PHASE_BACKBONE})
      zv::ui::SetCtrlVal(sasw, box, 1);
  }
  void TearDown() override {
    // Project memories are cleared before the windows and the model are torn down.
    ClearAllMemories();
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  void Settle() {
    // Three rounds are run because Qt events, system events and a flush can each queue work for
    // the others.
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      zv::ui::ProcessSystemEvents();
      frontEnd->Flush();
    }
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;
  int key = 0;
};

TEST_F(PairAnalysisPageTest, ThePageShowsThreePhasesOverTheMaskAndTheButtonMakesThePoints) {
  const int sasw = project::PanelHandle(project::kSlotSASW);
  zv::ui::DisplayPanel(sasw);
  ASSERT_EQ(DoPlotting(project::kAnalysisPage), 0);
  frontEnd->Flush();
  PanelWindow* window = frontEnd->Window(project::PanelHandle(project::kSlotPANEL));
  ASSERT_NE(window, nullptr);
  window->resize(1400, 900);
  QApplication::processEvents();
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "pair_analysis_page.png").string());
  EXPECT_TRUE(window->grab().save(path)) << path.toStdString();

  int curves = 0;
  int bands = 0;
  // Any plot that is not a curve counts as a band, so exactly one band means the mask is the only
  // such plot.
  for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(sasw, SASW_DISPLAY_A)->graph.plots)
    (p.kind == zv::ui::PlotKind::Curve ? curves : bands) += 1;
  EXPECT_EQ(curves, 3);
  EXPECT_EQ(bands, 1);
  ControlView* graphA = frontEnd->Control(sasw, SASW_DISPLAY_A);
  ASSERT_NE(graphA, nullptr);
  const QImage image = graphA->Widget()->grab().toImage();
  int cyan = 0, green = 0, red = 0;
  // The colours must match exactly, so anti-aliased edge pixels are not counted; this is why the
  // thresholds stay low.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      cyan += c == QColor(0, 255, 255) ? 1 : 0;
      green += c == QColor(0, 0x80, 0) ? 1 : 0;
      red += c == QColor(0x80, 0, 0) ? 1 : 0;
    }
  EXPECT_GT(cyan, 500) << "the mask band";
  EXPECT_GT(green + red, 50) << "the enhanced and backbone phases";

  ControlView* button = frontEnd->Control(sasw, SASW_MASKINGCALCDISP);
  ASSERT_NE(button, nullptr);
  // A real mouse click drives the widget's own signal path, and Settle lets the callback and the
  // events it queued finish before the record is read.
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  Settle();
  // The record for channels 0 and 1 of the added measurement must exist after the click, and it
  // must be marked as included.
  const zv::project::PMeasInfo* record = zv::analysis::FindPairRecord(key, 0, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->NumDispPoints, 255 - 21) << "every line but line 0 and the 21 masked lines";
  EXPECT_EQ(record->Included, 1);
}

}  // namespace
}  // namespace zv::gui::testing
