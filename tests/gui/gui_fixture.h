#pragma once
// Front-end test support: one QApplication for the test program (offscreen under CTest), a
// resource with a panel holding every kind of control, a recording callback, and a fixture that
// gives each test a fresh runtime with the Qt front end installed.

#include "gui/control_view.h"
#include "gui/front_end.h"
#include "gui/panel_view.h"
#include "gui/panel_window.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/resource.h"
#include "platform/ui/runtime.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv::gui::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Make(); }
  void TearDown() override { App().reset(); }

  /// Runs `run` without the test program's application, so that it can make its own as the
  /// program does when it starts; the test program's is made again afterwards.
  static void WithoutTestApplication(const std::function<void()>& run) {
    App().reset();
    run();
    Make();
  }

 private:
  static std::unique_ptr<QApplication>& App() {
    static std::unique_ptr<QApplication> app;
    return app;
  }
  static void Make() {
    static int argc = 1;
    static char name[] = "zv_gui_tests";
    static char* argv[] = {name, nullptr};
    App() = std::make_unique<QApplication>(argc, argv);
  }
};

inline ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

inline constexpr char kFile[] = "guitest.uir";
inline constexpr int GALLERY = 1;
inline constexpr int DIALOG = 2;
inline constexpr int DISPLAY = 3;  ///< two graphs and many fields, as a display page has them
inline constexpr int PAGE_ONE = 11;
inline constexpr int PAGE_TWO = 12;

enum GalleryControl {
  G_NUM = 1,
  G_DBL,
  G_STR,
  G_BOX,
  G_MSG,
  G_RING,
  G_LIST,
  G_TABLE,
  G_RUN,
  G_STOP,
  G_TOGGLE,
  G_LED,
  G_CHECK,
  G_SWITCH,
  G_GRAPH,
  G_TAB,
  G_QUIT,
};
inline constexpr int PAGE_ONE_NUM = 1;
inline constexpr int MENUBAR_FILE = 2;
inline constexpr int MENUBAR_FILE_OPEN = 3;
inline constexpr int DIALOG_OK = 1;

/// One callback call: (control, event, event data 1, event data 2).
struct Call {
  int control = 0;
  int event = 0;
  int data1 = 0;
  int data2 = 0;
};

inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

inline int Record(int, int control, int event, void*, int data1, int data2) {
  Calls().push_back(Call{control, event, data1, data2});
  return 0;
}

inline void RecordMenu(int, int item, void*, int) {
  Calls().push_back(Call{item, -1, 0, 0});
}

/// The events control `control` heard, in order.
inline std::vector<int> EventsOf(int control) {
  std::vector<int> out;
  for (const Call& c : Calls()) {
    if (c.control == control) out.push_back(c.event);
  }
  return out;
}

