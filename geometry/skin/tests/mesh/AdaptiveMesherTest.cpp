// The adaptive mesher and the patch meshing driver on flat patches (a
// square, an L, a punched plate) and a bilinear saddle.

#include <SkinForge/AdaptiveMesher.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNMeshVert.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSphere.h>

#include "AdaptivePatchFixture.h"

#include <SkinForge/QRNGroup.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using Ring = std::vector<QRNReal3D>;

// A patch bounded by closed polygons (the first outer, the rest holes),
// each side an edge sampled with `step`.
struct PolygonPatch
{
  TopologyFixture f;
  QRNPatch* patch = nullptr;

  // Builds the patch from the outside in. Every corner becomes a node, every side an edge, and
  // every edge is meshed before its loop is attached, because the tests that call the mesher
  // directly rely on the boundary already being sampled. With no surface given, the patch gets a
  // plane.
  PolygonPatch(const std::vector<Ring>& rings, double step, QRNSurface* surface = nullptr)
  {
    patch = f.patch();
    patch->surface = surface ? surface : new TestPlane(&f.skin, QRNGeometricalObject::POLYGON);
    QRNComputation computation;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      std::vector<QRNNode*> nodes;
      for (const QRNReal3D& p : rings[r])
        nodes.push_back(f.node(p.x, p.y, p.z));
      std::vector<std::pair<QRNEdge*, bool>> tracts;
      // The modulo closes the ring: with four corners, side 3 joins corner 3 back to corner 0, so
      // a ring must not repeat its first corner at the end.
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        tracts.emplace_back(f.edge(nodes[k], nodes[(k + 1) % nodes.size()]), true);
        f.skin.computeMesh(tracts.back().first, QRNMesh1DSettings().wireLength(step), computation);
      }
      attachLoop(patch, tracts, r == 0);
    }
  }
};

struct MeshSummary
{
  int elements = 0, quads = 0;
  double area = 0.0;
  // Starts at the largest z a unit normal can have, so a mesh without elements leaves it at 1.
  // Check the area or the element count as well before relying on it.
  double smallestNormalZ = 1.0;
  // A side used once lies on the border of the mesh, and one used more than twice means
  // overlapping elements. The ordinary case of two uses is counted in neither field.
  int sidesUsedOnce = 0, sidesUsedMore = 0;
  std::vector<QRNReal3D> centroids;
};

// Area, orientation and side use of a flat (z up) mesh.
MeshSummary summarise(const QRNMesh2D& mesh)
{
  MeshSummary s;
  std::map<std::pair<const QRNMeshVert*, const QRNMeshVert*>, int> sides;
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    ++s.elements;
    if (e->numVerts == 4)
      ++s.quads;
    // The sum of the cross products of successive corners is twice the vector area of a closed
    // polygon, for triangles and quadrilaterals alike. For (0,0), (1,0), (0,1) the terms are 0, 1
    // and 0 along z, which gives an area of 0.5.
    QRNReal3D twice;
    QRNReal3D centroid;
    for (int i = 0; i < e->numVerts; ++i) {
      const QRNReal3D a = e->verts[i]->position, b = e->verts[(i + 1) % e->numVerts]->position;
      twice += a.cross(b);
      centroid += a / e->numVerts;
      const QRNMeshVert* x = e->verts[i];
      const QRNMeshVert* y = e->verts[(i + 1) % e->numVerts];
      // Neighbouring elements run along a shared side in opposite directions, so the two vertices
      // are ordered by address to give both the same key.
      ++sides[{std::min(x, y), std::max(x, y)}];
    }
    // Adds magnitudes, so a flipped or overlapping element increases the total instead of
    // cancelling out. Comparing it with the exact area therefore detects double cover as well as
    // gaps.
    s.area += twice.norm() / 2.0;
    s.smallestNormalZ = std::min(s.smallestNormalZ, twice.z / twice.norm());
    s.centroids.push_back(centroid);
  }
  for (const auto& [side, count] : sides) {
    if (count == 1)
      ++s.sidesUsedOnce;
    else if (count > 2)
      ++s.sidesUsedMore;
  }
  return s;
}

