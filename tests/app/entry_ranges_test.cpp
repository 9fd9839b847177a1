// Numbers typed for the views and the geometry beyond what the graphs and the computations can
// take are refused where they are entered: the axis dialogs of the dispersion-curve page, the
// analysis page and the modeling page, the import dialog's locations and the hardware page's
// span. Each refusal shows the accepted range and leaves the project and the view as they were.

#include <functional>
#include <sstream>
#include <string>

#include "analysis/panels/dispcurv_panel.h"
#include "project/records/display_settings.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/hw_setup_panel.h"
#include "project/resource/dispcurv.h"
#include "project/resource/dsp_mscale.h"
#include "project/resource/exd_scale.h"
#include "project/resource/exdthd.h"
#include "project/resource/hwsetup.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mscalepnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "fileio/import_dialog.h"
#include "fileio/project_commands.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/records/exdthd_scale.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "tests/util/started_program.h"

namespace zv::app {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

class EnteredRanges : public zv::test::StartedProgram {
 protected:
  // Maps a panel slot to its live panel handle.
  static int Slot(int slot) { return project::PanelHandle(slot); }

  // Everything a refused entry must leave alone besides the project file: the axis settings of
  // the three graphs' records, their axes as drawn, the windows' stored limits and the span
  // the hardware page shows.
  static std::string ViewState() {
    std::ostringstream out;
    // Seventeen significant digits write each double exactly, so a change in the last bit of a
    // limit shows up in the string comparison.
    out.precision(17);
    const auto settings = [&out](const zv::project::DispAxisSettings& s) {
      out << s.XType << ' ' << s.YType << ' ' << s.XLinLog << ' ' << s.YLinLog << ' ' << s.XAutoScale << ' '
          << s.YAutoScale;
      // Each axis record keeps limits for three categories, and all of them are written.
      for (int q = 0; q < 3; ++q)
        out << ' ' << s.XMin[q] << ' ' << s.XMax[q] << ' ' << s.YMin[q] << ' ' << s.YMax[q];
      out << '\n';
    };
    settings(*zv::project::DispCurvDisplay);
    settings(*zv::model::EXDTHDScale);
    // Each display window keeps two categories of limits.
    for (const project::MeasDispInfo* info : {project::MeasDispInfoA.get(), project::MeasDispInfoB.get()})
      for (int c = 0; c < 2; ++c)
        out << info->XMin[c] << ' ' << info->XMax[c] << ' ' << info->YMin[c] << ' ' << info->YMax[c] << '\n';
    // The axes as drawn are recorded too, so a refused entry that still rescaled a graph is
    // caught.
    const struct {
      int slot, graph;
    } graphs[] = {{project::kSlotDISPCURV, DISPCURV_GRAPH},
                  {project::kSlotEXDTHD, EXDTHD_GRAPH},
                  {project::kSlotSASW, SASW_DISPLAY_A},
                  {project::kSlotSASW, SASW_DISPLAY_B}};
    for (const auto& g : graphs) {
      const ui::GraphModel& m = ui::InspectCtrl(Slot(g.slot), g.graph)->graph;
      for (const ui::AxisModel* a : {&m.xAxis, &m.yAxis})
        out << static_cast<int>(a->scaling) << ' ' << static_cast<int>(a->map) << ' ' << a->min << ' '
            << a->max << '\n';
    }
    // The span is read from the hardware page's control, not from the record.
    double span = 0.0;
    ui::GetCtrlVal(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, span);
    out << span << '\n';
    return out.str();
  }

  // The encoded project bytes, compared whole, so any change to the stored project fails the
  // check.
  static zv::fileio::ByteBuffer Project() { return zv::fileio::EncodeCurrentProject(); }

