/*
 * Lays cells on planar surfaces, polygons and mesh elements and checks the positions,
 * orientations, return codes and messages, then covers the materials such layouts refer to. A
 * layout test points a QRNFSS at a surface or an element, calls compute with a method, an
 * orientation and two cell sizes, and reads the result lists. Messages reach g_messages through a
 * process-wide callback, so a test that counts them holds a MessageCapture. The material list and
 * the texture loader are process-wide too, and the tests that fill them reset them at their end.
 * The PackSteward tests need SKIN_TEST_PACKSTEWARD; they build archives with a Python tool and try
 * the library search in a separate probe process.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SurfKit/QRNPolygon.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Type code and text of the messages since the last MessageCapture was made. It is a global
// because the callback receives no context pointer through which a test could pass its own list.
std::vector<std::pair<int, std::string>> g_messages;

bool recordMessage(const char* text, QRNSkin::MessageType type)
{
  // The text is copied into a std::string, so the entry does not depend on the pointer after the
  // callback returns. The type is stored as an int so that tests can compare it with plain codes
  // such as 2 and 4.
  g_messages.emplace_back(static_cast<int>(type), text);
  return true;
}

// Records messages for the length of a scope. The destructor uninstalls the callback also when an
// ASSERT leaves the test early. Captures must not be nested: the inner one clears what the outer
// one gathered and ends the recording for both.
struct MessageCapture
{
  MessageCapture()
  {
    g_messages.clear();
    QRNSkin::setMessageCB(recordMessage);
  }
  ~MessageCapture() { QRNSkin::setMessageCB(nullptr); }
};

// The plane z = 0 trimmed to the square 0..4.
TestPlane* square(QRNSkinParameters* skin, QRNGeometricalObject::Type kind)
{
  // The caller owns the plane: the layout tests hold it in a unique_ptr, the group test assigns it
  // to a patch's surface.
  auto* plane = new TestPlane(skin, kind);
  plane->insBoundaryLoop({QRNReal2D(0, 0), QRNReal2D(4, 0), QRNReal2D(4, 4), QRNReal2D(0, 4)}, true);
  // Comes after the loop is inserted, so that the box can take in the trimmed square.
  plane->computeBoundingBox();
  return plane;
}

// Three layouts share one message list. Only the last one may report something, so the count of 1
// at the end also shows that the first two were silent.
TEST(FSSTest, LayoutOnAPlanarSurface)
{
  MessageCapture messages;
  QRNSkin skin;
  std::unique_ptr<TestPlane> plane(square(&skin, QRNGeometricalObject::POLYGON));
  QRNComputation computation;

  QRNFSS fss(&skin);
  fss.surface = plane.get();
  // Has to be a named variable, since compute takes the orientation by reference and writes the
  // unit vector back. The length of 2 makes that write visible.
  QRNReal3D along(2, 0, 0);
  EXPECT_EQ(fss.compute(FSS_VERSOR, along, 1.0, 1.0, computation), 0);
  EXPECT_EQ(along, QRNReal3D(1, 0, 0));  // normalised in place
  EXPECT_FALSE(fss.isEmpty());
  // Cells of 1 about the centre (2, 2): offsets -1, 0, 1 on both axes.
  ASSERT_EQ(fss.parameterPositions.size(), 9u);
  // The centre cell heads the list. Reading front() is valid here because the assertion above ends
  // the test on any other count.
  EXPECT_EQ(fss.parameterPositions.front().x, 2.0);
  EXPECT_EQ(fss.parameterPositions.front().y, 2.0);
  // Centres at 1, 2 and 3 put the outermost cell edges at 0.5 and 3.5, inside the square. A centre
  // at 0 or 4 would lie on the boundary with half its cell outside.
  for (const QRNReal2D& uv : fss.parameterPositions) {
    EXPECT_GE(uv.x, 1.0);
    EXPECT_LE(uv.x, 3.0);
  }
  // One orientation per cell, in a list that runs parallel to the positions.
  EXPECT_EQ(fss.orientations.size(), 9u);
  EXPECT_EQ(fss.orientations.front(), QRNReal3D(1, 0, 0));
  // A layout leaves check 1 waiting on the skin.
  EXPECT_EQ(skin.getChecksToRun().count(1), 1u);

  // "Normal": the axis is n x orientation.
  QRNFSS normal(&skin);
  normal.surface = plane.get();
  QRNReal3D x(1, 0, 0);
  EXPECT_EQ(normal.compute(FSS_NORMAL, x, 1.5, 1.5, computation), 0);
  // With n = (0, 0, 1) the product n x (1, 0, 0) is (0, 1, 0), a quarter turn from the orientation
  // passed in.
  EXPECT_EQ(normal.orientations.front(), QRNReal3D(0, 1, 0));

  // An orientation along the polygon's normal is refused.
  QRNFSS parallel(&skin);
  parallel.surface = plane.get();
  QRNReal3D up(0, 0, 3);
  // This refusal still returns 0, so a caller has to ask isEmpty to learn that nothing was laid
  // out. The length of 3 shows that the parallel check does not need a unit vector.
  EXPECT_EQ(parallel.compute(FSS_VERSOR, up, 1.0, 1.0, computation), 0);
  EXPECT_TRUE(parallel.isEmpty());
  EXPECT_TRUE(parallel.parameterPositions.empty());
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], std::make_pair(2, std::string("The given orientation is parallel to the surface's normal")));
}

// The planar kinds are told apart by their codes; a flat test surface of
// each code is laid out like any other.
TEST(FSSTest, EveryPlanarKindCodeIsLaidOut)
{
  QRNSkin skin;
  QRNComputation computation;
  // A code that compute did not take as planar would give -1 here, as NURBS_SURFACE does in
  // RefusedLayouts. The streamed kind tells which code failed.
  for (const auto kind : {QRNGeometricalObject::OLYGON, QRNGeometricalObject::POLYGON, QRNGeometricalObject::DISK,
                          QRNGeometricalObject::SPIRAL_SURFACE, QRNGeometricalObject::COMPLEX_SHAPE}) {
    // Declared before fss, so the plane is destroyed after the layout that points to it.
    std::unique_ptr<TestPlane> plane(square(&skin, kind));
    QRNFSS fss(&skin);
    fss.surface = plane.get();
    QRNReal3D along(0, 1, 0);
    EXPECT_EQ(fss.compute(FSS_VERSOR, along, 1.0, 1.0, computation), 0) << kind;
    EXPECT_EQ(fss.parameterPositions.size(), 9u) << kind;
  }
}

// The 9 x 9 box offers 81 centres. The 25 with both x and y in 4.5 to 8.5 fall in the missing
// corner, among them the box's centre (4.5, 4.5) itself, which leaves 56 cells.
TEST(FSSTest, LayoutOnAPolygon)
{
  MessageCapture messages;
  QRNSkin skin;
  // An L in a 9 x 9 box: cells about the box's centre, which the L lacks,
  // are laid only where the polygon is.
  QRNPolygon polygon(&skin, std::vector<QRNReal3D>{{0, 0, 1}, {9, 0, 1}, {9, 4, 1}, {4, 4, 1}, {4, 9, 1}, {0, 9, 1}});
  ASSERT_TRUE(polygon.init(true));
  QRNComputation computation;
  QRNFSS fss(&skin);
  fss.surface = &polygon;
  QRNReal3D along(1, 0, 0);
  EXPECT_EQ(fss.compute(FSS_VERSOR, along, 1.0, 1.0, computation), 0);
  // Without this stop an empty list would pass the loop below with nothing checked.
  ASSERT_FALSE(fss.parameterPositions.empty());
  for (const QRNReal2D& uv : fss.parameterPositions) {
    // The positions are surface parameters, so they go back through the polygon before they can be
    // compared with its corners in space.
    const QRNReal3D p = polygon.evaluateAt(uv.x, uv.y);
    EXPECT_EQ(p.z, 1.0);
    // The L is the union of two arms, x < 4 and y < 4 within the box. A centre at (4.5, 4.5) fails
    // both halves, one at (3.5, 8.5) passes the first.
    EXPECT_TRUE((p.x < 4 && p.y < 9) || (p.x < 9 && p.y < 4)) << p.x << " " << p.y;
  }
  // Centres 1 apart about (4.5, 4.5), from 0.5 to 8.5, less the empty corner.
  EXPECT_EQ(fss.parameterPositions.size(), 9u * 9u - 5u * 5u);

  QRNFSS parallel(&skin);
  parallel.surface = &polygon;
  QRNReal3D normal = polygon.getNormalVersor();
  // The other method is refused in the same way: n x n is the zero vector, so there is no axis to
  // lay cells along.
  EXPECT_EQ(parallel.compute(FSS_NORMAL, normal, 1.0, 1.0, computation), 0);
  EXPECT_TRUE(parallel.isEmpty());
  EXPECT_TRUE(parallel.parameterPositions.empty());
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, "The given orientation is parallel to the surface's normal");
}

TEST(FSSTest, RefusedLayouts)
{
  QRNSkin skin;
  // Has the same flat geometry as the plane below and differs only in its kind, so the refusal
  // rests on the code and not on the shape.
  std::unique_ptr<TestPlane> curved(square(&skin, QRNGeometricalObject::NURBS_SURFACE));
  std::unique_ptr<TestPlane> flat(square(&skin, QRNGeometricalObject::POLYGON));
  QRNComputation computation;
  QRNReal3D along(1, 0, 0);
  struct Row
  {
    const char* name;
    TestPlane* surface;
    // Held as an int so that a row can carry 2, which is neither of the two methods; the cast
    // happens at the call.
    int method;
    double w, h;
    int result;
    // What isEmpty answers after the refusal. A wrong surface kind reads as empty, while a bad
    // method or size does not, although no position exists in either case.
    bool empty;
  };
  const Row rows[] = {
      {"a surface kind that is not planar", curved.get(), FSS_VERSOR, 1, 1, -1, true},
      {"a method of no meaning", flat.get(), 2, 1, 1, -1, false},
      {"no cell width", flat.get(), FSS_VERSOR, 0, 1, -1, false},
      {"a negative cell height", flat.get(), FSS_NORMAL, 1, -2, -1, false},
  };
  for (const Row& row : rows) {
    QRNFSS fss(&skin);
    fss.surface = row.surface;
    EXPECT_EQ(fss.compute(FSSMethod(row.method), along, row.w, row.h, computation), row.result) << row.name;
    EXPECT_EQ(fss.isEmpty(), row.empty) << row.name;
    EXPECT_TRUE(fss.parameterPositions.empty()) << row.name;
  }
  // This overload takes no method, orientation or size and works from what the object holds. A new
  // object holds method -1, so the call is refused.
  QRNFSS never(&skin);
  never.surface = flat.get();
  EXPECT_EQ(never.compute(computation), -1);  // method and sizes never set
  EXPECT_EQ(never.method, -1);
  QRNFSS nowhere(&skin);
  // With neither surface nor element there is nothing to lay out, and that counts as success.
  EXPECT_EQ(nowhere.compute(FSS_VERSOR, along, 1, 1, computation), 0);

  QRNComputation cancelled;
  cancelled.cancel();
  QRNFSS stopped(&skin);
  stopped.surface = flat.get();
  // A cancelled computation gives the same -1 as a refused parameter, so the return value alone
  // does not tell the two apart.
  EXPECT_EQ(stopped.compute(FSS_VERSOR, along, 1, 1, cancelled), -1);
}

TEST(FSSTest, MaterialSizesFollowTheCells)
{
  QRNSkin skin;
  std::unique_ptr<TestPlane> flat(square(&skin, QRNGeometricalObject::POLYGON));
  // The folder need not exist, since neither the constructor nor the layout opens the archive. The
  // material is declared before fss because fss keeps a pointer to it.
  QRNFSSMaterial material("Mesh", "ANIS", "/nowhere/");
  QRNFSS fss(&skin, &material);
  fss.surface = flat.get();
  QRNComputation computation;
  QRNReal3D along(1, 0, 0);
  // Width and height differ so that a swap on the way to the material would show.
  EXPECT_EQ(fss.compute(FSS_VERSOR, along, 2.0, 0.5, computation), 0);
  EXPECT_EQ(material.width, 2.0);
  EXPECT_EQ(material.height, 0.5);
}

// Checks an element layout with shapely: the accepted cells are exactly the
// candidates whose centre and at least three corners lie in the element.
std::string checkedByShapely(const std::vector<QRNReal3D>& corners, const QRNFSS& fss, const QRNMeshElem& e)
{
  std::ostringstream in;
  // 17 significant digits bring a double back exactly. The default of 6 could shift a corner
  // across the boundary and change the script's verdict on a cell.
  in.precision(17);
  for (const QRNReal3D& p : corners)
    in << p.x << ' ' << p.y << ' ';
  const QRNReal3D c = e.getCentroid();
  const QRNReal3D a = e.getFSSorientation();
  // The second cell axis, in the element's plane and square to the first: with a = (1, 0, 0) and n
  // = (0, 0, 1) it is (0, -1, 0). Only x and y are sent, which is enough because the elements
  // tested lie in z = 0.
  const QRNReal3D b = a.cross(e.getNormal());
  in << '\n' << c.x << ' ' << c.y << ' ' << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y << ' ' << fss.cellWidth
     << ' ' << fss.cellHeight << '\n';
  for (const QRNReal3D& q : fss.positions)
    in << q.x << ' ' << q.y << '\n';
  // Only the script's output is handed back; callers compare the whole text with "ok" and a line
  // end, so any other output fails the test.
  return TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/fss_cells.py"}, in.str()).out;
}

TEST(FSSTest, LayoutOnElements)
{
  QRNSkin skin;
  QRNPatch patch(&skin);
  QRNMesh2D* mesh = patch.mesh;
  QRNComputation computation;
  // Inserts new vertices for each call, so the elements of different rows share none. Four corners
  // make a quad, any other count is read as a triangle from the first three.
  const auto element = [&](const std::vector<QRNReal3D>& corners) {
    std::vector<QRNMeshVert*> v;
    for (const QRNReal3D& p : corners)
      v.push_back(mesh->insVert(p, false));
    return corners.size() == 4 ? mesh->insQuad(v[0], v[1], v[2], v[3]) : mesh->insTri(v[0], v[1], v[2]);
  };
  struct Row
  {
    const char* name;
    std::vector<QRNReal3D> corners;
    QRNReal3D orientation;
    double w, h;
    // Expected number of cells, or 0 where the count is not pinned and the shapely check alone
    // decides. For the first row the centres 1, 2 and 3 on both axes give 9; a centre at 0 would
    // have two corners outside.
    std::size_t cells;
  };
  const Row rows[] = {
      {"4 x 4 square, cells of 1 along a side", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {1, 0, 0}, 1, 1, 9},
      {"4 x 4 square, cells of 1.5 across", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {1, 1, 0}, 1.5, 1.5, 0},
      {"right triangle, cells of 1", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {1, 0, 0}, 1, 1, 0},
      {"right triangle, cells of 0.7 by 1.2", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0.3, 1, 0}, 0.7, 1.2, 0},
  };
  for (const Row& row : rows) {
    QRNMeshElem* e = element(row.corners);
    ASSERT_NE(e, nullptr);
    QRNFSS fss(&skin);
    fss.element = e;
    // A copy, because the rows are const and compute normalises its argument in place; (1, 1, 0)
    // comes back with length 1.
    QRNReal3D o = row.orientation;
    EXPECT_EQ(fss.compute(FSS_VERSOR, o, row.w, row.h, computation), 0) << row.name;
    ASSERT_FALSE(fss.positions.empty()) << row.name;
    EXPECT_EQ(fss.positions.front(), e->getCentroid()) << row.name;  // the centre cell always
    EXPECT_EQ(fss.orientations.size(), fss.positions.size());
    if (row.cells)
      EXPECT_EQ(fss.positions.size(), row.cells) << row.name;
    EXPECT_EQ(checkedByShapely(row.corners, fss, *e), "ok\n") << row.name;
  }
  // No cell size: refused before any division.
  QRNFSS zero(&skin);
  zero.element = element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  QRNReal3D o(1, 0, 0);
  // The width is valid, so the zero height alone causes the refusal.
  EXPECT_EQ(zero.compute(FSS_NORMAL, o, 1.0, 0.0, computation), -1);
  EXPECT_TRUE(zero.positions.empty());
}

TEST(FSSTest, CopiesAndTransforms)
{
  QRNSkin skin;
  QRNPatch patch(&skin);
  QRNMesh2D* mesh = patch.mesh;
  QRNMeshElem* e = mesh->insQuad(mesh->insVert({0, 0, 0}, false), mesh->insVert({4, 0, 0}, false),
                                 mesh->insVert({4, 4, 0}, false), mesh->insVert({0, 4, 0}, false));
  QRNFSSMaterial material("Mesh", "ANIS", "/nowhere/");
  QRNFSS fss(&skin, &material);
  EXPECT_EQ(fss.copy(), nullptr);  // lies on nothing
  fss.element = e;
  QRNComputation computation;
  QRNReal3D o(1, 0, 0);
  ASSERT_EQ(fss.compute(FSS_NORMAL, o, 1, 1, computation), 0);
  // The caller owns the copy. It takes over the layout and points to the same material, but it is
  // not attached to the element, so it can be moved independently.
  std::unique_ptr<QRNFSS> twin(fss.copy());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->element, nullptr);
  EXPECT_EQ(twin->material, &material);
  EXPECT_EQ(twin->positions, fss.positions);
  EXPECT_EQ(twin->orientations, fss.orientations);
  EXPECT_EQ(twin->method, FSS_NORMAL);

  // Taken by value, since transform rewrites the positions in place.
  const std::list<QRNReal3D> before = fss.positions;
  // A default matrix is the identity. With scale 1 and no shift, subtracting and adding the centre
  // cancel exactly on these whole-number positions, so the lists can be compared for equality.
  QRNMatrix3D identity;
  EXPECT_TRUE(fss.transform(QRNReal3D(1, 1, 0), 1.0, identity, QRNReal3D()));
  EXPECT_EQ(fss.positions, before);
  QRNMatrix3D quarter;  // a quarter turn about z
  // Swaps the axes so that (x, y, z) becomes (-y, x, z); the entry for z keeps its 1 from the
  // identity.
  quarter(0, 0) = quarter(1, 1) = 0;
  quarter(0, 1) = -1;
  quarter(1, 0) = 1;
  const QRNReal3D centre(2, 2, 0), shift(0, 0, 5);
  // The offset from the centre is turned and scaled, then centre and shift are added. The position
  // (3, 2, 0) has offset (1, 0, 0), turned (0, 1, 0), doubled (0, 2, 0), and ends at (2, 4, 5).
  fss.transform(centre, 2.0, quarter, shift);
  auto moved = fss.positions.begin();
  for (const QRNReal3D& p : before) {
    const QRNReal3D e = p - centre;
    EXPECT_EQ(*moved++, centre + 2.0 * QRNReal3D(-e.y, e.x, e.z) + shift);
  }
  // Directions are turned but neither scaled nor shifted. The orientation keeps the vector given
  // to compute, here (1, 0, 0), while the list holds the derived axis (0, 1, 0); hence two
  // different results.
  EXPECT_EQ(fss.orientation, QRNReal3D(0, 1, 0));
  EXPECT_EQ(fss.orientations.front(), QRNReal3D(-1, 0, 0));
  // Starts from the old positions, which shows that transforming the original left the copy's
  // lists alone.
  twin->move(QRNReal3D(1, 0, 0));
  EXPECT_EQ(twin->positions.front(), before.front() + QRNReal3D(1, 0, 0));
  // With the flag true the positions stay where they are and only the directions turn.
  twin->rotate(quarter, true);
  EXPECT_EQ(twin->positions.front(), before.front() + QRNReal3D(1, 0, 0));
  EXPECT_EQ(twin->orientations.front(), QRNReal3D(-1, 0, 0));  // (0, 1, 0) turned

  std::ostringstream out;
  twin->getHTMLInfo(out);
  // Prints the orientation given to compute after its turn, (1, 0, 0) to (0, 1, 0), and not the
  // derived axis of the cells.
  EXPECT_EQ(out.str(), "<h3>Fss</h3><b>Method: </b>Normal<br /><b>Orientation: </b>0 1 0<br />");
}

TEST(FSSTest, MaterialListAndTextureLoader)
{
  MessageCapture messages;
  EXPECT_TRUE(QRNFSSMaterialList::isFssMaterialType("ANIS DATA"));
  EXPECT_TRUE(QRNFSSMaterialList::isFssMaterialType("ANIS"));
  EXPECT_FALSE(QRNFSSMaterialList::isFssMaterialType("anis"));
  QRNFSSMaterialList::addMaterial("Grid", "DICHROIC", "/m/");
  // The optional fourth argument is the folder of the picture. Without it, as for "Grid", the
  // picture is expected in the material's own folder.
  QRNFSSMaterialList::addMaterial("Dots", "ANIS", "/m/", "/p/");
  ASSERT_NE(QRNFSSMaterialList::find("Dots"), nullptr);
  EXPECT_EQ(QRNFSSMaterialList::find("Dots")->picturePath, "/p/Dots_pattern.png");
  EXPECT_EQ(QRNFSSMaterialList::find("Grid")->picturePath, "/m/Grid_pattern.png");
  // Empties the materials but leaves the known types, so "DICHROIC" is still recognised
  // afterwards.
  QRNFSSMaterialList::clearList();
  EXPECT_EQ(QRNFSSMaterialList::find("Grid"), nullptr);
  EXPECT_TRUE(QRNFSSMaterialList::isFssMaterialType("DICHROIC"));

  QRNFSSMaterial material("Grid", "ANIS", "/m/");
  // No loader is installed at this point, so the call fails with a message of type 2.
  EXPECT_FALSE(material.loadTexture());
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], std::make_pair(2, std::string("Please load the correct FSS material")));
  // The lambda captures nothing, so it can serve as a plain callback. setPixels takes over the
  // new[] buffer, which is why it is not freed here. The result is true only for the expected
  // path, so the success below also proves which path was passed.
  QRNFSSMaterial::setTextureLoader([](const char* path, QRNFSSMaterial* m) {
    auto* pixels = new unsigned char[12];
    for (int i = 0; i < 12; ++i)
      pixels[i] = static_cast<unsigned char>(i * 7);
    m->setPixels(pixels, 2, 2, 12);
    return std::string(path) == "/m/Grid_pattern.png";
  });
  EXPECT_TRUE(material.loadTexture());
  material.width = 0.25;
  {
    // Copies own buffers of their own with the same bytes (the sanitizer
    // runs see a buffer freed twice or lost).
    QRNFSSMaterial copy(material);
    ASSERT_NE(copy.getPixels(), nullptr);
    EXPECT_NE(copy.getPixels(), material.getPixels());
    EXPECT_TRUE(std::equal(copy.getPixels(), copy.getPixels() + 12, material.getPixels()));
    EXPECT_EQ(copy.width, 0.25);
    EXPECT_EQ(copy.pixelSize, 12);
    QRNFSSMaterial assigned("Other", "ANIS", "/o/");
    // Gives the target a buffer of its own first, so the assignment has to release 3 bytes and
    // take a copy of 12.
    assigned.setPixels(new unsigned char[3], 1, 1, 3);
    assigned = copy;
    EXPECT_EQ(assigned.name, "Grid");
    EXPECT_NE(assigned.getPixels(), copy.getPixels());
    // The last byte is 11 * 7 = 77, so this also shows that the copy reaches the end of the
    // buffer.
    EXPECT_EQ(assigned.getPixels()[11], 77);
    const QRNFSSMaterial& same = assigned;
    // Self-assignment must keep the pixels; releasing the own buffer before copying from it would
    // lose them.
    assigned = same;
    EXPECT_EQ(assigned.getPixels()[11], 77);
    QRNFSSMaterial bare("Bare", "ANIS", "/b/");
    // Assigning from a material without pixels must drop the old buffer and leave null.
    assigned = bare;
    EXPECT_EQ(assigned.getPixels(), nullptr);
  }
  EXPECT_EQ(material.getPixels()[11], 77);
  // The loader is process-wide and would otherwise stay in force for later tests.
  QRNFSSMaterial::setTextureLoader(nullptr);

  // A copied list names the same materials and releases none of them.
  QRNFSSMaterialList::addMaterial("Kept", "ANIS", "/k/");
  {
    // Both copies die at the end of this block. Finding "Kept" afterwards, with its folder intact,
    // shows that their destructors left the materials alone.
    QRNFSSMaterialList copy(QRNFSSMaterialList::get());
    EXPECT_EQ(copy.materials, QRNFSSMaterialList::get().materials);
    EXPECT_EQ(copy.types, QRNFSSMaterialList::getFssTypes());
    QRNFSSMaterialList assigned;
    assigned = copy;
    EXPECT_EQ(assigned.materials.size(), copy.materials.size());
  }
  ASSERT_NE(QRNFSSMaterialList::find("Kept"), nullptr);
  EXPECT_EQ(QRNFSSMaterialList::find("Kept")->folder, "/k/");
  QRNFSSMaterialList::clearList();
  EXPECT_TRUE(QRNFSSMaterialList().materials.empty());
}

TEST(FSSTest, GroupMaterialDropsThePatchesFSSOnlyWhenLeavingAnFSSType)
{
  TopologyFixture f;
  QRNFSSMaterialList::addMaterial("Dots", "ANIS", "/m/");
  QRNFSSMaterialList::addMaterial("Rings", "ISO", "/m/");
  QRNPatch* p = f.patch(3);
  QRNPatch* other = f.patch(4);
  p->surface = square(&f.skin, QRNGeometricalObject::POLYGON);
  f.skin.insertNewEntitiesWithoutComputation();
  f.skin.insGroup(3);
  f.skin.insGroup(4);
  f.skin.setGroupMaterial(3, "Dots", "ANIS");
  // Becoming an FSS type makes no FSS data: the host lays it out.
  EXPECT_EQ(p->fss, nullptr);
  p->fss = new QRNFSS(&f.skin, QRNFSSMaterialList::find("Dots"));
  other->fss = new QRNFSS(&f.skin, QRNFSSMaterialList::find("Dots"));
  // Serves only to compare addresses; it must not be read once the patch has dropped its FSS.
  QRNFSS* kept = p->fss;
  // The group's mesh and the patch's mesh, each with a cell tree whose leaf
  // counts its refreshes (true ones apart).
  struct Counter : QRNMesh2DCellCaching
  {
    explicit Counter(int& n) : n(n) {}
    void refresh(bool flag) override { n += flag ? 1 : 0; }
    // Refers to a counter in the test body, so the count can be read without reaching into the
    // cell tree.
    int& n;
  };
  int groupRefreshes = 0, patchRefreshes = 0;
  for (auto [mesh, count] : {std::pair{f.skin.getGroup(3)->getSurfaceMesh(), &groupRefreshes},
                             std::pair{p->mesh, &patchRefreshes}}) {
    ASSERT_NE(mesh, nullptr);
    mesh->insTri(mesh->insVert(QRNReal3D(0, 0, 0), false), mesh->insVert(QRNReal3D(1, 0, 0), false),
                 mesh->insVert(QRNReal3D(0, 1, 0), false));
    // cellRoot is used right after this, so the test stops if the tree could not be built. The
    // triangle above gives it something to hold.
    ASSERT_TRUE(mesh->createCells());
    mesh->cellRoot->caching = new Counter(*count);
  }
  f.skin.setGroupMaterial(3, "Rings", "ISO");  // from one FSS type to another
  EXPECT_EQ(p->fss, kept);
  EXPECT_EQ(groupRefreshes + patchRefreshes, 0);
  // Number 0 addresses every group at once: group 3 leaves its FSS type and loses the patch's
  // data, and group 4 gets the new material as well.
  f.skin.setGroupMaterial(0, "Copper", "CONDUCTOR");
  EXPECT_EQ(p->fss, nullptr);
  EXPECT_EQ(groupRefreshes, 1);
  EXPECT_EQ(patchRefreshes, 1);
  // Group 4 was no FSS type: its patch keeps what it has.
  EXPECT_NE(other->fss, nullptr);
  EXPECT_STREQ(f.skin.getGroup(4)->getMaterial(), "Copper");
  QRNFSSMaterialList::clearList();
}

// --- PackSteward -------------------------------------------------------

#ifdef SKIN_TEST_PACKSTEWARD

struct Archive
{
  // Removed with the Archive, so a material that reads from it must be used while the Archive is
  // alive.
  TestSupport::TempFolder folder{"skinforge-fss"};
  // name.zip with the information text; the picture written is kept as name.png.
  void make(const std::string& name, const std::string& info, const char* method = "deflated")
  {
    const auto run = TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/make_fss_archive.py",
                                           folder.file(name + ".zip"), info, method, folder.file(name + ".png")});
    // A failed ASSERT returns from make only; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(run.status, 0);
  }
  // Ends in a slash because a material joins folder and name as they stand, as in "/m/" and
  // "Grid".
  std::string prefix() const { return folder.path() + "/"; }
};

TEST(PackStewardTest, SizeAndPictureFromTheArchive)
{
  MessageCapture messages;
  Archive archive;
  struct Row
  {
    const char* method;
    const char* info;
    double width, height;
    // Whether the size came from the archive. A width of 0 is refused and both sizes stay at -1,
    // yet the call succeeds because the picture was still read.
    bool fromFile;
  };
  const Row rows[] = {{"deflated", "2.5 1.25", 2.5, 1.25, true},
                      {"stored", "3 4", 3, 4, true},
                      {"stored", "0 4", -1, -1, false}};
  int n = 0;
  for (const Row& row : rows) {
    // A new name per row keeps the pictures of earlier rows from being mistaken for this one's.
    const std::string name = "mat" + std::to_string(n++);
    archive.make(name, row.info, row.method);
    QRNFSSMaterial material(name, "ANIS", archive.prefix());
    EXPECT_TRUE(material.getPatternSizeAndBitmap(true)) << row.info;
    EXPECT_EQ(material.width, row.width);
    EXPECT_EQ(material.height, row.height);
    EXPECT_EQ(material.isDimensionReadFromFile(), row.fromFile);
    EXPECT_TRUE(material.loaded);
    const std::string picture = TestSupport::readAll(archive.folder.file(name + "_pattern.png"));
    // Two empty texts would compare equal below, so emptiness is ruled out first.
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture, TestSupport::readAll(archive.folder.file(name + ".png")));
  }
  EXPECT_TRUE(g_messages.empty());
}

TEST(PackStewardTest, AMissingArchiveFailsAndIsTriedAgain)
{
  MessageCapture messages;
  Archive archive;
  QRNFSSMaterial material("later", "ANIS", archive.prefix());
  // The flag decides whether a failure is reported: false fails silently, true adds the message of
  // type 4.
  EXPECT_FALSE(material.getPatternSizeAndBitmap(false));
  EXPECT_TRUE(g_messages.empty());
  EXPECT_FALSE(material.getPatternSizeAndBitmap(true));
  EXPECT_FALSE(material.loaded);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].first, 4);
  EXPECT_EQ(g_messages[0].second, "SetFilePath failed for " + archive.prefix() + "later.zip.");
  EXPECT_EQ(material.width, -1.0);

  archive.make("later", "7 8");
  // The same object succeeds once the archive exists, because a failed attempt leaves loaded at
  // false and is not remembered.
  EXPECT_TRUE(material.getPatternSizeAndBitmap(true));
  EXPECT_EQ(material.width, 7.0);
  EXPECT_TRUE(material.loaded);
}

// The probe's output when its SkinForge is loaded from a folder holding
// `library` (nothing when empty) as libPackSteward.so.
std::string probe(const std::string& library, const std::vector<std::string>& extra = {})
{
  TestSupport::TempFolder lib("skinforge-lib");
  Archive archive;
  archive.make("mat", "1.5 2.5");
  namespace fs = std::filesystem;
  // SkinForge is linked into a folder of its own, so the test decides whether libPackSteward.so
  // lies beside it.
  fs::create_symlink(SKIN_TEST_LIBRARY, lib.dir() / "libSkinForge.so");
  if (!library.empty())
    fs::create_symlink(library, lib.dir() / "libPackSteward.so");
  std::vector<std::string> args{SKIN_TEST_PROBE, archive.prefix(), "mat"};
  // A bare "@" stands for the library folder, and a leading "@/" is replaced by it in the loop
  // below. substr(1) keeps the slash, so "@/libPackSteward.so" becomes that folder followed by
  // "/libPackSteward.so".
  for (const std::string& e : extra)
    args.push_back(e == "@" ? lib.path() : e);
  for (std::string& a : args)
    if (a.rfind("@/", 0) == 0)
      a = lib.path() + a.substr(1);
  ::setenv("LD_LIBRARY_PATH", lib.path().c_str(), 1);
  // The probe inherits LD_LIBRARY_PATH and so loads the linked SkinForge; the variable is removed
  // right after the run.
  const auto run = TestSupport::RunTool(args);
  ::unsetenv("LD_LIBRARY_PATH");
  return run.out;
}

TEST(PackStewardTest, TheLibraryBesideSkinForgeOnly)
{
  // The archive's size of 1.5 by 2.5 appears in the result line; a failed load prints -1 for both
  // instead.
  EXPECT_EQ(probe(SKIN_TEST_PACKSTEWARD), "result 1 1.5 2.5 1\n");
  // Not beside SkinForge: not found, whatever the search path holds.
  EXPECT_EQ(probe(""), "message 4 libPackSteward.so not found.\nresult 0 -1 -1 0\n");
}

TEST(PackStewardTest, EachMissingEntryPoint)
{
  // Every variant folder holds a library for one entry point, and the message has to name exactly
  // that one.
  for (const std::string entry : {"SetFilePath", "GetFSSInfo", "GetFSSBitmap"}) {
    EXPECT_EQ(probe(std::string(SKIN_TEST_PACKSTEWARD_VARIANTS) + "/" + entry + "/libPackSteward.so"),
              "message 4 Dll function " + entry + " not found.\nresult 0 -1 -1 0\n");
  }
}

TEST(PackStewardTest, RetryAfterAFailedLoad)
{
  // The library appears between the two attempts.
  TestSupport::TempFolder staging("skinforge-staging");
  const std::string staged = staging.file("libPackSteward.so");
  std::filesystem::create_symlink(SKIN_TEST_PACKSTEWARD, staged);
  // The first path is the staged library, the second its place beside SkinForge. The two result
  // lines show a failure followed by a success in one process, so a failed load is not remembered.
  EXPECT_EQ(probe("", {staged, "@/libPackSteward.so"}),
            "message 4 libPackSteward.so not found.\nresult 0 -1 -1 0\nresult 1 1.5 2.5 1\n");
}

#endif

}  // namespace
