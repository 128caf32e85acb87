// The coarse step of the general surface/surface intersection, which asks
// only the triangles of the other grid whose boxes meet each triangle's,
// beside the test of every triangle against every other that it replaced,
// kept here as the reference: the same soup, segment for segment and in the
// same order, on the polygon intersection benchmark's surfaces and on grids
// that cross, touch, coincide or lie on top of each other.
#include "GriddedSurfaces.h"

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

template <class Base>
class Exposed : public Gridded<Base>
{
public:
  using Gridded<Base>::Gridded;
  using QRNSurface::coarseSurfaceIntersection;
};

std::vector<QRNReal3D> referenceSoup(QRNSurface& a, QRNSurface& b)
{
  a.computeGrid();
  b.computeGrid();
  std::vector<QRNReal3D> segments;
  for (const QRNSurfaceGrid::Triangle& A : a.grid.triangles)
    for (const QRNSurfaceGrid::Triangle& B : b.grid.triangles) {
      QRNReal3D p, q;
      if (!QRNMath::surfaceIntersection(A.points, B.points, p, q))
        continue;
      const QRNReal3D d = p - q;
      if (std::fabs(d.x) > 1e-8 || std::fabs(d.y) > 1e-8 || std::fabs(d.z) > 1e-8 || d.squaredNorm() >= 1e-16) {
        segments.push_back(p);
        segments.push_back(q);
      }
    }
  return segments;
}

using Bowl = Exposed<Paraboloid>;
using Tube = Exposed<CylinderPatch>;

struct Pair
{
  std::string name;
  std::function<std::unique_ptr<QRNSurface>(QRNSkinParameters*)> first, second;
};

} // namespace

TEST(CoarseIntersectionReference, SameSoupAsEveryTriangleAgainstEvery)
{
  const std::vector<Pair> pairs = {
      {"benchmark paraboloid and cylinder patch",
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -1, 1, -1, 1, 24, 24, 1.0, 1.0); },
       [](QRNSkinParameters* r) { return std::make_unique<Tube>(r, -1.2, 1.2, -1, 1, 24, 16, 1.0); }},
      // One surface twice: every triangle lies on its twin.
      {"coincident paraboloids",
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -1, 1, -1, 1, 20, 20, 1.0, 1.0); },
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -1, 1, -1, 1, 20, 20, 1.0, 1.0); }},
      // A flatter bowl touching the first at its bottom, grids offset.
      {"paraboloids touching at the bottom",
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -1, 1, -1, 1, 25, 23, 1.0, 1.0); },
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -1, 1, -1, 1, 21, 19, 0.5, 0.25); }},
      // A plane through the cylinder's axis and a plane grazing its top.
      {"cylinder patch and planes",
       [](QRNSkinParameters* r) { return std::make_unique<Tube>(r, -1.2, 1.2, -1, 1, 30, 20, 1.0); },
       [](QRNSkinParameters* r) { return std::make_unique<Bowl>(r, -2, 2, -2, 2, 18, 18, 0.0, 0.0); }},
  };
  int segments = 0;
  for (const Pair& p : pairs) {
    QRNSkinParameters record;
    std::unique_ptr<QRNSurface> a = p.first(&record), b = p.second(&record);
    QRNComputation computation;
    std::vector<QRNReal3D> mine;
    dynamic_cast<Bowl*>(a.get()) ? static_cast<Bowl*>(a.get())->coarseSurfaceIntersection(b.get(), mine, {}, 1e-8, computation)
                                 : static_cast<Tube*>(a.get())->coarseSurfaceIntersection(b.get(), mine, {}, 1e-8, computation);
    const std::vector<QRNReal3D> expected = referenceSoup(*a, *b);
    ASSERT_GT(a->grid.triangles.size() * b->grid.triangles.size(), 4096u) << p.name;
    ASSERT_EQ(mine.size(), expected.size()) << p.name;
    for (std::size_t k = 0; k < mine.size(); ++k)
      ASSERT_TRUE(mine[k] == expected[k]) << p.name << " point " << k;
    segments += static_cast<int>(mine.size() / 2);
  }
  EXPECT_GT(segments, 100);
}
