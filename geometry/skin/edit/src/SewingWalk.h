#pragma once
// Walks over the skin's lists for the sewing steps: live iterators, so the
// element under the walk may be removed and what is inserted at the front
// stays behind it.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace SkinSewing {

inline QRNNode* asNode(QRN::CompGeom::Mesher::Node* n)
{
  // A node that is a QRNNode itself is its complete object: found without
  // the cast's search through the class tree (the node interface is a
  // virtual base), which the steps' walks paid for every node.
  if (n && typeid(*n) == typeid(QRNNode))
    return static_cast<QRNNode*>(dynamic_cast<void*>(n));
  return dynamic_cast<QRNNode*>(n);
}
inline QRNNode* asNode(QRNNode* n)
{
  return n;
}

// f(element) front to back; f answers false to stop. False when stopped.
template <typename T, typename F>
bool walk(ListImpl<T>& list, F f)
{
  ListIteratorImpl<T> it;
  for (it.first(list); !it.isEnd(); it.advance()) {
    const T element = it.current();
    // The list node after next and the next element's record are fetched
    // while this element is worked on (the steps' walks waited on those
    // misses more than on their work); the next node came a turn before.
    const ListNode<T>* next = it.position()->next;
    if (next != list.sentinel()) {
      __builtin_prefetch(next->next);
      __builtin_prefetch(next->element);
    }
    if (element && !f(element))
      return false;
  }
  return true;
}

template <typename T>
std::vector<T*> itemsOf(const ListImpl<T*>& list)
{
  std::vector<T*> out;
  list.forEach([&](T* item) {
    if (item)
      out.push_back(item);
  });
  return out;
}

// The loop's tracts from its head round the ring; none without a loop or head.
inline std::vector<QRNTract*> loopTracts(const QRNLoop* loop)
{
  std::vector<QRNTract*> out;
  if (!loop || !loop->head)
    return out;
  QRNTract* t = loop->head;
  do {
    out.push_back(t);
    t = t->next;
  } while (t && t != loop->head);
  return out;
}

// The text a sewn patch's "oldPatch" mark holds for the patch it came from.
inline std::string patchIdentity(const QRNPatch* patch)
{
  char text[32];
  std::snprintf(text, sizeof text, "%p", static_cast<const void*>(patch));
  return text;
}

// f(a, b) for each unordered pair of the list once, b after a; f answers
// false to stop. False when stopped.
template <typename T, typename F>
bool eachLaterPair(ListImpl<T>& list, F f)
{
  ListIteratorImpl<T> outer;
  for (outer.first(list); !outer.isEnd(); outer.advance()) {
    const T a = outer.current();
    ListIteratorImpl<T> inner;
    for (inner.firstAfter(outer); !inner.isEnd(); inner.advance())
      if (a && inner.current() && !f(a, inner.current()))
        return false;
  }
  return true;
}

// n(n - 1)/2 in unsigned arithmetic.
inline double halfSquare(unsigned n)
{
  return static_cast<double>(n * (n - 1u) / 2u);
}

}  // namespace SkinSewing
