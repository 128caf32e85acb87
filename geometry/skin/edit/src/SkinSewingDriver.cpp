// The sewing driver: the incidence and intersection steps in their fixed
// order and weights, then the reconstruction of every changed patch. A
// cancelled sewing still leaves a consistent skin (the new entities moved
// unsewn into the main lists) but answers false, so that callers can tell
// it from a finished one.

#include "SkinSewingDriver.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include "SewingWalk.h"
#include "SkinSplitting.h"

#include <algorithm>
#include <functional>
#include <iterator>


namespace {

using ObjectList = ListImpl<QRN::CompGeom::Utility::Object*>;

// Moves the listed members of `sewn` to the front of `fresh`.
template <typename T, typename Each>
void declareNew(ListImpl<T>& sewn, ListImpl<T>& fresh, const std::vector<const void*>& sorted, Each each)
{
  // The addresses must be sorted by std::less, the order the binary search uses. Because each
  // match goes to the front, the moved members end up reversed: A, B, C arrive as C, B, A.
  ListIteratorImpl<T> it;
  for (it.first(sewn); !it.isEnd(); it.advance()) {
    const T item = it.current();
    if (!std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(item),
                            std::less<const void*>()))
      continue;
    sewn.eraseAt(it);
    fresh.pushFront(item);
    each(item);
  }
}

}  // namespace

SkinSewingDriver::SkinSewingDriver(QRNSkin& skin) : skin(skin) {}

// The rebuild list starts with the two given patches, either of which may be null, and the steps
// that receive it can add main-list patches they affect. Everything in it joins the new patches
// before the reconstruction.
bool SkinSewingDriver::glueAll(QRNComputation& computation, QRNPatch* first, QRNPatch* second, bool markOldPatch)
{
  if (skin.isCADskin())
    return skin.insertNewEntitiesWithoutComputation();
  ObjectList rebuild;
  if (first)
    rebuild.pushBack(first);
  if (second)
    rebuild.pushBack(second);
  // The ten weights below add up to 30, and the reconstruction takes the remaining 4. A changed
  // weight needs this total changed with it.
  computation.setTotal(34.0);
  computation.setProgress(0.0);
  // The order matters: intersections create nodes and edges which later incidence steps attach.
  // Patch against edge runs a second time because crossing patches with patches brings new edges,
  // and the last three rows take up what the final intersections left.
  const std::function<void(QRNComputation&)> rows[] = {
      [&](QRNComputation& c) { skin.computeENIncidence(c); },
      [&](QRNComputation& c) { skin.computePEIncidence(c, &rebuild); },
      [&](QRNComputation& c) { skin.computePEIntersections(c); },
      [&](QRNComputation& c) { skin.computeENIncidence(c); },
      [&](QRNComputation& c) { skin.computePPIntersections(c, &rebuild); },
      [&](QRNComputation& c) { skin.computePEIntersections(c); },
      [&](QRNComputation& c) { skin.computeEEIntersections(c); },
      [&](QRNComputation& c) { skin.computePNIncidence(c); },
      [&](QRNComputation& c) { skin.computeENIncidence(c); },
      [&](QRNComputation& c) { skin.computePEIncidence(c, &rebuild); },
  };
  const double weights[] = {1, 2, 4, 1, 10, 4, 4, 1, 1, 2};
  {
    QRNSubComputation slice(computation, weights[0]);
    for (std::size_t row = 0; row < std::size(rows); ++row) {
      // The slice was opened with the first weight, so only later rows move it on. When the fifth
      // row ends, 1 + 2 + 4 + 1 + 10 = 18 of the 34 are done.
      if (row > 0)
        slice.nextStep(weights[row]);
      rows[row](slice);
      // Cancellation is asked of the outer computation after each row, so no later step runs on a
      // half-finished one.
      if (computation.isCancelled()) {
        skin.insertNewEntitiesWithoutComputation();
        return false;
      }
    }
  }
  // Nodes and edges count as sewn from here on. Patches stay in the new list, because that is
  // where reconstructTopology looks for its work.
  skin.getNodeList().appendFrom(skin.getTempNodeList());
  skin.getEdgeList().appendFrom(skin.getTempEdgeList());
  rebuild.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* p = dynamic_cast<QRNPatch*>(o);
    // A patch may stand in the rebuild list several times, or be new already; only its first
    // appearance finds it in the main list and moves it.
    if (p && skin.getPatchList().contains(p)) {
      skin.getPatchList().remove(p);
      if (!skin.getTempPatchList().contains(p))
        skin.getTempPatchList().pushBack(p);
    }
  });
  skin.getTempPatchList().forEach([](QRNPatch* p) {
    if (QRNDisplayData* display = p->getDisplayData())
      display->refresh();
  });
  bool result = false;
  {
    QRNSubComputation slice(computation, 4.0);
    result = skin.reconstructTopology(slice, markOldPatch);
  }
  // A cancelled reconstruction can leave patches in the new list, so they are moved over here just
  // as after a cancelled step.
  if (computation.isCancelled()) {
    skin.insertNewEntitiesWithoutComputation();
    return false;
  }
  return result;
}