// Counts the vertices linked in this mesh's own list. Boundary vertices belong to the edge meshes,
// so a patch mesh can have elements and still count 0 here.
int vertexCount(const QRNMesh& mesh)
{
  int n = 0;
  for (const QRNMeshVert* v = mesh.getFirstVertex(); v; v = v->next)
    ++n;
  return n;
}

// Hands out fixed points with a fixed clearance.
class FixedPlacer : public PointPlacer
{
public:
  FixedPlacer(std::vector<QRNReal2D> p, double clearance) : points(std::move(p)), clearance(clearance) {}
  // The copy carries its own point list, so it stays valid after the placer it was made from is
  // gone.
  PointPlacer* copy() const override { return new FixedPlacer(*this); }
  // Succeeds whatever the settings and even on a cancelled computation, so when a mesher using
  // this placer returns false, the refusal came from the mesher itself.
  bool run(const AdaptiveMesherSettings&, QRNComputation&) override { return true; }
  const std::vector<QRNReal2D>& get_points() const override { return points; }
  double min_boundary_distance() const override { return clearance; }

private:
  std::vector<QRNReal2D> points;
  double clearance;
};

// Outer rings run counter-clockwise seen from +z, and the hole below runs clockwise.
const Ring kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// The unit square without its upper right quarter, so its area is 1 - 0.25 = 0.75.
const Ring kL = {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}};
// A hole of 0.3 by 0.3, which takes 0.09 from the area of the plate.
const Ring kHole = {{0.3, 0.3, 0}, {0.3, 0.6, 0}, {0.6, 0.6, 0}, {0.6, 0.3, 0}};

}  // namespace

TEST(AdaptiveMesherTest, BandsNeverMix)
{
  EXPECT_DOUBLE_EQ(AdaptiveMesher::band(1, 20, 21), 20.5);
  EXPECT_DOUBLE_EQ(AdaptiveMesher::band(-1, 20, 21), -20.5);
  EXPECT_EQ(AdaptiveMesher::band(0, 20, 21), 0.0);
  // Very small and very large values must both stay inside the band. The lower limit may be
  // reached, the upper one may not, so a band starting at 21 could not tie with this one. Negative
  // values mirror the same rule.
  for (const double x : {1e-12, 1.0, 1e12}) {
    EXPECT_GE(AdaptiveMesher::band(x, 20, 21), 20.0);
    EXPECT_LT(AdaptiveMesher::band(x, 20, 21), 21.0);
    EXPECT_LE(AdaptiveMesher::band(-x, 20, 21), -20.0);
    EXPECT_GT(AdaptiveMesher::band(-x, 20, 21), -21.0);
  }
}

