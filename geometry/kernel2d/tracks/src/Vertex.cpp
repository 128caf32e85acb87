// Point-in-piece tests of a labelled vertex and the clamped projection.
#include <ShapeKernel/MinTrackManager.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

bool Vertex::belongsToTriangle(const Triangolo& t) const
{
  const double e = 1e-6;
  const Vertex& a = *t.apex;
  const Vertex* c[3] = {&a, &t.cornerB, &t.cornerC};
  auto all = [&](auto pred) { return pred(*c[0]) && pred(*c[1]) && pred(*c[2]); };
  // Cheap rejection: all three corners lie beyond the point on the same side, by more than the
  // tolerance.
  if (all([&](const Vertex& v) { return v.x < x - e; }) || all([&](const Vertex& v) { return v.x > x + e; }) ||
      all([&](const Vertex& v) { return v.y < y - e; }) || all([&](const Vertex& v) { return v.y > y + e; }))
    return false;
  for (int i = 0; i < 3; ++i)
  {
    const Vertex& s = *c[i];
    const Vertex& f = *c[(i + 1) % 3];
    const Vertex& o = *c[(i + 2) % 3];
    const double dx = f.x - s.x;
    const double dy = f.y - s.y;
    const double len = std::hypot(dx, dy);
    // The direction turned by -90 degrees: (dy, -dx).
    const double nx = len > 1e-16 ? dy / len : 0.0;
    // An edge without length gets a zero normal, so sp is 0 and the edge cannot reject the point.
    const double ny = len > 1e-16 ? -dx / len : 0.0;
    const double sp = nx * (x - s.x) + ny * (y - s.y);
    const double rp = nx * (o.x - s.x) + ny * (o.y - s.y);
    // The point must lie on the same side as the opposite corner, or within e of the edge line.
    // Comparing sides makes the winding irrelevant.
    if (sp * rp <= 0.0 && std::fabs(sp) > e)
      return false;
  }
  return true;
}

bool Vertex::belongsToRectangle(const Rettangolo& r) const
{
  const double e = 1e-6;
  const Vertex* v[5] = {&r.footA, &r.cornerA, &r.cornerB, &r.footB, &r.footA};
  auto dist = [](const Vertex& a, const Vertex& b) { return std::hypot(b.x - a.x, b.y - a.y); };
  if (dist(*v[3], *v[0]) < e)
    return false;
  if (dist(*v[1], *v[0]) < e && dist(*v[2], *v[3]) < e)
    return false;
  double longest = 0.0;
  for (int i = 0; i < 4; ++i)
  {
    const Vertex& a = *v[i];
    const Vertex& b = *v[i + 1];
    const double len = dist(a, b);
    if (len > longest)
      longest = len;
    if (!(len > e))
      continue;
    // Expects the corners counterclockwise. The cross product is the signed distance times len,
    // hence the scaled tolerance: edge (0,0)-(2,0) and point (1,-0.5) give -1, which is outside.
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -e * len)
      return false;
  }
  return longest > e;
}

Vertex MinTrackManager::projectOnSegment(const Vertex& a, const Vertex& b, const Vertex& p)
{
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len == 0.0)
    return a;
  // t is a length along the segment, not a fraction. For a = (0,0), b = (4,0), p = (3,5) it is 3,
  // and the result is (3,0).
  const double t = ((b.x - a.x) / len) * (p.x - a.x) + ((b.y - a.y) / len) * (p.y - a.y);
  if (t <= 0.0)
    return a;
  if (t > len)
    return b;
  return Vertex(a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len);
}

}  // namespace ShapeKernel
}  // namespace QRN
