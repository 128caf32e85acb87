/*
 * Checks written geometry in tests without comparing text. matchesWkt is the entry point: it
 * parses the expected WKT and passes both geometries to sameGeometry, which reduces points, lines
 * and outer rings to vertex lists and calls itself for the members of collections. The functions
 * are inline so that several test files can include them.
 */
#pragma once
// Compares an OGR geometry with OGR's own parse of a WKT text: the same type
// (2D or 3D included) and the same vertices within 1e-9; rings may start at
// any of their vertices.

#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace StoreTest {

using Vertices = std::vector<std::array<double, 3>>;

// Z is set to 0 for 2D lines so that vertices always have three numbers; the type check in
// sameGeometry keeps such a line from matching a 3D one at height 0.
inline Vertices verticesOf(const OGRSimpleCurve& line)
{
  Vertices v;
  for (int i = 0; i < line.getNumPoints(); ++i)
    v.push_back({line.getX(i), line.getY(i), line.Is3D() ? line.getZ(i) : 0.0});
  return v;
}

inline bool sameVertices(const Vertices& a, const Vertices& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (std::fabs(a[i][k] - b[i][k]) > 1e-9)
        return false;
  return true;
}

// A closed ring compared from every start.
inline bool sameRing(Vertices a, const Vertices& b)
{
  if (a.size() != b.size() || a.size() < 2)
    return sameVertices(a, b);
  // The closing vertex is taken off before rotating and the new start is appended again: A B C A
  // started at B becomes B C A B. The direction is kept, so a ring running the other way does not
  // match.
  a.pop_back();
  for (std::size_t s = 0; s < a.size(); ++s) {
    Vertices r(a.begin() + s, a.end());
    r.insert(r.end(), a.begin(), a.begin() + s);
    r.push_back(r.front());
    if (sameVertices(r, b))
      return true;
  }
  return false;
}

inline bool sameGeometry(const OGRGeometry& a, const OGRGeometry& b)
{
  // The types include the Z flag, and once they are equal the casts below fit both arguments.
  if (a.getGeometryType() != b.getGeometryType())
    return false;
  switch (wkbFlatten(a.getGeometryType())) {
  case wkbPoint: {
    const OGRPoint &p = *a.toPoint(), &q = *b.toPoint();
    return sameVertices({{p.getX(), p.getY(), p.Is3D() ? p.getZ() : 0}}, {{q.getX(), q.getY(), q.Is3D() ? q.getZ() : 0}});
  }
  case wkbLineString:
    return sameVertices(verticesOf(*a.toLineString()), verticesOf(*b.toLineString()));
  case wkbPolygon: {
    const OGRPolygon &p = *a.toPolygon(), &q = *b.toPolygon();
    // An empty polygon has no exterior ring, so the null test guards the dereference below.
    if (p.getNumInteriorRings() != q.getNumInteriorRings() || !p.getExteriorRing() || !q.getExteriorRing())
      return false;
    return sameRing(verticesOf(*p.getExteriorRing()), verticesOf(*q.getExteriorRing()));
  }
  default: {
    // Multi-points, multi-lines and multi-polygons are OGR collections too. Members are compared
    // in order, and two empty collections are equal.
    const OGRGeometryCollection &p = *a.toGeometryCollection(), &q = *b.toGeometryCollection();
    if (p.getNumGeometries() != q.getNumGeometries())
      return false;
    for (int i = 0; i < p.getNumGeometries(); ++i)
      if (!sameGeometry(*p.getGeometryRef(i), *q.getGeometryRef(i)))
        return false;
    return true;
  }
  }
}

inline ::testing::AssertionResult matchesWkt(const OGRGeometry* ours, const std::string& wkt)
{
  if (!ours)
    return ::testing::AssertionFailure() << "no geometry";
  OGRGeometry* parsed = nullptr;
  if (OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &parsed) != OGRERR_NONE)
    return ::testing::AssertionFailure() << "OGR does not parse " << wkt;
  const std::unique_ptr<OGRGeometry> expected(parsed);
  if (sameGeometry(*ours, *expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "wrote " << ours->exportToWkt() << ", expected " << expected->exportToWkt();
}

}  // namespace StoreTest
