// The complex shape: orientation, gap closing, polygon tests and conversion,
// containment near arcs and of segments, equality, planarity across parallel
// planes, deep copies, COMPLEX_SHAPE records and the planar loop builder.
#include <SurfKit/QRNComplexShape.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Curves = std::vector<std::unique_ptr<QRNLine>>;

// The returned pointers stay owned by the Curves argument, so that vector must outlive whatever
// uses them. Passing the result straight to a QRNComplexShape constructor is enough, because the
// shape keeps copies.
std::vector<QRNLine*> raw(const Curves& curves)
{
  std::vector<QRNLine*> r;
  for (const auto& c : curves)
    r.push_back(c.get());
  return r;
}

// The modulo makes the last segment return to the first point, so four points give the edges 0-1,
// 1-2, 2-3 and 3-0. The segments are handed out without a call to init.
Curves polyline(QRNSkinParameters* record, const std::vector<QRNReal3D>& points)
{
  Curves c;
  for (std::size_t i = 0; i < points.size(); ++i)
    c.emplace_back(new QRNSegment(record, points[i], points[(i + 1) % points.size()]));
  return c;
}

// The upper half of the unit disc: the arc from (1, 0) to (-1, 0), then the diameter back.
Curves halfDisc(QRNSkinParameters* record)
{
  // Both pieces run counter-clockwise about +z and share their end points, so no gap has to be
  // filled. Later checks count on the order: index 0 is the arc, index 1 the diameter, which
  // starts at x = -1.
  Curves c;
  c.emplace_back(new QRNArc(record, 1, 1, 0.0, kPi, QRNReal3D(0, 0, 0), QRNMatrix3D()));
  c.emplace_back(new QRNSegment(record, QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0)));
  return c;
}

QRNReal3D near(double x, double y) { return QRNReal3D(x, y, 0); }

// The rewind makes it legal to read a stream that has just been written, and it lets callers pass
// a file at whatever position it has. The stream stays open and is left at its end.
std::string readAll(std::FILE* f)
{
  std::rewind(f);
  std::string text;
  // The character is held in an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = std::fgetc(f)) != EOF;)
    text.push_back(static_cast<char>(c));
  return text;
}

// Mimics a caller that walks through a geometry file: the keyword is consumed first, and
// readGeometry then gets it together with a stream standing just behind it. The result is null
// when the text holds no keyword or when the reader refuses the record.
std::unique_ptr<QRNSurface> readRecord(const std::string& text, QRNSkinParameters* record)
{
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  // The 99 in the scan format leaves room for the terminating zero in these 100 bytes; the two
  // numbers have to change together.
  char keyword[100] = {};
  std::unique_ptr<QRNSurface> s;
  if (std::fscanf(f, " %99s", keyword) == 1)
    s.reset(QRNSurface::readGeometry(f, keyword, record));
  std::fclose(f);
  return s;
}

TEST(ComplexShape, ConstructionOrientationAndPolygons)
{
  QRNSkinParameters record;
  const std::vector<QRNReal3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    const char* name;
    std::vector<QRNReal3D> points;
    QRNReal3D normal;
  } cases[] = {{"counter-clockwise", square, {0, 0, 1}},
               {"clockwise", {square[0], square[3], square[2], square[1]}, {0, 0, -1}}};
  // Both outlines start at the same corner, but the second visits the corners in the order 0, 3,
  // 2, 1. The sign of the normal therefore comes from the direction of travel and not from the set
  // of points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Curves curves = polyline(&record, c.points);
    QRNComplexShape shape(&record, raw(curves));
    ASSERT_TRUE(shape.init(true));
    // The length of the difference checks direction and unit length in one comparison.
    EXPECT_LT((shape.getNormalVersor() - c.normal).norm(), 1e-12);
    EXPECT_TRUE(shape.isPolygon());
    std::unique_ptr<QRNPolygon> polygon(shape.convertToPolygon());
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->getVertices().size(), 4u);
    // Vertex i is compared with input point i, so the conversion may neither start at another
    // corner nor reverse the outline.
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_LT((polygon->getVertices()[i] - c.points[i]).norm(), 1e-15);
    EXPECT_TRUE(shape.equals(static_cast<QRNSurface&>(*polygon), 1e-9, true));
    // The shape copied its curves: the caller's are its own.
    EXPECT_NE(shape.getBoundaryCurves()[0], curves[0].get());
  }
  // With an arc the shape is no polygon.
  Curves disc = halfDisc(&record);
  QRNComplexShape round(&record, raw(disc));
  ASSERT_TRUE(round.init(true));
  EXPECT_LT((round.getNormalVersor() - QRNReal3D(0, 0, 1)).norm(), 1e-12);
  EXPECT_FALSE(round.isPolygon());
  // The refusal is a null pointer, so a caller has to check the result before using it.
  EXPECT_EQ(round.convertToPolygon(), nullptr);
}

