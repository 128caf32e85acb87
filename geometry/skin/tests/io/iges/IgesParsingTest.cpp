// The IGES entity readers and the two file passes over hand-written texts.

#include "IgesFixture.h"

#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The skin is declared before the reader, so it is built first and destroyed last, and the pointer
// the constructor stores stays valid for the reader's whole life.
struct Reader
{
  QRNSkin skin;
  QRNIgesReader reader;
  Reader() { reader.skin = &skin; }
};

} // namespace

// Angles as (1, 0) -> (0, 1) and back, the full circle whatever the start's
// angle, and an arc whose rounded ratio would leave [-1, 1] for an arccosine.
TEST(IgesParsingTest, CircularArcAngles)
{
  struct Case
  {
    const char* name;
    const char* text;
    double radius, start, sweep;
  };
  // The numbers after 100 are z, centre x, y, start x, y and end x, y. In "three quarters" the
  // start (0, 1) lies at pi/2 and the end (1, 0) is reached counterclockwise at 2 pi, which leaves
  // a sweep of 3 pi/2. In "full circle" start and end are both (0, 1), yet the expected start
  // angle is 0, not pi/2.
  const Case cases[] = {
      {"quarter", "100,0.,0.,0.,1.,0.,0.,1.;", 1.0, 0.0, kPi / 2},
      {"three quarters", "100,0.,0.,0.,0.,1.,1.,0.;", 1.0, kPi / 2, 3 * kPi / 2},
      {"full circle", "100,2.,0.,0.,0.,1.,0.,1.;", 1.0, 0.0, 2 * kPi},
      {"below x", "100,0.,0.,0.,0.,-3.,3.,0.;", 3.0, 3 * kPi / 2, kPi / 2},
      // dot / R^2 rounds above 1 here; the sweep is tiny, not NaN.
      {"hair sweep", "100,0.,0.1,0.1,0.4,0.1,0.4,0.10000002;", 0.3, 0.0, 0.02e-6 / 0.3},
  };
  for (const Case& c : cases) {
    Reader r;
    QRNArc* raw = nullptr;
    ASSERT_TRUE(r.reader.readCircularArcFromIGESModel(c.text, raw)) << c.name;
    // The reader hands the new arc over through the raw pointer and the caller must free it. The
    // assertion comes first because it leaves the test at once when no arc was made.
    std::unique_ptr<QRNArc> arc(raw);
    EXPECT_NEAR(arc->getMajorAxis(), c.radius, 1e-12) << c.name;
    EXPECT_NEAR(arc->getStartAngle(), c.start, 1e-9) << c.name;
    // The tolerance has to stay well below the smallest sweep in the table: 2e-8 / 0.3 is about
    // 6.7e-8, so a hair sweep flattened to 0 would still fail at 1e-9.
    EXPECT_NEAR(arc->getSweepAngle(), c.sweep, 1e-9) << c.name;
    EXPECT_TRUE(std::isfinite(arc->getSweepAngle())) << c.name;
  }
  // A centre off the origin shows the order of the leading numbers: 2 is the plane's z, (1, 1) the
  // centre, and the quarter runs from (2, 1) to (1, 2).
  const char* centred = "100,2.,1.,1.,2.,1.,1.,2.;";
  Reader r;
  QRNArc* raw = nullptr;
  ASSERT_TRUE(r.reader.readCircularArcFromIGESModel(centred, raw));
  std::unique_ptr<QRNArc> arc(raw);
  const QRNReal3D c = arc->getCenter();
  EXPECT_EQ(c.x, 1.0);
  EXPECT_EQ(c.y, 1.0);
  EXPECT_EQ(c.z, 2.0);
}