TEST(AdaptiveMesherTest, SettingsChooseThePlacerAndQuadLength)
{
  struct Case
  {
    const char* name;
    QRNMesh2DSettings settings;
    bool quads;
    // A value of -1 stands for no quadrilateral length. In the table the paver's 2.0 gives 0.2, a
    // tenth, and the adaptive distance 0.01 gives 0.005, a half. Isoparametric settings give -1
    // even with quadrilaterals requested.
    double quadLength;
    bool adaptive, iso, none;
  };
  const Case cases[] = {
      {"paver with quads", QRNMesh2DSettings().paver(2.0), true, 0.2, true, false, false},
      {"paver", QRNMesh2DSettings().paver(2.0), false, -1.0, true, false, false},
      {"adaptive with quads", QRNMesh2DSettings().adaptive(1.0, 0.01), true, 0.005, true, false, false},
      {"adaptive", QRNMesh2DSettings().adaptive(1.0, 0.01), false, -1.0, true, false, false},
      {"isoparametric", QRNMesh2DSettings().isoparam(3, 4), true, -1.0, false, true, false},
  };
  // Each case is taken by value because its settings are changed below while the table itself is
  // const.
  for (Case c : cases) {
    c.settings.quadrilaterals = c.quads;
    // A new mesher for each case, so a placer chosen by the case before cannot satisfy the checks.
    // It has no patch, which choosing a placer does not need.
    AdaptiveMesher mesher;
    mesher.copy_settings(c.settings);
    EXPECT_DOUBLE_EQ(mesher.get_quad_length(), c.quadLength) << c.name;
    EXPECT_EQ(dynamic_cast<const AdaptivePointPlacer*>(mesher.get_placer()) != nullptr, c.adaptive) << c.name;
    const auto* iso = dynamic_cast<const IsoparametricPointPlacer*>(mesher.get_placer());
    EXPECT_EQ(iso != nullptr, c.iso) << c.name;
    if (iso) {
      EXPECT_EQ(iso->steps_u, 3);
      EXPECT_EQ(iso->steps_v, 4);
    }
  }
  QRNMesh2DSettings paver = QRNMesh2DSettings().paver(0.3);
  AdaptiveMesher mesher;
  mesher.copy_settings(paver);
  const auto* placer = dynamic_cast<const AdaptivePointPlacer*>(mesher.get_placer());
  ASSERT_NE(placer, nullptr);
  // The single paver length sets both the distance and the largest grid step.
  EXPECT_DOUBLE_EQ(placer->distance(), 0.3);
  EXPECT_DOUBLE_EQ(placer->max_grid_step(), 0.3);

  // Kinds 3 and 4 leave a mesher without patch; isoparametric meshes nothing.
  PolygonPatch square({kSquare}, 0.25);
  QRNComputation computation;
  for (const std::int32_t kind : {3, 4}) {
    // The mesher starts with a placer, so the null result below shows that copying these settings
    // removes the one it had.
    AdaptiveMesher m(*square.patch, AdaptivePointPlacer());
    QRNMesh2DSettings s;
    s.kind = kind;
    m.copy_settings(s);
    EXPECT_EQ(m.get_placer(), nullptr);
    EXPECT_FALSE(m.mesh(computation)) << kind;
  }
  AdaptiveMesher iso(*square.patch, AdaptivePointPlacer());
  iso.copy_settings(QRNMesh2DSettings().isoparam(2, 2));
  // The mesher refuses an isoparametric placer before touching the patch or its statistics. The
  // driver test further down does mesh with such settings, because there the paver handles them.
  EXPECT_FALSE(iso.mesh(computation));
  EXPECT_EQ(square.patch->mesh->firstElement, nullptr);
  EXPECT_EQ(iso.get_stats().num_vertices, 0);
}

TEST(AdaptiveMesherTest, SquareWithTargetsUnsetUsesTheBoundaryOnly)
{
  PolygonPatch square({kSquare}, 0.25);
  AdaptiveMesher mesher(*square.patch, AdaptivePointPlacer());
  QRNComputation computation;
  ASSERT_TRUE(mesher.mesh(computation));
  // Four sides of length 1 sampled at 0.25 give four segments each, so 16 vertices on the closed
  // boundary and none inside.
  EXPECT_EQ(mesher.get_stats().num_vertices, 16);
  // Segments are stored as a flat list of index pairs, so 16 segments make 32 entries.
  EXPECT_EQ(mesher.get_segments().size(), 32u);
  const MeshSummary s = summarise(*square.patch->mesh);
  EXPECT_EQ(s.elements, mesher.get_stats().num_elements);
  EXPECT_NEAR(s.area, 1.0, 1e-12);
  EXPECT_GT(s.smallestNormalZ, 0.99);
  // Exactly the 16 boundary segments may be used once. A gap inside the mesh would add more such
  // sides.
  EXPECT_EQ(s.sidesUsedOnce, 16);
  EXPECT_EQ(s.sidesUsedMore, 0);
  // All corners here are boundary vertices, which the edge meshes hold, so the patch mesh's own
  // list stays empty.
  EXPECT_EQ(vertexCount(*square.patch->mesh), 0);
  // The statistics add up over calls until reset.
  square.patch->mesh->clear();
  ASSERT_TRUE(mesher.mesh(computation));
  EXPECT_EQ(mesher.get_stats().num_vertices, 32);
  mesher.reset_stats();
  EXPECT_EQ(mesher.get_stats().num_vertices, 0);
  EXPECT_TRUE(mesher.get_stats().step_times.empty());
}