TEST(ComplexShape, GapsAreClosedBySegments)
{
  QRNSkinParameters record;
  // The gap between the first two segments is 0.01 long, ten times this tolerance, so it counts as
  // a real gap and not as a sloppy joint.
  record.tolerance = 0.001;
  Curves curves;
  curves.emplace_back(new QRNSegment(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0)));
  curves.emplace_back(new QRNSegment(&record, QRNReal3D(1, 0.01, 0), QRNReal3D(0, 1, 0)));
  // A curve that fails its init is dropped.
  curves.emplace_back(new QRNSegment(&record, QRNReal3D(0, 1, 0), QRNReal3D(0, 1, 0)));
  QRNComplexShape shape(&record, raw(curves));
  // Two segments survive and two are added: (1, 0) to (1, 0.01), and (0, 1) back to (0, 0). The
  // count is taken before init is called, so dropping and closing both happen in the constructor.
  ASSERT_EQ(shape.getBoundaryCurves().size(), 4u);
  const auto& b = shape.getBoundaryCurves();
  // The modulo includes the joint from the last curve back to the first, which a plain walk over
  // neighbours would miss.
  for (std::size_t i = 0; i < b.size(); ++i)
    EXPECT_LT((b[i]->evaluateAt(1) - b[(i + 1) % b.size()]->evaluateAt(0)).norm(), 1e-12) << i;
  EXPECT_TRUE(shape.init(true));
}

TEST(ComplexShape, ContainmentNearTheOutline)
{
  QRNSkinParameters record;
  Curves disc = halfDisc(&record);
  QRNComplexShape shape(&record, raw(disc));
  ASSERT_TRUE(shape.init(true));
  const double tol = 1e-3;
  // Answers 2 on the outline within tol, 1 inside and 0 outside. The point goes through the
  // plane's own parameters, so the cases can be written in x and y whatever frame the shape
  // picked.
  const auto at = [&](double x, double y) {
    const QRNReal2D uv = shape.parametricPointAt(near(x, y));
    return shape.contains(uv.x, uv.y, tol);
  };
  // The direction at angle 1 radian, well away from both ends of the arc. Scaling it by 1 - 0.0005
  // lands half a tolerance inside the circle; scaling by 1.01 lands ten tolerances outside.
  const double c = std::cos(1.0), s = std::sin(1.0);
  EXPECT_EQ(at(c * (1 - 0.5 * tol), s * (1 - 0.5 * tol)), 2) << "on the arc within tol";
  EXPECT_EQ(at(0.2, 0.3), 1);
  EXPECT_EQ(at(c * 1.01, s * 1.01), 0) << "outside the arc";
  EXPECT_EQ(at(0.2, -0.1), 0) << "below the diameter";
  // The same x and y gave 1 in the plane. Here the point floats 0.01 above it, ten times tol, and
  // the overload taking a 3D point has to notice that before it looks at the outline.
  EXPECT_EQ(shape.contains(QRNReal3D(0.2, 0.3, 0.01), tol), 0) << "off the plane";

  // The codes for a segment match those for a point: 2 when it runs along the outline, 1 when it
  // lies inside, 0 when some of it leaves the region or the plane. The crossing case starts inside
  // at y = 0.5 and ends outside at y = 1.5, so testing one end would not do.
  struct Case {
    const char* name;
    QRNReal3D a, b;
    int expected;
  } segments[] = {{"along the diameter", near(-0.5, 0), near(0.5, 0), 2},
                  {"crossing the arc", near(0, 0.5), near(0, 1.5), 0},
                  {"inside", near(-0.3, 0.2), near(0.3, 0.4), 1},
                  {"off the plane", QRNReal3D(0, 0.2, 0.1), QRNReal3D(0.1, 0.2, 0.1), 0}};
  for (const Case& k : segments) {
    QRNSegment segment(&record, k.a, k.b);
    ASSERT_TRUE(segment.init(true));
    EXPECT_EQ(shape.contains(static_cast<QRNLine*>(&segment), tol), k.expected) << k.name;
  }
}

