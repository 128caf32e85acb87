/*
 * Keeps a boundary as a ring of tracts chained through next, and compares, reverses, joins, splits
 * and trims such rings. head is just an entry into the ring, so a removal moves it when its tract
 * goes. elimTract tries two removals that also update incidences: these unlink first, then search
 * the patch for remaining uses of the edge, and delete the tracts last. Only a loop with its owner
 * flag set deletes its ring; copies share the tracts without owning them.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>

#include <utility>

namespace {

// The tract whose successor is t, found by walking t's own ring.
QRNTract* ringPredecessor(QRNTract* t)
{
  // A ring of one tract gives that tract itself.
  QRNTract* p = t;
  while (p->next && p->next != t)
    p = p->next;
  return p->next == t ? p : nullptr;
}

template <typename F>
bool anyTractOf(const QRNPatch* patch, F f)
{
  bool hit = false;
  // The callback cannot stop forEach, so hit makes it return at once for the remaining loops. A
  // predicate that keeps returning false sees every tract, which elimConsecutiveTracts uses to
  // gather two answers in one pass.
  patch->loops.forEach([&](QRNLoop* loop) {
    if (hit || !loop || !loop->head)
      return;
    QRNTract* t = loop->head;
    do {
      if (f(t)) {
        hit = true;
        return;
      }
      t = t->next;
    } while (t && t != loop->head);
  });
  return hit;
}

void clearPatchMesh(QRNPatch* patch)
{
  if (auto* skin = SkinContext::of(patch->getParameters()))
    skin->clearMesh(patch, true);
}

}  // namespace

QRNLoop::QRNLoop() : QRNObject(QRNObject::Type(LOOP), nullptr) {}

QRNLoop::QRNLoop(const QRNLoop& other)
    : QRN::CompGeom::Utility::Object(other), QRNObject(other), outer(other.outer), head(other.head),
      boundaryLoop(other.boundaryLoop), owner(false)
{
}

QRNLoop& QRNLoop::operator=(const QRNLoop& other)
{
  if (this == &other)
    return *this;
  // The old ring must go while head still points to it. The new one is shared, hence owner becomes
  // false below.
  if (owner)
    delTracts(head);
  QRNObject::operator=(other);
  outer = other.outer;
  head = other.head;
  boundaryLoop = other.boundaryLoop;
  owner = false;
  return *this;
}

QRNLoop::~QRNLoop()
{
  if (owner)
    delTracts(head);
}

void QRNLoop::delTracts(QRNTract*& t)
{
  if (!t)
    return;
  // A loop, not recursion: a ring of any length is deleted in constant stack.
  QRNTract* const first = t;
  // Started at head, the deletion covers the whole ring; started elsewhere, it runs up to head but
  // leaves head alone.
  QRNTract* const stop = head ? head : t;
  QRNTract* current = t;
  while (current) {
    QRNTract* next = current->next;
    delete current;
    if (!next || next == stop || next == first)
      break;
    current = next;
  }
  // t may be a reference to head itself, so the test uses the pointer saved at the start.
  if (first == head)
    head = nullptr;
  t = nullptr;
}

QRNTract* QRNLoop::predecessor(const QRNTract* t) const
{
  if (!head || !t)
    return nullptr;
  QRNTract* p = head;
  do {
    if (p->next == t)
      return p;
    p = p->next;
  } while (p && p != head);
  return nullptr;
}

QRNPatch* QRNLoop::owningPatch(const QRNEdge* edge) const
{
  if (!edge)
    return nullptr;
  // Takes the first patch incident to the edge whose loops contain this one. It therefore has to
  // be called before elimIncPatch cuts the edge from the patch.
  QRNPatch* found = nullptr;
  edge->incPatches.forEach([&](QRNPatch* p) {
    if (!found && p && p->loops.contains(const_cast<QRNLoop*>(this)))
      found = p;
  });
  return found;
}

bool QRNLoop::isAdjacentTo(const QRNLoop* other, QRNTract*& mine, QRNTract*& theirs) const
{
  mine = head;
  theirs = other ? other->head : nullptr;
  if (!head || !other || !other->head)
    return false;
  QRNTract* a = head;
  do {
    QRNTract* b = other->head;
    do {
      if (a->edge == b->edge) {
        mine = a;
        theirs = b;
        return true;
      }
      b = b->next;
    } while (b && b != other->head);
    a = a->next;
  } while (a && a != head);
  mine = head;
  theirs = other->head;
  return false;
}

bool QRNLoop::coincide(QRNTract* a, QRNTract* b) const
{
  if (!a || !b)
    return false;
  // The first pair fixes the direction: with equal senses both rings are walked forward, with
  // opposite senses the second is walked backward, so that 1, 2, 3 matches a ring 3, 2, 1.
  const bool forward = a->sense == b->sense;
  QRNTract* x = a;
  QRNTract* y = b;
  do {
    if (!x || !y || x->edge != y->edge)
      return false;
    x = x->next;
    y = forward ? y->next : ringPredecessor(y);
  } while (x != a);
  return true;
}

bool QRNLoop::equals(const QRNLoop* other) const
{
  QRNTract* mine = nullptr;
  QRNTract* theirs = nullptr;
  if (!isAdjacentTo(other, mine, theirs))
    return false;
  return coincide(mine, theirs);
}

bool QRNLoop::isTree() const
{
  if (!head)
    return true;
  std::vector<const QRNTract*> stack;
  const QRNTract* t = head;
  do {
    // Going along an edge and straight back cancels out. The tracts e+, f+, f-, e- push two
    // entries and pop both, so the loop is a tree; e+, f+, g+ leave three entries, so it is not.
    if (!stack.empty() && stack.back()->edge == t->edge && stack.back()->sense != t->sense)
      stack.pop_back();
    else
      stack.push_back(t);
    t = t->next;
  } while (t && t != head);
  return stack.empty();
}

void QRNLoop::reverse()
{
  if (!head)
    return;
  std::vector<QRNTract*> ring;
  QRNTract* t = head;
  do {
    ring.push_back(t);
    t = t->next;
  } while (t && t != head);
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Each tract now leads to the one before it: in a ring a, b, c the index for a is (0 + 3 - 1)
    // % 3 = 2, which is c. Adding n first keeps the unsigned index from wrapping below zero.
    ring[i]->next = ring[(i + n - 1) % n];
    ring[i]->sense = !ring[i]->sense;
  }
}

void QRNLoop::join(QRNLoop* other, QRNTract* a, QRNTract* b)
{
  if (!other || !a || !b)
    return;
  // Exchanging the successors of tracts from two rings makes one ring: a, a2 and b, b2 become a,
  // b2, b, a2.
  std::swap(a->next, b->next);
  if (other->outer)
    outer = 1;
  // The tracts are now reached through this loop, so the other must let go of them or they could
  // be deleted twice.
  other->head = nullptr;
}

QRNLoop* QRNLoop::splitSelfTouchingLoop(QRNTract* a, QRNTract* b)
{
  if (!a || !b)
    return nullptr;
  // The same exchange inside one ring cuts it in two: a, c, b, d becomes a, d and b, c. The caller
  // receives the second loop, which has not been added to a patch.
  std::swap(a->next, b->next);
  QRNLoop* split = new QRNLoop();
  split->outer = outer;
  split->head = b;
  head = a;
  return split;
}

bool QRNLoop::elimRingTract(QRNTract* t)
{
  if (!t || t->next == t || !t->edge || t->edge->firstNode != t->edge->lastNode)
    return false;
  QRNTract* p = predecessor(t);
  if (!p)
    return false;
  QRNEdge* edge = t->edge;
  p->next = t->next;
  if (head == t)
    head = p;
  if (QRNPatch* patch = owningPatch(edge)) {
    // t is already unlinked, so a hit means that another tract of the patch still runs along this
    // edge and the incidence must stay.
    const bool stillBounds = anyTractOf(patch, [&](QRNTract* x) { return x->edge == edge; });
    if (!stillBounds) {
      clearPatchMesh(patch);
      patch->insGeometricLoop(this);
      edge->elimIncPatch(patch);
    }
  }
  delete t;
  return true;
}

bool QRNLoop::elimConsecutiveTracts(QRNTract* t)
{
  if (!t || t->next == t)
    return false;
  QRNTract* n = t->next;
  QRNTract* nn = n->next;
  // A ring of just these two tracts is left alone, since removing both would leave nothing for
  // head.
  if (nn == t || n->edge != t->edge || n->sense == t->sense)
    return false;
  QRNTract* p = predecessor(t);
  if (!p)
    return false;
  QRNEdge* edge = t->edge;
  p->next = nn;
  if (head == t || head == n)
    head = p;
  // The node where the path turns back, read before the tracts are deleted. In a ring, a node
  // still visited is the start of some tract, so comparing firstNode is enough to find it.
  QRNNode* turning = t->lastNode();
  if (QRNPatch* patch = owningPatch(edge)) {
    bool onEdge = false;
    bool startsAtTurn = false;
    anyTractOf(patch, [&](QRNTract* x) {
      onEdge = onEdge || x->edge == edge;
      startsAtTurn = startsAtTurn || x->firstNode() == turning;
      return false;
    });
    if (!onEdge) {
      clearPatchMesh(patch);
      patch->insGeometricLoop(this);
      edge->elimIncPatch(patch);
      if (!startsAtTurn && turning)
        turning->elimIncPatch(patch);
    }
  }
  delete n;
  delete t;
  return true;
}

bool QRNLoop::elimSuperfluousTract(QRNTract* t)
{
  QRNTract* p = predecessor(t);
  if (!p)
    return false;
  QRNEdge* edge = t->edge;
  // Unlike the other two removals, this one may take the last tract and leave the loop empty. It
  // also leaves the incidences of the edge as they are.
  if (t->next == t) {
    head = nullptr;
  } else {
    p->next = t->next;
    if (head == t)
      head = p;
  }
  delete t;
  if (QRNPatch* patch = owningPatch(edge))
    clearPatchMesh(patch);
  return true;
}

bool QRNLoop::elimTract(QRNEdge* edge)
{
  if (!head)
    return false;
  QRNTract* t = head;
  do {
    QRNTract* next = t->next;
    if (t->edge == edge) {
      // The pair is tried before the closed edge. A success deletes t, so the walk must end there;
      // one call removes at most one pair or one closed tract.
      if (next && next->edge == edge && elimConsecutiveTracts(t))
        return true;
      if (elimRingTract(t))
        return true;
    }
    t = next;
  } while (t && t != head);
  return false;
}