TEST(AdaptiveMesherTest, PlacedPointsNearTheBoundaryTwiceOrOutsideAreDropped)
{
  PolygonPatch square({kSquare}, 0.25);
  const double clearance = 0.02;
  // Kept; half the clearance from the side v = 0; the same point again;
  // beyond the outer loop.
  FixedPlacer placer({{0.5, 0.5}, {0.6, 0.5 * clearance}, {0.5, 0.5}, {1.5, 0.5}}, clearance);
  AdaptiveMesher mesher(*square.patch, placer);
  QRNComputation computation;
  ASSERT_TRUE(mesher.mesh(computation));
  EXPECT_EQ(mesher.get_stats().num_rejected, 1);
  // The counter reads two more than the 16 boundary vertices although only one placed point
  // survives, so num_vertices must not be read as the number of vertices left in the mesh.
  EXPECT_EQ(mesher.get_stats().num_vertices, 18);
  // Only the centre stays in the patch mesh.
  ASSERT_EQ(vertexCount(*square.patch->mesh), 1);
  const QRNMeshVert* centre = square.patch->mesh->getFirstVertex();
  // On the test plane the parameters (u, v) coincide with x and y, so the placed point can be
  // compared directly.
  EXPECT_EQ(centre->position, QRNReal3D(0.5, 0.5, 0));
  const MeshSummary s = summarise(*square.patch->mesh);
  EXPECT_NEAR(s.area, 1.0, 1e-12);
  EXPECT_EQ(s.sidesUsedMore, 0);

  // A point just beyond the clearance is kept.
  square.patch->mesh->clear();
  // 1.5 x 0.02 puts the point 0.03 from the side, where the rejected point above lay at 0.01.
  FixedPlacer farther({{0.6, 1.5 * clearance}}, clearance);
  mesher.set_placer(farther);
  ASSERT_TRUE(mesher.mesh(computation));
  EXPECT_EQ(vertexCount(*square.patch->mesh), 1);
}

TEST(AdaptiveMesherTest, CancelOrFailureLeavesThePatchMeshAsItWas)
{
  PolygonPatch square({kSquare}, 0.25);
  FixedPlacer placer({{0.5, 0.5}, {0.25, 0.25}}, 0.01);
  AdaptiveMesher mesher(*square.patch, placer);
  QRNComputation cancelled;
  cancelled.cancel();
  // The computation is cancelled before the run begins, so neither elements nor placed vertices
  // may reach the patch mesh.
  EXPECT_FALSE(mesher.mesh(cancelled));
  EXPECT_EQ(square.patch->mesh->firstElement, nullptr);
  EXPECT_EQ(vertexCount(*square.patch->mesh), 0);

  // A placer that fails leaves the statistics alone.
  AdaptiveMesher failing(*square.patch, IsoparametricPointPlacer());
  QRNComputation computation;
  EXPECT_FALSE(failing.mesh(computation));
  EXPECT_TRUE(failing.get_stats().step_times.empty());
  // A default mesher has neither patch nor placer, and must return false instead of following a
  // null pointer.
  AdaptiveMesher none;
  EXPECT_FALSE(none.mesh(computation));
}

