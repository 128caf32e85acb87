/*
 * Holds a short ordered list of ints that allocates nothing until room for more than four is
 * needed. Reading goes through begin() and size(), which choose between the inline array and the
 * heap vector by one special value of the size field. Every insertion ends in the range insert,
 * which moves the list to the heap when the array is too small. That move is one way: neither
 * clear nor erase brings a list back inline.
 */
#pragma once
// The indices of the shapes on one side of a piece: most sides hold a shape or
// two, kept in place; only longer lists go to the heap.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class ShapeIndices
{
public:
  using value_type = int;
  using iterator = int*;
  using const_iterator = const int*;
  using size_type = std::size_t;

  iterator begin() { return onHeap() ? m_heap.data() : m_inline; }
  iterator end() { return begin() + size(); }
  const_iterator begin() const { return onHeap() ? m_heap.data() : m_inline; }
  const_iterator end() const { return begin() + size(); }
  std::size_t size() const { return onHeap() ? m_heap.size() : m_size; }
  bool empty() const { return size() == 0; }
  int front() const { return *begin(); }
  int back() const { return *(end() - 1); }
  int operator[](std::size_t i) const { return begin()[i]; }

  void clear()
  {
    if (onHeap())
      m_heap.clear();
    else
      m_size = 0;
  }
  void reserve(std::size_t n)
  {
    if (onHeap())
      m_heap.reserve(n);
    else if (n > kInline)
      spill(n);
  }
  // v is a copy, so pushing an element of this same list still meets the range insert's rule
  // against overlapping input.
  void push_back(int v) { insert(end(), &v, &v + 1); }
  iterator insert(const_iterator pos, int v) { return insert(pos, &v, &v + 1); }
  // [first, last) must not lie in this list.
  iterator insert(const_iterator pos, const int* first, const int* last)
  {
    // Kept as an offset because spilling or vector growth moves the elements and would leave pos
    // pointing at the old storage.
    const auto at = pos - begin();
    const auto n = static_cast<std::size_t>(last - first);
    if (!onHeap() && m_size + n > kInline)
      spill(m_size + n);
    if (onHeap()) {
      m_heap.insert(m_heap.begin() + at, first, last);
      return m_heap.data() + at;
    }
    // Copies from the back since the ranges overlap: putting 5 at position 1 of 7 8 9 first moves
    // 9, then 8, and gives 7 5 8 9.
    std::copy_backward(m_inline + at, m_inline + m_size, m_inline + m_size + n);
    std::copy(first, last, m_inline + at);
    m_size += static_cast<std::uint32_t>(n);
    return m_inline + at;
  }
  iterator erase(const_iterator first, const_iterator last)
  {
    const auto at = first - begin(), n = last - first;
    if (onHeap()) {
      m_heap.erase(m_heap.begin() + at, m_heap.begin() + at + n);
      return m_heap.data() + at;
    }
    std::copy(m_inline + at + n, m_inline + m_size, m_inline + at);
    m_size -= static_cast<std::uint32_t>(n);
    return m_inline + at;
  }

  friend bool operator==(const ShapeIndices& x, const ShapeIndices& y)
  {
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  }
  friend bool operator!=(const ShapeIndices& x, const ShapeIndices& y) { return !(x == y); }
  friend bool operator==(const ShapeIndices& x, const std::vector<int>& y)
  {
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  }
  friend bool operator==(const std::vector<int>& x, const ShapeIndices& y) { return y == x; }
  friend bool operator!=(const ShapeIndices& x, const std::vector<int>& y) { return !(x == y); }
  friend bool operator!=(const std::vector<int>& x, const ShapeIndices& y) { return !(y == x); }

private:
  static constexpr std::uint32_t kInline = 4;
  // m_size past kInline: the list lives in m_heap.
  static constexpr std::uint32_t kOnHeap = UINT32_MAX;

  bool onHeap() const { return m_size == kOnHeap; }
  void spill(std::size_t capacity)
  {
    m_heap.reserve(std::max<std::size_t>(capacity, 2 * kInline));
    // The elements must be copied while m_size is still their count; the next line overwrites it
    // with the heap mark.
    m_heap.assign(m_inline, m_inline + m_size);
    m_size = kOnHeap;
  }

  // Counts the inline elements, or equals kOnHeap, in which case m_inline is stale and m_heap
  // holds the size.
  std::uint32_t m_size = 0;
  int m_inline[kInline] = {};
  std::vector<int> m_heap;
};

}  // namespace ShapeKernel
}  // namespace QRN
