#pragma once
// Mesh elements as one CGAL surface mesh, for the closedness,
// self-intersection and volume checks of the edit tests.

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace SkinMeshSoup {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

// The elements as one soup; vertices that round to one point of a grid of
// `perUnit` steps a unit are one point.
inline Mesh soupOf(const std::vector<QRNMeshElem*>& elements, double perUnit)
{
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> polygons;
  std::map<std::tuple<long long, long long, long long>, std::size_t> index;
  auto at = [&](const QRNReal3D& p) {
    const auto key =
        std::make_tuple(std::llround(p.x * perUnit), std::llround(p.y * perUnit), std::llround(p.z * perUnit));
    const auto found = index.find(key);
    if (found != index.end())
      return found->second;
    points.emplace_back(p.x, p.y, p.z);
    return index[key] = points.size() - 1;
  };
  for (QRNMeshElem* e : elements) {
    std::vector<std::size_t> polygon;
    for (int k = 0; k < e->numVerts; ++k)
      polygon.push_back(at(e->verts[k]->coord()));
    polygons.push_back(polygon);
  }
  CGAL::Polygon_mesh_processing::orient_polygon_soup(points, polygons);
  Mesh mesh;
  CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, polygons, mesh);
  return mesh;
}

// The skin's mesh elements as one soup.
inline Mesh soupOf(QRNSkin& skin)
{
  return soupOf(skin.getMeshElements(0), 1e7);
}

}  // namespace SkinMeshSoup