TEST(AdaptiveMesherTest, InnerLoopBecomesAHole)
{
  PolygonPatch plate({kSquare, kHole}, 0.1);
  AdaptivePointPlacer placer;
  placer.max_edge_length(0.1);
  AdaptiveMesher mesher(*plate.patch, placer);
  QRNComputation computation;
  ASSERT_TRUE(mesher.mesh(computation));
  const MeshSummary s = summarise(*plate.patch->mesh);
  // The square less the hole, 1 - 0.3 x 0.3 = 0.91.
  EXPECT_NEAR(s.area, 1.0 - 0.09, 1e-9);
  EXPECT_EQ(s.sidesUsedMore, 0);
  // The area alone could balance an element in the hole against one missing elsewhere, so the
  // position of every element is checked too.
  for (const QRNReal3D& g : s.centroids)
    EXPECT_FALSE(g.x > 0.3 && g.x < 0.6 && g.y > 0.3 && g.y < 0.6) << g.x << " " << g.y;
  EXPECT_GT(s.smallestNormalZ, 0.99);
}

// Kinds 0 and 2 run the paver (kind 0 falling back to the adaptive mesher),
// kind 1 the adaptive mesher: every kind covers the patch exactly once.
TEST(AdaptiveMesherTest, DriverMeshesFlatPatchesByKind)
{
  struct Case
  {
    const char* name;
    std::vector<Ring> rings;
    double area;
  };
  const Case shapes[] = {{"square", {kSquare}, 1.0}, {"L", {kL}, 0.75}, {"punched", {kSquare, kHole}, 0.91}};
  for (const Case& c : shapes) {
    for (const int kind : {0, 1, 2}) {
      for (const bool quads : {false, true}) {
        // Built anew for each combination of kind and quadrilaterals, so no run starts from the
        // elements of the previous one.
        PolygonPatch shape(c.rings, 0.1);
        // The group's letter decides whether the optimisation keeps quadrilaterals.
        shape.patch->group = 1;
        shape.f.skin.insGroup(1)->elementType = quads ? 'G' : 'M';
        QRNMesh2DSettings settings;
        if (kind == 0)
          settings.paver(0.1);
        else if (kind == 1)
          settings.adaptive(0.1, 0.01);
        else
          settings.isoparam(4, 4);
        settings.quadrilaterals = quads;
        QRNComputation computation;
        // The driver reports success as 1, unlike AdaptiveMesher::mesh, which returns a bool.
        const int result = shape.f.skin.computeMesh(shape.patch, settings, computation);
        const std::string label = std::string(c.name) + " kind " + std::to_string(kind) + (quads ? " quads" : "");
        ASSERT_EQ(result, 1) << label;
        const MeshSummary s = summarise(*shape.patch->mesh);
        EXPECT_NEAR(s.area, c.area, 1e-9) << label;
        EXPECT_EQ(s.sidesUsedMore, 0) << label;
        EXPECT_GT(s.smallestNormalZ, 0.99) << label;
        // Quadrilaterals must appear when they are requested and must be absent otherwise.
        EXPECT_EQ(quads, s.quads > 0) << label;
        EXPECT_FALSE(shape.patch->mesh->orientationReversed);
        EXPECT_TRUE(shape.patch->mesh->constraints.empty());
      }
    }
  }
}