// Columns x, y of the frame for an axis; an axis along y still gets a
// right-handed orthonormal frame.
TEST(IgesParsingTest, CylinderAndConeFrames)
{
  struct Case
  {
    QRNReal3D axis, x, y;
  };
  // In these frames column y is (0, -1, 0) and column x is y cross axis. For the axis (0.6, 0,
  // 0.8) that gives (-1 * 0.8, 0, 1 * 0.6) = (-0.8, 0, 0.6). Changing either sign would turn the
  // expected frames.
  const Case cases[] = {
      {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0.6, 0, 0.8}, {-0.8, 0, 0.6}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    const QRNMatrix3D m = QRNIgesReader::axisFrame(c.axis);
    for (int row = 0; row < 3; ++row) {
      // The index runs from the address of x over y and z, so QRNReal3D must keep its three
      // coordinates as adjacent doubles in that order.
      EXPECT_NEAR(m(row, 0), (&c.x.x)[row], 1e-12);
      EXPECT_NEAR(m(row, 1), (&c.y.x)[row], 1e-12);
      EXPECT_NEAR(m(row, 2), (&c.axis.x)[row], 1e-12);
    }
  }
  // Here the y column of the cases above would be parallel to the axis and could not serve. The
  // test leaves the choice of x and y open and asks only for determinant +1, which excludes a
  // mirrored or collapsed frame, and for the axis in the third column.
  for (double sign : {1.0, -1.0}) {
    const QRNMatrix3D m = QRNIgesReader::axisFrame(QRNReal3D(0, sign, 0));
    EXPECT_NEAR(m.determinant(), 1.0, 1e-12);
    EXPECT_NEAR(m(1, 2), sign, 1e-12);
  }
}

// The readers of 154, 156 and 158 and what they build.
TEST(IgesParsingTest, Quadrics)
{
  Reader r;
  QRNCylinder* cylinder = nullptr;
  // Height comes before radius in the text: 5 is the height and 2 the radius, followed by the base
  // centre and the axis.
  ASSERT_TRUE(r.reader.readRightCylinderFromIGESModel("154,5.,2.,1.,2.,3.,0.,0.,1.;", cylinder));
  std::unique_ptr<QRNCylinder> ownCylinder(cylinder);
  EXPECT_EQ(cylinder->radius, 2.0);
  EXPECT_EQ(cylinder->height, 5.0);
  EXPECT_EQ(cylinder->baseCenter, QRNReal3D(1, 2, 3));
  QRNCone* cone = nullptr;
  // The order is height 4, lower radius 3, upper radius 1, then centre and axis. Three different
  // values make a swap of the radii or the height visible.
  ASSERT_TRUE(r.reader.readCircularConeFrustumFromIGESModel("156,4.,3.,1.,0.,0.,0.,0.,0.,1.;", cone));
  std::unique_ptr<QRNCone> ownCone(cone);
  EXPECT_EQ(cone->lowerBaseRadius, 3.0);
  EXPECT_EQ(cone->upperBaseRadius, 1.0);
  EXPECT_EQ(cone->height, 4.0);
  QRNSphere* sphere = nullptr;
  // Centre left out: the IGES default, the origin.
  ASSERT_TRUE(r.reader.readSphereFromIGESModel("158,2.5;", sphere));
  std::unique_ptr<QRNSphere> ownSphere(sphere);
  EXPECT_EQ(sphere->radius, 2.5);
  EXPECT_EQ(sphere->center, QRNReal3D(0, 0, 0));
}

