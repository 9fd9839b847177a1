#pragma once
// The ordered list container of the project database. Positions are 1-based; position 0
// (kEndOfList) is "the end": insertion appends, get and remove take the last item. A position
// below 0 or beyond the end is an error (-1 or null) that changes nothing, as is a null list.
// RecordList<T> owns its records (std::unique_ptr): removing hands a record back, clearing and
// disposing free them. IntList holds plain ints. Create with ListCreate<ListType>().

#include <memory>
#include <utility>
#include <vector>

namespace zv::lists {

/// Position meaning the end of a list: insertion there appends, get and remove take the last item.
inline constexpr int kEndOfList = 0;

/// An ordered sequence of items addressed by 1-based position.
template <class Item>
class PositionedList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }

  /// Index into the item vector of an existing item at position (kEndOfList = last), or -1.
  long IndexOf(int position) const {
    if (position == kEndOfList) return items_.empty() ? -1 : static_cast<long>(items_.size()) - 1;
    if (position < 1 || position > Count()) return -1;
    return position - 1;
  }

  /// Inserts item before position (1..count+1; kEndOfList appends). Returns 0, or -1 for any
  /// other position, in which case item is not moved from.
  int Insert(Item&& item, int position) {
    if (position == kEndOfList) position = Count() + 1;
    if (position < 1 || position > Count() + 1) return -1;
    items_.insert(items_.begin() + (position - 1), std::move(item));
    return 0;
  }

  Item& At(long index) { return items_[static_cast<std::size_t>(index)]; }
  const Item& At(long index) const { return items_[static_cast<std::size_t>(index)]; }

  /// Takes the item at a valid index out of the list.
  Item Take(long index) {
    Item item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
  }

  void Clear() { items_.clear(); }

 private:
  std::vector<Item> items_;
};

/// A list that owns records of type T.
template <class T>
using RecordList = PositionedList<std::unique_ptr<T>>;

/// A list of int values.
using IntList = PositionedList<int>;

template <class ListType>
using ListHandle = std::unique_ptr<ListType>;

/// A new empty list, e.g. ListCreate<RecordList<IDInfo>>() or ListCreate<IntList>().
template <class ListType>
ListHandle<ListType> ListCreate() {
  return std::make_unique<ListType>();
}

/// Number of items; 0 for a null list.
template <class Item>
int ListNumItems(const PositionedList<Item>* list) {
  return list == nullptr ? 0 : list->Count();
}

/// Inserts record before position (1..count+1; kEndOfList appends). Returns 0 and takes the
/// record; on -1 (null list or bad position) the list is unchanged and the record stays with
/// the caller: ListInsertItem(list, std::move(record), kEndOfList).
template <class T>
int ListInsertItem(RecordList<T>* list, std::unique_ptr<T>&& record, int position) {
  return list == nullptr ? -1 : list->Insert(std::move(record), position);
}

/// Inserts value before position (1..count+1; kEndOfList appends). Returns 0, or -1 (null list
/// or bad position; list unchanged).
inline int ListInsertItem(IntList* list, int value, int position) {
  return list == nullptr ? -1 : list->Insert(std::move(value), position);
}

/// The record at position (kEndOfList = last), still owned by the list; null when there is none.
template <class T>
T* ListGetItem(const RecordList<T>* list, int position) {
  const long index = list == nullptr ? -1 : list->IndexOf(position);
  return index < 0 ? nullptr : list->At(index).get();
}

/// Copies the value at position (kEndOfList = last) into value. Returns 0, or -1 (value
/// untouched) when there is none.
inline int ListGetItem(const IntList* list, int position, int& value) {
  const long index = list == nullptr ? -1 : list->IndexOf(position);
  if (index < 0) return -1;
  value = list->At(index);
  return 0;
}

/// Takes the record at position (kEndOfList = last) out of the list and hands it to the caller;
/// dropping the result frees it. Null (list unchanged) when there is none.
template <class T>
std::unique_ptr<T> ListRemoveItem(RecordList<T>* list, int position) {
  const long index = list == nullptr ? -1 : list->IndexOf(position);
  return index < 0 ? nullptr : list->Take(index);
}

/// Removes the value at position (kEndOfList = last). Returns 0, or -1 (list unchanged).
inline int ListRemoveItem(IntList* list, int position) {
  const long index = list == nullptr ? -1 : list->IndexOf(position);
  if (index < 0) return -1;
  list->Take(index);
  return 0;
}

/// Empties the list, freeing every record it owns. A null list is left alone.
template <class Item>
void ListClear(PositionedList<Item>* list) {
  if (list != nullptr) list->Clear();
}

/// A new list holding copies of the records of `list`, in its order (empty for a null list).
template <class T>
ListHandle<RecordList<T>> ListCopy(const RecordList<T>* list) {
  ListHandle<RecordList<T>> copy = ListCreate<RecordList<T>>();
  for (int position = 1; position <= ListNumItems(list); ++position) {
    const T* record = ListGetItem(list, position);
    copy->Insert(record != nullptr ? std::make_unique<T>(*record) : nullptr, kEndOfList);
  }
  return copy;
}

/// Frees the list and everything it owns; the handle becomes null.
template <class ListType>
void ListDispose(ListHandle<ListType>& list) {
  list.reset();
}

// The same operations on a handle, so callers need not write .get().
template <class Item>
int ListNumItems(const ListHandle<PositionedList<Item>>& list) {
  return ListNumItems(list.get());
}
template <class T>
int ListInsertItem(const ListHandle<RecordList<T>>& list, std::unique_ptr<T>&& record, int position) {
  return ListInsertItem(list.get(), std::move(record), position);
}
inline int ListInsertItem(const ListHandle<IntList>& list, int value, int position) {
  return ListInsertItem(list.get(), value, position);
}
template <class T>
T* ListGetItem(const ListHandle<RecordList<T>>& list, int position) {
  return ListGetItem(list.get(), position);
}
inline int ListGetItem(const ListHandle<IntList>& list, int position, int& value) {
  return ListGetItem(list.get(), position, value);
}
template <class T>
std::unique_ptr<T> ListRemoveItem(const ListHandle<RecordList<T>>& list, int position) {
  return ListRemoveItem(list.get(), position);
}
inline int ListRemoveItem(const ListHandle<IntList>& list, int position) {
  return ListRemoveItem(list.get(), position);
}
template <class Item>
void ListClear(const ListHandle<PositionedList<Item>>& list) {
  ListClear(list.get());
}

}  // namespace zv::lists