TEST(ComplexShape, EqualityFollowsCurveOrder)
{
  QRNSkinParameters record;
  const std::vector<QRNReal3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Curves a = polyline(&record, square);
  Curves b = polyline(&record, square);
  // The same square with the same sense of travel, but its first edge is the second edge of the
  // others.
  Curves shifted = polyline(&record, {square[1], square[2], square[3], square[0]});
  QRNComplexShape A(&record, raw(a)), B(&record, raw(b)), C(&record, raw(shifted));
  ASSERT_TRUE(A.init(true) && B.init(true) && C.init(true));
  EXPECT_TRUE(A.equals(static_cast<QRNSurface&>(B), 1e-9, false));
  // Geometrically the two regions coincide. Curves are compared index by index, so an outline that
  // starts at another corner counts as different.
  EXPECT_FALSE(A.equals(static_cast<QRNSurface&>(C), 1e-9, false));
  Curves disc = halfDisc(&record);
  QRNComplexShape D(&record, raw(disc));
  ASSERT_TRUE(D.init(true));
  // Four curves against two: the shapes differ whichever way the last argument is set.
  EXPECT_FALSE(A.equals(static_cast<QRNSurface&>(D), 1e-9, true));
}

TEST(ComplexShape, PlanarityAndParallelPlanes)
{
  QRNSkinParameters record;
  Curves flat = polyline(&record, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  QRNComplexShape square(&record, raw(flat));
  ASSERT_TRUE(square.init(true));
  EXPECT_TRUE(square.isPlanar(1e-6));
  // Two closed square outlines, each flat, at heights 0 and 1: each curve
  // lies on a horizontal plane, the fitted plane is horizontal too, yet the
  // shape is not flat. A record keeps them apart (the reader closes no gaps).
  std::string text = "\tCOMPLEX_SHAPE\n\t2\n";
  for (double z : {0.0, 1.0}) {
    // Seven knots for five control points mean degree 1, so the curve is a polyline with corners
    // at 0.25, 0.5 and 0.75. The fifth point repeats the first, which closes the outline within a
    // single curve.
    QRNNUBSCurve level(&record, {0, 0, 0.25, 0.5, 0.75, 1, 1},
                       {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}, {0, 0, z}}, QRNGeometricalObject::NUBS_CURVE);
    ASSERT_TRUE(level.init(true));
    std::FILE* f = std::tmpfile();
    level.saveGeometry(f);
    // The curve's own record goes straight behind the header, whose count of 2 must match the
    // number of passes through this loop.
    text += readAll(f);
    std::fclose(f);
  }
  std::unique_ptr<QRNSurface> twoLevels = readRecord(text, &record);
  ASSERT_NE(twoLevels, nullptr);
  // Whatever horizontal plane is fitted, one of the two outlines is at least 0.5 away from it,
  // against a tolerance of 1e-6. Checking the direction of the curves' planes without their
  // heights would answer true here.
  EXPECT_FALSE(twoLevels->isPlanar(1e-6));
  auto& shape = static_cast<QRNComplexShape&>(*twoLevels);
  // makePlanar projects the curves onto the fitted plane.
  EXPECT_TRUE(shape.makePlanar());
  EXPECT_TRUE(shape.isPlanar(1e-6));
}

