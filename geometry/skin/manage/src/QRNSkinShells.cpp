/*
 * Floods patch uses into shells, arranges the shells in a containment tree and derives bodies from
 * that tree. createShell enters each shell in both shells and newShells; mergeIntoShellTree hangs
 * the new ones in the tree. updateShellTree first replaces invalid shells in their nodes and then
 * runs that merge. Shells it places itself are taken out of newShells by adoptShell, so the merge
 * does not place them again. Bodies are built from tree nodes, so rebuildBodys has to follow
 * changes to the tree. The remaining methods chain edges, sort out removable nodes, assemble
 * solids and list incidences.
 */
#include <SkinForge/QRNBody.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNShell.h>
#include <SkinForge/QRNShellTreeNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace {

void moveUnder(QRNShellTreeNode* node, QRNShellTreeNode* from, QRNShellTreeNode* to)
{
  from->RemoveChild(node);
  to->AddChild(node);
}

// A copy of the child list, so that callers can move children away while looping over it.
std::vector<QRNShellTreeNode*> childrenOf(const QRNShellTreeNode* node)
{
  return {node->GetChildren().begin(), node->GetChildren().end()};
}

// Every child of `from` (but `except`) whose shell the shell contains moves under `to`.
void takeContained(const QRNShell* shell, QRNShellTreeNode* from, QRNShellTreeNode* to,
                   const QRNShellTreeNode* except, std::deque<QRNShellTreeNode*>* work)
{
  for (QRNShellTreeNode* d : childrenOf(from)) {
    // The target may itself be a child of the source and must not be moved under itself; the
    // excepted node is spared for the same kind of reason. Children without a shell stay put.
    if (d == except || d == to || !d->GetShell() || !shell->contains(d->GetShell()))
      continue;
    moveUnder(d, from, to);
    if (work)
      work->push_back(d);
  }
}

// The caller's set from a shell query, without the null entry of uses that
// have no shell.
std::unique_ptr<std::set<QRNShell*>> ownedShells(std::set<QRNShell*>* raw)
{
  // Takes over the set but not the shells in it. A null result becomes an empty set, so callers
  // loop without a test.
  std::unique_ptr<std::set<QRNShell*>> out(raw ? raw : new std::set<QRNShell*>());
  out->erase(nullptr);
  return out;
}

}  // namespace

// Does nothing for a use that already has a shell, so calling it for use after use gives one shell
// per connected group.
void QRNSkin::createShell(QRNPatchUse* use)
{
  if (!use || use->GetShell())
    return;
  auto* shell = new QRNShell();
  shell->AddPatchUse(use);
  // An explicit stack: a shell of many patches must not exhaust the call stack.
  std::vector<QRNPatchUse*> work{use};
  while (!work.empty()) {
    QRNPatchUse* current = work.back();
    work.pop_back();
    current->GetPatch()->loops.forEach([&](QRNLoop* loop) {
      if (!loop || !loop->head)
        return;
      // The tracts form a ring, so the test comes after the body: a ring of one tract is still
      // visited once. The null test ends a chain that does not close.
      QRNTract* t = loop->head;
      do {
        QRNPatchUse* next = current->GetRadialNeighbor(t);
        // The use joins the shell before it is queued. The flood depends on GetShell then being
        // non-null, otherwise a use reached over several edges would be queued again and again.
        if (next && !next->GetShell()) {
          shell->AddPatchUse(next);
          work.push_back(next);
        }
        t = t->next;
      } while (t && t != loop->head);
    });
  }
  shell->computeOrientation();
  // Taken before the insertion, so the first shell of an empty set gets index 0.
  shell->SetIndex(static_cast<int>(shells.size()));
  shells.insert(shell);
  newShells.insert(shell);
}

void QRNSkin::clearShells()
{
  // The tree and newShells refer to the same shells that delShell frees, so they are emptied
  // first.
  shellTree.clear();
  newShells.clear();
  delShell(shells);
}

void QRNSkin::adoptShell(QRNShell* shell)
{
  newShells.erase(shell);
  shells.insert(shell);
}

// Reuses a child that already holds the shell, which keeps a shell from getting two nodes under
// one parent. Otherwise the shell is adopted and leaves newShells.
QRNShellTreeNode* QRNSkin::childFor(QRNShellTreeNode* parent, QRNShell* shell)
{
  if (QRNShellTreeNode* existing = parent->childHolding(shell))
    return existing;
  adoptShell(shell);
  auto* node = new QRNShellTreeNode(shell);
  parent->AddChild(node);
  return node;
}

