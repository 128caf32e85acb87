#pragma once
// The skin's lists: a ring of pool nodes around one sentinel, and iterators
// that the list knows. Erasing the element under a forward iterator moves
// that iterator to the next element and flags it, so its next `advance`
// stays: a loop that walks a list and erases what it meets visits every
// other element once. While any backward iterator is attached, erasure is
// refused (the text "Non si pu\xF2", Windows-1252, is thrown as a const
// char*) before anything changes.
//
// A list owns neither its elements nor its iterators. `clear`, assignment
// and destruction detach every live iterator (its list becomes null); a
// detached iterator must be attached again (`first`, `last`, `firstAfter`)
// before any other use. Not thread-safe.
//
// A list that looks its elements up through a table (KeptList.h) is told of
// every node linked and unlinked; the ring and its order are the same.

#include <SkinForge/List.h>
#include <SkinForge/ListNodePool.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <limits>
#include <new>
#include <set>
#include <stdexcept>
#include <type_traits>

template <typename T>
class ListIteratorImpl;

template <typename T>
struct ListNode
{
  ListNode* next;
  ListNode* previous;
  T element;
};

template <typename T>
class SKINFORGE_EXPORT ListImpl : public virtual QRN::CompGeom::Utility::List<T>
{
public:
  using Node = ListNode<T>;
  using Iterator = ListIteratorImpl<T>;

  ListImpl() { m_sentinel.next = m_sentinel.previous = &m_sentinel; }
  // The same elements, no live iterators.
  ListImpl(const ListImpl& other) : ListImpl() { copyFrom(other); }
  // The target's iterators are detached: their positions would name freed nodes.
  ListImpl& operator=(const ListImpl& other)
  {
    if (this != &other) {
      clear();
      copyFrom(other);
    }
    return *this;
  }
  ~ListImpl() override
  {
    detachAll();
    freeNodes();
  }

  bool isEmpty() const override { return m_count == 0; }
  void pushFront(T element) override { insertBefore(m_sentinel.next, element); }
  void pushBack(T element) override { insertBefore(&m_sentinel, element); }
  bool contains(T element) const override { return find(element) != &m_sentinel; }
  T remove(T element) override { return erase(find(element)); }
  T popFront() override { return erase(m_sentinel.next); }
  T popBack() override { return erase(m_sentinel.previous); }
  void clear() override
  {
    detachAll();
    freeNodes();
  }
  unsigned int size() const override { return m_count; }
  // The null elements (T()) among them: a walk that passes over them knows
  // how many it will stop at without walking.
  unsigned int nullCount() const { return m_nulls; }
  T front() const override { return m_count ? m_sentinel.next->element : T(); }
  T back() const override { return m_count ? m_sentinel.previous->element : T(); }

  // Erases the node's element and returns it; null for the sentinel. Throws
  // the refusal text, changing nothing, while a backward iterator is attached.
  T erase(Node* node)
  {
    if (node == &m_sentinel)
      return T();
    if (m_backward)
      throw "Non si pu\xF2";
    Node* const next = node->next;
    const T element = unlink(node);
    // Most lists are walked by one iterator at a time: no set to look into then.
    if (m_one)
      moveOff(*m_one, node, next);
    for (Iterator* it : m_others)
      moveOff(*it, node, next);
    return element;
  }
  // Erases the element an attached forward iterator stands on (null at the end).
  T eraseAt(const Iterator& it)
  {
    if (it.m_list != this)
      return T();
    Node* const node = it.m_node;
    if (node == &m_sentinel || !m_others.empty())
      return erase(node);
    if (m_backward)
      throw "Non si pu\xF2";
    // `it` is the one live iterator. The node's fields are all read before
    // anything is stored and the iterator is written last: an erasing walk
    // then waits on fewer loads behind stores at each step.
    Node* const next = node->next;
    const T element = unlink(node);
    Iterator& self = const_cast<Iterator&>(it);
    self.m_node = next;
    self.m_erased = true;
    return element;
  }
  // Inserts before a forward iterator's current element (at the end when it
  // is past the last); nothing for another list's iterator.
  void insertAt(const Iterator& it, T element)
  {
    if (it.m_list == this && it.m_node)
      insertBefore(it.m_node, element);
  }

  // Moves every element of `other` to the end of this list, in order; `other`
  // is cleared (its iterators detached).
  template <typename U>
  void appendFrom(ListImpl<U>& other)
  {
    // A list of the same kind hands over its nodes: the same elements in
    // the same place, without taking and freeing a node each.
    if constexpr (std::is_same_v<U, T>) {
      if (&other != this && other.m_count > 0 &&
          other.m_count <= std::numeric_limits<std::uint32_t>::max() - m_count) {
        Node* const head = other.m_sentinel.next;
        Node* const tail = other.m_sentinel.previous;
        if (other.m_kept == kTableFilled)
          other.droppedAll();
        head->previous = m_sentinel.previous;
        m_sentinel.previous->next = head;
        tail->next = &m_sentinel;
        m_sentinel.previous = tail;
        m_count += other.m_count;
        m_nulls += other.m_nulls;
        other.m_sentinel.next = other.m_sentinel.previous = &other.m_sentinel;
        other.m_count = 0;
        other.m_nulls = 0;
        other.clear();
        if (m_kept == kTableFilled)
          for (Node* n = head; n != &m_sentinel; n = n->next)
            linked(n);
        return;
      }
    }
    for (auto* n = other.sentinel()->next; n != other.sentinel(); n = n->next)
      pushBack(n->element);
    other.clear();
  }

