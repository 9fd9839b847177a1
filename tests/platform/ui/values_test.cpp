/*
 * Checks the value rules of single-value controls on MAIN: defaults taken from the resource, type
 * checks and range coercion on SetCtrlVal, conversions on read, text box appending, and typed
 * attributes read and written through Get/SetCtrlAttribute. Where the stored value matters, tests
 * compare against the model that InspectCtrl returns.
 */
#include "tests/platform/ui/ui_fixture.h"

namespace zv::ui::testing {
namespace {

using ValueTest = UiTest;

TEST_F(ValueTest, ControlsStartWithTheirResourceDefaults) {
  int i = 0;
  double d = 0.0;
  std::string s;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_NUM, i), kOk);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_DBL, d), kOk);
  EXPECT_EQ(d, 0.5);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_STR, s), kOk);
  EXPECT_EQ(s, "none");
  EXPECT_EQ(GetCtrlVal(panel, MAIN_MSG, s), kOk);
  EXPECT_EQ(s, "Ready");
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, i), kOk);
  // The ring returns 20, the value of its default item B, not an index.
  EXPECT_EQ(i, 20);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_TOGGLE, i), kOk);
  // The toggle starts off, at 0.
  EXPECT_EQ(i, 0);
}

TEST_F(ValueTest, ValuesOfTheWrongTypeAreRefusedAndNumericsAreCoercedIntoTheirRange) {
  // Each case names a control, the value to set, the expected status and the value the model must
  // hold afterwards; after a refusal, that is still the resource default.
  struct Case {
    const char* name;
    int control;
    Value value;
    int status;
    Value stored;
  };
  const Case cases[] = {
      {"int numeric takes an int", MAIN_NUM, 42, kOk, 42},
      {"int numeric is coerced to its maximum", MAIN_NUM, 250, kOk, 100},
      {"int numeric is coerced to its minimum", MAIN_NUM, -3, kOk, 0},
      {"int numeric refuses a double", MAIN_NUM, 4.5, kErrWrongType, 5},
      {"int numeric refuses a text", MAIN_NUM, std::string("7"), kErrWrongType, 5},
      {"double numeric takes an int", MAIN_DBL, 3, kOk, 3.0},
      {"double numeric takes a double", MAIN_DBL, -1.25, kOk, -1.25},
      {"string takes a text", MAIN_STR, std::string("P1"), kOk, std::string("P1")},
      {"string refuses a number", MAIN_STR, 1, kErrWrongType, std::string("none")},
      {"toggle stores 1 for any non-zero int", MAIN_TOGGLE, 7, kOk, 1},
      {"toggle refuses a double", MAIN_TOGGLE, 1.0, kErrWrongType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly registered file and a newly loaded MAIN, so no earlier case
    // leaves a value behind; p stands in place of the fixture's handle.
    ResetUserInterface();
    ASSERT_EQ(RegisterResourceFile(TestResource()), kOk);
    const int p = LoadPanel(0, kFile, MAIN);
    // std::visit calls the SetCtrlVal overload that matches the alternative held in value, so an
    // int, a double and a std::string each take their own path.
    const int status = std::visit([&](const auto& v) { return SetCtrlVal(p, c.control, v); }, c.value);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(InspectCtrl(p, c.control)->value, c.stored);
  }
}

TEST_F(ValueTest, ReadingADoubleIntoAnIntFailsButAnIntReadsAsADouble) {
  int i = -1;
  // The refused read leaves i at -1.
  EXPECT_EQ(GetCtrlVal(panel, MAIN_DBL, i), kErrWrongType);
  EXPECT_EQ(i, -1);
  double d = 0.0;
  // The int 5 widens to 5.0 when it is read into a double.
  EXPECT_EQ(GetCtrlVal(panel, MAIN_NUM, d), kOk);
  EXPECT_EQ(d, 5.0);
  // A command button has no value and a graph takes none, so both fail by kind rather than by
  // type.
  EXPECT_EQ(GetCtrlVal(panel, MAIN_BUTTON, i), kErrWrongKind);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_GRAPH, 1), kErrWrongKind);
}

TEST_F(ValueTest, ATextBoxAppendsEachTextAndResetTextBoxReplacesOrEmptiesIt) {
  // A string literal and a std::string are both accepted, and each call appends instead of
  // replacing.
  ASSERT_EQ(SetCtrlVal(panel, MAIN_BOX, "Inv. Analysis: \n"), kOk);
  ASSERT_EQ(SetCtrlVal(panel, MAIN_BOX, std::string("Iter. No = 1\n")), kOk);
  std::string text;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_BOX, text), kOk);
  EXPECT_EQ(text, "Inv. Analysis: \nIter. No = 1\n");
  ASSERT_EQ(ResetTextBox(panel, MAIN_BOX, "Calculating G matrix"), kOk);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_BOX, text), kOk);
  EXPECT_EQ(text, "Calculating G matrix");
  // Without a text the box is emptied; on a string control the call fails by kind.
  ASSERT_EQ(ResetTextBox(panel, MAIN_BOX), kOk);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_BOX, text), kOk);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ResetTextBox(panel, MAIN_STR, ""), kErrWrongKind);
}

TEST_F(ValueTest, RangeAndTypeAttributesCoerceTheValueTheyChange) {
  // Lowering the maximum to 3 pulls the current 5 down to 3.
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_NUM, Attr::MaxValue, 3), kOk);
  int i = 0;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_NUM, i), kOk);
  EXPECT_EQ(i, 3);
  // A minimum of 4, above the new maximum of 3, is refused, and a double minimum for an int
  // numeric fails by type.
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_NUM, Attr::MinValue, 4), kErrBadArgument);
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_NUM, Attr::MinValue, 0.5), kErrWrongType);
  // Switching to Double turns the stored 3 into 3.0 and lets later sets take fractions such as
  // 2.5.
  ASSERT_EQ(SetCtrlAttribute(panel, MAIN_NUM, Attr::ValueType, DataType::Double), kOk);
  double d = 0.0;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_NUM, d), kOk);
  EXPECT_EQ(d, 3.0);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_NUM, 2.5), kOk);
  // A string control has no range, so MinValue is not an attribute of it.
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_STR, Attr::MinValue, 1), kErrBadAttribute);
}

TEST_F(ValueTest, CommonAttributesAreTypedAndReadOnlyOnesRefuseWrites) {
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::Dimmed, 1), kOk);
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::LabelText, "Halt"), kOk);
  int dimmed = 0;
  std::string label;
  EXPECT_EQ(GetCtrlAttribute(panel, MAIN_BUTTON, Attr::Dimmed, dimmed), kOk);
  EXPECT_EQ(GetCtrlAttribute(panel, MAIN_BUTTON, Attr::LabelText, label), kOk);
  EXPECT_EQ(dimmed, 1);
  EXPECT_EQ(label, "Halt");
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::LabelText, 3), kErrWrongType);
  // ConstantName is read-only and refuses writes; XName is refused in the same way.
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::ConstantName, "X"), kErrBadAttribute);
  EXPECT_EQ(SetCtrlAttribute(panel, MAIN_BUTTON, Attr::XName, "x"), kErrBadAttribute);
  std::string name;
  // The callback name from the resource stays readable after binding.
  EXPECT_EQ(GetCtrlAttribute(panel, MAIN_RING, Attr::CallbackName, name), kOk);
  EXPECT_EQ(name, "RecordingCallback");
}

}  // namespace
}  // namespace zv::ui::testing
