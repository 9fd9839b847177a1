// The window under a decimal-comma locale, as Qt starts it for a user whose language writes
// decimal commas: the files its commands write are those of the "C" locale byte for byte (so the
// forward-model file reads back), numbers are typed in the notation the fields show (a comma is
// refused with a message naming the field), and the axis labels and read-outs show points.

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/display_controls.h"
#include "app/display_windows.h"
#include "gui/application.h"
#include "project/database.h"
#include "platform/ui/axis_mapping.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/decimal_comma_locale.h"
#include "tests/util/popup_script.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using zv::test::DecimalCommaLocale;
using namespace zv::res;

/// Qt's own default locale set as it is for LANG=de_DE.UTF-8, while it lives.
class QtDecimalCommaLocale {
 public:
  QtDecimalCommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~QtDecimalCommaLocale() { QLocale::setDefault(previous_); }
  QtDecimalCommaLocale(const QtDecimalCommaLocale&) = delete;
  QtDecimalCommaLocale& operator=(const QtDecimalCommaLocale&) = delete;

 private:
  QLocale previous_;
};

/// Answers every file dialog with `stem` and the extension the dialog offers in `folder`, every
/// question with Yes, and keeps the messages.
class AnswerFiles : public zv::ui::PopupHandler {
 public:
  int Message(const std::string&, const std::string& message) override {
    messages.push_back(message);
    return 0;
  }
  int Confirm(const std::string&, const std::string&) override { return 1; }
  int Prompt(const std::string&, const std::string&, int, std::string&) override {
    return zv::ui::kErrCancelled;
  }
  int FileSelect(const zv::ui::FileSelectRequest& request, std::string& path) override {
    const std::filesystem::path offered(request.defaultSpec);
    path = (folder / (stem + offered.extension().string())).string();
    return std::filesystem::exists(path) ? zv::ui::kExistingFileSelected : zv::ui::kNewFileSelected;
  }

  std::filesystem::path folder;
  std::string stem;
  std::vector<std::string> messages;
};

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

class WindowUnderDecimalCommaLocale : public ProjectWindow {
 protected:
  /// The demo's project opened from `run` (emptied first), and every writing command of the
  /// window run on it: the files the folder then holds, by name.
  std::map<std::string, std::string> WriteEveryFile(std::vector<std::string>& messages) {
    const fs::path run = folder / "run";
    fs::remove_all(run);
    fs::create_directories(run);
    fs::copy_file(DemoProject(), run / "demo.da");
    AnswerFiles answers;
    answers.folder = run;
    zv::ui::PopupHandler* previous = zv::ui::SetPopupHandler(&answers);
    EXPECT_EQ(zv::fileio::OpenFileProc((run / "demo.da").string()), 0);
    Settle();
    int bar = 0;
    EXPECT_EQ(zv::ui::GetPanelMenuBar(Main(), bar), zv::ui::kOk);
    struct Command {
      const char* stem;
      int slot;  // 0: the main menu's item `control`
      int control;
    };
    const Command commands[] = {
        {"global", zv::project::kSlotCDISPPNL, CDISPPNL_SAVEGCD},
        {"array", zv::project::kSlotCDISPPNL, CDISPPNL_SAVEICD},
        {"both", zv::project::kSlotCDISPPNL, CDISPPNL_SAVERED},
        {"model", zv::project::kSlotFMODELING, FMODELING_SAVE},
        {"inversion", 0, MAINMENU_INVERSION_INVANAL},
        {"results", zv::project::kSlotINVERSION, INVERSION_SAVE_RESULT},
    };
    for (const Command& c : commands) {
      answers.stem = c.stem;
      if (c.slot == 0)
        zv::ui::CallMenuCallback(bar, c.control);
      else
        zv::ui::CallCtrlCallback(PanelHandle(c.slot), c.control, zv::ui::kEventCommit);
      Settle();
    }
    zv::ui::SetPopupHandler(previous);
    messages = answers.messages;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(run))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = zv::test::ReadFileBytes(entry.path());
    return files;
  }
};

