#pragma once
// The list interfaces the skin hands out: an ordered list of pointers and an
// iterator over it whose forward walk survives the erasure of the element
// under it (ListImpl.h), a minimal forward iterator, and nothing else. T is
// always a pointer type; "null" is T's null pointer. Not thread-safe.

namespace QRN {
namespace CompGeom {
namespace Utility {

template <typename T>
class List
{
public:
  virtual ~List() = default;
  virtual bool isEmpty() const = 0;
  virtual void pushFront(T element) = 0;
  virtual void pushBack(T element) = 0;
  virtual bool contains(T element) const = 0;
  // Erases the first equal element and returns it; null when none is equal.
  virtual T remove(T element) = 0;
  virtual T popFront() = 0;
  virtual T popBack() = 0;
  // Detaches every live iterator, then erases every element.
  virtual void clear() = 0;
  virtual unsigned int size() const = 0;
  virtual T front() const = 0;
  virtual T back() const = 0;
};

template <typename T>
class ListIterator
{
public:
  virtual ~ListIterator() = default;
  // Attaches to the other iterator's list, one step beyond its position, in
  // its direction; false for another class of iterator (nothing changes) or
  // an empty list.
  virtual bool firstAfter(ListIterator<T>& other) = 0;
  // Forward from the first element; false for another class of list
  // (nothing changes) or an empty list.
  virtual bool first(List<T>& list) = 0;
  // Backward from the last element; as `first`.
  virtual bool last(List<T>& list) = 0;
  virtual T current() const = 0;
  virtual T peekNext() const = 0;
  virtual T peekPrevious() const = 0;
  virtual void advance() = 0;
  virtual bool isEnd() const = 0;
  // The current element without the end test.
  virtual T value() const = 0;
};

// A forward iterator handed over to the caller, who frees it with `release`.
template <typename T>
class Iterator
{
public:
  virtual T current() const = 0;
  virtual void next() = 0;
  virtual void release() = 0;
  virtual ~Iterator() = default;
};

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
