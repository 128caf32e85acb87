// Mesh mirrors beside NumPy's reflection and shapely's half-plane clip,
// the wire cuts, and the canonical objects paired with the items they
// overlap or contain.

#include "MeshEditFixture.h"

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNFSS.h>
#include <Basics/QRNComputation.h>

#include <cmath>
#include <list>
#include <random>
#include <set>
#include <tuple>

using namespace MeshEdit;

namespace {

using Key = PointKey;

std::set<Key> vertexKeys(QRNMesh2D* mesh)
{
  std::set<Key> out;
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    for (int k = 0; k < e->numVerts; ++k)
      out.insert(pointKey(e->verts[k]->position));
  return out;
}

std::set<Key> numpyMirror(const QRNReal3D& p, const QRNReal3D& n, const std::vector<QRNReal3D>& points)
{
  std::ostringstream head;
  head.precision(17);
  put(head, p);
  put(head, n);
  std::set<Key> keys;
  for (const QRNReal3D& v : checkedPoints("mirror.py", head.str(), points))
    keys.insert(pointKey(v));
  return keys;
}

class Totals : public QRNComputation
{
public:
  void setTotal(double value) override
  {
    totals.push_back(value);
    QRNComputation::setTotal(value);
  }
  std::vector<double> totals;
};

double area(QRNMesh2D* mesh)
{
  double a = 0;
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    a += e->getArea();
  return a;
}

// Whole meshes on the kept side come back doubled by their images: a group
// mesh into itself, a patch mesh into its group's mesh.
TEST(MirrorTest, WholeMeshImagesMatchNumpyForRandomNormals)
{
  std::mt19937 random(144);
  std::normal_distribution<double> gauss;
  std::uniform_real_distribution<double> unit(-0.5, 0.5);
  for (int round = 0; round < 4; ++round) {
    EditSkin s;
    QRNPatch* patch = s.gridPatch(2, 2, 0.5);
    s.commit();
    std::vector<QRNReal3D> points;
    for (int t = 0; t < 3; ++t) {
      const QRNReal3D a(unit(random), unit(random), unit(random));
      s.groupTriangle(1, a, a + QRNReal3D(0.2, 0, 0.05), a + QRNReal3D(0, 0.2, -0.05));
    }
    const QRNReal3D n(gauss(random), gauss(random), gauss(random));
    QRNReal3D p = n * (4.0 / n.norm());
    const std::set<Key> own = vertexKeys(s.skin.getGroup(1)->getSurfaceMesh());
    std::vector<QRNReal3D> originals;
    for (QRNMeshElem* e : s.skin.getMeshElements(0))
      for (int k = 0; k < e->numVerts; ++k)
        originals.push_back(e->verts[k]->position);
    const std::size_t elements = s.skin.getMeshElements(0).size();
    for (int check = 1; check <= 18; ++check)
      s.skin.markCheckPassed(check);

    Totals progress;
    s.skin.symmetrizeMesh(p, n, 1e-6, 0, progress);
    // Two slices per group, one for the patch mesh; boundary edges do not count.
    EXPECT_EQ(progress.totals.front(), 2 * 2 + 1);
    std::set<Key> images;
    for (QRNMesh2D* m : {s.skin.getGroup(1)->getSurfaceMesh(), s.skin.getGroup(2)->getSurfaceMesh()})
      for (const Key& k : vertexKeys(m))
        if (!own.count(k))
          images.insert(k);
    EXPECT_EQ(images, numpyMirror(p, n, originals)) << round;
    EXPECT_EQ(s.skin.getMeshElements(0).size(), 2 * elements);
    EXPECT_EQ(patch->mesh->getNumElements(), 8);
    EXPECT_FALSE(s.skin.getChecksPassed().count(5));

    // A zero normal leaves everything, checks included.
    for (int check = 1; check <= 18; ++check)
      s.skin.markCheckPassed(check);
    const std::vector<double> before = s.skin.getMeshElementsCoordinates();
    s.skin.symmetrizeMesh(p, QRNReal3D(), 1e-6, 0, progress);
    s.skin.symmetrizeMeshOld(p, QRNReal3D(), true, 0, progress);
    std::list<QRNObject*> e{s.skin.getMeshElements(0).front()}, w, c;
    QRNReal3D zero;
    s.skin.symmetrizeMeshElements(e, w, c, p, zero, 1e-6, progress);
    EXPECT_EQ(s.skin.getMeshElementsCoordinates(), before);
    EXPECT_EQ(s.skin.getChecksPassed().size(), 18u);
  }
}

// The half-plane x <= 0.3 is kept: the kept part is shapely's clip (a
// quadrilateral stays one while four corners are left), and its image
// fills the other side.
TEST(MirrorTest, StraddlingElementKeepsShapelysClip)
{
  struct Case
  {
    const char* name;
    std::vector<QRNReal3D> corners;
    const char* polygon;
    int keptElements;
  };
  const Case cases[] = {
      {"triangle", {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)}, "0 0 1 0 0 1", 2},
      {"quadrilateral", {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)},
       "0 0 1 0 1 1 0 1", 1},
  };
  for (const Case& c : cases) {
    EditSkin s;
    QRNMeshElem* t = c.corners.size() == 3 ? s.groupTriangle(1, c.corners[0], c.corners[1], c.corners[2]) : nullptr;
    if (!t) {
      ASSERT_EQ(s.skin.addMeshQuad(1, c.corners.data()), 1);
      t = s.skin.getGroup(1)->getSurfaceMesh()->firstElement;
    }
    t->fss = new QRNFSS(&s.skin);
    t->fss->element = t;
    t->setFSSorientation(QRNReal3D(0.6, 0.8, 0));
    std::list<QRNObject*> elements{t}, wires, objects;
    QRNReal3D p(0.3, 5, 0), n(2, 0, 0);
    QRNComputation progress;
    s.skin.symmetrizeMeshElements(elements, wires, objects, p, n, 1e-6, progress);
    EXPECT_EQ(n, QRNReal3D(1, 0, 0));

    const std::vector<double> clip = numbers(runChecker("clip.py", std::string("1 0 0.3\n") + c.polygon + "\n"));
    ASSERT_FALSE(clip.empty());
    double keptArea = 0;
    std::set<Key> kept;
    EXPECT_EQ(elements.size(), static_cast<std::size_t>(c.keptElements)) << c.name;
    for (QRNObject* o : elements) {
      auto* e = dynamic_cast<QRNMeshElem*>(o);
      ASSERT_NE(e, nullptr);
      keptArea += e->getArea();
      for (int k = 0; k < e->numVerts; ++k)
        kept.insert(pointKey(e->verts[k]->position));
      EXPECT_EQ(e->getFSSorientation(), QRNReal3D(0.6, 0.8, 0)) << c.name;
    }
    std::set<Key> expected;
    for (std::size_t i = 1; i + 1 < clip.size(); i += 2)
      expected.insert(pointKey(QRNReal3D(clip[i], clip[i + 1], 0)));
    EXPECT_NEAR(keptArea, clip[0], 1e-12) << c.name;
    EXPECT_EQ(kept, expected) << c.name;
    // Kept part and image: twice the clipped area, mirrored about x = 0.3,
    // the images' cell orientation o - 2 (o.n) n.
    QRNMesh2D* mesh = s.skin.getGroup(1)->getSurfaceMesh();
    EXPECT_NEAR(area(mesh), 2 * clip[0], 1e-12) << c.name;
    std::set<Key> all = vertexKeys(mesh);
    for (const Key& k : expected)
      EXPECT_TRUE(all.count(Key(std::llround(0.6e8) - std::get<0>(k), std::get<1>(k), std::get<2>(k)))) << c.name;
    int images = 0;
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      if (std::find(elements.begin(), elements.end(), e) == elements.end()) {
        ++images;
        ASSERT_NE(e->getFSS(), nullptr) << c.name;
        EXPECT_EQ(e->getFSS()->element, e);
        EXPECT_EQ(e->getFSSorientation(), QRNReal3D(-0.6, 0.8, 0)) << c.name;
      }
    EXPECT_EQ(images, c.keptElements) << c.name;
  }
}

