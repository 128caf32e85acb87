#include <SkinForge/PatchTracts.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>
#include <cstdlib>

#include <iterator>
#include <set>

namespace {

using SkinTracts::eachTract;

// P's first tract on the edge, in the first of its loops that has one.
QRNTract* tractOn(const QRNPatch* patch, const QRNEdge* edge)
{
  QRNTract* found = nullptr;
  eachTract(patch, [&](QRNTract* t) {
    if (!found && t->edge == edge)
      found = t;
  });
  return found;
}

} // namespace

bool QRNPatch::reverseLogicalOrientation(bool removeJunctions)
{
  for (QRNEdge* e : getBoundary()) {
    if (!e->attributeSet().hasAttribute("JUNCTION"))
      continue;
    if (!removeJunctions)
      return false;
    e->attributeSet().removeAttribute("JUNCTION");
  }
  if (surface)
    surface->reverseLogicalOrientation();
  std::swap(frontVolume, backVolume);
  return true;
}

bool QRNPatch::alignConnectedPatches(bool removeJunctions)
{
  // An explicit stack of walks: a long chain of faces must not exhaust the
  // call stack. Each frame visits its patch's neighbours in tract order.
  struct Frame
  {
    QRNPatch* patch;
    std::vector<std::pair<QRNTract*, QRNPatch*>> next;
    std::size_t at = 0;
  };
  auto open = [](QRNPatch* p) {
    p->visited = true;
    Frame f{p, {}};
    eachTract(p, [&](QRNTract* t) {
      const int type = t->edge ? t->edge->getTopologicalType() : 0;
      if (type == 2 || type == 4)
        t->edge->incPatches.forEach([&](QRNPatch* q) { f.next.emplace_back(t, q); });
    });
    return f;
  };
  std::vector<Frame> stack;
  stack.push_back(open(this));
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.at == top.next.size()) {
      stack.pop_back();
      continue;
    }
    auto [t, p] = top.next[top.at++];
    if (!p || p->visited)
      continue;
    QRNTract* t2 = tractOn(p, t->edge);
    if (t2 && p->surface && top.patch->surface) {
      const bool wanted = top.patch->surface->isCoOriented() == (t2->sense != t->sense);
      if (p->surface->isCoOriented() != wanted && !p->reverseLogicalOrientation(removeJunctions))
        return false;
    }
    stack.push_back(open(p));
  }
  return true;
}

void QRNPatch::addToPatchesConnectedThroughSuppressedEdges(std::vector<QRNPatch*>& out)
{
  std::vector<QRNPatch*> stack{this};
  while (!stack.empty()) {
    QRNPatch* p = stack.back();
    stack.pop_back();
    if (!p || p->visited)
      continue;
    out.push_back(p);
    p->visited = true;
    std::vector<QRNPatch*> across;
    eachTract(p, [&](QRNTract* t) {
      if (!t->edge || !t->edge->suppressed || t->edge->incPatches.size() == 0)
        return;
      QRNPatch* q = t->edge->incPatches.front();
      across.push_back(q == p ? t->edge->incPatches.back() : q);
    });
    // Reversed so that the first neighbour is walked first, as a recursion would.
    stack.insert(stack.end(), across.rbegin(), across.rend());
  }
}

bool QRNPatch::isAdjacentTo(QRNPatch* other) const
{
  if (!other)
    return false;
  std::set<const QRNEdge*> mine;
  eachTract(this, [&](QRNTract* t) { mine.insert(t->edge); });
  bool shared = false;
  eachTract(other, [&](QRNTract* t) { shared = shared || mine.count(t->edge); });
  return shared;
}

bool QRNPatch::hasJunction() const
{
  bool found = false;
  eachTract(this, [&](QRNTract* t) { found = found || (t->edge && t->edge->attributeSet().hasAttribute("JUNCTION")); });
  return found;
}

std::vector<QRNPatch*> QRNPatch::getPatchesOfSameObject()
{
  std::vector<QRNPatch*> result;
  auto* skin = SkinContext::of(getParameters());
  if (!skin || !surface)
    return result;
  std::set<QRNPatch*> seen{this};
  std::vector<QRNNode*> nodes;
  std::vector<QRNPatch*> incident;
  const double tol = skin->toleranceRecord().tolerance;
  for (std::size_t k = 0; k <= result.size(); ++k) {
    QRNPatch* processed = k == 0 ? this : result[k - 1];
    for (QRNEdge* e : processed->getBoundary()) {
      nodes.clear();
      incident.clear();
      skin->getIncidenceRelations(e, nodes, incident);
      for (QRNPatch* p : incident) {
        if (!p || !seen.insert(p).second)
          continue;
        if (p->surface && p->surface->equals(*surface, tol, true))
          result.push_back(p);
      }
    }
    if (k == result.size())
      break;
  }
  return result;
}