TEST_F(WindowUnderDecimalCommaLocale, TheWindowsCommandsWriteTheFilesOfTheCLocale) {
  std::vector<std::string> messagesC;
  const std::map<std::string, std::string> inC = WriteEveryFile(messagesC);
  for (const char* name : {"global.gcd", "array.icd", "both.red", "model.fmd", "results.results",
                           "ProjID.fdp", "ProjID.fmp", "ProjID.n", "ProjID.r"}) {
    EXPECT_TRUE(inC.count(name)) << name << " was written; messages: " << ::testing::PrintToString(messagesC)
                                 << ", files: " << ::testing::PrintToString(Names(inC));
  }
  std::vector<std::string> messagesComma;
  std::map<std::string, std::string> inComma;
  {
    const DecimalCommaLocale comma;
    ASSERT_FALSE(comma.Name().empty()) << zv::test::kNoDecimalCommaLocale;
    inComma = WriteEveryFile(messagesComma);
  }
  EXPECT_EQ(messagesComma, messagesC);
  ASSERT_EQ(inComma.size(), inC.size());
  for (const auto& [name, bytes] : inC) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(inComma.count(name));
    const std::string& other = inComma.at(name);
    if (other == bytes) continue;
    std::size_t at = 0;
    while (at < bytes.size() && at < other.size() && bytes[at] == other[at]) ++at;
    const std::size_t line = bytes.rfind('\n', at) == std::string::npos ? 0 : bytes.rfind('\n', at) + 1;
    ADD_FAILURE() << "differs from the C locale's file at byte " << at
                  << ":\n  C:     " << bytes.substr(line, bytes.find('\n', at) - line)
                  << "\n  comma: " << other.substr(line, other.find('\n', at) - line);
  }
}

TEST_F(WindowUnderDecimalCommaLocale, AForwardModelFileSavedInTheWindowReadsBack) {
  OpenDemoCopy();
  const DecimalCommaLocale comma;
  ASSERT_FALSE(comma.Name().empty()) << zv::test::kNoDecimalCommaLocale;
  const int page = PanelHandle(zv::project::kSlotFMODELING);
  const fs::path saved = folder / "model.fmd";
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, saved.string());
  Click(zv::project::kSlotFMODELING, FMODELING_SAVE);
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(zv::test::ReadFileBytes(saved).find(','), std::string::npos) << zv::test::ReadFileBytes(saved);

  double bulb = 0.0;
  zv::ui::GetCtrlVal(page, FMODELING_E3D_FDB, bulb);
  zv::ui::SetCtrlVal(page, FMODELING_E3D_FDB, bulb + 1.0);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, saved.string());
  Click(zv::project::kSlotFMODELING, FMODELING_SAVE_2);
  double read = 0.0;
  zv::ui::GetCtrlVal(page, FMODELING_E3D_FDB, read);
  EXPECT_EQ(read, bulb) << "the file's value is back in the field";
  EXPECT_TRUE(popups.Pending().empty());
}

// Every text the display windows of the analysis page show, and every label of their axes: a
// point for the decimal mark, trimmed labels, under a decimal-comma locale.
TEST_F(WindowUnderDecimalCommaLocale, AxisLabelsAndReadOutsShowPoints) {
  OpenDemoCopy();
  const DecimalCommaLocale comma;
  ASSERT_FALSE(comma.Name().empty()) << zv::test::kNoDecimalCommaLocale;
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const zv::app::PageCtrls& page = zv::app::PageControlsOf(zv::project::kAnalysisPage);
  for (int type : {zv::project::kFreqRespPhase, zv::project::kCoherence, zv::project::kFreqRespAmp}) {
    SCOPED_TRACE(type);
    for (const zv::app::WindowCtrls* w : {&page.a, &page.b}) {
      zv::ui::SetCtrlVal(sasw, w->typeRing, type);
      zv::ui::CallCtrlCallback(sasw, w->typeRing, zv::ui::kEventCommit);
      Settle();
      for (int readout : {w->xMin, w->xMaxUnit, w->yMin, w->yMax}) {
        std::string text;
        zv::ui::GetCtrlVal(sasw, readout, text);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_NE(text.find_first_of("0123456789"), std::string::npos) << text;
      }
      const zv::ui::GraphModel& graph = zv::ui::InspectCtrl(sasw, w->graph)->graph;
      int labels = 0;
      for (zv::ui::Axis axis : {zv::ui::Axis::X, zv::ui::Axis::Y}) {
        const zv::ui::AxisMapping mapping = zv::ui::MapGraphAxis(graph, axis, 0.0, 400.0);
        for (const zv::ui::AxisTick& tick :
             zv::ui::AxisTicks(axis == zv::ui::Axis::X ? graph.xAxis : graph.yAxis, mapping)) {
          if (tick.label.empty()) continue;
          ++labels;
          EXPECT_EQ(tick.label.find(','), std::string::npos) << tick.label;
          const bool fixed =
              tick.label.find('.') != std::string::npos && tick.label.find('e') == std::string::npos;
          EXPECT_FALSE(fixed && tick.label.back() == '0') << tick.label << " keeps a trailing zero";
        }
      }
      EXPECT_GT(labels, 0);
    }
  }
}

