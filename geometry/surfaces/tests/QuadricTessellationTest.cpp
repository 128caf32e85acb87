// The cone's and the cylinder's tessellation interiors: generator counts and
// their bounds, and trimmed patches whose triangles stay on the surface,
// inside the loop and (the parametrisations being isometric) cover the
// loop's parameter area.
#include "QuadricFixtures.h"

#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace QuadricFixtures;

std::size_t interiorEdges(QRNSurface& surface, double step, void (*draw)(QRNSurface&, Tessellation<PainterVertex>&,
                                                                          double, const QRNReal2D&, const QRNReal2D&))
{
  QRNReal2D min, max;
  surface.getExternalBoundaryBox(min, max);
  Tessellation<PainterVertex> t;
  draw(surface, t, step, min, max);
  return t.edges.size();
}

void drawCylinder(QRNSurface& s, Tessellation<PainterVertex>& t, double step, const QRNReal2D& min,
                  const QRNReal2D& max)
{
  static_cast<CylinderProbe&>(s).tessellateInterior(t, step, min, max);
}

void drawCone(QRNSurface& s, Tessellation<PainterVertex>& t, double step, const QRNReal2D& min, const QRNReal2D& max)
{
  static_cast<ConeProbe&>(s).tessellateInterior(t, step, min, max);
}

TEST(QuadricTessellation, GeneratorCountsAndTheirBounds)
{
  QRNSkinParameters record;
  const struct
  {
    double radius, height, step;
    std::size_t strips;
  } cylinders[] = {
      {2.0, 1.0, 5.0, 3},     // a step above twice the radius: the lower bound
      {2.0, 5.0, 1e-9, 59},   // a tiny step: the upper bound
      {2.0, 1.0, 0.1, 4},     // lower than wide: the plain step (the scaled one would give 3)
      {2.0, 8.0, 0.4, 4},     // taller than wide: the step scaled by radius / height
  };
  for (const auto& c : cylinders)
  {
    CylinderProbe cylinder(&record, c.radius, c.height, QRNReal3D(), tiltedFrame());
    ASSERT_TRUE(cylinder.init(true));
    // Bottom, top and one generator more than strips.
    EXPECT_EQ(interiorEdges(cylinder, c.step, drawCylinder), c.strips + 3) << c.height << " " << c.step;
  }
  for (const auto& c : {std::make_pair(1e-9, std::size_t{35}), std::make_pair(50.0, std::size_t{3})})
  {
    ConeProbe flat(&record, 2.0, 2.0, 5.0, QRNReal3D(), tiltedFrame());
    ASSERT_TRUE(flat.init(true));
    EXPECT_EQ(interiorEdges(flat, c.first, drawCone), c.second + 3) << c.first;
  }
  // Developed, with the whole sector inside the box (sinAlpha 0.6): 2n + 2
  // outline edges and n - 1 rulings, n clamped to [4, 57]; rounding at the
  // box may add a join of one lattice unit.
  for (const auto& c : {std::make_pair(1e-9, 57), std::make_pair(50.0, 4)})
  {
    ConeProbe cone(&record, 0.375, 1.5, 1.5, QRNReal3D(), tiltedFrame());
    ASSERT_TRUE(cone.init(true));
    ASSERT_NEAR(cone.sinAlpha, 0.6, 1e-12);
    const double edges = static_cast<double>(interiorEdges(cone, c.first, drawCone));
    EXPECT_NEAR(edges, 3 * c.second + 1, 1.0) << c.first;
  }
}

double parameterArea(const std::vector<QRNReal2D>& loop)
{
  double twice = 0.0;
  for (std::size_t i = 0; i + 1 < loop.size(); ++i)
    twice += loop[i].x * loop[i + 1].y - loop[i + 1].x * loop[i].y;
  return std::fabs(twice) / 2;
}

void checkPatch(QRNSurface& surface, const std::vector<QRNReal2D>& loop, double step)
{
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, step, true, list);
  ASSERT_GT(list.size(), 0u);
  ASSERT_EQ(list.size() % 3, 0u);
  double area = 0.0, worst = 0.0;
  for (auto it = list.begin(); it != list.end();)
  {
    const PainterVertex* v[3] = {*it++, *it++, *it++};
    area += 0.5 * (v[1]->point - v[0]->point).cross(v[2]->point - v[0]->point).norm();
    const QRNReal2D centre((v[0]->params.x + v[1]->params.x + v[2]->params.x) / 3,
                           (v[0]->params.y + v[1]->params.y + v[2]->params.y) / 3);
    EXPECT_NE(surface.contains(centre.x, centre.y, 1e-6), 0);
    for (int k = 0; k < 3; ++k)
    {
      const PainterVertex* a = v[k];
      const PainterVertex* b = v[(k + 1) % 3];
      const QRNReal3D on = surface.evaluateAt(0.5 * (a->params.x + b->params.x), 0.5 * (a->params.y + b->params.y));
      worst = std::max(worst, (0.5 * (a->point + b->point) - on).norm());
      EXPECT_NEAR(a->normal.norm(), 1.0, 1e-9);
    }
  }
  EXPECT_LT(worst, step);
  EXPECT_NEAR(area, parameterArea(loop), 0.02 * parameterArea(loop));
}

TEST(QuadricTessellation, TrimmedPatchesCoverTheirLoopOnTheSurface)
{
  QRNSkinParameters record;
  {
    QRNCylinder cylinder(&record, 2.0, 5.0, QRNReal3D(1.0, 0.0, 0.0), tiltedFrame());
    ASSERT_TRUE(cylinder.init(true));
    const std::vector<QRNReal2D> loop = {{3.5, 0.5}, {9.0, 0.5}, {9.0, 4.0}, {6.0, 4.5}, {3.5, 3.0}, {3.5, 0.5}};
    ASSERT_TRUE(cylinder.insBoundaryLoop(loop, true));
    checkPatch(cylinder, loop, 0.02);
  }
  {
    // A sector of the development between two circles and two rulings.
    QRNCone cone(&record, 1.0, 3.0, 4.0, QRNReal3D(0.0, 1.0, 0.0), tiltedFrame());
    ASSERT_TRUE(cone.init(true));
    const double s = cone.sinAlpha;
    std::vector<QRNReal2D> loop;
    const double a0 = 0.3, a1 = 2.0 * kPi * s - 0.3;
    for (int j = 0; j <= 24; ++j)
    {
      const double a = a0 + (a1 - a0) * j / 24;
      loop.emplace_back(2.8 / s * std::cos(a), 2.8 / s * std::sin(a));
    }
    for (int j = 24; j >= 0; --j)
    {
      const double a = a0 + (a1 - a0) * j / 24;
      loop.emplace_back(1.3 / s * std::cos(a), 1.3 / s * std::sin(a));
    }
    loop.push_back(loop.front());
    ASSERT_TRUE(cone.insBoundaryLoop(loop, true));
    checkPatch(cone, loop, 0.02);
  }
}

}  // namespace