TEST(ComplexShape, CopiesOwnTheirCurves)
{
  QRNSkinParameters record;
  Curves disc = halfDisc(&record);
  QRNComplexShape shape(&record, raw(disc));
  ASSERT_TRUE(shape.init(true));
  std::unique_ptr<QRNComplexShape> copy(shape.copy());
  // Moving the copy must leave the original at z = 0, which fails if the two share curve objects.
  copy->move(QRNReal3D(0, 0, 5));
  EXPECT_LT(std::fabs(shape.getBoundaryCurves()[0]->evaluateAt(0.5).z), 1e-15);
  EXPECT_NEAR(copy->getBoundaryCurves()[0]->evaluateAt(0.5).z, 5, 1e-12);
  Curves square = polyline(&record, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  QRNComplexShape other(&record, raw(square));
  // The target already holds four curves, so the assignment has to replace them and not append to
  // them.
  other = *copy;
  // The source is destroyed before the target is looked at. Had the assignment passed on pointers
  // instead of copies, the checks below would read freed memory.
  copy.reset();
  ASSERT_EQ(other.getBoundaryCurves().size(), 2u);
  // This reads the plane and not a curve: the frame has to be copied along with the outline, or
  // the two would lie at different heights.
  EXPECT_NEAR(other.evaluateAt(0, 0).z, 5, 1e-12);
  EXPECT_NEAR(other.getBoundaryCurves()[1]->evaluateAt(0).x, -1, 1e-12);
}

TEST(ComplexShape, RecordsRoundTripAndBadRecords)
{
  QRNSkinParameters record;
  Curves disc = halfDisc(&record);
  QRNComplexShape shape(&record, raw(disc));
  ASSERT_TRUE(shape.init(true));
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(shape.saveGeometry(f));
  const std::string text = readAll(f);
  std::fclose(f);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  ASSERT_EQ(text.rfind("\tCOMPLEX_SHAPE\n\t2\n", 0), 0u) << text;

  std::unique_ptr<QRNSurface> back = readRecord(text, &record);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getType(), QRNGeometricalObject::COMPLEX_SHAPE);
  auto& read = static_cast<QRNComplexShape&>(*back);
  ASSERT_EQ(read.getBoundaryCurves().size(), 2u);
  // The curves are compared through the text they write, so a digit lost in reading or writing
  // shows up as a difference. No numeric tolerance is involved.
  for (int i = 0; i < 2; ++i) {
    std::FILE* a = std::tmpfile();
    std::FILE* b = std::tmpfile();
    shape.getBoundaryCurves()[i]->saveGeometry(a);
    read.getBoundaryCurves()[i]->saveGeometry(b);
    EXPECT_EQ(readAll(a), readAll(b)) << i;
    std::fclose(a);
    std::fclose(b);
  }
  EXPECT_TRUE(read.equals(shape, 1e-9, false));

  // The record's two curve records, each starting at its keyword line.
  const std::string body = text.substr(std::string("\tCOMPLEX_SHAPE\n\t2\n").size());
  // The arc is written first, so the first SEGMENT keyword marks the end of its record. The two
  // halves can then be rearranged into damaged records below.
  const std::size_t split = body.find("\tSEGMENT");
  ASSERT_NE(split, std::string::npos);
  const std::string arcRecord = body.substr(0, split), segmentRecord = body.substr(split);
  // An unknown keyword costs just that entry, so a count of 3 yields 2 curves. An overlong keyword
  // rejects the whole shape, even though a good arc stands before it. The count 2000000000 still
  // fits a 32-bit int, so it is read as a valid number and the end of the file has to stop the
  // reading, with both curves kept.
  struct Case {
    const char* name;
    std::string text;
    int curves;  // -1: null
  } cases[] = {
      {"an unknown keyword is skipped", "\tCOMPLEX_SHAPE\n\t3\n" + arcRecord + "\tBOGUS\n" + segmentRecord, 2},
      {"a keyword of 100 characters", "\tCOMPLEX_SHAPE\n\t2\n" + arcRecord + "\t" + std::string(100, 'K') + "\n",
       -1},
      {"an absurd count stops at the end of the file", "\tCOMPLEX_SHAPE\n\t2000000000\n" + arcRecord + segmentRecord,
       2},
      // init(true) in the dispatcher refuses a shape without curves.
      {"no curves", "\tCOMPLEX_SHAPE\n\t0\n", -1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QRNSurface> s = readRecord(c.text, &record);
    if (c.curves < 0) {
      EXPECT_EQ(s, nullptr) << c.name;
      // Leaves before the checks below, which dereference the shape.
      continue;
    }
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(static_cast<QRNComplexShape&>(*s).getBoundaryCurves().size(), static_cast<std::size_t>(c.curves))
        << c.name;
  }
}

TEST(ComplexShape, PlanarLoopBuilder)
{
  QRNSkinParameters record;
  // A rising square loop, its second edge given backwards, flattened onto z = 2.
  const std::vector<QRNReal3D> p = {{0, 0, 0}, {1, 0, 0.3}, {1, 1, 0.6}, {0, 1, 0.2}};
  Curves curves;
  curves.emplace_back(new QRNSegment(&record, p[0], p[1]));
  // This edge runs from p[2] to p[1], against the sense of the loop. The corners are not coplanar
  // either: x = 0, y = 1 would need height 0.3 to match the other three, but has 0.2.
  curves.emplace_back(new QRNSegment(&record, p[2], p[1]));
  curves.emplace_back(new QRNSegment(&record, p[2], p[3]));
  curves.emplace_back(new QRNSegment(&record, p[3], p[0]));
  for (auto& c : curves)
    ASSERT_TRUE(c->init(true));
  // One flag per curve; false tells the builder to traverse that curve from its end to its start.
  const std::vector<bool> directions = {true, false, true, true};
  std::unique_ptr<QRNSurface> s(
      QRNSurface::createComplexShapeFromLoop(raw(curves), directions, QRNReal3D(0, 0, 2), QRNReal3D(0, 0, 1)));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->init(true));
  auto& shape = static_cast<QRNComplexShape&>(*s);
  ASSERT_EQ(shape.getBoundaryCurves().size(), 4u);
  // Curve i must start above or below corner i at height 2. For i = 1 this holds only if the
  // backwards edge was turned round, since it was given starting at p[2].
  for (std::size_t i = 0; i < 4; ++i) {
    const QRNReal3D start = shape.getBoundaryCurves()[i]->evaluateAt(0);
    EXPECT_LT((start - QRNReal3D(p[i].x, p[i].y, 2)).norm(), 1e-12) << i;
  }
  // The caller's curves are not changed.
  EXPECT_LT((curves[1]->evaluateAt(0) - p[2]).norm(), 1e-15);
  // Two flags for four curves are refused with null, and so is an empty loop below; neither yields
  // a partial shape.
  EXPECT_EQ(QRNSurface::createComplexShapeFromLoop(raw(curves), {true, true}, QRNReal3D(), QRNReal3D(0, 0, 1)),
            nullptr);
  EXPECT_EQ(QRNSurface::createComplexShapeFromLoop({}, {}, QRNReal3D(), QRNReal3D(0, 0, 1)), nullptr);
}