inline zv::ui::ResourceFile GalleryResource() {
  using namespace zv::ui::desc;
  using zv::ui::DataType;
  zv::ui::ResourceFile file;
  file.fileName = kFile;
  zv::ui::PanelDesc gallery = Panel(
      GALLERY, "GALLERY", "Every control",
      {
          Numeric(G_NUM, "NUM", "Channels", 4).Range(1, 8).Callback("Record"),
          NumericDouble(G_DBL, "DBL", "Trigger level (V)", 0.25).Callback("Record"),
          String(G_STR, "STR", "Project ID", "ProjID").Callback("Record"),
          TextBox(G_BOX, "BOX", "Progress"),
          TextMessage(G_MSG, "MSG", "Ready to measure"),
          Ring(G_RING, "RING", "Display type", {{"Time Trace", 0}, {"Linear Spectrum", 1}, {"Coherence", 8}})
              .Callback("Record"),
          ListBox(G_LIST, "LIST", "Measurements", {{"meas1", 1}, {"meas2", 2}, {"meas3", 3}})
              .Callback("Record"),
          Table(G_TABLE, "TABLE", "Layers",
                {{"Thickness", DataType::Double, 1.5},
                 {"Vs", DataType::Double, 200.0},
                 {"Name", DataType::String, "x"}},
                3)
              .Callback("Record"),
          Button(G_RUN, "RUN", "__Run").Callback("Record"),
          Button(G_STOP, "STOP", "Stop").Callback("Record"),
          Toggle(G_TOGGLE, "TOGGLE", "Pause").Callback("Record"),
          Led(G_LED, "LED", "Running").Indicator(),
          CheckBox(G_CHECK, "CHECK", "Original phase", 1).Callback("Record"),
          Switch(G_SWITCH, "SWITCH", "Preview").Callback("Record"),
          Graph(G_GRAPH, "GRAPH", "Window A").Cursors(2).Callback("Record"),
          Tab(G_TAB, "TAB",
              {Panel(PAGE_ONE, "PAGE_ONE", "First", {Numeric(PAGE_ONE_NUM, "NUM", "Value", 7)}),
               Panel(PAGE_TWO, "PAGE_TWO", "Second")}),
          Button(G_QUIT, "QUIT", "Quit").Callback("Record"),
      });
  zv::ui::MenuBarDesc bar;
  bar.id = 1;
  bar.constant = "MENUBAR";
  bar.menus.push_back(
      Menu(MENUBAR_FILE, "FILE", "__File", {Item(MENUBAR_FILE_OPEN, "OPEN", "__Open", "RecordMenu")}));
  gallery.menuBar = bar;
  file.panels.push_back(gallery);
  file.panels.push_back(Panel(DIALOG, "DIALOG", "A dialog", {Button(DIALOG_OK, "OK", "OK")}));
  zv::ui::PanelDesc display =
      Panel(DISPLAY, "DISPLAY", "Display page",
            {Graph(1, "DISPLAY_A", "Window A").Cursors(1), Graph(2, "DISPLAY_B", "Window B")});
  const char* fields[] = {"Measurement A", "Display A", "X min", "X max",   "Y min",   "Y max",     "Y unit",
                          "Marker 1",      "Marker 2",  "X2-X1", "Markers", "Channel", "Reference", "Scale"};
  int id = 10;
  for (const char* f : fields) {
    display.controls.push_back(String(id, "F" + std::to_string(id), f, "0.000"));
    ++id;
  }
  display.controls.push_back(Ring(id++, "TRACE", "Trace", {{"Window A", 0}, {"Window B", 1}, {"Both", 2}}));
  display.controls.push_back(CheckBox(id++, "ORIGINAL", "Original"));
  display.controls.push_back(Button(id++, "REDRAW", "Redraw"));
  display.controls.push_back(Button(id++, "SCALE", "Manual scale"));
  file.panels.push_back(display);
  return file;
}

/// Fresh runtime with the gallery resource, GALLERY loaded and shown, and the front end on.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    Calls().clear();
    zv::ui::RegisterCtrlCallback("Record", Record);
    zv::ui::RegisterMenuCallback("RecordMenu", RecordMenu);
    ASSERT_EQ(zv::ui::RegisterResourceFile(GalleryResource()), zv::ui::kOk);
    panel = zv::ui::LoadPanel(0, kFile, GALLERY);
    ASSERT_GT(panel, 0);
    frontEnd = std::make_unique<QtFrontEnd>();
    zv::ui::DisplayPanel(panel);
    Settle();
  }
  void TearDown() override {
    frontEnd.reset();
    zv::ui::ResetUserInterface();
  }

  /// Lets Qt and the runtime finish what is pending: widgets redrawn, queued events run.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      zv::ui::ProcessSystemEvents();
      frontEnd->Flush();
    }
  }

  QWidget* Widget(int control, int onPanel = 0) {
    ControlView* v = frontEnd->Control(onPanel ? onPanel : panel, control);
    return v ? v->Widget() : nullptr;
  }

  int panel = 0;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

}  // namespace zv::gui::testing
