#pragma once
// Nodes and curved edges of one skin in a grid of cells twice the
// tolerance, for the insertions of a batch: a node within the tolerance of a
// point lies in one of the 27 cells around it (mostly in the 8 its
// tolerance box touches), and an edge whose curve equals
// another (any answer of QRNLine::equals) has an end or end control point
// within the tolerance of one of the other's. The grid only narrows the
// walk; callers test every candidate as the walk would.

#include "SewingCells.h"

#include <SurfKit/QRNReal3D.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class QRNEdge;
class QRNLine;
class QRNNode;
class QRNSkin;

class InsertionIndex
{
public:
  InsertionIndex(QRNSkin& skin, double tolerance);

  // The tolerance the grid serves; another needs the walk.
  double servedTolerance() const { return tolerance; }
  // Brings the grid up to the skin's lists when they grew past what it was
  // told of (an insertion that bypassed the hooks); rebuilt from the lists.
  void follow();
  void addNode(QRNNode* node);
  void addEdge(QRNEdge* edge);
  // Candidates for a point and a curve, each once, in no particular order
  // (valid until the next question).
  const std::vector<QRNNode*>& nodesNear(const QRNReal3D& point);
  const std::vector<QRNEdge*>& edgesNear(QRNLine& curve);

private:
  struct Key
  {
    std::int64_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  // The cell tables hold a 64-bit code a cell: codes of two cells may meet,
  // which only widens the candidates (every one is tested).
  static std::uint64_t codeOf(const Key& k)
  {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h ^ (h >> 29);
  }
  // The objects placed, and a table of the cells naming them by place.
  template <typename T>
  struct Cells
  {
    SkinSewing::CellTable table;
    std::vector<T*> items;
    void add(const Key& key, T* item)
    {
      table.add(codeOf(key), static_cast<int>(items.size()));
      items.push_back(item);
    }
  };

  bool keyOf(const QRNReal3D& p, Key& key) const;
  static void endPoints(QRNLine& curve, std::vector<QRNReal3D>& out);
  void rebuild();
  void placeEdge(QRNEdge* edge);
  void settleCurveless();
  template <typename T>
  void gather(const Cells<T>& grid, const QRNReal3D& p, std::vector<T*>& out) const;

  QRNSkin& skin;
  double tolerance;
  double cell;
  Cells<QRNNode> nodes;
  Cells<QRNEdge> edges;
  // Edges without a curve yet: placed once one is given.
  std::vector<QRNEdge*> curveless;
  // Node and edge counts of the lists as last seen.
  std::size_t nodeCount = 0, edgeCount = 0;
  std::vector<QRNReal3D> points;
  std::vector<QRNNode*> nearNodes;
  std::vector<QRNEdge*> nearEdges;
};
