// Link chains of translated copies: the keys they write, their refusals, the
// mesh they copy, and the chains rebuilt from saved numbers.

#include "TopologyFixture.h"

#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using QRN::CompGeom::Mesher::Link;
using QRN::CompGeom::Mesher::LinkListener;
using QRN::CompGeom::Mesher::QRNLinkManager;

namespace {

// A missing key is reported with its name, and the caller still gets a value back to compare.
QRNObject* pointerAt(QRNTopologicalObject* o, const char* key)
{
  // The start value is neither null nor the address of a real object, so an untouched result
  // cannot pass for either.
  QRNObject* value = reinterpret_cast<QRNObject*>(1);
  EXPECT_TRUE(o->attributeSet().getPointer(key, value)) << key;
  return value;
}

// The end of a chain is marked by a stored integer 0, not by an absent key, so the key must be
// present and also hold zero. A pointer under the same key means there is a neighbour.
bool isZero(QRNTopologicalObject* o, const char* key)
{
  int value = -1;
  return o->attributeSet().getAttribute(key, value) && value == 0;
}

// Keeps the codes in the order they arrive. The tests below expect 0 for a creation or an
// addition, 1 for a deleted link and 2 for the manager's own end.
struct Recorder : LinkListener
{
  std::vector<int> events;
  void linkEvent(int code) override { events.push_back(code); }
};

struct LinkFixture : TopologyFixture
{
  // A unit segment along x starting at (x0, y0).
  QRNEdge* unit(double x0, double y0, bool reversed = false)
  {
    // Reversal swaps only the end nodes, so the edge covers the same points: unit(5, 5, true) runs
    // from (6, 5) to (5, 5).
    QRNNode* a = node(x0, y0);
    QRNNode* b = node(x0 + 1, y0);
    return reversed ? edge(b, a) : edge(a, b);
  }
};

// The points come in the list order of the edge's mesh vertices, which lets a test check direction
// as well as position.
std::vector<QRNReal3D> vertexPoints(QRNEdge* e)
{
  std::vector<QRNReal3D> out;
  e->meshVertices.forEach([&](QRNMeshVert* v) { out.push_back(v->coord()); });
  return out;
}

}  // namespace

TEST(LinkTest, KeysAlongTheChainAndRefusals)
{
  LinkFixture f;
  QRNEdge* e1 = f.unit(0, 0);
  QRNEdge* e2 = f.unit(0, 2);
  QRNEdge* e3 = f.unit(5, 5, true);  // a translate running the other way
  // Its end rises by 0.5 over a run of 1, so no shift brings both ends onto those of a horizontal
  // unit edge, whichever way it is read.
  QRNEdge* askew = f.edge(f.node(0, 4), f.node(1, 4.5));
  // Its shifted ends miss the last edge's by 1.25 tolerances.
  QRNEdge* nearly = f.edge(f.node(0, 6), f.node(1.0025, 6));
  QRNLinkManager* manager = f.skin.getLinkManager();
  Recorder listener;
  manager->addListener(&listener);
  // The second registration must not double the notices: the event list at the end holds each code
  // once per change.
  manager->addListener(&listener);
  Link* link = manager->createLink();

  // addEdge answers 0 when the edge joins, 1 when it is no translate of the last edge, and 2 when
  // it already belongs to a link.
  EXPECT_EQ(link->addEdge(e1), 0);
  EXPECT_TRUE(isZero(e1, "PARENT_EDGE"));
  EXPECT_TRUE(isZero(e1, "CHILD_EDGE"));
  EXPECT_FALSE(link->isValid());

  EXPECT_EQ(link->addEdge(e2), 0);
  EXPECT_EQ(pointerAt(e2, "PARENT_EDGE"), e1);
  EXPECT_TRUE(isZero(e2, "CHILD_EDGE"));
  // Joining also rewrites the previous last edge: the child key of e1 changes from 0 to e2, so the
  // chain can be followed both ways.
  EXPECT_EQ(pointerAt(e1, "CHILD_EDGE"), e2);
  EXPECT_TRUE(link->isValid());

  EXPECT_EQ(link->addEdge(e3), 0);
  EXPECT_EQ(pointerAt(e3, "PARENT_EDGE"), e2);
  EXPECT_EQ(pointerAt(e2, "CHILD_EDGE"), e3);

  for (QRNEdge* refused : {askew, nearly}) {
    EXPECT_EQ(link->addEdge(refused), 1);
    // A refused edge must be left without keys, or it would look like a chain member.
    EXPECT_FALSE(refused->attributeSet().hasAttribute("PARENT_EDGE"));
  }
  EXPECT_EQ(link->addEdge(e2), 2);
  Link* other = manager->createLink();
  // Membership is exclusive across links, so even an empty second link refuses e1.
  EXPECT_EQ(other->addEdge(e1), 2);
  EXPECT_EQ(link->getNumEdges(), 3);
  EXPECT_EQ(manager->getEdgeLink(e3), link);
  EXPECT_EQ(manager->getEdgeLink(askew), nullptr);
  EXPECT_THROW(link->getEdge(3), std::out_of_range);
  EXPECT_THROW(link->getPatch(0), std::out_of_range);
  // A link index past the end gives null here, unlike the member getters above, which throw.
  EXPECT_EQ(manager->getLink(2), nullptr);
  EXPECT_EQ(manager->getLink(1), other);

  // An unrelated attribute shows that deleting the link strips only the link keys from its edges.
  e2->attributeSet().setAttribute("TAG", "kept");
  manager->deleteLink(link);
  for (QRNEdge* e : {e1, e2, e3}) {
    EXPECT_FALSE(e->attributeSet().hasAttribute("PARENT_EDGE"));
    EXPECT_FALSE(e->attributeSet().hasAttribute("CHILD_EDGE"));
  }
  EXPECT_TRUE(e2->attributeSet().hasAttribute("TAG"));
  // Only one link is left, so index 5 changes nothing and sends no event.
  manager->deleteLinkAt(5);
  EXPECT_EQ(manager->getNumLinks(), 1u);
  // created, three additions, created, deleted.
  EXPECT_EQ(listener.events, (std::vector<int>{0, 0, 0, 0, 0, 1}));
  // The listener is declared after the fixture and is destroyed before it. Left registered, it
  // would be called by the manager's teardown when it no longer exists.
  manager->removeListener(&listener);
}