// Merges coincident nodes, then coincident edges, then sends the whole skin through glueAll again.
// The shares are 1, 1 and 8 of the total of 10.
bool SkinSewingDriver::fullGlueAll(QRNComputation& computation)
{
  if (skin.isCADskin())
    return skin.insertNewEntitiesWithoutComputation();
  computation.setTotal(10.0);
  computation.setProgress(0.0);
  {
    QRNSubComputation slice(computation, 1.0);
    skin.mergeCoincidentNodes(slice);
  }
  // The main lists have not yet been handed over to the new ones, so unlike in glueAll nothing is
  // moved back on cancellation.
  if (computation.isCancelled())
    return false;
  {
    QRNSubComputation slice(computation, 1.0);
    skin.mergeCoincidentEdges(slice);
  }
  if (computation.isCancelled())
    return false;
  // With everything declared new, the steps take up entities that were already sewn, which they
  // would otherwise not compare with each other.
  skin.getTempNodeList().appendFrom(skin.getNodeList());
  skin.getTempEdgeList().appendFrom(skin.getEdgeList());
  skin.getTempPatchList().appendFrom(skin.getPatchList());
  QRNSubComputation slice(computation, 8.0);
  return glueAll(slice, nullptr, nullptr, false);
}

// Declares the chosen entities of the main lists new again and sews them against the rest. The
// caller's vector is left sorted by address.
bool SkinSewingDriver::glueSome(QRNComputation& computation, std::vector<QRNObject*>& objects)
{
  std::sort(objects.begin(), objects.end(), std::less<QRNObject*>());
  // Addresses only (in the order just sorted): the vector may name entities
  // of another skin or freed ones, which are never touched.
  const std::vector<const void*> sorted(objects.begin(), objects.end());
  // A list element's address as the vector holds it: the QRNObject base.
  std::vector<const void*> nodes, edges, patches;
  // Two addresses are in play: the search uses that of the QRNObject base, as the vector holds it,
  // while the element's own address is kept for declareNew. With several base classes the two can
  // differ for the same object.
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (QRNNode* node = SkinSewing::asNode(n))
      if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(node))))
        nodes.push_back(n);
  });
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(e))))
      edges.push_back(e);
  });
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(p))))
      patches.push_back(p);
  });
  // The matches were gathered in list order, so they must be sorted before declareNew can search
  // them.
  for (auto* v : {&nodes, &edges, &patches})
    std::sort(v->begin(), v->end(), std::less<const void*>());
  declareNew(skin.getNodeList(), skin.getTempNodeList(), nodes, [](QRN::CompGeom::Mesher::Node*) {});
  declareNew(skin.getEdgeList(), skin.getTempEdgeList(), edges, [](QRNEdge*) {});
  // A chosen patch also drops the boundary loops held by its surface and each loop's link to one,
  // so the sewing does not go on with those of the earlier boundary.
  declareNew(skin.getPatchList(), skin.getTempPatchList(), patches, [](QRNPatch* p) {
    if (p->surface)
      p->surface->boundaryLoops.clear();
    p->loops.forEach([&](QRNLoop* loop) {
      if (!loop)
        return;
      loop->boundaryLoop = nullptr;
      p->adjustLoopTravellingOrder(loop);
    });
  });
  // No patches are named here, since the chosen ones are already in the new list.
  return glueAll(computation, nullptr, nullptr, false);
}

