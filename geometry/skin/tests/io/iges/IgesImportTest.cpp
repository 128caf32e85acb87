// Whole IGES imports into a skin: what each kind of entity becomes, its
// group, its placement and units, and what bad files leave behind.

#include "IgesFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSurface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The messages the skin sent during one scope, as "type:text".
struct Messages
{
  static std::vector<std::string>& list()
  {
    static std::vector<std::string> texts;
    return texts;
  }
  Messages()
  {
    list().clear();
    QRNSkin::setMessage([](const char* text, QRNSkin::MessageType type) {
      list().push_back(std::to_string(static_cast<int>(type)) + ":" + text);
      return true;
    });
  }
  ~Messages() { QRNSkin::setMessage(nullptr); }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
};

struct Imported
{
  QRNSkin skin;
  bool result = false;
  std::vector<QRNEdge*> edges;
  std::vector<QRNPatch*> patches;
  std::vector<QRNNode*> nodes;

  explicit Imported(const IgesFixture& file) : Imported(file.write()) {}
  explicit Imported(const std::string& path)
  {
    result = skin.loadIGESModel(path.c_str());
    // What the file gave, unsewn: the caller would sew it.
    skin.insertNewEntitiesWithoutComputation();
    for (int i = 0; skin.getEdge(i); ++i)
      edges.push_back(skin.getEdge(i));
    for (int i = 0; skin.getPatch(i); ++i)
      patches.push_back(skin.getPatch(i));
    for (int i = 0; skin.getNode(i); ++i)
      nodes.push_back(skin.getNode(i));
  }
  int freeEdges() const
  {
    int n = 0;
    for (const QRNEdge* e : edges)
      n += e->group > 0 ? 1 : 0;
    return n;
  }
  // The patches' corners and the free points: where a trimmed patch really ends.
  QRNBox nodeBox() const
  {
    QRNBox box;
    for (const QRNNode* n : nodes) {
      const QRNReal3D& p = n->getCoord();
      box.min = QRNReal3D(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
      box.max = QRNReal3D(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
    }
    return box;
  }
  // The patches' area and extent, from their meshes.
  double meshedArea(QRNBox& box)
  {
    for (QRNPatch* p : patches)
      EXPECT_EQ(p->computeMesh("MoM", 0, 0.1, 0), 1);
    double area = 0.0;
    box = QRNBox();
    for (const QRNMeshElem* e : skin.getMeshElements(0)) {
      for (int k = 1; k + 1 < e->numVerts; ++k)
        area += 0.5 * (e->verts[k]->coord() - e->verts[0]->coord())
                          .cross(e->verts[k + 1]->coord() - e->verts[0]->coord())
                          .norm();
      for (int k = 0; k < e->numVerts; ++k) {
        const QRNReal3D p = e->verts[k]->coord();
        box.min = QRNReal3D(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
        box.max = QRNReal3D(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
      }
    }
    return area;
  }
  QRNBox patchBox() const
  {
    QRNBox box;
    for (const QRNPatch* p : patches) {
      const QRNBox b = p->getBox();
      box.min = QRNReal3D(std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y), std::min(box.min.z, b.min.z));
      box.max = QRNReal3D(std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y), std::max(box.max.z, b.max.z));
    }
    return box;
  }
};

void expectBox(const QRNBox& box, const QRNReal3D& min, const QRNReal3D& max, double tol, const char* name)
{
  EXPECT_NEAR(box.min.x, min.x, tol) << name;
  EXPECT_NEAR(box.min.y, min.y, tol) << name;
  EXPECT_NEAR(box.min.z, min.z, tol) << name;
  EXPECT_NEAR(box.max.x, max.x, tol) << name;
  EXPECT_NEAR(box.max.y, max.y, tol) << name;
  EXPECT_NEAR(box.max.z, max.z, tol) << name;
}

const char* const kLineX = "110,0.,0.,0.,2.,0.,0.;";

// A surface's data as the parameter text of a Rational B-Spline Surface.
std::string surfaceEntity(const QRNNURBSSurface& surface)
{
  const int nu = surface.getNumUControlPoints();
  const int nv = surface.getNumVControlPoints();
  const int du = static_cast<int>(surface.getUKnots().size()) - nu - 1;
  const int dv = static_cast<int>(surface.getVKnots().size()) - nv - 1;
  std::string text = "128," + std::to_string(nu - 1) + "," + std::to_string(nv - 1) + "," + std::to_string(du) + "," +
                     std::to_string(dv) + ",0,0,0,0,0";
  char buffer[64];
  auto add = [&](double value) {
    std::snprintf(buffer, sizeof buffer, ",%.17g", value);
    text += buffer;
  };
  for (double t : surface.getUKnots())
    add(t);
  for (double t : surface.getVKnots())
    add(t);
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
      add(surface.getWeights()(i, j));
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const QRNReal3D& p = surface.getControlPoints()(i, j);
      add(p.x);
      add(p.y);
      add(p.z);
    }
  return text + ",0.,1.,0.,1.;";
}

} // namespace