// A corner within the tolerance of the plane is snapped onto it and is its
// own image: the triangle and its image share it.
TEST(MirrorTest, CornerNearThePlaneIsSnappedAndShared)
{
  const double tol = 1e-3;
  EditSkin s;
  QRNMeshElem* t = s.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(0.3 + 0.4 * tol, 0.5, 0), QRNReal3D(0, 1, 0));
  QRNMeshVert* near = t->verts[1];
  std::list<QRNObject*> elements{t}, wires, objects;
  QRNReal3D p(0.3, 0, 0), n(1, 0, 0);
  QRNComputation progress;
  s.skin.symmetrizeMeshElements(elements, wires, objects, p, n, tol, progress);
  EXPECT_EQ(near->position.x, 0.3);
  ASSERT_EQ(elements.size(), 1u);
  QRNMesh2D* mesh = s.skin.getGroup(1)->getSurfaceMesh();
  ASSERT_EQ(mesh->getNumElements(), 2);
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    EXPECT_NE(std::find(e->verts, e->verts + 3, near), e->verts + 3);
  // The image runs the other way round, so its normal is the mirrored normal
  // (here, for a plane along z, the same one).
  EXPECT_EQ(mesh->firstElement->getNormal(), mesh->firstElement->next->getNormal());
  EXPECT_NEAR(std::fabs(mesh->firstElement->getNormal().z), 1.0, 1e-12);
}

