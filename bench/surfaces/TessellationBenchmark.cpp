// Tessellation at a chord step of 0.005: a biquadratic paraboloid patch
// trimmed by a star with a square hole, and an untrimmed bicubic patch,
// through QRNSurface::tessellateSurface, beside Open CASCADE's
// BRepMesh_IncrementalMesh of the same faces at the same deflection.
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Meshes two patches at the same chord step with the kit and with Open CASCADE. A Patch holds
// degree and poles only; ours and occtFace each turn it into a surface, with trimming loops if
// asked, and tessellate and mesh time the triangulation alone. The four small functions at the end
// just choose patch and trimming. The kit's runs also publish their triangle count.
constexpr double kStep = 0.005;

// Counter-clockwise in the parameter square, with the four tips touching the middles of its sides.
// The coordinates are multiples of 1/16, hence exact in binary.
const std::vector<QRNReal2D> kStar = {{0.5, 0},    {0.625, 0.375}, {1, 0.5},    {0.625, 0.625},
                                      {0.5, 1},    {0.375, 0.625}, {0, 0.5},    {0.375, 0.375}};
// Clockwise, a square of side 0.125 that lies clear of the star's inner corners at 0.375 and
// 0.625.
const std::vector<QRNReal2D> kHole = {{0.4375, 0.4375}, {0.4375, 0.5625}, {0.5625, 0.5625}, {0.5625, 0.4375}};

// The net must be square: the helpers take its size from the outer vector and use it, like the
// degree, in both directions.
struct Patch
{
  int degree;
  std::vector<std::vector<QRNReal3D>> poles; // [i][j], i along u
};

// z = u^2 + v^2 on the unit square as a biquadratic Bezier patch.
Patch paraboloid()
{
  // Bezier coefficients of u and of u^2. At u = 0.5 the second set gives 0.25 * 1 = 0.25, so the
  // patch's centre has height 0.25 + 0.25 = 0.5.
  const double x[3] = {0, 0.5, 1}, z[3] = {0, 0, 1};
  Patch p{2, std::vector<std::vector<QRNReal3D>>(3, std::vector<QRNReal3D>(3))};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      p.poles[i][j] = QRNReal3D(x[i], x[j], z[i] + z[j]);
  return p;
}

// A bicubic bump over 6 x 6 poles, two interior knots per direction.
Patch bump()
{
  Patch p{3, std::vector<std::vector<QRNReal3D>>(6, std::vector<QRNReal3D>(6))};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      p.poles[i][j] = QRNReal3D(i, j, ((i * 7 + j * 3) % 5) * 0.4);
  return p;
}

// Clamped uniform knots, flat and as OCCT's distinct knots with multiplicities.
std::vector<double> knots(const Patch& p)
{
  const int n = static_cast<int>(p.poles.size());
  // The 6-pole cubic has 3 spans and interior knots 1/3 and 2/3. The 3-pole quadratic has a single
  // span, so the loop adds nothing and the knots are 0 0 0 1 1 1.
  const int spans = n - p.degree;
  std::vector<double> k(p.degree + 1, 0.0);
  for (int s = 1; s < spans; ++s)
    k.push_back(static_cast<double>(s) / spans);
  k.insert(k.end(), p.degree + 1, 1.0);
  return k;
}