// Walks down from the root and returns the deepest node under which the shell belongs. Each round
// enters the first child that accepts the shell; when none does, the current node is the answer.
// Degenerate children are never entered.
QRNShellTreeNode* QRNSkin::findContainingShell(QRNShell* shell)
{
  QRNShellTreeNode* current = &shellTree;
  bool descended = true;
  while (descended) {
    descended = false;
    for (QRNShellTreeNode* child : current->GetChildren()) {
      QRNShell* s = child->GetShell();
      if (!s)
        continue;
      if (s->GetOrientation() == QRNShell::INTERNAL) {
        // Adjacent internal shells are siblings: the search stops at this level without trying the
        // remaining children.
        if (shell->GetOrientation() == QRNShell::INTERNAL && shell->isAdiacent(s))
          return current;
        // The two orientations use opposite tests. An internal child is entered when it contains
        // the shell, an external child when it does not.
        if (s->contains(shell)) {
          current = child;
          descended = true;
          break;
        }
      } else if (s->GetOrientation() == QRNShell::EXTERNAL && !s->contains(shell)) {
        current = child;
        descended = true;
        break;
      }
    }
  }
  return current;
}

void QRNSkin::mergeIntoShellTree()
{
  if (newShells.empty())
    return;
  // External shells go in first, then internal, then degenerate, so that later ones are searched
  // for in a tree that already holds the earlier ones. An internal shell failing
  // allAdiacentAreInternal enters no list; shells adjacent to an external one are hung under it in
  // the first loop.
  std::vector<QRNShell*> externals, internals, undetermined;
  for (QRNShell* s : newShells) {
    if (s->GetOrientation() == QRNShell::EXTERNAL)
      externals.push_back(s);
    else if (s->GetOrientation() == QRNShell::INTERNAL && s->allAdiacentAreInternal())
      internals.push_back(s);
    else if (s->GetOrientation() == QRNShell::DEGENERATE)
      undetermined.push_back(s);
  }
  for (QRNShell* e : externals) {
    QRNShellTreeNode* parent = findContainingShell(e);
    auto* node = new QRNShellTreeNode(e, parent);
    const auto adjacent = ownedShells(e->adiacentShells());
    for (QRNShell* a : *adjacent) {
      auto* inner = new QRNShellTreeNode(a, node);
      // The new node joins its parent only after this loop, so it cannot be picked up as one of
      // the parent's children.
      takeContained(a, parent, inner, nullptr, nullptr);
      node->AddChild(inner);
    }
    parent->AddChild(node);
  }
  for (QRNShell* i : internals) {
    QRNShellTreeNode* parent = findContainingShell(i);
    auto* node = new QRNShellTreeNode(i, parent);
    // The candidates are the grandchildren of the parent, not its children: whatever this shell
    // contains moves from under a sibling to under the new node.
    for (QRNShellTreeNode* f : childrenOf(parent))
      takeContained(i, f, node, nullptr, nullptr);
    parent->AddChild(node);
  }
  for (QRNShell* u : undetermined)
    findContainingShell(u)->AddChild(new QRNShellTreeNode(u));
}