TEST(ComplexShape, RenderTrimCurvesJoinAndFollowTheArc)
{
  QRNSkinParameters record;
  Curves curves;
  curves.emplace_back(new QRNArc(&record, 1, 1, 0.0, kPi, QRNReal3D(0, 0, 0), QRNMatrix3D()));
  curves.emplace_back(new QRNSegment(&record, QRNReal3D(-1, 0, 0), QRNReal3D(0, -1, 0)));
  // Six knots for three control points mean degree 2. The curve leaves (0, -1), is pulled towards
  // (1, -1) and ends at (1, 0), where the arc begins, so the outline closes without an added
  // segment and the count stays 3.
  curves.emplace_back(new QRNNUBSCurve(&record, {0, 0, 0, 1, 1, 1}, {{0, -1, 0}, {1, -1, 0}, {1, 0, 0}},
                                       QRNGeometricalObject::NUBS_CURVE));
  QRNComplexShape shape(&record, raw(curves));
  ASSERT_EQ(shape.getBoundaryCurves().size(), 3u);
  ASSERT_TRUE(shape.init(true));
  ASSERT_TRUE(shape.buildNURBSRep());
  const QRNNURBSSurfRep& rep = shape.nurbsRep;
  ASSERT_EQ(rep.trimLoops.size(), 1u);
  const auto& loop = rep.trimLoops[0];
  ASSERT_EQ(loop.size(), 3u);
  // A trim curve's control points are triples, and the last triple of one curve must equal the
  // first triple of the next. The comparison is exact because two nearly equal ends would still
  // leave the loop open. Index 0 wraps round to the last curve.
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto& prev = loop[(i + loop.size() - 1) % loop.size()].controlPoints;
    const auto& next = loop[i].controlPoints;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(next[k], prev[prev.size() - 3 + k]) << i;
  }
  // Four knots and degree 1: the straight edge stays a single linear piece with two control
  // points.
  EXPECT_EQ(loop[1].knots, std::vector<float>({0, 0, 1, 1}));
  const auto point = [&](int k) {
    return QRNReal3D(rep.controlPoints[3 * k], rep.controlPoints[3 * k + 1], rep.controlPoints[3 * k + 2]);
  };
  // Control points 1 and 2 are taken as the patch's far corners in its first and second parameter,
  // so p00 + s * du + t * dv turns a trim point back into space.
  const QRNReal3D p00 = point(0), du = point(1) - p00, dv = point(2) - p00;
  // The arc's homogeneous trim curve, mapped back through the patch, lies on the unit circle.
  const QRNNURBSCurveRep& arc = loop[0];
  std::vector<double> knots(arc.knots.begin(), arc.knots.end()), weights;
  std::vector<QRNReal3D> points;
  // Each triple holds the point already multiplied by its weight. QRNNURBSCurve is given plain
  // points and separate weights, hence the division; without it the rebuilt curve would bulge away
  // from the circle.
  for (std::size_t k = 0; k + 2 < arc.controlPoints.size(); k += 3) {
    const double w = arc.controlPoints[k + 2];
    weights.push_back(w);
    points.emplace_back(arc.controlPoints[k] / w, arc.controlPoints[k + 1] / w, 0);
  }
  QRNNURBSCurve trim(&record, knots, weights, points);
  ASSERT_TRUE(trim.init(false));
  for (int k = 0; k <= 20; ++k) {
    const QRNReal3D st = trim.evaluateAt(k / 20.0);
    const QRNReal3D X = p00 + st.x * du + st.y * dv;
    // The bound is far looser than elsewhere because the stored knots are floats, so errors near
    // 1e-7 are normal. The check on y below rules out the other half of the circle, which also has
    // norm 1.
    EXPECT_NEAR(X.norm(), 1, 1e-5) << k;
    EXPECT_GE(X.y, -1e-5);
  }
}

