// The face list's point test through its box tree, and the vertical hit
// test that skips the ray's distances to sides it clearly misses, beside
// the plain walk over every face and the test that measured every distance,
// kept here as the reference: the same answers on the volume benchmark's
// sphere in a box and on small meshes made to sit on the tree's edges
// (points on faces, grazing rays, points at the test's 1e-8 growth,
// quadrilaterals, upright and degenerate faces, vertices that are not
// finite), and on triangles probed at and around the 1e-8 from their sides.

#include "FaceMeshFixture.h"

#include <SkinForge/QRNMeshFaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

QRNReal3D cornerOf(const QRNMeshElem* e, int i)
{
  const int n = e->numVerts;
  const QRNMeshVert* v = e->verts[((i % n) + n) % n];
  return v ? v->coord() : QRNReal3D();
}

double referenceSegmentDistance(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& q0, const QRNReal3D& q1)
{
  const QRNReal3D d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const double a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  double s = 0.0, t = 0.0;
  if (a <= 1e-32 && e <= 1e-32)
    return r.norm();
  if (a <= 1e-32) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = d1.dot(r);
    if (e <= 1e-32) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = d1.dot(d2), denom = a * e - b * b;
      s = denom > 1e-32 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return ((p0 + s * d1) - (q0 + t * d2)).norm();
}

int referenceHitTest(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const double e = 1e-8;
  const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const double maxZ = std::max({a.z, b.z, c.z});
  if (p.x < minX - e || p.x > maxX + e || p.y < minY - e || p.y > maxY + e || p.z > maxZ + e)
    return 0;
  const QRNReal3D top(p.x, p.y, maxZ + e);
  if (referenceSegmentDistance(p, top, a, b) < e || referenceSegmentDistance(p, top, a, c) < e ||
      referenceSegmentDistance(p, top, b, c) < e)
    return -2;
  const double g = (b.y - c.y) * (a.x - c.x) - (b.x - c.x) * (a.y - c.y);
  if (g == 0.0)
    return -2;
  const double wB = ((a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x)) / g;
  const double wA = ((b.y - c.y) * (p.x - c.x) - (b.x - c.x) * (p.y - c.y)) / g;
  const double h = wA * a.z + wB * b.z + (1.0 - wA - wB) * c.z;
  if (std::fabs(h - p.z) < e)
    return -1;
  if (wA < 0.0 || wB < 0.0 || 1.0 - wA - wB < 0.0)
    return 0;
  return p.z <= h ? 1 : 0;
}

// The walk over every face, in order, as the list did it before its tree.
int referenceContains(const QRNFaceList& list, const QRNReal3D& p)
{
  const double e = 1e-8;
  const QRNBox box = list.getBox();
  for (int axis = 0; axis < 3; ++axis) {
    if (p[axis] < box.min[axis] - e || p[axis] > box.max[axis] + e)
      return 0;
  }
  int hits = 0;
  for (const QRNMeshElemFace& face : list.getFaces()) {
    const QRNMeshElem* el = face.getElement();
    int r[2] = {0, 0};
    if (el->numVerts == 4) {
      r[0] = referenceHitTest(p, cornerOf(el, 1), cornerOf(el, 0), cornerOf(el, 2));
      r[1] = referenceHitTest(p, cornerOf(el, 0), cornerOf(el, 2), cornerOf(el, 3));
    } else {
      r[0] = referenceHitTest(p, cornerOf(el, 0), cornerOf(el, 1), cornerOf(el, 2));
    }
    for (int k = 0; k < (el->numVerts == 4 ? 2 : 1); ++k) {
      if (r[k] < 0)
        return -1;
      hits += r[k];
    }
  }
  return hits % 2;
}

QRNFaceList facesOf(FaceMesh& m)
{
  QRNFaceList list;
  for (auto& e : m.elems)
    list.addFace(QRNMeshElemFace(e.get(), true));
  return list;
}

