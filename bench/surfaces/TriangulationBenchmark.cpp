// Ear-clipping triangulation of star outlines of 10^2 to 10^4 vertices, beside
// CGAL's constrained Delaunay triangulation of the same outline with only the
// inside faces kept, in the same run.
#include <SurfKit/PolygonHelpers2D.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <random>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Triangulates star outlines with the kit's ear clipping and with CGAL, reporting time and
// triangle count for each size. CGAL fills the whole convex hull, so cgalInsideFaces has to sort
// out the faces: markDomains gives each face the number of outline crossings needed to reach it
// from outside, and an odd number means inside. The value -1 stands for a face not yet visited,
// which the flooding relies on to end.
struct FaceInfo
{
  int nesting = -1;
  bool inside() const { return nesting % 2 == 1; }
};
using Vb = CGAL::Triangulation_vertex_base_2<Kernel>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fbb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// A star outline: alternate vertices on two jittered radii, every ray from the
// centre crossing it once, so it is simple and half its corners are reflex.
std::vector<QRNReal2D> star(int n)
{
  // Seeded by the size, so both benchmarks get the same outline for the same n.
  std::mt19937 random(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> jitter(0.0, 0.3);
  std::vector<QRNReal2D> outline;
  outline.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.141592653589793 * i / n;
    // Even vertices lie at radius 1.0 to 1.3 and odd ones at 0.5 to 0.8, so the two bands never
    // overlap. An even n keeps the alternation across the step from the last vertex to the first.
    const double r = (i % 2 == 0 ? 1.0 : 0.5) + jitter(random);
    outline.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return outline;
}

// Marks the faces by nesting level, flooding from the infinite face across
// unconstrained edges (CGAL's polygon example).
void markDomains(Cdt& cdt, Cdt::Face_handle start, int level, std::list<Cdt::Edge>& border)
{
  if (start->info().nesting != -1)
    return;
  std::list<Cdt::Face_handle> queue{start};
  while (!queue.empty()) {
    const Cdt::Face_handle face = queue.front();
    queue.pop_front();
    // A face can be queued by two neighbours before its turn comes; the second visit ends here.
    if (face->info().nesting != -1)
      continue;
    face->info().nesting = level;
    for (int i = 0; i < 3; ++i) {
      // Edge i is the one opposite vertex i, and neighbor(i) is the face across it.
      const Cdt::Edge edge(face, i);
      const Cdt::Face_handle next = face->neighbor(i);
      if (next->info().nesting == -1) {
        // A constrained edge belongs to the outline: the flood stops there and leaves the far side
        // to the caller, one level higher.
        if (cdt.is_constrained(edge))
          border.push_back(edge);
        else
          queue.push_back(next);
      }
    }
  }
}

int cgalInsideFaces(const std::vector<QRNReal2D>& outline)
{
  Cdt cdt;
  std::vector<Kernel::Point_2> points;
  points.reserve(outline.size());
  for (const QRNReal2D& p : outline)
    points.emplace_back(p.x, p.y);
  // The final true closes the polyline into a polygon by joining the last point to the first.
  cdt.insert_constraint(points.begin(), points.end(), true);
  std::list<Cdt::Edge> border;
  // Level 0 also covers the pockets between the star's tips, since the hull edges closing them are
  // not constrained.
  markDomains(cdt, cdt.infinite_face(), 0, border);
  while (!border.empty()) {
    const Cdt::Edge edge = border.front();
    border.pop_front();
    const Cdt::Face_handle next = edge.first->neighbor(edge.second);
    // Several border edges lead to the same region, so it is usually marked already when the later
    // ones are taken out.
    if (next->info().nesting == -1)
      markDomains(cdt, next, edge.first->info().nesting + 1, border);
  }
  int inside = 0;
  for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face)
    inside += face->info().inside() ? 1 : 0;
  return inside;
}

void BM_EarClipping(benchmark::State& state)
{
  const std::vector<QRNReal2D> outline = star(static_cast<int>(state.range(0)));
  std::size_t triangles = 0;
  for (auto _ : state) {
    const std::vector<QRNReal2D> result = triangulatePolygon2D(outline);
    // A simple polygon of n vertices splits into n - 2 triangles, so 98 is the figure to expect
    // for n = 100, here and from CGAL.
    triangles = result.size() / 3;
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_CgalConstrainedDelaunay(benchmark::State& state)
{
  const std::vector<QRNReal2D> outline = star(static_cast<int>(state.range(0)));
  int triangles = 0;
  for (auto _ : state) {
    // The time covers copying the points, building the triangulation and marking its faces.
    triangles = cgalInsideFaces(outline);
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = triangles;
}

BENCHMARK(BM_EarClipping)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CgalConstrainedDelaunay)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
