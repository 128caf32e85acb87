#pragma once
// Carrying the placement of ports and loads between the topology (edge ends,
// edges between patches) and the mesh (wires, element sides).

class QRNSkin;
class QRNEdge;

class SkinPortTransfer
{
public:
  explicit SkinPortTransfer(QRNSkin& skin);

  // Placed items without mesh data get it from the meshes of their edges.
  void portsToMesh();
  void loadsToMesh();
  // Items on the mesh find the edge ends and edges they lie on.
  void portsToTopology();
  void loadsToTopology();

private:
  bool edgeIsClosed(const QRNEdge* edge) const;
  template <typename Item>
  void layOnWire(Item& item, int sign, bool withSign);
  template <typename Item>
  void placeOnEdgeEnd(Item& item, bool withSign);
  template <typename Item>
  void placeAlongEdges(Item& item, bool withSign);

  QRNSkin& skin;
};