  // Calls f(element) for each element in order; f must not change the list.
  template <typename F>
  void forEach(F f) const
  {
    for (const Node* n = m_sentinel.next; n != &m_sentinel; n = n->next)
      f(n->element);
  }

  const Node* sentinel() const { return &m_sentinel; }
  Node* sentinel() { return &m_sentinel; }
  std::size_t liveIteratorCount() const { return (m_one ? 1 : 0) + m_others.size(); }

protected:
  // For a list with a lookup table: once the table is filled, it is told of
  // each node after it is linked and before it is unlinked, and of all of
  // them going at once; `located` (asked from `kTableFrom` elements, or
  // while the table is filled) answers the node of an element's first
  // occurrence, the sentinel when there is none, or null when the ring must
  // be walked. A short list is walked without a call.
  static constexpr std::uint32_t kTableFrom = 32;
  void keepPositions() { m_kept = kKeeping; }
  void tableFilled(bool filled) const { m_kept = filled ? kTableFilled : kKeeping; }
  void stopKeeping() { m_kept = 0; }
  virtual void linked(Node*) {}
  virtual void unlinked(Node*) {}
  virtual void droppedAll() {}
  virtual Node* located(T) const { return nullptr; }
  void copyFrom(const ListImpl& other)
  {
    for (const Node* n = other.m_sentinel.next; n != &other.m_sentinel; n = n->next)
      pushBack(n->element);
  }
  Node* walkTo(T element) const
  {
    Node* n = m_sentinel.next;
    while (n != &m_sentinel && !(n->element == element))
      n = n->next;
    return n;
  }

private:
  friend class ListIteratorImpl<T>;

  // `node` is already unlinked and freed: only its address is compared.
  static void moveOff(Iterator& it, const Node* node, Node* next)
  {
    if (it.m_node == node) {
      it.m_node = next;
      it.m_erased = true;
    }
  }
  T unlink(Node* node)
  {
    if (m_kept == kTableFilled)
      unlinked(node);
    const T element = node->element;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    release(node);
    --m_count;
    if (element == T())
      --m_nulls;
    return element;
  }
  Node* find(T element) const
  {
    if (m_kept)
      return keptFind(element);
    return walkTo(element);
  }
  // Apart, so that a plain list's lookup stays the walk it was.
  [[gnu::noinline]] Node* keptFind(T element) const
  {
    if (m_kept == kTableFilled || m_count >= kTableFrom)
      if (Node* n = located(element))
        return n;
    return walkTo(element);
  }
  void insertBefore(Node* position, T element)
  {
    if (m_count == std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("list<T> too long");
    static_assert(sizeof(Node) <= sizeof(QRN::CompGeom::Utility::ListNodeBlock), "a node fills one block");
    Node* node = reinterpret_cast<Node*>(QRN::CompGeom::Utility::takeListNode());
    node->element = element;
    node->next = position;
    node->previous = position->previous;
    position->previous->next = node;
    position->previous = node;
    ++m_count;
    if (element == T())
      ++m_nulls;
    if (m_kept == kTableFilled)
      linked(node);
  }
  void release(Node* node) { QRN::CompGeom::Utility::releaseListNode(reinterpret_cast<QRN::CompGeom::Utility::ListNodeBlock*>(node)); }
  void freeNodes()
  {
    if (m_kept == kTableFilled)
      droppedAll();
    Node* n = m_sentinel.next;
    while (n != &m_sentinel) {
      Node* next = n->next;
      release(n);
      n = next;
    }
    m_sentinel.next = m_sentinel.previous = &m_sentinel;
    m_count = 0;
    m_nulls = 0;
  }
  void detachAll();

  mutable Node m_sentinel{};
  std::uint32_t m_count = 0;
  std::uint32_t m_nulls = 0;
  // The live iterators: the first one attached while the slot was free sits
  // in the slot, any others in the set, so a list walked by one iterator at
  // a time never allocates or looks into a set.
  Iterator* m_one = nullptr;
  std::set<Iterator*> m_others;
  // Live iterators walking backward: while there is one, erasure is refused.
  std::uint32_t m_backward = 0;
  // Whether the hooks above are called (one word beside the count keeps the
  // list's size, and so the entities' that hold lists).
  // A lookup may fill the table.
  static constexpr std::uint32_t kKeeping = 1, kTableFilled = 2;
  mutable std::uint32_t m_kept = 0;
};

template <typename T>
class SKINFORGE_EXPORT ListIteratorImpl : public virtual QRN::CompGeom::Utility::ListIterator<T>
{
public:
  using Node = ListNode<T>;