TEST(ComplexShape, AdjacentShapesMeetOnTheirPlanesLine)
{
  QRNSkinParameters record;
  const double tol = 1e-3;
  const std::vector<QRNReal3D> floor = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // A wall beside the floor's right edge: x = x0, its bottom edge at height z0.
  const auto wall = [](double x0, double z0) {
    // The bottom edge comes first, so it is curve 0 of the shape and vertices 0 and 1 of the
    // polygon. The checks at the end rely on that.
    return std::vector<QRNReal3D>{{x0, 0, z0}, {x0, 1, z0}, {x0, 1, 1}, {x0, 0, 1}};
  };
  // The planes meet on the line x = x0, z = 0. In the first case the floor's edge is 0.0005 from
  // it and the wall's bottom 0.0004, both under 0.001. In the last case both are 0.0015 away, so
  // nothing may move although the parts lie close together.
  struct Case {
    const char* name;
    double x0, z0;
    bool moved;
  } cases[] = {{"within tol", 1.0005, 0.0004, true},
               {"boxes apart", 1.5, 0.0004, false},
               {"boxes meet, no edge within tol", 1.0015, 0.0015, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Curves a = polyline(&record, floor), b = polyline(&record, wall(c.x0, c.z0));
    QRNComplexShape A(&record, raw(a)), B(&record, raw(b));
    ASSERT_TRUE(A.init(true) && B.init(true));
    QRNPolygon P(&record, wall(c.x0, c.z0));
    ASSERT_TRUE(P.init(true));
    // The copy is taken before the first call, because that call moves A. The polygon overload can
    // then start from the same untouched floor.
    QRNComplexShape A2(A);
    EXPECT_EQ(QRNComplexShape::makeShapesAdjacent(A, B, tol), c.moved);
    EXPECT_EQ(QRNComplexShape::makeShapesAdjacent(A2, P, tol), c.moved);
    if (!c.moved)
      continue;
    // The floor's right edge lies on the wall, the wall's bottom on the floor,
    // and both outlines stay closed.
    for (const QRNComplexShape* s : {&A, &A2}) {
      const auto& curves = s->getBoundaryCurves();
      // Curve 1 is the floor's right edge; both its ends must have moved from x = 1 to the wall's
      // plane.
      EXPECT_NEAR(curves[1]->evaluateAt(0).x, c.x0, 1e-12);
      EXPECT_NEAR(curves[1]->evaluateAt(1).x, c.x0, 1e-12);
      // Moving one edge drags the ends of its neighbours along; otherwise the outline would open
      // by 0.0005 at two corners.
      for (std::size_t i = 0; i < curves.size(); ++i)
        EXPECT_LT((curves[i]->evaluateAt(1) - curves[(i + 1) % curves.size()]->evaluateAt(0)).norm(), 1e-12);
    }
    EXPECT_NEAR(B.getBoundaryCurves()[0]->evaluateAt(0.5).z, 0, 1e-12);
    EXPECT_NEAR(P.getVertices()[0].z, 0, 1e-12);
  }
}

TEST(ComplexShape, PlaneCrossingsReflectionsAndSurfaces)
{
  QRNSkinParameters record;
  Curves disc = halfDisc(&record);
  QRNComplexShape shape(&record, raw(disc));
  ASSERT_TRUE(shape.init(true));
  const double tol = 1e-6;
  // A vertical half circle through the region pierces it once inside; a
  // second one beside the region only touches the plane outside.
  const QRNMatrix3D upright(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, -1, 0));
  // The mask selects what counts as a hit: 1 for the interior, 2 for the boundary, 3 for both. The
  // upright arc meets the plane at angle pi, which is 0.3 to the left of its centre: (-0.3, 0.5)
  // lies inside the half disc, (-0.3, -0.5) below the diameter.
  struct Case {
    const char* name;
    QRNReal3D centre;
    int mask, expected;
  } arcs[] = {{"inside", {0, 0.5, 0}, 1, 1},
              {"inside, boundary only asked", {0, 0.5, 0}, 2, 0},
              {"beside the region", {0, -0.5, 0}, 3, 0}};
  for (const Case& c : arcs) {
    QRNArc arc(&record, 0.3, 0.3, 0.5 * kPi, kPi, c.centre, upright);
    ASSERT_TRUE(arc.init(true));
    QRNReal3D* points = nullptr;
    const int n = shape.intersects(static_cast<QRNLine*>(&arc), tol, points, c.mask);
    // The caller owns the array, which needs delete[]. It is taken over only when something was
    // found.
    const std::unique_ptr<QRNReal3D[]> owned(n > 0 ? points : nullptr);
    EXPECT_EQ(n, c.expected) << c.name;
    for (int k = 0; k < n; ++k)
      EXPECT_NEAR(points[k].z, 0, 1e-9);
  }
  QRNReal3D hit, reflected;
  EXPECT_EQ(shape.computeReflectedRay(QRNReal3D(0.2, 0.3, 2), QRNReal3D(0, 0, -1), hit, reflected, tol), 1);
  EXPECT_LT((hit - QRNReal3D(0.2, 0.3, 0)).norm(), 1e-12);
  EXPECT_LT((reflected - QRNReal3D(0, 0, 1)).norm(), 1e-12);
  // The ray still hits the plane, at (0.2, -0.3), but that point is below the diameter, so there
  // is no reflection.
  EXPECT_EQ(shape.computeReflectedRay(QRNReal3D(0.2, -0.3, 2), QRNReal3D(0, 0, -1), hit, reflected, tol), 0);
  // An arc of the plane inside the region.
  QRNArc inner(&record, 0.2, 0.2, 0.0, kPi, QRNReal3D(0, 0.3, 0), QRNMatrix3D());
  ASSERT_TRUE(inner.init(true));
  EXPECT_EQ(shape.contains(&inner, tol), 1);
  // Starts at (1.3, 0.3), outside the unit circle, and ends at (0.3, 0.3), inside it. The arc lies
  // in the plane throughout, so it is the outline that decides.
  QRNArc crossing(&record, 0.5, 0.5, 0.0, kPi, QRNReal3D(0.8, 0.3, 0), QRNMatrix3D());
  ASSERT_TRUE(crossing.init(true));
  EXPECT_EQ(shape.contains(&crossing, tol), 0);
  // A vertical wall across the region meets it along x = 0.5.
  QRNPolygon wall(&record, std::vector<QRNReal3D>{{0.5, -1, -1}, {0.5, 2, -1}, {0.5, 2, 1}, {0.5, -1, 1}});
  ASSERT_TRUE(wall.init(true));
  QRNLine** curves = nullptr;
  QRNComputation computation;
  // Returns an array of n curves in which both the array and the curves belong to the caller. That
  // is why the loop deletes each curve and delete[] follows at the end.
  const int n = shape.intersects(static_cast<QRNSurface*>(&wall), tol, curves, {}, computation);
  ASSERT_GE(n, 1);
  for (int k = 0; k < n; ++k) {
    for (double t : {0.0, 0.5, 1.0}) {
      const QRNReal3D p = curves[k]->evaluateAt(t);
      EXPECT_NEAR(p.x, 0.5, 1e-9);
      EXPECT_NEAR(p.z, 0, 1e-9);
      EXPECT_GE(p.y, -1e-9);
      // At x = 0.5 the arc has height sqrt(1 - 0.25), about 0.866. The wall itself reaches up to y
      // = 2, so the result must be trimmed by the shape.
      EXPECT_LE(p.y, std::sqrt(0.75) + 1e-6);
    }
    delete curves[k];
  }
  delete[] curves;
}

