// The planar polygon: plane and frame, validation, containment, simplification,
// equality, boundary tracts, transforms and the POLYGON record.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Points = std::vector<QRNReal3D>;

// The corners run counter-clockwise seen from +z and start at the origin with the first edge along
// x, so a polygon built from them has u = x and v = y. The cases below rely on this when they pass
// plain coordinates as parameters.
const Points kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The caller owns the polygon. A failed init is recorded as a test failure but does not stop the
// case: the polygon is returned all the same, so callers dereference the result without a null
// check.
std::unique_ptr<QRNPolygon> make(QRNSkinParameters* record, const Points& points)
{
  auto p = std::make_unique<QRNPolygon>(record, points);
  EXPECT_TRUE(p->init(true));
  return p;
}

// The table entries are lambdas run in order by the loop at the end. A failed ASSERT inside one
// returns from that lambda alone, so the later entries still run. They share one record by
// reference, but each builds its own polygons, so no geometry carries over.
TEST(PolygonTest, Cases)
{
  QRNSkinParameters record;  // tolerance 0.001
  const struct
  {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"counter-clockwise square: normal +z, u along the first edge",
       [&]
       {
         // The outline starts at (2,3,1) and its first edge is (0,2,0), so u is (0,1,0). With the
         // normal n = (0,0,1), v = n x u = (-1,0,0), and the origin is vertex 0.
         auto p = make(&record, {{2, 3, 1}, {2, 5, 1}, {0, 5, 1}, {0, 3, 1}});
         expectNear(p->getNormalVersor(), {0, 0, 1});
         expectNear(p->getOrientation().column(0), {0, 1, 0});
         expectNear(p->getOrientation().column(1), {-1, 0, 0});
         expectNear(p->getOrigin(), {2, 3, 1});
         // The frame maps the parameters back onto the vertices.
         double u = 0, v = 0;
         // Seen from the origin (2,3,1) the point is (-2,2,0) away, which gives u = 2 along
         // (0,1,0) and v = 2 along (-1,0,0).
         EXPECT_TRUE(p->parametersAt({0, 5, 1}, u, v));
         expectNear(p->evaluateAt(u, v), {0, 5, 1});
         // The same point lifted by 0.01 is ten times the record's tolerance off the plane, so the
         // result is false.
         EXPECT_FALSE(p->parametersAt({0, 5, 1.01}, u, v));
       }},
      {"clockwise square: normal -z",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
         // Walking the corners the other way flips the normal. The first edge still gives u =
         // (0,1,0), so v has to become (1,0,0) for u x v to equal the normal.
         expectNear(p->getNormalVersor(), {0, 0, -1});
         expectNear(p->getOrientation().column(0), {0, 1, 0});
         // Right-handed about the normal.
         expectNear(p->getOrientation().column(0).cross(p->getOrientation().column(1)), {0, 0, -1});
       }},
      {"fourth vertex 0.01 above the plane: result 2, init still succeeds",
       [&]
       {
         QRNPolygon p(&record, Points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.01}});
         // The result 2 reports that a plane was found but that some vertex is off it by more than
         // the tolerance. This is not a failure, which is why init may still succeed on the same
         // points.
         EXPECT_EQ(p.computeNormalVersor(), 2);
         EXPECT_TRUE(p.init(true));
         EXPECT_FALSE(p.isPlanar(0.001));
         EXPECT_TRUE(p.isPlanar(0.01));
         // The return value tells whether the vertices were already in the plane, not whether the
         // call worked. The first call moves them and returns false, and the second finds nothing
         // to do and returns true. The order matters, since the 1e-9 check in between holds only
         // after the move.
         EXPECT_FALSE(p.makePlanar());  // moved: false
         EXPECT_TRUE(p.isPlanar(1e-9));
         EXPECT_TRUE(p.makePlanar());   // nothing left to move
       }},
      {"collinear, empty, two-vertex and tiny polygons are rejected",
       [&]
       {
         // Three points on one line span no area, so there is no normal to build a frame from.
         EXPECT_FALSE(QRNPolygon(&record, Points{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}).init(true));
         EXPECT_FALSE(QRNPolygon(&record).init(true));
         EXPECT_FALSE(QRNPolygon(&record, Points{{0, 0, 0}, {1, 0, 0}}).init(true));
         // This triangle has a proper plane, but its edges of 1e-4 are below the tolerance of
         // 0.001. The same points pass with init(false), so the flag decides whether the size
         // counts.
         EXPECT_FALSE(QRNPolygon(&record, Points{{0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0}}).init(true));
         EXPECT_TRUE(QRNPolygon(&record, Points{{0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0}}).init(false));
         // This constructor receives a vertex count and no coordinates, so a sufficient count
         // alone does not make a valid polygon.
         EXPECT_FALSE(QRNPolygon(&record, 3).init(true));
       }},
      {"edge tolerance: 2 near an edge (also outside), 1 inside, 0 outside or off the plane",
       [&]
       {
         auto p = make(&record, kSquare);
         // With a tolerance the answer is a class from 0 to 2; the overload without one answers
         // yes or no. The edge band reaches to both sides: v = -0.0005 is outside by less than
         // 0.001 and gives 2, while u = 1.01 is outside by 0.01 and gives 0.
         EXPECT_EQ(p->contains(0.5, 0.5, 0.001), 1);
         EXPECT_EQ(p->contains(0.5, -0.0005, 0.001), 2);
         EXPECT_EQ(p->contains(1.0005, 0.5, 0.001), 2);
         EXPECT_EQ(p->contains(1.01, 0.5, 0.001), 0);
         // The overload for a point in space tests the distance from the plane first. At z = 0.01
         // the point is rejected although it stands above the middle of the square; at z = 0.0005
         // it is classed like its foot point and gives 1.
         EXPECT_EQ(p->contains(QRNReal3D(0.5, 0.5, 0.01), 0.001), 0);
         EXPECT_EQ(p->contains(QRNReal3D(0.5, 0.5, 0.0005), 0.001), 1);
         EXPECT_TRUE(p->contains(0.5, 0.5));
         EXPECT_FALSE(p->contains(1.5, 0.5));
       }},
      {"an external trimming loop decides alone",
       [&]
       {
         auto p = make(&record, kSquare);
         // A loop reaching beyond the vertices: inside the loop is inside.
         p->insBoundaryLoop({{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}, true);
         p->insBoundaryLoop({{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}}, false);
         // The point (2,2) is outside the unit square but inside the loop from -1 to 3, so the
         // vertices no longer limit the polygon once an external loop exists. The flag passed to
         // insBoundaryLoop separates that loop (true) from a hole (false).
         EXPECT_EQ(p->contains(2.0, 2.0, 0.001), 1);
         EXPECT_EQ(p->contains(0.2, 0.2, 0.001), 1);
         EXPECT_EQ(p->contains(0.5, 0.5, 0.001), 0);   // in the hole
         EXPECT_EQ(p->contains(4.0, 0.5, 0.001), 0);   // outside the loop
         EXPECT_EQ(p->contains(0.4, 0.5, 0.001), 2);   // on the hole's edge
       }},
      {"segment and arc containment",
       [&]
       {
         auto p = make(&record, kSquare);
         QRNSegment inside(&record, {0.2, 0.2, 0}, {0.8, 0.7, 0});
         QRNSegment crossing(&record, {0.5, 0.5, 0}, {1.5, 0.5, 0});
         QRNSegment onEdge(&record, {0.2, 0, 0}, {0.7, 0, 0});
         QRNSegment tilted(&record, {0.2, 0.2, 0}, {0.8, 0.7, 0.5});
         for (QRNSegment* s : {&inside, &crossing, &onEdge, &tilted})
           s->init(true);
         // The casts select the overload for a general line. The class describes the whole
         // segment: crossing starts inside but ends at x = 1.5, so it gives 0, and tilted gives 0
         // because it leaves the plane.
         EXPECT_EQ(p->contains(static_cast<QRNLine*>(&inside), 0.001), 1);
         EXPECT_EQ(p->contains(static_cast<QRNLine*>(&crossing), 0.001), 0);
         EXPECT_EQ(p->contains(static_cast<QRNLine*>(&onEdge), 0.001), 2);
         EXPECT_EQ(p->contains(static_cast<QRNLine*>(&tilted), 0.001), 0);
         EXPECT_EQ(p->contains(static_cast<QRNLine*>(nullptr), 0.001), 0);
       }},
      {"only vertex 0 lies between collinear edges: isSimplifiable false, simplify drops it",
       [&]
       {
         auto p = make(&record, {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
         // Vertex 0 at (0.5,0,0) lies between the last vertex (0,0,0) and vertex 1. The query does
         // not report this wrap-around case, but simplify handles it, so a false answer does not
         // promise that simplify keeps all vertices.
         EXPECT_FALSE(p->isSimplifiable());
         std::unique_ptr<QRNPolygon> s(p->simplify());
         ASSERT_TRUE(s);
         ASSERT_EQ(s->getVertices().size(), 4u);
         // Dropping vertex 0 makes the old vertex 1 the new start, which also moves the origin of
         // the parameters.
         expectNear(s->getVertices()[0], {1, 0, 0});
         EXPECT_EQ(p->getVertices().size(), 5u);  // the source stays
       }},
      {"simplify: a mid-edge vertex goes, a triangle stays",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}});
         EXPECT_TRUE(p->isSimplifiable());
         std::unique_ptr<QRNPolygon> s(p->simplify());
         ASSERT_TRUE(s);
         EXPECT_TRUE(s->equals(*make(&record, kSquare), 1e-12, true));
         auto t = make(&record, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         EXPECT_FALSE(t->isSimplifiable());
         // With nothing to remove the result is still a new polygon that the caller must delete,
         // not null and not the source itself.
         std::unique_ptr<QRNPolygon> u(t->simplify());
         ASSERT_TRUE(u);
         EXPECT_TRUE(u->equals(*t, 1e-12, true));
       }},
      {"equals from another start, reversed, and not a self-crossing reordering",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
         auto shifted = make(&record, {{2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}});
         auto reversed = make(&record, {{1, 2, 0}, {2, 1, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}});
         // Vertex 1 matches forwards, vertex 2 only backwards: another outline.
         auto crossing = make(&record, {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {2, 1, 0}, {0, 1, 0}});
         // The same outline may start at another vertex or run the other way round, but one
         // direction has to hold for the whole loop.
         EXPECT_TRUE(p->equals(*shifted, 1e-9, false));
         EXPECT_TRUE(p->equals(*reversed, 1e-9, false));
         // Call p's vertices A B C D E; this outline is A B D C E. Positions 1 and 4 match p read
         // forwards, and positions 2 and 3 match p read backwards (5 - 2 = 3 is D, 5 - 3 = 2 is
         // C). A comparison that chose the direction vertex by vertex would accept it.
         EXPECT_FALSE(p->equals(*crossing, 1e-9, false));
         // The comparison must give the same answer with the operands swapped.
         EXPECT_FALSE(crossing->equals(*p, 1e-9, false));
         auto square = make(&record, kSquare);
         EXPECT_FALSE(square->equals(*make(&record, {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}), 1e-9, false));
         EXPECT_FALSE(p->equals(*square, 1e-9, false));
       }},
      {"boundary tracts and nodes from the vertices; tract n + 1 is vertex 1 to 2",
       [&]
       {
         auto p = make(&record, kSquare);
         EXPECT_EQ(p->getNumExternalBoundaryTracts(), 4);
         // Tract numbers wrap around: 5 modulo 4 is 1, the edge from vertex 1 to vertex 2. The
         // tract is a new object that the caller owns.
         std::unique_ptr<QRNLine> tract(p->getExternalBoundaryTract(5));
         ASSERT_TRUE(tract);
         expectNear(tract->evaluateAt(0), {1, 0, 0});
         expectNear(tract->evaluateAt(1), {1, 1, 0});
         // Converted to unsigned, -1 is 4294967295, which modulo 4 is 3, so the expected node is
         // the last vertex (0,1,0). That holds because 4 divides 2^32; with five vertices the same
         // formula would give vertex 0.
         expectNear(p->getExternalBoundaryNode(-1), kSquare[static_cast<std::uint32_t>(-1) % 4]);
         QRNReal2D min, max;
         p->getExternalBoundaryBox(min, max);
         EXPECT_NEAR(min.x, 0, 1e-12);
         EXPECT_NEAR(max.y, 1, 1e-12);
         // A degenerate edge has no tract.
         auto q = make(&record, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         // Vertices 1 and 2 coincide. init accepts the repeated vertex, but tract 1 would have no
         // length, so callers that walk the tracts must expect null.
         EXPECT_EQ(std::unique_ptr<QRNLine>(q->getExternalBoundaryTract(1)), nullptr);
       }},
      {"transforms: a reflection keeps the frame right-handed, scale scales the loops",
       [&]
       {
         auto p = make(&record, kSquare);
         p->insBoundaryLoop({{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}, true);
         // This has to be a copy, because scale changes the loop's points in place.
         const std::vector<QRNReal2D> before = p->getExternalBoundaryLoop()->points;
         p->scale(2.0);
         expectNear(p->getVertices()[2], {2, 2, 0});
         const std::vector<QRNReal2D>& after = p->getExternalBoundaryLoop()->points;
         ASSERT_EQ(after.size(), before.size());
         // Both sides are evaluated in the frame after scaling. With origin O and loop offset b,
         // the left side is O + 2b and the right side is 2(O + b) - O, so they agree only if the
         // loop's parameters were doubled too.
         for (std::size_t i = 0; i < after.size(); ++i)
           expectNear(p->evaluateAt(after[i]), 2.0 * p->evaluateAt(before[i]) - p->getOrigin());
         // The determinant is -1, so this is a mirror in z and not a rotation. The vertices at z =
         // 0 stay where they are while the normal turns to -z. Carrying the frame's columns
         // through the matrix unchanged would leave it left-handed, so an axis has to flip.
         p->rotate(QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, -1));
         const QRNMatrix3D& f = p->getOrientation();
         expectNear(f.column(0).cross(f.column(1)), p->getNormalVersor());
         expectNear(p->getNormalVersor(), {0, 0, -1});
         // Parameters taken in the new frame must lead back to the same vertices, which fails if
         // the axes and the origin are not updated together.
         for (const QRNReal3D& v : p->getVertices())
           expectNear(p->evaluateAt(p->parametricPointAt(v)), v);
         p->move({0, 0, 3});
         expectNear(p->getOrigin(), {0, 0, 3});
         double* xy = nullptr;
         ASSERT_EQ(p->computeXYShadow(xy, false), 4);
         // The shadow holds x, y pairs, so index 4 is the x of vertex 2, which is 2 after the
         // scaling. The array belongs to the caller.
         EXPECT_EQ(xy[4], 2.0);
         delete[] xy;
       }},
      {"triad at the box centre, scaled by 0.15 of the largest extent",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
         QRNReal3D c, u, v, n;
         p->getTriad(c, u, v, n);
         expectNear(c, {2, 1, 0});
         // The largest extent is 4 and 0.15 * 4 = 0.6. The normal gets the same length, so the
         // triad's vectors are not unit vectors.
         expectNear(u, {0.6, 0, 0});
         expectNear(n, {0, 0, 0.6});
       }},
      {"reflected ray: hit class and mirror direction; behind, outside and parallel miss",
       [&]
       {
         auto p = make(&record, kSquare);
         QRNReal3D hit, reflected;
         // The ray reaches z = 0 at parameter 1, at (0.5 + 0.3, 0.5, 0). Mirroring flips the z
         // part of the direction, and the result comes back with unit length.
         EXPECT_EQ(p->computeReflectedRay({0.5, 0.5, 1}, {0.3, 0, -1}, hit, reflected, 0.001), 1);
         expectNear(hit, {0.8, 0.5, 0});
         expectNear(reflected, QRNReal3D(0.3, 0, 1).versor());
         // The ray meets the plane at (0.5, 1, 0), on the edge y = 1, and the return value uses
         // the same classes as contains.
         EXPECT_EQ(p->computeReflectedRay({0.5, 1.5, 1}, {0, -0.5, -1}, hit, reflected, 0.001), 2);  // lands on an edge
         EXPECT_EQ(p->computeReflectedRay({0.5, 0.5, 1}, {0, 0, 1}, hit, reflected, 0.001), 0);       // plane behind
         EXPECT_EQ(p->computeReflectedRay({0.5, 0.5, 1}, {3, 0, -1}, hit, reflected, 0.001), 0);      // lands outside
         EXPECT_EQ(p->computeReflectedRay({0.5, 0.5, 1}, {1, 0, 0}, hit, reflected, 0.001), 0);       // parallel
         EXPECT_EQ(p->computeReflectedRay({0.5, 0.5, 1}, {0, 0, 0}, hit, reflected, 0.001), 0);
       }},
      {"segment, straight line and coarse crossings with the mask",
       [&]
       {
         auto p = make(&record, kSquare);
         QRNSegment through(&record, {0.3, 0.4, -1}, {0.3, 0.4, 1});
         QRNSegment nearEdge(&record, {0.3, 0.0005, -1}, {0.3, 0.0005, 1});
         QRNSegment above(&record, {0.3, 0.4, 0.5}, {0.3, 0.4, 1});
         for (QRNSegment* s : {&through, &nearEdge, &above})
           s->init(true);
         QRNReal3D* point = nullptr;
         // The last argument selects the classes of hit to report: 1 takes the interior, 2 the
         // edge band and 3 both. The hit at (0.3, 0.4) is interior, so mask 2 drops it, while
         // nearEdge at y = 0.0005 passes mask 2.
         ASSERT_EQ(p->intersects(&through, 0.001, point, 1), 1);
         expectNear(point[0], {0.3, 0.4, 0});
         // The array is handed over with a positive count, so it is deleted after those calls and
         // left alone after a count of 0.
         delete[] point;
         EXPECT_EQ(p->intersects(&through, 0.001, point, 2), 0);
         ASSERT_EQ(p->intersects(static_cast<QRNLine*>(&nearEdge), 0.001, point, 2), 1);
         delete[] point;
         EXPECT_EQ(p->intersects(&above, 0.001, point, 3), 0);
         double u = 0, v = 0, t = 0;
         EXPECT_TRUE(p->coarseSegmentIntersection(through, u, v));
         EXPECT_NEAR(u, 0.3, 1e-12);
         EXPECT_NEAR(v, 0.4, 1e-12);
         EXPECT_FALSE(p->coarseSegmentIntersection(above, u, v));
         EXPECT_EQ(p->intersectsStraightLine({0.2, 0.7, 2}, {0, 0, -4}, u, v, t, 0.001), 1);
         // Here t counts multiples of the direction as given: 2 - 4t = 0 gives 0.5. The direction
         // is not normalised first.
         EXPECT_NEAR(t, 0.5, 1e-12);
         EXPECT_EQ(p->intersectsStraightLine({0.2, 0.7, 2}, {1, 0, 0.0001}, u, v, t, 0.001), 0);  // nearly parallel
         EXPECT_EQ(p->intersectsStraightLine({3, 0.7, 2}, {0, 0, 1}, u, v, t, 0.001), 0);         // misses
         EXPECT_EQ(p->intersectsStraightLine({0.2, 0.7, 2}, {0, 0, 0}, u, v, t, 0.001), 0);
       }},
      {"the curve search homes in on the crossing of the plane",
       [&]
       {
         auto p = make(&record, kSquare);
         QRNSegment s(&record, {0.5, 0.5, -1}, {0.5, 0.5, 3});
         s.init(true);
         double u = 0, v = 0, t = 0.3;
         ASSERT_TRUE(p->refineSearchForCurveIntersection(&s, u, v, t, 1.0, 1e-4, 20));
         // The height along the segment is -1 + 4t, which is zero at t = 0.25. The search starts
         // from t = 0.3 and overwrites it, so t is reset before the next call.
         EXPECT_NEAR(t, 0.25, 1e-4);
         EXPECT_NEAR(u, 0.5, 1e-9);
         t = 0.3;
         // From the same start, a last argument of -1 makes the search fail.
         EXPECT_FALSE(p->refineSearchForCurveIntersection(&s, u, v, t, 1.0, 1e-4, -1));
       }},
      {"inside point of a C-shaped outline whose box centre lies outside",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 2, 0}, {3, 2, 0}, {3, 3, 0}, {0, 3, 0}});
         // The box centre (1.5, 1.5) falls into the notch of the C, so it cannot serve as an
         // inside point.
         EXPECT_EQ(p->contains(QRNReal3D(1.5, 1.5, 0), 1e-8), 0);
         QRNReal2D uv;
         QRNReal3D point;
         p->getInternalPoint(uv, point);
         EXPECT_EQ(p->contains(uv.x, uv.y, 1e-8), 1);
         expectNear(point, p->evaluateAt(uv));
         // At y = 1.5 the outline is crossed at x = 0 and x = 1, and the expected point is midway
         // between them.
         expectNear(point, {0.5, 1.5, 0});
       }},
      {"HTML",
       [&]
       {
         auto p = make(&record, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         std::ostringstream out;
         p->getHTMLInfo(out);
         EXPECT_NE(out.str().find("<h3>POLYGON</h3><b>N. vertices: </b>3<br /><b>Vertices: </b><br />"),
                   std::string::npos)
             << out.str();
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

// The record goes through a real file because readGeometry takes a C stream. The keyword is read
// first and passed on, so the reader starts at the vertex count. Null means that no keyword was
// found or that the record was rejected.
std::unique_ptr<QRNSurface> readRecord(const std::string& text, QRNSkinParameters* record)
{
  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/record.txt";
  {
    // The inner block closes the stream, so the text is flushed before the file is opened for
    // reading.
    std::ofstream out(path);
    out << text;
  }
  std::FILE* file = std::fopen(path.c_str(), "r");
  char keyword[64] = {};
  std::unique_ptr<QRNSurface> surface;
  if (std::fscanf(file, "\t%63s", keyword) == 1)
    surface.reset(QRNSurface::readGeometry(file, keyword, record));
  std::fclose(file);
  return surface;
}

TEST(PolygonTest, RecordRoundTripsBitForBitAndRejectsBadCounts)
{
  QRNSkinParameters record;
  // These values have no short decimal form: a third, a tiny negative number and the next double
  // above 1. A record written with too few digits would lose their last bits.
  const Points points = {{0.1, 1.0 / 3.0, -2e-300}, {std::nextafter(1.0, 2.0), 0, 1e-3}, {0, 0.7, M_PI / 10}};
  QRNPolygon p(&record, points);
  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/polygon.txt";
  std::FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_TRUE(p.saveGeometry(out));
  std::fclose(out);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 13), "\tPOLYGON\n\t3\n\t");
  std::unique_ptr<QRNSurface> back = readRecord(text, &record);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getType(), QRNGeometricalObject::POLYGON);
  const Points& read = static_cast<QRNPolygon&>(*back).getVertices();
  ASSERT_EQ(read.size(), points.size());
  // Comparing bytes leaves no room for a tolerance, and it also tells -0 from 0.
  EXPECT_EQ(std::memcmp(read.data(), points.data(), sizeof(QRNReal3D) * points.size()), 0);

  // In the two rows with a wrong count, three good vertices follow, so the count alone must cause
  // the rejection. Two billion points of three doubles would take about 48 GB, so the count cannot
  // be trusted for an allocation. The collinear row parses well and fails as geometry.
  const struct
  {
    const char* name;
    const char* text;
  } bad[] = {
      {"missing count", "\tPOLYGON\n\t(0,0,0)\n"},
      {"negative count", "\tPOLYGON\n\t-3\n\t(0,0,0)\n\t(1,0,0)\n\t(0,1,0)\n"},
      {"absurd count", "\tPOLYGON\n\t2000000000\n\t(0,0,0)\n\t(1,0,0)\n\t(0,1,0)\n"},
      {"short list", "\tPOLYGON\n\t4\n\t(0,0,0)\n\t(1,0,0)\n\t(0,1,0)\n"},
      {"collinear", "\tPOLYGON\n\t3\n\t(0,0,0)\n\t(1,0,0)\n\t(2,0,0)\n"},
  };
  for (const auto& b : bad)
    EXPECT_EQ(readRecord(b.text, &record), nullptr) << b.name;
}

}  // namespace