TEST(MirrorTest, WiresAreDroppedKeptOrCutAtThePlane)
{
  struct Case
  {
    const char* name;
    QRNReal3D a, b;
    std::size_t listed;
    int wiresAfter;
    double imageLength;
  };
  const Case cases[] = {
      {"dropped side", QRNReal3D(0.5, 0, 0), QRNReal3D(0.8, 0, 0), 0, 0, 0},
      {"in the plane", QRNReal3D(0.3, 0, 0), QRNReal3D(0.3, 1, 0), 1, 1, 0},
      {"kept side", QRNReal3D(0, 0, 0), QRNReal3D(0.1, 1, 0), 1, 2, std::hypot(0.1, 1)},
      {"through", QRNReal3D(0, 2, 0), QRNReal3D(1, 2, 0), 1, 2, 0.3},
      {"through backwards", QRNReal3D(1, 3, 0), QRNReal3D(0.1, 3, 0), 1, 2, 0.2},
  };
  for (const Case& c : cases) {
    EditSkin s;
    QRNMeshWire* w = s.groupWire(1, c.a, c.b);
    std::list<QRNObject*> elements, wires{w}, objects;
    QRNReal3D p(0.3, 0, 0), n(1, 0, 0);
    QRNComputation progress;
    s.skin.symmetrizeMeshElements(elements, wires, objects, p, n, 1e-6, progress);
    EXPECT_EQ(wires.size(), c.listed) << c.name;
    QRNMesh1D* mesh = s.skin.getGroup(1)->getWireMesh();
    EXPECT_EQ(mesh->numWires, c.wiresAfter) << c.name;
    for (QRNObject* o : wires) {
      auto* kept = dynamic_cast<QRNMeshWire*>(o);
      ASSERT_NE(kept, nullptr);
      for (QRNMeshVert* v : kept->verts)
        EXPECT_LE(v->position.x, 0.3 + 1e-12) << c.name;
    }
    if (c.wiresAfter == 2) {
      // The image lies on the far side, as long as the kept part.
      QRNMeshWire* image = nullptr;
      for (QRNMeshWire* x = mesh->firstWire; x; x = x->next)
        if (std::find(wires.begin(), wires.end(), x) == wires.end())
          image = x;
      ASSERT_NE(image, nullptr) << c.name;
      EXPECT_NEAR(image->getLength(), c.imageLength, 1e-12) << c.name;
      for (QRNMeshVert* v : image->verts)
        EXPECT_GE(v->position.x, 0.3 - 1e-12) << c.name;
    }
  }
}

