/*
 * Settles integer grid questions by the sign of a cross product: the cell test and the segment
 * test both multiply two such signs, and -1 means opposite sides.
 */
#include <SurfKit/QRNInt2D.h>
#include <SurfKit/QRNMath.h>

#include <cstdint>

// With y up, 1 when p is left of the line from q to r, else -1, or 0 on it: p (0,1), q (0,0), r
// (1,0) gives 1.
int latticeOrientation(int px, int py, int qx, int qy, int rx, int ry)
{
  const std::int64_t d = static_cast<std::int64_t>(rx - qx) * (py - qy) - static_cast<std::int64_t>(ry - qy) * (px - qx);
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool QRNMath::boxesOverlapInt(int px, int py, int qx, int qy, int rx, int ry)
{
  // When q equals r every sign below is 0, so this range test alone decides.
  if ((px < qx && px < rx) || (px > qx && px > rx) || (py < qy && py < ry) || (py > qy && py > ry))
    return false;
  // Half units: the cell's corners are even, the centres odd.
  const int cx = 2 * px, cy = 2 * py;
  const int ax = 2 * qx + 1, ay = 2 * qy + 1, bx = 2 * rx + 1, by = 2 * ry + 1;
  const int s0 = latticeOrientation(cx, cy, ax, ay, bx, by);
  if (s0 == 0)
    return true;
  if (s0 * latticeOrientation(cx + 2, cy + 2, ax, ay, bx, by) == -1)
    return true;
  // A line clipping one corner can leave the first diagonal's ends on one side.
  return latticeOrientation(cx + 2, cy, ax, ay, bx, by) * latticeOrientation(cx, cy + 2, ax, ay, bx, by) == -1;
}

bool QRNMath::segmentsIntersectInt(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, QRNInt2D* result)
{
  // Touching ends and parallel segments stop here, so den is never zero.
  if (latticeOrientation(ax, ay, cx, cy, dx, dy) * latticeOrientation(bx, by, cx, cy, dx, dy) != -1 ||
      latticeOrientation(cx, cy, ax, ay, bx, by) * latticeOrientation(dx, dy, ax, ay, bx, by) != -1)
    return false;
  using I = std::int64_t;
  const I k1 = I(ax) * by - I(ay) * bx;
  const I k2 = I(cx) * dy - I(cy) * dx;
  const I den = I(dy - cy) * (bx - ax) - I(dx - cx) * (by - ay);
  const I nx = k1 * (cx - dx) + k2 * (bx - ax);
  const I ny = k1 * (cy - dy) + k2 * (by - ay);
  if (result) {
    result->x = static_cast<int>((2 * nx + den) / (2 * den));
    result->y = static_cast<int>((2 * ny + den) / (2 * den));
  }
  return true;
}
