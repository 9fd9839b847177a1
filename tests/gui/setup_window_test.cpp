// The set-up window in the Qt front end after a short scripted session on the fake driver: both
// of its pages are drawn and written as screenshots.

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "gui/qt_text.h"
#include "platform/daq/driver.h"
#include "platform/ui/popups.h"
#include "tests/fakes/fake_daq.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/test_util.h"

#include <QTabWidget>

#include <string>

namespace zv::gui::testing {
namespace {

// Loads the fake acquisition driver with one configured device, installs the Qt front end and
// starts the program, so each test begins on a fresh program; popups are answered by the script in
// `popups`.
class SetUpWindowShots : public ::testing::Test {
 protected:
  // The driver is unloaded, loaded and configured before the front end and StartUp exist; a failed
  // ASSERT returns from SetUp before they are made.
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::daq::LoadDriver(zv::test::kFakeDaqDriver), 0) << zv::daq::DriverLoadError();
    ASSERT_EQ(zv::daq::ConfigureDriver(R"(
[Dev1]
category = 14649
productType = PCI-4462
aiCount = 4
maxRate = 204800
minRate = 1000
voltageRanges = -0.316 0.316, -1 1, -3.16 3.16, -10 10
couplings = 3
)"),
              0);
    frontEnd = std::make_unique<QtFrontEnd>();
    ASSERT_EQ(zv::app::StartUp(), 0);
    Settle();
  }
  // The front end is destroyed first, then program memory and the UI are cleared, and the driver
  // goes last.
  void TearDown() override {
    frontEnd.reset();
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }

  // Three rounds of program events, front-end flush and Qt events, so that work one stage queues
  // for another is done before the test looks.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      zv::ui::ProcessSystemEvents();
      frontEnd->Flush();
      QApplication::processEvents();
    }
  }
  static int Panel(int slot) { return zv::project::PanelHandle(slot); }
  // Each posted user action must return kOk and is settled at once, so the next step sees its
  // effect.
  void Click(int slot, int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Panel(slot), control), zv::ui::kOk);
    Settle();
  }
  template <class T>
  void Type(int slot, int control, T value) {
    ASSERT_EQ(zv::ui::PostUserValue(Panel(slot), control, value), zv::ui::kOk);
    Settle();
  }

  // Shows a page of HMSETUP and writes the window's picture; returns the active tab.
  int Shot(int slot, const std::string& name) {
    zv::ui::DisplayPanel(Panel(slot));
    Settle();
    PanelWindow* window = frontEnd->Window(Panel(zv::project::kSlotHMSETUP));
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return -1;
    // At least 1000 by 700: a hint of 800 by 900 becomes 1000 by 900.
    window->resize(window->sizeHint().expandedTo(QSize(1000, 700)));
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QString path = QString::fromStdString((zv::test::BinaryDir() / name).string());
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    // Returns the HMSETUP tab index after showing the panel of `slot`, which must select that
    // page; -1 when there is no window or no tab widget.
    QTabWidget* tabs = frontEnd->View(Panel(zv::project::kSlotHMSETUP))->Tabs(zv::res::HMSETUP_TAB);
    return tabs != nullptr ? tabs->currentIndex() : -1;
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

TEST_F(SetUpWindowShots, BothPagesOfTheSetUpWindowAreDrawnAfterAScriptedSession) {
  using namespace zv::res;
  // F1 raises the prompt, answered with M2, which must then have key 2 under ProjID.
  popups.ExpectPrompt("M2", "new measurement ID");
  Click(zv::project::kSlotMEASPANEL, MEASPANEL_F1);
  ASSERT_EQ(zv::project::GetKeyFromID("ProjID", "M2"), 2);
  // This index is posted without its own Settle; the Type that follows settles it.
  ASSERT_EQ(zv::ui::PostUserIndex(Panel(zv::project::kSlotHWSETUP), HWSETUP_FREQLINES, 3), zv::ui::kOk);
  Type(zv::project::kSlotHWSETUP, HWSETUP_FREQSPAN, 10000.0);
  Click(zv::project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  Type(zv::project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 2.5);
  Click(zv::project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);

  // The hardware panel must show tab 0 and the measurement panel tab 1, each with a control of its
  // page visible.
  EXPECT_EQ(Shot(zv::project::kSlotHWSETUP, "gui_setup_hardware_page.png"), 0);
  ControlView* span = frontEnd->Control(Panel(zv::project::kSlotHWSETUP), HWSETUP_TIMELENGTH);
  ASSERT_NE(span, nullptr);
  EXPECT_TRUE(span->Widget()->isVisible());
  EXPECT_EQ(Shot(zv::project::kSlotMEASSETUP, "gui_setup_measurement_page.png"), 1);
  ControlView* locations = frontEnd->Control(Panel(zv::project::kSlotMEASSETUP), MEASSETUP_RECLOCLIST);
  ASSERT_NE(locations, nullptr);
  EXPECT_TRUE(locations->Widget()->isVisible());
}

}  // namespace
}  // namespace zv::gui::testing
