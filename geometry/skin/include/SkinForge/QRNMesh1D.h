#pragma once
// The mesh of an edge, or a group's free wires: a chain of owned wires over
// the mesh's vertices, the edges it meshes (one null entry for a group's
// free wire mesh) and its settings.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>

#include <vector>

class QRNEdge;
class QRNMeshWire;
class QRNPainter;

class SKINFORGE_EXPORT QRNMesh1D : public virtual QRN::CompGeom::Mesher::Mesh1D, public QRNMesh
{
public:
  static QRNPainter* painter;

  // The mesh of `edge`, with the edge's tolerance record.
  explicit QRNMesh1D(QRNEdge* edge);
  // The free wire mesh of a group.
  QRNMesh1D(QRNGroup* group, QRNSkinParameters* parameters);
  // Deletes the wires and vertices left.
  ~QRNMesh1D() override;

  int getGroup() const override;
  void clear() override;
  void clearNoXLink() override;
  void draw() override;
  void basicDraw() override;

  int getNumElements() override { return numWires; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;
  int getNumEdges() override { return static_cast<int>(edges.size()); }
  QRN::CompGeom::Mesher::Edge* getEdge(int index) override;

  // A new wire from a to b, first in the chain, linked to both vertices;
  // null when a is b or one is missing.
  QRNMeshWire* insWire(QRNMeshVert* a, QRNMeshVert* b);
  // Splits the wire at its middle (on the first meshed edge's curve) into
  // two wires, in place in the chain; the new vertex goes into `target` for a
  // mesh of no edge, else into this mesh and the edge's vertex list. The two
  // halves through `first` and `second` when given. 0 split, 1 nothing done.
  int splitWire(QRNMeshWire* wire, QRNMesh* target, QRNMeshWire** first, QRNMeshWire** second);
  // The nearest point q of the edges' curves to p, with its parameter and
  // edge. Not built yet: always false.
  bool projectPointOnLine(const QRNReal3D& p, double& t, QRNReal3D& q, QRNEdge*& edge) const;

  QRNMeshWire* firstWire = nullptr;
  std::int32_t numWires = 0;
  std::vector<QRNEdge*> edges;
  QRNMesh1DSettings settings;

private:
  void deleteWires();
};