TEST(AdaptiveMesherTest, SaddleStaysWithinTheDistance)
{
  // z = u v over the unit square: its four sides are straight.
  for (const double d : {0.01, 0.002}) {
    TopologyFixture scratch;
    QRNTensor<QRNReal3D, 2> net(2, 2);
    net(0, 0) = QRNReal3D(0, 0, 0);
    // With degree 1 in both directions only the corner (1, 1) is raised, which makes the surface
    // exactly z = u v, with x = u and y = v.
    net(1, 0) = QRNReal3D(1, 0, 0);
    net(0, 1) = QRNReal3D(0, 1, 0);
    net(1, 1) = QRNReal3D(1, 1, 1);
    const Ring ring = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    // The surface needs the skin that the patch fixture owns, so the patch is first built on a
    // plane, which is replaced below before anything is meshed.
    PolygonPatch saddle({ring}, 0.1, nullptr);
    auto* surface = new QRNNUBSSurface(&saddle.f.skin, {0, 0, 1, 1}, {0, 0, 1, 1}, net,
                                       QRNGeometricalObject::NUBS_SURFACE);
    ASSERT_TRUE(surface->init(false));
    // The plane is deleted before its pointer in the patch is overwritten.
    delete saddle.patch->surface;
    saddle.patch->surface = surface;
    QRNMesh2DSettings settings;
    settings.adaptive(0.2, d);
    QRNComputation computation;
    ASSERT_EQ(saddle.f.skin.computeMesh(saddle.patch, settings, computation), 1);
    double worst = 0.0;
    int elements = 0;
    std::map<std::pair<const QRNMeshVert*, const QRNMeshVert*>, int> sides;
    for (const QRNMeshElem* e = saddle.patch->mesh->firstElement; e; e = e->next) {
      ++elements;
      const QRNReal3D g = e->getCentroid();
      // The height error at the centroid is never less than the distance to the surface. Two
      // triangles over the whole square would fail: (0,0,0), (1,0,0), (1,1,1) has its centroid at
      // height 1/3 over a surface height of 2/9, an error of 1/9.
      worst = std::max(worst, std::fabs(g.z - g.x * g.y));
      for (int i = 0; i < e->numVerts; ++i) {
        const QRNMeshVert* x = e->verts[i];
        const QRNMeshVert* y = e->verts[(i + 1) % e->numVerts];
        ++sides[{std::min(x, y), std::max(x, y)}];
      }
    }
    EXPECT_GT(elements, 2);
    EXPECT_LE(worst, d) << d;
    for (const auto& [side, count] : sides)
      EXPECT_LE(count, 2);
  }
}


