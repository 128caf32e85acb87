/*
 * Carries points between the kit's doubles and CGAL's exact kernel, and draws random rotations for
 * test inputs. Every finite double enters the kernel exactly, so a CGAL verdict concerns the very
 * numbers the kit received, and rounding appears only when toReal brings a computed point back.
 */
#pragma once
// CGAL's exact kernel for the independent checks of the surface kit's tests.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <cmath>
#include <random>

namespace CgalCheck {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using Segment = Kernel::Segment_3;
using Triangle = Kernel::Triangle_3;
using Plane = Kernel::Plane_3;

inline Point point(const QRNReal3D& p)
{
  return Point(p.x, p.y, p.z);
}

inline QRNReal3D toReal(const Point& p)
{
  return QRNReal3D(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z()));
}

// A rotation from a random unit quaternion.
inline QRNMatrix3D randomRotation(std::mt19937& rng)
{
  // Four independent normal draws scaled to length 1 are spread evenly over the unit quaternions,
  // so no rotation is favoured.
  std::normal_distribution<double> n;
  double w = n(rng), x = n(rng), y = n(rng), z = n(rng);
  const double l = std::sqrt(w * w + x * x + y * y + z * z);
  w /= l;
  x /= l;
  y /= l;
  z /= l;
  return QRNMatrix3D(1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 2 * (x * y + w * z),
                     1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 2 * (x * z - w * y), 2 * (y * z + w * x),
                     1 - 2 * (x * x + y * y));
}

}  // namespace CgalCheck
