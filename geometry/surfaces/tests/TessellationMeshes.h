#pragma once
// Helpers of the tessellation tests: the triangles of a list as index
// triples over distinct vertices, and a few surfaces to tessellate.

#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace TessellationMeshes
{

struct Mesh
{
  std::vector<const PainterVertex*> vertices;
  std::vector<std::array<int, 3>> triangles;
};

// Shared vertices are the same reference: index them by address.
inline Mesh indexed(const PainterVertexList& list)
{
  Mesh mesh;
  std::map<const PainterVertex*, int> index;
  std::array<int, 3> t{};
  int k = 0;
  for (const PainterVertex* v : list)
  {
    auto found = index.find(v);
    if (found == index.end())
    {
      found = index.emplace(v, static_cast<int>(mesh.vertices.size())).first;
      mesh.vertices.push_back(v);
    }
    t[static_cast<std::size_t>(k++)] = found->second;
    if (k == 3)
    {
      mesh.triangles.push_back(t);
      k = 0;
    }
  }
  return mesh;
}

// Twice the area of a triangle in lattice units, exactly.
inline long long doubledLatticeArea(const PainterVertex* a, const PainterVertex* b, const PainterVertex* c)
{
  return static_cast<long long>(b->latticeU - a->latticeU) * (c->latticeV - a->latticeV) -
         static_cast<long long>(c->latticeU - a->latticeU) * (b->latticeV - a->latticeV);
}

// S(u, v) = (u v^2, v, 0): the normal is undefined along v = 0 and (0, 0, 1) elsewhere.
class PinchedPlane : public AnalyticSurface
{
public:
  explicit PinchedPlane(QRNSkinParameters* parameters) : AnalyticSurface(parameters) { init(true); }
  PinchedPlane* copy() const override { return new PinchedPlane(*this); }
  using QRNSurface::evaluateAt;
  QRNReal3D evaluateAt(double u, double v) override { return QRNReal3D(u * v * v, v, 0.0); }
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    p = evaluateAt(u, v);
    su = QRNReal3D(v * v, 0, 0);
    sv = QRNReal3D(2 * u * v, 1, 0);
    suu = QRNReal3D();
    svv = QRNReal3D(2 * u, 0, 0);
    suv = QRNReal3D(2 * v, 0, 0);
    return true;
  }
  bool parametersAt(const QRNReal3D&, double&, double&) override { return false; }
};

// A hemisphere of radius R: u the angle around z in [0, 2 pi], v the polar
// angle in [0, pi / 2] (the pole along v = 0).
class Hemisphere : public AnalyticSurface
{
public:
  Hemisphere(QRNSkinParameters* parameters, double radius) : AnalyticSurface(parameters), radius(radius) { init(true); }
  Hemisphere* copy() const override { return new Hemisphere(*this); }
  using QRNSurface::evaluateAt;
  QRNReal3D evaluateAt(double u, double v) override
  {
    return QRNReal3D(radius * std::sin(v) * std::cos(u), radius * std::sin(v) * std::sin(u), radius * std::cos(v));
  }
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    p = evaluateAt(u, v);
    su = QRNReal3D(-radius * std::sin(v) * std::sin(u), radius * std::sin(v) * std::cos(u), 0);
    sv = QRNReal3D(radius * std::cos(v) * std::cos(u), radius * std::cos(v) * std::sin(u), -radius * std::sin(v));
    suu = QRNReal3D(-radius * std::sin(v) * std::cos(u), -radius * std::sin(v) * std::sin(u), 0);
    svv = -1.0 * p;
    suv = QRNReal3D(-radius * std::cos(v) * std::sin(u), radius * std::cos(v) * std::cos(u), 0);
    return true;
  }
  bool parametersAt(const QRNReal3D&, double&, double&) override { return false; }
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override
  {
    if (!boundaryLoops.empty())
    {
      QRNSurface::getExternalBoundaryBox(min, max);
      return;
    }
    min = QRNReal2D(0, 0);
    max = QRNReal2D(2 * 3.141592653589793, 3.141592653589793 / 2);
  }

private:
  double radius;
};

} // namespace TessellationMeshes