std::unique_ptr<QRNNUBSSurface> ours(QRNSkinParameters* record, const Patch& p, bool trimmed)
{
  const int n = static_cast<int>(p.poles.size());
  QRNTensor<QRNReal3D, 2> net(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      net(i, j) = p.poles[i][j];
  auto s = std::make_unique<QRNNUBSSurface>(record, knots(p), knots(p), net, QRNGeometricalObject::NUBS_SURFACE);
  s->init(true);
  if (trimmed)
  {
    s->insBoundaryLoop(kStar, true);
    s->insBoundaryLoop(kHole, false);
  }
  return s;
}

TopoDS_Wire occtWire(const Handle(Geom_Surface) & surface, const std::vector<QRNReal2D>& loop)
{
  BRepBuilderAPI_MakeWire wire;
  for (std::size_t k = 0; k < loop.size(); ++k)
  {
    const QRNReal2D& a = loop[k];
    // The modulo closes the loop: the last vertex is joined to the first.
    const QRNReal2D& b = loop[(k + 1) % loop.size()];
    Handle(Geom2d_TrimmedCurve) segment = GCE2d_MakeSegment(gp_Pnt2d(a.x, a.y), gp_Pnt2d(b.x, b.y));
    // The edge is defined by its parameter-space segment on the surface and has no 3D curve yet.
    wire.Add(BRepBuilderAPI_MakeEdge(segment, surface));
  }
  return wire.Wire();
}

TopoDS_Face occtFace(const Patch& p, bool trimmed)
{
  const int n = static_cast<int>(p.poles.size());
  TColgp_Array2OfPnt poles(1, n, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(p.poles[i][j].x, p.poles[i][j].y, p.poles[i][j].z));
  const int spans = n - p.degree;
  TColStd_Array1OfReal distinct(1, spans + 1);
  TColStd_Array1OfInteger mults(1, spans + 1);
  for (int s = 0; s <= spans; ++s)
  {
    distinct.SetValue(s + 1, static_cast<double>(s) / spans);
    mults.SetValue(s + 1, s == 0 || s == spans ? p.degree + 1 : 1);
  }
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, distinct, distinct, mults, mults, p.degree, p.degree);
  // Without trimming the face takes the surface's natural bounds; 1e-7 is the tolerance for
  // detecting degenerate edges.
  if (!trimmed)
    return BRepBuilderAPI_MakeFace(surface, 1e-7);
  // The star counter-clockwise, the hole clockwise: material on the left.
  std::vector<QRNReal2D> hole = kHole;
  BRepBuilderAPI_MakeFace face(surface, occtWire(surface, kStar));
  face.Add(occtWire(surface, hole));
  TopoDS_Face result = face.Face();
  // Supplies the 3D curves that the edges made in occtWire still lack; the mesher discretises
  // edges along them.
  BRepLib::BuildCurves3d(result);
  return result;
}

void tessellate(benchmark::State& state, const Patch& patch, bool trimmed)
{
  QRNSkinParameters record;
  std::unique_ptr<QRNNUBSSurface> surface = ours(&record, patch, trimmed);
  std::size_t triangles = 0;
  for (auto _ : state)
  {
    // Fresh for each iteration, so triangles do not pile up in the list and the count is that of
    // one pass.
    Tessellation<PainterVertex> tessellation;
    PainterVertexList list;
    surface->tessellateSurface(tessellation, kStep, true, list);
    // The list holds three vertices per triangle.
    triangles = list.size() / 3;
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void mesh(benchmark::State& state, const Patch& patch, bool trimmed)
{
  TopoDS_Face face = occtFace(patch, trimmed);
  for (auto _ : state)
  {
    // The triangulation is stored in the face. Left there, the mesher could reuse it and later
    // iterations would measure almost nothing. The removal itself falls inside the timed loop.
    BRepTools::Clean(face);
    BRepMesh_IncrementalMesh mesher(face, kStep);
    benchmark::DoNotOptimize(mesher.IsDone());
  }
}

void SurfKitTrimmedParaboloid(benchmark::State& state) { tessellate(state, paraboloid(), true); }
void OcctTrimmedParaboloid(benchmark::State& state) { mesh(state, paraboloid(), true); }
void SurfKitBSplinePatch(benchmark::State& state) { tessellate(state, bump(), false); }
void OcctBSplinePatch(benchmark::State& state) { mesh(state, bump(), false); }

} // namespace

BENCHMARK(SurfKitTrimmedParaboloid)->Unit(benchmark::kMillisecond);
BENCHMARK(OcctTrimmedParaboloid)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfKitBSplinePatch)->Unit(benchmark::kMillisecond);
BENCHMARK(OcctBSplinePatch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
