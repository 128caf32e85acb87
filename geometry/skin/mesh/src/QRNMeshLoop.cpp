#include <SkinForge/QRNMeshLoop.h>

#include <unordered_set>

void QRNMeshLoop::delEdge()
{
  // The ring may be broken open or fold back onto itself: each edge once.
  std::unordered_set<QRNMeshEdge*> ring;
  for (QRNMeshEdge* e = current; e && ring.insert(e).second; e = e->next) {
  }
  for (QRNMeshEdge* e : ring)
    delete e;
  current = nullptr;
}

bool QRNMeshLoop::checkDuplicateEdge() const
{
  std::unordered_set<const QRNMeshEdge*> seen;
  for (const QRNMeshLoop* loop = this; loop; loop = loop->next) {
    for (const QRNMeshEdge* e = loop->current; e;) {
      if (!seen.insert(e).second)
        return false;
      e = e->next;
      if (e == loop->current)
        break;
    }
  }
  return true;
}
