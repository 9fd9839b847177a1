/*
 * Tests the list API over owned records and over plain ints. Positions count from 1, and
 * kEndOfList addresses the end. Out-of-range positions fail with -1 or null and leave both the
 * list and the caller's record as they were, and removal hands ownership back to the caller.
 * Record keeps a shared live count, and the tests compare it with absolute numbers, so each test
 * relies on it being 0 when it starts.
 */
#include "platform/lists/lists.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace zv::lists {
namespace {

// A record that counts its live instances, so the tests see what the list frees.
struct Record {
  // alive goes up here and down in the destructor, so it always equals the number of Records not
  // yet destroyed.
  explicit Record(int k) : key(k) { ++alive; }
  ~Record() { --alive; }
  int key;
  static int alive;
};
int Record::alive = 0;

std::unique_ptr<Record> Make(int key) {
  return std::make_unique<Record>(key);
}

// Concatenates the keys from position 1 up to the count, so "415236" reads as six single-digit
// keys in list order; a key above 9 would make the string ambiguous.
std::string Keys(const ListHandle<RecordList<Record>>& list) {
  std::string keys;
  for (int i = 1; i <= ListNumItems(list); ++i) keys += std::to_string(ListGetItem(list, i)->key);
  return keys;
}

TEST(RecordLists, PositionZeroAppendsAndPositionsAreOneBased) {
  auto list = ListCreate<RecordList<Record>>();
  EXPECT_EQ(ListNumItems(list), 0);
  EXPECT_EQ(ListGetItem(list, 1), nullptr);
  for (int key = 1; key <= 3; ++key) ASSERT_EQ(ListInsertItem(list, Make(key), kEndOfList), 0);
  EXPECT_EQ(Keys(list), "123");
  EXPECT_EQ(ListGetItem(list, kEndOfList)->key, 3);  // "end" reads the last item

  // Inserting at a position puts the record before the item there; count + 1 appends.
  ASSERT_EQ(ListInsertItem(list, Make(4), 1), 0);
  // After 4 goes in at 1 the list is 4,1,2,3. Position 3 holds 2, so 5 goes before it, giving
  // 4,1,5,2,3. With five items, position 6 is count + 1, so 6 is appended.
  ASSERT_EQ(ListInsertItem(list, Make(5), 3), 0);
  ASSERT_EQ(ListInsertItem(list, Make(6), 6), 0);
  EXPECT_EQ(Keys(list), "415236");
  // Dispose frees every record and nulls the handle, as the next two checks show.
  ListDispose(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(Record::alive, 0);
}

TEST(RecordLists, PositionsOutOfRangeFailAndChangeNothing) {
  auto list = ListCreate<RecordList<Record>>();
  ListInsertItem(list, Make(1), kEndOfList);
  ListInsertItem(list, Make(2), kEndOfList);
  for (int position : {-1, 4, 100}) {  // insertion accepts 1..count + 1
    SCOPED_TRACE(position);
    // A fresh record each round, because the check after the refused insert reads it.
    auto record = Make(9);
    EXPECT_EQ(ListInsertItem(list, std::move(record), position), -1);
    ASSERT_NE(record, nullptr);  // a refused record stays with the caller
    EXPECT_EQ(record->key, 9);
  }
  // Position 3 is count + 1 with two items: insertion would accept it, but get and remove do not.
  for (int position : {-1, 3, 100}) {  // get and remove accept 1..count
    SCOPED_TRACE(position);
    EXPECT_EQ(ListGetItem(list, position), nullptr);
    EXPECT_EQ(ListRemoveItem(list, position), nullptr);
  }
  EXPECT_EQ(Keys(list), "12");
  EXPECT_EQ(Record::alive, 2);
}

TEST(RecordLists, RemovingHandsTheRecordBackAndClearFreesTheRest) {
  auto list = ListCreate<RecordList<Record>>();
  for (int key = 1; key <= 4; ++key) ListInsertItem(list, Make(key), kEndOfList);
  std::unique_ptr<Record> second = ListRemoveItem(list, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->key, 2);
  EXPECT_EQ(Keys(list), "134");
  // The returned pointer is a discarded temporary, so key 4, the last item, is destroyed at the
  // end of this statement.
  ListRemoveItem(list, kEndOfList);  // dropped at once
  EXPECT_EQ(Keys(list), "13");
  // Keys 1 and 3 are still in the list, and key 2 is held by second.
  EXPECT_EQ(Record::alive, 3);
  ListClear(list);
  EXPECT_EQ(ListNumItems(list), 0);
  EXPECT_EQ(Record::alive, 1);  // only the one handed back
  second.reset();
  EXPECT_EQ(Record::alive, 0);
}

TEST(RecordLists, ANullListIsEmptyAndRefusesEverything) {
  // A default handle holds no list; every call below must treat it as empty.
  ListHandle<RecordList<Record>> none;
  EXPECT_EQ(ListNumItems(none), 0);
  EXPECT_EQ(ListGetItem(none, 1), nullptr);
  EXPECT_EQ(ListInsertItem(none, Make(1), kEndOfList), -1);
  EXPECT_EQ(ListRemoveItem(none, 1), nullptr);
  ListClear(none);
  ListDispose(none);
  EXPECT_EQ(Record::alive, 0);
}

TEST(IntLists, KeysAreAppendedAndReadByPosition) {
  auto keys = ListCreate<IntList>();
  int key = 7;
  ASSERT_EQ(ListInsertItem(keys, key, kEndOfList), 0);
  ASSERT_EQ(ListInsertItem(keys, 3, kEndOfList), 0);
  // Inserting 5 at position 2 puts it before 3, so the order is 7,5,3.
  ASSERT_EQ(ListInsertItem(keys, 5, 2), 0);
  EXPECT_EQ(ListNumItems(keys), 3);
  // -99 is a sentinel: a failed get must not write to value.
  int value = -99;
  const int expected[] = {7, 5, 3};
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(ListGetItem(keys, i, value), 0);
    EXPECT_EQ(value, expected[i - 1]);
  }
  value = -99;
  EXPECT_EQ(ListGetItem(keys, 4, value), -1);
  EXPECT_EQ(ListGetItem(keys, -1, value), -1);
  EXPECT_EQ(value, -99);
  // With three items, position 5 is count + 2, beyond the append position.
  EXPECT_EQ(ListInsertItem(keys, 1, 5), -1);
  EXPECT_EQ(ListRemoveItem(keys, 1), 0);
  // Removing at 1 left two items, so position 3 is out of range.
  EXPECT_EQ(ListRemoveItem(keys, 3), -1);
  ASSERT_EQ(ListGetItem(keys, 1, value), 0);
  EXPECT_EQ(value, 5);
  ListClear(keys);
  EXPECT_EQ(ListNumItems(keys), 0);
  ListDispose(keys);
  // After dispose the handle reads as empty, like the null handle above.
  EXPECT_EQ(ListNumItems(keys), 0);
}

}  // namespace
}  // namespace zv::lists
