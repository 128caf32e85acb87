#pragma once
// One collapse candidate of a patch mesh's quadric simplification (not the
// topological edge): two vertices, their mesh, the merge cost, the distance
// between them and a flag. A patch mesh keeps its candidates in a std::set
// in the order of operator<; EdgeIterator names one of them, and each vertex
// lists the candidates that use it.

#include <SkinForge/SkinForgeExport.h>

#include <set>

class QRNMeshVert;
class QRNMesh2D;

class SKINFORGE_EXPORT Edge
{
public:
  Edge() = default;
  Edge(const Edge&) = default;
  Edge& operator=(const Edge&) = default;

  // Flag clear before flag set; then by cost, the shorter first when the
  // two costs are both below 1e-8 or relatively within 1e-8.
  bool operator<(Edge other) const;

  double cost = 0.0;
  double length = 0.0;
  bool flag = false;
  QRNMeshVert* first = nullptr;
  QRNMeshVert* second = nullptr;
  QRNMesh2D* mesh = nullptr;
};

class SKINFORGE_EXPORT EdgeIterator
{
public:
  explicit EdgeIterator(const std::set<Edge>::const_iterator& where) : position(where) {}
  EdgeIterator(const EdgeIterator&) = default;
  EdgeIterator& operator=(const EdgeIterator&) = default;

  // The same candidate of the same set (meshes compared first).
  bool operator==(const EdgeIterator& other) const;

  std::set<Edge>::const_iterator position;
};
