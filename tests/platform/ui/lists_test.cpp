/*
 * Tests list and ring controls on the fixture panel through the item calls: where inserts land,
 * how the selection moves as items come and go, range and type checks, lookup by value or label,
 * and the empty list. MAIN_LIST starts empty and takes string values. MAIN_RING starts with A, B
 * and C, valued 10, 20 and 30, with B selected. Labels reads labels straight from the control's
 * model, so order can be checked without the calls under test.
 */
#include "tests/platform/ui/ui_fixture.h"

namespace zv::ui::testing {
namespace {

using ListTest = UiTest;

std::vector<std::string> Labels(int panel, int control) {
  std::vector<std::string> out;
  for (const ListItem& item : InspectCtrl(panel, control)->items) out.push_back(item.label);
  return out;
}

// -1 appends, and an index inserts before the item at that position, so Dev2 at index 1 falls
// between Dev1 and Dev3. With four items, index 5 and index -2 are out of range. An int value in
// this string list fails with kErrWrongType, and none of the failures adds an item.
TEST_F(ListTest, InsertionAtMinusOneAppendsAndAnIndexInsertsBeforeThatItem) {
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, -1, "Dev1", "Dev1: E Series DAQ"), kOk);
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, -1, "Dev3", "Dev3"), kOk);
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, 1, "Dev2", "Dev2"), kOk);
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, 0, "Dev0", "Dev0"), kOk);
  EXPECT_EQ(Labels(panel, MAIN_LIST), (std::vector<std::string>{"Dev0", "Dev1", "Dev2", "Dev3"}));
  int count = 0;
  EXPECT_EQ(GetNumListItems(panel, MAIN_LIST, count), kOk);
  EXPECT_EQ(count, 4);
  std::string value;
  EXPECT_EQ(GetValueFromIndex(panel, MAIN_LIST, 1, value), kOk);
  EXPECT_EQ(value, "Dev1: E Series DAQ");
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, 5, "Far", "Far"), kErrIndexRange);
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, -2, "Far", "Far"), kErrIndexRange);
  EXPECT_EQ(InsertListItem(panel, MAIN_LIST, -1, "Typed", 3), kErrWrongType);
  EXPECT_EQ(Labels(panel, MAIN_LIST).size(), 4u);
}

TEST_F(ListTest, TheSelectedItemStaysSelectedWhenItemsAreInsertedOrDeletedAround) {
  // Ring items A(10) B(20) C(30), B selected by the resource default.
  int index = -2;
  ASSERT_EQ(GetCtrlIndex(panel, MAIN_RING, index), kOk);
  ASSERT_EQ(index, 1);
  // Z at index 0 pushes B to index 2, and the selection follows B, so the value stays 20; deleting
  // Z moves B back.
  ASSERT_EQ(InsertListItem(panel, MAIN_RING, 0, "Z", 0), kOk);
  int value = 0;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, value), kOk);
  EXPECT_EQ(value, 20);
  ASSERT_EQ(DeleteListItem(panel, MAIN_RING, 0, 1), kOk);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, value), kOk);
  EXPECT_EQ(value, 20);
  // Deleting the selected item selects the one that takes its place, or the new last one.
  ASSERT_EQ(DeleteListItem(panel, MAIN_RING, 1, 1), kOk);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, value), kOk);
  EXPECT_EQ(value, 30);
  ASSERT_EQ(DeleteListItem(panel, MAIN_RING, 1, -1), kOk);
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, value), kOk);
  EXPECT_EQ(value, 10);
}