  // Fills an axis dialog laid out as "Axis Attributes": switches, then the four new limits.
  static void AxisDialog(int panel, const int (&controls)[8], int xLog, int xAuto, int yLog, int yAuto,
                         double xmin, double xmax, double ymin, double ymax) {
    // The switches pass through the double array and are cast back to int, because the first four
    // controls take integers. The control order must match the values: xLog, xAuto, yLog, yAuto,
    // then xmin, xmax, ymin, ymax.
    const double values[] = {static_cast<double>(xLog),
                             static_cast<double>(xAuto),
                             static_cast<double>(yLog),
                             static_cast<double>(yAuto),
                             xmin,
                             xmax,
                             ymin,
                             ymax};
    for (int i = 0; i < 4; ++i) ui::SetCtrlVal(panel, controls[i], static_cast<int>(values[i]));
    for (int i = 4; i < 8; ++i) ui::SetCtrlVal(panel, controls[i], values[i]);
  }
  static void DispersionAxes(int xLog, int xAuto, int yLog, int yAuto, double xmin, double xmax, double ymin,
                             double ymax) {
    constexpr int kControls[8] = {DSP_MSCALE_DSP_XLINEARLOG, DSP_MSCALE_DSP_XAUTOSCALE,
                                  DSP_MSCALE_DSP_YLINEARLOG, DSP_MSCALE_DSP_YAUTOSCALE,
                                  DSP_MSCALE_DSP_XMIN_NEW,   DSP_MSCALE_DSP_XMAX_NEW,
                                  DSP_MSCALE_DSP_YMIN_NEW,   DSP_MSCALE_DSP_YMAX_NEW};
    // The dialog is opened through its menu callback before the entries are written, so the values
    // written afterwards overwrite whatever the callback put into it.
    zv::analysis::DispCVAxisAttrMenuCallback(0, 0, nullptr, 0);
    AxisDialog(Slot(project::kSlotDSP_MSCALE), kControls, xLog, xAuto, yLog, yAuto, xmin, xmax, ymin, ymax);
  }
  static int PressDispersionOk() {
    // Runs the OK callback directly as a commit. The tests expect -1 for a refused entry and 0 for
    // an accepted one.
    return ui::CallCtrlCallback(Slot(project::kSlotDSP_MSCALE), DSP_MSCALE_OK, ui::kEventCommit);
  }
};

// Each case enters one out-of-range value and presses OK. The refusal must name the accepted
// range, return -1, show no other popup and change neither the project bytes nor the view state.
TEST_F(EnteredRanges, ABadValueIsRefusedWithTheAcceptedRangeAndChangesNeitherProjectNorView) {
  const char* const kBetween = "between -1e9 and 1e9";
  const struct Case {
    const char* name;
    std::function<void()> enter;
    std::function<int()> press;
    const char* message;
  } cases[] = {
      {"a log axis minimum of -5 on the dispersion-curve page",
       [] { DispersionAxes(1, 0, 0, 1, -5.0, 100.0, 0.0, 500.0); }, PressDispersionOk,
       "minimum of the logarithmic X axis must be above 0"},
      {"an axis maximum of 1e300 on the dispersion-curve page",
       [] { DispersionAxes(0, 1, 0, 0, 1.0, 100.0, 0.0, 1e300); }, PressDispersionOk, kBetween},
      {"a minimum above the maximum of a manual axis",
       [] { DispersionAxes(0, 1, 0, 0, 1.0, 100.0, 500.0, 100.0); }, PressDispersionOk,
       "minimum must be below its maximum"},
      {"an axis maximum of 1e300 on the analysis page",
       [] {
         const int scale = Slot(project::kSlotMSCALEPNL);
         ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_XMIN, 0.0);
         ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_XMAX, 1e300);
         ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_YMIN, -1.0);
         ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_YMAX, 1.0);
       },
       [] { return ui::CallCtrlCallback(Slot(project::kSlotMSCALEPNL), MSCALEPNL_OK, ui::kEventCommit); },
       kBetween},
      {"an axis minimum of -1e12 on the modeling page",
       [] {
         constexpr int kControls[8] = {EXD_SCALE_DSP_XLINEARLOG, EXD_SCALE_DSP_XAUTOSCALE,
                                       EXD_SCALE_DSP_YLINEARLOG, EXD_SCALE_DSP_YAUTOSCALE,
                                       EXD_SCALE_DSP_XMIN_NEW,   EXD_SCALE_DSP_XMAX_NEW,
                                       EXD_SCALE_DSP_YMIN_NEW,   EXD_SCALE_DSP_YMAX_NEW};
         AxisDialog(Slot(project::kSlotEXD_SCALE), kControls, 0, 0, 0, 1, -1e12, 10.0, 0.0, 500.0);
       },
       [] { return ui::CallCtrlCallback(Slot(project::kSlotEXD_SCALE), EXD_SCALE_OK, ui::kEventCommit); },
       kBetween},
      {"a receiver location of 1e308 in the import dialog",
       [] {
         const int dialog = Slot(project::kSlotLOADTXDATA);
         ui::SetCtrlVal(dialog, LOADTXDATA_MEASID, "far");
         ui::SetCtrlVal(dialog, LOADTXDATA_DATATYPE, 1);
         ui::SetCtrlVal(dialog, LOADTXDATA_NCHANS, 2);
         ui::SetCtrlVal(dialog, LOADTXDATA_SRCINSTRUMENT, 0);
         zv::fileio::Load_TwoChnlDataCallback(0, 0, nullptr, 0);
         ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC, "pair.hyx");
         ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC + 1, 5.0);
         // The entry at offset 2 from LOC_SRC gets 1e308, while the one at offset 1 holds an
         // in-range 5.
         ui::SetCtrlVal(dialog, LOADTXDATA_LOC_SRC + 2, 1e308);
       },
       [] {
         return ui::CallCtrlCallback(Slot(project::kSlotLOADTXDATA), LOADTXDATA_LOADTXDATA_OK,
                                     ui::kEventCommit);
       },
       "locations must lie between -1e9 and 1e9"},
      {"a frequency span of 1e12 Hz",
       [] { ui::SetCtrlVal(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, 1e12); },
       [] { return ui::CallCtrlCallback(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, ui::kEventCommit); },
       "span must lie above 0 and at most 1e9 Hz"},
      {"a frequency span of 0 Hz", [] { ui::SetCtrlVal(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, 0.0); },
       [] { return ui::CallCtrlCallback(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, ui::kEventCommit); },
       "span must lie above 0 and at most 1e9 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Snapshots are taken per case, before entering, so each case is compared with its own
    // starting state.
    const zv::fileio::ByteBuffer project = Project();
    const std::string view = ViewState();
    c.enter();
    popups.ExpectMessage(c.message);
    EXPECT_EQ(c.press(), -1);
    // Empty means the expected message was the only popup shown.
    EXPECT_TRUE(popups.Pending().empty());
    EXPECT_TRUE(Project() == project) << "the project is unchanged";
    EXPECT_EQ(ViewState(), view);
  }
}