  ListIteratorImpl() = default;
  // Attached where the other stands (same list, direction, position and flag).
  ListIteratorImpl(const ListIteratorImpl& other)
      : m_node(other.m_node), m_base(other.m_base), m_direction(other.m_direction), m_erased(other.m_erased)
  {
    attach(other.m_list);
  }
  ListIteratorImpl& operator=(const ListIteratorImpl& other)
  {
    if (this != &other) {
      detach();
      m_node = other.m_node;
      m_base = other.m_base;
      m_direction = other.m_direction;
      m_erased = other.m_erased;
      attach(other.m_list);
    }
    return *this;
  }
  ~ListIteratorImpl() override { detach(); }

  bool firstAfter(QRN::CompGeom::Utility::ListIterator<T>& other) override
  {
    auto* source = dynamic_cast<ListIteratorImpl*>(&other);
    if (!source || !source->m_list)
      return false;
    ListImpl<T>* list = source->m_list;
    Node* node = source->m_node;
    Node* base = source->m_base;
    const int direction = source->m_direction;
    const bool atEnd = source->isEnd();
    detach();
    m_node = node;
    m_base = base;
    m_direction = direction;
    m_erased = false;
    attach(list);
    if (!atEnd)
      step();
    return !list->isEmpty();
  }
  bool first(QRN::CompGeom::Utility::List<T>& list) override
  {
    auto* impl = dynamic_cast<ListImpl<T>*>(&list);
    if (!impl)
      return false;
    detach();
    m_erased = false;
    m_direction = 1;
    m_node = impl->m_sentinel.next;
    m_base = m_node;
    attach(impl);
    return !impl->isEmpty();
  }
  bool last(QRN::CompGeom::Utility::List<T>& list) override
  {
    auto* impl = dynamic_cast<ListImpl<T>*>(&list);
    if (!impl)
      return false;
    detach();
    m_erased = false;
    m_direction = -1;
    m_base = &impl->m_sentinel;
    m_node = m_base;
    attach(impl);
    return !impl->isEmpty();
  }
  T current() const override
  {
    if (!m_list || isEnd())
      return T();
    return value();
  }
  T peekNext() const override
  {
    if (!m_list)
      return T();
    if (m_direction == 1) {
      if (m_node == sentinel() || m_node->next == sentinel())
        return T();
      return m_node->next->element;
    }
    if (m_base == firstNode() || m_base->previous == firstNode())
      return T();
    return m_base->previous->previous->element;
  }
  T peekPrevious() const override
  {
    if (!m_list)
      return T();
    if (m_direction == 1) {
      if (m_node == firstNode() || m_node->previous == sentinel())
        return T();
      return m_node->previous->element;
    }
    if (m_base == sentinel())
      return T();
    return m_base->element;
  }
  void advance() override
  {
    if (!m_list)
      return;
    if (m_erased) {
      m_erased = false;
      return;
    }
    step();
  }
  bool isEnd() const override
  {
    if (!m_list)
      return true;
    return m_direction == 1 ? m_node == sentinel() : m_base == firstNode();
  }
  T value() const override { return m_direction == 1 ? m_node->element : m_base->previous->element; }

  // The list attached to, or null.
  ListImpl<T>* list() const { return m_list; }
  int direction() const { return m_direction; }
  // The node a forward iterator stands on (the sentinel at the end), for a
  // walk that reads ahead.
  const Node* position() const { return m_node; }
  bool erased() const { return m_erased; }

private:
  friend class ListImpl<T>;

  const Node* sentinel() const { return &m_list->m_sentinel; }
  const Node* firstNode() const { return m_list->m_sentinel.next; }
  void step()
  {
    if (m_direction == 1) {
      if (m_node != sentinel())
        m_node = m_node->next;
    } else if (m_base != firstNode()) {
      m_base = m_base->previous;
    }
  }
  void attach(ListImpl<T>* list)
  {
    m_list = list;
    if (m_list) {
      if (!m_list->m_one)
        m_list->m_one = this;
      else
        m_list->m_others.insert(this);
      if (m_direction != 1)
        ++m_list->m_backward;
    }
  }
  void detach()
  {
    if (m_list) {
      if (m_list->m_one == this)
        m_list->m_one = nullptr;
      else
        m_list->m_others.erase(this);
      if (m_direction != 1)
        --m_list->m_backward;
    }
    m_list = nullptr;
  }
  // Called by the list when it lets go of every iterator.
  void drop()
  {
    m_list = nullptr;
    m_node = m_base = nullptr;
    m_erased = false;
  }

  Node* m_node = nullptr;
  Node* m_base = nullptr;
  ListImpl<T>* m_list = nullptr;
  int m_direction = 1;
  bool m_erased = false;
};

template <typename T>
void ListImpl<T>::detachAll()
{
  if (m_one)
    m_one->drop();
  m_one = nullptr;
  for (Iterator* it : m_others)
    it->drop();
  m_others.clear();
  m_backward = 0;
}
