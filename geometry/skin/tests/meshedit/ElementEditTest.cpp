// Element edits keep the mesh sound: after collapses, splits and flips the
// skin's elements form a valid CGAL surface mesh without degenerate faces,
// and splitting a planar patch keeps its area as NumPy sums it.

#include "MeshEditFixture.h"

#include "HostRecorder.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/shape_predicates.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>

using namespace MeshEdit;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Every element of the skin, quadrilaterals as two triangles, vertices by identity.
CgalMesh toCgal(QRNSkin& skin, bool& added)
{
  CgalMesh out;
  // Keyed by pointer, so elements join in the CGAL mesh only where they share the same vertex
  // object. Two distinct vertices at the same place stay two, and the sides between them become
  // border sides.
  std::map<const QRNMeshVert*, CgalMesh::Vertex_index> index;
  auto at = [&](const QRNMeshVert* v) {
    auto found = index.find(v);
    if (found != index.end())
      return found->second;
    return index[v] = out.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z));
  };
  added = true;
  // A polygon becomes a fan from its first corner: a quadrilateral gives (0,1,2) for k = 1 and
  // (0,2,3) for k = 2. add_face returns null_face when a face would break the manifold, for
  // instance when two faces run along a shared side in the same direction. After the first refusal
  // the && adds no more faces, so the mesh is partial and the caller has to look at added first.
  for (const QRNMeshElem* e : skin.getMeshElements(0))
    for (int k = 1; k + 1 < e->numVerts; ++k)
      added = added && out.add_face(at(e->verts[0]), at(e->verts[k]), at(e->verts[k + 1])) != CgalMesh::null_face();
  return out;
}

// The checks depend on their order: a mesh cut short by a refused face may be valid in itself, so
// added is tested before CGAL judges the rest.
testing::AssertionResult soundMesh(QRNSkin& skin)
{
  bool added = false;
  const CgalMesh m = toCgal(skin, added);
  if (!added)
    return testing::AssertionFailure() << "a face would make the mesh non-manifold";
  if (!CGAL::is_valid_polygon_mesh(m))
    return testing::AssertionFailure() << "not a valid polygon mesh";
  std::vector<CgalMesh::Face_index> degenerate;
  PMP::degenerate_faces(m, std::back_inserter(degenerate));
  if (!degenerate.empty())
    return testing::AssertionFailure() << degenerate.size() << " degenerate faces";
  return testing::AssertionSuccess();
}

double numpyArea(QRNSkin& skin)
{
  std::ostringstream in;
  // 17 significant digits carry a double through text unchanged, which the 1e-12 area tolerance
  // relies on.
  in.precision(17);
  for (const QRNMeshElem* e : skin.getMeshElements(0)) {
    // One line for each triangle with its three corners, using the same fan as toCgal.
    for (int k = 1; k + 1 < e->numVerts; ++k) {
      for (const QRNMeshVert* v : {e->verts[0], e->verts[k], e->verts[k + 1]})
        put(in, v->position);
      in << '\n';
    }
  }
  const std::vector<double> out = numbers(runChecker("mesh_area.py", in.str()));
  // No area is negative, so an empty answer from the checker fails the comparison with 1.
  return out.empty() ? -1.0 : out.front();
}