TEST_F(EnteredRanges, ValuesAtTheEdgesOfTheRangesAreTaken) {
  // The edges pass: a log-axis minimum of 1e-3 (above 0), and -1e9 and 1e9 exactly on the limits.
  DispersionAxes(1, 0, 0, 0, 1e-3, 1e9, -1e9, 1e9);
  EXPECT_EQ(PressDispersionOk(), 0);
  const zv::project::DispAxisSettings& s = *zv::project::DispCurvDisplay;
  // Limits are stored under the axis type's slot, so the record is indexed by XType and YType.
  EXPECT_EQ(s.XMax[s.XType], 1e9);
  EXPECT_EQ(s.YMin[s.YType], -1e9);

  ui::SetCtrlVal(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, 1e9);
  EXPECT_EQ(ui::CallCtrlCallback(Slot(project::kSlotHWSETUP), HWSETUP_FREQSPAN, ui::kEventCommit), 0);
  project::KeyRecords records;
  std::string p, m;
  ASSERT_NE(project::GetInfoFromKey(project::GetKeyFromID(project::ProjID, project::measID), p, m, records),
            -1);
  ASSERT_NE(records.hw, nullptr);
  // The accepted 1e9 Hz reaches the hardware record of the current measurement, found by its key.
  EXPECT_EQ(records.hw->freqSpan, 1e9);
}

}  // namespace
}  // namespace zv::app
