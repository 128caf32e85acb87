#pragma once
// Walking every tract of a patch's loops, ring by ring.

#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNTract.h>

#include <algorithm>
#include <vector>

namespace SkinTracts {

// f(tract) for each tract of each loop, from the loop's head round its ring.
template <typename F>
void eachTract(const QRNPatch* patch, F f)
{
  patch->loops.forEach([&](QRNLoop* loop) {
    if (!loop || !loop->head)
      return;
    QRNTract* t = loop->head;
    do {
      f(t);
      t = t->next;
    } while (t && t != loop->head);
  });
}

// The mesh vertices of the tract's edge in the tract's sense (none without
// an edge).
inline std::vector<QRNMeshVert*> tractVertices(const QRNTract* tract)
{
  std::vector<QRNMeshVert*> chain;
  if (!tract || !tract->edge)
    return chain;
  ListIteratorImpl<QRNMeshVert*> it;
  for (it.first(tract->edge->meshVertices); !it.isEnd(); it.advance())
    chain.push_back(it.current());
  if (!tract->sense)
    std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace SkinTracts
