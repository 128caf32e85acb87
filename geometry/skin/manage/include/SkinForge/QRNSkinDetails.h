#pragma once
// Geometric and numeric helpers of the skin's mesh queries.

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNReal3D.h>

#include <array>
#include <vector>

struct SKINFORGE_EXPORT QRNSkin::details
{
  using Triangle = std::array<QRNReal3D, 3>;
  using Segment = std::array<QRNReal3D, 2>;

  // Three ints (i, j, k) per cell of the grid that the box p - t .. p + t
  // touches, i slowest: per axis from trunc((p - t - origin) / size), at
  // least 0, to floor((p + t - origin) / size), at most count - 1. A box
  // wholly before the origin or beyond the far corner touches nothing, nor
  // does anything on a grid without cells. `out` is emptied first.
  static void ussCellPoints(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& p, double t);
  // The following append to `out`, a triple possibly more than once.
  // The cells around each point where the segment crosses a cell boundary,
  // then around a and around b.
  static void ussCellPointsBetween(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                   const QRNReal3D& b, double t);
  // A triangle: along its dominant axis, the cells around each grid column
  // that meets it within t (and the layers within t of the meeting point);
  // with edges also the cells along its three sides. Nothing when every
  // projected area is below 1e-8.
  static void ussCellPointsInElement(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                     const QRNReal3D& b, const QRNReal3D& c, double t, bool withEdges);
  // A quadrilateral: triangles (a, b, c) and (a, c, d) without edges, then
  // its four sides.
  static void ussCellPointsInPatch(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                   const QRNReal3D& b, const QRNReal3D& c, const QRNReal3D& d, double t);
  // Both result vectors emptied; two ranges values (bin limits) and two
  // equal counts values per bin. bins = 0 picks 2^k bins, k = trunc(2
  // log10(n) + 1) in 1..11. With hi = lo every value goes to bin 0; a
  // negative bins leaves both vectors empty.
  static void fillHistogram(const std::vector<float>& values, double lo, double hi, std::vector<float>& ranges,
                            std::vector<float>& counts, int bins);
  // The same routine under the surface kit's name.
  static constexpr void (*makeHistogram)(const std::vector<float>&, double, double, std::vector<float>&,
                                         std::vector<float>&, int) = &fillHistogram;
  // The piece P-Q of the line where the two triangles' planes meet that
  // lies in both; false when a triangle lies wholly on one side of the
  // other's plane or the planes are parallel within rounding (coplanar
  // triangles included). Touching at a point gives P = Q.
  static bool intersectTriangles(const Triangle& t1, const Triangle& t2, QRNReal3D& p, QRNReal3D& q);
  // Where the segment crosses the triangle (within t of it), in x.
  static bool intersectTriangleSegment(const Triangle& tri, const Segment& s, QRNReal3D& x, double t);
  // The triangles lie on top of each other: the same three vertices, or
  // (coplanar) within t of one plane with interiors overlapping there, or
  // (not coplanar) sides sharing no end come closer than t or a vertex of
  // one lies within the other.
  static bool trianglesOverlap(const Triangle& t1, const Triangle& t2, double t, bool coplanar);
  // The segment lies in the triangle's plane (within t) and inside it, on
  // two of its vertices, or across one of its sides.
  static bool wireOverlapsTriangle(const Triangle& tri, const Segment& s, double t);
  // The segments pass closer than t; x the midpoint of their closest points.
  static bool intersectWires(const Segment& s1, const Segment& s2, QRNReal3D& x, double t);
};