TEST_F(ListTest, OutOfRangeIndexesFailAndLeaveTheListAsItWas) {
  struct Case {
    const char* name;
    int (*call)(int panel);
  };
  // Every case has an index or count outside the three items; "delete none" shows that a count of
  // 0 is out of range too. Each case must return kErrIndexRange and leave the labels and the
  // selection at index 1.
  const Case cases[] = {
      {"select past the end", [](int p) { return SetCtrlIndex(p, MAIN_RING, 3); }},
      {"select -1", [](int p) { return SetCtrlIndex(p, MAIN_RING, -1); }},
      {"delete past the end", [](int p) { return DeleteListItem(p, MAIN_RING, 3, 1); }},
      {"delete too many", [](int p) { return DeleteListItem(p, MAIN_RING, 1, 3); }},
      {"delete none", [](int p) { return DeleteListItem(p, MAIN_RING, 0, 0); }},
      {"label past the end",
       [](int p) {
         std::string label;
         return GetLabelFromIndex(p, MAIN_RING, 3, label);
       }},
      {"replace past the end", [](int p) { return ReplaceListItem(p, MAIN_RING, 3, "D", 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(panel), kErrIndexRange);
    EXPECT_EQ(Labels(panel, MAIN_RING), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(InspectCtrl(panel, MAIN_RING)->selected, 1);
  }
}

TEST_F(ListTest, ARingSetToAValueItDoesNotHoldFailsAndKeepsItsSelection) {
  // The ring holds int values. 1 is not among 10, 20 and 30, so it gives kErrValueNotFound, and a
  // string or double gives kErrWrongType; neither failure moves the selection from 30.
  EXPECT_EQ(SetCtrlVal(panel, MAIN_RING, 30), kOk);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_RING, 1), kErrValueNotFound);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_RING, "B"), kErrWrongType);
  EXPECT_EQ(SetCtrlVal(panel, MAIN_RING, 20.0), kErrWrongType);
  int value = 0;
  EXPECT_EQ(GetCtrlVal(panel, MAIN_RING, value), kOk);
  EXPECT_EQ(value, 30);
  int index = -1;
  // A failed lookup leaves the index as it was, and label lookup is case sensitive ("c" does not
  // match "C").
  EXPECT_EQ(GetIndexFromValue(panel, MAIN_RING, index, 10), kOk);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(GetIndexFromValue(panel, MAIN_RING, index, 11), kErrValueNotFound);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(GetIndexFromLabel(panel, MAIN_RING, index, "C"), kOk);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(GetIndexFromLabel(panel, MAIN_RING, index, "c"), kErrValueNotFound);
  EXPECT_EQ(index, 2);
}

TEST_F(ListTest, AnEmptyListHasIndexMinusOneAndNoValue) {
  // An empty list reports index -1. GetCtrlVal fails with kErrNoItems and does not touch the
  // string, and clearing the list brings the index back to -1.
  int index = 0;
  EXPECT_EQ(GetCtrlIndex(panel, MAIN_LIST, index), kOk);
  EXPECT_EQ(index, -1);
  std::string value = "untouched";
  EXPECT_EQ(GetCtrlVal(panel, MAIN_LIST, value), kErrNoItems);
  EXPECT_EQ(value, "untouched");
  ASSERT_EQ(InsertListItem(panel, MAIN_LIST, -1, "Dev1", "Dev1"), kOk);
  EXPECT_EQ(GetCtrlIndex(panel, MAIN_LIST, index), kOk);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(ClearListCtrl(panel, MAIN_LIST), kOk);
  EXPECT_EQ(GetCtrlIndex(panel, MAIN_LIST, index), kOk);
  EXPECT_EQ(index, -1);
}

TEST_F(ListTest, ADuplicateLabelOrValueIsFoundAtItsFirstOccurrence) {
  ASSERT_EQ(InsertListItem(panel, MAIN_LIST, -1, "M1", "M1"), kOk);
  ASSERT_EQ(InsertListItem(panel, MAIN_LIST, -1, "M2", "M2"), kOk);
  // "M1" is held at indexes 0 and 2; setting that value selects index 0.
  ASSERT_EQ(InsertListItem(panel, MAIN_LIST, -1, "M1", "M1"), kOk);
  ASSERT_EQ(SetCtrlVal(panel, MAIN_LIST, "M1"), kOk);
  int index = -1;
  EXPECT_EQ(GetCtrlIndex(panel, MAIN_LIST, index), kOk);
  EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace zv::ui::testing