// Free and used lines: an edge in the entity's group, none for a line an
// edge list, a composite curve bounding a plane or a boundary consumes.
TEST(IgesImportTest, LinesAndTheirUsers)
{
  {
    IgesFixture file;
    file.add(110, kLineX, 3);
    Imported in(file);
    ASSERT_TRUE(in.result);
    ASSERT_EQ(in.edges.size(), 1u);
    EXPECT_EQ(in.edges[0]->group, 3);
    EXPECT_EQ(in.nodes.size(), 2u);
  }
  {
    IgesFixture file;
    file.add(110, kLineX, 0);
    Imported in(file);
    ASSERT_EQ(in.edges.size(), 1u);
    EXPECT_EQ(in.edges[0]->group, 1);
  }
  {
    IgesFixture file;
    const int a = file.add(110, "110,0.,0.,0.,2.,0.,0.;", 3);
    const int b = file.add(110, "110,2.,0.,0.,0.,2.,0.;", 3);
    const int c = file.add(110, "110,0.,2.,0.,0.,0.,0.;", 3);
    const int loop = file.add(102, "102,3," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ";");
    file.add(108, "108,0.,0.,1.,0.," + std::to_string(loop) + ",0,0.,0.,0.,1.;", 4, 0, 1);
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.patches[0]->getGroup(), 4);
    EXPECT_EQ(in.freeEdges(), 0);
    expectBox(in.patchBox(), {0, 0, 0}, {2, 2, 0}, 1e-9, "plane");
  }
  {
    // Inserted last to first: the skin puts the newest first, so the main
    // list comes out in directory order.
    IgesFixture file;
    file.add(110, "110,0.,0.,0.,1.,0.,0.;");
    file.add(110, "110,0.,5.,0.,1.,5.,0.;");
    Imported in(file);
    ASSERT_EQ(in.edges.size(), 2u);
    EXPECT_EQ(in.edges[0]->firstNode->getCoord().y, 0.0);
    EXPECT_EQ(in.edges[1]->firstNode->getCoord().y, 5.0);
  }
  {
    // A composite curve nothing else uses keeps its members as edges.
    IgesFixture file;
    const int a = file.add(110, "110,0.,0.,0.,1.,0.,0.;");
    const int b = file.add(110, "110,1.,0.,0.,1.,1.,0.;");
    const int arc = file.add(100, "100,0.,1.,1.,1.,0.,2.,1.;");
    file.add(102, "102,3," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(arc) + ";");
    Imported in(file);
    EXPECT_EQ(in.freeEdges(), 3);
  }
  {
    IgesFixture file;
    const int a = file.add(110, kLineX);
    file.add(504, "504,1," + std::to_string(a) + ",0,0,0,0;");
    Imported in(file);
    EXPECT_TRUE(in.edges.empty());
  }
}

