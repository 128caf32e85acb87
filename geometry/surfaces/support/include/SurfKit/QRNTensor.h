#pragma once
// A dense array of N dimensions over T, elements in one flat array, the last
// index running fastest: (i, j) at i x size(1) + j, (i, j, k) at
// (i x size(1) + j) x size(2) + k. A surface's control net has its rows along u.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>

template <typename T, int N>
class QRNTensor
{
  static_assert(N >= 1, "a tensor has at least one dimension");

public:
  QRNTensor() { m_sizes.fill(0); }
  template <typename... Sizes,
            typename = std::enable_if_t<sizeof...(Sizes) == N && (std::is_integral_v<Sizes> && ...)>>
  explicit QRNTensor(Sizes... sizes)
  {
    m_sizes.fill(0);
    allocate(sizes...);
  }
  QRNTensor(const QRNTensor& other) : m_count(other.m_count), m_sizes(other.m_sizes)
  {
    if (m_count > 0) {
      m_elements.reset(new T[m_count]);
      std::copy(other.m_elements.get(), other.m_elements.get() + m_count, m_elements.get());
    }
  }
  QRNTensor& operator=(const QRNTensor& other)
  {
    if (this != &other) {
      std::unique_ptr<T[]> elements;
      if (other.m_count > 0) {
        elements.reset(new T[other.m_count]);
        std::copy(other.m_elements.get(), other.m_elements.get() + other.m_count, elements.get());
      }
      m_elements = std::move(elements);
      m_count = other.m_count;
      m_sizes = other.m_sizes;
    }
    return *this;
  }
  ~QRNTensor() = default;
  // Exchanges elements and sizes without copying.
  void swap(QRNTensor& other) noexcept
  {
    m_elements.swap(other.m_elements);
    std::swap(m_count, other.m_count);
    m_sizes.swap(other.m_sizes);
  }

  // Frees the old elements and allocates the product of the sizes, every element
  // zero (no array when the count is 0); a negative size counts as 0.
  template <typename... Sizes>
  void allocate(Sizes... sizes)
  {
    static_assert(sizeof...(Sizes) == N, "one size per dimension");
    const std::int32_t given[N] = {static_cast<std::int32_t>(sizes)...};
    long long count = 1;
    for (int d = 0; d < N; ++d) {
      m_sizes[d] = std::max<std::int32_t>(given[d], 0);
      count *= m_sizes[d];
    }
    m_elements.reset(count > 0 ? new T[count]() : nullptr);
    m_count = count;
  }

  int size(int dimension) const { return m_sizes[dimension]; }
  long long count() const { return m_count; }
  T* data() { return m_elements.get(); }
  const T* data() const { return m_elements.get(); }

  // Indices are not checked.
  template <typename... Indices>
  T& operator()(Indices... indices)
  {
    return m_elements[offset(indices...)];
  }
  template <typename... Indices>
  const T& operator()(Indices... indices) const
  {
    return m_elements[offset(indices...)];
  }

private:
  template <typename... Indices>
  long long offset(Indices... indices) const
  {
    static_assert(sizeof...(Indices) == N, "one index per dimension");
    const long long given[N] = {static_cast<long long>(indices)...};
    long long at = given[0];
    for (int d = 1; d < N; ++d)
      at = at * m_sizes[d] + given[d];
    return at;
  }

  std::unique_ptr<T[]> m_elements;
  long long m_count = 0;
  std::array<std::int32_t, N> m_sizes;
};