// Numbers typed into the fields of a panel: the notation the fields show is read as such in any
// locale; a comma is refused with a message naming the field, which shows its value again.
TEST_F(GuiTest, TypedNumbersAreReadInTheNotationTheFieldsShowInEveryLocale) {
  struct Case {
    bool commaLocale;
    int control;  // G_DBL, G_NUM, or G_TABLE (its first cell, "Thickness")
    const char* typed;
    double stored;        // the value afterwards
    const char* refusal;  // the message, or "" when the value is taken
  } cases[] = {
      {true, G_DBL, "2.5", 2.5, ""},
      {true, G_DBL, "-1.5e-3", -1.5e-3, ""},
      {true, G_DBL, "2,5", 0.25, "Trigger level (V): \"2,5\" holds a comma"},
      {false, G_DBL, "2,5", 0.25, "Trigger level (V): \"2,5\" holds a comma"},
      {true, G_DBL, "1.000,5", 0.25, "Trigger level (V): \"1.000,5\" holds a comma"},
      {false, G_DBL, "1,000.5", 0.25, "Trigger level (V): \"1,000.5\" holds a comma"},
      {true, G_DBL, "2.5 V", 0.25, "Trigger level (V): \"2.5 V\" is not a number"},
      {true, G_NUM, "6", 6, ""},
      {true, G_NUM, "2,5", 4, "Channels: \"2,5\" holds a comma"},
      {false, G_NUM, "2,5", 4, "Channels: \"2,5\" holds a comma"},
      {true, G_NUM, "2.5", 4, "Channels: \"2.5\" is not a whole number"},
      {true, G_TABLE, "2.5", 2.5, ""},
      {true, G_TABLE, "2,5", 1.5, "Layers (Thickness, row 1): \"2,5\" holds a comma"},
      {false, G_TABLE, "2,500", 1.5, "Layers (Thickness, row 1): \"2,500\" holds a comma"},
      // Where a point groups thousands, d.ddd to ddd.ddd reads as two numbers: refused with both.
      {true, G_DBL, "100.000", 0.25,
       "Trigger level (V): \"100.000\" is ambiguous where a point also groups thousands: write 100 for the "
       "number with a decimal point, 100000 for the number with the point grouping thousands"},
      {true, G_DBL, "-1.850", 0.25,
       "Trigger level (V): \"-1.850\" is ambiguous where a point also groups "
       "thousands: write -1.85 for the number with a decimal point, -1850 for the number with the point "
       "grouping thousands"},
      {true, G_TABLE, "2.125", 1.5,
       "Layers (Thickness, row 1): \"2.125\" is ambiguous where a point also "
       "groups thousands: write 2.1250 for the number with a decimal point, 2125 for the number with the "
       "point grouping thousands"},
      {false, G_DBL, "100.000", 100.0, ""},
      {true, G_DBL, "0.125", 0.125, ""},
      {true, G_DBL, "1.8500", 1.85, ""},
      // An emptied field or cell is refused with a message and shows its value again.
      {true, G_DBL, "", 0.25, "Trigger level (V): the field is empty: type a number"},
      {true, G_NUM, "", 4, "Channels: the field is empty: type a whole number"},
      {false, G_TABLE, "", 1.5, "Layers (Thickness, row 1): the field is empty: type a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.commaLocale ? "decimal-comma locale: " : "C locale: ") + c.typed);
    TearDown();
    SetUp();
    const DecimalCommaLocale comma;
    if (!c.commaLocale) std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(!c.commaLocale || !comma.Name().empty()) << zv::test::kNoDecimalCommaLocale;
    // The desktop's locale, whose notation the window takes as it starts.
    const zv::test::DesktopLocaleEnvironment desktop(c.commaLocale ? nullptr : "C");
    zv::ui::TakeTypingLocaleFromEnvironment();
    std::optional<QtDecimalCommaLocale> qtComma;
    if (c.commaLocale) qtComma.emplace();
    zv::test::PopupScript popups;
    if (*c.refusal) popups.ExpectMessage(c.refusal);

    // Typed, then Enter, then the field left.
    QWidget* typedInto = nullptr;
    if (c.control == G_TABLE) {
      auto* table = qobject_cast<QTableWidget*>(Widget(G_TABLE));
      ASSERT_NE(table, nullptr);
      table->item(0, 0)->setText(QString::fromUtf8(c.typed));
    } else {
      QLineEdit* edit = c.control == G_NUM ? qobject_cast<QSpinBox*>(Widget(G_NUM))->findChild<QLineEdit*>()
                                           : qobject_cast<QLineEdit*>(Widget(G_DBL));
      ASSERT_NE(edit, nullptr);
      typedInto = Widget(c.control);
      edit->selectAll();
      if (*c.typed == '\0') QTest::keyClick(typedInto, Qt::Key_Backspace);
      QTest::keyClicks(typedInto, QString::fromUtf8(c.typed));
      QTest::keyClick(typedInto, Qt::Key_Return);
      Settle();
      QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(typedInto, &leave);
    }
    Settle();

    double value = 0.0;
    if (c.control == G_TABLE) {
      zv::ui::GetTableCellVal(panel, G_TABLE, zv::ui::MakePoint(1, 1), value);
      EXPECT_EQ(qobject_cast<QTableWidget*>(Widget(G_TABLE))->item(0, 0)->text(), QString::number(c.stored));
    } else if (c.control == G_NUM) {
      int whole = 0;
      zv::ui::GetCtrlVal(panel, G_NUM, whole);
      value = whole;
      EXPECT_EQ(qobject_cast<QSpinBox*>(typedInto)->text(), QString::number(c.stored));
    } else {
      zv::ui::GetCtrlVal(panel, G_DBL, value);
      EXPECT_EQ(qobject_cast<QLineEdit*>(typedInto)->text(), QString::number(c.stored));
    }
    EXPECT_EQ(value, c.stored);
    EXPECT_TRUE(popups.Pending().empty()) << "the refusal was shown";
  }
}

// What the program started by the test saw: the field's value after the typing, and whether the
// refusal was shown.
struct TypedAtStart {
  double value = 0.0;
  bool refused = false;
  bool ran = false;
};

TypedAtStart& Typed() {
  static TypedAtStart typed;
  return typed;
}

constexpr char kGroupedRefusal[] =
    "Trigger level (V): \"100.000\" is ambiguous where a point also groups thousands: write 100 for the "
    "number with a decimal point, 100000 for the number with the point grouping thousands";

// The program's part of a start: a panel shown in the window the start made, "100.000" typed into
// its number field, then Enter.
int TypeAGroupedNumber(int, char**) {
  zv::test::PopupScript popups;
  popups.ExpectMessage(kGroupedRefusal);
  zv::ui::RegisterCtrlCallback("Record", Record);
  zv::ui::RegisterMenuCallback("RecordMenu", RecordMenu);
  if (zv::ui::RegisterResourceFile(GalleryResource()) != zv::ui::kOk) return 1;
  const int panel = zv::ui::LoadPanel(0, kFile, GALLERY);
  if (panel <= 0) return 1;
  zv::ui::DisplayPanel(panel);
  // The front end the start installed, to find the field's widget.
  zv::ui::FrontEnd* installed = zv::ui::SetFrontEnd(nullptr);
  zv::ui::SetFrontEnd(installed);
  auto* frontEnd = dynamic_cast<QtFrontEnd*>(installed);
  if (frontEnd == nullptr) return 1;
  const auto settle = [frontEnd] {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      zv::ui::ProcessSystemEvents();
      frontEnd->Flush();
    }
  };
  settle();
  ControlView* view = frontEnd->Control(panel, G_DBL);
  auto* edit = view != nullptr ? qobject_cast<QLineEdit*>(view->Widget()) : nullptr;
  if (edit == nullptr) return 1;
  edit->selectAll();
  QTest::keyClicks(edit, "100.000");
  QTest::keyClick(edit, Qt::Key_Return);
  settle();
  zv::ui::GetCtrlVal(panel, G_DBL, Typed().value);
  Typed().refused = popups.Pending().empty();
  Typed().ran = true;
  return 0;
}

