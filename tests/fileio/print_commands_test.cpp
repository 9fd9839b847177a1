// The Print Panel commands in the started program (headless) with a recording front end in
// place of the window: which page or graph each item prints, the graph look switched for the
// print and restored afterwards, and failed or cancelled prints.

#include "fileio/print_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/mainmenu.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/util/started_program.h"

namespace zv::fileio {
namespace {

using zv::project::PanelHandle;
using Look = std::array<int, kGraphLookCount>;

// Records every print with the graph look the printed control had at that moment.
class RecordingFrontEnd : public zv::ui::FrontEnd {
 public:
  // One recorded print call; the look stays empty for a whole page, since PrintPanel stores {}
  // there.
  struct Print {
    int panel = 0;
    int control = 0;  // 0 for a whole page
    int scaling = 0;
    bool dialog = false;
    Look look{};
  };
  void DeliverPendingInput() override {}
  bool WaitForInput() override { return false; }
  // Page prints are recorded with control 0 and return the shared result, so a test changes result
  // to make every later print cancel or fail.
  int PrintPanel(int panel, const std::string& file, int scaling, int, bool dialog) override {
    EXPECT_TRUE(file.empty()) << "to the printer";
    prints.push_back({panel, 0, scaling, dialog, {}});
    return result;
  }
  // GraphLook is read while the print is under way, so look holds the look being printed;
  // comparing it with the look after the callback returns shows both the switch and the restore.
  int PrintCtrl(int panel, int control, const std::string& file, int scaling, bool dialog) override {
    EXPECT_TRUE(file.empty()) << "to the printer";
    prints.push_back({panel, control, scaling, dialog, GraphLook(panel, control)});
    return result;
  }
  std::vector<Print> prints;
  // Starts as success and stays in force for every print until a test changes it.
  int result = zv::ui::kOk;
};

class PrintCommands : public zv::test::StartedProgram {
 protected:
  // The front end is installed only after the program has started, and TearDown puts the previous
  // one back before the base class shuts the program down.
  void SetUp() override {
    StartedProgram::SetUp();
    previous_ = zv::ui::SetFrontEnd(&frontEnd);
  }
  void TearDown() override {
    zv::ui::SetFrontEnd(previous_);
    StartedProgram::TearDown();
  }
  // A look of the screen that differs from the print look in every attribute.
  static void SetScreenLook(int panel, int graph, const Look& look) {
    // Entry k of the look sets attrs[k], so a Look lists plot background, graph background, grid
    // colour and axis text colour in that order.
    const zv::ui::Attr attrs[] = {zv::ui::Attr::PlotBgColor, zv::ui::Attr::GraphBgColor,
                                  zv::ui::Attr::GridColor, zv::ui::Attr::AxisTextColor};
    for (std::size_t k = 0; k < look.size(); ++k) zv::ui::SetCtrlAttribute(panel, graph, attrs[k], look[k]);
  }

  RecordingFrontEnd frontEnd;

