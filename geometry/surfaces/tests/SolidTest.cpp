// The parametric solids: transforms about a fixed point, transformed copies,
// mirrors, boxes (against the corners of the faces the fast modeller builds
// for the same solid), HTML, the complex solid's ownership through copies
// and assignment, and the text records through the keyword dispatch.
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSolidCone.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>
#include <SurfKit/QRNTorus.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace solid_test {

const double kPi = 3.141592653589793;

// A tolerance of 0 asks for equal values, though 0 and -0 still pass. Use sameBits where the sign
// of zero matters.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol, const std::string& what = "")
{
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

void expectBox(const QRNBox& box, const QRNReal3D& min, const QRNReal3D& max, double tol, const std::string& what)
{
  expectNear(box.min, min, tol, what + " min");
  expectNear(box.max, max, tol, what + " max");
}

// Compares the bytes, so 0 and -0 differ and infinities or identical NaN values can be checked
// too.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Writes the record to a temporary file and reads it back as a string. The position after writing
// gives the length, and the rewind is also what the C library requires between writing and reading
// on one stream.
std::string text(const QRNSolid& solid)
{
  std::FILE* file = std::tmpfile();
  solid.saveGeometry(file);
  std::string out(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  const std::size_t read = std::fread(&out[0], 1, out.size(), file);
  out.resize(read);
  std::fclose(file);
  return out;
}

// Through a file: the writer, then the keyword as the skin reader takes it, then the dispatch.
std::unique_ptr<QRNSolid> readBack(const std::string& record, QRNSkinParameters* parameters)
{
  std::FILE* file = std::tmpfile();
  std::fwrite(record.data(), 1, record.size(), file);
  std::rewind(file);
  // The read is limited to 63 characters, which leaves room for the terminator. Without a keyword
  // the dispatch is skipped and the result stays null.
  char keyword[64] = "";
  std::unique_ptr<QRNSolid> solid;
  if (std::fscanf(file, "\t%63s", keyword) == 1)
    solid.reset(QRNSolid::readGeometry(file, keyword, parameters));
  std::fclose(file);
  return solid;
}

// Exact in binary, and a fixed point of the orthonormalisation.
const QRNMatrix3D kQuarterTurn(0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0);
// Determinant -1: a reflection of x, not a rotation.
const QRNMatrix3D kMirrorX(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);

TEST(SolidTest, TransformAboutAFixedPoint)
{
  QRNSkinParameters record;
  const QRNReal3D fixed(1.0, 0.0, 0.0);
  struct Case
  {
    const char* name;
    QRNReal3D center;
    double radius;
    QRNMatrix3D matrix;
    QRNReal3D translation;
    // Traced for the last case: X - F = (0, 1, 1), a quarter turn makes it (-1, 0, 1), and
    // doubling gives (-2, 0, 2). Adding F gives (-1, 0, 2), and the shift gives (-1, 0, 7).
    QRNReal3D expectedCenter;
  } cases[] = {
      // X -> 2 M (X - F) + F + T.
      {"on the fixed point", {1, 0, 0}, 1.0, QRNMatrix3D(), {0, 0, 0}, {1, 0, 0}},
      {"one off the fixed point", {2, 0, 0}, 1.0, QRNMatrix3D(), {0, 0, 0}, {3, 0, 0}},
      {"quarter turn", {2, 0, 0}, 1.0, kQuarterTurn, {0, 0, 0}, {1, 2, 0}},
      {"quarter turn and shift", {1, 1, 1}, 0.5, kQuarterTurn, {0, 0, 5}, {-1, 0, 7}},
  };
  for (const Case& c : cases) {
    QRNSolidSphere sphere(&record, c.center, c.radius);
    EXPECT_TRUE(sphere.transform(fixed, 2.0, c.matrix, c.translation));
    expectNear(sphere.center, c.expectedCenter, 1e-14, c.name);
    EXPECT_DOUBLE_EQ(sphere.radius, 2.0 * c.radius) << c.name;
  }

  // A prism's corners follow the same map: its frame turns, its sizes double.
  QRNPrism prism(&record, std::sqrt(2.0), 4, 3.0, QRNReal3D(2, 0, 0), QRNMatrix3D(), true, true);
  // The base centre is 1 from the fixed point along x. It turns to y and doubles to (0, 2, 0),
  // then F and the shift bring it to (1, 2, 1).
  prism.transform(fixed, 2.0, kQuarterTurn, QRNReal3D(0, 0, 1));
  expectNear(prism.lowerBaseCenter, QRNReal3D(1, 2, 1), 1e-14, "prism");
  EXPECT_DOUBLE_EQ(prism.sideLength, 2.0 * std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(prism.height, 6.0);
  EXPECT_EQ(prism.numberOfSides, 4);
  // The scale goes into the sizes and must not enter the frame, whose columns stay of unit length.
  expectNear(prism.orientation.column(0), QRNReal3D(0, 1, 0), 0.0, "prism x axis");
}

TEST(SolidTest, CopyTransformLeavesItsSourceAndComputesTheBox)
{
  QRNSkinParameters record;
  QRNSolidCylinder cylinder(&record, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D(), true, false);
  // The source box is computed before the copy is made, so a copy that altered its source would
  // show up below.
  cylinder.computeBoundingBox();
  // Translation first, fixed point third.
  std::unique_ptr<QRNSolid> moved(cylinder.copy_transform(QRNReal3D(10, 0, 0), QRNMatrix3D(), QRNReal3D(0, 0, 0), 3.0));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->getType(), QRNGeometricalObject::SOLID_CYLINDER);
  // The box is the axis, from z = 0 to 2, widened by the radius in all three directions, so z runs
  // from -1 to 3 and not just 0 to 2.
  expectBox(cylinder.getBoundingBox(), {-1, -1, -1}, {1, 1, 3}, 0.0, "source");
  EXPECT_EQ(cylinder.lowerBaseCenter, QRNReal3D(0, 0, 0));
  EXPECT_EQ(cylinder.radius, 1.0);
  auto* copied = static_cast<QRNSolidCylinder*>(moved.get());
  EXPECT_EQ(copied->lowerBaseCenter, QRNReal3D(10, 0, 0));
  EXPECT_FALSE(copied->secondBaseFlag);
  // The test never computes this box itself, so copy_transform has to. Radius 3 and height 6 from
  // (10, 0, 0) give x from 7 to 13 and z from -3 to 9.
  expectBox(moved->getBoundingBox(), {7, -3, -3}, {13, 3, 9}, 1e-14, "copy");
}

TEST(SolidTest, AMirrorKeepsEveryFrameRightHanded)
{
  QRNSkinParameters record;
  // The tilt gives each column several nonzero parts, so a mix-up of columns or signs cannot hide
  // behind zeros.
  const QRNMatrix3D tilted = rotationMatrix(0.3, -0.7, 1.1);
  std::unique_ptr<QRNSolid> solids[] = {
      std::make_unique<QRNPrism>(&record, 1.0, 5, 2.0, QRNReal3D(1, 2, 3), tilted, true, true),
      std::make_unique<QRNPyramid>(&record, 1.0, 1.0, 2.0, 2.0, 1.0, QRNReal3D(1, 2, 3), tilted, true, true),
      std::make_unique<QRNSolidCone>(&record, 1, 2, 0.5, 1, QRNReal3D(1, 2, 3), 2.0, tilted, 0.1, 0.2, true, true),
      std::make_unique<QRNSolidCylinder>(&record, 1.0, 2.0, QRNReal3D(1, 2, 3), tilted, true, true),
      std::make_unique<QRNTorus>(&record, QRNReal3D(1, 2, 3), 1.0, 0.5, tilted),
  };
  for (const auto& solid : solids) {
    solid->rotate(kMirrorX);
    const QRNMatrix3D* frame = nullptr;
    QRNReal3D place;
    // Frame and place are fields of each concrete type, so the type code picks the cast. The
    // default branch takes the torus; a new kind of solid in the list needs a case of its own.
    switch (solid->getType()) {
    case QRNGeometricalObject::PRISM:
      frame = &static_cast<QRNPrism*>(solid.get())->orientation;
      place = static_cast<QRNPrism*>(solid.get())->lowerBaseCenter;
      break;
    case QRNGeometricalObject::PYRAMID:
      frame = &static_cast<QRNPyramid*>(solid.get())->orientation;
      place = static_cast<QRNPyramid*>(solid.get())->lowerBaseCenter;
      break;
    case QRNGeometricalObject::SOLID_CONE:
      frame = &static_cast<QRNSolidCone*>(solid.get())->orientation;
      place = static_cast<QRNSolidCone*>(solid.get())->lowerBaseCenter;
      break;
    case QRNGeometricalObject::SOLID_CYLINDER:
      frame = &static_cast<QRNSolidCylinder*>(solid.get())->orientation;
      place = static_cast<QRNSolidCylinder*>(solid.get())->lowerBaseCenter;
      break;
    default:
      frame = &static_cast<QRNTorus*>(solid.get())->orientation;
      place = static_cast<QRNTorus*>(solid.get())->center;
    }
    const std::string name = std::to_string(solid->getType());
    // The mirror alone would turn the determinant of 1 into -1, a left-handed frame. Negating the
    // middle column brings it back to 1 and leaves the axis and first column as mirrored.
    EXPECT_NEAR(frame->determinant(), 1.0, 1e-12) << name;
    expectNear(place, QRNReal3D(-1, 2, 3), 0.0, name);
    // The axis and the first column are mirrored; the second is mirrored and negated.
    expectNear(frame->column(2), kMirrorX * tilted.column(2), 1e-15, name);
    expectNear(frame->column(0), kMirrorX * tilted.column(0), 1e-15, name);
    expectNear(frame->column(1), -(kMirrorX * tilted.column(1)), 1e-15, name);
  }
}

// The box of the corners of the faces the fast modeller builds for the same solid.
QRNBox faceBox(const std::vector<QRNSurface*>& faces)
{
  // Needs a fresh box to be empty, with min above max, so that the first vertex sets both ends.
  QRNBox box;
  for (QRNSurface* face : faces) {
    for (const QRNReal3D& p : static_cast<QRNPolygon*>(face)->getVertices())
      for (int i = 0; i < 3; ++i) {
        box.min[i] = std::min(box.min[i], p[i]);
        box.max[i] = std::max(box.max[i], p[i]);
      }
    // The modeller hands over the faces, so they are deleted here once read. The cast above is
    // unchecked: the function must be given polygons only.
    delete face;
  }
  return box;
}

TEST(SolidTest, BoxesOfPlacedSolids)
{
  QRNSkinParameters record;
  const QRNReal3D origin(0, 0, 0);
  {
    // A square of side sqrt(2) has its corners at distance 1 from the centre. The expected box of
    // -1 to 1 puts them on the x and y axes; turned by 45 degrees it would reach only 0.707.
    QRNPrism prism(&record, std::sqrt(2.0), 4, 3.0, origin, QRNMatrix3D(), true, true);
    prism.computeBoundingBox();
    expectBox(prism.getBoundingBox(), {-1, -1, 0}, {1, 1, 3}, 1e-15, "square prism");
  }
  {
    // The fourth argument is the radius of the section and the third that of the inner opening.
    // The tube centre therefore runs at 1 + 1 = 2, the outside at 3.
    QRNTorus torus(&record, origin, 1.0, 1.0, QRNMatrix3D());
    torus.computeBoundingBox();
    expectBox(torus.getBoundingBox(), {-3, -3, -1}, {3, 3, 1}, 0.0, "torus");
    // Axis along x: the ring spans y and z.
    QRNTorus turned(&record, QRNReal3D(1, 1, 1), 1.0, 0.5, QRNMatrix3D(0, 0, 1, 0, 1, 0, -1, 0, 0));
    // The tube centre is at 1.5 and the outside at 2, so y and z run from 1 - 2 to 1 + 2, while x
    // only spans the section, 1 - 0.5 to 1 + 0.5.
    turned.computeBoundingBox();
    expectBox(turned.getBoundingBox(), {0.5, -1, -1}, {1.5, 3, 3}, 1e-15, "turned torus");
  }
  {
    QRNSolidSphere sphere(&record, QRNReal3D(1, 2, 3), 2.0);
    sphere.computeBoundingBox();
    expectBox(sphere.getBoundingBox(), {-1, 0, 1}, {3, 4, 5}, 0.0, "sphere");
  }
  {
    // The lower base tilted about local y: its corners (±1, ±1, 0) go to
    // (±cos 0.5, ±1, ±sin 0.5); the upper corners stay at (±1, ±1, 2).
    QRNSolidCone cone(&record, 1.0, 1.0, 1.0, 1.0, origin, 2.0, QRNMatrix3D(), 0.5, 0.0, true, true);
    // The tilted base reaches just cos 0.5 = 0.878 in x, so the upper base still sets that extent.
    // The tilt shows in the lower z alone, about -0.479.
    cone.computeBoundingBox();
    expectBox(cone.getBoundingBox(), {-1, -1, -std::sin(0.5)}, {1, 1, 2}, 1e-15, "tilted cone");
  }
  // Tilted solids: the rim corners of the faces bound them, the upper rim too.
  const QRNMatrix3D tilted = rotationMatrix(0.4, 0.9, -0.3);
  const QRNReal3D at(1, -2, 0.5);
  // With an odd number of sides no corner has another opposite it, so a box taken as symmetric
  // about the axis would not match.
  for (int sides : {3, 5, 7, 12}) {
    QRNPrism prism(&record, 1.5, sides, 4.0, at, tilted, true, true);
    prism.computeBoundingBox();
    const QRNBox expected = faceBox(QRNFastModeler::createPrism(1.5, sides, 4.0, 1, 1, at, tilted, &record));
    expectBox(prism.getBoundingBox(), expected.min, expected.max, 1e-12, std::to_string(sides) + " sides");
  }
  {
    QRNPyramid pyramid(&record, 1.0, 3.0, 2.0, 1.0, 4.0, at, tilted, true, true);
    pyramid.computeBoundingBox();
    const QRNBox expected =
        faceBox(QRNFastModeler::createPyramidFrustum(1.0, 3.0, 2.0, 1.0, 4.0, 1, 1, at, tilted, &record));
    expectBox(pyramid.getBoundingBox(), expected.min, expected.max, 1e-12, "frustum");
  }
  {
    // Fewer than three sides: only the axis, no division by zero.
    QRNPrism prism(&record, 1.0, 0, 2.0, origin, QRNMatrix3D(), true, true);
    // Both extents in x and y collapse to 0, and only the axis from z = 0 to 2 is left.
    prism.computeBoundingBox();
    expectBox(prism.getBoundingBox(), {0, 0, 0}, {0, 0, 2}, 0.0, "no sides");
  }
}

TEST(SolidTest, HtmlDescriptions)
{
  QRNSkinParameters record;
  std::ostringstream torus;
  QRNTorus(&record, QRNReal3D(0, 0, 0), 1.0, 1.0, QRNMatrix3D()).getHTMLInfo(torus);
  // The page gives the radius of the tube centre, 1 + 1 = 2, not the inner radius passed to the
  // constructor.
  EXPECT_NE(torus.str().find("<h3>TORUS</h3><b>Major radius: </b>2<br /><b>Section radius: </b>1<br />"),
            std::string::npos)
      << torus.str();

  std::ostringstream prism;
  QRNPrism(&record, 1.5, 6, 2.0, QRNReal3D(1, 2, 3), QRNMatrix3D(), true, true).getHTMLInfo(prism);
  EXPECT_NE(prism.str().find("<h3>PRISM</h3><b>Number of sides: </b>6<br /><b>Sides length: </b>1.5<br />"
                             "<b>Height: </b>2<br /><b>Lower base center: </b>"),
            std::string::npos)
      << prism.str();

  // A complex solid of two cylinders: its heading, then the two descriptions.
  QRNCylinder first(&record, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
  QRNCylinder second(&record, 3.0, 1.0, QRNReal3D(0, 0, 5), QRNMatrix3D());
  // The complex solid deletes its surfaces, so it gets heap copies; the two local cylinders stay
  // with the test for the expected text.
  std::vector<QRNSurface*> surfaces = {first.copy(), second.copy()};
  QRNComplexSolid solid(&record, surfaces);
  std::ostringstream complex, expected;
  solid.getHTMLInfo(complex);
  expected << "<h3>COMPLEX SURFACE</h3>";
  first.getHTMLInfo(expected);
  second.getHTMLInfo(expected);
  const std::string written = complex.str();
  // Guards the subtraction below, which is unsigned and would wrap round if the text were shorter
  // than expected.
  ASSERT_GE(written.size(), expected.str().size());
  // Only the end of the page is compared, so text before the heading is allowed. The next check
  // makes sure that no other h3 heading comes first.
  EXPECT_EQ(written.substr(written.size() - expected.str().size()), expected.str());
  EXPECT_EQ(written.find("<h3>"), written.find("<h3>COMPLEX SURFACE</h3>"));
}

// The raw pointers pass to the solid, which deletes them; the local vector must not be used to
// free them again.
std::unique_ptr<QRNComplexSolid> twoCylinders(QRNSkinParameters* record)
{
  std::vector<QRNSurface*> surfaces = {new QRNCylinder(record, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D()),
                                       new QRNCylinder(record, 2.0, 1.0, QRNReal3D(0, 0, 3), QRNMatrix3D())};
  for (QRNSurface* s : surfaces)
    s->init(true);
  return std::make_unique<QRNComplexSolid>(record, surfaces);
}

TEST(SolidTest, ComplexSolidsOwnTheirSurfacesThroughCopiesAndAssignment)
{
  QRNSkinParameters record;
  std::unique_ptr<QRNComplexSolid> original = twoCylinders(&record);
  std::unique_ptr<QRNSolid> copy(original->copy());
  auto* copied = static_cast<QRNComplexSolid*>(copy.get());
  ASSERT_EQ(copied->surfaces.size(), 2u);
  // Different addresses show a deep copy. Sharing would leave the copy with dangling pointers
  // after the original goes, and would delete each surface twice.
  EXPECT_NE(copied->surfaces[0], original->surfaces[0]);
  original.reset();
  // The copy's surfaces outlive the original (the sanitizer build catches a shared one).
  EXPECT_EQ(static_cast<QRNCylinder*>(copied->surfaces[1])->radius, 2.0);

  std::unique_ptr<QRNComplexSolid> target = twoCylinders(&record);
  // Moves the target's own cylinders away first, so a base centre back at z = 0 proves that the
  // assignment replaced them.
  target->move(QRNReal3D(0, 0, 100));
  *target = *copied;
  ASSERT_EQ(target->surfaces.size(), 2u);
  EXPECT_NE(target->surfaces[0], copied->surfaces[0]);
  EXPECT_EQ(static_cast<QRNCylinder*>(target->surfaces[0])->baseCenter, QRNReal3D(0, 0, 0));
  *target = *target;
  // Self-assignment must keep both surfaces. Deleting the old ones before copying from the source
  // would destroy the source as well.
  ASSERT_EQ(target->surfaces.size(), 2u);
  // With the copy gone, the target can only pass by holding surfaces of its own.
  copy.reset();
  EXPECT_EQ(static_cast<QRNCylinder*>(target->surfaces[1])->radius, 2.0);

  // Transforms reach every surface; the box grows and keeps where they were.
  target->computeBoundingBox();
  // The first cylinder covers z from -1 to 3 and the second, with radius 2, from 1 to 6. Their
  // union gives -1 to 6 in z and -2 to 2 across.
  const QRNBox before = target->getBoundingBox();
  // Each cylinder's box is its axis widened by its radius.
  expectBox(before, {-2, -2, -1}, {2, 2, 6}, 1e-12, "before the move");
  target->move(QRNReal3D(10, 0, 0));
  EXPECT_EQ(static_cast<QRNCylinder*>(target->surfaces[1])->baseCenter, QRNReal3D(10, 0, 3));
  target->computeBoundingBox();
  // After the move the cylinders start at x = 8, so a box computed afresh would begin there. The
  // expected -2 shows that the old box is kept and extended, up to 10 + 2 = 12.
  expectBox(target->getBoundingBox(), {-2, -2, -1}, {12, 2, 6}, 1e-12, "after the move");
}

TEST(SolidTest, RecordsRoundTripBitForBit)
{
  QRNSkinParameters record;
  // A third and e have no short decimal form and 1e-300 has a large exponent, so a writer with too
  // few digits or a fixed-point format would lose them.
  const double third = 1.0 / 3.0, tiny = 1e-300, e = std::exp(1.0);
  const QRNReal3D at(third, -e, tiny);
  std::unique_ptr<QRNSolid> solids[] = {
      std::make_unique<QRNPrism>(&record, third, 7, e, at, kQuarterTurn, false, false),
      std::make_unique<QRNPyramid>(&record, third, e, 2 * third, 2 * e, kPi, at, kQuarterTurn, true, false),
      std::make_unique<QRNSolidCone>(&record, third, e, kPi, tiny, at, 2.5, kQuarterTurn, -0.1, third, false, true),
      std::make_unique<QRNSolidCylinder>(&record, third, e, at, kQuarterTurn, false, false),
      std::make_unique<QRNSolidSphere>(&record, at, e),
      std::make_unique<QRNTorus>(&record, at, third, e, kQuarterTurn),
      std::make_unique<QRNComplexSolid>(&record),
  };
  for (const auto& solid : solids) {
    const std::string written = text(*solid);
    std::unique_ptr<QRNSolid> read = readBack(written, &record);
    ASSERT_NE(read, nullptr) << written;
    EXPECT_EQ(read->getType(), solid->getType());
    // Writing the solid that was read must give the same text, which covers the fields without
    // naming them for each type.
    EXPECT_EQ(text(*read), written);
    // The box comes with the read solid.
    std::unique_ptr<QRNSolid> boxed(solid->copy());
    // Works on a copy, so the solid that was written stays as it was. The reader must already have
    // computed the same box, down to the last bit.
    boxed->computeBoundingBox();
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(sameBits(read->getBoundingBox().min[i], boxed->getBoundingBox().min[i])) << written;
      EXPECT_TRUE(sameBits(read->getBoundingBox().max[i], boxed->getBoundingBox().max[i])) << written;
    }
  }
  // Records carry no base flags: a read solid is closed.
  auto prism = readBack(text(QRNPrism(&record, 1.0, 3, 1.0, at, QRNMatrix3D(), false, false)), &record);
  ASSERT_NE(prism, nullptr);
  // Both flags were false when the prism was written, so true can only come from the reader.
  EXPECT_TRUE(static_cast<QRNPrism*>(prism.get())->upperBaseClosed);
  EXPECT_TRUE(static_cast<QRNPrism*>(prism.get())->lowerBaseClosed);

  // The sphere's radius and centre share one line.
  EXPECT_EQ(text(QRNSolidSphere(&record, QRNReal3D(1, 2, 3), 0.5)), "\tSOLID_SPHERE\n\t0.5\t\t(1,2,3)\n");
}

TEST(SolidTest, RecordsReadOrthonormalFrames)
{
  QRNSkinParameters record;
  // The last three lines are the rows of the frame, and its columns are the axes. The columns (2,
  // 0, 0), (0, 0, -4) and (0, 3, 0) are scaled to unit length on reading, which gives the axes
  // checked below.
  const std::string prism = "\tPRISM\n\t5\t\t2\t\t3\t\t(0,0,0)\n\t2,0,0\n\t0,0,3\n\t0,-4,0\n";
  std::unique_ptr<QRNSolid> read = readBack(prism, &record);
  ASSERT_NE(read, nullptr);
  const QRNMatrix3D& frame = static_cast<QRNPrism*>(read.get())->orientation;
  expectNear(frame.column(0), QRNReal3D(1, 0, 0), 0.0, "x");
  expectNear(frame.column(1), QRNReal3D(0, 0, -1), 0.0, "y");
  expectNear(frame.column(2), QRNReal3D(0, 1, 0), 0.0, "z");
}

TEST(SolidTest, RecordsThatDoNotReadGiveNull)
{
  QRNSkinParameters record;
  // A valid record, cut by its last 8 characters in one of the cases so that the frame ends early.
  const std::string good = text(QRNTorus(&record, QRNReal3D(1, 2, 3), 1.0, 0.5, QRNMatrix3D()));
  struct Case
  {
    const char* name;
    std::string record;
  } cases[] = {
      {"lower case keyword", "\tprism\n\t4\t\t1\t\t1\t\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"},
      {"trailing characters", "\tPRISMX\n\t4\t\t1\t\t1\t\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"},
      {"surface keyword", "\tCYLINDER\n\t1,1\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"},
      {"torus cut in its frame", good.substr(0, good.size() - 8)},
      {"prism without height", "\tPRISM\n\t4\t\t1\t\t"},
      // One corner per side in the box and the faces: 70 bytes would ask for 411,777,777.
      {"prism of more sides than a record may name", "\tPRISM\n\t10001\t\t1\t\t1\t\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"},
      {"sphere with a word for a radius", "\tSOLID_SPHERE\n\tbig\t\t(0,0,0)\n"},
      {"cylinder without centre", "\tSOLID_CYLINDER\n\t1\t\t2\t\n"},
      {"complex solid without count", "\tCOMPLEX_SOLID\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readBack(c.record, &record), nullptr) << c.name;

  // The largest count that still reads: 10000 sides pass, while 10001 is refused in the table
  // above.
  EXPECT_NE(readBack("\tPRISM\n\t10000\t\t1\t\t1\t\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n", &record), nullptr);

  // A complex solid's count is read and dropped: no surfaces, an empty box.
  std::unique_ptr<QRNSolid> complex = readBack("\tCOMPLEX_SOLID\t5\n", &record);
  ASSERT_NE(complex, nullptr);
  // The 5 in the record must not create placeholders: the solid has no surfaces, and its box stays
  // empty.
  EXPECT_TRUE(static_cast<QRNComplexSolid*>(complex.get())->surfaces.empty());
  EXPECT_TRUE(complex->getBoundingBox().isEmpty());

  // An unknown keyword reads nothing.
  std::FILE* file = std::tmpfile();
  // The file holds only what would follow a keyword, as the dispatch receives the keyword
  // separately.
  std::fputs("\t4\n", file);
  std::rewind(file);
  EXPECT_EQ(QRNSolid::readGeometry(file, "Prism", &record), nullptr);
  // Position 0 shows that the keyword is matched before anything is consumed, so a caller can
  // still read the same text another way. Matching is case-sensitive, hence the null for "Prism".
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace solid_test
