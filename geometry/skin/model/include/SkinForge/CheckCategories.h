#pragma once
// A set of validation categories held as one 64-bit word: the skin marks
// categories invalidated on every mesh element made or removed, where an
// ordered set cost a tree walk each time. It reads like std::set<int>
// (ascending iteration, count, insert, erase). Only 0 (a model file's
// unnamed entry) to 63 are held: inserting another category does nothing
// and it is never counted (the named ones are 1 to 18).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <set>

class CheckCategories
{
public:
  static constexpr int kEnd = 64;

  // Steps over the categories held, ascending; end() stands at kEnd.
  class const_iterator
  {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = int;

    const_iterator() = default;
    int operator*() const { return m_at; }
    const_iterator& operator++()
    {
      const std::uint64_t above = m_at >= kEnd - 1 ? 0 : m_bits & (~std::uint64_t{0} << (m_at + 1));
      m_at = above ? __builtin_ctzll(above) : kEnd;
      return *this;
    }
    const_iterator operator++(int)
    {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    // Before begin() this is undefined, as for any container.
    const_iterator& operator--()
    {
      const std::uint64_t below = m_at <= 0 ? 0 : m_bits & (~std::uint64_t{0} >> (kEnd - m_at));
      m_at = below ? kEnd - 1 - __builtin_clzll(below) : -1;
      return *this;
    }
    const_iterator operator--(int)
    {
      const_iterator was = *this;
      --*this;
      return was;
    }
    bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
    bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

  private:
    friend class CheckCategories;
    const_iterator(std::uint64_t bits, int at) : m_bits(bits), m_at(at) {}
    std::uint64_t m_bits = 0;
    int m_at = kEnd;
  };
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using value_type = int;
  using size_type = std::size_t;

  CheckCategories() = default;
  CheckCategories(std::initializer_list<int> categories) : m_bits(bitsOf(categories)) {}

  static constexpr bool held(int category) { return category >= 0 && category < kEnd; }
  static constexpr std::uint64_t bitOf(int category) { return held(category) ? std::uint64_t{1} << category : 0; }
  static constexpr std::uint64_t bitsOf(std::initializer_list<int> categories)
  {
    std::uint64_t bits = 0;
    for (int category : categories)
      bits |= bitOf(category);
    return bits;
  }

  void insert(int category) { m_bits |= bitOf(category); }
  void insertAll(std::uint64_t bits) { m_bits |= bits; }
  // How many were erased (0 or 1), as std::set::erase.
  std::size_t erase(int category)
  {
    const std::size_t was = count(category);
    m_bits &= ~bitOf(category);
    return was;
  }
  void eraseAll(std::uint64_t bits) { m_bits &= ~bits; }
  void clear() { m_bits = 0; }

  std::size_t count(int category) const { return (m_bits & bitOf(category)) ? 1 : 0; }
  bool empty() const { return m_bits == 0; }
  std::size_t size() const { return static_cast<std::size_t>(__builtin_popcountll(m_bits)); }
  std::uint64_t bits() const { return m_bits; }

  const_iterator begin() const { return {m_bits, m_bits ? __builtin_ctzll(m_bits) : kEnd}; }
  const_iterator end() const { return {m_bits, kEnd}; }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  std::set<int> toSet() const { return std::set<int>(begin(), end()); }

  friend bool operator==(const CheckCategories& a, const CheckCategories& b) { return a.m_bits == b.m_bits; }
  friend bool operator!=(const CheckCategories& a, const CheckCategories& b) { return a.m_bits != b.m_bits; }
  friend bool operator==(const CheckCategories& a, const std::set<int>& b) { return a.toSet() == b; }
  friend bool operator==(const std::set<int>& a, const CheckCategories& b) { return a == b.toSet(); }
  friend bool operator!=(const CheckCategories& a, const std::set<int>& b) { return !(a == b); }
  friend bool operator!=(const std::set<int>& a, const CheckCategories& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const CheckCategories& c)
  {
    out << '{';
    const char* gap = "";
    for (int category : c) {
      out << gap << category;
      gap = ", ";
    }
    return out << '}';
  }

private:
  std::uint64_t m_bits = 0;
};
