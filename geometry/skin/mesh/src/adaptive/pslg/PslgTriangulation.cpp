// Over CGAL's constrained Delaunay triangulation with exact predicates and
// inexact constructions. A constraint crossing that CGAL resolves with a new
// point shows up as a vertex count above the input's, which counts as a
// failure, as does every exception CGAL raises.

#include <SkinForge/PslgTriangulation.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>

#include <cmath>
#include <deque>
#include <exception>

namespace SkinForge {
namespace PslgCdt {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<bool, Kernel,
                                                           CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Point = Kernel::Point_2;

bool finite(const QRNReal2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Marks as removed every face reachable from `start` without crossing a
// constrained edge (faces already removed stop the walk).
void floodRemove(Cdt& cdt, Cdt::Face_handle start, std::deque<Cdt::Face_handle>& queue)
{
  if (start->info())
    return;
  start->info() = true;
  queue.push_back(start);
  while (!queue.empty()) {
    const Cdt::Face_handle face = queue.front();
    queue.pop_front();
    for (int i = 0; i < 3; ++i) {
      if (cdt.is_constrained(Cdt::Edge(face, i)))
        continue;
      const Cdt::Face_handle next = face->neighbor(i);
      if (!next->info()) {
        next->info() = true;
        queue.push_back(next);
      }
    }
  }
}

PslgTriangulation run(const std::vector<QRNReal2D>& points, const std::vector<std::int32_t>& segments,
                      const std::vector<QRNReal2D>& holes)
{
  PslgTriangulation result;
  const std::size_t n = points.size();
  if (n < 3 || segments.size() % 2 != 0)
    return result;
  for (const QRNReal2D& p : points)
    if (!finite(p))
      return result;
  for (const std::int32_t index : segments)
    if (index < 0 || static_cast<std::size_t>(index) >= n)
      return result;

  // Spatially sorted insertion with the previous vertex as the locate hint.
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[i] = i;
  std::vector<Point> cgalPoints;
  cgalPoints.reserve(n);
  for (const QRNReal2D& p : points)
    cgalPoints.emplace_back(p.x, p.y);
  struct Traits
  {
    const std::vector<Point>* pts;
    struct Less_x_2
    {
      const std::vector<Point>* pts;
      bool operator()(std::size_t a, std::size_t b) const { return (*pts)[a].x() < (*pts)[b].x(); }
    };
    struct Less_y_2
    {
      const std::vector<Point>* pts;
      bool operator()(std::size_t a, std::size_t b) const { return (*pts)[a].y() < (*pts)[b].y(); }
    };
    using Point_2 = std::size_t;
    Less_x_2 less_x_2_object() const { return {pts}; }
    Less_y_2 less_y_2_object() const { return {pts}; }
  };
  CGAL::spatial_sort(order.begin(), order.end(), Traits{&cgalPoints});

  Cdt cdt;
  std::vector<Cdt::Vertex_handle> handles(n);
  Cdt::Face_handle hint;
  for (const std::size_t i : order) {
    const std::size_t before = cdt.number_of_vertices();
    const Cdt::Vertex_handle vertex = cdt.insert(cgalPoints[i], hint);
    if (cdt.number_of_vertices() == before)
      return result;  // a repeated point
    vertex->info() = static_cast<std::int32_t>(i);
    handles[i] = vertex;
    hint = vertex->face();
  }
  if (cdt.dimension() < 2)
    return result;

  for (std::size_t k = 0; k + 1 < segments.size(); k += 2) {
    const std::int32_t a = segments[k];
    const std::int32_t b = segments[k + 1];
    if (a == b)
      continue;
    cdt.insert_constraint(handles[a], handles[b]);
    if (cdt.number_of_vertices() != n)
      return result;  // crossing segments would need a new point
  }

  for (Cdt::All_faces_iterator face = cdt.all_faces_begin(); face != cdt.all_faces_end(); ++face)
    face->info() = false;
  std::deque<Cdt::Face_handle> queue;
  for (Cdt::All_faces_iterator face = cdt.all_faces_begin(); face != cdt.all_faces_end(); ++face)
    if (cdt.is_infinite(face))
      floodRemove(cdt, face, queue);
  for (const QRNReal2D& hole : holes) {
    if (!finite(hole))
      return result;
    const Cdt::Face_handle face = cdt.locate(Point(hole.x, hole.y));
    if (face != Cdt::Face_handle() && !cdt.is_infinite(face))
      floodRemove(cdt, face, queue);
  }

  for (Cdt::Finite_faces_iterator face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face)
    if (!face->info())
      result.triangles.push_back({face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info()});
  result.ok = true;
  return result;
}

}  // namespace PslgCdt

PslgTriangulation triangulatePslg(const std::vector<QRNReal2D>& points, const std::vector<std::int32_t>& segments,
                                  const std::vector<QRNReal2D>& holes)
{
  try {
    return PslgCdt::run(points, segments, holes);
  } catch (const std::exception&) {
    return {};
  } catch (...) {
    return {};
  }
}

}  // namespace SkinForge
