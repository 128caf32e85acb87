#pragma once
// Suppression hides a node or an edge so that meshing treats what it
// separates as one piece: a suppressed node joins its two edges under one
// edge mesh, a suppressed edge its two patches under one patch mesh.

#include <vector>

class QRNSkin;
class QRNNode;
class QRNEdge;
class QRNPatch;

class SkinSuppression
{
public:
  explicit SkinSuppression(QRNSkin& skin);

  // False when nothing changed; a refusal the user should know of also
  // goes to the host's messages.
  bool suppressNode(QRNNode* node);
  // `ignored` is left out of the node's edges (the edge being unsuppressed).
  bool unsuppressNode(QRNNode* node, QRNEdge* ignored);
  bool toggleNode(QRNNode* node);
  bool suppressEdge(QRNEdge* edge);
  bool unsuppressEdge(QRNEdge* edge);
  bool toggleEdge(QRNEdge* edge);
  // The patch and those reached across suppressed edges; the visit marks
  // are cleared first.
  std::vector<QRNPatch*> patchesThroughSuppressedEdges(QRNPatch* patch);

private:
  // Every patch mesh, then every edge mesh, at the node.
  void clearMeshesAround(QRNNode* node);

  QRNSkin& skin;
};