// The window as the program starts it on a desktop whose language groups thousands with a point
// (LANG=de_DE.UTF-8): the start sets the C library's numbers back to the "C" locale, and yet a
// number typed that reads as another there is refused, naming the field, and the field keeps its
// value.
TEST(WindowStartedOnADecimalCommaDesktop, ANumberThatMayGroupThousandsIsRefusedNamingTheField) {
  Typed() = {};
  {
    const zv::test::DesktopLocaleEnvironment desktop;
    ASSERT_FALSE(desktop.Name().empty()) << zv::test::kNoDecimalCommaLocale;
    zv::ui::ResetUserInterface();
    QtEnvironment::WithoutTestApplication([] {
      static char name[] = "zelvora4p1";
      char* argv[] = {name, nullptr};
      EXPECT_EQ(RunWithWindow(1, argv, &TypeAGroupedNumber), 0);
    });
    zv::ui::ResetUserInterface();
  }
  std::setlocale(LC_ALL, "C");
  {
    const zv::test::DesktopLocaleEnvironment plain("C");
    zv::ui::TakeTypingLocaleFromEnvironment();
  }
  ASSERT_TRUE(Typed().ran);
  EXPECT_TRUE(Typed().refused) << "no refusal shown";
  EXPECT_EQ(Typed().value, 0.25) << "the typed number was taken";
}

}  // namespace
}  // namespace zv::gui::testing
