#pragma once
// An owning list with a cursor: `create` builds and appends an element (null
// when its constructor throws), `remove` and `clear` delete. Not thread-safe.

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <utility>

namespace QRN {
namespace CompGeom {
namespace Containers {

template <typename T>
class PtrList
{
public:
  PtrList() = default;
  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;
  virtual ~PtrList() = default;

  template <typename... Args>
  T* create(Args&&... args)
  {
    try {
      m_items.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    } catch (...) {
      return nullptr;
    }
    return m_items.back().get();
  }
  // Unlinks and deletes the first element equal to `item`; nothing when absent.
  void remove(T* item)
  {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      if (it->get() == item) {
        if (m_cursor == it)
          m_cursor = m_items.end();
        m_items.erase(it);
        return;
      }
    }
  }
  // The first element (the cursor moves there), or null.
  T* first()
  {
    m_cursor = m_items.begin();
    return m_cursor == m_items.end() ? nullptr : m_cursor->get();
  }
  // The element after the cursor (the cursor moves there), or null at the end.
  T* next()
  {
    if (m_cursor == m_items.end())
      return nullptr;
    ++m_cursor;
    return m_cursor == m_items.end() ? nullptr : m_cursor->get();
  }
  std::size_t count() const { return m_items.size(); }
  bool contains(const T* item) const
  {
    for (const auto& owned : m_items) {
      if (owned.get() == item)
        return true;
    }
    return false;
  }
  void clear()
  {
    m_items.clear();
    m_cursor = m_items.end();
  }

private:
  std::list<std::unique_ptr<T>> m_items;
  typename std::list<std::unique_ptr<T>>::iterator m_cursor = m_items.end();
};

}  // namespace Containers
}  // namespace CompGeom
}  // namespace QRN
