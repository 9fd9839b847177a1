/*
 * Checks the pointer list: allocation, appending with PtrEnlist, inserting with PtrInsertlist
 * after a given node or at the front when that node is null, taking from the front with PtrDelist,
 * clearing and freeing. Values walks the chain from first along next, so each check on order tests
 * the links as well as the first, last and count fields. Further tests cover null lists, a list
 * that owns its records through unique_ptr and must release all of them, and a cleared list whose
 * pooled nodes serve later insertions.
 */
#include "modeling/engine/pointer_list.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace zv::model {
namespace {

// Collects each node's data in link order; the data is pushed into a vector of int, so this is
// only used with int lists.
template <class T>
std::vector<int> Values(const LList<T>& list) {
  std::vector<int> out;
  for (const LListNode<T>* node = list.first; node; node = node->next) out.push_back(node->data);
  return out;
}

// A record that counts how many of its kind are alive, to see the list free its data.
struct Counted {
  // The shared counter goes up in the constructor and down in the destructor, so it returns to 0
  // only once every record built against it has been destroyed.
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() { --*alive; }
  int* alive;
};

TEST(PointerList, EnlistAppendsAndInsertGoesAfterTheNodeOrToTheFront) {
  auto list = LListAlloc<int>();
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  // Insertion into an empty list makes the node first and last.
  LListNode<int>* two = PtrInsertlist(list.get(), 2, nullptr);
  EXPECT_EQ(list->first, two);
  EXPECT_EQ(list->last, two);
  LListNode<int>* four = PtrEnlist(list.get(), 4);
  // Inserting after node two puts 3 between 2 and 4; the null node on the next line puts 1 at the
  // front, giving 1, 2, 3, 4 with the last pointer still on four.
  PtrInsertlist(list.get(), 3, two);
  PtrInsertlist(list.get(), 1, nullptr);
  EXPECT_EQ(Values(*list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list->last, four);
  // After the last node the last pointer follows.
  LListNode<int>* five = PtrInsertlist(list.get(), 5, four);
  EXPECT_EQ(list->last, five);
  EXPECT_EQ(PtrEnlist(list.get(), 6), list->last);
  EXPECT_EQ(Values(*list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(list->count, 6);
  // LListFree takes the owning pointer itself and leaves it null, as the next line checks.
  LListFree(list);
  EXPECT_EQ(list, nullptr);
}

TEST(PointerList, DelistTakesFromTheFrontAndEmptiesTheLastPointer) {
  auto list = LListAlloc<int>();
  PtrEnlist(list.get(), 7);
  PtrEnlist(list.get(), 8);
  // Values come back in the order they were enlisted: 7 first, then 8.
  EXPECT_EQ(PtrDelist(list.get()), 7);
  EXPECT_EQ(PtrDelist(list.get()), 8);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  EXPECT_EQ(PtrDelist(list.get()), 0);  // empty list: nothing
  // A null list is refused quietly.
  EXPECT_EQ(PtrEnlist<int>(nullptr, 1), nullptr);
  EXPECT_EQ(PtrInsertlist<int>(nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(PtrDelist<int>(nullptr), 0);
}

TEST(PointerList, FreeReleasesEveryRecordEvenPastANullEntry) {
  int alive = 0;
  auto list = LListAlloc<std::unique_ptr<Counted>>();
  PtrEnlist(list.get(), std::make_unique<Counted>(&alive));
  // An empty unique_ptr sits between two live records; freeing must go on past it, or the third
  // record would keep alive at 1.
  PtrEnlist(list.get(), std::unique_ptr<Counted>());
  PtrEnlist(list.get(), std::make_unique<Counted>(&alive));
  EXPECT_EQ(alive, 2);
  LListFree(list);
  EXPECT_EQ(alive, 0);
}

TEST(PointerList, AClearedListReusesItsNodes) {
  auto list = LListAlloc<int>();
  for (int i = 0; i < 10; ++i) PtrEnlist(list.get(), i);
  LListClear(list.get());
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->first, nullptr);
  // Inserting each value at the front reverses the order to 9 down to 0, and the pool staying at
  // 10 nodes shows the cleared nodes were reused rather than new ones made.
  for (int i = 0; i < 10; ++i) PtrInsertlist(list.get(), i, nullptr);
  EXPECT_EQ(list->pool.size(), 10u);
  EXPECT_EQ(Values(*list), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

}  // namespace
}  // namespace zv::model