// Knots onto [0, 1]; vectors that cannot be clamped are refused.
TEST(IgesParsingTest, BSplineKnots)
{
  Reader r;
  QRNNURBSCurve* raw = nullptr;
  // K = 2 and M = 1 call for K + M + 2 = 5 knots, here 2, 2, 3, 5, 5, followed by 3 weights and 3
  // points. The map (t - 2) / (5 - 2) sends the inner knot 3 to 1/3 and the ends to exactly 0 and
  // 1.
  ASSERT_TRUE(r.reader.loadNURBSCurveFromIGESModel(
      "126,2,1,0,0,1,0,2.,2.,3.,5.,5.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,1.,0.,0.,1.;", raw));
  std::unique_ptr<QRNNURBSCurve> curve(raw);
  const std::vector<double> expected = {0.0, 0.0, 1.0 / 3.0, 1.0, 1.0};
  ASSERT_EQ(curve->getKnots().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(curve->getKnots()[i], expected[i], 1e-15) << i;

  struct Refused
  {
    const char* name;
    const char* text;
  };
  // Each text breaks one rule. "falling" has the knot 2 after 3. "K = 10^9" promises far more
  // values than the text holds, so the count cannot be taken at its word. "K < M" has 2 points for
  // degree 3, which needs at least 4. "short" carries 5 of the 9 coordinates its 3 points need.
  const Refused refused[] = {
      // Unclamped knots are clamped through the homogeneous points: a zero weight has none.
      {"unclamped, zero weight", "126,2,2,0,0,1,0,0.,1.,2.,3.,4.,5.,1.,0.,1.,0.,0.,0.,1.,0.,0.,2.,1.,0.;"},
      {"falling", "126,2,1,0,0,1,0,0.,0.,3.,2.,2.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,1.,0.;"},
      {"K = -1", "126,-1,1,0,0,1,0,0.,0.,1.,1.;"},
      {"K = 10^9", "126,1000000000,1,0,0,1,0,0.,0.,1.,1.;"},
      {"K < M", "126,1,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.;"},
      {"short", "126,2,1,0,0,1,0,2.,2.,3.,5.,5.,1.,1.,1.,0.,0.,0.,1.,0.;"},
  };
  for (const Refused& c : refused) {
    QRNNURBSCurve* none = nullptr;
    EXPECT_FALSE(r.reader.loadNURBSCurveFromIGESModel(c.text, none)) << c.name;
    // A refusal must leave the output pointer null, so the caller has nothing to free and cannot
    // pick up a half-built curve.
    EXPECT_EQ(none, nullptr) << c.name;
  }
  QRNNURBSSurface* surface = nullptr;
  SurfParamExtrema* extrema = nullptr;
  // Both indices are 100000, so the net would have 100001 * 100001 points, about 10^10, which no
  // longer fits 32 bits. The text ends after four knots, and both outputs have to stay null.
  EXPECT_FALSE(r.reader.loadNURBSSurfaceFromIGESModel("128,100000,100000,1,1,0,0,1,0,0,0.,0.,1.,1.;", surface,
                                                      extrema));
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(extrema, nullptr);
}

// Every reader over its whole text, then over the text cut after each
// token: never true before its last required token, never past the end.
TEST(IgesParsingTest, TextsCutShort)
{
  using Call = std::function<bool(QRNIgesReader&, const char*)>;
  struct Case
  {
    const char* text;
    int required; // tokens, the entity number included
    Call call;
  };
  // Where "required" is below the number of tokens in the text, the rest may be left out. The 116
  // text has 5 tokens but needs 4, as its last pointer is optional; the 108 text needs only the
  // plane's four coefficients and one pointer after the entity number. A new reader needs a row
  // here with its own count.
  const Case cases[] = {
      {"100,0.,0.,0.,1.,0.,0.,1.;", 8,
       [](QRNIgesReader& r, const char* t) { QRNArc* a = nullptr; bool ok = r.readCircularArcFromIGESModel(t, a); delete a; return ok; }},
      {"102,2,3,5;", 4, [](QRNIgesReader& r, const char* t) { IgesCurveLoop l; return r.readCurveLoopFromIGESModel(t, &l); }},
      {"106,1,2,0.5,1.,2.,3.,4.;", 8,
       [](QRNIgesReader& r, const char* t) { IgesCopiousEntity c; return r.readCopiousEntityFromIGESModel(t, 11, &c); }},
      {"106,3,1,1.,2.,3.,0.,0.,1.;", 9,
       [](QRNIgesReader& r, const char* t) { IgesCopiousEntity c; return r.readCopiousEntityFromIGESModel(t, 12, &c); }},
      {"108,0.,0.,1.,0.,7,0,0.,0.,0.,1.;", 6,
       [](QRNIgesReader& r, const char* t) { IgesPlanarEntity p; return r.readPlanarEntityFromIGESModel(t, &p); }},
      {"110,0.,0.,0.,1.,0.,0.;", 7,
       [](QRNIgesReader& r, const char* t) { QRNNURBSCurve* c = nullptr; bool ok = r.readLineFromIGESModel(t, c); delete c; return ok; }},
      {"116,1.,2.,3.,0;", 4, [](QRNIgesReader& r, const char* t) { IgesPointEntity p; return r.readPointEntityFromIGESModel(t, &p); }},
      {"118,1,3,1,0;", 4, [](QRNIgesReader& r, const char* t) { IgesRuledSurface s; return r.readRuledSurfaceFromIGESModel(t, &s); }},
      {"120,1,3,0.,1.5;", 5,
       [](QRNIgesReader& r, const char* t) { IgesSurfaceOfRevolution s; return r.readRevolutionSurface120FromIGESModel(t, &s); }},
      {"124,1.,0.,0.,1.,0.,1.,0.,2.,0.,0.,1.,3.;", 13,
       [](QRNIgesReader& r, const char* t) { IgesRotoTranslation m; return r.readRotoTranslationFromIGESModel(t, &m); }},
      {"128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.,0.,1.,1.,0.;", 34,
       [](QRNIgesReader& r, const char* t) {
         QRNNURBSSurface* s = nullptr;
         SurfParamExtrema* e = nullptr;
         // Success counts only if a surface was handed over as well. Both outputs are deleted on
         // either path, which is harmless while they are null.
         const bool ok = r.loadNURBSSurfaceFromIGESModel(t, s, e) && s;
         delete s;
         delete e;
         return ok;
       }},
      {"141,1,1,9,2,3,1,1,5,7,1,2,11,13;", 14,
       [](QRNIgesReader& r, const char* t) { IgesTrimmedSurface s; IgesCurveLoop l; return r.readBoundaryEntityFromIGESModel(t, &s, &l); }},
      {"142,0,9,3,5,1;", 5,
       [](QRNIgesReader& r, const char* t) { IgesCurveOnSurface c; return r.readCurveOnParametricSurfaceFromIGESModel(t, &c); }},
      {"144,9,1,2,3,5,7;", 7,
       [](QRNIgesReader& r, const char* t) { IgesTrimmedSurface s; return r.readTrimmedSurfaceFromIGESModel(t, &s); }},
      {"154,1.,1.;", 3, [](QRNIgesReader& r, const char* t) { QRNCylinder* c = nullptr; bool ok = r.readRightCylinderFromIGESModel(t, c); delete c; return ok; }},
      {"156,1.,1.;", 3, [](QRNIgesReader& r, const char* t) { QRNCone* c = nullptr; bool ok = r.readCircularConeFrustumFromIGESModel(t, c); delete c; return ok; }},
      {"158,1.;", 2, [](QRNIgesReader& r, const char* t) { QRNSphere* s = nullptr; bool ok = r.readSphereFromIGESModel(t, s); delete s; return ok; }},
      {"162,1,0.25;", 2,
       [](QRNIgesReader& r, const char* t) { IgesSurfaceOfRevolution s; return r.readRevolutionSurface162FromIGESModel(t, &s); }},
      {"164,1,2.;", 3,
       [](QRNIgesReader& r, const char* t) { IgesSurfaceOfExtrusion e; return r.readExtrusionSurfaceFromIGESModel(t, &e); }},
      {"504,2,1,3,1,5,1,7,9,11,1,13;", 12,
       [](QRNIgesReader& r, const char* t) { IgesEdgeCollector c; return r.readEdgeCollectorEntityFromIGESModel(t, &c); }},
  };
  for (const Case& c : cases) {
    // One reader serves all calls of a case, so the refused texts run on a reader that has already
    // accepted one.
    Reader r;
    EXPECT_TRUE(c.call(r.reader, c.text)) << c.text;
    // Another entity's number is not this reader's.
    EXPECT_FALSE(c.call(r.reader, "999,1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.,13.;")) << c.text;
    const std::string text = c.text;
    int tokens = 1;
    // At each comma, "tokens" is the number of tokens in front of it. For the 116 text with 4
    // required, the cuts are "116;", "116,1.;" and "116,1.,2.;", and the loop stops before the cut
    // that would be complete. Counting commas works because none of these texts holds a string
    // constant with a comma inside.
    for (size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1), ++tokens) {
      if (tokens >= c.required)
        break;
      const std::string cut = text.substr(0, at) + ";";
      EXPECT_FALSE(c.call(r.reader, cut.c_str())) << cut;
      // And without the terminator, as at the end of a parameter buffer.
      EXPECT_FALSE(c.call(r.reader, text.substr(0, at).c_str())) << cut;
    }
  }
}