// Points where a tree could go wrong: vertices' plan positions at several
// heights, nudged by the test's growth and by twice it; the centres of the
// elements and of their sides; random points in the box. Of a large mesh
// about `most` vertices and elements.
std::vector<QRNReal3D> probes(const FaceMesh& m, int randomCount, unsigned seed, std::size_t most)
{
  std::vector<QRNReal3D> out;
  const double nudges[] = {0.0, 1e-8, -1e-8, 2e-8, -2e-8, 1e-9};
  const std::size_t vertexStep = std::max<std::size_t>(1, m.verts.size() / most);
  const std::size_t elementStep = std::max<std::size_t>(1, m.elems.size() / most);
  for (std::size_t k = 0; k < m.verts.size(); k += vertexStep) {
    const QRNReal3D c = m.verts[k]->coord();
    if (!c.isFinite())
      continue;
    for (double dx : nudges)
      for (double dz : {-0.3, 0.0, 1e-8, 0.3})
        out.emplace_back(c.x + dx, c.y - dx, c.z + dz);
  }
  for (std::size_t k = 0; k < m.elems.size(); k += elementStep) {
    const auto& e = m.elems[k];
    QRNReal3D centre;
    for (int i = 0; i < e->numVerts; ++i)
      centre += cornerOf(e.get(), i) / e->numVerts;
    out.push_back(centre - QRNReal3D(0, 0, 0.1));
    out.push_back(centre);
    out.push_back(0.5 * (cornerOf(e.get(), 0) + cornerOf(e.get(), 1)) - QRNReal3D(0, 0, 0.05));
  }
  QRNBox box;
  for (const auto& v : m.verts)
    for (int axis = 0; axis < 3; ++axis)
      if (v->coord().isFinite()) {
        box.min[axis] = std::min(box.min[axis], v->coord()[axis]);
        box.max[axis] = std::max(box.max[axis], v->coord()[axis]);
      }
  std::mt19937 random(seed);
  for (int k = 0; k < randomCount; ++k) {
    QRNReal3D p;
    for (int axis = 0; axis < 3; ++axis)
      p[axis] = std::uniform_real_distribution<double>(box.min[axis] - 0.1, box.max[axis] + 0.1)(random);
    out.push_back(p);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  out.emplace_back(nan, 0.0, 0.0);
  out.emplace_back(0.0, 0.0, nan);
  out.emplace_back(std::numeric_limits<double>::infinity(), 0.0, 0.0);
  return out;
}

// A plate of n x n unit squares split into triangles (a quad each where
// `quads`), gently waved so that no two faces share a plane.
void plate(FaceMesh& m, int n, bool quads, double z0)
{
  const int first = static_cast<int>(m.verts.size());
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      m.vertex(i, j, z0 + 0.01 * std::sin(0.7 * i + 1.3 * j));
  auto at = [&](int i, int j) { return first + i * (n + 1) + j; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (quads) {
        m.element({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      } else {
        m.element({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
        m.element({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
      }
    }
}

} // namespace

TEST(FaceListIndex, AnswersAsTheWalkOverEveryFace)
{
  struct Case
  {
    const char* name;
    std::function<void(FaceMesh&)> build;
    int randomPoints;
    // Vertices and elements probed around (all of a small mesh).
    std::size_t sampled = 400;
  };
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // The volume benchmark's scene: a sphere of about 10^5 triangles in a box.
      {"benchmark sphere in a box",
       [](FaceMesh& m) {
         m.sphere(QRNReal3D(0, 0, 0), 1.0, 224, 224);
         m.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2));
       },
       60, 10},
      {"two plates of triangles", [](FaceMesh& m) { plate(m, 12, false, 0.0); plate(m, 12, false, 1.0); }, 400},
      {"plates of quadrilaterals", [](FaceMesh& m) { plate(m, 9, true, 0.0); plate(m, 9, true, 0.5); }, 400},
      {"closed box of quadrilaterals over a plate",
       [](FaceMesh& m) {
         plate(m, 8, false, -1.0);
         const int b = m.box(QRNReal3D(1, 1, 0), QRNReal3D(3, 4, 2));
         (void)b;
       },
       400},
      // Upright faces (no plan area), a collinear triangle, a repeated vertex,
      // and faces with an infinite or a NaN vertex among ordinary ones.
      {"degenerate and non-finite faces",
       [inf, nan](FaceMesh& m) {
         plate(m, 8, false, 0.0);
         m.vertex(2, 2, -1);
         m.vertex(5, 2, -1);
         m.vertex(5, 2, 2);
         const int k = static_cast<int>(m.verts.size()) - 3;
         m.element({k, k + 1, k + 2});     // upright
         m.vertex(1, 1, 0.5);
         m.vertex(2, 2, 0.5);
         m.vertex(3, 3, 0.5);
         m.element({k + 3, k + 4, k + 5}); // collinear
         m.element({k + 3, k + 3, k + 4}); // a vertex twice
         m.vertex(inf, 1, 0.2);
         m.vertex(4, nan, 0.2);
         m.element({k + 6, k + 4, k + 5});
         m.element({k + 7, k + 4, k + 5});
         for (int i = 0; i < 40; ++i) // enough faces for the tree
           m.element({k + 3, k + 4, k + 1});
       },
       600},
  };
  for (const Case& c : cases) {
    FaceMesh m;
    c.build(m);
    const QRNFaceList list = facesOf(m);
    ASSERT_GE(list.count(), 32u) << c.name;
    int decided = 0, undecided = 0;
    for (const QRNReal3D& p : probes(m, c.randomPoints, 5, c.sampled)) {
      const int expected = referenceContains(list, p);
      ASSERT_EQ(list.containsPointNoRandomMove(p), expected)
          << c.name << " at " << p.x << " " << p.y << " " << p.z;
      (expected < 0 ? undecided : decided) += 1;
    }
    // The probes reach both kinds of answer.
    EXPECT_GT(decided, 0) << c.name;
    EXPECT_GT(undecided, 0) << c.name;
  }
}

// The tree follows the list: a face added after a point test counts in the
// next one, and a copy answers as the list it was made from.
TEST(FaceListIndex, AdditionsAndCopiesAfterATest)
{
  FaceMesh m;
  plate(m, 6, false, 0.0);
  plate(m, 6, false, 1.0);
  QRNFaceList list = facesOf(m);
  const QRNReal3D p(2.3, 3.6, 0.5);
  EXPECT_EQ(list.containsPointNoRandomMove(p), 1);
  const QRNFaceList copy = list;
  FaceMesh lid;
  plate(lid, 6, false, 2.0);
  for (auto& e : lid.elems)
    list.addFace(QRNMeshElemFace(e.get(), true));
  EXPECT_EQ(list.containsPointNoRandomMove(p), 0);
  EXPECT_EQ(copy.containsPointNoRandomMove(p), 1);
  QRNFaceList merged;
  merged.merge(copy);
  EXPECT_EQ(merged.containsPointNoRandomMove(p), 1);
  merged.merge(copy);
  EXPECT_EQ(merged.containsPointNoRandomMove(p), 0);
}

// Random triangles, small and large, far from the origin and near it, probed
// at 0 to 4e-8 from each side's line (on either side, under and beside the
// side) and at random: the skipped distances never change an answer.
TEST(FaceListIndex, VerticalHitTestAsWhenEveryDistanceWasMeasured)
{
  std::mt19937 random(23);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int grazing = 0, checked = 0;
  for (const double scale : {1e-6, 1e-3, 1.0, 1e3, 1e5, 1e7}) {
    for (const double offset : {0.0, 1e4, -3e6}) {
      for (int k = 0; k < 300; ++k) {
        const QRNReal3D o(offset, -offset, 0.5 * offset);
        const QRNReal3D a = o + scale * QRNReal3D(unit(random), unit(random), unit(random));
        const QRNReal3D b = o + scale * QRNReal3D(unit(random), unit(random), unit(random));
        const QRNReal3D c = o + scale * QRNReal3D(unit(random), unit(random), unit(random));
        const QRNReal3D* sides[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
        std::vector<QRNReal3D> points;
        for (const auto& side : sides) {
          const QRNReal3D& s = *side[0];
          const QRNReal3D d = *side[1] - s;
          const double length = std::hypot(d.x, d.y);
          if (!(length > 0.0))
            continue;
          const QRNReal3D normal(-d.y / length, d.x / length, 0.0);
          for (const double t : {0.0, 0.3, 1.0, 1.0 + 1e-9})
            for (const double away : {0.0, 5e-9, -5e-9, 1e-8, -1e-8, 1.5e-8, 2e-8, -2e-8, 2.1e-8, 4e-8})
              for (const double dz : {-scale, 0.0})
                points.push_back(s + t * d + away * normal + QRNReal3D(0, 0, dz));
        }
        for (int j = 0; j < 10; ++j)
          points.push_back(o + scale * QRNReal3D(unit(random), unit(random), unit(random)));
        for (const QRNReal3D& p : points) {
          const int expected = referenceHitTest(p, a, b, c);
          ASSERT_EQ(verticalHitTest(p, a, b, c), expected)
              << "scale " << scale << " offset " << offset << " at " << p.x << " " << p.y << " " << p.z;
          grazing += expected == -2;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(grazing, checked / 20);
}