// Copious data: a path placed by its matrix, a closed polygon, and forms
// and types the reader leaves alone.
TEST(IgesImportTest, CopiousData)
{
  {
    IgesFixture file;
    // A quarter turn about z, then (10, 0, 0).
    const int m = file.add(124, "124,0.,-1.,0.,10.,1.,0.,0.,0.,0.,0.,1.,0.;");
    file.add(106, "106,2,5,0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,4.,0.,0.;", 2, m, 12);
    Imported in(file);
    EXPECT_EQ(in.edges.size(), 4u);
    ASSERT_EQ(in.nodes.size(), 5u);
    for (const QRNNode* n : in.nodes) {
      EXPECT_NEAR(n->getCoord().x, 10.0, 1e-12);
      EXPECT_NEAR(n->getCoord().y, std::round(n->getCoord().y), 1e-12);
      EXPECT_GE(n->getCoord().y, 0.0);
      EXPECT_LE(n->getCoord().y, 4.0);
    }
  }
  {
    IgesFixture file;
    file.add(106, "106,2,4,0.,0.,0.,1.,0.,0.,0.,1.,0.,0.,0.,0.;", 5, 0, 63);
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.patches[0]->getGroup(), 5);
    EXPECT_EQ(in.edges.size(), 3u);
    expectBox(in.patchBox(), {0, 0, 0}, {1, 1, 0}, 1e-9, "triangle");
  }
  {
    IgesFixture file;
    file.add(106, "106,2,2,0.,0.,0.,1.,0.,0.;", 0, 0, 40);
    file.add(108, "108,0.,0.,1.,0.,0,0,0.,0.,0.,1.;", 0, 0, 0);
    file.add(122, "122,1,0.,0.,1.;");
    Imported in(file);
    EXPECT_TRUE(in.result);
    EXPECT_TRUE(in.edges.empty());
    EXPECT_TRUE(in.patches.empty());
  }
}

// Points, matrix chains (with a cycle) and units: p' = s (R p + T).
TEST(IgesImportTest, PlacementAndUnits)
{
  struct Case
  {
    const char* name;
    int units;
    std::function<void(IgesFixture&)> build;
    QRNReal3D expected;
  };
  const Case cases[] = {
      {"D exponent", 6, [](IgesFixture& f) { f.add(116, "116,1.25D+01,0.,0.;"); }, {12.5, 0, 0}},
      {"millimetres", 2, [](IgesFixture& f) { f.add(116, "116,1000.,0.,2000.;"); }, {1, 0, 2}},
      {"inches", 1, [](IgesFixture& f) { f.add(116, "116,100.,0.,0.;"); }, {2.54, 0, 0}},
      {"chain with a cycle", 6,
       [](IgesFixture& f) {
         // Point -> A (shift by x) -> B (quarter turn) -> A again: stops there.
         const int a = f.next();
         const int b = a + 2;
         f.add(124, "124,1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.;", 0, b);
         f.add(124, "124,0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.;", 0, a);
         f.add(116, "116,1.,0.,0.;", 0, a);
       },
       {0, 2, 0}},
      {"matrix in millimetres", 2,
       [](IgesFixture& f) {
         const int a = f.add(124, "124,1.,0.,0.,1000.,0.,1.,0.,0.,0.,0.,1.,0.;");
         f.add(116, "116,1000.,0.,0.;", 0, a);
       },
       {2, 0, 0}},
  };
  for (const Case& c : cases) {
    IgesFixture file(c.units);
    c.build(file);
    Imported in(file);
    ASSERT_EQ(in.nodes.size(), 1u) << c.name;
    EXPECT_NEAR(in.nodes[0]->getCoord().x, c.expected.x, 1e-12) << c.name;
    EXPECT_NEAR(in.nodes[0]->getCoord().y, c.expected.y, 1e-12) << c.name;
    EXPECT_NEAR(in.nodes[0]->getCoord().z, c.expected.z, 1e-12) << c.name;
  }
}