// Imprints two patches on each other: their edges are crossed with both patches, the resulting
// nodes split the edges they lie on, the surfaces are intersected, and glueAll sews the result.
// False can mean a null patch, a cancellation or simply no contact.
bool SkinSewingDriver::computePatchPatchIntersections(QRNPatch* first, QRNPatch* second, QRNComputation& computation)
{
  if (!first || !second)
    return false;
  skin.clearMesh(first, true);
  skin.clearMesh(second, true);
  std::vector<QRNNode*> nodes;
  std::vector<QRNEdge*> edges;
  skin.getIncidenceRelations(first, nodes, edges);
  skin.getIncidenceRelations(second, nodes, edges);
  // An edge shared by both patches was gathered twice. A duplicate is overwritten by the last
  // element, and j stays put so that the element moved in is tested too: a, b, a, c becomes a, b,
  // c.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size();) {
      if (edges[j] == edges[i]) {
        edges[j] = edges.back();
        edges.pop_back();
      } else {
        ++j;
      }
    }
  }
  computation.setTotal(3.0);
  computation.setProgress(0.0);
  {
    QRNSubComputation slice(computation, 1.0);
    // Each edge is tried against both patches, so five edges make ten steps.
    slice.setTotal(2.0 * edges.size());
    for (QRNEdge* e : edges) {
      for (QRNPatch* p : {first, second}) {
        {
          QRNSubComputation pair(slice, 1.0);
          skin.computePEIntersections(pair, p, e);
        }
        if (computation.isCancelled()) {
          skin.insertNewEntitiesWithoutComputation();
          return false;
        }
      }
    }
  }
  // The box test comes first to spare the closer one. True means the edge was really split, and
  // the caller must then stop using it.
  auto splitAt = [&](QRNNode* node, QRNEdge* e) {
    if (!QRNSkin::boxesOverlap(node->getBox(), e->getBox(), skin.getTolerance()) ||
        node->belongsTo(e, skin.getTolerance()) != 1)
      return false;
    QRNEdge* a = nullptr;
    QRNEdge* b = nullptr;
    return SkinSplitting(skin).splitEdge(e, a, b, node) == 0;
  };
  SkinSewing::walk(skin.getTempNodeList(), [&](QRN::CompGeom::Mesher::Node* n) {
    QRNNode* node = SkinSewing::asNode(n);
    if (!node)
      return true;
    for (std::size_t i = 0; i < edges.size();) {
      if (splitAt(node, edges[i])) {
        // A split edge is dropped from the vector, and i stays because another edge now occupies
        // its place.
        edges[i] = edges.back();
        edges.pop_back();
      } else {
        ++i;
      }
    }
    SkinSewing::walk(skin.getTempEdgeList(), [&](QRNEdge* e) {
      // The place is looked up before the split, while e is still known to be in the skin. Edges
      // of the new list are tried as well, so that a later node can divide a new edge further.
      const auto at = std::find(edges.begin(), edges.end(), e);
      if (splitAt(node, e) && at != edges.end()) {
        *at = edges.back();
        edges.pop_back();
      }
      return true;
    });
    return true;
  });
  bool met = false;
  {
    // The adjacency check is off: the two patches are intersected even when they already share
    // edges.
    QRNSubComputation slice(computation, 1.0);
    met = skin.computePPIntersections(slice, first, second, false);
  }
  // With no crossing and no new node or edge there is nothing to sew.
  if (!met && skin.getTempNodeList().isEmpty() && skin.getTempEdgeList().isEmpty())
    return false;
  QRNSubComputation slice(computation, 1.0);
  return glueAll(slice, first, second, false);
}

// Each of these members runs on a driver made for the call, which keeps only the skin reference.
bool QRNSkin::glueAll(QRNComputation& computation, QRNPatch* first, QRNPatch* second, bool markOldPatch)
{
  return SkinSewingDriver(*this).glueAll(computation, first, second, markOldPatch);
}

bool QRNSkin::fullGlueAll(QRNComputation& computation)
{
  return SkinSewingDriver(*this).fullGlueAll(computation);
}

bool QRNSkin::glueSome(QRNComputation& computation, std::vector<QRNObject*>& objects)
{
  return SkinSewingDriver(*this).glueSome(computation, objects);
}

bool QRNSkin::computePatchPatchIntersections(QRNPatch* first, QRNPatch* second, QRNComputation& computation)
{
  return SkinSewingDriver(*this).computePatchPatchIntersections(first, second, computation);
}
