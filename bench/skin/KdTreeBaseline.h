#pragma once
// The CGAL baseline of the skin's point-search benchmarks: a Kd_tree built
// on the points and asked one fixed-radius question per point.

#include <SurfKit/QRNReal3D.h>

#include <CGAL/Fuzzy_sphere.h>
#include <CGAL/Kd_tree.h>
#include <CGAL/Search_traits_3.h>
#include <CGAL/Simple_cartesian.h>

#include <cstddef>
#include <iterator>
#include <vector>

namespace KdTreeBaseline {

using Kernel = CGAL::Simple_cartesian<double>;
using Traits = CGAL::Search_traits_3<Kernel>;
using Tree = CGAL::Kd_tree<Traits>;
using Sphere = CGAL::Fuzzy_sphere<Traits>;

inline std::vector<Kernel::Point_3> toCgal(const std::vector<QRNReal3D>& points)
{
  std::vector<Kernel::Point_3> out;
  out.reserve(points.size());
  for (const QRNReal3D& q : points)
    out.emplace_back(q.x, q.y, q.z);
  return out;
}

// Builds the tree and counts the points within `radius` of each point (the
// point itself included).
inline std::size_t fixedRadiusMatches(const std::vector<Kernel::Point_3>& points, double radius)
{
  Tree tree(points.begin(), points.end());
  tree.build();
  std::size_t found = 0;
  std::vector<Kernel::Point_3> near;
  for (const Kernel::Point_3& q : points) {
    near.clear();
    tree.search(std::back_inserter(near), Sphere(q, radius, 0.0));
    found += near.size();
  }
  return found;
}

}  // namespace KdTreeBaseline