TEST(LinkTest, OneEdgeAndOnePatchIsNotValid)
{
  LinkFixture f;
  QRNEdge* e = f.unit(0, 0);
  QRNPatch* p = f.patch();
  p->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
  Link* link = f.skin.getLinkManager()->createLink();
  EXPECT_EQ(link->addEdge(e), 0);
  EXPECT_EQ(link->addPatch(p), 0);
  // There are two members, but a link needs a second member of the same kind before it has
  // anything to copy.
  EXPECT_FALSE(link->isValid());
}

TEST(LinkTest, PatchWithOtherBoundaryNodeCountIsRefused)
{
  LinkFixture f;
  // Builds a closed patch from the first corners of a unit square: 4 gives the square, 3 gives the
  // triangle (0, 0), (1, 0), (1, 1), shifted by x0. The modulus joins the last corner to the
  // first.
  auto square = [&](double x0, int corners) {
    QRNPatch* p = f.patch();
    p->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
    std::vector<QRNNode*> n;
    const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
    for (int k = 0; k < corners; ++k)
      n.push_back(f.node(x0 + xs[k], ys[k]));
    std::vector<QRNEdge*> e;
    for (int k = 0; k < corners; ++k)
      e.push_back(f.edge(n[k], n[(k + 1) % corners]));
    QRNLoop* l = corners == 4 ? f.loop({{e[0], true}, {e[1], true}, {e[2], true}, {e[3], true}}, p)
                              : f.loop({{e[0], true}, {e[1], true}, {e[2], true}}, p);
    EXPECT_TRUE(p->insGeometricLoop(l));
    p->surface->computeBoundingBox();
    return p;
  };
  QRNPatch* a = square(0, 4);
  QRNPatch* b = square(3, 4);
  QRNPatch* triangle = square(6, 3);
  Link* link = f.skin.getLinkManager()->createLink();
  EXPECT_EQ(link->addPatch(a), 0);
  EXPECT_EQ(link->addPatch(b), 0);
  EXPECT_EQ(pointerAt(b, "PARENT_PATCH"), a);
  EXPECT_EQ(link->addPatch(triangle), 1);
  EXPECT_FALSE(triangle->attributeSet().hasAttribute("PARENT_PATCH"));
}