TEST(AdaptiveMesherTest, SphereAndCylinderStayWithinTheDistance)
{
  const double pi = std::acos(-1.0);
  const double d = 0.005;
  struct Case
  {
    const char* name;
    bool sphere;
  };
  for (const Case c : {Case{"hemisphere", true}, Case{"half cylinder", false}}) {
    TopologyFixture f;
    QRNPatch* patch = nullptr;
    if (c.sphere) {
      patch = hemispherePatch(f, 0.1);
    } else {
      auto* cylinder = new QRNCylinder(&f.skin, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
      ASSERT_TRUE(cylinder->init(true));
      auto* bottom = new QRNArc(&f.skin, 1.0, 1.0, pi / 2, pi, QRNReal3D(0, 0, 0), QRNMatrix3D());
      auto* top = new QRNArc(&f.skin, 1.0, 1.0, pi / 2, pi, QRNReal3D(0, 0, 2), QRNMatrix3D());
      // Corner order follows the loop: along the bottom, up one side, back along the top and down
      // the other side. The top arc runs from corner 3 to corner 2, against the loop, so it is the
      // one entry flagged false.
      const std::vector<QRNReal3D> corners = {{0, 1, 0}, {0, -1, 0}, {0, -1, 2}, {0, 1, 2}};
      patch = curvedPatch(f, cylinder, corners,
                          {{bottom, 0, 1, true},
                           {new QRNSegment(&f.skin, corners[1], corners[2]), 1, 2, true},
                           {top, 3, 2, false},
                           {new QRNSegment(&f.skin, corners[3], corners[0]), 3, 0, true}},
                          0.1);
    }
    QRNMesh2DSettings settings;
    settings.adaptive(0.2, d);
    QRNComputation computation;
    ASSERT_EQ(f.skin.computeMesh(patch, settings, computation), 1) << c.name;
    double worst = 0.0, area = 0.0;
    int elements = 0;
    std::map<std::pair<const QRNMeshVert*, const QRNMeshVert*>, int> sides;
    for (const QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
      ++elements;
      const QRNReal3D g = e->getCentroid();
      // For the sphere this is the distance from the centre, for the cylinder the distance from
      // the z axis, where height plays no part. Both surfaces have radius 1.
      const double radius = c.sphere ? g.norm() : std::hypot(g.x, g.y);
      worst = std::max(worst, std::fabs(radius - 1.0));
      area += e->getArea();
      for (int i = 0; i < e->numVerts; ++i) {
        const QRNMeshVert* x = e->verts[i];
        const QRNMeshVert* y = e->verts[(i + 1) % e->numVerts];
        ++sides[{std::min(x, y), std::max(x, y)}];
      }
    }
    EXPECT_GT(elements, 50) << c.name;
    // The placer stops at a curvature error of point_boost x distance over
    // the middle half of each rectangle, which lets the triangles between
    // their centroids sag up to about twice the distance.
    EXPECT_LE(worst, 2.0 * d) << c.name;
    // The mesh covers the patch: its area is the surface's, a little less.
    const double exact = 2.0 * pi;  // both the hemisphere and the half cylinder
    // The hemisphere has 2 pi r^2 and the half cylinder pi r h with h = 2, so both come to 2 pi.
    // Flat elements with corners on the surface cut inside it, hence the allowance of 3 percent.
    EXPECT_NEAR(area, exact, 0.03 * exact) << c.name;
    int once = 0;
    for (const auto& [side, count] : sides) {
      EXPECT_LE(count, 2) << c.name;
      once += count == 1;
    }
    // The patch is open, so some sides must belong to a single element.
    EXPECT_GT(once, 0) << c.name;
  }
}

TEST(AdaptiveMesherTest, InnerNodesBecomeMeshVertices)
{
  PolygonPatch square({kSquare}, 0.25);
  QRNNode* inner = square.f.node(0.4, 0.6, 0.0);
  // The node lies on no edge of the loop. Attaching it to the patch is what makes the mesher keep
  // a vertex there.
  square.patch->insIncNode(inner);
  QRNMesh2DSettings settings;
  settings.adaptive(0.3, 0.01);
  QRNComputation computation;
  ASSERT_EQ(square.f.skin.computeMesh(square.patch, settings, computation), 1);
  int uses = 0;
  for (const QRNMeshElem* e = square.patch->mesh->firstElement; e; e = e->next)
    for (int i = 0; i < e->numVerts; ++i)
      uses += e->verts[i]->position == QRNReal3D(0.4, 0.6, 0.0);
  // A vertex in the interior needs at least three elements to surround it.
  EXPECT_GE(uses, 3);
  EXPECT_NEAR(summarise(*square.patch->mesh).area, 1.0, 1e-12);
}

TEST(AdaptiveMesherTest, FlipsKeepTheBoundaryAndTriangles)
{
  // On the hemisphere the flips run; every boundary segment stays a side and,
  // without quadrilaterals, every element is a triangle.
  TopologyFixture f;
  QRNPatch* patch = hemispherePatch(f, 0.1);
  AdaptiveMesher mesher;
  mesher.set_patch(*patch);
  mesher.copy_settings(QRNMesh2DSettings().adaptive(0.2, 0.002));
  QRNComputation computation;
  ASSERT_TRUE(mesher.mesh(computation));
  EXPECT_GT(mesher.get_stats().num_flips, 0);
  // One completed run records six step times, so adding or removing a timed step changes this
  // number.
  EXPECT_EQ(mesher.get_stats().step_times.size(), 6u);
  std::set<std::pair<const QRNMeshVert*, const QRNMeshVert*>> sides;
  for (const QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
    EXPECT_EQ(e->numVerts, 3);
    for (int i = 0; i < e->numVerts; ++i) {
      const QRNMeshVert* x = e->verts[i];
      const QRNMeshVert* y = e->verts[(i + 1) % e->numVerts];
      sides.insert({std::min(x, y), std::max(x, y)});
    }
  }
  const auto& segments = mesher.get_segments();
  const auto& verts = mesher.get_verts();
  ASSERT_FALSE(segments.empty());
  // Takes the entries two at a time, each an index into the mesher's vertex table.
  for (std::size_t k = 0; k + 1 < segments.size(); k += 2) {
    const QRNMeshVert* a = verts[segments[k]].v;
    const QRNMeshVert* b = verts[segments[k + 1]].v;
    // Looks the segment up with its ends ordered by address, the same way the sides were stored
    // above.
    EXPECT_TRUE(sides.count({std::min(a, b), std::max(a, b)})) << k;
  }
}
