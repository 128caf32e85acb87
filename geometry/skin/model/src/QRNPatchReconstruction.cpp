// Rebuilding a patch's loops from its tracts.

#include <SkinForge/QRNPatch.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

const char* const kCorrupt =
    "This skin contains a patch whose boundary is not correct; this probably means the .skin file is corrupted.\n";

struct TractEnd
{
  QRNTract* tract;
  QRNLoop* loop;
  int endFlag;  // 0 departs from the node, 1 arrives at it
};

// Everything the angular order at one node needs.
struct NodeFrame
{
  QRNReal3D normal;
  QRNReal3D reference;
  QRNReal2D uv;
  double tol;
  QRNSurface* surface;
};

double keyOf(const NodeFrame& f, const QRNReal3D& v)
{
  const double k = f.reference.dot(v);
  return f.normal.dot(f.reference.cross(v)) < 0 ? -2.0 - k : k;
}

// Whether a comes before b around the node.
bool before(const NodeFrame& f, const TractEnd& a, const TractEnd& b)
{
  QRNEdge* ea = a.tract->edge;
  QRNEdge* eb = b.tract->edge;
  const bool atEndA = (a.endFlag == 1) == a.tract->sense;
  const bool atEndB = (b.endFlag == 1) == b.tract->sense;
  if (ea == eb && atEndA == atEndB)
    return a.endFlag == 0 && b.endFlag == 1;
  QRNReal3D p, d1a, d2a, d1b, d2b;
  if (ea && ea->curve)
    ea->curve->derivativesAt(atEndA ? 1.0 : 0.0, p, d1a, d2a);
  if (eb && eb->curve)
    eb->curve->derivativesAt(atEndB ? 1.0 : 0.0, p, d1b, d2b);
  if (atEndA)
    d1a = -d1a;
  if (atEndB)
    d1b = -d1b;
  const QRNReal3D ga = (d1a * d1a.norm() + d2a * f.tol).versor();
  const QRNReal3D gb = (d1b * d1b.norm() + d2b * f.tol).versor();
  const double kga = keyOf(f, ga), kgb = keyOf(f, gb);
  if (kga < kgb - 1e-8)
    return true;
  if (kga > kgb + 1e-8)
    return false;
  const double kta = keyOf(f, d1a.versor()), ktb = keyOf(f, d1b.versor());
  if (kta < ktb - 1e-8)
    return true;
  if (kta > ktb + 1e-8)
    return false;
  const double ja = f.normal.dot(d1a.cross(d2a)) * d1b.squaredNorm();
  const double jb = f.normal.dot(d1b.cross(d2b)) * d1a.squaredNorm();
  if (ja > jb + 1e-8)
    return true;
  if (ja < jb - 1e-8)
    return false;
  auto far = [&](QRNEdge* e, bool atEnd) {
    QRNNode* n = e ? (atEnd ? e->firstNode : e->lastNode) : nullptr;
    const QRNReal2D q = n ? f.surface->parametricPointAt(n->getCoord()) : f.uv;
    return QRNReal2D(q.x - f.uv.x, q.y - f.uv.y);
  };
  const QRNReal2D fa = far(ea, atEndA), fb = far(eb, atEndB);
  return fa.y * fb.x > fb.y * fa.x;
}

double signedArea(const QRNBoundaryLoop* loop)
{
  double twice = 0.0;
  const std::vector<QRNReal2D>& p = loop->points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const QRNReal2D& a = p[i];
    const QRNReal2D& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5 * twice;
}

}  // namespace

