#pragma once
// Replacing a node or an edge by another: every use of the old entity moves
// to the new one and the old one leaves the skin. Geometry is not changed,
// so the host is asked first when the two are far apart.

#include <vector>

class QRNSkin;
class QRNNode;
class QRNEdge;

class SkinReplacement
{
public:
  explicit SkinReplacement(QRNSkin& skin);

  // The host is asked first above 10 t (nodes) or above t and 100 t (curve
  // gaps); a "no" leaves the skin unchanged.
  bool replaceNode(QRNNode* old, QRNNode* fresh);
  void replaceNodePreserveEdges(QRNNode* old, QRNNode* fresh, std::vector<QRNEdge*>& touched);
  bool replaceEdge(QRNEdge* old, QRNEdge* fresh);
  bool replaceEdgeNoGapCheck(QRNEdge* old, QRNEdge* fresh);
  // Both edges must have the same two end nodes (either way round).
  bool replaceCoextremalEdge(QRNEdge* old, QRNEdge* fresh);
  // Pairs of edges with the same ends and a gap below maxGap: the shorter
  // replaced by the longer. Always true.
  bool collapseSelectedEdges(std::vector<QRNEdge*>& edges, double maxGap);
  // Always -1; changes nothing.
  int fixEdgeExtremes(QRNEdge* edge);

private:
  // Those of the edges still in the skin that bound no patch leave it.
  void dropCollapsedEdges(const std::vector<QRNEdge*>& collapsed);

  QRNSkin& skin;
};
