#pragma once
// Projection and trimming: nodes moved onto curves and surfaces, edges
// imprinted on a patch as chains on its surface, a patch cut between two
// nodes. Each ends by sewing the skin again.

class QRNSkin;
class QRNNode;
class QRNEdge;
class QRNPatch;

class SkinProjection
{
public:
  explicit SkinProjection(QRNSkin& skin);

  // The node's projection becomes a new node (or the one already there);
  // the node itself goes only when it has no edges.
  void projectNode(QRNNode* node, QRNEdge* edge);
  void projectNode(QRNNode* node, QRNPatch* patch);
  // The edge imprinted on the patch as a chain of edges on its surface.
  void projectEdge(QRNEdge* edge, QRNPatch* patch);
  // Cuts the patch along its surface curve between the two nodes; false
  // for missing or equal nodes or when no curve results.
  bool trimSurface(QRNPatch* patch, QRNNode* from, QRNNode* to);

private:
  // A sewn node becomes new again; sewing under a fresh progress object.
  void moveToNewList(QRNNode* node);
  void resew();

  QRNSkin& skin;
};
