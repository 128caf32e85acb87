#pragma once
// Taking out of the skin what nothing uses any more, and the loop edits
// beside it: trims, single tracts, a new edge next to an old one.

class QRNSkin;
class QRNNode;
class QRNEdge;
class QRNPatch;

class SkinExtraction
{
public:
  explicit SkinExtraction(QRNSkin& skin);

  // False while a node has edges or an edge has patches. A patch's boundary
  // edges left without patches become free wires of its group, or go too
  // with `withBoundary`.
  bool extractNode(QRNNode* node);
  bool extractEdge(QRNEdge* edge, bool withNodes);
  bool extractPatch(QRNPatch* patch, bool withBoundary);
  // The holes of the edge's patches made of the edge alone (or, with
  // `withOtherEdges`, every hole touching it); the edge goes once no patch
  // uses it. False when no hole went and the edge stays.
  bool extractTrimsContaining(QRNEdge* edge, bool withOtherEdges);
  // Drops the edge's removable tracts from the loops holding it; false when
  // none could go.
  bool simplifyBoundaryLoopContaining(QRNEdge* edge);
  // Tracts on newEdge next to the edge's tracts in every loop of its
  // patches; the changed loops get their geometry again and the patches
  // wait for the next sewing. Always true.
  bool insertEdgeIntoLoops(QRNEdge* edge, bool direction, QRNNode* node, QRNEdge* newEdge);

private:
  QRNSkin& skin;
};