// A copious entity: the three interpretation flags and a refused one.
TEST(IgesParsingTest, CopiousPoints)
{
  Reader r;
  IgesCopiousEntity flat, space, vectors, other;
  // Flag 1 gives one z for all points and then pairs: z = 0.5, (1, 2), (3, 4), so the second point
  // is (3, 4, 0.5).
  ASSERT_TRUE(r.reader.readCopiousEntityFromIGESModel("106,1,2,0.5,1.,2.,3.,4.;", 11, &flat));
  ASSERT_EQ(flat.points.size(), 2u);
  EXPECT_EQ(flat.points[1], QRNReal3D(3, 4, 0.5));
  ASSERT_TRUE(r.reader.readCopiousEntityFromIGESModel("106,2,1,1.,2.,3.;", 12, &space));
  EXPECT_EQ(space.points[0], QRNReal3D(1, 2, 3));
  // Flag 3 stores six numbers for a point, its position and a vector. The second position
  // therefore starts at the seventh number; a stride of three would return (0, 0, 1) instead.
  ASSERT_TRUE(r.reader.readCopiousEntityFromIGESModel("106,3,2,1.,2.,3.,0.,0.,1.,4.,5.,6.,0.,0.,1.;", 12, &vectors));
  EXPECT_EQ(vectors.points[1], QRNReal3D(4, 5, 6));
  EXPECT_FALSE(r.reader.readCopiousEntityFromIGESModel("106,4,1,1.,2.,3.;", 12, &other));
  EXPECT_TRUE(other.points.empty());
  // Two billion points of three coordinates make 6 * 10^9 values, beyond 32 bits, while the text
  // holds one point. The entity is the one refused above, so it must still be empty after both
  // calls.
  EXPECT_FALSE(r.reader.readCopiousEntityFromIGESModel("106,2,2000000000,1.,2.,3.;", 12, &other));
  EXPECT_TRUE(other.points.empty());
}