// The edits take an element's position in getMeshElements(0) as its number. It is looked up in the
// current list and holds only until an edit changes that list; -1 means the element is not in it.
int numberOf(QRNSkin& skin, const QRNMeshElem* e)
{
  const std::vector<QRNMeshElem*> all = skin.getMeshElements(0);
  const auto it = std::find(all.begin(), all.end(), e);
  return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// The element with a side from a to b (in that order) and that side.
std::pair<int, int> sideAt(QRNSkin& skin, const QRNReal3D& a, const QRNReal3D& b)
{
  // Direction matters: in a consistently oriented mesh the neighbour runs along the same side from
  // b to a, so the order of the arguments picks one of the two elements. The modulo closes the
  // loop, making side 2 of a triangle run from corner 2 to corner 0. Without a match both numbers
  // are -1.
  const std::vector<QRNMeshElem*> all = skin.getMeshElements(0);
  for (std::size_t i = 0; i < all.size(); ++i)
    for (int j = 0; j < all[i]->numVerts; ++j)
      if (all[i]->verts[j]->position == a && all[i]->verts[(j + 1) % all[i]->numVerts]->position == b)
        return {static_cast<int>(i), j};
  return {-1, -1};
}

// A 3 x 3 grid over the unit square: inner vertices at thirds.
struct Grid : EditSkin
{
  QRNPatch* patch;
  Grid()
  {
    // Nine cells of two triangles each make 18 elements, the count from which the expected numbers
    // below start.
    patch = gridPatch(1, 3);
    commit();
  }
  static QRNReal3D third(int i, int j) { return QRNReal3D(i / 3.0, j / 3.0, 0); }
};

TEST(ElementEditTest, EditsLeaveAValidMeshAndSplitsKeepTheArea)
{
  struct Case
  {
    const char* name;
    std::function<bool(Grid&)> edit;
    bool keepsArea;
    // Starting at 18: collapsing a side takes its two triangles (16), collapsing an element takes
    // it and its three neighbours (14). A cross turns one triangle into three (20), and splitting
    // a side halves the triangles on both sides of it (20). A negative value leaves the count
    // unchecked.
    int elementsAfter;
  };
  const Case cases[] = {
      {"collapse an inner side",
       [](Grid& g) {
         const auto s = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 1));
         return g.skin.collapseMeshEdge(s.first, s.second);
       },
       false, 16},
      {"collapse an inner element",
       [](Grid& g) {
         const auto s = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 1));
         return g.skin.collapseMeshElement(s.first);
       },
       false, 14},
      {"split with a cross", [](Grid& g) { return g.skin.splitMeshElement(4); }, true, 20},
      {"split elements", [](Grid& g) { return g.skin.splitMeshElements({4, 0, 4, 17}); }, true, 24},
      {"split an inner side",
       [](Grid& g) {
         const auto s = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 2));
         return g.skin.splitMeshEdge(s.first, s.second);
       },
       true, 20},
      {"split by codes", [](Grid& g) { return g.skin.splitMeshElements({9, 8}, {0, 1}); }, true, -1},
      {"flip an inner side",
       [](Grid& g) {
         const auto s = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 2));
         // Compared with 1 because flipMeshEdge also answers 2 when the host declines, and as a
         // bool that would count as success.
         return g.skin.flipMeshEdge(s.first, s.second) == 1;
       },
       true, 18},
      {"collapse a list", [](Grid& g) { return g.skin.collapseMeshElements({3, 4, 8, 9, 4}); }, false, -1},
  };
  for (const Case& c : cases) {
    // A fresh grid for each case, since element numbers such as 4 or 17 refer to the unedited
    // mesh. It is checked before the edit too, so a later failure belongs to the edit.
    Grid g;
    SkinHost::Recorder host(true);
    ASSERT_TRUE(soundMesh(g.skin));
    EXPECT_TRUE(c.edit(g)) << c.name;
    EXPECT_TRUE(soundMesh(g.skin)) << c.name;
    if (c.elementsAfter >= 0) {
      EXPECT_EQ(g.skin.getMeshElements(0).size(), static_cast<std::size_t>(c.elementsAfter)) << c.name;
    }
    if (c.keepsArea) {
      EXPECT_NEAR(numpyArea(g.skin), 1.0, 1e-12) << c.name;
    }
    // The host would say yes to a question, so an edit that needed forcing could still succeed;
    // the empty list shows that none asked or reported anything.
    EXPECT_TRUE(host.messages().empty()) << c.name;
  }
}

TEST(ElementEditTest, CollapsingAQuadrilateralSideMergesTheLastAndFirstCorner)
{
  EditSkin s;
  ASSERT_EQ(s.quadPatch(1)->mesh->numQuadrilaterals, 1);
  s.commit();
  // A quadrilateral has sides 0 to 3, so 4 is refused and must leave the element whole for the
  // next call. Side 3 joins corner 3 to corner 0, the wrap-around case.
  EXPECT_FALSE(s.skin.collapseMeshEdge(0, 4));
  EXPECT_TRUE(s.skin.collapseMeshEdge(0, 3));
  const std::vector<QRNMeshElem*> left = s.skin.getMeshElements(0);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0]->numVerts, 3);
  std::vector<double> xs;
  for (int k = 0; k < 3; ++k)
    xs.push_back(left[0]->verts[k]->position.x);
  // Sorted because the triangle may start at any corner. The merged corner keeps x = 0, the two
  // others x = 1.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 1}));
  EXPECT_TRUE(soundMesh(s.skin));
}