// Cylinders, cones and spheres: placed by their matrices, any axis, each once.
TEST(IgesImportTest, Quadrics)
{
  struct Case
  {
    const char* name;
    std::function<void(IgesFixture&)> build;
    size_t leastPatches;
    QRNReal3D min, max;
  };
  const Case cases[] = {
      {"cylinder moved up",
       [](IgesFixture& f) {
         const int m = f.add(124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,5.;");
         f.add(154, "154,2.,1.,0.,0.,0.,0.,0.,1.;", 0, m);
       },
       1, {-1, -1, 5}, {1, 1, 7}},
      {"cylinder along y", [](IgesFixture& f) { f.add(154, "154,2.,1.,0.,0.,0.,0.,1.,0.;"); }, 1, {-1, 0, -1}, {1, 2, 1}},
      {"cone", [](IgesFixture& f) { f.add(156, "156,3.,2.,1.,0.,0.,0.,1.,0.,0.;"); }, 1, {0, -2, -2}, {3, 2, 2}},
      {"cone of equal radii", [](IgesFixture& f) { f.add(156, "156,3.,1.,1.,0.,0.,0.,0.,0.,1.;"); }, 1, {-1, -1, 0}, {1, 1, 3}},
      {"three spheres",
       [](IgesFixture& f) {
         f.add(158, "158,1.,0.,0.,0.;");
         f.add(158, "158,1.,5.,0.,0.;");
         f.add(158, "158,1.,10.,0.,0.;");
       },
       6, {-1, -1, -1}, {11, 1, 1}},
  };
  for (const Case& c : cases) {
    IgesFixture file;
    c.build(file);
    Imported in(file);
    EXPECT_GE(in.patches.size(), c.leastPatches) << c.name;
    expectBox(in.patchBox(), c.min, c.max, 1e-6, c.name);
  }
}

// Swept surfaces: extrusion, revolution about a line and a solid of revolution.
TEST(IgesImportTest, SweptSurfaces)
{
  {
    IgesFixture file;
    const int line = file.add(110, kLineX, 2);
    file.add(164, "164," + std::to_string(line) + ",3.,0.,0.,1.;", 6);
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.patches[0]->getGroup(), 6);
    expectBox(in.patchBox(), {0, 0, 0}, {2, 0, 3}, 1e-9, "extrusion");
    // The profile is inserted as an edge too: the skin finds it among the
    // patch's four and adds no fifth.
    EXPECT_EQ(in.edges.size(), 4u);
  }
  {
    IgesFixture file;
    const int axis = file.add(110, "110,0.,0.,0.,0.,0.,1.;");
    const int generatrix = file.add(110, "110,1.,0.,0.,1.,0.,1.;");
    file.add(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) + ",0.,1.5707963267948966;");
    Imported in(file);
    ASSERT_FALSE(in.patches.empty());
    expectBox(in.nodeBox(), {0, 0, 0}, {1, 1, 1}, 1e-6, "quarter revolution");
    EXPECT_EQ(in.freeEdges(), 0);
  }
  {
    IgesFixture file;
    const int other = file.add(110, "110,5.,5.,5.,6.,5.,5.;");
    const int generatrix = file.add(110, "110,1.,0.,0.,1.,0.,1.;");
    file.add(162, "162," + std::to_string(generatrix) + ",0.25,0.,0.,0.,0.,0.,1.;");
    Imported in(file);
    ASSERT_FALSE(in.patches.empty());
    expectBox(in.nodeBox(), {0, 0, 0}, {6, 5, 5}, 1e-6, "solid of revolution");
    // Only the generatrix is used: the other line stays a free edge.
    EXPECT_EQ(in.freeEdges(), 1);
    (void)other;
  }
}

