#pragma once
// Skins for the placement tests: the sewn unit cube (meshed on request),
// the point sets of a skin (node positions, mesh element vertices) and the
// NumPy checker that compares a placed point set with its source.

#include "SkinFixture.h"
#include "../EditShapes.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>
#include <TestSupport/RunTool.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace SkinTransformTest {

using P = QRNReal3D;

using SkinEditShapes::square;

// The six faces of [0, 1]^3 sewn; each patch meshed when `mesh` is set.
inline void buildCube(QRNSkin& skin, bool mesh)
{
  SkinEditShapes::insertCube(skin, 1);
  QRNComputation progress;
  skin.glueAll(progress, nullptr, nullptr, false);
  if (mesh)
    skin.getPatchList().forEach([](QRNPatch* p) { p->computeMesh("MoM", 0, 0.4, 0); });
}

inline std::vector<P> nodePoints(QRNSkin& skin)
{
  std::vector<P> out;
  for (auto* list : {&skin.getNodeList(), &skin.getTempNodeList()})
    list->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        out.push_back(node->coord);
    });
  return out;
}

// Each vertex of the mesh elements once.
inline std::vector<P> meshPoints(QRNSkin& skin)
{
  std::vector<P> out;
  std::set<QRNMeshVert*> seen;
  for (QRNMeshElem* e : skin.getMeshElements(0))
    for (int k = 0; k < e->numVerts; ++k)
      if (seen.insert(e->verts[k]).second)
        out.push_back(e->verts[k]->coord());
  return out;
}

// The node positions of the skin that none of `before` coincides with.
inline std::vector<P> addedNodePoints(QRNSkin& skin, const std::vector<P>& before)
{
  std::vector<P> added;
  for (const P& p : nodePoints(skin)) {
    bool old = false;
    for (const P& q : before)
      old = old || QRNSkin::coincide(p, q, 1e-12);
    if (!old)
      added.push_back(p);
  }
  return added;
}

inline void writePoints(std::ostringstream& out, const std::vector<P>& points)
{
  for (const P& p : points)
    out << p.x << ' ' << p.y << ' ' << p.z << "\n";
}

// The checker's largest nearest-neighbour distance between the placed
// source points and the points found; a negative number when it failed.
inline double checkerDistance(const std::string& map, const std::vector<P>& source, const std::vector<P>& found)
{
  std::ostringstream input;
  input.precision(17);
  input << map << "\n";
  writePoints(input, source);
  input << "--\n";
  writePoints(input, found);
  const TestSupport::ToolResult result = TestSupport::RunTool(
      {GPR_PYTHON3, std::string(SKIN_TRANSFORM_TEST_DIR) + "/python/placed_points.py"}, input.str());
  if (result.status != 0)
    return -1.0;
  return std::stod(result.out);
}

inline std::string placeMap(const P& t, const QRNMatrix3D& M, const P& c, double s)
{
  std::ostringstream out;
  out.precision(17);
  out << "place " << t.x << ' ' << t.y << ' ' << t.z;
  for (double v : M.m)
    out << ' ' << v;
  out << ' ' << c.x << ' ' << c.y << ' ' << c.z << ' ' << s;
  return out.str();
}

inline std::string mirrorMap(const P& q, const P& n)
{
  std::ostringstream out;
  out.precision(17);
  out << "mirror " << q.x << ' ' << q.y << ' ' << q.z << ' ' << n.x << ' ' << n.y << ' ' << n.z;
  return out.str();
}

inline std::size_t edgeCount(QRNSkin& skin) { return skin.getEdgeList().size() + skin.getTempEdgeList().size(); }

// Two unit squares side by side on z = 0, sewn, and a free segment apart.
struct TwoSquares
{
  QRNSkin skin;
  std::vector<QRNPatch*> patches;
  QRNEdge* shared = nullptr;
  QRNEdge* free = nullptr;

  explicit TwoSquares(int freeGroup)
  {
    skin.insPolygon(square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
    skin.insPolygon(square(P(1, 0, 0), P(1, 0, 0), P(0, 1, 0)), 2);
    free = skin.insSegment(P(0, 3, 0), P(1, 3, 0), 5);
    QRNComputation progress;
    skin.glueAll(progress, nullptr, nullptr, false);
    patches = listItems(skin.getPatchList());
    skin.getEdgeList().forEach([&](QRNEdge* e) {
      if (e->incPatches.size() == 2u)
        shared = e;
      if (e->incPatches.isEmpty())
        free = e;
    });
    free->group = freeGroup;
  }
};

}  // namespace SkinTransformTest