// Works through the tree breadth first. A node with a valid shell stays and its children are
// queued. For an invalid shell the node is dissolved, merged or given a replacement, depending on
// the orientation; only then is the old shell deleted, so no node may still hold it at the end of
// a round.
void QRNSkin::updateShellTree()
{
  std::deque<QRNShellTreeNode*> work(shellTree.GetChildren().begin(), shellTree.GetChildren().end());
  auto pushChildren = [&](QRNShellTreeNode* n) {
    for (QRNShellTreeNode* c : n->GetChildren())
      work.push_back(c);
  };
  // The node leaves its parent and goes; its remaining children go to the parent.
  auto dissolve = [&](QRNShellTreeNode* e, QRNShellTreeNode* parent, bool revisit) {
    // With revisit set, the children are queued again because their new parent has not looked at
    // them yet.
    for (QRNShellTreeNode* c : childrenOf(e)) {
      moveUnder(c, e, parent);
      if (revisit)
        work.push_back(c);
    }
    parent->RemoveChild(e);
    delete e;
  };
  while (!work.empty()) {
    QRNShellTreeNode* e = work.front();
    work.pop_front();
    QRNShell* s = e->GetShell();
    QRNShellTreeNode* parent = e->GetParent();
    if (!s || !parent)
      continue;
    if (s->IsValid()) {
      pushChildren(e);
      continue;
    }
    if (s->GetOrientation() == QRNShell::EXTERNAL) {
      QRNShell* x = s->newExtShell();
      if (!x) {
        dissolve(e, parent, true);
      } else {
        // Two old shells can share one replacement. If A and B under the same parent both became
        // X, A's node takes X, and B's node then finds it there, hands over its children and goes.
        QRNShellTreeNode* holder = parent->childHolding(x);
        if (holder && holder != e) {
          for (QRNShellTreeNode* c : childrenOf(e)) {
            moveUnder(c, e, holder);
            work.push_back(c);
          }
          parent->RemoveChild(e);
          delete e;
          e = holder;
        } else {
          adoptShell(x);
          e->SetShell(x);
          pushChildren(e);
        }
        const auto adjacent = ownedShells(x->adiacentShells());
        // Shells adjacent to the replacement belong inside its node. Each also draws in the
        // parent's children it contains, except this node, which is itself a child of that parent.
        for (QRNShell* a : *adjacent) {
          if (e->childHolding(a))
            continue;
          QRNShellTreeNode* inner = childFor(e, a);
          takeContained(a, parent, inner, e, nullptr);
        }
      }
    } else if (s->GetOrientation() == QRNShell::DEGENERATE) {
      QRNShell* x = s->newExtShell();
      const auto replacing = ownedShells(s->newShells());
      if (x) {
        // Dissolving first puts the old children under the parent, which is where takeContained
        // looks for them below.
        dissolve(e, parent, false);
        QRNShellTreeNode* c = childFor(parent, x);
        for (QRNShell* t : *replacing) {
          if (t == x)
            continue;
          QRNShellTreeNode* u = childFor(c, t);
          takeContained(t, parent, u, c, nullptr);
        }
        work.push_back(c);
      } else {
        // Without an external replacement, one of the new shells simply takes over the node, or
        // the node is dissolved if the parent already holds that shell. Further new shells are not
        // placed here.
        QRNShell* h = replacing->empty() ? nullptr : *replacing->begin();
        if (!h || parent->childHolding(h)) {
          dissolve(e, parent, true);
        } else {
          adoptShell(h);
          e->SetShell(h);
        }
      }
    } else {
      // Invalid children are settled before the internal shell is split up, while they still hang
      // under its node. An external child with no successor moves up one level and is queued.
      for (QRNShellTreeNode* c : childrenOf(e)) {
        QRNShell* cs = c->GetShell();
        if (!cs || cs->IsValid())
          continue;
        if (cs->GetOrientation() == QRNShell::EXTERNAL && !cs->newExtShell()) {
          moveUnder(c, e, parent);
          work.push_back(c);
        } else if (cs->GetOrientation() == QRNShell::DEGENERATE && cs->allNewAreInternal()) {
          // Its new shells are placed by the final merge.
          e->RemoveChild(c);
          // Leaves both sets before it is freed, so neither keeps a dangling pointer.
          elimShell(cs);
          delete cs;
          delete c;
        }
      }
      const auto replacing = ownedShells(s->newShells());
      // Each successor becomes a sibling of the old node and takes the children it contains, which
      // are queued. Whatever none of them contains goes to the parent when the node is dissolved.
      for (QRNShell* t : *replacing) {
        QRNShellTreeNode* u = childFor(parent, t);
        takeContained(t, e, u, nullptr, &work);
      }
      dissolve(e, parent, true);
    }
    elimShell(s);
    delete s;
  }
  mergeIntoShellTree();
}

// Makes one body for the root and one for each node with an internal shell; external and
// degenerate shells get none of their own.
void QRNSkin::rebuildBodys()
{
  delBody(bodies);
  bodies.insert(new QRNBody(this, &shellTree));
  std::vector<QRNShellTreeNode*> work = childrenOf(&shellTree);
  // Loops by index because the list grows while it is read; iterators would not survive the
  // insertion.
  for (std::size_t i = 0; i < work.size(); ++i) {
    QRNShellTreeNode* node = work[i];
    const std::vector<QRNShellTreeNode*> below = childrenOf(node);
    work.insert(work.end(), below.begin(), below.end());
    if (node->GetShell() && node->GetShell()->GetOrientation() == QRNShell::INTERNAL)
      bodies.insert(new QRNBody(this, node));
  }
}

int QRNSkin::shellOf(QRNPatchUse* use, std::vector<QRNPatch*>& patches)
{
  patches.clear();
  if (!use || !use->GetShell())
    return 0;
  return use->GetShell()->patches(patches);
}

// Only forgets the shell; deleting it is left to the caller.
void QRNSkin::elimShell(QRNShell* shell)
{
  shells.erase(shell);
  newShells.erase(shell);
}

void QRNSkin::delShell(std::set<QRNShell*>& set)
{
  for (QRNShell* shell : set)
    delete shell;
  set.clear();
}

void QRNSkin::delBody(std::set<QRNBody*>& set)
{
  for (QRNBody* body : set)
    delete body;
  set.clear();
}

