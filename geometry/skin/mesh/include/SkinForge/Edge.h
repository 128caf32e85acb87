#pragma once
// One collapse candidate of a patch mesh's quadric simplification (not the
// topological edge): two vertices, their mesh, the merge cost, the distance
// between them and a flag. A patch mesh keeps its candidates in a
// CandidateSet in the order of operator<; EdgeIterator names one of them,
// and each vertex lists the candidates that use it.

#include <SkinForge/SkinForgeExport.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <vector>

class QRNMeshVert;
class QRNMesh2D;

class SKINFORGE_EXPORT Edge
{
public:
  Edge() = default;
  // The candidate a-b of `mesh`, costed at once.
  Edge(QRNMeshVert* a, QRNMeshVert* b, QRNMesh2D* mesh);
  Edge(const Edge&) = default;
  Edge& operator=(const Edge&) = default;

  // A strict weak order: flag clear before flag set, then by the cost
  // rounded to 26 bits of mantissa (rank) (so costs within about 1.5e-8 of each
  // other tie and the shorter goes first), then by length, then by the two
  // vertices' identities. Costs below 1e-8 count as 0 and NaN as infinite.
  bool operator<(const Edge& other) const;
  // The length, and the quadric error of the two vertices' quadrics at the
  // place where they would merge (a vertex without quadric adds nothing).
  void updateCost();
  // The cost as ordered: 0 below 1e-8, infinite for NaN, else rounded to
  // 26 bits of mantissa.
  static double rank(double cost);

  double cost = 0.0;
  double length = 0.0;
  bool flag = false;
  QRNMeshVert* first = nullptr;
  QRNMeshVert* second = nullptr;
  QRNMesh2D* mesh = nullptr;
};

// Inline: the candidate set compares edges in every insertion and erasure.
inline double Edge::rank(double cost)
{
  if (std::isnan(cost))
    return std::numeric_limits<double>::infinity();
  if (cost < 1e-8)
    return 0.0;
  if (std::isinf(cost))
    return cost;
  // Round the 52 stored mantissa bits to the upper 26 (a carry moves into
  // the exponent, which keeps the order).
  std::uint64_t bits = 0;
  std::memcpy(&bits, &cost, sizeof bits);
  constexpr std::uint64_t dropped = (std::uint64_t(1) << 26) - 1;
  bits = (bits + (std::uint64_t(1) << 25)) & ~dropped;
  double rounded = 0.0;
  std::memcpy(&rounded, &bits, sizeof rounded);
  return rounded;
}

inline bool Edge::operator<(const Edge& other) const
{
  if (flag != other.flag)
    return !flag;
  const double mine = rank(cost), theirs = rank(other.cost);
  if (mine != theirs)
    return mine < theirs;
  if (length != other.length)
    return length < other.length;
  std::less<const QRNMeshVert*> before;
  if (first != other.first)
    return before(first, other.first);
  return before(second, other.second);
}

class SKINFORGE_EXPORT EdgeIterator
{
public:
  explicit EdgeIterator(const Edge* where) : position(where) {}
  EdgeIterator(const EdgeIterator&) = default;
  EdgeIterator& operator=(const EdgeIterator&) = default;

  // The same candidate of the same set (meshes compared first).
  bool operator==(const EdgeIterator& other) const;

  // The candidate as the set holds it: valid until erased from it.
  const Edge* position;
};

// A vertex's candidates: a handful, searched and erased on every collapse
// around the vertex, so kept side by side in memory.
using EdgeIteratorList = std::vector<EdgeIterator>;