// Revolution angles as writers give them: a whole turn written with ten
// digits, one swept from 2π to 4π, a span across angle 0; and the surface's
// own matrix.
TEST(IgesImportTest, RevolutionAnglesAndPlacement)
{
  const double pi = 3.14159265358979323846;
  struct Row
  {
    const char* name;
    const char* angles;
    bool moved;
    double area;
    QRNReal3D min, max;
  };
  const Row rows[] = {
    {"whole turn, ten digits", "0.,6.283185307", false, 2 * pi, {-1, -1, 0}, {1, 1, 1}},
    {"2π to 4π", "6.283185307,12.566370614", false, 2 * pi, {-1, -1, 0}, {1, 1, 1}},
    {"across angle 0", "4.712388980,7.853981634", false, pi, {0, -1, 0}, {1, 1, 1}},
    {"placed by its matrix", "0.,1.570796327", true, pi / 2, {-1, 0, 5}, {0, 1, 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    IgesFixture file;
    // A quarter turn about z and a lift of 5.
    const int matrix = row.moved ? file.add(124, "124,0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,5.;") : 0;
    const int axis = file.add(110, "110,0.,0.,0.,0.,0.,1.;");
    const int generatrix = file.add(110, "110,1.,0.,0.,1.,0.,1.;");
    file.add(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) + "," + row.angles + ";", 0,
             matrix);
    Imported in(file);
    ASSERT_FALSE(in.patches.empty());
    QRNBox box;
    EXPECT_NEAR(in.meshedArea(box), row.area, 0.01 * row.area);
    expectBox(box, row.min, row.max, 1e-6, row.name);
  }
}

// A trimmed surface whose curve on the surface has no parameter-space curve:
// the model-space curve (an arc, placed by its matrix) trims it, as its outer
// boundary or as a hole. A curve off the surface trims nothing.
TEST(IgesImportTest, TrimmedByModelSpaceCurve)
{
  const double pi = 3.14159265358979323846;
  const std::string square = "128,1,1,1,1,0,0,1,0,0,-1.,-1.,1.,1.,-1.,-1.,1.,1.,1.,1.,1.,1.,-1.,-1.,0.,1.,-1.,0.,"
                             "-1.,1.,0.,1.,1.,0.,-1.,1.,-1.,1.;";
  struct Row
  {
    const char* name;
    const char* arc;
    const char* matrix;
    double area;
    QRNReal3D min, max;
    // The arc itself stays a free edge; on the patch's boundary it is one of its edges.
    int freeEdges;
    bool inner = false;
  };
  const Row rows[] = {
    {"circle", "100,0.,0.,0.,0.5,0.,0.5,0.;", nullptr, pi / 4, {-0.5, -0.5, 0}, {0.5, 0.5, 0}, 0},
    {"circle moved by its matrix", "100,0.,0.,0.,0.5,0.,0.5,0.;", "124,1.,0.,0.,0.2,0.,1.,0.,0.,0.,0.,1.,0.;",
     pi / 4, {-0.3, -0.5, 0}, {0.7, 0.5, 0}, 0},
    {"circle off the surface", "100,1.,0.,0.,0.5,0.,0.5,0.;", nullptr, 4.0, {-1, -1, 0}, {1, 1, 0}, 1},
    // The circle as a hole in the untrimmed square.
    {"hole", "100,0.,0.,0.,0.5,0.,0.5,0.;", nullptr, 4.0 - pi / 4, {-1, -1, 0}, {1, 1, 0}, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    IgesFixture file;
    const int s = file.add(128, square);
    const int matrix = row.matrix ? file.add(124, row.matrix) : 0;
    const int arc = file.add(100, row.arc, 0, matrix);
    const int on = file.add(142, "142,0," + std::to_string(s) + ",0," + std::to_string(arc) + ",2;");
    file.add(144, "144," + std::to_string(s) + (row.inner ? ",0,1,0," : ",1,0,") + std::to_string(on) + ";");
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.freeEdges(), row.freeEdges);
    QRNBox box;
    EXPECT_NEAR(in.meshedArea(box), row.area, 0.01 * row.area);
    expectBox(box, row.min, row.max, 1e-3, row.name);
  }
}

// Messages: the dictionary shown as an error-type message (type 2, the
// user's), a Boundary counted as trimmed and loop, an unreadable file
// refused with the path named.
TEST(IgesImportTest, Messages)
{
  {
    Messages messages;
    IgesFixture file;
    file.add(141, "141,1,1,0,0;");
    Imported in(file);
    ASSERT_FALSE(Messages::list().empty());
    const std::string& first = Messages::list().front();
    EXPECT_EQ(first.rfind("2:Dictionary:\n", 0), 0u) << first;
    EXPECT_NE(first.find("\n1 trimmed\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\n1 loops\n"), std::string::npos) << first;
  }
  {
    Messages messages;
    QRNSkin skin;
    EXPECT_FALSE(skin.loadIGESModel("/nonexistent/part.igs"));
    EXPECT_EQ(Messages::list(), std::vector<std::string>{"2:Cannot open /nonexistent/part.igs"});
  }
  {
    Messages messages;
    IgesFixture file;
    file.add(116, "116,1.,0.;");
    file.add(116, "116,2.,0.,0.;");
    Imported in(file);
    EXPECT_EQ(in.nodes.size(), 1u);
    ASSERT_EQ(Messages::list().size(), 2u);
    EXPECT_EQ(Messages::list()[1], "4:IGES import: 1 entities refused, 0 skipped for a bad directory pointer, 0 cut short by the file");
  }
}

// Nothing read is dropped without a word: entity types the reader does not
// read are counted by type, and geometry the skin makes nothing of is
// counted, with the model's span when the file's units put it below the
// skin's tolerance (a part drawn in millimetres 0.1 across: once true, 0
// patches and no message but the dictionary).
TEST(IgesImportTest, UnreadAndDroppedEntitiesAreNamed)
{
  const struct
  {
    const char* name;
    int units;
    std::function<void(IgesFixture&)> build;
    const char* message;
  } cases[] = {
      {"parametric spline surfaces", 6,
       [](IgesFixture& f) {
         for (int k = 0; k < 4; ++k)
           f.add(114, "114,1,1,1,1,0.,1.,0.,1.;");
         f.add(110, kLineX);
       },
       "2:IGES import: 4 entities not read (4 of type 114)"},
      {"a part below the tolerance", 2, [](IgesFixture& f) { f.add(110, "110,0.,0.,0.,0.1,0.,0.;"); },
       "2:IGES import: 1 entities made nothing in the skin: in metres (0.001 per unit of the file) the model spans "
       "0.0001 m, below the skin's tolerance of 0.001 m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    IgesFixture file(c.units);
    c.build(file);
    Imported in(file);
    const auto& list = Messages::list();
    EXPECT_NE(std::find(list.begin(), list.end(), std::string(c.message)), list.end())
        << ::testing::PrintToString(list);
  }
}

// A file of many kinds cut after every line, and with an absurd line count:
// each import ends, true, and keeps what is whole.
TEST(IgesImportTest, DamagedFiles)
{
  IgesFixture file;
  const int surface = file.add(128, "128,1,1,1,1,0,0,1,0,0,0.,0.,2.,2.,0.,0.,2.,2.,1.,1.,1.,1.,0.,0.,0.,2.,0.,0.,0.,2.,0.,"
                                    "2.,2.,0.,0.,2.,0.,2.;");
  const int a = file.add(110, "110,0.5,0.5,0.,1.5,0.5,0.;");
  const int b = file.add(110, "110,1.5,0.5,0.,1.5,1.5,0.;");
  const int c = file.add(110, "110,1.5,1.5,0.,0.5,0.5,0.;");
  const int loop = file.add(102, "102,3," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ";");
  const int onSurface = file.add(142, "142,0," + std::to_string(surface) + "," + std::to_string(loop) + ",0,1;");
  file.add(144, "144," + std::to_string(surface) + ",1,0," + std::to_string(onSurface) + ";");
  file.add(100, "100,0.,0.,0.,1.,0.,0.,1.;");
  file.add(158, "158,1.,5.,0.,0.;");
  const int big = file.add(116, "116,1.,2.,3.;");
  file.add(116, "116,4.,5.,6.;");
  const std::vector<std::string> lines = file.lines();
  for (size_t keep = 0; keep <= lines.size(); ++keep) {
    const std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));
    Imported in(file.write(cut));
    EXPECT_TRUE(in.result) << keep;
  }
  file.overrides.push_back({big, 1000000000, -1});
  Imported in(file);
  EXPECT_TRUE(in.result);
  ASSERT_EQ(in.nodes.size() >= 1, true);
  bool found = false;
  for (const QRNNode* n : in.nodes)
    found = found || (n->getCoord().x == 4.0 && n->getCoord().z == 6.0);
  EXPECT_TRUE(found);
}

