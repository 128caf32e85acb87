#pragma once
// Records made beforehand for the mesh-section readers, owned by the test:
// a reader links them into its mesh, handBack unlinks them again so that
// neither the mesh nor the records free what the other holds.

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <memory>
#include <vector>

template <typename Record>
struct ReadTable
{
  ReadTable(QRNSkinParameters* parameters, int count)
  {
    for (int k = 0; k < count; ++k) {
      owned.push_back(std::make_unique<Record>(parameters));
      records.push_back(owned.back().get());
    }
  }

  std::vector<std::unique_ptr<Record>> owned;
  std::vector<Record*> records;
};

inline void handBackVertices(QRNMesh& mesh, ReadTable<QRNMeshVert>& vertices)
{
  for (QRNMeshVert* v : vertices.records) {
    v->deleteXLink();
    v->mesh = nullptr;
  }
  mesh.firstVertex = nullptr;
  mesh.numVertices = 0;
}

inline void handBack(QRNMesh1D& mesh, ReadTable<QRNMeshVert>& vertices, ReadTable<QRNMeshWire>& wires)
{
  for (QRNMeshWire* w : wires.records)
    w->mesh = nullptr;
  mesh.firstWire = nullptr;
  mesh.numWires = 0;
  handBackVertices(mesh, vertices);
}

inline void handBack(QRNMesh2D& mesh, ReadTable<QRNMeshVert>& vertices, ReadTable<QRNMeshElem>& elements)
{
  for (QRNMeshElem* e : elements.records)
    e->mesh = nullptr;
  mesh.firstElement = nullptr;
  mesh.numTriangles = 0;
  mesh.numQuadrilaterals = 0;
  handBackVertices(mesh, vertices);
}