 private:
  zv::ui::FrontEnd* previous_ = nullptr;
};

TEST_F(PrintCommands, EachItemPrintsItsPageOrGraphAndAGraphPrintsInThePrintLook) {
  using zv::ui::MenuCallback;
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  // Every entry differs from the print look (white, transparent, 0xC0C0C0, black), so a missing
  // switch or restore of any single attribute shows up.
  const Look screen{0x202020, 0x303030, 0x404040, 0x00FF00};
  SetScreenLook(dispcurv, zv::res::DISPCURV_GRAPH, screen);
  SetScreenLook(exdthd, zv::res::EXDTHD_GRAPH, screen);
  SetScreenLook(exdthd, zv::res::EXDTHD_PROFILE, screen);
  struct Case {
    MenuCallback callback;
    int panel, control, scaling;
  };
  // Control 0 marks a whole-page item; scaling is 1 for the dispersion and inversion graphs and 0
  // for the profile graph.
  const Case cases[] = {
      {&PrintMeasDispABCallback, sasw, 0, 0},
      {&PrintDCPanelCallback, dispcurv, 0, 0},
      {&PrintDCPRFPanelCallback, exdthd, 0, 0},
      {&PrintDispCurveCallback, dispcurv, zv::res::DISPCURV_GRAPH, 1},
      {&PrintFmInvCallback, exdthd, zv::res::EXDTHD_GRAPH, 1},
      {&PrintProfWinCallback, exdthd, zv::res::EXDTHD_PROFILE, 0},
  };
  for (const Case& c : cases) {
    // Failures are labelled by control, so the three page items all show 0.
    SCOPED_TRACE(c.control);
    frontEnd.prints.clear();
    // Called directly as a menu callback, with zero and null arguments.
    c.callback(0, 0, nullptr, 0);
    ASSERT_EQ(frontEnd.prints.size(), 1u);
    const RecordingFrontEnd::Print& p = frontEnd.prints[0];
    EXPECT_EQ(p.panel, c.panel);
    EXPECT_EQ(p.control, c.control);
    EXPECT_EQ(p.scaling, c.scaling);
    EXPECT_TRUE(p.dialog);
    // Only graph prints switch the look; page prints record an empty look.
    if (c.control != 0) {
      EXPECT_EQ(p.look, (Look{0xFFFFFF, zv::ui::kTransparent, 0xC0C0C0, 0x000000}));
      EXPECT_EQ(GraphLook(c.panel, c.control), screen) << "restored after the print";
    }
  }
}

TEST_F(PrintCommands, AFailedOrCancelledGraphPrintRestoresTheLookAndOnlyAFailureIsShown) {
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  const Look screen{0x123456, 0x654321, 0x0F0F0F, 0xF0F0F0};
  SetScreenLook(exdthd, zv::res::EXDTHD_PROFILE, screen);
  // A cancel is expected to show nothing, so no message is scripted before this call.
  frontEnd.result = zv::ui::kErrCancelled;
  PrintProfWinCallback(0, 0, nullptr, 0);
  EXPECT_EQ(GraphLook(exdthd, zv::res::EXDTHD_PROFILE), screen);
  frontEnd.result = zv::ui::kErrNotSupported;
  // The expected popup is scripted before the call that shows it.
  popups.ExpectMessage(kPrintFailedText);
  PrintProfWinCallback(0, 0, nullptr, 0);
  EXPECT_EQ(GraphLook(exdthd, zv::res::EXDTHD_PROFILE), screen);
  popups.ExpectMessage(kPrintFailedText);
  PrintDCPanelCallback(0, 0, nullptr, 0);
  // Three prints in all: the cancelled graph, the failed graph and the failed page each reach the
  // front end once.
  EXPECT_EQ(frontEnd.prints.size(), 3u);
}

TEST_F(PrintCommands, PlotToPrinterPrintsTheDispersionGraphThenTheAnalysisPageUnlessTheGraphFailed) {
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const Look screen{0x111111, 0x222222, 0x333333, 0x444444};
  SetScreenLook(dispcurv, zv::res::DISPCURV_GRAPH, screen);
  // With success, the graph is printed first and then the analysis page.
  PlotToPrinterCallback(0, 0, nullptr, 0);
  ASSERT_EQ(frontEnd.prints.size(), 2u);
  EXPECT_EQ(frontEnd.prints[0].panel, dispcurv);
  EXPECT_EQ(frontEnd.prints[0].control, zv::res::DISPCURV_GRAPH);
  EXPECT_EQ(frontEnd.prints[0].scaling, 1);
  EXPECT_EQ(frontEnd.prints[0].look, GraphPrintLook());
  EXPECT_EQ(frontEnd.prints[1].panel, PanelHandle(zv::project::kSlotSASW));
  EXPECT_EQ(frontEnd.prints[1].control, 0);
  EXPECT_TRUE(frontEnd.prints[0].dialog && frontEnd.prints[1].dialog);
  EXPECT_EQ(GraphLook(dispcurv, zv::res::DISPCURV_GRAPH), screen) << "restored after the print";

  frontEnd.prints.clear();
  frontEnd.result = zv::ui::kErrCancelled;
  PlotToPrinterCallback(0, 0, nullptr, 0);
  // A cancel on the graph still goes on to the page, so two prints are recorded.
  EXPECT_EQ(frontEnd.prints.size(), 2u) << "a cancelled graph still offers the page";

  frontEnd.prints.clear();
  frontEnd.result = zv::ui::kErrNotSupported;
  popups.ExpectMessage(kPrintFailedText);
  PlotToPrinterCallback(0, 0, nullptr, 0);
  // A failure on the graph stops before the page, so only one message appears.
  EXPECT_EQ(frontEnd.prints.size(), 1u) << "one failure, one message";
  EXPECT_EQ(GraphLook(dispcurv, zv::res::DISPCURV_GRAPH), screen);
}

TEST_F(PrintCommands, WithoutAWindowThePrintFailsWithItsMessageAndTheLookStays) {
  // With no front end at all, each print fails; TearDown still restores the saved front end
  // afterwards.
  zv::ui::SetFrontEnd(nullptr);
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  // Whatever look the program started with is captured here, because this test sets no screen
  // look.
  const Look before = GraphLook(dispcurv, zv::res::DISPCURV_GRAPH);
  popups.ExpectMessage(kPrintFailedText);
  PrintDispCurveCallback(0, 0, nullptr, 0);
  EXPECT_EQ(GraphLook(dispcurv, zv::res::DISPCURV_GRAPH), before);
}

}  // namespace
}  // namespace zv::fileio