void QRNPatch::reconstructBoundary()
{
  if (!surface)
    return;
  const double tol = parameters ? parameters->tolerance : 0.001;
  std::map<QRNNode*, std::vector<TractEnd>> table;
  std::vector<QRNNode*> order;
  auto enter = [&](QRNNode* n, const TractEnd& e) {
    auto [it, added] = table.emplace(n, std::vector<TractEnd>());
    if (added)
      order.push_back(n);
    it->second.push_back(e);
  };

  // Phase 1: the table, and continuity.
  std::vector<QRNLoop*> current;
  loops.forEach([&](QRNLoop* l) {
    if (l)
      current.push_back(l);
  });
  for (QRNLoop* loop : current) {
    if (!loop->head)
      continue;
    QRNTract* t = loop->head;
    std::size_t guard = 0;
    do {
      enter(t->firstNode(), {t, loop, 0});
      enter(t->lastNode(), {t, loop, 1});
      QRNTract* succ = t->next;
      if (!succ)
        break;
      if (t->lastNode() != succ->firstNode()) {
        char text[256];
        const QRNReal3D p = t->lastNode() ? t->lastNode()->getCoord() : QRNReal3D();
        std::snprintf(text, sizeof text, "Node coordinates: (%f,%f,%f)\nSurf type: %d\n", p.x, p.y, p.z,
                      static_cast<int>(surface->getType()));
        QRNSkin::Message(text, QRNSkin::MESSAGE_WARNING);
        if (succ == loop->head || t->lastNode() != succ->lastNode()) {
          QRNSkin::Message((std::string(kCorrupt) + "As a consequence, a loop reconstruction operation was aborted.")
                               .c_str(),
                           QRNSkin::MESSAGE_ERROR);
          return;
        }
        succ->sense = !succ->sense;
        QRNSkin::Message(
            (std::string(kCorrupt) + "The system has tried to correct the error, but more inconsistencies may follow.")
                .c_str(),
            QRNSkin::MESSAGE_ERROR);
      }
      t = succ;
    } while (t != loop->head && ++guard < 100000000);
  }

  // Phase 2: pair arrivals with the departures that follow them.
  std::set<QRNTract*> relink;
  std::set<QRNLoop*> dissolved;
  auto dissolve = [&](QRNLoop* loop, QRNTract* from) {
    if (!loop || !dissolved.insert(loop).second)
      return;
    loop->head = nullptr;
    QRNTract* t = from;
    while (t && relink.insert(t).second)
      t = t->next;
  };
  for (QRNNode* node : order) {
    std::vector<TractEnd>& entries = table[node];
    NodeFrame frame;
    frame.surface = surface;
    frame.tol = tol;
    frame.uv = node ? surface->parametricPointAt(node->getCoord()) : QRNReal2D();
    frame.normal = surface->normalAt(frame.uv.x, frame.uv.y);
    frame.reference = surface->uDerivativeAt(frame.uv.x, frame.uv.y).versor();
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const TractEnd& a, const TractEnd& b) { return before(frame, a, b); });
    std::size_t i = 0;
    std::size_t idle = 0;
    while (entries.size() >= 2 && idle <= entries.size()) {
      i %= entries.size();
      const std::size_t j = (i + 1) % entries.size();
      TractEnd q = entries[i];
      TractEnd r = entries[j];
      if (q.endFlag == 1 && r.endFlag == 0) {
        if (q.tract->next != r.tract) {
          dissolve(q.loop, q.tract);
          dissolve(r.loop, r.tract);
          q.tract->next = r.tract;
        }
        // Remove both; the walk goes on with the entry after R.
        if (j > i) {
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(j));
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
          entries.erase(entries.begin());
          i = 0;
        }
        idle = 0;
      } else {
        i = j;
        ++idle;
      }
    }
  }

  // Phase 3: the dissolved loops go, with their trimming loops.
  for (QRNLoop* loop : current) {
    if (loop->head)
      continue;
    loops.remove(loop);
    elimGeometricLoop(loop);
    delete loop;
  }

  // Phase 4: new loops from the rings of the relinked tracts.
  std::set<QRNEdge*> droppedEdges;
  std::set<QRNNode*> droppedNodes;
  while (!relink.empty()) {
    auto* loop = new QRNLoop();
    loop->outer = 1;
    loop->head = *relink.begin();
    loops.pushBack(loop);
    QRNTract* t = loop->head;
    relink.erase(t);
    while (t->next && relink.count(t->next)) {
      t = t->next;
      relink.erase(t);
    }
    if (insGeometricLoop(loop) && loop->boundaryLoop) {
      const bool outer = signedArea(loop->boundaryLoop) > 1e-16;
      loop->outer = outer ? 1 : 0;
      loop->boundaryLoop->external = outer;
    } else {
      QRNTract* r = loop->head;
      std::size_t guard = 0;
      do {
        if (r->edge) {
          droppedEdges.insert(r->edge);
          droppedNodes.insert(r->edge->firstNode);
          droppedNodes.insert(r->edge->lastNode);
        }
        r = r->next;
      } while (r && r != loop->head && ++guard < 100000000);
      loops.remove(loop);
      delete loop;
    }
  }

  // Phase 5: superfluous tracts.
  loops.forEach([&](QRNLoop* loop) {
    if (!loop || !loop->head)
      return;
    QRNTract* t2 = loop->head;
    std::size_t guard = 0;
    while (loop->head && ++guard < 100000000) {
      QRNTract* t3 = t2->next;
      if (!t3 || t3 == t2 || t3 == loop->head || t3->edge != t2->edge) {
        t2 = t3;
        if (!t2 || t2 == loop->head)
          break;
        continue;
      }
      QRNEdge* e = t3->edge;
      const bool closedEdge = e && e->firstNode && e->lastNode && e->lastNode->getCoord().isEqual(e->firstNode->getCoord(), tol);
      if (t2->sense == t3->sense && closedEdge) {
        loop->elimSuperfluousTract(t3);
        continue;
      }
      QRNTract* j = t3->next;
      if (j && j != t3 && j != loop->head && j->edge == t3->edge) {
        loop->elimSuperfluousTract(t3);
        loop->elimSuperfluousTract(t2->next);
        continue;
      }
      t2 = t3;
      if (t2 == loop->head)
        break;
    }
  });

  // Phase 6: incidences of what was dropped.
  if (!droppedEdges.empty() || !incNodes.isEmpty()) {
    loops.forEach([&](QRNLoop* loop) {
      if (!loop || !loop->head)
        return;
      QRNTract* t = loop->head;
      std::size_t guard = 0;
      do {
        droppedEdges.erase(t->edge);
        QRNNode* n = t->firstNode();
        droppedNodes.erase(n);
        incNodes.remove(n);
        t = t->next;
      } while (t && t != loop->head && ++guard < 100000000);
    });
    incNodes.forEach([&](QRNNode* n) { droppedNodes.erase(n); });
    for (QRNEdge* e : droppedEdges)
      if (e)
        e->elimIncPatch(this);
    for (QRNNode* n : droppedNodes)
      if (n)
        n->elimIncPatch(this);
  }
}
