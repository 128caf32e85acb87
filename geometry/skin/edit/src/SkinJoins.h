#pragma once
// Joins: two edges meeting at a node become one, two patches come to share
// an edge, an edge is imprinted on a patch, a node is merged into another.

class QRNSkin;
class QRNNode;
class QRNEdge;
class QRNPatch;

class SkinJoins
{
public:
  explicit SkinJoins(QRNSkin& skin);

  // One edge from e1's far end through the node to e2's; loops re-routed.
  // False (nothing changed beyond unsuppressing the two) when refused.
  bool join(QRNEdge* e1, QRNEdge* e2, QRNNode* node, QRNEdge*& joined);
  // The two edges at a node with exactly two edges become one.
  bool joinEdgesAt(QRNNode* node);
  // 0 when p1's tract on a moved onto b, 1 when not joined.
  int join(QRNPatch* p1, QRNPatch* p2, QRNEdge* a, QRNEdge* b);
  // At the first pair of loop edges with the same ends and an equal curve,
  // p1's tract moves onto p2's edge.
  bool join(QRNPatch* p1, QRNPatch* p2);
  // Imprints the edge on the patch (an inner loop along it and back) and
  // rebuilds; false when it already bounds the patch.
  bool join(QRNEdge* edge, QRNPatch* patch);
  // Other is merged into kept and nulled when that succeeds.
  void join(QRNNode* kept, QRNNode*& other);

private:
  QRNSkin& skin;
};