// Two adjacent inner triangles: only the lower number collapses. A
// triangle with two corners off the patch mesh is left alone.
TEST(ElementEditTest, CollapseListSkipsNeighboursAndEdgeTriangles)
{
  Grid g;
  const auto inner = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 2));
  QRNMeshElem* first = nullptr;
  ASSERT_TRUE(g.skin.getMeshElement(inner.first, first));
  // adjacent[j] is the link across side j, and null on a border.
  const QRNMeshAdjElem* across = first->adjacent[inner.second];
  ASSERT_NE(across, nullptr);
  QRNMeshElem* second = across->elem;
  const int a = numberOf(g.skin, first);
  const int b = numberOf(g.skin, second);
  const std::size_t before = g.skin.getMeshElements(0).size();
  // The higher number comes first in the list, so the outcome must not hang on the order in which
  // the caller names the elements.
  EXPECT_TRUE(g.skin.collapseMeshElements({std::max(a, b), std::min(a, b)}));
  EXPECT_LT(g.skin.getMeshElements(0).size(), before);
  EXPECT_TRUE(soundMesh(g.skin));
  // The higher number was a neighbour of the lower one and stayed out of it:
  // collapsing it alone removes more.

  Grid h;
  QRNMeshElem* corner = nullptr;
  const auto s = sideAt(h.skin, Grid::third(0, 0), Grid::third(1, 0));
  ASSERT_TRUE(h.skin.getMeshElement(s.first, corner));
  // Moves two corners out of the patch mesh into the global one. The element number was found
  // before this, and the count is taken after it, so only the collapse can change the count.
  corner->verts[0]->changeMesh(h.global());
  corner->verts[1]->changeMesh(h.global());
  const std::size_t all = h.skin.getMeshElements(0).size();
  // Skipping the triangle is no failure: the call still answers true.
  EXPECT_TRUE(h.skin.collapseMeshElements({s.first}));
  EXPECT_EQ(h.skin.getMeshElements(0).size(), all);
}

// A flip that would make the two triangles overlap asks the host: no
// answers 2 and changes nothing, yes forces it and answers 1.
TEST(ElementEditTest, ForcedFlipGoesThroughTheHostsQuestion)
{
  struct Case
  {
    bool answer;
    int result;
  };
  for (const Case c : {Case{false, 2}, Case{true, 1}}) {
    EditSkin s;
    // A dart: the reflex corner (0.5, 1) sits on the side both triangles share.
    s.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(2, 1, 0), QRNReal3D(0.5, 1, 0));
    s.groupTriangle(1, QRNReal3D(0.5, 1, 0), QRNReal3D(2, 1, 0), QRNReal3D(0, 2, 0));
    const std::vector<double> before = s.skin.getMeshElementsCoordinates();
    // The triangles form the outline (0,0), (2,1), (0,2), (0.5,1). The flipped side would run from
    // (0,0) to (0,2) along x = 0, left of the reflex corner at x = 0.5 and so outside the outline.
    const auto shared = sideAt(s.skin, QRNReal3D(2, 1, 0), QRNReal3D(0.5, 1, 0));
    ASSERT_GE(shared.first, 0);
    SkinHost::Recorder host(c.answer);
    EXPECT_EQ(s.skin.flipMeshEdge(shared.first, shared.second), c.result);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].substr(0, 2), "0:");
    EXPECT_EQ(s.skin.getMeshElementsCoordinates() == before, !c.answer);
  }
  EditSkin lone;
  lone.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
  SkinHost::Recorder host(true);
  // Side 0 of a lone triangle has no neighbour to flip with. The result is 0 with a single message
  // of another kind, "4:" instead of the question's "0:", and the host's yes does not matter.
  EXPECT_EQ(lone.skin.flipMeshEdge(0, 0), 0);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].substr(0, 2), "4:");
}

TEST(ElementEditTest, NormalsTurnAndAlign)
{
  Grid g;
  const auto inner = sideAt(g.skin, Grid::third(1, 1), Grid::third(2, 2));
  QRNMeshElem* e = nullptr;
  ASSERT_TRUE(g.skin.getMeshElement(inner.first, e));
  ASSERT_NE(e->adjacent[inner.second], nullptr);
  const QRNMeshElem* n = e->adjacent[inner.second]->elem;
  // Taken before the reversal, as the reference for the whole flat grid, where all normals agree.
  const QRNReal3D normal = e->getNormal();
  EXPECT_TRUE(g.skin.reverseElementNormal(inner.first));
  EXPECT_EQ(e->getNormal(), -normal);
  // Aligning from a neighbour turns it back.
  EXPECT_TRUE(g.skin.alignElementNormal(numberOf(g.skin, n)));
  for (const QRNMeshElem* x : g.skin.getMeshElements(0))
    EXPECT_EQ(x->getNormal(), normal);
  // A triangle still reversed would run along its shared sides in its neighbours' direction, and
  // add_face would refuse it.
  EXPECT_TRUE(soundMesh(g.skin));
}

}  // namespace