TEST(LinkTest, EdgeMeshCopiedOntoATranslatedReversedEdge)
{
  LinkFixture f;
  // A curve with uneven interior vertices shows the order they arrive in.
  QRNEdge* master = f.unit(0, 0);
  QRNEdge* copy = f.unit(1, 0, true);  // translated by (1, 0, 0), first node at x = 2
  master->mesh->settings.wireNumber(4);
  ASSERT_EQ(master->sample(f.skin.getGlobalMesh(), true), 4);
  // Move the master's interior vertices off the even spacing.
  std::vector<QRNMeshVert*> mv;
  master->meshVertices.forEach([&](QRNMeshVert* v) { mv.push_back(v); });
  ASSERT_EQ(mv.size(), 5u);
  // Moving this vertex from 0.25 to 0.1 breaks the symmetry; with even spacing a copy in the wrong
  // order would give the same points.
  mv[1]->setCoord(QRNReal3D(0.1, 0, 0));

  Link* link = f.skin.getLinkManager()->createLink();
  ASSERT_EQ(link->addEdge(master), 0);
  ASSERT_EQ(link->addEdge(copy), 0);
  link->copyEdgeMesh(master);
  const std::vector<QRNReal3D> got = vertexPoints(copy);
  ASSERT_EQ(got.size(), 5u);
  // The master's x values 0, 0.1, 0.5, 0.75, 1 shift to 1, 1.1, 1.5, 1.75, 2. The copy starts at x
  // = 2, so they are read from the far end.
  const double expected[] = {2.0, 1.75, 1.5, 1.1, 1.0};
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i].x, expected[i], 1e-12) << i;
  EXPECT_EQ(copy->mesh->numWires, 4);
  // The end vertices are shared with the master's at the common node.
  EXPECT_EQ(copy->meshVertices.back(), master->meshVertices.back());
}

TEST(LinkTest, TransferRefusedForAnEdgeThatIsNotATranslate)
{
  LinkFixture f;
  QRNEdge* master = f.unit(0, 0);
  QRNEdge* longer = f.edge(f.node(0, 3), f.node(2, 3));
  master->mesh->settings.wireNumber(2);
  master->sample(f.skin.getGlobalMesh(), true);
  // No link is involved here: the transfer itself compares the edges, and a length of 2 against 1
  // makes it return 0 and leave the target without wires.
  EXPECT_EQ(longer->getMeshFromEdge(master, f.skin.getGlobalMesh()), 0);
  EXPECT_EQ(longer->mesh->numWires, 0);
}

TEST(LinkTest, ChainsRebuiltFromSavedNumbers)
{
  LinkFixture f;
  QRNEdge* e1 = f.unit(0, 0);
  QRNEdge* e2 = f.unit(0, 2);
  QRNEdge* e3 = f.unit(0, 4);
  QRNEdge* lone = f.unit(0, 6);
  // The numbers are assigned after this insertion, so the ids the test relies on are the ones set
  // in the loop below.
  f.skin.insertNewEntitiesWithoutComputation();
  std::vector<QRNEdge*> byId = {e1, e2, e3, lone};
  for (int i = 0; i < 4; ++i)
    byId[static_cast<std::size_t>(i)]->id = i + 1;
  {
    Link* link = f.skin.getLinkManager()->createLink();
    for (QRNEdge* e : {e1, e2, e3})
      ASSERT_EQ(link->addEdge(e), 0);
  }
  // Save: pointers become numbers; a fresh read turns them back.
  for (QRNEdge* e : byId) {
    e->preSaveAttributes();
    // The file holds every value as text.
    for (const char* key : {"PARENT_EDGE_ID", "CHILD_EDGE_ID"}) {
      int number = 0;
      if (e->attributeSet().getAttribute(key, number))
        e->attributeSet().setAttribute(key, std::to_string(number).c_str());
    }
  }
  // Dropping the live link removes the pointer keys, so the chain found later can come only from
  // the saved numbers.
  f.skin.getLinkManager()->deleteLinkAt(0);
  for (QRNEdge* e : byId) {
    // Ids start at 1 and the array at 0, so id 2 stands for byId[1]. This must come before
    // loadLinkAttributes, which rebuilds the links from the restored keys.
    e->postReadAttributes(byId.data(), 4);
    e->attributeSet().remove("PARENT_EDGE_ID");
    e->attributeSet().remove("CHILD_EDGE_ID");
  }
  EXPECT_TRUE(f.skin.loadLinkAttributes());
  QRNLinkManager* manager = f.skin.getLinkManager();
  ASSERT_EQ(manager->getNumLinks(), 1u);
  Link* link = manager->getLink(0);
  EXPECT_EQ(link->getNumEdges(), 3);
  for (QRNEdge* e : {e1, e2, e3})
    EXPECT_EQ(manager->getEdgeLink(e), link);
  EXPECT_EQ(manager->getEdgeLink(lone), nullptr);
}

