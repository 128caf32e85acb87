// Surface intersections at the tolerance 1e-3, through QRNPolygon::intersects,
// beside Open CASCADE's GeomAPI_IntSS on the same plane and surfaces: a
// polygon's plane with the analytic paraboloid z = u^2 + v^2 on [-1, 1]^2
// (24 x 24 grid) and with the kit's cylinder (QRNCylinder), which meets a
// plane in closed form as OCCT's cylinder does. The same plane with a
// cylinder patch that knows no closed form (24 x 16 grid) takes the general
// sampled intersection; it runs beside the same OCCT section.
#include "GriddedSurfaces.h"

#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include <GeomAPI_IntSS.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kTol = 1e-3;

std::vector<QRNReal3D> square(double z0, double slope)
{
  const auto z = [&](double y) { return z0 - slope * y; };
  return {{-2, -2, z(-2)}, {2, -2, z(-2)}, {2, 2, z(2)}, {-2, 2, z(2)}};
}

int intersect(QRNPolygon& plane, QRNSurface& other)
{
  QRNComputation computation;
  QRNLine** curves = nullptr;
  const int n = plane.intersects(&other, kTol, curves, {}, computation);
  for (int i = 0; i < n; ++i)
    delete curves[i];
  if (n > 0)
    delete[] curves;
  return n;
}

void PolygonParaboloid(benchmark::State& state)
{
  QRNSkinParameters record;
  QRNPolygon plane(&record, square(0.25, 0.0));
  plane.init(true);
  for (auto _ : state)
  {
    // A fresh surface each time: its grid is part of the work, as on first use.
    GridParaboloid bowl(&record, -1, 1, -1, 1, 24, 24, 1.0, 1.0);
    benchmark::DoNotOptimize(intersect(plane, bowl));
  }
}
BENCHMARK(PolygonParaboloid)->Unit(benchmark::kMillisecond);

Handle(Geom_BSplineSurface) occtBowl()
{
  const double x[3] = {-1, 0, 1}, sq[3] = {1, -1, 1};
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(x[i], x[j], sq[i] + sq[j]));
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = -1;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(3);
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 2, 2);
}

void OcctPlaneParaboloid(benchmark::State& state)
{
  Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0.25), gp_Dir(0, 0, 1)));
  Handle(Geom_BSplineSurface) bowl = occtBowl();
  for (auto _ : state)
  {
    GeomAPI_IntSS section(plane, bowl, kTol);
    benchmark::DoNotOptimize(section.NbLines());
  }
}
BENCHMARK(OcctPlaneParaboloid)->Unit(benchmark::kMillisecond);

// The kit's cylinder of radius 1 about the y axis from y = -1 to 1, its
// frame's first axis along z as OCCT's.
void PolygonCylinder(benchmark::State& state)
{
  int curves = 0;
  QRNSkinParameters record;
  QRNPolygon plane(&record, square(0.8, 0.5));
  plane.init(true);
  for (auto _ : state)
  {
    QRNCylinder cylinder(&record, 1.0, 2.0, QRNReal3D(0, -1, 0), QRNMatrix3D(0, 1, 0, 0, 0, 1, 1, 0, 0));
    cylinder.init(true);
    curves = intersect(plane, cylinder);
    benchmark::DoNotOptimize(curves);
  }
  state.counters["curves"] = curves;
}
BENCHMARK(PolygonCylinder)->Unit(benchmark::kMillisecond);

void PolygonCylinderPatch(benchmark::State& state)
{
  int curves = 0;
  QRNSkinParameters record;
  QRNPolygon plane(&record, square(0.8, 0.5));
  plane.init(true);
  for (auto _ : state)
  {
    GridCylinder cylinder(&record, -1.2, 1.2, -1, 1, 24, 16, 1.0);
    curves = intersect(plane, cylinder);
    benchmark::DoNotOptimize(curves);
  }
  state.counters["curves"] = curves;
}
BENCHMARK(PolygonCylinderPatch)->Unit(benchmark::kMillisecond);

void OcctPlaneCylinder(benchmark::State& state)
{
  int curves = 0;
  Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0.8), gp_Dir(0, 0.5, 1)));
  Handle(Geom_CylindricalSurface) cylinder =
      new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)), 1.0);
  for (auto _ : state)
  {
    GeomAPI_IntSS section(plane, cylinder, kTol);
    curves = section.NbLines();
    benchmark::DoNotOptimize(curves);
  }
  state.counters["curves"] = curves;
}
BENCHMARK(OcctPlaneCylinder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
