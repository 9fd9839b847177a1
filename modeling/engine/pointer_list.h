#pragma once
// Singly linked pointer list of the engine: a head {first, last} and nodes {data, next}, in
// insertion order. The list owns its nodes and their data (data of type T, typically a
// std::unique_ptr to a heap record, so that freeing a node frees the record). Nodes taken off
// the list are kept for reuse, so a list that is emptied and refilled allocates only when it
// holds more nodes than ever before. No positions: nodes are addressed by pointer.

#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace zv::model {

template <class T>
struct LListNode {
  T data{};
  LListNode* next = nullptr;
};

template <class T>
struct LList {
  LListNode<T>* first = nullptr;
  LListNode<T>* last = nullptr;
  int count = 0;  // nodes on the list

  // Storage of every node the list has made (stable addresses) and the nodes free for reuse.
  std::deque<LListNode<T>> pool;
  std::vector<LListNode<T>*> spare;
};

namespace detail {

template <class T>
LListNode<T>* TakeNode(LList<T>* list, T data) {
  LListNode<T>* node;
  if (!list->spare.empty()) {
    node = list->spare.back();
    list->spare.pop_back();
  } else {
    node = &list->pool.emplace_back();
  }
  node->data = std::move(data);
  node->next = nullptr;
  ++list->count;
  return node;
}

}  // namespace detail

/// A new empty list (first and last null).
template <class T>
std::unique_ptr<LList<T>> LListAlloc() {
  return std::make_unique<LList<T>>();
}

/// Appends a node holding data; an empty list gets it as first and last node. Returns the new
/// node; null (data dropped) when list is null.
template <class T>
LListNode<T>* PtrEnlist(LList<T>* list, std::type_identity_t<T> data) {
  if (!list) return nullptr;
  LListNode<T>* node = detail::TakeNode(list, std::move(data));
  if (list->last) {
    list->last->next = node;
  } else {
    list->first = node;
  }
  list->last = node;
  return node;
}

/// Inserts a node holding data after the node `after` (a node of this list), or at the front
/// when `after` is null; on an empty list the node becomes first and last, and the last-node
/// pointer follows an insertion after the last node. Returns the new node; null when list is
/// null.
template <class T>
LListNode<T>* PtrInsertlist(LList<T>* list, std::type_identity_t<T> data,
                            std::type_identity_t<LListNode<T>>* after) {
  if (!list) return nullptr;
  LListNode<T>* node = detail::TakeNode(list, std::move(data));
  if (!after) {
    node->next = list->first;
    list->first = node;
    if (!list->last) list->last = node;
    return node;
  }
  node->next = after->next;
  after->next = node;
  if (list->last == after) list->last = node;
  return node;
}

/// Removes the first node and returns its data (the node is kept for reuse); T{} when the list
/// is empty or null. The last-node pointer is cleared when the list becomes empty.
template <class T>
T PtrDelist(LList<T>* list) {
  if (!list || !list->first) return T{};
  LListNode<T>* node = list->first;
  list->first = node->next;
  if (!list->first) list->last = nullptr;
  T data = std::move(node->data);
  node->data = T{};
  node->next = nullptr;
  list->spare.push_back(node);
  --list->count;
  return data;
}

/// Removes every node from the front, releasing each node's data; the nodes stay for reuse.
template <class T>
void LListClear(LList<T>* list) {
  if (!list) return;
  while (list->first) PtrDelist(list);
}

/// Empties the list, releasing the data of every node (a null data entry does not stop it),
/// then frees the list itself; list is null afterwards.
template <class T>
void LListFree(std::unique_ptr<LList<T>>& list) {
  LListClear(list.get());
  list.reset();
}

}  // namespace zv::model