// Reorders the edges into a chain in which each shares an end node with the one before: (1,2),
// (3,4), (2,3) becomes (1,2), (2,3), (3,4). If no remaining edge fits, the result is false and the
// caller's list holds just the chain built so far. An empty list gives true.
bool QRNSkin::IsClosedLoop(std::vector<QRNEdge*>& edges)
{
  std::vector<QRNEdge*> rest(edges.begin(), edges.end());
  edges.clear();
  if (rest.empty())
    return true;
  edges.push_back(rest.front());
  rest.erase(rest.begin());
  while (!rest.empty()) {
    QRNEdge* last = edges.back();
    auto joined = rest.end();
    for (auto it = rest.begin(); it != rest.end(); ++it) {
      QRNEdge* e = *it;
      if (e->firstNode == last->firstNode || e->firstNode == last->lastNode || e->lastNode == last->firstNode ||
          e->lastNode == last->lastNode) {
        joined = it;
        break;
      }
    }
    if (joined == rest.end())
      return false;
    edges.push_back(*joined);
    rest.erase(joined);
  }
  return true;
}

// Splits the candidates: the removable ones stay in the caller's vector, in reverse order, and the
// others are returned. Null entries and nodes of another skin end up in neither.
std::vector<QRNNode*> QRNSkin::cleanUselessNodes(std::vector<QRNNode*>& candidates, bool ask, double minCosine)
{
  std::deque<QRNNode*> removable;
  std::vector<QRNNode*> kept;
  for (QRNNode* node : candidates) {
    if (!node || node->getParameters() != this)
      continue;
    bool remove = false;
    if (node->incEdges.size() == 2) {
      QRNEdge* a = node->incEdges.front();
      QRNEdge* b = node->incEdges.back();
      bool smooth = false;
      if (a->curve && b->curve) {
        // The tangent is taken just inside the curve, near whichever end lies at the node.
        const double ta = a->firstNode == node ? 0.001 : 0.999;
        const double tb = b->firstNode == node ? 0.001 : 0.999;
        QRNReal3D da = a->curve->derivativeAt(ta);
        QRNReal3D db = b->curve->derivativeAt(tb);
        // Equal parameters mean both curves start, or both end, at the node, so their tangents
        // oppose each other on a smooth joint. For a straight line split there, (1,0,0) and
        // (-1,0,0) become equal after the flip and give a cosine of 1.
        if (ta == tb)
          db = db * -1.0;
        const double la = std::sqrt(da.dot(da));
        const double lb = std::sqrt(db.dot(db));
        // A zero tangent has no direction; -1 makes it count as a sharp corner for any usual
        // limit.
        const double c = la > 0 && lb > 0 ? da.dot(db) / (la * lb) : -1.0;
        smooth = c > minCosine;
      }
      // The user is asked only about a node that is not smooth, and only if the caller wants
      // questions.
      remove = smooth || (ask && MessageYesNo("Deleting this node will produce a nonsmooth edge.\n"
                                              "Are you sure you want to delete the node?"));
    }
    if (remove)
      removable.push_front(node);
    else
      kept.push_back(node);
  }
  candidates.assign(removable.begin(), removable.end());
  return kept;
}

QRNSkinSolid* QRNSkin::insComplexSolid(const std::vector<QRNPatch*>& patches, int group)
{
  if (patches.empty())
    return nullptr;
  auto* solid = new QRNSkinSolid(this);
  std::vector<QRNSurface*> surfaces;
  // The solid is built from copies, so the patches keep their own surfaces.
  for (QRNPatch* p : patches)
    surfaces.push_back(p && p->surface ? p->surface->copy() : nullptr);
  // A missing surface is no part of the solid.
  std::vector<QRNSurface*> present;
  for (QRNSurface* s : surfaces)
    if (s)
      present.push_back(s);
  auto* complex = new QRNComplexSolid(this, present);
  const std::size_t kept = complex->surfaces.size();
  solid->setSolid(complex);
  solid->setGroup(group);
  for (std::size_t i = 0; i < kept && i < patches.size(); ++i) {
    solid->getPatches().push_back(patches[i]);
    if (patches[i])
      updateBoundingBoxWith(patches[i]->getBox());
  }
  tempPatchList.clear();
  solidList.pushBack(solid);
  return solid;
}

// Appends to both lists without clearing them and returns how many entries were added. An edge
// whose two ends are the same node lists it once, so with two patches it returns 3.
int QRNSkin::getIncidenceRelations(QRNEdge* edge, std::vector<QRNNode*>& nodes, std::vector<QRNPatch*>& patches)
{
  if (!edge)
    return 0;
  int appended = 1;
  nodes.push_back(edge->firstNode);
  if (edge->lastNode != edge->firstNode) {
    nodes.push_back(edge->lastNode);
    ++appended;
  }
  edge->incPatches.forEach([&](QRNPatch* p) {
    patches.push_back(p);
    ++appended;
  });
  return appended;
}
