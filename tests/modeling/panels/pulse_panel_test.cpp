/*
 * Exercises the pulse-parameter panel through the FModelPanel fixture. Each test writes controls
 * on the PULSE panel and then commits a control with Commit, fires a main-menu item with Menu, or
 * calls GetPulseParm directly. It then checks the global PulseParm record, PulseSourcePath, the
 * panel's time texts and which panels are visible. The helpers reach panels through
 * zv::project::PanelHandle by slot, so they act on whatever panels the fixture has loaded.
 */
#include "modeling/panels/pulse_panel.h"

#include <cmath>
#include <string>

#include "project/resource/mainmenu.h"
#include "project/resource/pulse.h"
#include "tests/modeling/panels/fmodel_fixture.h"

namespace zv::model {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

class WaveformPanel : public zv::test::FModelPanel {
 protected:
  static int Pulse() { return zv::project::PanelHandle(zv::project::kSlotPULSE); }
  static bool Shown(int slot) {
    // Starts at -1 so that a failed read leaves the panel counted as hidden.
    int visible = -1;
    ui::GetPanelAttribute(zv::project::PanelHandle(slot), ui::Attr::Visible, visible);
    return visible == 1;
  }
  static void Menu(int item) {
    int bar = 0;
    // Calls the main panel's menu callback directly, so the item acts at once without an event
    // being queued.
    ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
    ui::CallMenuCallback(bar, item);
  }
};

TEST_F(WaveformPanel, StartsWithItsDefaultsAndShowsTheTimesOfSpanAndPoints) {
  // These are the record's values before anything on the panel is committed.
  EXPECT_EQ(PulseParm.shape, 1);
  EXPECT_EQ(PulseParm.sourceFile, "");
  EXPECT_EQ(PulseParm.cFreq, 100.0);
  struct Case {
    double span;
    int points;
    const char* step;
    const char* length;
  };
  // The expected texts follow step = 1/(2·span) and length = points·step: 1/(2·1000) = 500 usec
  // and 1024·500 usec = 512 msec; 1/(2·0.25) = 2 sec and 10·2 = 20 sec; a single point makes both
  // 0.5 usec.
  const Case cases[] = {{1000.0, 1024, "500.00 usec", "512.00 msec"},
                        {0.25, 10, "2.00 sec", "20.00 sec"},
                        {1000000.0, 1, "0.50 usec", "0.50 usec"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ui::SetCtrlVal(Pulse(), PULSE_FREQSPAN, c.span);
    ui::SetCtrlVal(Pulse(), PULSE_NPOINTS, c.points);
    ui::SetCtrlVal(Pulse(), PULSE_CFREQ, 40.0);
    // Committing the point count also takes the centre frequency of 40 into PulseParm, as the
    // cFreq check below shows.
    EXPECT_EQ(Commit(PULSE_NPOINTS, Pulse()), 0);
    EXPECT_EQ(Text(PULSE_DELTAT, Pulse()), c.step);
    EXPECT_EQ(Text(PULSE_TOTALT, Pulse()), c.length);
    EXPECT_EQ(PulseParm.nPoints, c.points);
    EXPECT_EQ(PulseParm.cFreq, 40.0);
  }
}

TEST_F(WaveformPanel, TheSpanAndPointCountStayUsable) {
  // A zero span and zero points must be replaced, since a step of 1/(2·0) would not be finite.
  ui::SetCtrlVal(Pulse(), PULSE_FREQSPAN, 0.0);
  ui::SetCtrlVal(Pulse(), PULSE_NPOINTS, 0);
  Commit(PULSE_NPOINTS, Pulse());
  EXPECT_GT(PulseParm.freqSpan, 0.0);
  EXPECT_GE(PulseParm.nPoints, 1);
  EXPECT_TRUE(std::isfinite(PulseParm.deltaT));
}

TEST_F(WaveformPanel, TheMenuShowsThePanelAndTheMainWindowKeepsItsPages) {
  for (int slot : {zv::project::kSlotSASW, zv::project::kSlotDISPCURV, zv::project::kSlotEXDTHD})
    ui::DisplayPanel(zv::project::PanelHandle(slot));
  Menu(MAINMENU_WAVEFORM_PARAMETERS);
  EXPECT_TRUE(Shown(zv::project::kSlotPULSE));
  EXPECT_FALSE(Shown(zv::project::kSlotMEASSETUP));
  for (int slot : {zv::project::kSlotSASW, zv::project::kSlotDISPCURV, zv::project::kSlotEXDTHD})
    EXPECT_TRUE(Shown(slot)) << slot;
  // This is the same step text as the first case above, shown as soon as the panel opens.
  EXPECT_EQ(Text(PULSE_DELTAT, Pulse()), "500.00 usec");
  // The other items of the menu do nothing.
  Menu(MAINMENU_WAVEFORM_LAYERING);
  Menu(MAINMENU_WAVEFORM_GENERATE);
  Menu(MAINMENU_WAVEFORM_SAVE);
  // None of the three items hides the pulse panel.
  EXPECT_TRUE(Shown(zv::project::kSlotPULSE));
}

TEST_F(WaveformPanel, GetPulseParmReadsThePanelAndTheFileOnlyForASourceFromAFile) {
  ui::SetCtrlVal(Pulse(), PULSE_SHAPE, 2);
  ui::SetCtrlVal(Pulse(), PULSE_FILE, "/data/src.txt");
  ui::SetCtrlVal(Pulse(), PULSE_CFREQ, 55.0);
  ui::SetCtrlVal(Pulse(), PULSE_FREQSPAN, 2000.0);
  ui::SetCtrlVal(Pulse(), PULSE_NPOINTS, 512);
  GetPulseParm();
  EXPECT_EQ(PulseParm.shape, 2);
  // With shape 2 the file control is ignored and sourceFile stays empty.
  EXPECT_EQ(PulseParm.sourceFile, "");
  EXPECT_EQ(PulseParm.cFreq, 55.0);
  EXPECT_EQ(PulseParm.freqSpan, 2000.0);
  EXPECT_EQ(PulseParm.nPoints, 512);
  // Shape 0 takes the file, at most as long as the record's field.
  ui::SetCtrlVal(Pulse(), PULSE_SHAPE, 0);
  GetPulseParm();
  EXPECT_EQ(PulseParm.sourceFile, "/data/src.txt");
  ui::SetCtrlVal(Pulse(), PULSE_FILE, std::string(300, 'a'));
  GetPulseParm();
  // A 300-character path comes back as its first 259 characters.
  EXPECT_EQ(PulseParm.sourceFile, std::string(259, 'a'));
}

TEST_F(WaveformPanel, TheBrowseDialogTakesAnExistingFileExplainsANewNameAndLetsACancelPass) {
  popups.ExpectFileSelect(ui::kExistingFileSelected, "/data/src.txt", "Load a Source Function.");
  EXPECT_EQ(Commit(PULSE_BROWSE, Pulse()), 0);
  // An existing file goes only into PulseSourcePath; the record's sourceFile is left alone.
  EXPECT_EQ(PulseSourcePath, "/data/src.txt");
  EXPECT_EQ(PulseParm.sourceFile, "");
  popups.ExpectFileSelect(ui::kNewFileSelected, "/data/new.txt").ExpectMessage("File does not exist.");
  EXPECT_EQ(Commit(PULSE_BROWSE, Pulse()), 0);
  popups.ExpectFileSelect(ui::kNoFileSelected, "");  // a cancelled dialog says nothing
  EXPECT_EQ(Commit(PULSE_BROWSE, Pulse()), 0);
  // Every message box shown during the test carries the same title.
  for (const ui::PopupRecord& shown : popups.Shown())
    if (shown.kind == ui::PopupKind::Message) {
      EXPECT_EQ(shown.title, "Zuzurur 2.0");
    }
  // Neither the new name nor the cancel changes the path taken first.
  EXPECT_EQ(PulseSourcePath, "/data/src.txt");
}

TEST_F(WaveformPanel, TheLayeringButtonOpensTheForwardModelingPanelWithTheRecord) {
  Record().nLayers = 3;
  EXPECT_EQ(Commit(PULSE_PRF_RECV, Pulse()), 0);
  EXPECT_EQ(ui::GetActivePanel(), Fm());
  // The soil-profile table gets one row per layer of the record: 3.
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 3);
  ui::SetCtrlVal(Pulse(), PULSE_SHAPE, 0);
  Commit(PULSE_SHAPE, Pulse());
  // Committing the shape control copies its value into PulseParm.
  EXPECT_EQ(PulseParm.shape, 0);
}

}  // namespace
}  // namespace zv::model
