// Numbers typed into the window's fields that have a range, as a user types them: every digit
// typed stays in the field until the user finishes; a number outside the range is then refused
// with one message that names the field, quotes the text as typed and gives the range, and the
// field shows its earlier value again. Nothing is cut or brought into the range without a word.

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <string>

#include "platform/ui/events.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/pulse.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/popup_script.h"

namespace zv::gui::testing {
namespace {

using namespace zv::res;
using zv::project::kSlotCDISPPNL;
using zv::project::kSlotFMODELING;
using zv::project::kSlotINVERSION;
using zv::project::kSlotPULSE;

double NumberIn(int panel, int control) {
  const zv::ui::ControlModel* model = zv::ui::InspectCtrl(panel, control);
  if (model == nullptr) return -1.0;
  if (const int* whole = std::get_if<int>(&model->value)) return *whole;
  return std::get<double>(model->value);
}

using TypedIntoRangedFields = ProjectWindow;

TEST_F(TypedIntoRangedFields, ANumberOutsideTheRangeIsRefusedAsTypedAndTheFieldKeepsItsValue) {
  struct Case {
    int slot;
    int control;
    const char* typed;
    const char* refusal;  // "" when the number is taken
  } cases[] = {
      {kSlotCDISPPNL, CDISPPNL_GLOBAL_POLYORDER, "12",
       "Global Poly. Order: \"12\" is outside the field's range: type a whole number from 1 to 10"},
      {kSlotCDISPPNL, CDISPPNL_ARRAY_POLYORDER, "15",
       "Pair Poly. Order: \"15\" is outside the field's range: type a whole number from 1 to 10"},
      {kSlotINVERSION, INVERSION_NITER, "1500",
       "No. of Iterations: \"1500\" is outside the field's range: type a whole number from 0 to 1000"},
      {kSlotINVERSION, INVERSION_NITER, "-3",
       "No. of Iterations: \"-3\" is outside the field's range: type a whole number from 0 to 1000"},
      {kSlotINVERSION, INVERSION_NITER, "99999999999",
       "No. of Iterations: \"99999999999\" is outside the field's range: type a whole number from 0 to 1000"},
      {kSlotFMODELING, FMODELING_NLAYERS, "25000",
       "No. of Layers: \"25000\" is outside the field's range: type a whole number from 0 to 10000"},
      // Fixed-point fields with a range judge the same way.
      {kSlotPULSE, PULSE_FREQSPAN, "-2.5e13",
       "Frequency Span (Hz): \"-2.5e13\" is outside the field's range: type a number from 1e-06 to 1e+12"},
      {kSlotPULSE, PULSE_FREQSPAN, "0",
       "Frequency Span (Hz): \"0\" is outside the field's range: type a number from 1e-06 to 1e+12"},
      // Within the range, as typed.
      {kSlotINVERSION, INVERSION_NITER, "1000", ""},
      {kSlotCDISPPNL, CDISPPNL_GLOBAL_POLYORDER, "10", ""},
      {kSlotPULSE, PULSE_FREQSPAN, "2000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int panel = zv::project::PanelHandle(c.slot);
    zv::ui::DisplayPanel(panel);
    Settle();
    const double before = NumberIn(panel, c.control);
    ControlView* view = frontEnd->Control(panel, c.control);
    ASSERT_NE(view, nullptr);
    QWidget* field = view->Widget();
    auto* spin = qobject_cast<QSpinBox*>(field);
    QLineEdit* edit = spin != nullptr ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(field->isEnabled());
    if (*c.refusal) popups.ExpectMessage(c.refusal);

    field->setFocus();
    edit->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << "a digit typed was dropped";
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &leave);
    Settle();

    const double after = NumberIn(panel, c.control);
    if (*c.refusal) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(edit->text(), QString::number(before));
    } else {
      EXPECT_EQ(after, std::stod(c.typed));
    }
    EXPECT_TRUE(popups.Pending().empty()) << "the refusal was not shown";
    zv::ui::HidePanel(panel);
    Settle();
  }
}

}  // namespace
}  // namespace zv::gui::testing
