#pragma once
// A point or a cell of the integer lattice over a surface's parameter domain
// (0 to 0x100000 per axis). As a cell (x, y) stands for [x, x+1] x [y, y+1]
// with its centre at (x + 1/2, y + 1/2). The predicates are exact: differences
// in 32 bits, every product and sum that decides a sign in 64 bits.

#include <SurfKit/QRNMath.h>

#include <cstdint>

class QRNInt2D
{
public:
  int x = 0;
  int y = 0;

  QRNInt2D() = default;
  QRNInt2D(int px, int py) : x(px), y(py) {}

  int operator==(const QRNInt2D& o) const { return x == o.x && y == o.y ? 1 : 0; }
  QRNInt2D operator-(const QRNInt2D& o) const { return QRNInt2D(x - o.x, y - o.y); }
  // x o.y - y o.x with 64-bit products.
  std::int64_t cross(const QRNInt2D& o) const
  {
    return static_cast<std::int64_t>(x) * o.y - static_cast<std::int64_t>(y) * o.x;
  }
  // Unit steps from this point towards `to`; -1 also where a coordinate is equal.
  QRNInt2D stepTowards(const QRNInt2D& to) const { return QRNInt2D(to.x > x ? 1 : -1, to.y > y ? 1 : -1); }
  // 1 when this point lies behind q along d (negative dot product), else 0.
  int isBehind(const QRNInt2D& q, const QRNInt2D& d) const { return (x - q.x) * d.x + (y - q.y) * d.y < 0 ? 1 : 0; }

  // 1 when this point lies left of the directed line q -> r, -1 right, 0 on it.
  int latticeOrientation(const QRNInt2D& q, const QRNInt2D& r) const
  {
    return ::latticeOrientation(x, y, q.x, q.y, r.x, r.y);
  }
  // Whether the line through the centres of the cells q and r passes through
  // this cell.
  bool boxesOverlapInt(const QRNInt2D& q, const QRNInt2D& r) const
  {
    return QRNMath::boxesOverlapInt(x, y, q.x, q.y, r.x, r.y);
  }
  // Whether a-b and c-d cross properly; this point becomes the crossing rounded
  // to the lattice (halves up), and stays as it is otherwise.
  bool segmentsIntersectInt(const QRNInt2D& a, const QRNInt2D& b, const QRNInt2D& c, const QRNInt2D& d)
  {
    return QRNMath::segmentsIntersectInt(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, this);
  }
};

inline int equalInt2D(int ax, int ay, int bx, int by)
{
  return ax == bx && ay == by ? 1 : 0;
}