TEST(ComplexShape, BoundaryQueriesTransformsAndHtml)
{
  QRNSkinParameters record;
  Curves disc = halfDisc(&record);
  QRNComplexShape shape(&record, raw(disc));
  ASSERT_TRUE(shape.init(true));
  // e_u follows the arc's start tangent (+y), so the line v = w is a line
  // x = const: it crosses the diameter and the arc once each.
  const QRNReal2D centre = shape.parametricPointAt(QRNReal3D(0, 0, 0));
  // The sign of x depends on which way the second axis points, so the check below uses the
  // absolute value.
  const double x = shape.evaluateAt(0, centre.y + 0.6).x;
  EXPECT_NEAR(std::fabs(x), 0.6, 1e-12);
  std::vector<double> us;
  // The values are u coordinates. They are sorted before use, so nothing here depends on the order
  // in which the crossings are reported.
  shape.addCanonicalHorizontalBoundaryIntersections(centre.y + 0.6, us);
  ASSERT_EQ(us.size(), 2u);
  std::sort(us.begin(), us.end());
  // The crossings lie at y = 0 and y = sqrt(1 - 0.36) = 0.8, and u measures length along y, so
  // their difference is 0.8.
  EXPECT_NEAR(us[1] - us[0], std::sqrt(1 - x * x), 1e-6);
  // Tracts, nodes and the parameter box come from the curves.
  EXPECT_EQ(shape.getNumExternalBoundaryTracts(), 2);
  EXPECT_LT((shape.getExternalBoundaryNode(1) - QRNReal3D(-1, 0, 0)).norm(), 1e-12);
  // With two nodes, index -1 wraps round to node 1.
  EXPECT_LT((shape.getExternalBoundaryNode(-1) - QRNReal3D(-1, 0, 0)).norm(), 1e-12);
  std::unique_ptr<QRNLine> tract(shape.getExternalBoundaryTract(0));
  ASSERT_NE(tract, nullptr);
  EXPECT_EQ(tract->getType(), QRNGeometricalObject::ARC);
  QRNReal2D min, max;
  shape.getExternalBoundaryBox(min, max);
  // The first parameter runs along y, from 0 to 1, and the second along x, from -1 to 1. The
  // extents are therefore 1 and 2, in that order.
  EXPECT_NEAR(max.x - min.x, 1, 1e-6);
  EXPECT_NEAR(max.y - min.y, 2, 1e-6);
  double* xy = nullptr;
  const int n = shape.computeXYShadow(xy, false);
  const std::unique_ptr<double[]> owned(xy);
  ASSERT_GT(n, 2);
  // The array holds x and y in turn. Points sampled on the arc and the diameter can't leave the
  // unit circle, so a larger radius would mean a wrong projection.
  for (int k = 0; k < n; ++k)
    EXPECT_LE(std::hypot(xy[2 * k], xy[2 * k + 1]), 1 + 1e-9);
  // A rotation about x by 90 degrees stands the region up; a reflection keeps its frame right-handed.
  QRNComplexShape turned(shape);
  // The matrix sends (x, y, z) to (x, -z, y), so the interior point (0.2, 0.3, 0) becomes (0.2, 0,
  // 0.3), which is queried below.
  turned.rotate(QRNMatrix3D(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, -1, 0)));
  EXPECT_LT((turned.evaluateAt(turned.parametricPointAt(QRNReal3D(0, 0, 0.5))) - QRNReal3D(0, 0, 0.5)).norm(), 1e-12);
  EXPECT_LT(std::fabs(turned.getNormalVersor().z), 1e-12);
  EXPECT_EQ(turned.contains(QRNReal3D(0.2, 0, 0.3), 1e-6), 1);
  QRNComplexShape mirrored(shape);
  mirrored.rotate(QRNMatrix3D(QRNReal3D(-1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(0, 0, 1)));
  const QRNMatrix3D& f = mirrored.getOrientation();
  // The triple product is +1 for a right-handed orthonormal frame and -1 for a mirrored one.
  // Applying the reflection to the frame unchanged would give -1.
  EXPECT_GT(f.column(0).cross(f.column(1)).dot(f.column(2)), 0.999);
  QRNComplexShape doubled(shape);
  doubled.scale(2);
  EXPECT_EQ(doubled.contains(QRNReal3D(0, 1.9, 0), 1e-6), 1);
  // The original keeps radius 1, so scaling the copy has not reached its curves.
  EXPECT_EQ(shape.contains(QRNReal3D(0, 1.9, 0), 1e-6), 0);
  std::ostringstream html;
  shape.getHTMLInfo(html);
  EXPECT_EQ(html.str().rfind("<h3>COMPLEX SHAPE</h3><b>N. of boundaries: </b>2<br />", 0), 0u) << html.str();
}

}  // namespace