TEST(MirrorTest, CanonicalObjectsPairWithWhatTheyOverlapOrContain)
{
  EditSkin s;
  QRNMeshElem* inside = s.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(0.5, 0, 0), QRNReal3D(0, 0.5, 0));
  s.groupTriangle(1, QRNReal3D(10, 0, 0), QRNReal3D(11, 0, 0), QRNReal3D(10, 1, 0));
  QRNMeshWire* wire = s.groupWire(1, QRNReal3D(-0.5, 0, 0), QRNReal3D(-0.5, 0.5, 0));
  std::vector<QRNMeshElem*> e;
  std::vector<QRNMeshWire*> w;
  std::vector<QRNMeshCanonicalObj*> eo, wo;
  s.skin.getCanonicalOverlap(e, w, eo, wo);
  EXPECT_TRUE(e.empty() && w.empty() && eo.empty() && wo.empty());

  // Two cylinders standing on z = 0 overlap the near triangle and the wire.
  QRNMeshCanonicalObj* first = s.skin.addMeshCanonicalObject(
      new QRNMeshCanonicalCone(&s.skin, 2, 2, 2, 2, QRNReal3D(0, 0, 0), 1, QRNMatrix3D(), 0, 0, 1));
  QRNMeshCanonicalObj* second = s.skin.addMeshCanonicalObject(
      new QRNMeshCanonicalCone(&s.skin, 3, 3, 3, 3, QRNReal3D(0, 0, 0), 2, QRNMatrix3D(), 0, 0, 1));
  ASSERT_NE(first, second);
  s.skin.getCanonicalOverlap(e, w, eo, wo);
  EXPECT_EQ(e, (std::vector<QRNMeshElem*>{inside, inside}));
  EXPECT_EQ(eo, (std::vector<QRNMeshCanonicalObj*>{first, second}));
  EXPECT_EQ(w, (std::vector<QRNMeshWire*>{wire, wire}));
  EXPECT_EQ(wo, (std::vector<QRNMeshCanonicalObj*>{first, second}));

  // Containment: the near triangle lies in the unit sphere, the wire only
  // in the larger one; results are appended to what the vectors held.
  EditSkin t;
  QRNMeshElem* small = t.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(0.5, 0, 0), QRNReal3D(0, 0.5, 0));
  QRNMeshWire* long_ = t.groupWire(1, QRNReal3D(0, 0, 0), QRNReal3D(1.5, 0, 0));
  QRNMeshCanonicalObj* unit = t.skin.addMeshCanonicalObject(
      new QRNMeshCanonicalSphere(&t.skin, 1.0, QRNReal3D(0, 0, 0), 1, false, 0));
  QRNMeshCanonicalObj* big = t.skin.addMeshCanonicalObject(
      new QRNMeshCanonicalSphere(&t.skin, 2.0, QRNReal3D(0, 0, 0), 1, false, 0));
  std::vector<QRNMeshElem*> ce{nullptr};
  std::vector<QRNMeshWire*> cw;
  std::vector<QRNMeshCanonicalObj*> ceo, cwo;
  t.skin.getCanonicalContainment(ce, cw, ceo, cwo);
  EXPECT_EQ(ce, (std::vector<QRNMeshElem*>{nullptr, small, small}));
  EXPECT_EQ(ceo, (std::vector<QRNMeshCanonicalObj*>{unit, big}));
  EXPECT_EQ(cw, (std::vector<QRNMeshWire*>{long_}));
  EXPECT_EQ(cwo, (std::vector<QRNMeshCanonicalObj*>{big}));
}

// The earlier form mirrors the same meshes but adds no canonical image.
TEST(MirrorTest, OldFormKeepsChecksAndCanonicalObjects)
{
  for (bool stepTolerance : {false, true}) {
    EditSkin s;
    s.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
    s.skin.setGroupStep(1, 0.5);
    s.skin.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s.skin, 1.0, QRNReal3D(-3, 0, 0), 1, false, 0));
    Totals progress;
    s.skin.symmetrizeMeshOld(QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 0), stepTolerance, 1, progress);
    EXPECT_EQ(progress.totals.front(), 2);
    EXPECT_EQ(s.skin.getGroup(1)->getSurfaceMesh()->getNumElements(), 2);
    EXPECT_EQ(s.skin.getNCanonicalObjs(), 1);
    std::set<Key> expected = numpyMirror(QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 0),
                                         {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)});
    std::set<Key> all = vertexKeys(s.skin.getGroup(1)->getSurfaceMesh());
    for (const Key& k : expected)
      EXPECT_TRUE(all.count(k));
  }
}

// The canonical images of the whole-mesh mirror: each object's mirror
// joins the list, an object mirrored onto itself is not doubled.
TEST(MirrorTest, CanonicalImagesJoinTheList)
{
  EditSkin s;
  s.skin.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s.skin, 1.0, QRNReal3D(0, 0, 0), 1, false, 0));
  s.skin.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s.skin, 1.0, QRNReal3D(-3, 0, 0), 2, false, 0));
  QRNComputation progress;
  s.skin.symmetrizeMesh(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1e-6, 0, progress);
  ASSERT_EQ(s.skin.getNCanonicalObjs(), 3);
  const QRNBox b = s.skin.getCanonicalObj(2)->box();
  EXPECT_NEAR((b.min.x + b.max.x) / 2, 3.0, 1e-12);
  // Group 2 only: the image of its sphere is held already.
  s.skin.symmetrizeMesh(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1e-6, 2, progress);
  EXPECT_EQ(s.skin.getNCanonicalObjs(), 3);
}

}  // namespace