TEST(LinkTest, PatchMeshCopiedWithItsBoundaryEdges)
{
  LinkFixture f;
  auto square = [&](double x0) {
    QRNPatch* p = f.patch();
    p->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
    std::vector<QRNNode*> n = {f.node(x0, 0), f.node(x0 + 1, 0), f.node(x0 + 1, 1), f.node(x0, 1)};
    std::vector<QRNEdge*> e;
    for (int k = 0; k < 4; ++k)
      e.push_back(f.edge(n[k], n[(k + 1) % 4]));
    QRNLoop* l = f.loop({{e[0], true}, {e[1], true}, {e[2], true}, {e[3], true}}, p);
    EXPECT_TRUE(p->insGeometricLoop(l));
    p->surface->computeBoundingBox();
    return std::make_pair(p, e);
  };
  auto [master, masterEdges] = square(0);
  auto [copy, copyEdges] = square(3);
  // Only the master's boundary is sampled, so wires found on the copy's edges later must have come
  // through the patch copy.
  for (QRNEdge* e : masterEdges) {
    e->mesh->settings.wireNumber(2);
    e->sample(f.skin.getGlobalMesh(), true);
  }
  QRNMeshVert* a = master->mesh->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = master->mesh->insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = master->mesh->insVert(QRNReal3D(1, 1, 0), false);
  QRNMeshVert* d = master->mesh->insVert(QRNReal3D(0, 1, 0), false);
  // The two triangles share the diagonal from a to c and together fill the square.
  master->mesh->insTri(a, b, c);
  master->mesh->insTri(a, c, d);

  Link* link = f.skin.getLinkManager()->createLink();
  ASSERT_EQ(link->addPatch(master), 0);
  ASSERT_EQ(link->addPatch(copy), 0);
  link->copyPatchMesh(master);
  ASSERT_NE(copy->mesh, nullptr);
  EXPECT_EQ(copy->mesh->numTriangles, 2);
  // The copy spans x from 3 to 4, so a vertex left at the master's 0 to 1 would fail here.
  for (QRNMeshVert* v = copy->mesh->firstVertex; v; v = v->next)
    EXPECT_GE(v->coord().x, 3.0 - 1e-12);
  for (QRNEdge* e : copyEdges) {
    EXPECT_EQ(e->mesh->numWires, 2);
    // The first mesh vertex must sit on the edge's own first node, which shows the boundary was
    // shifted and kept its direction.
    EXPECT_TRUE(e->meshVertices.front()->coord().isEqual(e->firstNode->getCoord(), 1e-12));
  }
}

TEST(LinkTest, ManagerGoingTellsItsListeners)
{
  Recorder listener;
  {
    // The manager ends with this inner scope while the listener lives on. The link it still holds
    // brings no separate deletion code, only the final 2.
    QRNLinkManager manager;
    manager.addListener(&listener);
    manager.createLink();
  }
  EXPECT_EQ(listener.events, (std::vector<int>{0, 2}));
}

TEST(LinkTest, DeletedMemberTakesItsLinkAlong)
{
  LinkFixture f;
  QRNEdge* e1 = f.unit(0, 0);
  QRNEdge* e2 = f.unit(0, 2);
  Link* link = f.skin.getLinkManager()->createLink();
  ASSERT_EQ(link->addEdge(e1), 0);
  ASSERT_EQ(link->addEdge(e2), 0);
  // The edge is taken out of the skin's list and its end nodes' lists before deletion, so none of
  // them keeps a pointer to it.
  f.skin.getTempEdgeList().remove(e2);
  e2->firstNode->incEdges.remove(e2);
  e2->lastNode->incEdges.remove(e2);
  delete e2;
  // Losing one member removes the whole link, and e1 must lose its child key too, which would
  // otherwise point at the deleted edge.
  EXPECT_EQ(f.skin.getLinkManager()->getNumLinks(), 0u);
  EXPECT_FALSE(e1->attributeSet().hasAttribute("CHILD_EDGE"));
  // The skin's own teardown (the manager first) finds nothing dangling.
}