bool QRNPatch::isPartOfNonCompleteObject()
{
  if (!surface)
    return false;
  const int type = surface->getType();
  const std::size_t k = getPatchesOfSameObject().size();
  if (type == 100000010 || type == 100000011)
    return k != 3 && k != 5;
  if (type == 100000017)
    return k != 7;
  return false;
}

namespace {

// The unit normal of a polygon or complex shape; false for another surface.
bool planarNormal(QRNSurface* s, QRNReal3D& n)
{
  if (auto* polygon = dynamic_cast<QRNPolygon*>(s)) {
    polygon->computeNormalVersor();
    n = polygon->getNormalVersor();
    return true;
  }
  if (auto* shape = dynamic_cast<QRNComplexShape*>(s)) {
    shape->computeNormalVersor();
    n = shape->getNormalVersor();
    return true;
  }
  return false;
}

// Every recorded index has another at cyclic distance one.
bool contiguous(const std::vector<int>& indices, int size)
{
  if (indices.size() < 2)
    return true;
  for (int i : indices) {
    bool neighbour = false;
    for (int k : indices) {
      const int d = std::abs(i - k);
      neighbour = neighbour || (k != i && (d == 1 || d + 1 == size));
    }
    if (!neighbour)
      return false;
  }
  return true;
}

} // namespace

void QRNPatch::stickComplexShape(QRNPatch* a, QRNPatch* b, std::vector<QRNLine*>& out)
{
  out.clear();
  if (!a || !b || !a->surface || !b->surface)
    return;
  QRNReal3D na, nb;
  if (!planarNormal(a->surface, na) || !planarNormal(b->surface, nb) || std::fabs(na.dot(nb)) < 0.996)
    return;
  const std::vector<QRNEdge*> ea = a->getBoundary(), eb = b->getBoundary();
  std::vector<int> sharedA, sharedB;
  std::vector<bool> usedA(ea.size(), false), usedB(eb.size(), false);
  for (std::size_t i = 0; i < ea.size(); ++i) {
    for (std::size_t j = 0; j < eb.size(); ++j) {
      if (ea[i]->curve && eb[j]->curve && *ea[i]->curve == *eb[j]->curve) {
        sharedA.push_back(static_cast<int>(i));
        sharedB.push_back(static_cast<int>(j));
        usedA[i] = usedB[j] = true;
        break;
      }
    }
  }
  if (sharedA.empty() || !contiguous(sharedA, static_cast<int>(ea.size())) ||
      !contiguous(sharedB, static_cast<int>(eb.size())))
    return;
  std::vector<QRNLine*> candidates;
  for (std::size_t i = 0; i < ea.size(); ++i)
    if (!usedA[i] && ea[i]->curve)
      candidates.push_back(ea[i]->curve);
  for (std::size_t j = 0; j < eb.size(); ++j)
    if (!usedB[j] && eb[j]->curve)
      candidates.push_back(eb[j]->curve);
  if (candidates.empty())
    return;
  const double tol = a->getParameters() ? a->getParameters()->tolerance : 0.001;
  auto near = [&](const QRNReal3D& p, const QRNReal3D& q) {
    const QRNReal3D d = p - q;
    return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
  };
  out.push_back(candidates[0]->copy());
  candidates[0] = out.back();
  while (out.size() < candidates.size()) {
    QRNLine* last = out.back();
    const QRNReal3D end = last->evaluateAt(1.0);
    bool taken = false;
    for (QRNLine*& c : candidates) {
      if (c == last)
        continue;
      if (near(c->evaluateAt(0.0), end)) {
        out.push_back(c->copy());
      } else if (near(c->evaluateAt(1.0), end)) {
        out.push_back(c->inverse());
      } else {
        continue;
      }
      c = out.back();
      taken = true;
      break;
    }
    if (!taken) {
      for (QRNLine* l : out)
        delete l;
      out.clear();
      return;
    }
  }
  // The closing step: the outline must come back to its start.
  if (!near(out.back()->evaluateAt(1.0), out.front()->evaluateAt(0.0))) {
    for (QRNLine* l : out)
      delete l;
    out.clear();
  }
}

void QRNPatch::chop()
{
  QRNSurface* chopped = surface ? surface->chop() : nullptr;
  if (!chopped)
    return;
  loops.forEach([&](QRNLoop* loop) {
    if (!loop || !loop->boundaryLoop)
      return;
    std::size_t position = 0;
    auto old = surface->boundaryLoops.begin();
    while (old != surface->boundaryLoops.end() && &*old != loop->boundaryLoop) {
      ++old;
      ++position;
    }
    QRNBoundaryLoop* replacement = nullptr;
    if (old != surface->boundaryLoops.end() && position < chopped->boundaryLoops.size())
      replacement = &*std::next(chopped->boundaryLoops.begin(), static_cast<long>(position));
    loop->boundaryLoop = replacement;
  });
  delete surface;
  surface = chopped;
}