// Directory decoding: sequence, level (0 becomes 1), matrix, type, line count, form.
TEST(IgesParsingTest, DirectoryEntry)
{
  IgesFixture file;
  file.add(124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;");
  file.add(106, "106,2,2,0.,0.,0.,1.,1.,1.;", 0, 1, 12);
  file.add(110, "110,0.,0.,0.,1.,0.,0.;", -4);
  const std::vector<std::string> lines = file.lines();
  size_t d = 0;
  // Index 72 is column 73, which holds the section letter. The search finds the first directory
  // line, so the test does not depend on how many Start and Global lines the fixture writes.
  while (lines[d][72] != 'D')
    ++d;
  dictItem item;
  // An entity takes two directory lines and is known by the number of the first. The 106 entity is
  // the second one, so its lines are d + 2 and d + 3 and its sequence is 3; its matrix pointer 1
  // names the 124 entity before it.
  EXPECT_EQ(QRNIgesReader::readEntityFromDictionary(lines[d + 2].c_str(), lines[d + 3].c_str(), item), 106);
  EXPECT_EQ(item.sequence, 3);
  EXPECT_EQ(item.level, 1);
  EXPECT_EQ(item.matrixPointer, 1);
  EXPECT_EQ(item.form, 12);
  EXPECT_EQ(item.parameterLineCount, 1);
  // Entries begin as free and not usable. The later passes change this: reading a Boundary's
  // parameters makes its entry usable.
  EXPECT_TRUE(item.isFree);
  EXPECT_FALSE(item.isUsable);
  EXPECT_EQ(QRNIgesReader::readEntityFromDictionary(lines[d + 4].c_str(), lines[d + 5].c_str(), item), 110);
  EXPECT_EQ(item.level, 1);
}

// The directory lists, the shared Boundary entry, the kinds and forms left out.
TEST(IgesParsingTest, DictionaryLists)
{
  IgesFixture file;
  file.add(110, "110,0.,0.,0.,1.,0.,0.;");
  file.add(126, "126,1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.;");
  file.add(141, "141,1,1,0,1,1,1,1,3;");
  file.add(144, "144,0,1,0,5;");
  file.add(106, "106,2,1,0.,0.,0.;", 0, 0, 40);
  file.add(108, "108,0.,0.,1.,0.,1,0,0.,0.,0.,1.;", 0, 0, 0);
  file.add(122, "122,1,0.,0.,1.;");
  file.add(162, "162,1,0.25,0.,0.,0.,0.,0.,1.;");
  QRNIgesReader reader;
  const std::string path = file.write();
  ASSERT_TRUE(reader.readDictionary(path.c_str()));
  EXPECT_EQ(reader.curveItems.size(), 2u);
  EXPECT_EQ(reader.trimmedItems.size(), 2u);
  EXPECT_EQ(reader.loopItems.size(), 1u);
  // The third entity has the number 2 * 3 - 1 = 5. The 141 is counted among the trimmed items
  // together with the 144, and again here as a loop.
  EXPECT_EQ(reader.loopItems[0].sequence, 5);
  EXPECT_TRUE(reader.copiousItems.empty());
  EXPECT_TRUE(reader.planarItems.empty());
  EXPECT_EQ(reader.revolutionItems.size(), 1u);
  EXPECT_FALSE(reader.readDictionary("/nonexistent/file.igs"));
}

// Parameter pass: D exponents, shared cursors, a bad pointer losing one
// entity only, a huge line count cutting its entity short.
TEST(IgesParsingTest, ParameterPass)
{
  IgesFixture file;
  // Numbers follow the order of the calls: 1, 3, 5, 7, 9, 11, 13, 15. The Boundary text below
  // names its curves as the literals 7 and 9, so an entity inserted ahead of them would break
  // those references.
  const int p1 = file.add(116, "116,1.25D+01,0.,0.;");
  const int p2 = file.add(116, "116,2.,0.,0.;");
  const int p3 = file.add(116, "116,3.,0.,0.;");
  const int l1 = file.add(110, "110,0.,0.,0.,1.,0.,0.;");
  const int c1 = file.add(126, "126,1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.;");
  const int b = file.add(141, "141,1,1,1,1,7,1,1,9;");
  const int big = file.add(116, "116,5.,0.,0.;");
  const int after = file.add(116, "116,6.,0.,0.;");
  // A -1 leaves that field as the fixture wrote it: p2 gets only a wrong parameter pointer, and
  // the later entry only a wrong line count.
  file.overrides.push_back({p2, -1, 99});
  file.overrides.push_back({big, 1000000000, -1});
  QRNIgesReader reader;
  QRNSkin skin;
  reader.skin = &skin;
  const std::string path = file.write();
  ASSERT_TRUE(reader.readDictionary(path.c_str()));
  ASSERT_TRUE(reader.readEntitiesData(path.c_str()));
  // Entities that fail keep their slot with sequence 0 instead of being removed, so the points
  // stay in step with the directory order and p3 is still at index 2.
  ASSERT_EQ(reader.points.size(), 5u);
  EXPECT_EQ(reader.points[0].sequence, p1);
  EXPECT_EQ(reader.points[0].x, 12.5);
  EXPECT_EQ(reader.points[1].sequence, 0);
  EXPECT_EQ(reader.points[2].sequence, p3);
  EXPECT_EQ(reader.points[2].x, 3.0);
  EXPECT_EQ(reader.points[3].sequence, 0);
  EXPECT_EQ(reader.points[4].sequence, after);
  EXPECT_EQ(reader.getSkippedCount(), 1);
  ASSERT_EQ(reader.curves.size(), 2u);
  EXPECT_TRUE(reader.curves[0] && reader.curves[1]);
  EXPECT_EQ(reader.curveItems[0].sequence, l1);
  EXPECT_EQ(reader.curveItems[1].sequence, c1);
  ASSERT_EQ(reader.loops.size(), 1u);
  EXPECT_EQ(reader.loops[0].sequence, b);
  EXPECT_TRUE(reader.loopItems[0].isUsable);
  EXPECT_EQ(reader.trimmedSurfaces[0].outer, b);
  EXPECT_EQ(reader.trimmedSurfaces[0].surface, 1);
  // The loop keeps only the parameter-space curve 9, while the list of boundary curves also takes
  // the model-space curve 7.
  EXPECT_EQ(reader.loops[0].curves, std::vector<int32_t>{9});
  EXPECT_EQ(reader.boundaryCurves, (std::vector<int32_t>{7, 9}));
}

// The Global section's units flag, and the named unit of flag 3.
TEST(IgesParsingTest, UnitsScale)
{
  struct Case
  {
    int flag;
    double scale;
  };
  // The scale is metres for one file unit, so an inch gives 0.0254 and a metre 1. Flag 0 names no
  // unit here and falls back to 1.
  for (const Case& c : {Case{1, 0.0254}, Case{2, 0.001}, Case{6, 1.0}, Case{10, 0.01}, Case{0, 1.0}}) {
    IgesFixture file(c.flag);
    file.add(116, "116,1.,0.,0.;");
    QRNIgesReader reader;
    const std::string path = file.write();
    ASSERT_TRUE(reader.readDictionary(path.c_str()));
    EXPECT_DOUBLE_EQ(reader.getUnitsScale(), c.scale) << c.flag;
  }
  // The first two fields are counted strings that hold the delimiters themselves, "1H," and "1H;".
  // A plain split at commas, or a stop at the first semicolon, would lose count before the flag in
  // field 14 and the unit name in field 15.
  EXPECT_DOUBLE_EQ(QRNIgesReader::unitsScale("1H,,1H;,,,,,32,38,6,308,15,,1.,3,2HMM;"), 0.001);
  // The same fields with "/" as the separator the text declares for itself. Flag 2 alone already
  // means millimetres.
  EXPECT_DOUBLE_EQ(QRNIgesReader::unitsScale("1H//1H;/////32/38/6/308/15//1./2/2HMM;"), 0.001);
}
