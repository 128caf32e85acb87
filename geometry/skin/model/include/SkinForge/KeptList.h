#pragma once
// A ListImpl that finds its elements through a table of their list nodes
// once it holds more than a few: `contains` and `remove` (the first
// occurrence, as the walk finds it) take constant time instead of a walk
// over the ring. The ring, its order and its iterators are those of
// ListImpl; an element listed twice or more is still walked to. It is one
// pointer larger than a ListImpl. The skin's edge lists and a node's edges
// are kept in these: sewing's splits take edges out of lists of thousands.
// Not thread-safe.

#include <SkinForge/ListImpl.h>
#include <SkinForge/PositionTable.h>

#include <new>

template <typename T>
class KeptList : public ListImpl<T>
{
public:
  using Node = typename ListImpl<T>::Node;

  KeptList() { this->keepPositions(); }
  KeptList(const KeptList& other) : ListImpl<T>()
  {
    this->keepPositions();
    this->copyFrom(other);
  }
  KeptList& operator=(const KeptList& other)
  {
    ListImpl<T>::operator=(other);
    return *this;
  }
  ~KeptList() override { this->stopKeeping(); }

protected:
  void linked(Node* node) override
  {
    if (node->element != T())
      try {
        m_table.add(node->element, node);
      } catch (const std::bad_alloc&) {
        // No room for the table: the list walks again, as before it was filled.
        m_table.release();
        this->tableFilled(false);
      }
  }
  void unlinked(Node* node) override
  {
    if (node->element != T())
      m_table.drop(node->element);
  }
  void droppedAll() override { m_table.clear(); }
  Node* located(T element) const override
  {
    if (element == T())
      return nullptr;
    if (!m_table.mapped()) {
      try {
        for (Node* n = const_cast<Node*>(this->sentinel())->next; n != this->sentinel(); n = n->next)
          if (n->element != T())
            m_table.add(n->element, n);
      } catch (const std::bad_alloc&) {
        m_table.release();
        return nullptr;
      }
      if (!m_table.mapped())
        return nullptr;
      this->tableFilled(true);
    }
    const auto* slot = m_table.lookup(element);
    if (!slot)
      return const_cast<Node*>(this->sentinel());
    return static_cast<Node*>(slot->node);
  }

private:
  // Filled at the first lookup in a long list, then kept with every change.
  mutable QRN::CompGeom::Utility::PositionTable m_table;
};