// NURBS surfaces: untrimmed, and a plate with a hole whose boundary curves
// stay out of the free edges.
TEST(IgesImportTest, NurbsSurfaces)
{
  const std::string plate = "128,1,1,1,1,0,0,1,0,0,0.,0.,4.,4.,0.,0.,4.,4.,1.,1.,1.,1.,0.,0.,0.,4.,0.,0.,0.,4.,0.,"
                            "4.,4.,0.,0.,4.,0.,4.;";
  {
    IgesFixture file;
    file.add(128, plate, 7);
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.patches[0]->getGroup(), 7);
    EXPECT_EQ(in.freeEdges(), 0);
    expectBox(in.nodeBox(), {0, 0, 0}, {4, 4, 0}, 1e-9, "untrimmed");
  }
  {
    IgesFixture file;
    const int s = file.add(128, plate, 7);
    const int p[4] = {file.add(110, "110,0.,0.,0.,4.,0.,0.;"), file.add(110, "110,4.,0.,0.,4.,4.,0.;"),
                      file.add(110, "110,4.,4.,0.,0.,4.,0.;"), file.add(110, "110,0.,4.,0.,0.,0.,0.;")};
    const std::string members = std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
                                "," + std::to_string(p[3]);
    const int outer = file.add(102, "102,4," + members + ";");
    const int model = file.add(102, "102,4," + members + ";");
    const int hole = file.add(126, "126,4,1,0,0,1,0,0.,0.,1.,2.,3.,4.,4.,1.,1.,1.,1.,1.,1.,1.,0.,3.,1.,0.,3.,3.,0.,"
                                   "1.,3.,0.,1.,1.,0.;");
    const int outerOn = file.add(142, "142,0," + std::to_string(s) + "," + std::to_string(outer) + "," +
                                          std::to_string(model) + ",1;");
    const int innerOn = file.add(142, "142,0," + std::to_string(s) + "," + std::to_string(hole) + ",0,1;");
    file.add(144, "144," + std::to_string(s) + ",1,1," + std::to_string(outerOn) + "," + std::to_string(innerOn) + ";");
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    EXPECT_EQ(in.freeEdges(), 0);
    const QRNSurface* surface = in.patches[0]->surface;
    ASSERT_NE(surface, nullptr);
    int external = 0, internal = 0;
    for (const QRNBoundaryLoop& loop : surface->boundaryLoops)
      (loop.external ? external : internal) += 1;
    EXPECT_EQ(internal, 1);
    EXPECT_LE(external, 1);
  }
  {
    // A closed surface (a whole cylinder) trimmed to a band by a Boundary:
    // one patch that keeps its loop, not two halves without it.
    QRNSkin maker;
    std::unique_ptr<QRNNURBSSurface> cylinder(
        QRNNURBSSurface::createCone(QRNReal3D(0, 0, 0), QRNMatrix3D(), 2.0, 1.0, 1.0, &maker));
    ASSERT_TRUE(cylinder);
    IgesFixture file;
    const int s = file.add(128, surfaceEntity(*cylinder));
    const int a = file.add(110, "110,0.1,0.2,0.,0.4,0.2,0.;");
    const int b = file.add(110, "110,0.4,0.2,0.,0.4,0.8,0.;");
    const int c = file.add(110, "110,0.4,0.8,0.,0.1,0.8,0.;");
    const int d = file.add(110, "110,0.1,0.8,0.,0.1,0.2,0.;");
    std::string members;
    for (int m : {a, b, c, d})
      members += "," + std::to_string(m) + ",1,1," + std::to_string(m);
    file.add(141, "141,1,1," + std::to_string(s) + ",4" + members + ";");
    Imported in(file);
    ASSERT_EQ(in.patches.size(), 1u);
    ASSERT_NE(in.patches[0]->surface, nullptr);
    EXPECT_EQ(in.patches[0]->surface->boundaryLoops.size(), 1u);
    EXPECT_EQ(in.freeEdges(), 0);
  }
}
